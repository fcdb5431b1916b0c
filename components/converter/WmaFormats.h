#pragma once
// The Windows Media Audio codecs and formats the converter offers. The
// settings store positions in these lists, so their order never changes.
#include <QList>
#include <QString>

namespace app::conv {

struct WmaFormat {
    QString name;      // e.g. "128 kbit/s, 44100 Hz, Stereo"
    int bitRate;       // bit/s
    int sampleRate;
    int channels;
};

struct WmaCodec {
    QString name;      // e.g. "Windows Media Audio 2"
    const char* encoder;
    QList<WmaFormat> formats;
};

// The codecs whose encoders this build of FFmpeg has, in listing order.
const QList<WmaCodec>& wmaCodecs();

} // namespace app::conv
