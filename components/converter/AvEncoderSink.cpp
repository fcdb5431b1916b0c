/*
 * Drives one libavcodec encoder and one libavformat muxer as an AudioSink. create() opens the
 * encoder before any file exists and records whether it needs fixed-size frames. open() builds the
 * muxer, writes the header and allocates the work frame, plus a FIFO for fixed-size encoders.
 * write() either encodes in chunks of up to 4096 frames or buffers into the FIFO and encodes whole
 * frames, and writePacked() bypasses the encoder for little-endian 16-bit PCM. finish() pads or
 * passes the tail, flushes the encoder and writes the trailer; every libav object lives in Impl,
 * and release() frees them on finish, cancel or destruction.
 */
#include "components/converter/AvEncoderSink.h"

#include <QFile>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

namespace app::conv {
namespace {

QString avErrorText(int err)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// Packed 16-bit is what most of these encoders take; else their first choice.
AVSampleFormat pickSampleFormat(const AVCodec* codec)
{
    // An encoder that lists no formats is assumed to take packed 16-bit.
    if (!codec->sample_fmts)
        return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16)
            return *f;
    // Otherwise its first listed format, which callers learn through format() and must supply.
    return codec->sample_fmts[0];
}

void setTag(AVDictionary** dict, const char* key, const QString& value)
{
    // Blank or whitespace-only values add no key; others are stored trimmed, as UTF-8.
    if (!value.trimmed().isEmpty())
        av_dict_set(dict, key, value.trimmed().toUtf8().constData(), 0);
}

} // namespace

// Holds every libav object of one sink; each pointer stays null until the step that creates it, so
// release() can run at any stage.
struct AvEncoderSink::Impl {
    AvEncoderSpec spec;
    const AVCodec* codec = nullptr;
    AVCodecContext* enc = nullptr;
    AVFormatContext* oc = nullptr;
    AVStream* st = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    AVAudioFifo* fifo = nullptr;
    int frameSize = 0;      // 0: the encoder takes any number of samples
    bool storesAsIs = false; // the encoder's packets are its input's bytes
    // Running count of sample frames sent to the muxer, in the 1/sampleRate time base; encode()
    // and writePacked() both advance it, so their timestamps stay continuous.
    qint64 pts = 0;
    bool headerWritten = false;

    ~Impl() { release(); }

    // Closes the output file before freeing the muxer, then frees the rest; each step leaves its
    // pointer null, so a second call frees nothing twice.
    void release()
    {
        if (oc) {
            if (oc->pb)
                avio_closep(&oc->pb);
            avformat_free_context(oc);
            oc = nullptr;
        }
        av_audio_fifo_free(fifo);
        fifo = nullptr;
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&enc);
    }

    int failure(QString* error, const QString& what, int err)
    {
        // Errors that mean the disk or file failed become kErrDestinationUnwritable with a text
        // that does not blame the encoder; any other error is an encoder error under the caller's
        // text.
        if (err == AVERROR(ENOSPC) || err == AVERROR(EIO) || err == AVERROR(EDQUOT) || err == AVERROR(EROFS)
            || err == AVERROR(EFBIG)) {
            *error = QStringLiteral("Writing the destination file failed (%1)").arg(avErrorText(err));
            return kErrDestinationUnwritable;
        }
        *error = QStringLiteral("%1 (%2)").arg(what, avErrorText(err));
        return kErrEncoder;
    }

    int drainPackets(QString* error)
    {
        // Takes every packet the encoder has ready; EAGAIN means it wants more input and EOF means
        // it is fully flushed, and both end the loop without error.
        for (;;) {
            int r = avcodec_receive_packet(enc, pkt);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return 0;
            if (r < 0)
                return failure(error, QStringLiteral("The %1 encoder failed").arg(spec.label), r);
            pkt->stream_index = st->index;
            // Packets carry encoder time-base stamps; the muxer expects the stream's, which open()
            // sets equal but avformat_write_header may change.
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            r = av_write_frame(oc, pkt);
            av_packet_unref(pkt);
            if (r < 0)
                return failure(error, QStringLiteral("Writing the destination file failed"), r);
        }
    }

    int encode(AVFrame* f, QString* error)
    {
        // A null frame asks the encoder to flush; only real frames take and advance pts, e.g. a
        // 1152-sample frame at pts 0 leaves pts at 1152.
        if (f) {
            f->pts = pts;
            pts += f->nb_samples;
        }
        const int r = avcodec_send_frame(enc, f);
        // EOF from sending to an already flushed encoder is not treated as a failure.
        if (r < 0 && r != AVERROR_EOF)
            return failure(error, QStringLiteral("The %1 encoder failed").arg(spec.label), r);
        return drainPackets(error);
    }

    // Copies count frames into the work frame (making it writable) and encodes it.
    int encodeCopy(const uint8_t* const* data, int offset, int count, QString* error)
    {
        // The encoder may still hold a reference to the previous frame's buffers; making the frame
        // writable gives it its own buffers in that case, so the copy does not overwrite them.
        if (av_frame_make_writable(frame) < 0) {
            *error = QStringLiteral("Out of memory while encoding");
            return kErrEncoder;
        }
        frame->nb_samples = count;
        // offset and count are in sample frames; the caller's data must already be in the
        // encoder's sample format and channel count, as format() reports.
        av_samples_copy(frame->extended_data, const_cast<uint8_t* const*>(data), 0, offset, count,
                        enc->ch_layout.nb_channels, enc->sample_fmt);
        return encode(frame, error);
    }
};

AvEncoderSink::AvEncoderSink() : d(std::make_unique<Impl>()) {}
AvEncoderSink::~AvEncoderSink() = default;

std::unique_ptr<AvEncoderSink> AvEncoderSink::create(const AvEncoderSpec& spec, int* code, QString* error)
{
    std::unique_ptr<AvEncoderSink> sink(new AvEncoderSink);
    Impl& s = *sink->d;
    s.spec = spec;
    // Encoder and muxer are looked up by name; a missing one means this FFmpeg build lacks it,
    // reported as kErrNotAvailable rather than as a bad setting.
    s.codec = avcodec_find_encoder_by_name(spec.encoder);
    if (!s.codec) {
        *code = kErrNotAvailable;
        *error = QStringLiteral("The %1 encoder is not available in this build").arg(spec.label);
        return nullptr;
    }
    const AVOutputFormat* of = av_guess_format(spec.muxer, nullptr, nullptr);
    if (!of) {
        *code = kErrNotAvailable;
        *error = QStringLiteral("The %1 file writer is not available in this build").arg(spec.label);
        return nullptr;
    }
    s.enc = avcodec_alloc_context3(s.codec);
    if (!s.enc) {
        *code = kErrEncoder;
        *error = QStringLiteral("Out of memory");
        return nullptr;
    }
    s.enc->sample_fmt = pickSampleFormat(s.codec);
    s.enc->sample_rate = spec.sampleRate;
    av_channel_layout_default(&s.enc->ch_layout, spec.channels);
    if (spec.bitRate > 0)
        s.enc->bit_rate = spec.bitRate;
    // One tick per sample, so pts counts sample frames; max keeps the denominator positive when
    // the rate is 0, a case refused below.
    s.enc->time_base = AVRational{1, std::max(spec.sampleRate, 1)};
    // Muxers that want codec setup data in their header need the encoder to put it in extradata
    // instead of in the stream.
    if (of->flags & AVFMT_GLOBALHEADER)
        s.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // A rate or channel count of zero or less is refused as EINVAL without asking the encoder.
    const int r = spec.sampleRate > 0 && spec.channels > 0 ? avcodec_open2(s.enc, s.codec, nullptr) : AVERROR(EINVAL);
    if (r < 0) {
        *code = kErrUnsupportedFormat;
        *error = QStringLiteral("The %1 encoder does not accept %2 Hz, %3 channel(s)%4 (%5)")
                     .arg(spec.label)
                     .arg(spec.sampleRate)
                     .arg(spec.channels)
                     .arg(spec.bitRate > 0 ? QStringLiteral(", %1 bit/s").arg(spec.bitRate) : QString())
                     .arg(avErrorText(r));
        return nullptr;
    }
    // Encoders taking any count, or reporting no frame size, are fed free-size chunks; the rest
    // need exactly frame_size samples per frame, except perhaps the last.
    const bool variable = (s.codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || s.enc->frame_size <= 0;
    // The WAVE data-rate step below uses this: e.g. 22050 Hz, block_align 256 and frame_size 505
    // give llround(22050*256/505) = 11178 bytes/s, so bit_rate 89424.
    s.frameSize = variable ? 0 : s.enc->frame_size;
    // A WAVE header states the data rate. Codecs that write whole blocks of a
    // fixed number of samples (the ADPCMs, GSM) run at the block size times
    // the sample rate over the samples per block; the muxer takes it from the
    // bit rate, which those encoders leave at the library's default.
    if (qstrcmp(spec.muxer, "wav") == 0 && !variable && s.enc->block_align > 0)
        s.enc->bit_rate = 8 * std::llround(double(s.enc->sample_rate) * s.enc->block_align / s.enc->frame_size);
    // Only 16-bit little-endian PCM on a little-endian host produces packets identical to the
    // caller's packed buffer, which lets writePacked skip the encoder.
    s.storesAsIs = s.codec->id == AV_CODEC_ID_PCM_S16LE && Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    return sink;
}

PcmFormat AvEncoderSink::format() const
{
    // Read back from the opened encoder, so callers convert to exactly what it accepted, including
    // the sample format pickSampleFormat chose.
    return PcmFormat{d->enc->sample_rate, d->enc->ch_layout.nb_channels, d->enc->sample_fmt};
}

int AvEncoderSink::open(const QString& path, const TagSet& tags, QString* error)
{
    Impl& s = *d;
    // The path reaches libavformat in the file-name encoding Qt uses, so non-ASCII names open the
    // same file QFile would.
    const QByteArray local = QFile::encodeName(path);
    int r = avformat_alloc_output_context2(&s.oc, nullptr, s.spec.muxer, local.constData());
    if (r < 0 || !s.oc)
        return s.failure(error, QStringLiteral("The %1 file writer failed").arg(s.spec.label), r);
    // Bit-exact mode asks the muxer to leave out random IDs, timestamps and version strings, so
    // equal input gives equal bytes.
    s.oc->flags |= AVFMT_FLAG_BITEXACT;
    s.st = avformat_new_stream(s.oc, nullptr);
    if (!s.st || avcodec_parameters_from_context(s.st->codecpar, s.enc) < 0) {
        *error = QStringLiteral("Out of memory");
        return kErrEncoder;
    }
    s.st->time_base = s.enc->time_base;
    setTag(&s.oc->metadata, "title", tags.title);
    setTag(&s.oc->metadata, "artist", tags.artist);
    setTag(&s.oc->metadata, "album", tags.album);
    // ASF has no key for FFmpeg's "date"; Windows Media readers take the year from WM/Year.
    const bool asf = qstrcmp(s.spec.muxer, "asf") == 0;
    setTag(&s.oc->metadata, asf ? "WM/Year" : "date", tags.year);
    setTag(&s.oc->metadata, "comment", tags.comment);
    setTag(&s.oc->metadata, "genre", tags.genre);
    setTag(&s.oc->metadata, "track", tags.track);

    // The muxer context was made without a file, so the file itself is opened here; a failure at
    // this step is a destination problem.
    r = avio_open(&s.oc->pb, local.constData(), AVIO_FLAG_WRITE);
    if (r < 0) {
        *error = QStringLiteral("The destination file cannot be written (%1): %2").arg(avErrorText(r), path);
        return kErrDestinationUnwritable;
    }
    AVDictionary* options = nullptr;
    // rf64=auto lets the WAVE muxer switch to an RF64 header only when the data outgrows 32-bit
    // sizes.
    if (s.spec.mayPass4GB && qstrcmp(s.spec.muxer, "wav") == 0)
        av_dict_set(&options, "rf64", "auto", 0);
    r = avformat_write_header(s.oc, &options);
    // The muxer removes the options it used; freeing here drops any it ignored.
    av_dict_free(&options);
    if (r < 0) {
        *error = QStringLiteral("The %1 format cannot be written to this file type (%2)")
                     .arg(s.spec.label, avErrorText(r));
        return kErrUnsupportedFormat;
    }
    s.headerWritten = true;

    s.pkt = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.pkt || !s.frame) {
        *error = QStringLiteral("Out of memory");
        return kErrEncoder;
    }
    s.frame->format = s.enc->sample_fmt;
    s.frame->sample_rate = s.enc->sample_rate;
    av_channel_layout_copy(&s.frame->ch_layout, &s.enc->ch_layout);
    // A fixed-size encoder gets frames of exactly that size; others get a 4096-sample buffer, the
    // largest chunk write() copies.
    s.frame->nb_samples = s.frameSize > 0 ? s.frameSize : 4096;
    if (av_frame_get_buffer(s.frame, 0) < 0) {
        *error = QStringLiteral("Out of memory");
        return kErrEncoder;
    }
    if (s.frameSize > 0) {
        // Room for four frames at first; av_audio_fifo_write grows it as needed, and only a failed
        // growth comes back short.
        s.fifo = av_audio_fifo_alloc(s.enc->sample_fmt, s.enc->ch_layout.nb_channels, s.frameSize * 4);
        if (!s.fifo) {
            *error = QStringLiteral("Out of memory");
            return kErrEncoder;
        }
    }
    return 0;
}

int AvEncoderSink::write(const uint8_t* const* data, int frames, QString* error)
{
    Impl& s = *d;
    // Free-size encoders: the caller's buffer is encoded in chunks of at most 4096 frames, the
    // capacity of the work frame.
    if (s.frameSize == 0) {
        for (int done = 0; done < frames;) {
            const int n = std::min(frames - done, 4096);
            if (int r = s.encodeCopy(data, done, n, error); r != 0)
                return r;
            done += n;
        }
        return 0;
    }
    // Fixed-size encoders: samples collect in the FIFO and only whole frames leave it, e.g. 3000
    // frames into a 1152-frame encoder send two frames and keep 696 for the next call or finish().
    if (av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(const_cast<uint8_t**>(data)), frames)
        < frames) {
        *error = QStringLiteral("Out of memory while encoding");
        return kErrEncoder;
    }
    while (av_audio_fifo_size(s.fifo) >= s.frameSize) {
        if (av_frame_make_writable(s.frame) < 0) {
            *error = QStringLiteral("Out of memory while encoding");
            return kErrEncoder;
        }
        s.frame->nb_samples = s.frameSize;
        av_audio_fifo_read(s.fifo, reinterpret_cast<void**>(s.frame->extended_data), s.frameSize);
        if (int r = s.encode(s.frame, error); r != 0)
            return r;
    }
    return 0;
}

// Plain 16-bit PCM: the samples go to the muxer as they are, in one packet
// with the times the encoder would have given it.
int AvEncoderSink::writePacked(const uint8_t* samples, int frames, QString* error)
{
    Impl& s = *d;
    // Any other encoder gets the samples through write() as a single plane.
    if (!s.storesAsIs)
        return AudioSink::writePacked(samples, frames, error);
    if (frames <= 0)
        return 0;
    // The packet borrows the caller's buffer without a reference; data and size are cleared before
    // the unref so the buffer is never freed here.
    s.pkt->data = const_cast<uint8_t*>(samples);
    // Two bytes per sample per channel, e.g. 4096 stereo frames make 16384 bytes.
    s.pkt->size = frames * s.enc->ch_layout.nb_channels * 2;
    s.pkt->stream_index = s.st->index;
    s.pkt->pts = s.pkt->dts = av_rescale_q(s.pts, s.enc->time_base, s.st->time_base);
    s.pkt->duration = av_rescale_q(frames, s.enc->time_base, s.st->time_base);
    s.pkt->flags = AV_PKT_FLAG_KEY;
    s.pts += frames;
    const int r = av_write_frame(s.oc, s.pkt);
    s.pkt->data = nullptr;
    s.pkt->size = 0;
    av_packet_unref(s.pkt);
    return r < 0 ? s.failure(error, QStringLiteral("Writing the destination file failed"), r) : 0;
}

int AvEncoderSink::finish(QString* error)
{
    Impl& s = *d;
    // Only fixed-size encoders have a FIFO; a remainder shorter than one frame is still waiting in
    // it.
    if (s.fifo && av_audio_fifo_size(s.fifo) > 0) {
        const int left = av_audio_fifo_size(s.fifo);
        if (av_frame_make_writable(s.frame) < 0) {
            *error = QStringLiteral("Out of memory while encoding");
            return kErrEncoder;
        }
        av_audio_fifo_read(s.fifo, reinterpret_cast<void**>(s.frame->extended_data), left);
        // Encoders that need whole frames get the last one filled up with silence.
        if (s.codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) {
            s.frame->nb_samples = left;
        } else {
            // Silence goes after the remaining samples, e.g. 696 left of 1152 get 456 silent
            // frames.
            av_samples_set_silence(s.frame->extended_data, left, s.frameSize - left,
                                   s.enc->ch_layout.nb_channels, s.enc->sample_fmt);
            s.frame->nb_samples = s.frameSize;
        }
        if (int r = s.encode(s.frame, error); r != 0)
            return r;
    }
    // The null frame flushes the encoder and drains its delayed packets before the trailer.
    if (int r = s.encode(nullptr, error); r != 0)
        return r;
    int r = av_write_trailer(s.oc);
    if (r < 0)
        return s.failure(error, QStringLiteral("Completing the destination file failed"), r);
    // Checked on its own because buffered bytes reach the file only now, so a full disk may show
    // up here.
    r = avio_closep(&s.oc->pb);
    if (r < 0)
        return s.failure(error, QStringLiteral("Closing the destination file failed"), r);
    // The closed pb is already null, so release() does not close the file again.
    s.release();
    return 0;
}

// Drops the file without a trailer; removing it is left to the caller.
void AvEncoderSink::cancel() { d->release(); }

} // namespace app::conv
