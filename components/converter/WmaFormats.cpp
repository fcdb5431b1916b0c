#include "components/converter/WmaFormats.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace app::conv {
namespace {

// The encoders take 24 kbit/s and more, up to 48 kHz and two channels. A
// format is listed while its bit rate stays within four bits per sample.
QList<WmaFormat> formats()
{
    const int kbps[] = {320, 256, 192, 160, 128, 96, 64, 48, 32, 24};
    const int rates[] = {48000, 44100, 32000, 22050, 16000, 11025, 8000};
    QList<WmaFormat> list;
    for (int k : kbps)
        for (int rate : rates)
            for (int ch : {2, 1}) {
                if (qint64(k) * 1000 > qint64(rate) * ch * 4)
                    continue;
                list << WmaFormat{QStringLiteral("%1 kbit/s, %2 Hz, %3")
                                      .arg(k)
                                      .arg(rate)
                                      .arg(ch == 2 ? QStringLiteral("Stereo") : QStringLiteral("Mono")),
                                  k * 1000, rate, ch};
            }
    return list;
}

QList<WmaCodec> buildTable()
{
    QList<WmaCodec> list;
    const QList<WmaFormat> f = formats();
    if (avcodec_find_encoder_by_name("wmav2"))
        list << WmaCodec{QStringLiteral("Windows Media Audio 2"), "wmav2", f};
    if (avcodec_find_encoder_by_name("wmav1"))
        list << WmaCodec{QStringLiteral("Windows Media Audio 1"), "wmav1", f};
    return list;
}

} // namespace

const QList<WmaCodec>& wmaCodecs()
{
    static const QList<WmaCodec> table = buildTable();
    return table;
}

} // namespace app::conv
