// Times the converter control against the matching command-line encoder on
// the same generated 10-minute file, alternating the two for a few rounds,
// and prints the ratio of their median times (control / command line).
//
//   bench_converter_bench [rounds] [case-name-filter]
#include "components/converter/cAudioConverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include "bench/BenchWav.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using app::cAudioConverter;

namespace {

// A 44.1 kHz stereo 16-bit file: a tone with some noise, so the lossy
// encoders have real work.
bool writeSource(const QString& path, int seconds)
{
    // The expression peaks near 0.4 + 0.2 + 0.05 = 0.65, below full scale; the seed fixes the
    // noise, so every run gets the same source.
    return bench::writeStereoWav(path, seconds, 0.8, 12345, [](double t, double noise) {
        return 0.4 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 1234.5 * t) + 0.05 * noise;
    });
}

// setUp selects the control's format and settings; extension names both output files, so the two
// sides write the same kind of file.
struct Case {
    const char* name;
    std::function<void(cAudioConverter&)> setUp;
    QString extension;
    QStringList commandLine;   // program first; %IN and %OUT are replaced
};

// setUp runs before the source and destination are set. Returns the wall seconds from StartConvert
// until Done, or -1 when Error ends the loop.
double timeControl(const Case& k, const QString& source, const QString& out)
{
    cAudioConverter c;
    k.setUp(c);
    c.setSourceFile(source);
    c.setDestinationFile(out);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&c, &cAudioConverter::Done, &loop, [&] { ok = true; loop.quit(); });
    QObject::connect(&c, &cAudioConverter::Error, &loop, [&](int code, const QString& text) {
        std::fprintf(stderr, "%s: error %d: %s\n", k.name, code, qPrintable(text));
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    c.StartConvert();
    loop.exec();
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

// The placeholders are replaced in the arguments only, never in the program name. The time
// includes starting the process, and only the exit code is checked.
double timeCommand(const Case& k, const QString& source, const QString& out)
{
    QStringList args = k.commandLine;
    const QString program = args.takeFirst();
    for (QString& a : args) {
        a.replace(QLatin1String("%IN"), source);
        a.replace(QLatin1String("%OUT"), out);
    }
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s failed: %s\n", k.name, qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e9;
}

// Upper middle for an even count; 0 when empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// 44.1 kHz joint stereo, quality 5, with the VBR/Info header: what the lame
// command line does by default. vbrMode 0 is CBR 128, 4 is VBR quality 2 within 96..256.
app::Mp3EncoderSettings mp3Settings(int vbrMode)
{
    // mp3Settings(0) for "mp3 cbr 128" and mp3Settings(4) for "mp3 vbr q2 96-256", matching the
    // lame arguments -b 128 or -V 2 -b 96 -B 256.
    app::Mp3EncoderSettings s{};
    s.Bitrate = 128;
    s.SampleRate = 44100;
    s.Mode = 1;
    s.Quality = 5;
    s.Original = -1;
    s.WriteVbrTag = -1;
    s.VbrMode = vbrMode;
    s.VbrQuality = 2;
    s.VbrMinBitrate = 9;    // 96
    s.VbrMaxBitrate = 17;   // 256
    return s;
}

int wmaFormat(const cAudioConverter& c, const QString& name)
{
    // An exact name match among the formats of WMA codec 0, scanning in order; -1 when the name is
    // absent, and that value is passed to SetWMAFormat as given.
    for (int i = 0; i < c.GetWMAFormatCount(0); ++i)
        if (c.GetWMAFormatName(0, i) == name)
            return i;
    return -1;
}

std::vector<Case> cases()
{
    // -nostdin keeps ffmpeg from reading the terminal, and -y lets it overwrite without asking;
    // %IN is replaced in timeCommand.
    const QStringList ff{"ffmpeg", "-nostdin", "-y", "-v", "error", "-i", "%IN"};
    return {
        {"wav 44.1k->48k",
         [](cAudioConverter& c) {
             // The destination codes these cases use: 1 WAV, 2 ACM, 3 MP3, 4 WMA, 5 Ogg.
             c.setDestinationFormat(1);
             c.SetWAVFormat(app::WavFormatSettings{48000, 2, 16});
         },
         "wav", ff + QStringList{"-ar", "48000", "-c:a", "pcm_s16le", "%OUT"}},
        {"wav ima adpcm",
         [](cAudioConverter& c) {
             c.setDestinationFormat(2);
             c.SetACMFormat(QStringLiteral("IMA ADPCM"), QStringLiteral("44100 Hz, 4 Bit, Stereo"));
         },
         "wav", ff + QStringList{"-c:a", "adpcm_ima_wav", "%OUT"}},
        {"mp3 cbr 128",
         [](cAudioConverter& c) {
             c.setDestinationFormat(3);
             c.SetMP3Format(mp3Settings(0));
         },
         "mp3", {"lame", "--quiet", "--noreplaygain", "-b", "128", "-q", "5", "-m", "j", "%IN", "%OUT"}},
        {"mp3 vbr q2 96-256",
         [](cAudioConverter& c) {
             c.setDestinationFormat(3);
             c.SetMP3Format(mp3Settings(4));
         },
         "mp3", {"lame", "--quiet", "--noreplaygain", "-q", "5", "-m", "j", "-V", "2", "-b", "96", "-B", "256",
                 "%IN", "%OUT"}},
        {"ogg q 0.5",
         [](cAudioConverter& c) {
             c.setDestinationFormat(5);
             // The control's quality 50 is set against libvorbis -q:a 5, as the case name "q 0.5"
             // pairs them.
             c.SetOGGFormat(app::OggEncoderSettings{0, 0, 50});
         },
         "ogg", ff + QStringList{"-c:a", "libvorbis", "-q:a", "5", "%OUT"}},
        {"wma v2 128k",
         [](cAudioConverter& c) {
             c.setDestinationFormat(4);
             c.SetWMAFormat(app::WmaEncoderSettings{0, wmaFormat(c, QStringLiteral("128 kbit/s, 44100 Hz, Stereo"))});
         },
         "wma", ff + QStringList{"-c:a", "wmav2", "-b:a", "128k", "%OUT"}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.wav"));
    std::printf("generating a 10-minute source...\n");
    if (!writeSource(source, 600)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    std::printf("%-22s %10s %10s %8s\n", "case", "control s", "command s", "ratio");
    for (const Case& k : cases()) {
        if (!filter.isEmpty() && !QString::fromLatin1(k.name).contains(filter))
            continue;
        std::vector<double> mine, theirs;
        // Each round runs the control, then the command, then deletes both files, so neither side
        // finds a leftover output.
        for (int r = 0; r < rounds; ++r) {
            const QString a = dir.filePath(QStringLiteral("control.") + k.extension);
            const QString b = dir.filePath(QStringLiteral("command.") + k.extension);
            // A failed run adds -1 to the list, which can then become the median.
            mine.push_back(timeControl(k, source, a));
            theirs.push_back(timeCommand(k, source, b));
            QFile::remove(a);
            QFile::remove(b);
        }
        const double m = median(mine), t = median(theirs);
        // The ratio is control / command, so a value above 1 means the control was slower; a zero
        // command median prints 0.
        std::printf("%-22s %10.3f %10.3f %8.2f\n", k.name, m, t, t > 0 ? m / t : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
