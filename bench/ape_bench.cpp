// APE encoder benchmark: encodes a generated music-like recording at every
// level with our encoder on one thread and on every core, and with the Java
// encoder (jmac, if installed), alternating the three for a few rounds, and
// prints the medians, sizes, compression ratios and the ratios of the times
// (ours on every core / ours on one thread, ours on every core / jmac). The
// two files of ours must be byte for byte the same, and each is decoded back
// with ffmpeg to make sure the figures belong to correct output.
//
// Usage: bench_ape_bench [seconds=180] [--rounds N=3] [--level L] [--no-jmac]
#include "components/apeenc/ApeWriter.h"
#include "tests/support/ApeSignals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
const char* const kLevelNames[] = {"fast", "normal", "high", "extra high", "insane"};
const QString kJmac = QStringLiteral("/usr/share/java/jmac.jar");

bool writeWav(const QString& path, const std::vector<int16_t>& pcm)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const auto dataBytes = static_cast<quint32>(pcm.size() * 2);
    QByteArray h;
    auto le32 = [&h](quint32 v) { char b[4]; qToLittleEndian(v, b); h.append(b, 4); };
    auto le16 = [&h](quint16 v) { char b[2]; qToLittleEndian(v, b); h.append(b, 2); };
    h.append("RIFF");
    le32(36 + dataBytes);
    h.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(kChannels);
    le32(kRate);
    le32(kRate * kChannels * 2);
    le16(kChannels * 2);
    le16(16);
    h.append("data");
    le32(dataBytes);
    return f.write(h) == h.size()
        && f.write(reinterpret_cast<const char*>(pcm.data()), dataBytes) == qint64(dataBytes);
}

// MD5 of the decoded PCM as ffmpeg prints it ("MD5=..."), empty on failure.
QByteArray ffmpegMd5(const QString& input, const QStringList& inputOptions = {})
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error"} + inputOptions
                                           + QStringList{"-i", input, "-f", "md5", "-"});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().trimmed();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// CPU time of the process so far, in seconds.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Encodes pcm with our writer; the time in seconds, or -1 with the error
// printed. *cores: CPU time over that time, the cores the encoding kept busy.
double encodeOurs(const QString& path, const std::vector<int16_t>& pcm, int level, int workers, double* cores)
{
    const size_t frames = pcm.size() / kChannels;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    app::ape::ApeWriter writer;
    writer.setWorkers(workers);
    QString error;
    bool ok = writer.open(path, kRate, kChannels, 16, level, &error);
    constexpr size_t kBlock = 4096;
    for (size_t pos = 0; ok && pos < frames; pos += kBlock)
        ok = writer.write(pcm.data() + pos * kChannels, std::min(kBlock, frames - pos), &error);
    ok = ok && writer.finish(app::ape::ApeTags{}, &error);
    if (!ok) {
        std::fprintf(stderr, "level %d: %s\n", level, qPrintable(error));
        return -1;
    }
    const double wall = timer.nsecsElapsed() / 1e9;
    *cores = (cpuSeconds() - cpuBefore) / wall;
    return wall;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    double seconds = 180;
    int rounds = 3;
    int onlyLevel = -1;
    bool withJmac = QFileInfo::exists(kJmac);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--no-jmac")
            withJmac = false;
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        else if (arg == "--level" && i + 1 < argc)
            onlyLevel = QByteArray(argv[++i]).toInt();
        else
            seconds = arg.toDouble();
    }

    QTemporaryDir dir;
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::printf("Generating %.0f s of music-like stereo audio at %d Hz...\n", seconds, kRate);
    const std::vector<int16_t> pcm = apesignals::generate(apesignals::Kind::Music, kRate, kChannels, frames);
    const double pcmBytes = double(pcm.size()) * 2;
    const QString wav = dir.filePath(QStringLiteral("input.wav"));
    if (!writeWav(wav, pcm)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(wav));
        return 1;
    }
    QString rawPath = dir.filePath(QStringLiteral("input.raw"));
    {
        QFile raw(rawPath);
        if (!raw.open(QIODevice::WriteOnly)
            || raw.write(reinterpret_cast<const char*>(pcm.data()), qint64(pcmBytes)) != qint64(pcmBytes))
            return 1;
    }
    const QByteArray wantMd5 = ffmpegMd5(rawPath, {"-f", "s16le", "-ar", "44100", "-ac", "2"});
    std::printf("%d rounds, medians; every core = %d threads.\n", rounds, QThread::idealThreadCount());

    std::printf("\n%-11s | %8s %8s %5s %8s | %11s %6s %5s %6s | %11s %6s | %9s %9s\n", "level", "1 thr s",
                "all s", "cores", "jmac s", "bytes", "ratio", "same", "decode", "jmac bytes", "ratio", "all/1thr",
                "all/jmac");
    int failures = 0;
    for (int level = 0; level < 5; ++level) {
        if (onlyLevel >= 0 && level != onlyLevel)
            continue;
        const QString single = dir.filePath(QStringLiteral("single%1.ape").arg(level));
        const QString parallel = dir.filePath(QStringLiteral("parallel%1.ape").arg(level));
        const QString theirs = dir.filePath(QStringLiteral("jmac%1.ape").arg(level));
        std::vector<double> singleTimes, parallelTimes, jmacTimes, busy;
        for (int r = 0; r < rounds; ++r) {
            double cores = 0;
            const double a = encodeOurs(single, pcm, level, 1, &cores);
            const double b = encodeOurs(parallel, pcm, level, 0, &cores);
            if (a < 0 || b < 0)
                return 1;
            singleTimes.push_back(a);
            parallelTimes.push_back(b);
            busy.push_back(cores);
            if (withJmac) {
                QProcess p;
                QElapsedTimer timer;
                timer.start();
                p.start(QStringLiteral("java"), {"-jar", kJmac, QStringLiteral("c%1").arg(level + 1), wav, theirs});
                p.waitForFinished(-1);
                jmacTimes.push_back(timer.nsecsElapsed() / 1e9);
            }
        }
        const QByteArray ours = fileBytes(parallel);
        const bool same = !ours.isEmpty() && ours == fileBytes(single);
        const bool decodedOk = ffmpegMd5(parallel) == wantMd5 && ffmpegMd5(single) == wantMd5;
        failures += same && decodedOk ? 0 : 1;
        const qint64 jmacSize = withJmac ? QFileInfo(theirs).size() : 0;
        const double s = median(singleTimes), p = median(parallelTimes), j = median(jmacTimes);
        std::printf("%-11s | %8.3f %8.3f %5.1f %8.3f | %11lld %6.3f %5s %6s | %11lld %6.3f | %9.3f %9.3f\n",
                    kLevelNames[level], s, p, median(busy), j, static_cast<long long>(ours.size()), ours.size() / pcmBytes,
                    same ? "yes" : "NO", decodedOk ? "exact" : "WRONG", static_cast<long long>(jmacSize),
                    jmacSize / pcmBytes, p / s, withJmac ? p / j : 0.0);
        std::fflush(stdout);
    }
    std::printf("\nratio = compressed size / PCM size (%.0f bytes). jmac times include JVM start-up.\n"
                "cores = CPU time / wall time of the encoding on every core: how many cores it got.\n",
                pcmBytes);
    return failures ? 1 : 0;
}
