// Times the disc writer controls on the virtual writer against the command
// line tools on the same input, alternating the two for a few rounds, and
// prints the ratio of their median times (control / command line):
//   data:  a 600 MB tree as an ISO 9660 + Joliet image through
//          cAudioDataBurner (libisofs, libburn "stdio:", read-back check)
//          against "xorriso -as mkisofs -J -o image tree", once with the
//          read-back and once up to the end of the writing (the control's
//          ClosingSession event); xorriso neither reads back nor syncs;
//   audio: 74 minutes of WAV tracks as a BIN/CUE image through cAudioBurner
//          (decode, write, libcdio read-back check) against sox turning each
//          track into raw CD audio plus a plain copy of the pieces into one file.
//
//   bench_burner_bench [rounds] [data|audio]
#include "bench/BenchWav.h"
#include "components/burner/DriveRegistry.h"
#include "components/burner/VirtualDrive.h"
#include "components/burner/cAudioBurner.h"
#include "components/burner/cAudioDataBurner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool runTool(const QString& program, const QStringList& args, const QString& stdoutFile = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool writePattern(const QString& path, qint64 size, quint32 seed)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint32 x = seed;
    for (int i = 0; i < block.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        block[i] = char(x >> 24);
    }
    while (size > 0) {
        const qint64 n = std::min<qint64>(size, block.size());
        block[0] = char(size); // no two blocks alike
        if (f.write(block.constData(), n) != n)
            return false;
        size -= n;
    }
    return true;
}

void clearFolder(const QString& dir)
{
    for (const QString& f : QDir(dir).entryList(QDir::Files))
        QFile::remove(QDir(dir).filePath(f));
}

// Waits for one of the control's final events; true when it finished.
template <typename Control>
bool waitEnd(Control& c)
{
    QEventLoop loop;
    bool ok = false;
    auto c1 = QObject::connect(&c, &Control::Finished, &loop, [&] { ok = true; loop.quit(); });
    auto c2 = QObject::connect(&c, &Control::Error, &loop, [&](qint32 code, const QString& m) {
        std::fprintf(stderr, "Error %d: %s\n", code, qPrintable(m));
        loop.quit();
    });
    loop.exec();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    return ok;
}

void report(const char* name, const std::vector<double>& ours, const std::vector<double>& theirs)
{
    const double a = median(ours), b = median(theirs);
    std::printf("%s: control %.2f s, command line %.2f s, ratio %.2f (rounds:", name, a, b, b > 0 ? a / b : 0);
    for (size_t i = 0; i < ours.size(); ++i)
        std::printf(" %.2f/%.2f", ours[i], theirs[i]);
    std::printf(")\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 2;
    const QString burnDir = tmp.filePath(QStringLiteral("burn"));
    const QString outDir = tmp.filePath(QStringLiteral("out"));
    QDir().mkpath(burnDir);
    QDir().mkpath(outDir);
    qputenv("TREVANTO_BURN_DIR", QFile::encodeName(burnDir));
    app::burn::DriveRegistry::instance().rescan();
    app::burn::VirtualDrive* drive = app::burn::DriveRegistry::instance().virtualDrive();
    if (!drive)
        return 2;

    if (only.isEmpty() || only == QLatin1String("data")) {
        // 600 MB: 48 files of 12.5 MB in two folders and the root.
        const QString tree = tmp.filePath(QStringLiteral("tree"));
        QStringList top;
        for (int d = 0; d < 3; ++d) {
            const QString dir = QStringLiteral("%1/folder %2").arg(tree).arg(d);
            QDir().mkpath(dir);
            top << dir;
            for (int i = 0; i < 16; ++i) {
                if (!writePattern(QStringLiteral("%1/file %2.bin").arg(dir).arg(i), 12500000, quint32(d * 100 + i)))
                    return 2;
            }
        }
        std::vector<double> ours, written, theirs;
        for (int r = 0; r < rounds; ++r) {
            clearFolder(burnDir);
            clearFolder(outDir);
            drive->insertMedium(app::burn::MediumKind::CdR);
            app::cAudioDataBurner c;
            for (const QString& t : std::as_const(top))
                c.AddFile(t);
            c.setVolumeName(QStringLiteral("BENCH"));
            ::sync(); // no run pays for the write-back of the one before
            QElapsedTimer t;
            t.start();
            double closing = 0;
            QObject::connect(&c, &app::cAudioDataBurner::ClosingSession, &c, [&] { closing = t.nsecsElapsed() / 1e9; });
            c.StartBurn(QStringLiteral("V"), 65535);
            if (!waitEnd(c))
                return 1;
            ours.push_back(t.nsecsElapsed() / 1e9);
            written.push_back(closing);
            std::printf("  data round %d: written after %.2f s, checked after %.2f s\n", r + 1, closing, ours.back());
            clearFolder(burnDir);

            ::sync();
            t.restart();
            if (!runTool(QStringLiteral("xorriso"), {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-J"),
                                                     QStringLiteral("-quiet"), QStringLiteral("-V"), QStringLiteral("BENCH"),
                                                     QStringLiteral("-o"), outDir + QStringLiteral("/ref.iso"), tree}))
                return 1;
            theirs.push_back(t.nsecsElapsed() / 1e9);
        }
        report("data", ours, theirs);
        report("data written (no read-back)", written, theirs);
        QDir(tree).removeRecursively();
    }

    if (only.isEmpty() || only == QLatin1String("audio")) {
        // 74 minutes in ten tracks of 7 min 24 s.
        QStringList tracks;
        for (int i = 0; i < 10; ++i) {
            const QString path = tmp.filePath(QStringLiteral("track%1.wav").arg(i));
            const double f = 220.0 * (i + 1);
            if (!bench::writeStereoWav(path, 444, 0.7, uint32_t(i + 1), [f](double t, double noise) {
                    return 0.4 * std::sin(2 * M_PI * f * t) + 0.05 * noise;
                }))
                return 2;
            tracks << path;
        }
        std::vector<double> ours, theirs;
        for (int r = 0; r < rounds; ++r) {
            clearFolder(burnDir);
            clearFolder(outDir);
            drive->insertMedium(app::burn::MediumKind::CdR);
            app::cAudioBurner c;
            for (const QString& t : std::as_const(tracks))
                c.AddTrack(t);
            c.SetWriter(QStringLiteral("V"), 65535);
            QElapsedTimer t;
            t.start();
            c.StartBurn();
            if (!waitEnd(c))
                return 1;
            ours.push_back(t.nsecsElapsed() / 1e9);
            clearFolder(burnDir);

            t.restart();
            QStringList pieces;
            for (int i = 0; i < tracks.size(); ++i) {
                const QString raw = QStringLiteral("%1/t%2.raw").arg(outDir).arg(i);
                if (!runTool(QStringLiteral("sox"), {tracks[i], QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                                                     QStringLiteral("44100"), QStringLiteral("-b"), QStringLiteral("16"),
                                                     QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-e"),
                                                     QStringLiteral("signed-integer"), QStringLiteral("-L"), raw}))
                    return 1;
                pieces << raw;
            }
            if (!runTool(QStringLiteral("cat"), pieces, outDir + QStringLiteral("/ref.bin")))
                return 1;
            theirs.push_back(t.nsecsElapsed() / 1e9);
        }
        report("audio", ours, theirs);
    }
    return 0;
}
