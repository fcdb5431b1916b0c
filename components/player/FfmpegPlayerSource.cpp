/*
 * Opens a media file through FFmpeg, picks its best audio stream and hands decoded blocks out
 * through PlayerSource. open() decodes one frame in advance to learn the real rate, channel count
 * and sample format, and keeps that frame pending so the first read() returns it. read() pulls
 * frames through decodeFrame(), which feeds packets of the chosen stream to the decoder. It also
 * tracks the sample position in m_pos, so a seek can be exact by dropping samples before
 * m_dropUntil. seek() first tries a demuxer seek, then falls back to decoding forward, and as a
 * last resort reopens the file.
 */
#include "components/player/FfmpegPlayerSource.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

namespace app {
namespace {

QString avText(int err)
{
    // The buffer is zero-filled, so the text stays terminated even when av_strerror writes
    // nothing.
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

bool isPcm(AVCodecID id)
{
    // Relies on FFmpeg's codec id order, in which the PCM ids run from PCM_S16LE up to just before
    // ADPCM_IMA_QT; seek() uses this to skip the preroll for such audio.
    return id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

class FfmpegPlayerSource final : public PlayerSource {
public:
    // The FFmpeg free functions in close() accept null pointers and set them to null, so close()
    // can run after a partial open or a second time.
    ~FfmpegPlayerSource() override { close(); }

    // 0, or a PlayerCode with *detail set.
    int32_t open(const QString& path, QString* detail);

    const PlayerSourceInfo& info() const override { return m_info; }
    int read(const uint8_t* const** planes) override;
    bool seek(int64_t frame) override;

private:
    void close();
    // 1 a frame decoded into m_frame, 0 at the end, < 0 an error.
    int decodeFrame();

    QString m_path;
    PlayerSourceInfo m_info;
    AVFormatContext* m_fmt = nullptr;
    AVCodecContext* m_dec = nullptr;
    AVStream* m_st = nullptr;
    int m_stream = -1;
    AVPacket* m_pkt = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_demuxDone = false;
    bool m_decodeDone = false;
    bool m_pending = false;   // m_frame holds a decoded frame not yet handed out
    bool m_needPts = false;   // the position is learnt from the next frame (after a seek)
    int64_t m_pos = 0;        // sample frame at which the next decoded frame starts
    int64_t m_dropUntil = 0;  // frames before this are skipped (exact seeking)
    // These point into m_frame's buffers, offset past the skipped samples, and stay valid only
    // until the next decodeFrame() unrefs the frame.
    const uint8_t* m_ptrs[AV_NUM_DATA_POINTERS] = {};
};

void FfmpegPlayerSource::close()
{
    av_frame_free(&m_frame);
    av_packet_free(&m_pkt);
    avcodec_free_context(&m_dec);
    avformat_close_input(&m_fmt);
    m_st = nullptr;
    m_stream = -1;
}

int32_t FfmpegPlayerSource::open(const QString& path, QString* detail)
{
    m_path = path;
    const QFileInfo fi(path);
    // Only a missing path gives kPlayerNoFile, with no detail; every later failure gives
    // kPlayerNotAudio with a detail text.
    if (path.isEmpty() || !fi.exists())
        return kPlayerNoFile;
    if (!fi.isFile() || !fi.isReadable()) {
        *detail = QStringLiteral("the file cannot be read");
        return kPlayerNotAudio;
    }
    const QByteArray local = QFile::encodeName(path);
    int r = avformat_open_input(&m_fmt, local.constData(), nullptr, nullptr);
    if (r < 0) {
        // On failure the FFmpeg call frees the context itself; clearing the pointer keeps close()
        // from touching it again.
        m_fmt = nullptr;
        *detail = avText(r);
        return kPlayerNotAudio;
    }
    if ((r = avformat_find_stream_info(m_fmt, nullptr)) < 0) {
        *detail = avText(r);
        return kPlayerNotAudio;
    }
    const AVCodec* codec = nullptr;
    // With -1 for the wanted and related streams, FFmpeg picks the audio stream it ranks best and
    // returns its decoder in codec. A negative result is an error code.
    m_stream = av_find_best_stream(m_fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_stream < 0 || !codec) {
        *detail = m_stream == AVERROR_DECODER_NOT_FOUND ? QStringLiteral("no decoder for its audio")
                                                        : QStringLiteral("no audio in the file");
        return kPlayerNotAudio;
    }
    m_st = m_fmt->streams[m_stream];
    const AVCodecParameters* par = m_st->codecpar;
    m_dec = avcodec_alloc_context3(codec);
    m_pkt = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_dec || !m_pkt || !m_frame || avcodec_parameters_to_context(m_dec, par) < 0) {
        *detail = QStringLiteral("out of memory");
        return kPlayerNotAudio;
    }
    // The packet time base lets the decoder's timestamps be read in the stream's units, which
    // read() relies on after a seek.
    m_dec->pkt_timebase = m_st->time_base;
    if ((r = avcodec_open2(m_dec, codec, nullptr)) < 0) {
        *detail = avText(r);
        return kPlayerNotAudio;
    }
    // Only the first decoded frame tells some decoders' true layout.
    r = decodeFrame();
    if (r <= 0) {
        *detail = r < 0 ? avText(r) : QStringLiteral("no sound in the file");
        return kPlayerNotAudio;
    }
    // The probe frame is kept so the opening samples are not lost: the first read() returns it
    // without decoding again.
    m_pending = true;
    // Values from the frame win; the container's parameters are used only where the frame leaves a
    // field unset.
    m_info.sampleRate = m_frame->sample_rate > 0 ? m_frame->sample_rate : par->sample_rate;
    m_info.channels = m_frame->ch_layout.nb_channels > 0 ? m_frame->ch_layout.nb_channels : par->ch_layout.nb_channels;
    m_info.sampleFormat = AVSampleFormat(m_frame->format);
    if (m_info.sampleRate <= 0 || m_info.channels <= 0 || m_info.sampleFormat == AV_SAMPLE_FMT_NONE) {
        *detail = QStringLiteral("no sample rate or channels");
        return kPlayerNotAudio;
    }
    // The stream duration is in its time base, so 441000 at 1/44100 gives 10 s. Otherwise the
    // container's duration in AV_TIME_BASE units is used, and if neither is known, seconds stays
    // 0.
    if (m_st->duration != AV_NOPTS_VALUE && m_st->duration > 0)
        m_info.seconds = double(m_st->duration) * av_q2d(m_st->time_base);
    else if (m_fmt->duration != AV_NOPTS_VALUE && m_fmt->duration > 0)
        m_info.seconds = double(m_fmt->duration) / AV_TIME_BASE;
    const int64_t bps = par->bit_rate > 0 ? par->bit_rate : m_fmt->bit_rate;
    // Rounds to the nearest kbps: 128499 bps gives 128 and 128500 gives 129.
    m_info.bitrateKbps = bps > 0 ? int32_t((bps + 500) / 1000) : 0;
    return kPlayerOk;
}

int FfmpegPlayerSource::decodeFrame()
{
    // Releases the previous frame's buffers, so the plane pointers read() handed out stop being
    // valid here.
    av_frame_unref(m_frame);
    while (!m_decodeDone) {
        int r = avcodec_receive_frame(m_dec, m_frame);
        if (r == 0)
            return 1;
        if (r == AVERROR_EOF) {
            m_decodeDone = true;
            break;
        }
        // Only EAGAIN means the decoder needs more input; any other error goes back to the caller.
        if (r != AVERROR(EAGAIN))
            return r;
        // After the drain packet has been sent the decoder should give frames or EOF; an EAGAIN
        // here means no frame will come.
        if (m_demuxDone)
            return 0; // nothing more will come
        r = av_read_frame(m_fmt, m_pkt);
        if (r < 0) {
            m_demuxDone = true;
            // A null packet starts draining: receive_frame then gives the frames the decoder still
            // holds, followed by AVERROR_EOF.
            avcodec_send_packet(m_dec, nullptr);
            continue;
        }
        // Packets of other streams are dropped without decoding.
        if (m_pkt->stream_index == m_stream) {
            // A damaged packet is skipped; the decoder goes on with the next.
            avcodec_send_packet(m_dec, m_pkt);
        }
        // Unreffing each packet makes it reusable by the next av_read_frame.
        av_packet_unref(m_pkt);
    }
    return 0;
}

int FfmpegPlayerSource::read(const uint8_t* const** planes)
{
    *planes = m_ptrs;
    if (!m_fmt || !m_dec)
        return -1; // a failed reopen left nothing to read
    for (;;) {
        if (!m_pending) {
            const int r = decodeFrame();
            if (r <= 0)
                return r;
        }
        m_pending = false;
        // After a seek the demuxer may land before the target, so the frame's own timestamp sets
        // m_pos, relative to the stream start and rescaled to samples. For example, pts 88200 in
        // 1/44100 with start 0 at 44100 Hz gives m_pos 88200.
        if (m_needPts) {
            m_needPts = false;
            const int64_t pts = m_frame->best_effort_timestamp != AV_NOPTS_VALUE ? m_frame->best_effort_timestamp
                                                                                  : m_frame->pts;
            if (pts != AV_NOPTS_VALUE) {
                const int64_t start = m_st->start_time != AV_NOPTS_VALUE ? m_st->start_time : 0;
                m_pos = av_rescale_q(pts - start, m_st->time_base, AVRational{1, m_info.sampleRate});
            } else {
                m_pos = m_dropUntil; // no time stamps: take the demuxer's word
            }
        }
        // m_pos moves on before the layout and drop checks, so frames that are skipped still
        // advance the timeline.
        const int64_t fStart = m_pos;
        const int n = m_frame->nb_samples;
        m_pos += n;
        if (m_frame->format != m_info.sampleFormat || m_frame->ch_layout.nb_channels != m_info.channels
            || (m_frame->sample_rate > 0 && m_frame->sample_rate != m_info.sampleRate))
            continue; // a block in another layout than the file began with cannot be played on
        // A frame that ends at or before the target is dropped whole. With m_dropUntil 1000, a
        // frame at fStart 0 with n 1152 is kept, skip is 1000, and 152 frames are returned
        // starting exactly at the target.
        if (fStart + n <= m_dropUntil)
            continue;
        const int skip = int(std::max<int64_t>(0, m_dropUntil - fStart));
        const int bytes = av_get_bytes_per_sample(m_info.sampleFormat);
        const bool planar = av_sample_fmt_is_planar(m_info.sampleFormat);
        // The count is capped at the size of m_ptrs; packed formats use a single pointer.
        const int count = planar ? std::min(m_info.channels, AV_NUM_DATA_POINTERS) : 1;
        for (int c = 0; c < count; ++c)
            m_ptrs[c] = m_frame->extended_data[c] + size_t(skip) * bytes * (planar ? 1 : m_info.channels);
        return n - skip;
    }
}

bool FfmpegPlayerSource::seek(int64_t frame)
{
    frame = std::max<int64_t>(0, frame);
    // Compressed audio is entered a little early, so the decoder has settled
    // when the wanted sample comes; the frames in front are dropped.
    const int64_t preroll = isPcm(m_st->codecpar->codec_id) ? 0 : m_info.sampleRate / 5;
    const int64_t from = std::max<int64_t>(0, frame - preroll);
    const int64_t start = m_st->start_time != AV_NOPTS_VALUE ? m_st->start_time : 0;
    // Converts sample frames to the stream's time base and adds its start time;
    // AVSEEK_FLAG_BACKWARD lands at or before that timestamp.
    const int64_t ts = av_rescale_q(from, AVRational{1, m_info.sampleRate}, m_st->time_base) + start;
    if (av_seek_frame(m_fmt, m_stream, ts, AVSEEK_FLAG_BACKWARD) >= 0) {
        avcodec_flush_buffers(m_dec);
        // Flushing drops frames from the old position, and m_needPts makes read() take the true
        // position from the next frame instead of trusting `from`.
        m_demuxDone = m_decodeDone = m_pending = false;
        m_needPts = true;
        m_pos = from;
        m_dropUntil = frame;
        return true;
    }
    // Not seekable: decode on from here, or from the beginning again.
    if (frame >= m_pos && !m_decodeDone) {
        m_dropUntil = frame;
        return true;
    }
    // The reopen must give the same format, channel count and rate as before; any change makes the
    // seek return false.
    const PlayerSourceInfo kept = m_info;
    close();
    // close() leaves these flags and the position as they were, while open() decodes from the
    // start again, so they are reset by hand.
    m_demuxDone = m_decodeDone = m_pending = m_needPts = false;
    m_pos = 0;
    QString detail;
    if (open(m_path, &detail) != kPlayerOk || m_info.sampleFormat != kept.sampleFormat
        || m_info.channels != kept.channels || m_info.sampleRate != kept.sampleRate)
        return false;
    m_dropUntil = frame;
    return true;
}

} // namespace

PlayerSourceResult openFfmpegPlayerSource(const QString& path)
{
    // This sets FFmpeg's log level for the whole process, not only for this source.
    av_log_set_level(AV_LOG_ERROR);
    PlayerSourceResult result;
    auto source = std::make_unique<FfmpegPlayerSource>();
    result.code = source->open(path, &result.detail);
    // Only an opened source is handed out; a failed one is destroyed on return, and its destructor
    // closes whatever it had opened.
    if (result.code == kPlayerOk)
        result.source = std::move(source);
    return result;
}

} // namespace app
