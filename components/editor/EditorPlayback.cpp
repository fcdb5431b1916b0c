/*
 * start opens an SDL audio device, which starts out paused, and hands a Run to a worker thread
 * that feeds the device from WaveData in chunks. The worker queues a few seconds ahead and
 * unpauses the device once enough is queued, or everything is. It then waits for the queue and the
 * device buffer to drain, closes the device and calls done. pause and resume switch the device
 * under pauseMutex, which also guards started and the close. Destroying the Run raises stopFlag,
 * joins the worker and closes any device still open.
 */
#include "components/editor/EditorPlayback.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace app::editor {

namespace {

bool initAudio(QString* error)
{
    // SDL's audio subsystem is initialised once per process; after a failure ok stays false, so
    // the next call tries again.
    static std::mutex mutex;
    static bool ok = false;
    std::lock_guard lock(mutex);
    if (!ok) {
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok)
            *error = QStringLiteral("No audio output is available: %1").arg(QString::fromUtf8(SDL_GetError()));
    }
    return ok;
}

// Seconds queued before the device starts, and the most queued at any time.
constexpr double kPrebufferSeconds = 4.0;
constexpr double kQueueAheadSeconds = 4.0;
// Frames read and queued per step: 4096 stereo frames are 16384 bytes.
constexpr int64_t kChunkFrames = 4096;

} // namespace

struct EditorPlayback::Run {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    const WaveData* data = nullptr;
    int channels = 0;
    int64_t from = 0, to = 0;
    std::function<void()> done;
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> playing{true};
    std::mutex pauseMutex;
    bool paused = false;    // asked by the user
    bool started = false;   // the device runs (unless paused)
    std::thread worker;

    ~Run()
    {
        stopFlag = true;
        if (worker.joinable())
            worker.join();
        if (device)
            SDL_CloseAudioDevice(device);
    }

    void startDevice()
    {
        std::lock_guard lock(pauseMutex);
        started = true;
        // A user pause made before the device started wins: the device stays paused until resume.
        if (!paused && device)
            SDL_PauseAudioDevice(device, 0);
    }

    void feed()
    {
        // Two bytes per 16-bit sample, so 44100 Hz stereo gives 4 bytes per frame and 176400 bytes
        // per second. The rate comes from the obtained spec.
        const int frameBytes = 2 * channels;
        const uint32_t bytesPerSecond = uint32_t(spec.freq) * uint32_t(frameBytes);
        // An empty span counts as fully queued, so the loop is skipped and done still runs after
        // the close.
        bool queuedAll = from >= to;
        std::vector<int16_t> chunk(size_t(kChunkFrames * channels));
        for (int64_t f = from; !stopFlag && f < to;) {
            // Waits while more than kQueueAheadSeconds of audio is queued, checking stopFlag every
            // 10 ms so that stop is not held up by a full queue.
            while (!stopFlag && SDL_GetQueuedAudioSize(device) > kQueueAheadSeconds * bytesPerSecond)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (stopFlag)
                break;
            const int64_t n = std::min(kChunkFrames, to - f);
            data->read(f, n, chunk.data());
            // A queue failure ends feeding with queuedAll false, so the device is still drained
            // and closed but done is not called.
            if (SDL_QueueAudio(device, chunk.data(), uint32_t(n * frameBytes)) != 0)
                break;
            f += n;
            queuedAll = f >= to;
            // Playback starts once kPrebufferSeconds are queued or the last chunk is in. A span
            // shorter than that starts right after its last chunk.
            if (!started && (queuedAll || SDL_GetQueuedAudioSize(device) >= kPrebufferSeconds * bytesPerSecond))
                startDevice();
        }
        // Reached when feeding ended before either start condition, as with an empty span or a
        // queue failure.
        if (!started)
            startDevice();
        while (!stopFlag && SDL_GetQueuedAudioSize(device) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The device still holds the buffer it took from the queue last.
        if (!stopFlag)
            std::this_thread::sleep_for(std::chrono::milliseconds(playOutMs()));
        // After a stop the device is left for ~Run to close.
        if (stopFlag)
            return;
        {
            // A device left open goes on playing silence (a disk device writes it).
            std::lock_guard lock(pauseMutex);
            SDL_CloseAudioDevice(device);
            device = 0;
        }
        // playing drops before done runs, so done already sees isPlaying() false.
        playing = false;
        if (queuedAll && done)
            done();
    }

    // How long the device takes to play one buffer. SDL's disk device
    // writes a buffer at once when told to wait no time between buffers.
    int64_t playOutMs() const
    {
        const char* driver = SDL_GetCurrentAudioDriver();
        const char* delay = SDL_getenv("SDL_DISKAUDIODELAY");
        if (driver && SDL_strcmp(driver, "disk") == 0 && delay && SDL_atoi(delay) == 0)
            return 5;
        // One device buffer's duration plus 20 ms, capped at 250 ms: 4096 samples at 44100 Hz give
        // 92 + 20 = 112 ms.
        return std::min<int64_t>(250, int64_t(spec.samples) * 1000 / std::max(1, spec.freq) + 20);
    }
};

EditorPlayback::EditorPlayback() = default;
EditorPlayback::~EditorPlayback() { stop(); }

bool EditorPlayback::start(const WaveData& data, int64_t from, int64_t to, std::function<void()> done,
                           QString* error)
{
    // Any earlier run is torn down, with its thread joined, before the new device is opened.
    stop();
    const int channels = data.channels(), sampleRate = data.sampleRate();
    // Refused are no channels or more than 8, no sample rate, a start below 0 or an end before the
    // start; to == from is accepted and plays nothing.
    if (channels < 1 || channels > 8 || sampleRate <= 0 || from < 0 || to < from) {
        *error = QStringLiteral("There is nothing to play");
        return false;
    }
    if (!initAudio(error))
        return false;
    auto run = std::make_unique<Run>();
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    // Device buffer size in sample frames; playOutMs uses the obtained spec.samples.
    want.samples = 4096;
    // SDL converts to whatever the device takes.
    run->device = SDL_OpenAudioDevice(nullptr, 0, &want, &run->spec, 0);
    if (!run->device) {
        *error = QStringLiteral("The audio output cannot be opened: %1").arg(QString::fromUtf8(SDL_GetError()));
        return false;
    }
    run->data = &data;
    run->channels = channels;
    run->from = from;
    run->to = to;
    run->done = std::move(done);
    // The worker gets a raw pointer. That is sound only because ~Run joins the thread in its body,
    // before any member is destroyed.
    Run* r = run.get();
    run->worker = std::thread([r] { r->feed(); });
    m_run = std::move(run);
    return true;
}

void EditorPlayback::stop() { m_run.reset(); }

void EditorPlayback::pause()
{
    // Ignored after the last frame has played, so paused is never set on a finished run.
    if (!m_run || !m_run->playing)
        return;
    std::lock_guard lock(m_run->pauseMutex);
    m_run->paused = true;
    if (m_run->device)
        SDL_PauseAudioDevice(m_run->device, 1);
}

void EditorPlayback::resume()
{
    if (!m_run)
        return;
    std::lock_guard lock(m_run->pauseMutex);
    if (!m_run->paused)
        return;
    m_run->paused = false;
    // Before the device has started only the flag clears; startDevice unpauses it later.
    if (m_run->started && m_run->device)
        SDL_PauseAudioDevice(m_run->device, 0);
}

bool EditorPlayback::isPaused() const
{
    if (!m_run || !m_run->playing)
        return false;
    std::lock_guard lock(m_run->pauseMutex);
    return m_run->paused;
}

bool EditorPlayback::isPlaying() const { return m_run && m_run->playing; }

} // namespace app::editor
