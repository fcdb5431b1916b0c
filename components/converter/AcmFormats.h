#pragma once
// The compressed-WAVE ("ACM") codecs and formats the converter offers: the
// libavcodec encoders whose output a RIFF WAVE file can hold. The names are
// stored in the settings, so they never change.
#include <QList>
#include <QString>

namespace app::conv {

struct AcmFormat {
    QString name;          // e.g. "44100 Hz, 16 Bit, Stereo"
    const char* encoder;   // libavcodec encoder name
    int sampleRate;
    int channels;
    int bits;              // bits per coded sample, 0 where the codec has none
    int bitRate;           // bit/s handed to the encoder, 0 where it follows from the rest
};

struct AcmCodec {
    QString tag;           // e.g. "PCM"
    QList<AcmFormat> formats;
};

// The codecs whose encoders this build of FFmpeg has, in listing order.
const QList<AcmCodec>& acmCodecs();

const AcmCodec* findAcmCodec(const QString& tag);
const AcmFormat* findAcmFormat(const AcmCodec& codec, const QString& name);

// The enumeration flag that keeps the formats a given PCM source converts to.
inline constexpr int kAcmFormatEnumConvert = 0x00100000;

// Whether a format suits a source of that rate and channel count: the codecs
// keep the source's rate and channels; only the sample coding changes.
bool acmFormatFitsSource(const AcmFormat& format, int sampleRate, int channels);

} // namespace app::conv
