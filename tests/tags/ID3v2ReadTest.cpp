// cMP3ID3v2 reading hand-built tags: the search, the header and frame
// layouts of versions 2.2 to 2.4, text encodings, unsynchronisation,
// extended headers, compression, and tags that lie about their sizes.
#include "TagTestSupport.h"

#include "support/TestEnv.h"
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v2.h"

#include <QFile>
#include <QJsonArray>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tagtest;
using app::cMP3ID3v2;
using app::TagError;

namespace {

QString fileWith(const QByteArray& bytes)
{
    const QString path = testenv::freshDir(QStringLiteral("v2read")) + QStringLiteral("/f.mp3");
    writeFile(path, bytes);
    return path;
}

QStringList frameIds(const cMP3ID3v2& tag)
{
    QStringList ids;
    for (int i = 1; i <= tag.FrameCount(); ++i)
        ids << tag.Frame(i);
    return ids;
}

cMP3ID3v2 read(const QByteArray& bytes)
{
    cMP3ID3v2 tag;
    tag.setMP3File(fileWith(bytes));
    return tag;
}

// zlib stream of data as a compressed frame carries it.
QByteArray zlib(const QByteArray& data) { return qCompress(data).mid(4); }

} // namespace

TEST(ID3v2Read, HeaderSizeBoundsTheFrames)
{
    // Size bytes 00 00 02 01: 257 bytes behind the header, 267 in all.
    const QByteArray data = latin1Text(QString(247 - 1, QLatin1Char('x'))); // frame of 257 bytes
    ASSERT_EQ(frame23("TIT2", data).size(), 257);
    QByteArray fits = QByteArray("ID3\x03\x00\x00\x00\x00\x02\x01", 10) + frame23("TIT2", data);
    cMP3ID3v2 tag = read(fits + fakeAudio(400));
    EXPECT_EQ(tag.Title(), QString(246, QLatin1Char('x')));
    EXPECT_EQ(tag.FrameCount(), 1);

    // One byte more and the frame ends behind the tag: it is not read, and
    // nothing behind it either.
    const QByteArray longer = latin1Text(QString(247, QLatin1Char('x')));
    QByteArray over = QByteArray("ID3\x03\x00\x00\x00\x00\x02\x01", 10) + frame23("TIT2", longer)
                      + frame23("TALB", latin1Text("a"));
    tag = read(over + fakeAudio(400));
    EXPECT_TRUE(tag.HasID3v2Tag());
    EXPECT_EQ(tag.FrameCount(), 0);
}

TEST(ID3v2Read, FramesOfEachVersion)
{
    // 2.3: a text frame, then zero padding.
    cMP3ID3v2 tag = read(id3Tag(3, frame23("TIT2", latin1Text("Title")), 100) + fakeAudio(500));
    EXPECT_TRUE(tag.HasID3v2Tag());
    EXPECT_EQ(tag.ID3v2TagVersion(), 3);
    EXPECT_EQ(tag.Title(), "Title");
    EXPECT_EQ(tag.FrameCount(), 1);

    // 2.2: three-character IDs and 24-bit sizes, stored under their 2.3 IDs.
    tag = read(id3Tag(2, frame22("TT2", latin1Text("T")) + frame22("TP1", latin1Text("A"))
                          + frame22("TAL", latin1Text("B")) + frame22("COM", latin1Text("engdesc").append('\0').append("C"))
                          + frame22("TYE", latin1Text("1999")) + frame22("TCO", latin1Text("(8)"))
                          + frame22("XYZ", latin1Text("unknown")) + frame22("TRK", latin1Text("2/9")),
               20)
               + fakeAudio(300));
    EXPECT_EQ(tag.ID3v2TagVersion(), 2);
    EXPECT_EQ(frameIds(tag), (QStringList{"TIT2", "TPE1", "TALB", "COMM", "TYER", "TCON", "TRCK"}));
    EXPECT_EQ(tag.Title(), "T");
    EXPECT_EQ(tag.Artist(), "A");
    EXPECT_EQ(tag.Comment(), "C");
    EXPECT_EQ(tag.Year(), "1999");
    EXPECT_EQ(tag.Genre(), 8);
    EXPECT_EQ(tag.OtherGenreName(), "Jazz");
    EXPECT_EQ(tag.Track(), "2/9");

    // 2.4: sync-safe frame sizes. 200 data bytes are 00 00 01 48.
    const QByteArray big = latin1Text(QString(199, QLatin1Char('y')));
    ASSERT_EQ(frame24("TIT2", big).mid(4, 4), QByteArray("\x00\x00\x01\x48", 4));
    tag = read(id3Tag(4, frame24("TIT2", big) + frame24("TPE1", utf8Text(QString::fromUtf8("Ärtist")))) + fakeAudio(300));
    EXPECT_EQ(tag.Title().size(), 199);
    EXPECT_EQ(tag.Artist(), QString::fromUtf8("Ärtist"));

    // A version byte outside 2 to 4: a tag, but no frames.
    tag = read(id3Tag(5, frame23("TIT2", latin1Text("x"))) + fakeAudio(300));
    EXPECT_TRUE(tag.HasID3v2Tag());
    EXPECT_EQ(tag.ID3v2TagVersion(), 5);
    EXPECT_EQ(tag.TagVersion(), 5);
    EXPECT_EQ(tag.FrameCount(), 0);
}

TEST(ID3v2Read, TextEncodings)
{
    const QString text = QString::fromUtf8("Grüße ☃ 𝄞");
    const QString latin = QString::fromUtf8("Grüße");
    struct Case {
        const char* name;
        uint8_t version;
        QByteArray data;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"ISO-8859-1", 3, latin1Text(latin), latin},
        {"ISO-8859-1 terminated", 3, latin1Text(latin) + '\0', latin},
        {"UTF-16 LE BOM", 3, utf16Text(text), text},
        {"UTF-16 BE BOM", 3, utf16Text(text, true), text},
        {"UTF-16 terminated", 3, utf16Text(text) + QByteArray(2, '\0'), text},
        {"UTF-16BE", 4, utf16beText(text), text},
        {"UTF-8", 4, utf8Text(text), text},
        {"UTF-8 two values", 4, utf8Text("A") + '\0' + QByteArray("B"), "A/B"},
        {"UTF-16 two values", 4, utf16Text("A") + QByteArray(2, '\0') + utf16Text("B").mid(1), "A/B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray frame = c.version == 3 ? frame23("TPE1", c.data) : frame24("TPE1", c.data);
        const cMP3ID3v2 t = read(id3Tag(c.version, frame, 10) + fakeAudio(100));
        EXPECT_EQ(t.Artist(), c.expected);
    }
}

TEST(ID3v2Read, CommentLyricsUrlsAndCounter)
{
    QByteArray body;
    body += frame23("COMM", QByteArray("\0engdesc\0A", 10));
    body += frame23("COMM", utf16Text("").left(1) + "deu" + QByteArray("\xFF\xFE\x00\x00", 4)
                                + utf16Text(QString::fromUtf8("Bé")).mid(1));
    // A comment whose language bytes are 00 "nt", as stored files may hold.
    body += frame23("COMM", QByteArray("\0\0nt\0Old", 9));
    body += frame23("USLT", QByteArray("\0eng\0First", 10));
    body += frame23("USLT", QByteArray("\0eng\0Line 1\r\nLine 2", 19));
    body += frame23("WXXX", QByteArray("\0desc\0http://link/", 18));
    body += frame23("WOAR", "http://artist/");
    body += frame23("WCOM", QByteArray("\0http://buy/", 12));
    body += frame23("WOAF", "http://file/");
    body += frame23("PCNT", QByteArray("\x01\x00\x00\x00\x05", 5));
    const cMP3ID3v2 t = read(id3Tag(3, body, 50) + fakeAudio(100));
    EXPECT_EQ(t.Comment(), QString::fromUtf8("A\r\nBé\r\nOld"));
    EXPECT_EQ(t.TagsInFrame("COMM"), 3);
    EXPECT_EQ(t.Lyrics(), "Line 1\r\nLine 2");
    EXPECT_EQ(t.LinkTo(), "http://link/");
    EXPECT_EQ(t.ArtistURL(), "http://artist/");
    EXPECT_EQ(t.BuyURL(), "http://buy/");
    EXPECT_EQ(t.AudioURL(), "http://file/");
    EXPECT_EQ(t.PlayCounter(), "4294967301");

    // Lyrics of one file do not survive reading the next.
    cMP3ID3v2 again = read(id3Tag(3, body) + fakeAudio(100));
    again.setMP3File(fileWith(id3Tag(3, frame23("TIT2", latin1Text("x"))) + fakeAudio(100)));
    EXPECT_EQ(again.Lyrics(), "");
    EXPECT_EQ(again.Comment(), "");
}

TEST(ID3v2Read, GenreTexts)
{
    struct Case {
        QString text;
        int genre;
        QString other;
    };
    const std::vector<Case> cases = {
        {"(17)", 17, "Rock"},
        {"(17)Hard Rock", 17, "Hard Rock"},
        {"(123)", 123, ""},
        {"(300)", 255, "(300)"},
        {"()", 255, "()"},
        {"(x)Rock", 255, "(x)Rock"},
        {"Rock", 17, "Rock"},
        {"hip-hop", 7, "hip-hop"},
        {"17", 17, "Rock"},
        {"Polka Punk Fusion", 255, "Polka Punk Fusion"},
        {"(RX)", 255, "(RX)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const cMP3ID3v2 t = read(id3Tag(3, frame23("TCON", latin1Text(c.text))) + fakeAudio(100));
        EXPECT_EQ(t.Genre(), c.genre);
        EXPECT_EQ(t.OtherGenreName(), c.other);
    }
    // A later frame applies the rule over the earlier result.
    const cMP3ID3v2 t = read(id3Tag(3, frame23("TCON", latin1Text("(8)")) + frame23("TCON", latin1Text("Odd"))));
    EXPECT_EQ(t.Genre(), 8);
    EXPECT_EQ(t.OtherGenreName(), "Odd");
}

TEST(ID3v2Read, Unsynchronisation)
{
    // 2.3: the whole tag is unsynchronised; the frame size counts the bytes
    // before it was.
    const QByteArray text = latin1Text(QString::fromLatin1("\xFF\xE0\xFF"));
    QByteArray frame = frame23("TIT2", text) + frame23("TALB", latin1Text("After"));
    QByteArray unsynced = frame;
    unsynced.replace(QByteArray("\xFF\xE0", 2), QByteArray("\xFF\x00\xE0", 3));
    unsynced.replace(QByteArray("\xFF\x54", 2), QByteArray("\xFF\x00\x54", 3)); // FF before "TALB"
    cMP3ID3v2 t = read(id3Tag(3, unsynced, 0, 0x80) + fakeAudio(100));
    EXPECT_EQ(t.Title(), QString::fromLatin1("\xFF\xE0\xFF"));
    EXPECT_EQ(t.Album(), "After");

    // 2.4: each frame is unsynchronised on its own and its size counts the
    // bytes on disk; the frame flag or the tag flag says so.
    QByteArray data24 = text;
    data24.replace(QByteArray("\xFF\xE0", 2), QByteArray("\xFF\x00\xE0", 3));
    data24.append('\0'); // FF at the end gets a 00 behind it
    for (bool tagFlag : {false, true}) {
        SCOPED_TRACE(tagFlag);
        QByteArray body = frame24("TIT2", data24, tagFlag ? 0 : 0x0002) + frame24("TALB", latin1Text("After"));
        t = read(id3Tag(4, body, 0, tagFlag ? 0x80 : 0) + fakeAudio(100));
        EXPECT_EQ(t.Title(), QString::fromLatin1("\xFF\xE0\xFF"));
        EXPECT_EQ(t.Album(), "After");
    }
}

TEST(ID3v2Read, ExtendedHeadersCompressionAndFrameFlags)
{
    const QByteArray frames = frame23("TIT2", latin1Text("T"));
    // 2.3 extended header: size 6 behind the size field, flags, padding size.
    QByteArray ext23 = be32(6) + QByteArray(2, '\0') + be32(0);
    EXPECT_EQ(read(id3Tag(3, ext23 + frames, 0, 0x40)).Title(), "T");
    // 2.4 extended header: sync-safe size including itself.
    QByteArray ext24 = syncSafe(6) + QByteArray("\x01\x00", 2);
    EXPECT_EQ(read(id3Tag(4, ext24 + frame24("TIT2", latin1Text("T")), 0, 0x40)).Title(), "T");

    // 2.3 compressed frame: decompressed size, then zlib data.
    const QByteArray plain = latin1Text(QString(300, QLatin1Char('z')));
    cMP3ID3v2 t = read(id3Tag(3, frame23("TIT2", be32(plain.size()) + zlib(plain), 0x0080)));
    EXPECT_EQ(t.Title(), QString(300, QLatin1Char('z')));
    // 2.4 compressed frame with its data length indicator.
    t = read(id3Tag(4, frame24("TIT2", syncSafe(plain.size()) + zlib(plain), 0x0009)));
    EXPECT_EQ(t.Title(), QString(300, QLatin1Char('z')));
    // A compressed frame that lies about its size is skipped.
    t = read(id3Tag(3, frame23("TIT2", be32(0xFFFFFFF0u) + zlib(plain), 0x0080) + frame23("TALB", latin1Text("A"))));
    EXPECT_EQ(t.Title(), "");
    EXPECT_EQ(t.Album(), "A");
    // Encrypted frames are left out; grouped frames lose their group byte.
    t = read(id3Tag(3, frame23("TIT2", QByteArray("\x80", 1) + latin1Text("secret"), 0x0040)
                        + frame23("TALB", QByteArray("\x07", 1) + latin1Text("grouped"), 0x0020)));
    EXPECT_EQ(t.TagsInFrame("TIT2"), 0);
    EXPECT_EQ(t.Album(), "grouped");

    // Plain 32-bit sizes in a 2.4 tag, as some writers make them.
    const QByteArray long24 = latin1Text(QString(200, QLatin1Char('q')));
    t = read(id3Tag(4, frame23("TIT2", long24) + frame23("TALB", latin1Text("next"))));
    EXPECT_EQ(t.Title().size(), 200);
    EXPECT_EQ(t.Album(), "next");
}

TEST(ID3v2Read, VersionConversions)
{
    // 2.4 frames are stored in their 2.3 form.
    QByteArray body = frame24("TDRC", utf8Text("2004-05-06T07:08:09")) + frame24("TDOR", latin1Text("1990"))
                      + frame24("SEEK", be32(100)) + frame24("TIT2", utf8Text(QString::fromUtf8("Ü")))
                      + frame24("COMM", QByteArray("\x03" "eng", 4) + QByteArray("d\0", 2) + QByteArray("text"));
    const cMP3ID3v2 t = read(id3Tag(4, body));
    EXPECT_EQ(frameIds(t), (QStringList{"TYER", "TDAT", "TIME", "TORY", "TIT2", "COMM"}));
    EXPECT_EQ(t.Year(), "2004");
    EXPECT_EQ(t.Title(), QString::fromUtf8("Ü"));
    EXPECT_EQ(t.Comment(), "text");

    // 2.2 pictures become APIC with a MIME type.
    const cMP3ID3v2 p = read(id3Tag(2, frame22("PIC", QByteArray("\0JPG\x03", 5) + QByteArray("cover\0\xFF\xD8", 8))));
    EXPECT_EQ(frameIds(p), QStringList{"APIC"});
}

TEST(ID3v2Read, FindTagWindows)
{
    const QByteArray t = id3Tag(3, frame23("TIT2", latin1Text("Found")));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool found;
    };
    QByteArray straddle(4094, 'x'); // "ID3" at positions 4095 to 4097
    QByteArray afterSync = QByteArray("\xFF\xFB", 2) + QByteArray(5000, 'x');
    QByteArray sameWindow = QByteArray(100, 'x') + QByteArray("\xFF\xFB", 2) + QByteArray(100, 'x');
    // Audio that starts with another kind of MP3 frame, or bytes FF xx that
    // start none (a UTF-16 byte-order mark, FF FF, a layer I or II frame).
    auto behind = [](const char* sync) { return QByteArray(sync, 2) + QByteArray(5000, 'x'); };
    const std::vector<Case> cases = {
        {"at the start", t + fakeAudio(100), true},
        {"behind junk in the first window", QByteArray(1000, 'j') + t + fakeAudio(100), true},
        {"straddles two windows", straddle + t + fakeAudio(100), true},
        {"in a later window behind FF FB", afterSync + t, false},
        {"in the window that holds FF FB", sameWindow + t, true},
        {"in a later window behind MPEG-1 with checksum (FF FA)", behind("\xFF\xFA") + t, false},
        {"in a later window behind MPEG-2 (FF F3)", behind("\xFF\xF3") + t, false},
        {"in a later window behind MPEG-2 with checksum (FF F2)", behind("\xFF\xF2") + t, false},
        {"in a later window behind MPEG-2.5 (FF E3)", behind("\xFF\xE3") + t, false},
        {"in the window that holds FF F3", QByteArray("\xFF\xF3", 2) + QByteArray(100, 'x') + t, true},
        {"behind FF FE (no MP3 frame)", behind("\xFF\xFE") + t, true},
        {"behind FF FF (no MP3 frame)", behind("\xFF\xFF") + t, true},
        {"behind FF FD (layer II)", behind("\xFF\xFD") + t, true},
        {"behind FF EB (reserved version)", behind("\xFF\xEB") + t, true},
        {"no audio frames, far behind", QByteArray(20000, 'x') + t, true},
        {"one byte file", QByteArray("I"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cMP3ID3v2 r = read(c.bytes);
        EXPECT_EQ(r.HasID3v2Tag(), c.found);
        EXPECT_EQ(r.Title(), c.found ? "Found" : "");
    }
}

TEST(ID3v2Read, SearchReadsOnlyTheFirstWindowOfAudio)
{
    // A file without a tag whose audio starts at once: opened, measured and
    // one window read, whatever kind of MP3 frame it starts with.
    for (const char* sync : {"\xFF\xFB", "\xFF\xFA", "\xFF\xF3", "\xFF\xE2"}) {
        SCOPED_TRACE(QByteArray(sync, 2).toHex().toStdString());
        const QString path = fileWith(QByteArray(sync, 2) + QByteArray(50000, 'x'));
        FaultyFileSystem fs;
        cMP3ID3v2 tag(fs);
        tag.setMP3File(path);
        EXPECT_FALSE(tag.HasID3v2Tag());
        EXPECT_EQ(fs.steps, 3);
    }
}

TEST(ID3v2Read, ID3InsideTheAudioOrATrailingTagIsNoTag)
{
    // Real MP3 files of each kind (MPEG-1, MPEG-2, MPEG-1 with checksums)
    // without an ID3v2 tag: an "ID3" in their audio or in the ID3v1 record at
    // their end is not a tag.
    for (int variant = 0; variant < kMp3Variants; ++variant) {
        SCOPED_TRACE(variant);
        const QString path = makeMp3(testenv::freshDir(QStringLiteral("v2read")) + QStringLiteral("/a.mp3"), variant);
        QByteArray bytes = readFile(path);
        ASSERT_GT(bytes.size(), 4096 + 1000); // "ID3" behind the first window, which holds a frame start
        bytes.replace(bytes.size() - 1000, 10, QByteArray("ID3\x03\x00\x00\x00\x00\x00\x20", 10));
        bytes += v1Record("Title", "", "", "", "Tagged with ID3 tools", 1, 17);
        writeFile(path, bytes);
        cMP3ID3v2 tag;
        tag.setMP3File(path);
        EXPECT_FALSE(tag.HasID3v2Tag());
        EXPECT_EQ(tag.ID3v2TagVersion(), 0);
        EXPECT_EQ(tag.FrameCount(), 0);
    }
}

TEST(ID3v2Read, LyingSizesStayInsideTheFile)
{
    // Tag and frame sizes far beyond the end of a small file.
    std::vector<QByteArray> files = {
        QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10),
        QByteArray("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10) + frame24("TIT2", latin1Text("x")).left(8),
        QByteArray("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + "TIT2" + be32(0xFFFFFFFFu) + QByteArray(2, '\0') + "ab",
        QByteArray("ID3\x02\x00\x00\x7F\x7F\x7F\x7F", 10) + "TT2" + be24(0xFFFFFF) + "abc",
        QByteArray("ID3\x03\x00\x40\x00\x00\x00\x20", 10) + be32(0xFFFFFFF0u) + QByteArray(28, '\0'),
        QByteArray("ID3\x04\x00\x40\x00\x00\x00\x20", 10) + syncSafe(0x0FFFFFFF) + QByteArray(28, '\0'),
        QByteArray("ID3\x03", 4),
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        cMP3ID3v2 t;
        EXPECT_NO_THROW(t.setMP3File(fileWith(bytes)));
        EXPECT_TRUE(t.HasID3v2Tag());
        EXPECT_EQ(t.Title(), "");
    }
    // A frame that fits the file but not the declared tag is still bounded by the tag.
    const cMP3ID3v2 t = read(QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0B", 10) + frame23("TIT2", latin1Text("ab")));
    EXPECT_EQ(t.Title(), "");
}

TEST(ID3v2Read, OpenFailureRaisesAndResets)
{
    cMP3ID3v2 t = read(id3Tag(3, frame23("TIT2", latin1Text("x"))));
    ASSERT_TRUE(t.HasID3v2Tag());
    const QString missing = testenv::freshDir() + QStringLiteral("/none.mp3");
    try {
        t.setMP3File(missing);
        FAIL() << "no error";
    } catch (const TagError& e) {
        EXPECT_TRUE(e.source().endsWith(".cMP3ID3v2"));
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_EQ(t.MP3File(), missing);
    EXPECT_FALSE(t.HasID3v2Tag());
    EXPECT_EQ(t.FrameCount(), 0);
    EXPECT_EQ(t.Title(), "");
    EXPECT_EQ(t.Genre(), 255);
    EXPECT_FALSE(QFile::exists(missing));
}
