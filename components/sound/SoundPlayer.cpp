/*
 * Plays a sound file by opening it with FFmpeg, opening an SDL output device whose format the
 * resampler then targets, and decoding on a worker thread. The worker converts each decoded frame
 * to 16-bit samples and queues them to the device, holding the device paused until a second of
 * sound is queued. It drains the queue and closes the device itself. The Run object owns every
 * FFmpeg context, the device and the thread. stop() and play() destroy it, and that destruction is
 * what halts and joins the worker.
 */
#include "components/sound/SoundPlayer.h"
#include "components/sound/SdlAudio.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace app {
namespace {

bool initAudio()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // Set in the same once-only block as SDL's start, so FFmpeg's log level is set before any
        // file is opened here.
        av_log_set_level(AV_LOG_ERROR);
        ok = sdlaudio::init();
    });
    return ok;
}

// Bytes queued before the device starts, and the most queued at any time.
constexpr double kPrebufferSeconds = 1.0;
constexpr double kQueueAheadSeconds = 2.0;

} // namespace

struct SoundPlayer::Run {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    int stream = -1;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> playing{false};
    std::thread worker;

    // The stop flag is raised and the thread joined before the contexts are freed, so the worker
    // never touches a freed decoder, resampler or device.
    ~Run()
    {
        stopFlag = true;
        if (worker.joinable())
            worker.join();
        if (device)
            SDL_CloseAudioDevice(device);
        swr_free(&swr);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }

    bool open(const QString& path);
    void decodeAndPlay();
    bool queue(AVFrame* frame, bool& started, uint32_t bytesPerSecond);
};

bool SoundPlayer::Run::open(const QString& path)
{
    if (!initAudio())
        return false;
    const QByteArray file = path.toUtf8();
    if (avformat_open_input(&fmt, file.constData(), nullptr, nullptr) < 0)
        return false;
    if (avformat_find_stream_info(fmt, nullptr) < 0)
        return false;
    const AVCodec* codec = nullptr;
    stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return false;
    dec = avcodec_alloc_context3(codec);
    if (!dec || avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar) < 0)
        return false;
    if (avcodec_open2(dec, codec, nullptr) < 0)
        return false;
    if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&dec->ch_layout, dec->ch_layout.nb_channels);
    const int channels = dec->ch_layout.nb_channels;
    if (channels < 1 || dec->sample_rate <= 0)
        return false;

    SDL_AudioSpec want{};
    want.freq = dec->sample_rate;
    want.format = AUDIO_S16SYS;
    // Sources with more than two channels ask for stereo; SDL may still change the rate or channel
    // count, and the resampler below is built from the granted spec, not from this request.
    want.channels = Uint8(channels >= 2 ? 2 : 1);
    want.samples = 4096;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &spec,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device)
        return false;

    AVChannelLayout out{};
    av_channel_layout_default(&out, spec.channels);
    const int rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, spec.freq, &dec->ch_layout,
                                       dec->sample_fmt, dec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&out);
    return rc >= 0 && swr_init(swr) >= 0;
}

// Converts one frame, or flushes the resampler's remainder when frame is null, and queues the
// result. False ends decoding. Example: 44100 Hz stereo gives 176400 bytes per second, so this
// waits while more than 352800 bytes are queued and unpauses the device once 176400 are.
bool SoundPlayer::Run::queue(AVFrame* frame, bool& started, uint32_t bytesPerSecond)
{
    const int frameBytes = 2 * spec.channels;
    const int capacity = swr_get_out_samples(swr, frame ? frame->nb_samples : 0);
    if (capacity <= 0)
        return true;
    QByteArray buffer(capacity * frameBytes, Qt::Uninitialized);
    uint8_t* out = reinterpret_cast<uint8_t*>(buffer.data());
    const uint8_t** in = frame ? const_cast<const uint8_t**>(reinterpret_cast<uint8_t* const*>(frame->extended_data)) : nullptr;
    const int got = swr_convert(swr, &out, capacity, in, frame ? frame->nb_samples : 0);
    if (got < 0)
        return false;
    if (got == 0)
        return true;
    // Polls in 10 ms steps, so a stop is noticed within one step rather than after the queue has
    // drained.
    while (!stopFlag && SDL_GetQueuedAudioSize(device) > kQueueAheadSeconds * bytesPerSecond)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stopFlag)
        return false;
    if (SDL_QueueAudio(device, buffer.constData(), Uint32(got * frameBytes)) != 0)
        return false;
    if (!started && SDL_GetQueuedAudioSize(device) >= kPrebufferSeconds * bytesPerSecond) {
        SDL_PauseAudioDevice(device, 0);
        started = true;
    }
    return true;
}

void SoundPlayer::Run::decodeAndPlay()
{
    const uint32_t bytesPerSecond = uint32_t(spec.freq) * 2u * spec.channels;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool started = false;
    bool ok = packet && frame;
    bool flushing = false;
    while (ok && !stopFlag) {
        // After the input ends, one null packet puts the decoder into draining, and no more
        // packets are read; the inner loop then empties the frames it still holds.
        if (!flushing) {
            const int r = av_read_frame(fmt, packet);
            if (r < 0) {
                flushing = true;
                avcodec_send_packet(dec, nullptr);
            } else {
                if (packet->stream_index == stream)
                    avcodec_send_packet(dec, packet);
                av_packet_unref(packet);
            }
        }
        int r = 0;
        while (ok && !stopFlag && (r = avcodec_receive_frame(dec, frame)) == 0) {
            ok = queue(frame, started, bytesPerSecond);
            av_frame_unref(frame);
        }
        if (flushing && r == AVERROR_EOF)
            break;
        if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF)
            break; // a broken stream: play what was decoded
    }
    if (ok && !stopFlag)
        queue(nullptr, started, bytesPerSecond); // what the resampler still holds
    av_frame_free(&frame);
    av_packet_free(&packet);

    // A sound shorter than the one-second prebuffer never unpauses the device in queue(), so it is
    // started here.
    if (!started && !stopFlag)
        SDL_PauseAudioDevice(device, 0);
    while (!stopFlag && SDL_GetQueuedAudioSize(device) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Let the device play out the buffer it already took from the queue.
    if (!stopFlag)
        std::this_thread::sleep_for(std::chrono::milliseconds(
            qMin<int64_t>(250, int64_t(spec.samples) * 1000 / qMax(1, spec.freq) + 20)));
    SDL_PauseAudioDevice(device, 1);
    SDL_ClearQueuedAudio(device);
    SDL_CloseAudioDevice(device);
    device = 0;
    playing = false;
}

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() { stop(); }

bool SoundPlayer::play(const QString& path)
{
    stop();
    auto run = std::make_unique<Run>();
    if (!run->open(path))
        return false;
    // Set before the thread starts, so isPlaying() is true as soon as play returns; the worker
    // clears it when the device has finished.
    run->playing = true;
    Run* r = run.get();
    run->worker = std::thread([r] { r->decodeAndPlay(); });
    m_run = std::move(run);
    return true;
}

void SoundPlayer::stop()
{
    // Runs Run's destructor, which blocks until the worker has seen the stop flag and exited.
    m_run.reset();
}

bool SoundPlayer::isPlaying() const { return m_run && m_run->playing; }

bool SoundPlayer::waitUntilDone(int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (isPlaying()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace app
