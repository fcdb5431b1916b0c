// Times the tag writes on one large MP3 file: the ID3v1 record rewritten in
// place, the ID3v2 tag written over its old area, and the ID3v2 tag that
// outgrows its area, which writes the whole file anew through a temporary
// file (what every tag write would cost if each went that way). Each write
// syncs the file to the disk before it counts as done.
//
//   bench_tag_write_bench [MB=100] [runs=5] [folder=the system's temporary folder]
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

// The best and the worst of runs timings of write, in ms.
void time(const char* name, int runs, const std::function<void(int)>& write)
{
    double best = 1e12, worst = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        try {
            write(i);
        } catch (const app::TagError& e) {
            fprintf(stderr, "%s: %s\n", name, e.what());
            exit(1);
        }
        const double ms = t.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    printf("%-34s %10.1f %10.1f\n", name, best, worst);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/tagwrite-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/tagwrite-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("large.mp3"));
    {
        // An ID3v2.3 tag of 4096 bytes (mostly padding), the audio, an ID3v1 record.
        QByteArray head("ID3\x03\x00\x00\x00\x00\x1F\x76", 10); // size 4086
        head += QByteArray("TIT2\x00\x00\x00\x04\x00\x00\x00Old", 14);
        head.resize(4096, '\0');
        QByteArray chunk(1 << 20, '\x55');
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size())
            return 1;
        for (qint64 i = 0; i < megabytes; ++i)
            if (f.write(chunk) != chunk.size())
                return 1;
        QByteArray record(128, ' ');
        record.replace(0, 3, "TAG");
        // On the disk before the timing starts: the first write's sync
        // would otherwise take the whole file along.
        if (f.write(record) != record.size() || ::fsync(f.handle()) != 0)
            return 1;
    }
    printf("%lld MB file in %s, %d runs\n", QFile(path).size() >> 20, qPrintable(dir.path()), runs);
    printf("%-34s %10s %10s\n", "write", "best ms", "worst ms");

    time("ID3v1 record in place", runs, [&](int i) {
        app::cMP3ID3v1 tag;
        tag.setMP3File(path);
        tag.setTitle(QStringLiteral("Title %1").arg(i));
        tag.Update();
    });
    time("ID3v2 tag in its old area", runs, [&](int i) {
        app::cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.setTitle(QStringLiteral("Title %1").arg(i));
        tag.Update();
    });
    time("ID3v2 tag grown: whole file anew", runs, [&](int i) {
        app::cMP3ID3v2 tag;
        tag.setMP3File(path);
        // Longer than the area the run before made.
        tag.setTitle(QString(4096 + 2048 * i, QLatin1Char('t')));
        tag.Update();
    });
    return 0;
}
