// Crafted tags that once made the reader slow or huge: a play counter of tens
// of kilobytes, and compressed frames that inflate a thousandfold. Their
// values are checked here, and the resident size while reading them is held
// under a fixed bound in a child process whose address space is capped.
#include "TagTestSupport.h"

#include "support/TestEnv.h"
#include "base/tags/cMP3ID3v2.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tagtest;
using app::cMP3ID3v2;

namespace {

QByteArray zlib(const QByteArray& data) { return qCompress(data).mid(4); }

QString fileWith(const QByteArray& bytes, const char* name)
{
    const QString path = testenv::freshDir(QStringLiteral("hostile")) + QLatin1Char('/') + QLatin1String(name);
    writeFile(path, bytes);
    return path;
}

// About 70 KB: one PCNT frame of 69,000 non-zero bytes.
QByteArray hugeCounterFile()
{
    return id3Tag(3, frame23("TIT2", latin1Text("Counted")) + frame23("PCNT", QByteArray(69000, '\x7F'))
                         + frame23("TALB", latin1Text("After")))
           + fakeAudio(1000);
}

// About 55 KB: a compressed title that inflates to 50 MB, then a plain album.
QByteArray inflatingTitleFile()
{
    static QByteArray file;
    if (!file.isEmpty())
        return file;
    const QByteArray title = QByteArray(1, '\0') + QByteArray(50 * 1000 * 1000, 'a'); // Latin-1
    file = id3Tag(3, frame23("TIT2", be32(uint32_t(title.size())) + zlib(title), 0x0080)
                         + frame23("TALB", latin1Text("Album")))
           + fakeAudio(1000);
    return file;
}

// Runs read(path) in a child whose address space may grow by no more than
// `limitMb` megabytes; true when the child read the file within it.
bool readsWithin(const QString& path, long limitMb)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    const long pages = statm.readAll().split(' ').value(0).toLong();
    const rlim_t now = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit cap{now + rlim_t(limitMb) * 1024 * 1024, now + rlim_t(limitMb) * 1024 * 1024};
        setrlimit(RLIMIT_AS, &cap);
        try {
            cMP3ID3v2 tag;
            tag.setMP3File(path);
            _exit(tag.Album().isEmpty() ? 2 : 0);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(HostileTags, LongCounterReadsAsTheLargest64BitValue)
{
    cMP3ID3v2 tag;
    tag.setMP3File(fileWith(hugeCounterFile(), "counter.mp3"));
    EXPECT_EQ(tag.PlayCounter(), "18446744073709551615");
    EXPECT_EQ(tag.Title(), "Counted");
    EXPECT_EQ(tag.Album(), "After");

    struct Case {
        QByteArray counter;
        const char* expected;
    };
    const Case cases[] = {
        {QByteArray(1, '\0'), "0"},
        {QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8), "18446744073709551615"},
        // Leading zero bytes do not count: nine bytes, eight significant.
        {QByteArray("\x00\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 9), "1311768467463790320"},
        {QByteArray(5000, '\0') + QByteArray("\x01\x00\x00\x00\x05", 5), "4294967301"},
        // Nine significant bytes: past 64 bits.
        {QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x00", 9), "18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        cMP3ID3v2 t;
        t.setMP3File(fileWith(id3Tag(3, frame23("PCNT", c.counter)) + fakeAudio(500), "c.mp3"));
        EXPECT_EQ(t.PlayCounter(), QLatin1String(c.expected));
    }
}

TEST(HostileTags, CompressedFramesInflateOnlyUpToTheCaps)
{
    const QByteArray bytes = inflatingTitleFile();
    ASSERT_LT(bytes.size(), 60 * 1000);
    cMP3ID3v2 tag;
    tag.setMP3File(fileWith(bytes, "title.mp3"));
    EXPECT_EQ(tag.Title(), "");          // past the frame cap: skipped
    EXPECT_EQ(tag.TagsInFrame("TIT2"), 0);
    EXPECT_EQ(tag.Album(), "Album");     // the rest of the tag is read

    // The same title declaring 100 bytes: the stream decides, and is cut off at the cap.
    {
        const QByteArray title = QByteArray(1, '\0') + QByteArray(50 * 1000 * 1000, 'a');
        cMP3ID3v2 lying;
        lying.setMP3File(fileWith(id3Tag(3, frame23("TIT2", be32(100) + zlib(title), 0x0080)
                                                 + frame23("TALB", latin1Text("Album")))
                                      + fakeAudio(500),
                                  "lying.mp3"));
        EXPECT_EQ(lying.Title(), "");
        EXPECT_EQ(lying.Album(), "Album");
    }

    // A frame of just under 4 MiB inflates; one byte more does not.
    for (const int size : {4 * 1024 * 1024, 4 * 1024 * 1024 + 1}) {
        const QByteArray text = QByteArray(1, '\0') + QByteArray(size - 1, 't');
        ASSERT_EQ(text.size(), size);
        cMP3ID3v2 t;
        t.setMP3File(fileWith(id3Tag(3, frame23("TIT2", be32(uint32_t(size)) + zlib(text), 0x0080)) + fakeAudio(500),
                              "edge.mp3"));
        EXPECT_EQ(t.Title().size(), size == 4 * 1024 * 1024 ? size - 1 : 0) << size;
    }

    // Six comments of 3 MiB each: the tag's 8 MiB hold two of them.
    QByteArray body;
    const QByteArray comment = QByteArray("\0eng\0", 5) + QByteArray(3 * 1024 * 1024, 'c');
    for (int i = 0; i < 6; ++i)
        body += frame23("COMM", be32(uint32_t(comment.size())) + zlib(comment), 0x0080);
    body += frame23("TALB", latin1Text("Album"));
    cMP3ID3v2 many;
    many.setMP3File(fileWith(id3Tag(3, body) + fakeAudio(500), "many.mp3"));
    EXPECT_EQ(many.TagsInFrame("COMM"), 2);
    EXPECT_EQ(many.Album(), "Album");

    // A stream that ends before its end marker, or holds more than it declares
    // and is damaged behind that, is unreadable.
    const QByteArray plain = latin1Text(QStringLiteral("whole"));
    cMP3ID3v2 cut;
    cut.setMP3File(fileWith(id3Tag(3, frame23("TIT2", be32(uint32_t(plain.size())) + zlib(plain).chopped(3), 0x0080)
                                          + frame23("TALB", latin1Text("A")))
                                + fakeAudio(500),
                            "cut.mp3"));
    EXPECT_EQ(cut.Title(), "");
    EXPECT_EQ(cut.Album(), "A");
}

TEST(HostileTags, ReadingStaysWithinABoundedSize)
{
    // The old reader held the 50 MB title as bytes and as a text (150 MB and
    // more); the bound leaves room for the 4 MiB frame cap and its text.
    constexpr long kBoundMb = 64;
    EXPECT_TRUE(readsWithin(fileWith(inflatingTitleFile(), "title.mp3"), kBoundMb));
    EXPECT_TRUE(readsWithin(fileWith(hugeCounterFile(), "counter.mp3"), kBoundMb));
    // The bound is tight enough to catch a reader that keeps 50 MB.
    const QByteArray big = QByteArray(1, '\0') + QByteArray(50 * 1000 * 1000, 'b');
    QByteArray plainBig = id3Tag(3, frame23("TALB", big)) + fakeAudio(500);
    EXPECT_FALSE(readsWithin(fileWith(plainBig, "plain.mp3"), kBoundMb));
}
