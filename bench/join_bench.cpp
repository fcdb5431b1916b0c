// Times the joiner control against ffmpeg's concat demuxer with libmp3lame
// at the same settings: ten generated 3-minute WAV files joined into one
// MP3 (CBR 128 kbit/s, joint stereo, quality 5, 44.1 kHz), alternating the
// two for a few rounds, and prints the ratio of their median times
// (control / command line).
//
//   bench_join_bench [rounds]
#include "components/join/cAudioJoin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/BenchWav.h"

namespace {

app::Mp3EncoderSettings mp3Settings()
{
    // These match the ffmpeg command: 128 kbit/s, 44.1 kHz, Mode 1 next to -joint_stereo 1, and
    // Quality 5 next to -compression_level 5.
    app::Mp3EncoderSettings s{};
    s.Bitrate = 128;
    s.SampleRate = 44100;
    s.Mode = 1;
    s.Quality = 5;
    s.Original = -1;
    s.WriteVbrTag = -1;
    return s;
}

double timeControl(const QStringList& sources, const QString& out)
{
    app::cAudioJoin j;
    j.setDestinationFormat(3);
    j.SetMP3Format(mp3Settings());
    for (const QString& s : sources)
        j.AddEntry(s, -1, -1);
    j.setDestinationFile(out);
    QEventLoop loop;
    bool ok = false;
    // ok is set only by Done, so an Error leaves the result at -1.
    QObject::connect(&j, &app::cAudioJoin::Done, &loop, [&] { ok = true; loop.quit(); });
    QObject::connect(&j, &app::cAudioJoin::Error, &loop, [&](int code, const QString& text) {
        std::fprintf(stderr, "join: error %d: %s\n", code, qPrintable(text));
        loop.quit();
    });
    QElapsedTimer t;
    // Timing starts after the entries are added, so only the join itself is measured.
    t.start();
    j.StartJoin();
    loop.exec();
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

double timeCommand(const QString& list, const QString& out)
{
    // The timer starts before the process is launched, so ffmpeg's start-up counts against it.
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-nostdin", "-y", "-v", "error", "-f", "concat", "-safe", "0", "-i", list, "-c:a", "libmp3lame", "-b:a",
             "128k", "-compression_level", "5", "-joint_stereo", "1", "-ar", "44100", out});
    // No timeout. A process that cannot start, or one that exits non-zero, gives -1.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    QStringList sources;
    QByteArray list;
    std::printf("generating ten 3-minute sources...\n");
    for (int i = 0; i < 10; ++i) {
        const QString path = dir.filePath(QStringLiteral("source%1.wav").arg(i));
        // Semitone steps from 220 Hz: i = 1 gives about 233.1 Hz, and i = 9 about 370 Hz.
        const double f = 220.0 * std::pow(2.0, i / 12.0);
        if (!bench::writeStereoWav(path, 180, 0.8, 1000 + i, [f](double t, double noise) {
                return 0.4 * std::sin(2 * M_PI * f * t) + 0.2 * std::sin(2 * M_PI * 3.5 * f * t) + 0.05 * noise;
            })) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        sources << path;
        // One concat-list line per source, with the path in single quotes, in local 8-bit
        // encoding.
        list += "file '" + QFile::encodeName(path) + "'\n";
    }
    const QString listFile = dir.filePath(QStringLiteral("list.txt"));
    QFile lf(listFile);
    if (!lf.open(QIODevice::WriteOnly) || lf.write(list) != list.size())
        return 1;
    lf.close();

    std::vector<double> mine, theirs;
    for (int r = 0; r < rounds; ++r) {
        const QString a = dir.filePath(QStringLiteral("control.mp3"));
        const QString b = dir.filePath(QStringLiteral("command.mp3"));
        // The control runs first, then ffmpeg, in every round.
        mine.push_back(timeControl(sources, a));
        theirs.push_back(timeCommand(listFile, b));
        // Sizes are read before the outputs are removed; both rounds reuse the same two names.
        std::printf("round %d: control %.3f s (%lld bytes), ffmpeg concat %.3f s (%lld bytes)\n", r + 1, mine.back(),
                    QFile(a).size(), theirs.back(), QFile(b).size());
        std::fflush(stdout);
        QFile::remove(a);
        QFile::remove(b);
    }
    const double m = median(mine), t = median(theirs);
    std::printf("%-28s %10s %10s %8s\n", "case", "control s", "ffmpeg s", "ratio");
    // A ratio above 1 means the control was slower: 6.0 s against 4.0 s prints 1.50. When ffmpeg's
    // median is not positive, 0 is printed.
    std::printf("%-28s %10.3f %10.3f %8.2f\n", "10 x 3 min WAV -> MP3 128k", m, t, t > 0 ? m / t : 0.0);
    return 0;
}
