#pragma once
// The audio formats cWaveTTS speaks in, and the conversion of the engine's
// sound (16-bit mono, 22050 Hz) into one of them through libswresample.
//
// The formats are named "SAFT", the rate in kHz (8, 11, 12, 16, 22, 24, 32,
// 44, 48 for 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000),
// "kHz", the bits (8 or 16), "Bit" and "Mono" or "Stereo":
// "SAFT22kHz16BitMono". Their ids run from 4 (8 kHz, 8 bits, mono) in that
// order: id = 4 + 4 * rate position + 2 * (16 bits) + (stereo); so
// "SAFT22kHz16BitMono" is 22, the control's own format.
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace app::speech {

struct AudioFormat {
    qint32 id = 0;
    QString name;
    int rate = 0;
    int bits = 0;
    int channels = 0;
    int blockAlign() const { return bits / 8 * channels; }
};

const QList<AudioFormat>& audioFormats();
// The format of an id; nullptr for an unknown id.
const AudioFormat* formatById(qint32 id);
constexpr qint32 kDefaultFormatId = 22;

// Converts 16-bit mono samples at inputRate into a format's interleaved bytes
// (unsigned 8-bit or signed 16-bit little-endian, the mono sound on every channel).
class FormatConverter {
public:
    FormatConverter(int inputRate, const AudioFormat& format);
    ~FormatConverter();
    FormatConverter(const FormatConverter&) = delete;
    FormatConverter& operator=(const FormatConverter&) = delete;

    bool ok() const;
    // The converted bytes of count samples; frames that the resampler still
    // holds come out with later calls or flush().
    QByteArray convert(const qint16* samples, int count);
    QByteArray flush();
    // The output frame where an input sample falls.
    qint64 outputFrame(qint64 inputSample) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace app::speech
