/*
 * Builds, on first use, the table of codec tags and their fixed formats, each tied to an FFmpeg
 * encoder name. Formats whose encoder this FFmpeg build lacks are dropped, and so is a codec left
 * with none. The lookups by tag and by format name search that table and return pointers into it.
 * Those pointers stay valid because the table is a function-local static that is never changed.
 */
#include "components/converter/AcmFormats.h"

#include <initializer_list>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace app::conv {
namespace {

// Highest quality first, so the first format of a codec is a good default.
constexpr int kRates[] = {48000, 44100, 32000, 22050, 16000, 11025, 8000};

QString channelsText(int channels) { return channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo"); }

QString kbitText(int bitRate)
{
    // For example, 64000 gives "64 kbit/s", while 6300 gives "6.3 kbit/s".
    if (bitRate % 1000 == 0)
        return QStringLiteral("%1 kbit/s").arg(bitRate / 1000);
    return QStringLiteral("%1 kbit/s").arg(bitRate / 1000.0, 0, 'f', 1);
}

AcmFormat make(const char* encoder, int rate, int channels, int bits, int bitRate)
{
    QString name = QStringLiteral("%1 Hz, ").arg(rate);
    // Bits of 0 leave out the Bit part, so libmp3lame at 44100 Hz stereo and 128000 gives "44100
    // Hz, Stereo, 128 kbit/s". The name is the key findAcmFormat searches by.
    if (bits > 0)
        name += QStringLiteral("%1 Bit, ").arg(bits);
    name += channelsText(channels);
    if (bitRate > 0)
        name += QStringLiteral(", ") + kbitText(bitRate);
    return AcmFormat{name, encoder, rate, channels, bits, bitRate};
}

// Every rate in kRates, stereo before mono.
QList<AcmFormat> waveforms(const char* encoder, int bits)
{
    QList<AcmFormat> list;
    for (int rate : kRates)
        for (int ch : {2, 1})
            list << make(encoder, rate, ch, bits, 0);
    return list;
}

QList<AcmFormat> pcm()
{
    QList<AcmFormat> list;
    // Every rate, with 16 bits before 8 and stereo before mono, gives 28 formats. The 8-bit ones
    // use the unsigned encoder and the 16-bit ones the signed little-endian one.
    for (int rate : kRates)
        for (int bits : {16, 8})
            for (int ch : {2, 1})
                list << make(bits == 8 ? "pcm_u8" : "pcm_s16le", rate, ch, bits, 0);
    return list;
}

QList<AcmFormat> g726()
{
    QList<AcmFormat> list;
    for (int bits : {5, 4, 3, 2})
        list << make("g726", 8000, 1, bits, bits * 8000);
    return list;
}

QList<AcmFormat> mpegLayer3()
{
    struct Ladder {
        std::initializer_list<int> rates;
        std::initializer_list<int> stereo;
        std::initializer_list<int> mono;
    };
    // Each ladder pairs a group of rates with the kbit/s steps offered at them, giving 30, 24 and
    // 18 formats: 72 in all.
    const Ladder ladders[] = {
        {{48000, 44100, 32000}, {320, 256, 192, 160, 128, 96}, {128, 96, 64, 48}},
        {{24000, 22050, 16000}, {96, 64, 48, 32}, {48, 32, 24, 16}},
        {{12000, 11025, 8000}, {32, 24, 16}, {24, 16, 8}},
    };
    QList<AcmFormat> list;
    for (const Ladder& l : ladders)
        for (int rate : l.rates) {
            for (int kbps : l.stereo)
                list << make("libmp3lame", rate, 2, 0, kbps * 1000);
            for (int kbps : l.mono)
                list << make("libmp3lame", rate, 1, 0, kbps * 1000);
        }
    return list;
}

QList<AcmCodec> buildTable()
{
    const QList<AcmCodec> all = {
        {QStringLiteral("PCM"), pcm()},
        {QStringLiteral("G.711 A-Law"), waveforms("pcm_alaw", 8)},
        {QStringLiteral("G.711 u-Law"), waveforms("pcm_mulaw", 8)},
        {QStringLiteral("IMA ADPCM"), waveforms("adpcm_ima_wav", 4)},
        {QStringLiteral("Microsoft ADPCM"), waveforms("adpcm_ms", 4)},
        {QStringLiteral("GSM 6.10"), {make("libgsm_ms", 8000, 1, 0, 13000)}},
        {QStringLiteral("G.726 ADPCM"), g726()},
        {QStringLiteral("G.722 ADPCM"), {make("g722", 16000, 1, 0, 64000)}},
        {QStringLiteral("G.723.1"), {make("g723_1", 8000, 1, 0, 6300)}},
        {QStringLiteral("MPEG Layer-3"), mpegLayer3()},
    };
    QList<AcmCodec> available;
    for (const AcmCodec& codec : all) {
        AcmCodec kept{codec.tag, {}};
        for (const AcmFormat& f : codec.formats)
            if (avcodec_find_encoder_by_name(f.encoder))
                kept.formats << f;
        if (!kept.formats.isEmpty())
            available << kept;
    }
    return available;
}

} // namespace

const QList<AcmCodec>& acmCodecs()
{
    // Built by the first call only; C++ guarantees this static is initialised once, even if
    // several threads call at the same time.
    static const QList<AcmCodec> table = buildTable();
    return table;
}

const AcmCodec* findAcmCodec(const QString& tag)
{
    // The first codec with an equal tag wins; null when none matches.
    for (const AcmCodec& c : acmCodecs())
        if (c.tag == tag)
            return &c;
    return nullptr;
}

const AcmFormat* findAcmFormat(const AcmCodec& codec, const QString& name)
{
    for (const AcmFormat& f : codec.formats)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool acmFormatFitsSource(const AcmFormat& format, int sampleRate, int channels)
{
    // Only rate and channel count must match; the format's bit depth and bit rate are not
    // compared.
    return format.sampleRate == sampleRate && format.channels == channels;
}

} // namespace app::conv
