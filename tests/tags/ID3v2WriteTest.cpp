// cMP3ID3v2::Update: the tag layout, in-place writes and new tag areas, and
// what happens to the file when a step fails.
#include "TagTestSupport.h"

#include "support/TestEnv.h"
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v2.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tagtest;
using app::cMP3ID3v2;
using app::TagError;

namespace {

QString fileWith(const QByteArray& bytes, QString* folder = nullptr)
{
    const QString dir = testenv::freshDir(QStringLiteral("v2write"));
    if (folder)
        *folder = dir;
    const QString path = dir + QStringLiteral("/f.mp3");
    writeFile(path, bytes);
    return path;
}

uint32_t sizeField(const QByteArray& file)
{
    uint32_t v = 0;
    for (int i = 6; i < 10; ++i)
        v = (v << 7) | (uint8_t(file[i]) & 0x7F);
    return v;
}

// A title whose TIT2 frame makes the whole built tag `length` bytes long.
QString titleForTagLength(int length) { return QString(length - 10 - 4 - 10 - 1, QLatin1Char('t')); }

} // namespace

TEST(ID3v2Write, FrameBytes)
{
    const QString path = fileWith({});
    cMP3ID3v2 tag;
    tag.setMP3File(path);
    tag.AddTag("TIT2", "A");
    tag.Update();
    const QByteArray bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 2048); // an empty file gets a tag area and nothing else
    EXPECT_EQ(bytes.left(6), QByteArray("ID3\x03\x00\x00", 6));
    EXPECT_EQ(sizeField(bytes), 2038u);
    EXPECT_EQ(bytes.mid(10, 16), QByteArray("TIT2\x00\x00\x00\x02\x00\x00\x00\x41\x00\x00\x00\x00", 16));
    EXPECT_EQ(bytes.mid(26), QByteArray(2048 - 26, '\0'));

    // Values of one ID follow each other; an ID holding "ID3" is not written.
    tag.AddTag("TIT2", "B");
    tag.AddTag("XID3", "x");
    tag.AddTag("TALB", "C");
    tag.Update();
    EXPECT_EQ(framesOf(readFile(path)), (std::vector<std::pair<QByteArray, QByteArray>>{
                                            {"TIT2", QByteArray("\0A", 2)},
                                            {"TIT2", QByteArray("\0B", 2)},
                                            {"TALB", QByteArray("\0C", 2)}}));
}

TEST(ID3v2Write, NewAreaIsTheNextMultipleOf2048)
{
    const QByteArray audio = fakeAudio(1000);
    struct Case {
        int built;
        int area;
    };
    for (const Case c : {Case{14, 2048}, Case{500, 2048}, Case{2047, 2048}, Case{2048, 4096}, Case{5000, 6144}}) {
        SCOPED_TRACE(c.built);
        const QString path = fileWith(audio);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        if (c.built > 14)
            tag.setTitle(titleForTagLength(c.built));
        tag.Update();
        const QByteArray bytes = readFile(path);
        ASSERT_EQ(bytes.size(), c.area + 1000);
        EXPECT_EQ(sizeField(bytes), uint32_t(c.area - 10));
        EXPECT_EQ(bytes.mid(c.built - 4, c.area - c.built + 4), QByteArray(c.area - c.built + 4, '\0'));
        EXPECT_EQ(bytes.mid(c.area), audio);
    }
    // 500 bytes: size bytes 00 00 0F 76.
    const QString path = fileWith(audio);
    cMP3ID3v2 tag;
    tag.setMP3File(path);
    tag.setTitle(titleForTagLength(500));
    tag.Update();
    EXPECT_EQ(readFile(path).mid(6, 4), QByteArray("\x00\x00\x0F\x76", 4));
}

TEST(ID3v2Write, FitsInPlaceOrGrows)
{
    const QByteArray audio = fakeAudio(3000);
    // An area of 2048 takes a tag of 2000 bytes in place.
    {
        const QByteArray old = id3Tag(3, frame23("TIT2", latin1Text("old title")), 2038 - 20);
        ASSERT_EQ(old.size(), 2048);
        const QString path = fileWith(old + audio);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.setTitle(titleForTagLength(2000));
        tag.Update();
        const QByteArray bytes = readFile(path);
        ASSERT_EQ(bytes.size(), 2048 + 3000);
        EXPECT_EQ(sizeField(bytes), 2038u);
        EXPECT_EQ(bytes.mid(2048), audio);
    }
    // An area of 1034 and a built tag of exactly 1034 bytes: a new area of 2048.
    {
        const QByteArray old = id3Tag(3, frame23("TIT2", latin1Text("old")), 1024 - 14);
        ASSERT_EQ(old.size(), 1034);
        const QString path = fileWith(old + audio);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.setTitle(titleForTagLength(1034));
        tag.Update();
        const QByteArray bytes = readFile(path);
        ASSERT_EQ(bytes.size(), 2048 + 3000);
        EXPECT_EQ(sizeField(bytes), 2038u);
        EXPECT_EQ(bytes.mid(2048), audio);
    }
    // A smaller tag in place: the rest of the old area becomes zeros, so
    // nothing of the old frames stays in the file.
    {
        const QByteArray old = id3Tag(3, frame23("USLT", latin1Text("secret lyrics")) + frame23("TIT2", latin1Text("x")), 500);
        const QString path = fileWith(old + audio);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.RemoveFrame("USLT");
        tag.Update();
        const QByteArray bytes = readFile(path);
        ASSERT_EQ(bytes.size(), old.size() + 3000);
        EXPECT_FALSE(bytes.contains("secret"));
        EXPECT_EQ(bytes.mid(old.size()), audio);
        EXPECT_EQ(sizeField(bytes), uint32_t(old.size() - 10));
    }
}

// A version 2.4 tag with a footer occupies header, body and the 10-byte
// footer: the rewritten tag takes that whole area, in place or grown, and the
// audio behind it stays byte for byte.
TEST(ID3v2Write, AVersion24FooterBelongsToTheOldTag)
{
    const QByteArray audio = fakeAudio(3000);
    const QByteArray body = frame24("TIT2", latin1Text("old title")) + QByteArray(300, '\0');
    const QByteArray footer = QByteArray("3DI\x04\x00\x10", 6) + syncSafe(uint32_t(body.size()));
    const QByteArray old = id3Tag(4, body, 0, 0x10) + footer;
    for (const int built : {100, 1000}) {
        SCOPED_TRACE(built);
        const QString path = fileWith(old + audio);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        ASSERT_EQ(tag.Title(), "old title");
        tag.setTitle(titleForTagLength(built));
        tag.Update();
        const QByteArray bytes = readFile(path);
        const qint64 area = built < old.size() ? old.size() : 2048;
        ASSERT_EQ(bytes.size(), area + audio.size());
        EXPECT_EQ(bytes.mid(area), audio);
        EXPECT_FALSE(bytes.contains("3DI"));
        cMP3ID3v2 back;
        back.setMP3File(path);
        EXPECT_EQ(back.Title(), titleForTagLength(built));
    }
}

TEST(ID3v2Write, LargeValue)
{
    const QString path = fileWith(fakeAudio(100));
    cMP3ID3v2 tag;
    tag.setMP3File(path);
    tag.AddTag("TXXX", QString(70000, QLatin1Char('v')));
    tag.Update();
    const QByteArray bytes = readFile(path);
    EXPECT_EQ(bytes.mid(10, 8), QByteArray("TXXX\x00\x01\x11\x71", 8));
    EXPECT_EQ(bytes.size(), 71680 + 100);
}

TEST(ID3v2Write, OnlyAValidHeaderAtTheStartIsTheOldTag)
{
    const QByteArray audio = fakeAudio(800);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"version 5", QByteArray("ID3\x05\x00\x00\x00\x00\x01\x00", 10) + QByteArray(128, 'a')},
        {"size byte 80", QByteArray("ID3\x03\x00\x00\x00\x00\x80\x00", 10) + QByteArray(128, 'a')},
        {"revision FF", QByteArray("ID3\x03\xFF\x00\x00\x00\x01\x00", 10) + QByteArray(128, 'a')},
        {"tag behind junk", QByteArray(50, 'j') + id3Tag(3, frame23("TIT2", latin1Text("x")), 100)},
        // A size that runs past the end of the file: what follows the frames
        // may be audio, so none of it is overwritten.
        {"area beyond the end of the file",
         QByteArray("ID3\x03\x00\x00", 6) + syncSafe(100000) + frame23("TIT2", latin1Text("x"))},
    };
    for (const auto& [name, head] : cases) {
        SCOPED_TRACE(name);
        const QString path = fileWith(head + audio);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.setTitle("New");
        tag.Update();
        const QByteArray bytes = readFile(path);
        ASSERT_EQ(bytes.size(), 2048 + head.size() + audio.size());
        EXPECT_EQ(bytes.mid(2048), head + audio);
        cMP3ID3v2 back;
        back.setMP3File(path);
        EXPECT_EQ(back.Title(), "New");
    }
}

TEST(ID3v2Write, FailuresBeforeWriting)
{
    // A stored ID that cannot be a frame header: nothing is opened.
    for (const char* id : {"TI2", "tit2", "T T2"}) {
        const QByteArray before = fakeAudio(300);
        const QString path = fileWith(before);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.AddTag(id, "x");
        try {
            tag.Update();
            FAIL() << "no error for " << id;
        } catch (const TagError& e) {
            EXPECT_TRUE(e.source().endsWith(".cMP3ID3v2"));
        }
        EXPECT_EQ(readFile(path), before);
    }
    // A missing file is not created.
    const QString missing = testenv::freshDir() + QStringLiteral("/gone.mp3");
    cMP3ID3v2 tag;
    EXPECT_THROW(tag.setMP3File(missing), TagError);
    tag.setTitle("x");
    EXPECT_THROW(tag.Update(), TagError);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(ID3v2Write, KeepsTheFileModeAndIsRepeatable)
{
    const QString path = fileWith(fakeAudio(5000));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeOther));
    const auto mode = QFile::permissions(path);
    cMP3ID3v2 tag;
    tag.setMP3File(path);
    tag.setTitle(QString::fromUtf8("Ünïcödé ☃"));
    tag.setComment("c");
    tag.Update(); // new area: written through a temporary file
    EXPECT_EQ(QFile::permissions(path), mode);
    const QByteArray first = readFile(path);
    tag.Update(); // in place
    EXPECT_EQ(readFile(path), first);
    EXPECT_EQ(QFile::permissions(path), mode);

    cMP3ID3v2 again;
    again.setMP3File(path);
    again.Update();
    EXPECT_EQ(readFile(path), first);
}

TEST(ID3v2Write, ThroughASymbolicLink)
{
    QString dir;
    const QByteArray audio = fakeAudio(3000);
    const QString target = fileWith(audio, &dir);
    const QString link = dir + QStringLiteral("/link.mp3");
    ASSERT_TRUE(QFile::link(target, link));
    cMP3ID3v2 tag;
    tag.setMP3File(link);
    tag.setTitle("Linked");
    tag.Update();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QByteArray bytes = readFile(target);
    EXPECT_EQ(bytes.size(), 2048 + audio.size());
    EXPECT_EQ(bytes.mid(2048), audio);
    EXPECT_EQ(folderEntries(dir), (QStringList{"f.mp3", "link.mp3"}));
}

// A write that fails at any one step leaves the file byte for byte as it was
// and no temporary file beside it. When the disk is lost from some step on,
// a rewrite still leaves the file as it was; a tag written in place whose old
// bytes cannot be put back is reported as possibly damaged.
TEST(ID3v2Write, FaultAtEveryStepLeavesTheFileOrSaysTheTagMayBeDamaged)
{
    struct Case {
        const char* name;
        QByteArray original;
        bool inPlace;
    };
    const QByteArray audio = fakeAudio(20000) + v1Record("v1", "", "", "", "", 1, 2);
    const std::vector<Case> cases = {
        {"no tag: rewrite", audio, false},
        {"small tag: rewrite", id3Tag(3, frame23("TIT2", latin1Text("old")), 0) + audio, false},
        {"roomy tag: in place", id3Tag(3, frame23("TIT2", latin1Text("old")), 4000) + audio, true},
    };
    for (const Case& c : cases) {
        for (bool torn : {false, true}) {
            for (bool lost : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << (torn ? ", torn writes" : "") << (lost ? ", lost" : ""));
                QString dir;
                const QString path = fileWith(c.original, &dir);
                const QString damaged = "Injected fault. Putting the old bytes back failed too (Injected fault), "
                                        "so the ID3v2 tag of " + path + " may be damaged.";
                int step = 1;
                int changedFiles = 0;
                for (;; ++step) {
                    writeFile(path, c.original);
                    FaultyFileSystem fs;
                    fs.tornWrites = torn;
                    fs.deviceLost = lost;
                    cMP3ID3v2 tag(fs);
                    tag.setMP3File(path);
                    tag.setTitle(QString(300, QLatin1Char('n')));
                    fs.steps = 0;
                    fs.failAt = step;
                    bool raised = false;
                    QString text;
                    try {
                        tag.Update();
                    } catch (const TagError& e) {
                        raised = true;
                        text = e.description();
                        EXPECT_EQ(e.number(), kInjectedErrorNumber);
                        EXPECT_TRUE(e.source().endsWith(".cMP3ID3v2"));
                    }
                    EXPECT_EQ(folderEntries(dir), QStringList{"f.mp3"}) << step;
                    if (!fs.faulted) {
                        EXPECT_FALSE(raised);
                        const QByteArray bytes = readFile(path);
                        EXPECT_TRUE(bytes.endsWith(audio));
                        EXPECT_TRUE(bytes.contains(QByteArray(300, 'n')));
                        break;
                    }
                    EXPECT_TRUE(raised) << step;
                    const bool same = readFile(path) == c.original;
                    changedFiles += !same;
                    if (lost && c.inPlace) {
                        EXPECT_TRUE(same || text == damaged) << step << ": " << text.toStdString();
                    } else {
                        EXPECT_TRUE(same && text == "Injected fault") << step << ": " << text.toStdString();
                    }
                }
                EXPECT_GE(step, 5);
                // A lost disk does leave a damaged tag written in place (the
                // new bytes synced in vain, the old ones not put back), so the
                // check above is met by what the error says. (A torn put-back
                // happens to restore the very half a torn write changed.)
                if (lost && c.inPlace && !torn) {
                    EXPECT_GT(changedFiles, 0);
                }
            }
        }
    }
}
