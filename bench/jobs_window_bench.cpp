// Times the Audio Converter window converting generated 1-minute WAV files
// to MP3 (offscreen) against the converter control alone on the same files,
// alternating the two for a few rounds, and probes the event loop during
// each run: the longest time the user-interface thread did not come back to
// its loop.
//
//   bench_jobs_window_bench [files] [rounds]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/BenchConverterWindow.h"
#include "bench/BenchWav.h"
#include "components/converter/cAudioConverter.h"
#include "components/platform/Timer.h"
#include "base/settings/TargetFormatSettings.h"

using namespace app;

namespace {

// With JOBS_BENCH_SLOW_EVENTS set, every event delivery of the UI thread
// that takes longer than that many milliseconds is printed (what blocked).
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    // Read once when the application object is built, so the variable must be set before the
    // program starts. A value that is not a number reads as 0, and then every event that takes any
    // measurable time is printed.
    double slowMs = qEnvironmentVariableIsSet("JOBS_BENCH_SLOW_EVENTS")
                        ? qEnvironmentVariable("JOBS_BENCH_SLOW_EVENTS").toDouble()
                        : -1;
    bool notify(QObject* receiver, QEvent* event) override
    {
        // With the variable unset, events pass straight through and delivery is not timed.
        if (slowMs < 0)
            return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        // The class name, object name and event type are taken before delivery because delivery
        // can destroy the receiver (a DeferredDelete event does), so neither may be read
        // afterwards.
        const QString name = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char(' ')
                             + receiver->objectName();
        const bool r = QApplication::notify(receiver, event);
        const double ms = t.nsecsElapsed() / 1e6;
        if (ms > slowMs)
            std::fprintf(stderr, "slow event %d to %s: %.1f ms\n", type, qPrintable(name), ms);
        return r;
    }
};

// The longest gap between two ticks of a 1 ms timer while it runs.
class LatencyProbe {
public:
    // A timer tick can only run when the thread returns to its event loop, so a long gap between
    // ticks is a stretch in which the loop was blocked. The lambda captures this, so the probe
    // must stay where it was built.
    LatencyProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        // No context object is given; the connection ends when m_timer, a member, is destroyed, so
        // the lambda never outlives the probe.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            // Example: ticks at 3 ms and 41 ms give a gap of 38 ms, starting at 3 ms. Every gap
            // includes the 1 ms interval itself, so an idle loop shows about 1 ms.
            if (now - m_last > m_max) {
                m_max = now - m_last;
                m_at = m_last;
            }
            m_last = now;
        });
    }
    void start()
    {
        m_max = 0;
        m_clock.start();
        // Zeroed after the clock starts, so the first gap is measured from start().
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        // Stops the ticks, so nothing after the run counts, and converts the largest gap from ns
        // to ms.
        m_timer.stop();
        return m_max / 1e6;
    }
    // When the longest gap began, in seconds from the start.
    double atSeconds() const { return m_at / 1e9; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_max = 0;
    qint64 m_at = 0;
};

// CPU seconds the calling (user-interface) thread has used.
double threadCpuSeconds()
{
    // This clock counts only the calling thread, so CPU time spent by any other thread is left out
    // of uiCpu.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct RunResult {
    // -1 marks a failed run; main then exits with 1 and prints no summary.
    double seconds = -1;
    double uiCpu = 0;
    double maxBlockMs = 0;
    double blockAt = 0;
};

RunResult runControl(const QStringList& sources, const QString& out)
{
    cAudioConverter c;
    c.setDestinationFormat(3);
    c.SetMP3Format(TargetMp3Settings());
    QEventLoop loop;
    int next = 0;
    bool failed = false;
    // Chains the files one at a time: each Done starts the next one, and once every source has
    // been started, the following Done quits the loop.
    auto startNext = [&] {
        if (next == sources.size()) {
            loop.quit();
            return;
        }
        c.setSourceFile(sources[next]);
        c.setDestinationFile(out + QStringLiteral("/c%1.mp3").arg(next));
        ++next;
        c.StartConvert();
    };
    QObject::connect(&c, &cAudioConverter::Done, &loop, startNext);
    QObject::connect(&c, &cAudioConverter::Error, &loop, [&](int code, const QString& text) {
        std::fprintf(stderr, "control: error %d %s\n", code, qPrintable(text));
        failed = true;
        loop.quit();
    });
    LatencyProbe probe;
    QElapsedTimer t;
    probe.start();
    const double cpu0 = threadCpuSeconds();
    t.start();
    // Started from a zero timer so every StartConvert, and the final quit, happens while
    // loop.exec() is running. A quit issued before exec() starts would be lost and the loop would
    // never end.
    QTimer::singleShot(0, &loop, startNext);
    loop.exec();
    RunResult r;
    // Read only after the loop ends, so the time includes the last file's Done.
    r.seconds = failed ? -1 : t.nsecsElapsed() / 1e9;
    r.uiCpu = threadCpuSeconds() - cpu0;
    r.maxBlockMs = probe.stopMs();
    r.blockAt = probe.atSeconds();
    return r;
}

RunResult runWindow(const QStringList& sources, const QString& out)
{
    g_frmConverter w;
    bench::prepareConverterWindow(w, sources, out, 2, QStringLiteral("00:01:00"));
    // Matches the 60-second sources main writes and the 00:01:00 length given for each row.
    w.run().setTotalSeconds(60 * int(sources.size()));
    // The window is on the screen before the user clicks: its first paint is
    // not part of the run.
    if (!qEnvironmentVariableIsSet("JOBS_BENCH_HIDDEN"))
        w.Show();
    {
        // Lets the show and its first paint finish before the clock starts.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
    }
    QEventLoop loop;
    QTimer poll;
    // The window's end is detected by polling IsJobRunning every 1 ms. These ticks run inside the
    // timed window run too.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!w.IsJobRunning())
            loop.quit();
    });
    LatencyProbe probe;
    QElapsedTimer t;
    probe.start();
    const double cpu0 = threadCpuSeconds();
    t.start();
    w.cmdConvert_Click();
    poll.start(1);
    loop.exec();
    RunResult r;
    // Read before Unload, while the window's run state still exists.
    r.seconds = w.run().hadErrors() ? -1 : t.nsecsElapsed() / 1e9;
    r.uiCpu = threadCpuSeconds() - cpu0;
    r.maxBlockMs = probe.stopMs();
    r.blockAt = probe.atSeconds();
    if (w.run().hadErrors())
        std::fprintf(stderr, "window: %s\n", qPrintable(w.logText()));
    w.Unload();
    return r;
}

// Takes the vector by value, so the caller's order is kept. For an even count it picks the upper
// middle: {1, 2, 3, 4} gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    bench::useProgramFolders(root.path());
    TimedApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    bench::loadProgramSettings();
    bench::useMp3Settings();
    bench::NoEndEvents noEnd;
    // Cleared again before noEnd goes out of scope, so no pointer to it outlives main.
    JobWindow::setEndActions(&noEnd);

    const QString src = root.path() + QStringLiteral("/src");
    QDir().mkpath(src);
    QStringList sources;
    for (int i = 0; i < files; ++i) {
        const QString path = src + QStringLiteral("/s%1.wav").arg(i, 2, 10, QLatin1Char('0'));
        // Each file gets its own tone (220, 240, 260 Hz, and so on) and its own noise seed.
        const double f = 220.0 + 20.0 * i;
        if (!bench::writeStereoWav(path, 60, 0.8, 1000 + i, [f](double t, double noise) {
                return 0.4 * std::sin(2 * M_PI * f * t) + 0.05 * noise;
            })) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
        sources << path;
    }

    std::vector<double> control, window, controlBlock, windowBlock;
    for (int round = 0; round < rounds; ++round) {
        const QString outC = root.path() + QStringLiteral("/outC%1").arg(round);
        const QString outW = root.path() + QStringLiteral("/outW%1").arg(round);
        QDir().mkpath(outC);
        // Control and window run back to back in each round, so changes in machine load over time
        // reach both.
        const RunResult c = runControl(sources, outC);
        const RunResult w = runWindow(sources, outW);
        if (c.seconds < 0 || w.seconds < 0)
            return 1;
        std::printf("round %d: control %.2f s (UI thread %.2f s CPU, max block %.1f ms at %.2f s), "
                    "window %.2f s (UI thread %.2f s CPU, max block %.1f ms at %.2f s)\n",
                    round + 1, c.seconds, c.uiCpu, c.maxBlockMs, c.blockAt, w.seconds, w.uiCpu, w.maxBlockMs,
                    w.blockAt);
        std::fflush(stdout);
        control.push_back(c.seconds);
        window.push_back(w.seconds);
        controlBlock.push_back(c.maxBlockMs);
        windowBlock.push_back(w.maxBlockMs);
        QDir(outC).removeRecursively();
        QDir(outW).removeRecursively();
    }
    const double mc = median(control);
    const double mw = median(window);
    std::printf("%d files of 60 s to MP3, %d rounds\n", files, rounds);
    std::printf("converter control alone: median %.2f s\n", mc);
    std::printf("Audio Converter window:  median %.2f s\n", mw);
    // Example: medians of 10 s for the control and 11 s for the window print +10.0 %. The second
    // figure compares the fastest round of each.
    std::printf("window overhead: %+.1f %% (medians), %+.1f %% (fastest rounds)\n", (mw / mc - 1.0) * 100.0,
                (*std::min_element(window.begin(), window.end()) / *std::min_element(control.begin(), control.end())
                 - 1.0) * 100.0);
    // The worst block over all rounds and the median of each round's worst block.
    std::printf("longest UI-thread block during the window's runs: %.1f ms, median of rounds %.1f ms "
                "(control alone: %.1f ms, median %.1f ms)\n",
                *std::max_element(windowBlock.begin(), windowBlock.end()), median(windowBlock),
                *std::max_element(controlBlock.begin(), controlBlock.end()), median(controlBlock));
    JobWindow::setEndActions(nullptr);
    return 0;
}
