/*
 * Maps a conversion job onto the sink that writes its target format. makeSink switches on
 * job.target. The WAV, ACM and WMA targets each check their settings and fill an AvEncoderSpec for
 * AvEncoderSink, while MP3, OGG and APE go to their own factories. APE is compiled in only when
 * the APE writer's header is present. Each rejection made here returns null with *code and *error
 * set.
 */
#include "components/converter/SinkFactory.h"

#include "components/converter/AcmFormats.h"
#include "components/converter/AvEncoderSink.h"
#include "components/converter/Mp3Sink.h"
#include "components/converter/OggSink.h"
#include "components/converter/WmaFormats.h"

#if __has_include("components/apeenc/ApeWriter.h")
#include "components/converter/ApeSink.h"
#define TREVANTO_HAVE_APE 1
#endif

namespace app::conv {
namespace {

// Whether 16-bit PCM of the whole source at this rate and channel count could
// outgrow the 32-bit sizes of a RIFF file.
bool mayPass4GB(const SourceInfo& source, int rate, int channels)
{
    // For example, one hour of 44100 Hz stereo is 3600 × 44100 × 2 × 2 ≈ 635 MB, so the limit is
    // passed only near 6.3 hours. A durationMs of 0 or less gives false.
    const double seconds = source.durationMs / 1000.0;
    return seconds * rate * channels * 2 > 4.0e9;
}

std::unique_ptr<AudioSink> wavSink(const WavFormatSettings& s, const SourceInfo& source, int* code, QString* error)
{
    // Only 8- or 16-bit, mono or stereo, at 1000..384000 Hz is accepted. The checks run in that
    // order, so the first bad field is the one reported.
    if (s.BitsPerSample != 8 && s.BitsPerSample != 16) {
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("WAV output takes 8 or 16 bits per sample, not %1").arg(s.BitsPerSample);
        return nullptr;
    }
    if (s.Channels != 1 && s.Channels != 2) {
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("WAV output takes 1 or 2 channels, not %1").arg(s.Channels);
        return nullptr;
    }
    if (s.SamplesPerSec < 1000 || s.SamplesPerSec > 384000) {
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("WAV output takes 1000 to 384000 samples per second, not %1").arg(s.SamplesPerSec);
        return nullptr;
    }
    AvEncoderSpec spec;
    spec.muxer = "wav";
    // 8-bit WAV samples are unsigned under the format's rules, while 16-bit ones are signed
    // little-endian.
    spec.encoder = s.BitsPerSample == 8 ? "pcm_u8" : "pcm_s16le";
    spec.sampleRate = s.SamplesPerSec;
    spec.channels = s.Channels;
    spec.label = QStringLiteral("WAV");
    // The estimate uses the output's rate and channels rather than the source's, so resampling or
    // downmixing changes it.
    spec.mayPass4GB = mayPass4GB(source, spec.sampleRate, spec.channels);
    return AvEncoderSink::create(spec, code, error);
}

std::unique_ptr<AudioSink> acmSink(const ConvertJob& job, const SourceInfo& source, int* code, QString* error)
{
    // The codec is looked up by its tag first, and an empty tag gets its own message.
    const AcmCodec* codec = findAcmCodec(job.acmTag);
    if (!codec) {
        *code = kErrUnsupportedFormat;
        *error = job.acmTag.isEmpty() ? QStringLiteral("No ACM codec was chosen")
                                      : QStringLiteral("Unknown ACM codec: %1").arg(job.acmTag);
        return nullptr;
    }
    // The format is searched only within the chosen codec. It supplies the encoder, rate, channels
    // and bit rate, and the codec tag becomes the label.
    const AcmFormat* format = findAcmFormat(*codec, job.acmFormat);
    if (!format) {
        *code = kErrUnsupportedFormat;
        *error = job.acmFormat.isEmpty()
            ? QStringLiteral("No format of the ACM codec %1 was chosen").arg(codec->tag)
            : QStringLiteral("Unknown format of the ACM codec %1: %2").arg(codec->tag, job.acmFormat);
        return nullptr;
    }
    AvEncoderSpec spec;
    spec.muxer = "wav";
    spec.encoder = format->encoder;
    spec.sampleRate = format->sampleRate;
    spec.channels = format->channels;
    spec.bitRate = format->bitRate;
    spec.label = codec->tag;
    spec.mayPass4GB = mayPass4GB(source, spec.sampleRate, spec.channels);
    return AvEncoderSink::create(spec, code, error);
}

// WMA takes no source here, so mayPass4GB is not set for it.
std::unique_ptr<AudioSink> wmaSink(const WmaEncoderSettings& s, int* code, QString* error)
{
    const QList<WmaCodec>& codecs = wmaCodecs();
    // An out-of-range index with an empty codec list means there is no WMA encoder at all. That
    // case is reported as not available rather than as a bad index.
    if (s.CodecIndex < 0 || s.CodecIndex >= codecs.size()) {
        *code = codecs.isEmpty() ? kErrNotAvailable : kErrUnsupportedFormat;
        *error = codecs.isEmpty() ? QStringLiteral("No WMA encoder is available")
                                  : QStringLiteral("There is no WMA codec at position %1").arg(s.CodecIndex);
        return nullptr;
    }
    const WmaCodec& codec = codecs[s.CodecIndex];
    if (s.FormatIndex < 0 || s.FormatIndex >= codec.formats.size()) {
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("The codec %1 has no format at position %2").arg(codec.name).arg(s.FormatIndex);
        return nullptr;
    }
    const WmaFormat& format = codec.formats[s.FormatIndex];
    AvEncoderSpec spec;
    spec.muxer = "asf";
    spec.encoder = codec.encoder;
    spec.sampleRate = format.sampleRate;
    spec.channels = format.channels;
    spec.bitRate = format.bitRate;
    spec.label = codec.name;
    return AvEncoderSink::create(spec, code, error);
}

} // namespace

std::unique_ptr<AudioSink> makeSink(const ConvertJob& job, const SourceInfo& source, int* code, QString* error)
{
    // A target value not listed falls to default and is reported as unsupported.
    switch (job.target) {
    case kTargetWav:
        return wavSink(job.wav, source, code, error);
    case kTargetAcm:
        return acmSink(job, source, code, error);
    case kTargetApe:
#ifdef TREVANTO_HAVE_APE
        return makeApeSink(job.apeLevel, source, code, error);
#else
        (void)source;
        *code = kErrNotAvailable;
        *error = QStringLiteral("APE output is not available");
        return nullptr;
#endif
    case kTargetMp3:
        return makeMp3Sink(job.mp3, source, code, error);
    case kTargetWma:
        return wmaSink(job.wma, code, error);
    case kTargetOgg:
        return makeOggSink(job.ogg, source, code, error);
    default:
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("Unknown destination format %1").arg(job.target);
        return nullptr;
    }
}

} // namespace app::conv
