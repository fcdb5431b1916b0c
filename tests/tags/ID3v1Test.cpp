// cMP3ID3v1: reading and writing the 128-byte record, and the genre table.
#include "TagTestSupport.h"

#include "support/TestEnv.h"
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v1.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tagtest;
using app::cMP3ID3v1;
using app::TagError;

namespace {

// Each call writes `bytes` to `name`, f.mp3 by default, in the directory testenv::freshDir gives
// for "v1", and returns that path.
QString fileWith(const QByteArray& bytes, const QString& name = QStringLiteral("f.mp3"))
{
    const QString path = testenv::freshDir(QStringLiteral("v1")) + QLatin1Char('/') + name;
    writeFile(path, bytes);
    return path;
}

} // namespace

TEST(ID3v1, GenreTable)
{
    EXPECT_EQ(cMP3ID3v1::GenreName(0), "Blues");
    EXPECT_EQ(cMP3ID3v1::GenreName(17), "Rock");
    EXPECT_EQ(cMP3ID3v1::GenreName(78), "Rock 'n'Roll");
    EXPECT_EQ(cMP3ID3v1::GenreName(122), "Drum Solo");
    EXPECT_EQ(cMP3ID3v1::GenreName(124), "Euro - House");
    EXPECT_EQ(cMP3ID3v1::GenreName(147), "Synth Pop");
    // Codes 0 to 147 are 148 codes; leaving out 123 gives the 147 named ones counted at the end.
    // Every code from 148 to 255 must give an empty name.
    int named = 0;
    for (int code = 0; code <= 255; ++code) {
        const bool hasName = !cMP3ID3v1::GenreName(uint8_t(code)).isEmpty();
        EXPECT_EQ(hasName, code <= 147 && code != 123) << code;
        named += hasName;
    }
    EXPECT_EQ(named, 147);
}

TEST(ID3v1, ReadsRecordFields)
{
    const QByteArray audio = fakeAudio(1000);
    struct Case {
        const char* name;
        QByteArray record;
        QString title, comment;
        int track;
    };
    // The record's comment starts at byte 97 and runs 30 bytes. The 29-character text padded with
    // 'b' puts a non-zero byte at 125, so the record reads as v1.0: the whole 30 bytes are the
    // comment and there is no track.
    QByteArray plain = v1Record("Title", "Artist", "Album", "1999", "", 0, 17);
    plain.replace(97, 30, QByteArray("A comment that runs thirty.ab").leftJustified(30, 'b'));
    // The title holds a NUL after "Hello", so the reader must stop there; track 3 is still read
    // from byte 126.
    QByteArray nulInside = v1Record(QByteArray("Hello\0abc", 9), "", "", "", "", 3, 0);
    const std::vector<Case> cases = {
        {"v1.1 with track", v1Record("  Spaced title  ", "Artist", "Album", "1999", "Note", 7, 17),
         "Spaced title", "Note", 7},
        // A plain ID3v1 record: a 30-byte comment and no track number.
        {"v1.0 long comment", plain, "Title", QString::fromLatin1(plain.mid(97, 30)), 0},
        // A NUL ends a text; what follows it is padding.
        {"NUL ends text", nulInside, "Hello", "", 3},
        {"Latin-1", v1Record("Caf\xE9 \xFC", "", "", "", "", 1, 0), QString::fromUtf8("Café ü"), "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMP3ID3v1 tag;
        tag.setMP3File(fileWith(audio + c.record));
        EXPECT_TRUE(tag.HasID3v1Tag());
        EXPECT_EQ(tag.Title(), c.title);
        EXPECT_EQ(tag.Comment(), c.comment);
        EXPECT_EQ(tag.Track(), c.track);
    }
    // The loop above checks title, comment and track only. The remaining fields are checked once,
    // on the first case's record.
    cMP3ID3v1 tag;
    tag.setMP3File(fileWith(audio + cases[0].record));
    EXPECT_EQ(tag.Artist(), "Artist");
    EXPECT_EQ(tag.Album(), "Album");
    EXPECT_EQ(tag.Year(), "1999");
    EXPECT_EQ(tag.Genre(), 17);
}

TEST(ID3v1, NoTagCases)
{
    // Only an upper-case "TAG" marks a record. This copy differs only in its marker, so it must
    // read as no tag.
    QByteArray lower = v1Record("x", "", "", "", "", 1, 2);
    lower.replace(0, 3, "tag");
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"no record", fakeAudio(1000)},
        {"lower-case marker", fakeAudio(1000) + lower},
        {"only a record, 128 bytes", v1Record("x", "", "", "", "", 1, 2)},
        {"short file", QByteArray("TAG")},
    };
    // Each case is read into an object whose title was set to "stale" first. This checks that
    // reading a file without a record resets every field: empty texts, genre 255 and track 0.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        cMP3ID3v1 tag;
        tag.setTitle("stale");
        tag.setMP3File(fileWith(bytes));
        EXPECT_FALSE(tag.HasID3v1Tag());
        EXPECT_EQ(tag.Title(), "");
        EXPECT_EQ(tag.Comment(), "");
        EXPECT_EQ(tag.Genre(), 255);
        EXPECT_EQ(tag.Track(), 0);
    }
}

TEST(ID3v1, MissingFileRaisesAndResets)
{
    cMP3ID3v1 tag;
    const QString path = testenv::freshDir() + QStringLiteral("/missing.mp3");
    tag.setTitle("stale");
    // The error must name a source ending in ".cMP3ID3v1", carry a non-zero number and give a
    // text.
    try {
        tag.setMP3File(path);
        FAIL() << "no error";
    } catch (const TagError& e) {
        EXPECT_TRUE(e.source().endsWith(".cMP3ID3v1")) << e.source().toStdString();
        EXPECT_TRUE(e.source().startsWith("test_tags")) << e.source().toStdString();
        EXPECT_NE(e.number(), 0);
        EXPECT_FALSE(e.description().isEmpty());
    }
    // The path is kept even though reading failed, and the fields are reset. A later Update must
    // throw rather than create the missing file.
    EXPECT_EQ(tag.MP3File(), path);
    EXPECT_EQ(tag.Title(), "");
    EXPECT_EQ(tag.Genre(), 255);
    EXPECT_THROW(tag.Update(), TagError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ID3v1, UpdateAppendsOrRewritesInPlace)
{
    const QByteArray audio = fakeAudio(1000);
    // Append to a file without a record.
    const QString path = fileWith(audio);
    // The file has 1000 bytes of audio and no record, so Update appends 128 bytes, giving 1128.
    cMP3ID3v1 tag;
    tag.setMP3File(path);
    // The text is 30 characters; adding "X" makes 31. Reading back shows the title stored cut to
    // its 30-byte field.
    tag.setTitle("A title of exactly thirty-one!");
    tag.setTitle(tag.Title() + "X"); // 31 characters
    tag.setArtist("  Leading blanks");
    tag.setYear("2001-02");
    tag.setComment("Comment");
    tag.setGenre(17);
    tag.setTrack(5);
    tag.Update();
    QByteArray bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 1128);
    EXPECT_EQ(bytes.left(1000), audio);
    EXPECT_EQ(bytes.mid(1000, 3), "TAG");
    // A track number is set, so the comment gets 28 bytes, padded with spaces. Byte 125 is then 0,
    // byte 126 holds track 5 and byte 127 holds genre 0x11, which is 17.
    EXPECT_EQ(bytes.mid(1000 + 97, 28), QByteArray("Comment").leftJustified(28, ' '));
    EXPECT_EQ(bytes.at(1000 + 125), '\0');
    EXPECT_EQ(bytes.at(1000 + 126), '\x05');
    EXPECT_EQ(bytes.at(1000 + 127), '\x11');

    cMP3ID3v1 again;
    again.setMP3File(path);
    EXPECT_TRUE(again.HasID3v1Tag());
    EXPECT_EQ(again.Title(), "A title of exactly thirty-one!");
    // Leading blanks are dropped on reading. The year "2001-02" is stored in its 4-byte field as
    // "2001".
    EXPECT_EQ(again.Artist(), "Leading blanks");
    EXPECT_EQ(again.Year(), "2001");
    EXPECT_EQ(again.Track(), 5);
    EXPECT_EQ(again.Genre(), 17);

    // Rewrite in place: the length stays and only the bytes behind "TAG" change.
    again.setTitle(QString::fromUtf8("Ünïcode ☃"));
    again.Update();
    const QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), 1128);
    // A second Update finds the record and rewrites it in place. The 1000 audio bytes and the
    // "TAG" marker, 1003 bytes in all, stay the same.
    EXPECT_EQ(after.left(1003), bytes.left(1003));
    cMP3ID3v1 third;
    third.setMP3File(path);
    // The reader returns Ü and ï, but the snowman comes back as '?'. Characters outside Latin-1
    // are stored that way.
    EXPECT_EQ(third.Title(), QString::fromUtf8("Ünïcode ?"));

    // Untouched fields are written back as read; writing twice changes nothing.
    third.Update();
    EXPECT_EQ(readFile(path), after);
}

// UndoUpdate puts back what the last Update changed, appended or rewritten,
// and leaves a file that changed since then alone, saying so.
TEST(ID3v1, UndoUpdatePutsTheOldEndBack)
{
    const QByteArray audio = fakeAudio(1000);
    // Two starting points: with no record, Update appends and undo must cut the file back to 1000
    // bytes; with an old record, undo must restore its bytes.
    for (const QByteArray& old : {audio, audio + v1Record("Old", "Artist", "Album", "1999", "c", 3, 17)}) {
        SCOPED_TRACE(old.size());
        const QString path = fileWith(old);
        cMP3ID3v1 tag;
        tag.setMP3File(path);
        tag.setTitle("New");
        tag.Update();
        ASSERT_NE(readFile(path), old);
        tag.UndoUpdate();
        EXPECT_EQ(readFile(path), old);
        // Only the last Update can be undone. A second UndoUpdate leaves the restored file as it
        // is.
        tag.UndoUpdate(); // only once
        EXPECT_EQ(readFile(path), old);

        tag.Update();
        QByteArray changed = readFile(path);
        // The new record starts 128 bytes from the end. Size minus 100 is byte 28 of the record,
        // inside the title field, which spans bytes 3 to 32.
        changed[changed.size() - 100] = 'X'; // inside the new record's title
        writeFile(path, changed);
        try {
            tag.UndoUpdate();
            ADD_FAILURE() << "a changed file was not reported";
        } catch (const TagError& e) {
            // UndoUpdate must detect the change, throw FileChanged with this exact text, and leave
            // the changed bytes on disk.
            EXPECT_EQ(e.number(), app::tagerr::FileChanged);
            EXPECT_EQ(e.description(),
                      path + " was changed since its ID3v1 tag was written, so the old tag was not put back.");
        }
        EXPECT_EQ(readFile(path), changed);
    }
}

TEST(ID3v1, LongCommentWithoutTrackKeepsThirtyBytes)
{
    const QString path = fileWith(fakeAudio(500));
    cMP3ID3v1 tag;
    tag.setMP3File(path);
    // The comment is 35 characters. With no track, 30 of them are kept.
    const QString comment = QStringLiteral("123456789012345678901234567890EXTRA");
    tag.setComment(comment);
    tag.Update();
    cMP3ID3v1 back;
    back.setMP3File(path);
    EXPECT_EQ(back.Comment(), comment.left(30));
    EXPECT_EQ(back.Track(), 0);

    // Setting track 9 takes bytes 125 and 126, so rewriting cuts the comment to 28 characters. The
    // same object is then pointed at the path again to re-read it.
    back.setTrack(9);
    back.Update();
    back.setMP3File(path);
    EXPECT_EQ(back.Comment(), comment.left(28));
    EXPECT_EQ(back.Track(), 9);
}

TEST(ID3v1, SmallFiles)
{
    // Empty: an error with its own number and text, nothing written.
    const QString empty = fileWith({});
    cMP3ID3v1 tag;
    tag.setMP3File(empty);
    try {
        tag.Update();
        FAIL() << "no error";
    } catch (const TagError& e) {
        // An empty file gets this fixed error number and an "is not a valid MP3 file" text, and
        // stays empty.
        EXPECT_EQ(e.number(), -2147217407);
        EXPECT_EQ(e.description(), empty + " is not a valid MP3 file.");
        EXPECT_TRUE(e.source().endsWith(".cMP3ID3v1"));
    }
    EXPECT_EQ(readFile(empty).size(), 0);

    // 1 to 128 bytes: nothing written, no error.
    for (int n : {1, 127, 128}) {
        // Files of 1 to 128 bytes, including one that is only a record, are left unchanged by
        // Update, and Update does not throw. One object is reused, with setMP3File between cases.
        const QByteArray bytes = n == 128 ? v1Record("x", "", "", "", "", 1, 2) : fakeAudio(n);
        const QString path = fileWith(bytes);
        tag.setMP3File(path);
        tag.setTitle("new");
        EXPECT_NO_THROW(tag.Update());
        EXPECT_EQ(readFile(path), bytes) << n;
    }
}

TEST(ID3v1, LowerCaseMarkerGetsANewRecord)
{
    // The lower-case marker is not taken as a record. Update therefore appends a new one behind
    // it, leaving all earlier bytes in place.
    QByteArray lower = v1Record("x", "", "", "", "", 1, 2);
    lower.replace(0, 3, "tag");
    const QByteArray before = fakeAudio(300) + lower;
    const QString path = fileWith(before);
    cMP3ID3v1 tag;
    tag.setMP3File(path);
    tag.setTitle("New");
    tag.Update();
    const QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), before.size() + 128);
    EXPECT_EQ(after.left(before.size()), before);
}

// A write that fails at any one step leaves the file byte for byte as it
// was and gives the failure's own text. When the disk is lost from some step
// on, so that the old bytes cannot be put back either, the file is as it was
// or the error says that the tag may be damaged.
TEST(ID3v1, FaultAtEveryStepLeavesTheFileOrSaysTheTagMayBeDamaged)
{
    // Eight combinations: with or without an old record, torn writes or not, lost device or not.
    for (bool existing : {false, true}) {
        for (bool torn : {false, true}) {
            for (bool lost : {false, true}) {
                SCOPED_TRACE(testing::Message() << "existing " << existing << " torn " << torn << " lost " << lost);
                const QString dir = testenv::freshDir(QStringLiteral("v1fault"));
                const QString path = dir + QStringLiteral("/f.mp3");
                const QByteArray original =
                    fakeAudio(2000) + (existing ? v1Record("Old", "Old", "", "1990", "", 1, 3) : QByteArray());
                // This is the exact text expected when the old bytes cannot be put back.
                const QString damaged = "Injected fault. Putting the old bytes back failed too (Injected fault), "
                                        "so the ID3v1 tag of " + path + " may be damaged.";
                int step = 1;
                int changedFiles = 0;
                // Each pass starts from the original file and makes Update fail at its step-th
                // counted step. The count is reset to 0 after setMP3File, so only Update's steps
                // are counted. The loop ends on the first pass where no fault was injected; there
                // Update must succeed and change the file.
                for (;; ++step) {
                    writeFile(path, original);
                    FaultyFileSystem fs;
                    fs.tornWrites = torn;
                    fs.deviceLost = lost;
                    cMP3ID3v1 tag(fs);
                    tag.setMP3File(path);
                    fs.steps = 0;
                    fs.failAt = step;
                    tag.setTitle("New title");
                    bool raised = false;
                    QString text;
                    try {
                        tag.Update();
                    } catch (const TagError& e) {
                        raised = true;
                        EXPECT_EQ(e.number(), kInjectedErrorNumber);
                        text = e.description();
                    }
                    if (!fs.faulted) {
                        EXPECT_FALSE(raised);
                        EXPECT_NE(readFile(path), original);
                        break;
                    }
                    EXPECT_TRUE(raised) << step;
                    const bool same = readFile(path) == original;
                    changedFiles += !same;
                    // With a lost device, the file may differ only if the error says the tag may
                    // be damaged. Otherwise the file must match byte for byte and the text must be
                    // exactly the injected one.
                    if (lost) {
                        EXPECT_TRUE(same || text == damaged) << step << ": " << text.toStdString();
                    } else {
                        EXPECT_TRUE(same && text == "Injected fault") << step << ": " << text.toStdString();
                    }
                    // No other file may be left behind in the directory after a failure.
                    EXPECT_EQ(folderEntries(dir), QStringList{"f.mp3"});
                }
                // The loop ends at the first step past the last one Update counted. Reaching at
                // least 4 means Update took at least 3 counted steps.
                EXPECT_GE(step, 4);
                // A lost disk does leave damaged files here (the new bytes
                // written, the old ones not put back), so the check above
                // is met by what the error says.
                if (lost) {
                    // Under a lost device, at least one step must actually leave the file changed.
                    // This shows the damaged-tag text was really needed.
                    EXPECT_GT(changedFiles, 0);
                }
            }
        }
    }
}
