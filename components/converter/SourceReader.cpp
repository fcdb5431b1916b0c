/*
 * Opens an audio source with libavformat, describes it, and then reads it as PCM in the format and
 * range the caller asks for. openFile checks the path, and setUpStream picks the best audio
 * stream, opens its decoder and fills SourceInfo, including declaredFrames and exactLength. read
 * uses the output format and range given through setOutput and setRange. It walks decoded frames,
 * tracks the source position in pos, and trims each frame to the range for convert. Once the input
 * or the range ends, it hands over to drain. framesRead and framesExpected measure progress
 * against that range.
 */
#include "components/converter/SourceReaderImpl.h"

#include "components/converter/SourceTags.h"

#include <QFileInfo>
#include <algorithm>

namespace app::conv {
namespace {

// PCM codecs give their fixed sample size, and lossless-only codecs their raw sample depth when
// the stream states one. Anything else, lossy codecs included, is reported as 16 bits.
int bitsOf(const AVCodecParameters* par)
{
    if (isPcmCodec(par->codec_id)) {
        const int bits = av_get_bits_per_sample(par->codec_id);
        if (bits > 0)
            return bits;
    }
    const AVCodecDescriptor* desc = avcodec_descriptor_get(par->codec_id);
    const bool lossless = desc && (desc->props & AV_CODEC_PROP_LOSSLESS) && !(desc->props & AV_CODEC_PROP_LOSSY);
    if (lossless && par->bits_per_raw_sample > 0)
        return par->bits_per_raw_sample;
    return 16;
}

} // namespace

QString avErrorText(int err)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

bool isPcmCodec(AVCodecID id)
{
    // This relies on FFmpeg's codec id order, where the PCM ids form one block that ends just
    // before AV_CODEC_ID_ADPCM_IMA_QT.
    return id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

int SourceReader::Impl::openFile(const QString& path, QString* error)
{
    // This keeps FFmpeg's own logging to errors, and the setting is process-wide.
    av_log_set_level(AV_LOG_ERROR);
    const QFileInfo fi(path);
    // Missing and unreadable files get distinct codes, checked before FFmpeg sees the path.
    if (path.isEmpty() || !fi.exists()) {
        *error = QStringLiteral("The source file does not exist: %1").arg(path);
        return kErrNoSource;
    }
    if (!fi.isFile() || !fi.isReadable()) {
        *error = QStringLiteral("The source file cannot be read: %1").arg(path);
        return kErrSourceUnreadable;
    }
    const QByteArray local = QFile::encodeName(path);
    int r = avformat_open_input(&fmt, local.constData(), nullptr, nullptr);
    if (r < 0) {
        fmt = nullptr;
        *error = QStringLiteral("The source file is not a readable audio file (%1): %2")
                     .arg(avErrorText(r), path);
        return kErrSourceUnreadable;
    }
    return setUpStream(path, error);
}

int SourceReader::Impl::setUpStream(const QString& path, QString* error)
{
    int r = avformat_find_stream_info(fmt, nullptr);
    if (r < 0) {
        *error = QStringLiteral("The source file is not a readable audio file (%1): %2")
                     .arg(avErrorText(r), path);
        return kErrSourceUnreadable;
    }
    const AVCodec* codec = nullptr;
    // av_find_best_stream also returns the decoder. AVERROR_DECODER_NOT_FOUND means there is audio
    // that cannot be decoded; any other failure means there is no audio stream.
    streamIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec) {
        *error = streamIndex == AVERROR_DECODER_NOT_FOUND
            ? QStringLiteral("The audio of this file cannot be decoded: %1").arg(path)
            : QStringLiteral("The source file holds no audio: %1").arg(path);
        return kErrSourceUnreadable;
    }
    st = fmt->streams[streamIndex];
    const AVCodecParameters* par = st->codecpar;
    // The header must give a rate and a channel count, since info and the range arithmetic rescale
    // by them.
    if (par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0) {
        *error = QStringLiteral("The source file gives no sample rate or channels: %1").arg(path);
        return kErrSourceUnreadable;
    }
    dec = avcodec_alloc_context3(codec);
    if (!dec || avcodec_parameters_to_context(dec, par) < 0) {
        *error = QStringLiteral("Out of memory while opening %1").arg(path);
        return kErrSourceUnreadable;
    }
    // The decoder gets the stream's time base so that frame timestamps come in that base, which
    // read uses after a seek.
    dec->pkt_timebase = st->time_base;
    r = avcodec_open2(dec, codec, nullptr);
    if (r < 0) {
        *error = QStringLiteral("The audio of this file cannot be decoded (%1): %2").arg(avErrorText(r), path);
        return kErrSourceUnreadable;
    }
    pkt = av_packet_alloc();
    frame = av_frame_alloc();
    if (!pkt || !frame) {
        *error = QStringLiteral("Out of memory while opening %1").arg(path);
        return kErrSourceUnreadable;
    }

    info.sampleRate = par->sample_rate;
    info.channels = par->ch_layout.nb_channels;
    info.bitsPerSample = bitsOf(par);
    info.formatName = QString::fromUtf8(fmt->iformat->name);
    info.codecName = QString::fromUtf8(codec->name);
    // The stream's duration is used first, then the container's. For example, 441000 ticks in
    // 1/44100 give 10000 ms.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        info.durationMs = av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
    else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        info.durationMs = av_rescale(fmt->duration, 1000, AV_TIME_BASE);

    // A length guessed from the bit rate is no promise; one from the header is.
    if (fmt->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE && st->duration != AV_NOPTS_VALUE
        && st->duration > 0)
        info.declaredFrames = av_rescale_q(st->duration, st->time_base, AVRational{1, par->sample_rate});
    // FFmpeg cuts a WAVE file's length to what is on disk; the header tells what should be there.
    if (info.formatName == QLatin1String("wav") && isPcmCodec(par->codec_id) && par->block_align > 0) {
        // For example, a RIFF data size of 1,764,000 bytes with block_align 4 (16-bit stereo)
        // declares 441000 frames.
        const qint64 bytes = riffDeclaredDataBytes(path);
        if (bytes > 0)
            info.declaredFrames = bytes / par->block_align;
    }
    // Containers that count their samples: a source that ends before that
    // count is cut short, however little is missing.
    const bool pcm = isPcmCodec(par->codec_id);
    // For formats not listed here, read allows a short end a quarter second of slack.
    info.exactLength = info.declaredFrames > 0
        && (((info.formatName == QLatin1String("wav") || info.formatName == QLatin1String("w64")
              || info.formatName == QLatin1String("aiff"))
             && pcm)
            || info.formatName == QLatin1String("flac") || info.formatName == QLatin1String("ape")
            || info.formatName == QLatin1String("wv"));
    info.tags = tagsFromMetadata(fmt->metadata, st->metadata);
    // For MP3, the file's ID3v2 frames are laid over the tags taken from FFmpeg's metadata.
    if (info.formatName == QLatin1String("mp3"))
        overlayID3v2Tags(path, info.tags);
    return 0;
}

int probeSource(const QString& path, SourceInfo* info, QString* error)
{
    // A reader is opened only to fill info, and *info is left untouched on failure.
    SourceReader reader;
    const int r = reader.open(path, error);
    if (r == 0)
        *info = reader.info();
    return r;
}

SourceReader::SourceReader() : d(std::make_unique<Impl>()) {}
SourceReader::~SourceReader() = default;

int SourceReader::open(const QString& path, QString* error)
{
    // Each open starts from a fresh Impl, so anything from an earlier open is freed.
    d = std::make_unique<Impl>();
    return d->openFile(path, error);
}

int SourceReader::open(AVFormatContext* opened, const QString& name, QString* error)
{
    d = std::make_unique<Impl>();
    av_log_set_level(AV_LOG_ERROR);
    if (!opened) {
        *error = QStringLiteral("The source cannot be read: %1").arg(name);
        return kErrSourceUnreadable;
    }
    // A context the caller opened is set up the same way as one opened from a path.
    d->fmt = opened;
    return d->setUpStream(name, error);
}

const SourceInfo& SourceReader::info() const { return d->info; }

void SourceReader::setOutput(const PcmFormat& out) { d->out = out; }

void SourceReader::setAbortFlag(const std::atomic<bool>* abort) { d->abort = abort; }

int SourceReader::setRange(qint64 startFrame, qint64 lengthFrames, QString* error)
{
    if (startFrame < 0) {
        *error = QStringLiteral("The range starts before the beginning of the source");
        return kErrBadRange;
    }
    // With a known declared length, a start at or past it is rejected here. Otherwise read finds
    // out only when it ends having consumed nothing.
    if (d->info.declaredFrames > 0 && startFrame >= d->info.declaredFrames) {
        *error = QStringLiteral("The range starts after the end of the source");
        return kErrBadRange;
    }
    d->rangeStart = startFrame;
    // A negative lengthFrames means to the end of the source. For example, start 1000 with length
    // 500 gives the range 1000..1500.
    d->rangeEnd = lengthFrames < 0 ? kNoEnd : startFrame + lengthFrames;
    // PCM can be entered at any sample; compressed sources are decoded from the
    // start so that the count of samples stays exact.
    if (startFrame > 0 && isPcmCodec(d->st->codecpar->codec_id) && d->fmt->pb
        && (d->fmt->pb->seekable & AVIO_SEEKABLE_NORMAL)) {
        // The start frame is rescaled to the stream's time base and offset by its start time. A
        // backward seek lands at or before that point, and needPts makes read take the true
        // position from the first frame after the seek.
        const qint64 ts = av_rescale_q(startFrame, AVRational{1, d->info.sampleRate}, d->st->time_base)
            + (d->st->start_time != AV_NOPTS_VALUE ? d->st->start_time : 0);
        // If the seek fails, decoding goes on from the start, and read skips frames up to the
        // range.
        if (av_seek_frame(d->fmt, d->streamIndex, ts, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(d->dec);
            d->needPts = true;
        }
    }
    return 0;
}

int SourceReader::read(const uint8_t* const** data, QString* error)
{
    Impl& s = *d;
    *data = s.outPtrs;
    // Returns a positive frame count, 0 when finished, or a negated error code. A frame with
    // nothing in range loops on without returning.
    while (s.stage != Impl::Stage::Finished) {
        if (s.stage == Impl::Stage::Draining)
            return s.drain(error);

        const int r = s.nextFrame(error);
        if (r < 0)
            return r;
        if (r == 0) {
            // The file ended. Short of its promised length means it was cut off:
            // by a single sample where the container counts them, by more than
            // a quarter of a second (encoder delay and padding) where the length
            // comes from a lossy stream's header.
            const qint64 declared = s.info.declaredFrames;
            // For example, a 44100 Hz MP3 may end up to 11025 frames short without complaint,
            // while a PCM WAV may not miss a single frame.
            const qint64 slack = s.info.exactLength ? 0 : s.info.sampleRate / 4;
            // The check applies only when the range reaches past the point where the file stopped.
            if (declared > 0 && s.pos + slack < declared && s.rangeEnd > s.pos) {
                *error = QStringLiteral("The source file is truncated or damaged: it ends after %1 of %2 seconds")
                             .arg(double(s.pos) / s.info.sampleRate, 0, 'f', 1)
                             .arg(double(declared) / s.info.sampleRate, 0, 'f', 1);
                return -kErrSourceDamaged;
            }
            // When nothing was consumed and the start is past zero, the whole file lay before the
            // range.
            if (s.consumed == 0 && s.rangeStart > 0) {
                *error = QStringLiteral("The range starts after the end of the source");
                return -kErrBadRange;
            }
            s.stage = Impl::Stage::Draining;
            continue;
        }
        if (s.needPts) {
            s.needPts = false;
            // best_effort_timestamp is preferred, then pts. pos becomes that timestamp less the
            // stream start, counted in sample frames.
            const qint64 pts = s.frame->best_effort_timestamp != AV_NOPTS_VALUE ? s.frame->best_effort_timestamp
                                                                                 : s.frame->pts;
            if (pts == AV_NOPTS_VALUE) {
                *error = QStringLiteral("The source file cannot be positioned");
                return -kErrSourceDamaged;
            }
            const qint64 start = s.st->start_time != AV_NOPTS_VALUE ? s.st->start_time : 0;
            s.pos = av_rescale_q(pts - start, s.st->time_base, AVRational{1, s.info.sampleRate});
        }
        const qint64 fStart = s.pos;
        const int n = s.frame->nb_samples;
        s.pos += n;
        // A frame that starts at or past rangeEnd ends the input, even if the file has more.
        if (fStart >= s.rangeEnd) {
            s.stage = Impl::Stage::Draining;
            continue;
        }
        // For example, a 1152-sample frame at 44000 with the range 44100..50000 gives a=44100 and
        // b=45152, so 1052 frames are taken from offset 100.
        const qint64 a = std::max(fStart, s.rangeStart);
        const qint64 b = std::min(fStart + n, s.rangeEnd);
        if (b <= a) {
            // Still in front of the range: nothing goes out, so look for an abort here.
            if (s.abort && s.abort->load(std::memory_order_relaxed)) {
                *error = QStringLiteral("Aborted");
                return -kErrEncoder;
            }
            continue;
        }
        s.consumed += b - a;
        // Draining is set before convert, so the next call flushes even though this frame still
        // returns output.
        if (s.pos >= s.rangeEnd)
            s.stage = Impl::Stage::Draining;
        const int got = s.convert(a - fStart, int(b - a), error);
        // When convert returns 0 because the resampler holds samples back, the loop keeps going.
        // Returning that 0 would mean finished.
        if (got != 0)
            return got;
    }
    return 0;
}

qint64 SourceReader::framesRead() const { return d->consumed; }

// Counts in source frames. It uses the range length if the range has an end, then the declared
// frames after the start, then a duration estimate, and -1 when none is known. For example, 2500
// ms at 44100 Hz from start 0 gives 110250.
qint64 SourceReader::framesExpected() const
{
    if (d->rangeEnd != kNoEnd)
        return d->rangeEnd - d->rangeStart;
    if (d->info.declaredFrames > 0)
        return d->info.declaredFrames - d->rangeStart;
    return d->info.durationMs > 0 ? d->info.durationMs * d->info.sampleRate / 1000 - d->rangeStart : -1;
}

} // namespace app::conv
