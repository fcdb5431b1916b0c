// What converting leaves behind: converts many short files in one process
// and prints the allocator's bytes in use after the first tenth of them and
// after all of them, and what each later file added.
//
//   bench_converter_memory_bench [window|control] [files] [target] [files-per-window]
//
// window (the default) converts the files through Audio Converter windows, a
//   new one for every files-per-window (default 100) files, as a user works
//   batch after batch: each window is shown (offscreen unless QT_QPA_PLATFORM
//   names a platform), converts its rows and is closed.
// control converts them all with one converter control, as a window's
//   control does it: tags, source, destination, start, wait for the end.
// files: 1000 by default, each 0.2 s of 44.1 kHz stereo.
// target: wav, acm (IMA ADPCM), mp3 (the default), wma, ogg or ape.
//
// glibc keeps up to seven freed blocks of each size per thread for reuse
// and counts them as in use; the bench runs itself again with that cache
// off (GLIBC_TUNABLES=glibc.malloc.tcache_count=0), so that the figures are
// what the program holds.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>

#include "bench/BenchConverterWindow.h"
#include "bench/BenchWav.h"
#include "base/settings/TargetFormatSettings.h"
#include "components/converter/cAudioConverter.h"

using namespace app;

namespace {

constexpr const char* kNoThreadCache = "glibc.malloc.tcache_count=0";

struct Target {
    const char* name;
    const char* formatText; // what ApplyTargetFormat reads: the list text's first three letters
    int listIndex;          // position in the Audio Converter's target list
};

constexpr Target kTargets[] = {{"wav", "WAV", 0}, {"acm", "ACM", 1}, {"mp3", "MP3", 2},
                               {"wma", "WMA", 3}, {"ogg", "OGG", 4}, {"ape", "APE", 5}};

void useBenchTargetSettings()
{
    g_lWavSamples = 22050;
    g_lWavBits = 16;
    g_lWavChannels = 0;
    g_sAcmTag = QStringLiteral("IMA ADPCM");
    g_sAcmFormat = QStringLiteral("44100 Hz, 4 Bit, Stereo");
    bench::useMp3Settings();
    g_lWmaCodec = 0;
    g_lWmaFormat = 0;
    g_bOggBitrate = false;
    g_lOggQuality = 40;
    g_lApeLevel = 1;
}

// Bytes the allocator has handed out and not had back, mapped blocks included.
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// Lets queued events and deferred deletions run.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool convertWithControl(cAudioConverter& c, const QString& source, const QString& out, int n)
{
    c.LoadSourceInfo(source);
    c.setTagTitle(QStringLiteral("Title %1").arg(n));
    c.setTagArtist(QStringLiteral("Artist"));
    c.setTagAlbum(QStringLiteral("Album"));
    c.setTagTrack(QString::number(n % 99 + 1));
    c.setTagYear(QStringLiteral("2001"));
    c.setTagGenre(QStringLiteral("Rock"));
    c.setTagComment(QStringLiteral("bench"));
    c.setSourceFile(source);
    c.setDestinationFile(out);
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&c, &cAudioConverter::Done, &loop, [&] {
        ok = true;
        loop.quit();
    });
    QObject::connect(&c, &cAudioConverter::Error, &loop, [&](int code, const QString& text) {
        std::fprintf(stderr, "%s: error %d: %s\n", qPrintable(source), code, qPrintable(text));
        loop.quit();
    });
    c.StartConvert();
    loop.exec();
    QFile::remove(out);
    return ok;
}

// Converts sources in one window; false when a row failed.
bool convertWithWindow(const QStringList& sources, const QString& out, const Target& target)
{
    QDir().mkpath(out);
    g_frmConverter w;
    bench::prepareConverterWindow(w, sources, out, target.listIndex, QStringLiteral("00:00:00"));
    w.run().setTotalSeconds(int(sources.size()));
    w.Show();
    settle(50);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!w.IsJobRunning())
            loop.quit();
    });
    w.cmdConvert_Click();
    poll.start(5);
    loop.exec();
    const bool ok = !w.run().hadErrors();
    if (!ok)
        std::fprintf(stderr, "window: %s\n", qPrintable(w.logText()));
    w.Unload();
    QDir(out).removeRecursively();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String(kNoThreadCache))) {
        QByteArray tunables = qgetenv("GLIBC_TUNABLES");
        tunables += (tunables.isEmpty() ? "" : ":") + QByteArray(kNoThreadCache);
        qputenv("GLIBC_TUNABLES", tunables);
        execv("/proc/self/exe", argv);
        std::fprintf(stderr, "cannot run again without the thread cache; the figures include it\n");
    }
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    bench::useProgramFolders(root.path());
    QApplication app(argc, argv);
    const bool window = argc <= 1 || std::strcmp(argv[1], "control") != 0;
    const int files = argc > 2 ? std::max(10, atoi(argv[2])) : 1000;
    const char* targetName = argc > 3 ? argv[3] : "mp3";
    const int perWindow = argc > 4 ? std::max(1, atoi(argv[4])) : 100;
    const Target* target = nullptr;
    for (const Target& t : kTargets)
        if (std::strcmp(t.name, targetName) == 0)
            target = &t;
    if (!target) {
        std::fprintf(stderr, "unknown target %s\n", targetName);
        return 2;
    }
    bench::loadProgramSettings();
    useBenchTargetSettings();
    bench::NoEndEvents noEnd;
    JobWindow::setEndActions(&noEnd);

    QStringList sources;
    for (int i = 0; i < files; ++i) {
        const QString path = root.filePath(QStringLiteral("src/s%1.wav").arg(i, 4, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(path).path());
        const double f = 220.0 + i % 50 * 10.0;
        if (!bench::writeStereoWavFrames(path, 44100 / 5, 0.7, quint32(i + 1), [f](double t, double noise) {
                return 0.4 * std::sin(2 * M_PI * f * t) + 0.05 * noise;
            })) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
        sources << path;
    }

    const int first = window ? std::min(perWindow, files) : files / 10;
    std::printf("%d files of 0.2 s to %s, %s\n", files, target->name,
                window ? qPrintable(QStringLiteral("%1 per Audio Converter window").arg(perWindow))
                       : "one converter control");
    double afterFirst = 0;
    bool ok = true;
    if (window) {
        for (int done = 0; done < files && ok; done += perWindow) {
            ok = convertWithWindow(sources.mid(done, perWindow), root.filePath(QStringLiteral("out")), *target);
            settle(100);
            if (done == 0)
                afterFirst = heapInUse();
        }
    } else {
        cAudioConverter c;
        ApplyTargetFormat(c, QLatin1String(target->formatText));
        const QString out = root.filePath(QStringLiteral("out.") + QLatin1String(target->name));
        for (int i = 0; i < files && ok; ++i) {
            ok = convertWithControl(c, sources[i], out, i);
            if (i + 1 == first) {
                settle(0);
                afterFirst = heapInUse();
            }
        }
        settle(100);
    }
    const double afterAll = heapInUse();
    JobWindow::setEndActions(nullptr);
    if (!ok)
        return 1;
    std::printf("heap in use after %4d files: %10.1f KB\n", first, afterFirst / 1024);
    std::printf("heap in use after %4d files: %10.1f KB\n", files, afterAll / 1024);
    std::printf("kept per file after the first %d: %.3f KB\n", first, (afterAll - afterFirst) / 1024 / (files - first));
    return 0;
}
