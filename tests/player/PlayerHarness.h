#pragma once
// The preview player on SDL's disk driver: what the device "plays" lands in
// a file of the test's own, read back as 16-bit frames.
#include <QByteArray>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "components/player/PlayerSource.h"
#include "components/player/cPlayer.h"
#include "support/AudioFixtures.h"

#include <QDeadlineTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include "support/TestEnv.h"

namespace playertest {

// The disk driver pauses this long per device buffer (1024 frames, 23 ms of
// sound at 44.1 kHz): the sound plays about five times faster than real
// time, and a paused device writes little silence.
inline constexpr const char* kFastDelayMs = "5";
// About real time: long enough to act while a file plays.
inline constexpr const char* kRealTimeDelayMs = "20";
inline constexpr int kWaitMs = 60000;

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testenv::freshDir(QStringLiteral("player"));
        output = dir + QStringLiteral("/device.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", kFastDelayMs);
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    }
    void TearDown() override { qputenv("SDL_DISKAUDIODELAY", "0"); }

    // The device's pause per buffer for the next Play.
    static void setDeviceDelay(const char* ms) { qputenv("SDL_DISKAUDIODELAY", ms); }

    QByteArray played() const
    {
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A WAV file of the fixture maker; noise makes every stretch of samples unique.
    QString makeWav(const QString& name, double seconds, bool noise = true, int channels = 2,
                    int rate = 44100, double frequency = 440.0)
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.noise = noise;
        spec.channels = channels;
        spec.sampleRate = rate;
        spec.frequency = frequency;
        return fixtures::makeWav(dir, name, spec);
    }

    // Plays to the end: PlayDone must come, once.
    void playToEnd(app::cPlayer& player, const QString& path)
    {
        QSignalSpy done(&player, &app::cPlayer::PlayDone);
        const int32_t code = player.Play(path, -1);
        ASSERT_EQ(code, 0) << player.GetErrorText(code).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, kWaitMs));
        EXPECT_FALSE(player.IsPlaying());
        QCoreApplication::processEvents();
        EXPECT_EQ(done.count(), 1);
    }

    QString dir;
    QString output;
};

// The PCM data of a 16-bit WAV file written by the fixture maker.
inline QByteArray wavData(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const qsizetype at = all.indexOf("data");
    return at < 0 ? QByteArray() : all.mid(at + 8);
}

// The device output without the silence the device wrote while it had no
// sound to play (before the start, while paused, after the end, when the
// decoder fell behind): every run of at least minFrames all-zero frames.
inline QByteArray withoutSilence(const QByteArray& raw, int frameBytes, int minFrames = 32)
{
    QByteArray out;
    out.reserve(raw.size());
    const qsizetype frames = raw.size() / frameBytes;
    qsizetype i = 0;
    while (i < frames) {
        qsizetype j = i;
        while (j < frames) {
            bool zero = true;
            for (int b = 0; b < frameBytes && zero; ++b)
                zero = raw[j * frameBytes + b] == 0;
            if (!zero)
                break;
            ++j;
        }
        if (j - i >= minFrames) {
            i = j;
            continue;
        }
        if (j == i)
            ++j;
        out.append(raw.constData() + i * frameBytes, (j - i) * frameBytes);
        i = j;
    }
    return out;
}

// Without all-zero frames at either end (a sound that starts or ends in
// true silence cannot be told from the device's own silence there).
inline QByteArray trimmed(const QByteArray& raw, int frameBytes)
{
    auto zero = [&](qsizetype frame) {
        for (int b = 0; b < frameBytes; ++b)
            if (raw[frame * frameBytes + b] != 0)
                return false;
        return true;
    };
    qsizetype first = 0, last = raw.size() / frameBytes;
    while (first < last && zero(first))
        ++first;
    while (last > first && zero(last - 1))
        --last;
    return raw.mid(first * frameBytes, (last - first) * frameBytes);
}

// Frames at the start of a and b that are equal.
inline qsizetype commonFrames(const QByteArray& a, const QByteArray& b, int frameBytes)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i / frameBytes;
}

// Equal byte strings; otherwise where they first differ, in frames.
inline ::testing::AssertionResult sameFrames(const QByteArray& got, const QByteArray& want, int frameBytes)
{
    if (got == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.size() / frameBytes << " frames, want "
                                         << want.size() / frameBytes << "; they differ from frame "
                                         << commonFrames(got, want, frameBytes);
}

// Holds the playing of one path after so many sample frames: its source
// hands out no more until release(), so the device cannot run past them
// however fast it runs or however slow the test is, and a pause or seek made
// meanwhile lands where the test means. Wraps whatever would open the path
// (FFmpeg for a file, the CD opener for a track); inert once destroyed.
class HeldSource {
public:
    HeldSource(const QString& path, int64_t frames) : m_state(std::make_shared<State>())
    {
        m_state->path = path;
        m_state->limit = frames;
        const std::shared_ptr<State> state = m_state;
        app::registerPlayerSourceOpener([state](const QString& p, app::PlayerSourceResult* r) {
            if (!state->active || state->opening || p != state->path)
                return false;
            // The openers after this one decide what the path is.
            state->opening = true;
            *r = app::openPlayerSource(p);
            state->opening = false;
            if (r->source)
                r->source = std::make_unique<Gate>(std::move(r->source), state);
            return true;
        });
    }
    ~HeldSource()
    {
        release();
        m_state->active = false;
    }
    HeldSource(const HeldSource&) = delete;
    HeldSource& operator=(const HeldSource&) = delete;

    // True once the source waits at its limit (every frame before it handed out).
    bool holding() const { return m_state->waiting.load(); }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_state->m);
            m_state->released = true;
        }
        m_state->cv.notify_all();
    }

private:
    struct State {
        QString path;
        int64_t limit = 0;
        std::atomic<bool> active{true};
        bool opening = false;  // the UI thread's own nested open
        std::mutex m;
        std::condition_variable cv;
        bool released = false;
        std::atomic<bool> waiting{false};
    };
    class Gate final : public app::PlayerSource {
    public:
        Gate(std::unique_ptr<app::PlayerSource> inner, std::shared_ptr<State> state)
            : m_inner(std::move(inner)), m_state(std::move(state))
        {
        }
        const app::PlayerSourceInfo& info() const override { return m_inner->info(); }
        int read(const uint8_t* const** planes) override
        {
            if (m_handedOut >= m_state->limit) {
                std::unique_lock<std::mutex> lock(m_state->m);
                m_state->waiting = !m_state->released;
                // Bounded, so a test that never releases still ends.
                m_state->cv.wait_for(lock, std::chrono::seconds(60), [&] { return m_state->released; });
                m_state->waiting = false;
            }
            const int n = m_inner->read(planes);
            if (n > 0)
                m_handedOut += n;
            return n;
        }
        bool seek(int64_t frame) override { return m_inner->seek(frame); }

    private:
        std::unique_ptr<app::PlayerSource> m_inner;
        std::shared_ptr<State> m_state;
        int64_t m_handedOut = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace playertest
