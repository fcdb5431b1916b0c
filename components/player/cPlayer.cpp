/*
 * Plays a source through an SDL audio device in signed 16-bit samples at whatever rate and channel
 * count the device grants. Play() opens the source, decodes about three device buffers, opens the
 * device paused, and starts a thread running decodeLoop(), which converts blocks with swresample
 * into a byte ring. SDL's callback fill() drains that ring, keeps a history copy for the graphs
 * and posts the end to the UI thread. A seek bumps a generation counter under `m`, so sound
 * decoded for an older generation is dropped. pauseLock makes sure the device starts only once it
 * is primed and the user has not paused it.
 */
#include "components/player/cPlayer.h"

#include "base/mainwindow/PreviewRules.h"
#include "components/player/PlayerSource.h"
#include "components/sound/SdlAudio.h"

#include <SDL2/SDL.h>

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Sample frames per device buffer: about 23 ms at 44.1 kHz. A device takes
// its first sound at its next buffer, so this is the longest wait between
// Play and sound; the position and the graphs follow the sound as closely.
constexpr Uint16 kDeviceFrames = 1024;
// Decoded sound kept ready for the device.
constexpr double kRingSeconds = 0.5;
// Device buffers decoded before the device starts.
constexpr int kPrimeBuffers = 3;
// Sample frames kept for the graphs.
constexpr int kHistoryFrames = 4096;

} // namespace

// One playback: the source, the decoding thread, the device and what they
// share. The device's callback and the decoder meet in `m`; the decoder's
// start of the device and the window's pause meet in `pauseLock` (the
// callback runs under SDL's device lock, so SDL calls never happen under `m`).
struct cPlayer::Engine {
    quint64 id = 0;
    cPlayer* owner = nullptr;
    std::unique_ptr<PlayerSource> source;
    PlayerSourceInfo info;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    // Bytes per device frame: 2 per channel, since the output is always S16.
    int frameBytes = 0;
    SwrContext* swr = nullptr;
    std::thread decoder;
    Clock::time_point playCalled;
    // Atomic because fill() writes it on SDL's thread while FirstBufferDelayMs() reads it on the
    // UI thread.
    std::atomic<double> firstBufferMs{-1};

    std::mutex m;
    std::condition_variable cv;
    std::vector<uint8_t> ring; // device-format bytes
    size_t ringHead = 0;       // read position
    size_t ringSize = 0;       // bytes held
    quint64 gen = 0;           // bumped by every seek: older decoded sound is dropped
    bool eof = false;          // the decoder reached the end (for gen)
    bool stop = false;
    int64_t seekTo = -1;       // a seek the decoder has still to make (source frame)
    int64_t baseFrame = 0;     // source frame at which the sound of gen starts
    // PositionSeconds() adds these two: whole buffers already taken, plus the part of the latest
    // one that has had time to play.
    int64_t devFramesDone = 0; // device frames of gen handed before the latest callback
    int64_t devFramesLast = 0; // device frames of gen handed in the latest callback
    Clock::time_point lastCallback;
    // Counts empty callbacks after the end, so the end is posted only once the last sound has
    // actually played.
    int emptyAfterEof = 0;
    bool endPosted = false;
    std::vector<int16_t> history; // ring of the latest kHistoryFrames frames
    size_t historyPos = 0;        // in samples
    bool historyFull = false;

    std::mutex pauseLock;
    bool userPaused = false;
    // Set once, the first time prime() runs; Resume() restarts the device only after this,
    // otherwise prime() starts it later.
    bool primed = false;

    // Only the converter is freed here; tearDown() stops the thread and closes the device before
    // the engine is destroyed.
    ~Engine() { swr_free(&swr); }

    bool setUpConverter();
    void decodeLoop();
    bool pushConverted(const uint8_t* const* in, int frames, quint64 myGen, std::vector<uint8_t>& out);
    void prime();
    void fill(uint8_t* stream, int len);
    // A static trampoline: SDL passes the Engine back as userdata.
    static void SDLCALL callback(void* userdata, Uint8* stream, int len)
    {
        static_cast<Engine*>(userdata)->fill(stream, len);
    }
};

// Called by Play() and after every seek, so samples buffered in the converter never carry over
// across a seek.
bool cPlayer::Engine::setUpConverter()
{
    swr_free(&swr);
    AVChannelLayout in{};
    AVChannelLayout out{};
    // Uses FFmpeg's default layout for each count, so 2 becomes stereo.
    av_channel_layout_default(&in, info.channels);
    av_channel_layout_default(&out, spec.channels);
    const int r = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, spec.freq, &in, info.sampleFormat,
                                      info.sampleRate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    // swr_init runs only when the allocation succeeded, because of the short-circuit.
    return r >= 0 && swr_init(swr) >= 0;
}

void cPlayer::Engine::prime()
{
    // Checking and starting under pauseLock means a Pause() cannot slip in between; after the
    // first call this returns at once.
    std::lock_guard<std::mutex> p(pauseLock);
    if (primed)
        return;
    primed = true;
    if (!userPaused)
        SDL_PauseAudioDevice(device, 0);
}

bool cPlayer::Engine::pushConverted(const uint8_t* const* in, int frames, quint64 myGen, std::vector<uint8_t>& out)
{
    // This is an upper bound that includes samples the converter still holds; with null input and
    // 0 frames the call flushes them at the end.
    const int capacity = swr_get_out_samples(swr, frames);
    if (capacity <= 0)
        return true;
    out.resize(size_t(capacity) * frameBytes);
    uint8_t* dst = out.data();
    const int got = swr_convert(swr, &dst, capacity, const_cast<const uint8_t**>(in), frames);
    // 0 converted frames counts as success with nothing to push; a negative result is an error.
    if (got <= 0)
        return got == 0;
    const size_t bytes = size_t(got) * frameBytes;
    size_t done = 0;
    std::unique_lock<std::mutex> lock(m);
    while (done < bytes) {
        // Waits for room in the ring, or until a stop, a seek or a new generation makes this sound
        // stale; fill() notifies after each drain.
        cv.wait(lock, [&] { return stop || gen != myGen || seekTo >= 0 || ringSize < ring.size(); });
        if (stop || gen != myGen || seekTo >= 0)
            return false; // a seek or stop made this sound stale
        // n is also limited to the space up to the ring's end, so a write that wraps takes two
        // passes of the loop.
        const size_t tail = (ringHead + ringSize) % ring.size();
        const size_t n = std::min({bytes - done, ring.size() - ringSize, ring.size() - tail});
        std::memcpy(ring.data() + tail, out.data() + done, n);
        ringSize += n;
        done += n;
    }
    // The device starts once kPrimeBuffers device buffers are ready: 3 × 1024 frames × 4 bytes =
    // 12288 bytes for stereo.
    const bool full = ringSize >= size_t(kPrimeBuffers) * spec.samples * frameBytes;
    lock.unlock();
    // prime() calls SDL, so it runs after `m` is released, while the callback holds SDL's lock and
    // then takes `m`.
    if (full)
        prime();
    return true;
}

void cPlayer::Engine::decodeLoop()
{
    std::vector<uint8_t> converted;
    for (;;) {
        quint64 myGen = 0;
        {
            std::unique_lock<std::mutex> lock(m);
            // After the end the thread sleeps here until a seek or a stop; SeekFrame() clears eof.
            cv.wait(lock, [&] { return stop || seekTo >= 0 || !eof; });
            if (stop)
                return;
            myGen = gen;
            if (seekTo >= 0) {
                const int64_t target = seekTo;
                // Clearing seekTo lets a later seek be told apart, and `m` is released because
                // source->seek can be slow and fill() needs the lock.
                seekTo = -1;
                lock.unlock();
                const bool ok = source->seek(target) && setUpConverter();
                if (!ok) {
                    {
                        std::lock_guard<std::mutex> relock(m);
                        // The end is marked only if no newer seek arrived meanwhile; a newer one
                        // is taken at the top of the loop.
                        if (gen == myGen && seekTo < 0)
                            eof = true;
                    }
                    // Priming after a failed seek starts the device even though the ring never
                    // filled, so fill() can report the end.
                    prime();
                }
                continue;
            }
        }
        const uint8_t* const* planes = nullptr;
        const int n = source->read(&planes);
        if (n > 0) {
            // The result is ignored: stale sound is caught at the top of the loop through gen and
            // seekTo.
            pushConverted(planes, n, myGen, converted);
            continue;
        }
        // The end (or a source that cannot be read on): what the converter
        // still holds, then the end is known.
        pushConverted(nullptr, 0, myGen, converted);
        {
            std::lock_guard<std::mutex> lock(m);
            if (gen == myGen && seekTo < 0)
                eof = true;
        }
        // A source too short to reach the priming threshold starts the device here.
        prime();
    }
}

void cPlayer::Engine::fill(uint8_t* stream, int len)
{
    std::unique_lock<std::mutex> lock(m);
    const size_t want = size_t(len);
    size_t got = 0;
    // Takes at most two pieces when the held data wraps past the ring's end.
    while (got < want && ringSize > 0) {
        const size_t n = std::min({want - got, ringSize, ring.size() - ringHead});
        std::memcpy(stream + got, ring.data() + ringHead, n);
        ringHead = (ringHead + n) % ring.size();
        ringSize -= n;
        got += n;
    }
    // A shortfall, from an underrun or after the end, is filled with silence.
    if (got < want)
        std::memset(stream + got, 0, want - got);

    // devFramesDone takes the previous buffer only, so the latest one stays separate and
    // PositionSeconds() can interpolate inside it.
    devFramesDone += devFramesLast;
    devFramesLast = int64_t(got / frameBytes);
    lastCallback = Clock::now();

    // The graphs' copy of what goes out.
    const int16_t* samples = reinterpret_cast<const int16_t*>(stream);
    // Only real sound goes into the history, not the silence padding.
    const size_t count = got / sizeof(int16_t);
    for (size_t i = 0; i < count; ++i) {
        history[historyPos++] = samples[i];
        if (historyPos == history.size()) {
            historyPos = 0;
            historyFull = true;
        }
    }

    bool postEnd = false;
    // The first empty callback after eof means the previous buffer, which held the last sound, has
    // just gone to the device. The second means that buffer has played, so the end is posted then.
    if (got == 0 && eof && seekTo < 0 && !endPosted) {
        // The buffer before this one held the last sound; once the device
        // has taken one more, that sound has been played.
        if (++emptyAfterEof >= 2) {
            endPosted = true;
            postEnd = true;
        }
    }
    lock.unlock();
    // Notifying after unlocking wakes a decoder waiting for room in the ring.
    cv.notify_all();

    // The delay is measured from the Play() call to the first callback that carries real sound.
    if (got > 0 && firstBufferMs.load() < 0)
        firstBufferMs = std::chrono::duration<double, std::milli>(Clock::now() - playCalled).count();
    if (postEnd) {
        const quint64 playback = id;
        cPlayer* player = owner;
        // Queued onto the UI thread; the id lets endOfFile() ignore a post that arrives after a
        // Stop() or a newer Play().
        QMetaObject::invokeMethod(player, [player, playback] { player->endOfFile(playback); }, Qt::QueuedConnection);
    }
}

cPlayer::cPlayer(QObject* parent) : QObject(parent) {}

cPlayer::~cPlayer() { tearDown(); }

void cPlayer::tearDown()
{
    if (!m_engine)
        return;
    Engine& e = *m_engine;
    {
        std::lock_guard<std::mutex> lock(e.m);
        // The stop flag wakes the decoder from any of its waits. It is joined first, then the
        // device is closed, which waits for the callback, and only then is the engine freed,
        // because both threads hold raw pointers to it.
        e.stop = true;
    }
    e.cv.notify_all();
    if (e.decoder.joinable())
        e.decoder.join();
    if (e.device)
        SDL_CloseAudioDevice(e.device); // waits for the device's thread
    // The delay is saved so FirstBufferDelayMs() still answers after the engine is gone.
    m_firstBufferMs = e.firstBufferMs.load();
    m_engine.reset();
}

int32_t cPlayer::Play(const QString& path, int32_t device)
{
    // The time is taken before any work, so the delay includes opening and staging.
    const Clock::time_point called = Clock::now();
    // Stop() also queues PlayDone for the previous playback.
    if (m_engine)
        Stop();
    m_lastError = kPlayerOk;
    m_lastDetail.clear();
    auto fail = [this](int32_t code, const QString& detail = QString()) {
        m_lastError = code;
        m_lastDetail = detail;
        return code;
    };

    QString sdlError;
    if (!initSdlAudio(&sdlError))
        return fail(kPlayerNoDevice, sdlError);
    QByteArray deviceName;
    if (device != -1) {
        // -1 means the default device, passed to SDL as a null name.
        if (device < 0 || device >= SDL_GetNumAudioDevices(0))
            return fail(kPlayerBadDevice);
        deviceName = QByteArray(SDL_GetAudioDeviceName(device, 0));
    }

    PlayerSourceResult opened = openPlayerSource(path);
    if (!opened.source)
        return fail(opened.code, opened.detail);

    auto e = std::make_unique<Engine>();
    e->id = m_nextId++;
    e->owner = this;
    e->playCalled = called;
    e->source = std::move(opened.source);
    e->info = e->source->info();

    // The first sound is decoded before the device opens: a device starts
    // paused and, once it has waited a buffer's time, would take its first
    // sound only a buffer later.
    std::vector<std::vector<std::vector<uint8_t>>> staged; // blocks of planes
    std::vector<int> stagedFrames;
    int64_t stagedTotal = 0;
    bool stagedEnd = false;
    {
        // Each block is copied, because read()'s pointers are valid only until the next read.
        const bool planar = av_sample_fmt_is_planar(e->info.sampleFormat);
        const int planes = planar ? e->info.channels : 1;
        const size_t bytesPerFrame = size_t(av_get_bytes_per_sample(e->info.sampleFormat)) * (planar ? 1 : e->info.channels);
        // Staging stops at 3 × 1024 = 3072 source frames or at the end.
        while (stagedTotal < int64_t(kPrimeBuffers) * kDeviceFrames) {
            const uint8_t* const* in = nullptr;
            const int n = e->source->read(&in);
            // An end or an error while staging means the whole source is already staged.
            if (n <= 0) {
                stagedEnd = true;
                break;
            }
            std::vector<std::vector<uint8_t>> block(static_cast<size_t>(planes));
            for (int c = 0; c < planes; ++c)
                block[size_t(c)].assign(in[c], in[c] + size_t(n) * bytesPerFrame);
            staged.push_back(std::move(block));
            stagedFrames.push_back(n);
            stagedTotal += n;
        }
    }

    SDL_AudioSpec want{};
    want.freq = e->info.sampleRate;
    want.format = AUDIO_S16SYS;
    // At most two channels are requested. The flags let SDL change the rate and channel count,
    // spec receives what was granted, and the converter bridges the difference.
    want.channels = Uint8(std::clamp(e->info.channels, 1, 2));
    want.samples = kDeviceFrames;
    want.callback = &Engine::callback;
    want.userdata = e.get();
    e->device = SDL_OpenAudioDevice(deviceName.isEmpty() ? nullptr : deviceName.constData(), 0, &want, &e->spec,
                                    SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!e->device)
        return fail(kPlayerNoDevice, QString::fromUtf8(SDL_GetError()));
    e->frameBytes = 2 * e->spec.channels;
    // The device is opened paused, so nothing drains the ring while the staged sound is pushed.
    // The ring is therefore sized to hold all of it: 3072 frames at 48 kHz into a 44.1 kHz device
    // give 2822 + 4096 = 6918 frames, plus one buffer.
    const int64_t stagedOut = stagedTotal * e->spec.freq / e->info.sampleRate + 4096;
    const size_t ringFrames = size_t(std::max<int64_t>({int64_t(kRingSeconds * e->spec.freq), int64_t(4) * e->spec.samples,
                                                        stagedOut + e->spec.samples}));
    e->ring.resize(ringFrames * e->frameBytes);
    e->history.assign(size_t(kHistoryFrames) * e->spec.channels, 0);
    if (!e->setUpConverter()) {
        SDL_CloseAudioDevice(e->device);
        return fail(kPlayerNotStarted, QStringLiteral("the sound cannot be converted for the device"));
    }
    {
        std::vector<uint8_t> converted;
        std::vector<const uint8_t*> ptrs;
        for (size_t b = 0; b < staged.size(); ++b) {
            ptrs.clear();
            for (const auto& plane : staged[b])
                ptrs.push_back(plane.data());
            // Generation 0 matches the engine's starting gen.
            e->pushConverted(ptrs.data(), stagedFrames[b], 0, converted);
        }
        if (stagedEnd) {
            e->pushConverted(nullptr, 0, 0, converted);
            // Set without the lock, since no other thread runs yet.
            e->eof = true;
        }
    }
    // Starts the device even when less than the priming amount was staged.
    e->prime();

    m_length = e->info.seconds;
    m_rate = e->info.sampleRate;
    m_channels = e->info.channels;
    m_bitrate = e->info.bitrateKbps;
    m_firstBufferMs = -1;

    Engine* raw = e.get();
    try {
        // The lambda captures a raw pointer; the engine outlives the thread because tearDown()
        // joins it before the reset.
        e->decoder = std::thread([raw] { raw->decodeLoop(); });
    } catch (const std::system_error& err) {
        SDL_CloseAudioDevice(e->device);
        return fail(kPlayerNotStarted, QString::fromLocal8Bit(err.what()));
    }
    m_engine = std::move(e);
    return kPlayerOk;
}

void cPlayer::Stop()
{
    if (!m_engine)
        return;
    tearDown();
    // PlayDone is queued, not emitted, so listeners get it after Stop() has returned.
    QMetaObject::invokeMethod(this, [this] { emit PlayDone(); }, Qt::QueuedConnection);
}

void cPlayer::endOfFile(quint64 id)
{
    if (!m_engine || m_engine->id != id)
        return; // that playback was stopped already and has had its PlayDone
    tearDown();
    // Emitted directly, since this already runs on the UI thread through the queued call.
    emit PlayDone();
}

void cPlayer::Release()
{
    // Tears down like Stop() but posts no PlayDone.
    tearDown();
}

void cPlayer::Pause()
{
    if (!m_engine)
        return;
    // The same lock as prime(), so a pause and the first device start cannot race.
    std::lock_guard<std::mutex> p(m_engine->pauseLock);
    if (m_engine->userPaused)
        return;
    m_engine->userPaused = true;
    SDL_PauseAudioDevice(m_engine->device, 1);
}

void cPlayer::Resume()
{
    if (!m_engine)
        return;
    std::lock_guard<std::mutex> p(m_engine->pauseLock);
    if (!m_engine->userPaused)
        return;
    m_engine->userPaused = false;
    // If the engine is not primed yet, prime() starts the device later, seeing userPaused false.
    if (m_engine->primed)
        SDL_PauseAudioDevice(m_engine->device, 0);
}

bool cPlayer::IsPaused() const
{
    if (!m_engine)
        return false;
    std::lock_guard<std::mutex> p(m_engine->pauseLock);
    return m_engine->userPaused;
}

bool cPlayer::IsPlaying() const { return m_engine != nullptr; }

QString cPlayer::GetErrorText(int32_t code) const
{
    QString text;
    switch (code) {
    case kPlayerOk: text = QStringLiteral("No error."); break;
    case kPlayerNoFile: text = QStringLiteral("The file does not exist."); break;
    case kPlayerNotAudio: text = QStringLiteral("The file is not a sound file that can be played."); break;
    case kPlayerNoDevice: text = QStringLiteral("The sound device cannot be opened."); break;
    case kPlayerBadDevice: text = QStringLiteral("There is no sound device with this number."); break;
    case kPlayerNoCdReader: text = QStringLiteral("CD tracks cannot be played: no CD reader is available."); break;
    case kPlayerCdUnreadable: text = QStringLiteral("The CD track cannot be read."); break;
    case kPlayerNotStarted: text = QStringLiteral("The playback cannot be started."); break;
    default: return QStringLiteral("Unknown error %1.").arg(code);
    }
    // The detail is added only when the code asked about is the last error.
    if (code != kPlayerOk && code == m_lastError && !m_lastDetail.isEmpty())
        text += QStringLiteral(" (%1)").arg(m_lastDetail);
    return text;
}

int32_t cPlayer::LoadFile(const QString& path)
{
    // The source is opened only for its info and is destroyed on return; a playback in progress is
    // untouched.
    PlayerSourceResult opened = openPlayerSource(path);
    if (!opened.source) {
        m_length = 0;
        m_rate = m_channels = m_bitrate = 0;
        m_lastError = opened.code;
        m_lastDetail = opened.detail;
        return opened.code;
    }
    const PlayerSourceInfo& info = opened.source->info();
    m_length = info.seconds;
    m_rate = info.sampleRate;
    m_channels = info.channels;
    m_bitrate = info.bitrateKbps;
    return kPlayerOk;
}

double cPlayer::Length() const { return m_length; }

double cPlayer::PositionSeconds() const
{
    if (!m_engine)
        return 0;
    Engine& e = *m_engine;
    std::lock_guard<std::mutex> lock(e.m);
    // Of the latest buffer the device took, the part its playing time has covered.
    int64_t playing = 0;
    if (e.devFramesLast > 0) {
        const double since = std::chrono::duration<double>(Clock::now() - e.lastCallback).count();
        // Time since the latest callback, converted to device frames and capped at that buffer's
        // size: 10 ms at 44100 Hz gives 441.
        playing = std::min<int64_t>(e.devFramesLast, int64_t(since * e.spec.freq));
    }
    // baseFrame counts at the source rate and device frames at the device rate. A seek to frame
    // 441000 at 44100 Hz gives 10 s, and 2048 device frames at 48000 Hz add about 0.043 s.
    return double(e.baseFrame) / e.info.sampleRate + double(e.devFramesDone + playing) / e.spec.freq;
}

int32_t cPlayer::GetPosition() const
{
    // Truncated toward zero, so 9.9 s reads as 9.
    return int32_t(PositionSeconds());
}

void cPlayer::SeekFrame(int64_t frame)
{
    if (!m_engine)
        return;
    Engine& e = *m_engine;
    {
        std::lock_guard<std::mutex> lock(e.m);
        if (e.endPosted)
            return; // the end is reported already
        e.baseFrame = std::max<int64_t>(0, frame);
        e.seekTo = e.baseFrame;
        ++e.gen;
        // The ring is emptied and the counters are reset, so the position restarts at baseFrame
        // and the device plays silence until new sound arrives.
        e.ringHead = e.ringSize = 0;
        e.devFramesDone = e.devFramesLast = 0;
        e.eof = false;
        e.emptyAfterEof = 0;
    }
    e.cv.notify_all();
}

void cPlayer::Seek(int32_t seconds)
{
    if (!m_engine)
        return;
    // Converts seconds to source frames with negatives clamped to 0: 12 s at 44100 Hz gives
    // 529200.
    SeekFrame(int64_t(std::max(0, seconds)) * m_engine->info.sampleRate);
}

QString cPlayer::FormatTime(int32_t seconds) const
{
    return preview::FormatClockTime(seconds);
}

AudioDataHandle cPlayer::AudioData() const
{
    if (!m_engine)
        return {};
    Engine& e = *m_engine;
    auto data = std::make_shared<PlayerAudioData>();
    data->sampleRate = e.spec.freq;
    data->channels = e.spec.channels;
    std::lock_guard<std::mutex> lock(e.m);
    // Once the history ring has wrapped, the oldest sample is at historyPos, so the copy is made
    // in two pieces.
    if (e.historyFull) {
        data->samples.reserve(e.history.size());
        data->samples.insert(data->samples.end(), e.history.begin() + qsizetype(e.historyPos), e.history.end());
        data->samples.insert(data->samples.end(), e.history.begin(), e.history.begin() + qsizetype(e.historyPos));
    } else {
        data->samples.assign(e.history.begin(), e.history.begin() + qsizetype(e.historyPos));
    }
    return data;
}

int32_t cPlayer::SamplesPerSec() const { return m_rate; }
int32_t cPlayer::Channels() const { return m_channels; }
int32_t cPlayer::Bitrate() const { return m_bitrate; }

double cPlayer::FirstBufferDelayMs() const
{
    // After a teardown this returns the value saved by tearDown().
    return m_engine ? m_engine->firstBufferMs.load() : m_firstBufferMs;
}

} // namespace app
