// APE encoder benchmark: encodes a generated music-like recording at every
// level with our encoder and with the Java encoder (jmac, if installed) and
// prints times, sizes and compression ratios. Each of our files is decoded
// back with ffmpeg to make sure the figures belong to correct output.
//
// Usage: bench_ape_bench [seconds=180] [--no-jmac]
#include "components/apeenc/ApeWriter.h"
#include "tests/support/ApeSignals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    double seconds = 180;
    bool withJmac = QFileInfo::exists(kJmac);
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--no-jmac")
            withJmac = false;
        else
            seconds = QByteArray(argv[i]).toDouble();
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

    std::printf("\n%-11s | %9s %11s %6s %8s | %9s %11s %6s | %7s\n", "level", "ours s", "bytes", "ratio",
                "decode", "jmac s", "bytes", "ratio", "speedup");
    int failures = 0;
    for (int level = 0; level < 5; ++level) {
        const QString ours = dir.filePath(QStringLiteral("ours%1.ape").arg(level));
        QElapsedTimer timer;
        timer.start();
        app::ape::ApeWriter writer;
        QString error;
        bool ok = writer.open(ours, kRate, kChannels, 16, level, &error);
        constexpr size_t kBlock = 4096;
        for (size_t pos = 0; ok && pos < frames; pos += kBlock)
            ok = writer.write(pcm.data() + pos * kChannels, std::min(kBlock, frames - pos), &error);
        ok = ok && writer.finish(app::ape::ApeTags{}, &error);
        const double ourTime = timer.nsecsElapsed() / 1e9;
        if (!ok) {
            std::fprintf(stderr, "level %d: %s\n", level, qPrintable(error));
            return 1;
        }
        const qint64 ourSize = QFileInfo(ours).size();
        const bool decodedOk = ffmpegMd5(ours) == wantMd5;
        failures += decodedOk ? 0 : 1;

        double jmacTime = 0;
        qint64 jmacSize = 0;
        if (withJmac) {
            const QString theirs = dir.filePath(QStringLiteral("jmac%1.ape").arg(level));
            QProcess p;
            timer.restart();
            p.start(QStringLiteral("java"), {"-jar", kJmac, QStringLiteral("c%1").arg(level + 1), wav, theirs});
            p.waitForFinished(-1);
            jmacTime = timer.nsecsElapsed() / 1e9;
            jmacSize = QFileInfo(theirs).size();
        }
        std::printf("%-11s | %9.3f %11lld %6.3f %8s | %9.3f %11lld %6.3f | %6.1fx\n", kLevelNames[level], ourTime,
                    static_cast<long long>(ourSize), ourSize / pcmBytes, decodedOk ? "exact" : "WRONG", jmacTime,
                    static_cast<long long>(jmacSize), jmacSize / pcmBytes, withJmac ? jmacTime / ourTime : 0.0);
    }
    std::printf("\nratio = compressed size / PCM size (%.0f bytes). jmac times include JVM start-up.\n", pcmBytes);
    return failures ? 1 : 0;
}
