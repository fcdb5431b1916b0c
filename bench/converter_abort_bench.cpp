// Measures how long the converter control takes from Abort to its Aborted
// event, for every target format and for a range that starts late in a long
// compressed source (which is decoded from its start to keep the range exact).
// Each case aborts at several points of the conversion and prints the median
// and the worst time.
//
//   bench_converter_abort_bench [minutes=20] [case-name-filter]
#include "components/converter/cAudioConverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include "bench/BenchWav.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using app::cAudioConverter;

namespace {

bool writeSource(const QString& path, int seconds)
{
    return bench::writeStereoWav(path, seconds, 0.7, 777, [](double t, double noise) {
        return 0.4 * std::sin(2 * M_PI * 330 * t) + 0.1 * noise;
    });
}

struct Case {
    const char* name;
    std::function<void(cAudioConverter&)> setUp;
    bool compressedSource;   // convert from the MP3 copy of the source
    int rangeStartSecs;      // -1: whole source
};

// Starts a conversion, aborts it after delayMs and returns the seconds from
// Abort to Aborted; -1 when the conversion ended some other way first.
double abortAfter(const Case& k, const QString& source, const QString& out, int delayMs)
{
    cAudioConverter c;
    k.setUp(c);
    c.setSourceFile(source);
    c.setDestinationFile(out);
    if (k.rangeStartSecs >= 0) {
        c.setRangeStart(k.rangeStartSecs);
        c.setRangeLength(30);
    }
    QEventLoop loop;
    QElapsedTimer sinceAbort;
    double latency = -1;
    QObject::connect(&c, &cAudioConverter::Aborted, &loop, [&] {
        latency = sinceAbort.nsecsElapsed() / 1e9;
        loop.quit();
    });
    QObject::connect(&c, &cAudioConverter::Done, &loop, [&] { loop.quit(); });
    QObject::connect(&c, &cAudioConverter::Error, &loop, [&](int code, const QString& text) {
        std::fprintf(stderr, "%s: error %d: %s\n", k.name, code, qPrintable(text));
        loop.quit();
    });
    QTimer::singleShot(delayMs, &loop, [&] {
        sinceAbort.start();
        c.Abort();
    });
    c.StartConvert();
    loop.exec();
    return latency;
}

app::Mp3EncoderSettings mp3Settings()
{
    app::Mp3EncoderSettings s{};
    s.Bitrate = 128;
    s.SampleRate = 44100;
    s.Mode = 1;
    s.Quality = 2;
    s.WriteVbrTag = -1;
    return s;
}

std::vector<Case> cases()
{
    auto ape = [](int level) {
        return [level](cAudioConverter& c) {
            c.setDestinationFormat(6);
            c.SetAPELevel(level);
        };
    };
    return {
        {"wav 48k", [](cAudioConverter& c) { c.SetWAVFormat(app::WavFormatSettings{48000, 2, 16}); }, false, -1},
        {"acm ms adpcm",
         [](cAudioConverter& c) {
             c.setDestinationFormat(2);
             c.SetACMFormat(QStringLiteral("Microsoft ADPCM"), QStringLiteral("44100 Hz, 4 Bit, Stereo"));
         },
         false, -1},
        {"mp3 cbr 128 q2",
         [](cAudioConverter& c) {
             c.setDestinationFormat(3);
             c.SetMP3Format(mp3Settings());
         },
         false, -1},
        {"wma v2", [](cAudioConverter& c) { c.setDestinationFormat(4); c.SetWMAFormat({0, 0}); }, false, -1},
        {"ogg q 1.0", [](cAudioConverter& c) { c.setDestinationFormat(5); c.SetOGGFormat({0, 0, 100}); }, false, -1},
        {"ape fast", ape(0), false, -1},
        {"ape insane", ape(4), false, -1},
        {"wav from mp3, late range", [](cAudioConverter& c) { c.SetWAVFormat(app::WavFormatSettings{44100, 2, 16}); },
         true, -2},
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("source.wav"));
    const QString mp3 = dir.filePath(QStringLiteral("source.mp3"));
    std::printf("generating a %d-minute source and its MP3 copy...\n", minutes);
    if (!writeSource(wav, minutes * 60)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(wav));
        return 1;
    }
    QProcess enc;
    enc.start(QStringLiteral("ffmpeg"), {"-nostdin", "-y", "-v", "error", "-i", wav, "-c:a", "libmp3lame", "-b:a",
                                         "128k", mp3});
    if (!enc.waitForFinished(-1) || enc.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg cannot make %s\n", qPrintable(mp3));
        return 1;
    }
    const int delays[] = {50, 150, 300, 700, 1200, 2000};
    std::printf("%-26s %12s %12s\n", "case", "median ms", "worst ms");
    for (Case k : cases()) {
        if (!filter.isEmpty() && !QString::fromLatin1(k.name).contains(filter))
            continue;
        if (k.rangeStartSecs == -2)
            k.rangeStartSecs = minutes * 60 - 60;   // a minute before the end
        std::vector<double> times;
        for (int delay : delays) {
            const QString out = dir.filePath(QStringLiteral("out.bin"));
            QFile::remove(out);
            const double t = abortAfter(k, k.compressedSource ? mp3 : wav, out, delay);
            if (t < 0)
                continue;   // it ended before the abort
            times.push_back(t * 1000);
            if (QFile::exists(out))
                std::fprintf(stderr, "%s: an aborted conversion left its file\n", k.name);
        }
        if (times.empty()) {
            std::printf("%-26s %12s %12s\n", k.name, "-", "-");
            continue;
        }
        std::sort(times.begin(), times.end());
        std::printf("%-26s %12.1f %12.1f\n", k.name, times[times.size() / 2], times.back());
        std::fflush(stdout);
    }
    return 0;
}
