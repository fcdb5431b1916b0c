// The preview player's cost, as the main window uses it: a 60-second MP3
// played in real time on SDL's disk driver while both graphs are fed and
// drawn every 100 ms and the position is read every 200 ms. Prints the CPU
// time of the whole process (decoding, conversion, the device's thread,
// FFT and painting) as a share of one core, and the time from Play to the
// first samples handed to the device over repeated starts.
//
//   bench_player_bench [seconds=60] [starts=20]
#include "components/graph/cAudioGraph.h"
#include "components/player/cPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "bench/BenchWav.h"

using namespace app;

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool makeMp3(const QString& dir, int seconds, QString* mp3)
{
    const QString wav = dir + QStringLiteral("/music.wav");
    // Several tones that move, with some noise: the decoder and the spectrum have real work.
    if (!bench::writeStereoWav(wav, seconds, 0.7, 4242, [](double t, double noise) {
            return 0.3 * std::sin(2 * M_PI * (220 + 30 * std::sin(t)) * t) + 0.2 * std::sin(2 * M_PI * 1760 * t)
                   + 0.1 * std::sin(2 * M_PI * 5000 * t) + 0.05 * noise;
        }))
        return false;
    *mp3 = dir + QStringLiteral("/music.mp3");
    return QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                                       QStringLiteral("-y"), QStringLiteral("-i"), wav, QStringLiteral("-c:a"),
                                                       QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k"), *mp3})
        == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    qputenv("SDL_AUDIODRIVER", "disk");
    qunsetenv("SDL_DISKAUDIODELAY"); // real time: each buffer takes as long as it sounds
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.path() + QStringLiteral("/device.raw")));
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    const int starts = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    QString mp3;
    if (!makeMp3(dir.path(), seconds, &mp3)) {
        std::fprintf(stderr, "cannot make the MP3 (ffmpeg)\n");
        return 2;
    }

    // The player panel's two graphs, about the size the main window gives them.
    QWidget panel;
    auto* layout = new QHBoxLayout(&panel);
    cAudioGraph amp, freq;
    amp.setGraphStyle(0);
    freq.setGraphStyle(1);
    layout->addWidget(&amp);
    layout->addWidget(&freq);
    panel.resize(480, 90);
    panel.show();

    cPlayer player;

    // Time to the first buffer, over repeated starts.
    std::vector<double> delays, calls;
    for (int i = 0; i < starts; ++i) {
        QElapsedTimer call;
        call.start();
        const int32_t code = player.Play(mp3, -1);
        calls.push_back(call.nsecsElapsed() / 1e6);
        if (code != 0) {
            std::fprintf(stderr, "Play failed: %s\n", qPrintable(player.GetErrorText(code)));
            return 1;
        }
        QElapsedTimer wait;
        wait.start();
        while (player.FirstBufferDelayMs() < 0 && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        delays.push_back(player.FirstBufferDelayMs());
        player.Stop();
        QCoreApplication::processEvents();
    }
    std::sort(delays.begin(), delays.end());
    std::sort(calls.begin(), calls.end());

    // A whole playback with the window's timers.
    QTimer graphs, slider;
    graphs.setInterval(100);
    slider.setInterval(200);
    long draws = 0;
    QObject::connect(&graphs, &QTimer::timeout, [&] {
        if (!player.IsPlaying())
            return;
        amp.SetData(player.AudioData());
        amp.Draw();
        freq.SetData(player.AudioData());
        freq.Draw();
        ++draws;
    });
    QString shown;
    QObject::connect(&slider, &QTimer::timeout, [&] { shown = player.FormatTime(player.GetPosition()); });
    QEventLoop loop;
    QObject::connect(&player, &cPlayer::PlayDone, &loop, &QEventLoop::quit);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (player.Play(mp3, -1) != 0)
        return 1;
    graphs.start();
    slider.start();
    loop.exec();
    const double wallS = wall.nsecsElapsed() / 1e9;
    const double cpuS = cpuSeconds() - cpu0;
    graphs.stop();
    slider.stop();

    // The graphs alone: one timer tick's work (both graphs, data, drawing, painting).
    const int ticks = 2000;
    const double g0 = cpuSeconds();
    auto data = player.AudioData();
    (void)data;
    for (int i = 0; i < ticks; ++i) {
        auto d = std::make_shared<PlayerAudioData>();
        d->sampleRate = 44100;
        d->channels = 2;
        d->samples.resize(8192);
        for (size_t k = 0; k < d->samples.size(); ++k)
            d->samples[k] = int16_t(10000 * std::sin(0.07 * double(k + size_t(i) * 31)));
        amp.SetData(d);
        amp.Draw();
        freq.SetData(d);
        freq.Draw();
        amp.repaint();
        freq.repaint();
    }
    const double perTickMs = (cpuSeconds() - g0) * 1000 / ticks;

    std::printf("player + graphs, %d s MP3 (192 kbit/s, 44.1 kHz stereo) in real time on the disk driver:\n", seconds);
    std::printf("  wall %.2f s, CPU %.3f s, share of one core %.2f %% (goal < 5 %%), %ld graph ticks\n", wallS, cpuS,
                100 * cpuS / wallS, draws);
    std::printf("  one graph tick (both graphs: FFT, wave, paint) %.3f ms CPU = %.2f %% of a core at 10 per second\n",
                perTickMs, perTickMs);
    std::printf("Play to first buffer over %d starts: median %.2f ms, 90th percentile %.2f ms, max %.2f ms (goal < 50 ms)\n",
                starts, delays[delays.size() / 2], delays[delays.size() * 9 / 10], delays.back());
    std::printf("  the Play call itself (open, first decode, device): median %.2f ms, max %.2f ms\n",
                calls[calls.size() / 2], calls.back());
    std::printf("last position text: %s\n", qPrintable(shown));
    return 0;
}
