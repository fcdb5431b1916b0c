// Reads crafted ID3v2 tags that once made the reader slow or huge and prints
// the time and the growth of the resident size for each: a 70 KB file with a
// play counter of 69,000 bytes, a 55 KB file whose compressed title inflates
// to 50 MB (declaring that size, or 100 bytes), and an 800 KB file of
// compressed comments of 3 MiB each that together inflate to about 250 GB.
// Each file is read in a fresh process of this program, so its peak resident
// size is the reader's own.
//
//   bench_hostile_tags_bench [runs=5]
#include "base/tags/cMP3ID3v2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>


namespace {

QByteArray be32(uint32_t v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray syncSafe(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[3 - i] = char((v >> (7 * i)) & 0x7F);
    return b;
}

QByteArray frame(const QByteArray& id, const QByteArray& data, uint16_t flags = 0)
{
    return id + be32(uint32_t(data.size())) + char(flags >> 8) + char(flags & 0xFF) + data;
}

QByteArray tag(const QByteArray& body)
{
    return QByteArray("ID3\x03\x00\x00", 6) + syncSafe(uint32_t(body.size())) + body;
}

QByteArray audio()
{
    QByteArray a(1000, 0x55);
    for (int i = 0; i + 1 < a.size(); i += 417) {
        a[i] = char(0xFF);
        a[i + 1] = char(0xFB);
    }
    return a;
}

// declared < 0: the frame states the true inflated size.
QByteArray compressedFrame(const QByteArray& id, const QByteArray& plain, qint64 declared = -1)
{
    return frame(id, be32(uint32_t(declared < 0 ? plain.size() : declared)) + qCompress(plain, 9).mid(4), 0x0080);
}

// The peak resident size of this process image (VmHWM; unlike ru_maxrss it
// starts afresh on exec).
long maxRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

// The child: reads the file runs times; prints best and worst ms and the peak RSS.
int readFile(const QString& path, int runs)
{
    double best = 1e9, worst = 0;
    const long before = maxRssKb();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        app::cMP3ID3v2 reader;
        reader.setMP3File(path);
        const double ms = t.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        worst = std::max(worst, ms);
    }
    printf("%.2f %.2f %ld %ld\n", best, worst, before, maxRssKb());
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--read")
        return readFile(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    QStringList names;
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name) + QStringLiteral(".mp3"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        names << QLatin1String(name);
        return true;
    };
    if (!write("counter-70KB", tag(frame("TIT2", QByteArray("\0c", 2)) + frame("PCNT", QByteArray(69000, '\x7F'))) + audio()))
        return 1;
    {
        const QByteArray title = QByteArray(1, '\0') + QByteArray(50'000'000, 'a');
        if (!write("title-55KB", tag(compressedFrame("TIT2", title) + frame("TALB", QByteArray("\0A", 2))) + audio()))
            return 1;
        // The same title declaring 100 bytes: only the stream tells its size.
        if (!write("title-lying", tag(compressedFrame("TIT2", title, 100) + frame("TALB", QByteArray("\0A", 2))) + audio()))
            return 1;
    }
    {
        QByteArray many;
        // Frames of 3 MiB each that declare their size (under the frame cap).
        const QByteArray packed = compressedFrame("COMM", QByteArray("\0eng\0", 5) + QByteArray(3 << 20, 'c'));
        while (many.size() + packed.size() < 800'000)
            many += packed;
        if (!write("comments-800KB", tag(many) + audio()))
            return 1;
    }

    printf("%-16s %10s %10s %10s %16s %16s\n", "file", "bytes", "best ms", "worst ms", "RSS at start KB",
           "peak RSS KB");
    for (const QString& name : names) {
        const QString path = dir.filePath(name + QStringLiteral(".mp3"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--read"), path, QString::number(runs)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return 1;
        const QList<QByteArray> v = child.readAllStandardOutput().trimmed().split(' ');
        if (v.size() != 4)
            return 1;
        printf("%-16s %10lld %10s %10s %16s %16s\n", qPrintable(name), QFile(path).size(), v[0].constData(),
               v[1].constData(), v[2].constData(), v[3].constData());
    }
    return 0;
}
