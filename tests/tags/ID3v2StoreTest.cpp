// cMP3ID3v2: the frame store and the property lets.
#include "TagTestSupport.h"

#include "support/TestEnv.h"
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v2.h"

#include <gtest/gtest.h>

using namespace tagtest;
using app::cMP3ID3v2;
using app::TagError;

namespace {

// Reads the IDs back through the 1-based Frame() index, from 1 to FrameCount(), so the list shows
// the order the store keeps frames in.
QStringList frameIds(const cMP3ID3v2& tag)
{
    QStringList ids;
    for (int i = 1; i <= tag.FrameCount(); ++i)
        ids << tag.Frame(i);
    return ids;
}

} // namespace

// Pointing the object at a file without a tag drops every frame stored before it, including the
// title and the TXXX value. Afterwards every text let reads empty, and Genre() reports 255, the
// value the later test treats as no genre.
TEST(ID3v2Store, FreshObjectAfterReadingAFileWithoutTag)
{
    const QString path = testenv::freshDir() + QStringLiteral("/plain.mp3");
    writeFile(path, fakeAudio(5000));
    cMP3ID3v2 tag;
    tag.setTitle("stale");
    tag.AddTag("TXXX", "x");
    tag.setMP3File(path);
    EXPECT_FALSE(tag.HasID3v2Tag());
    EXPECT_EQ(tag.ID3v2TagVersion(), 0);
    EXPECT_EQ(tag.TagVersion(), 0);
    EXPECT_EQ(tag.FrameCount(), 0);
    EXPECT_EQ(tag.Genre(), 255);
    for (const QString& text :
         {tag.Title(), tag.Artist(), tag.Album(), tag.Year(), tag.Comment(), tag.Track(), tag.PlayCounter(),
          tag.EncodedBy(), tag.OtherGenreName(), tag.LinkTo(), tag.OriginalArtist(), tag.Composer(),
          tag.Copyright(), tag.AudioURL(), tag.BuyURL(), tag.ArtistURL(), tag.Lyrics()})
        EXPECT_TRUE(text.isEmpty());
}

TEST(ID3v2Store, AddRemoveAndCount)
{
    cMP3ID3v2 tag;
    tag.AddTag("TCOM", "a");
    tag.AddTag("TIT2", "t");
    // The lookup by ID ignores case, so "tcom" becomes a second TCOM value rather than a new
    // frame. A new ID is added after the IDs already stored, which gives the order TCOM, TIT2.
    tag.AddTag("tcom", "b");
    tag.AddTag("TCOM", "c");
    EXPECT_EQ(frameIds(tag), (QStringList{"TCOM", "TIT2"}));
    EXPECT_EQ(tag.TagsInFrame("TCOM"), 3);
    EXPECT_EQ(tag.TagsInFrame("tcom"), 3);
    EXPECT_EQ(tag.TagsInFrame("TALB"), 0);

    // Value indices are 1-based. Removing value 2 of 3 leaves 2. Index 0, an index past the last
    // value and an unknown ID all throw TagError.
    tag.RemoveTag("TCOM", 2);
    EXPECT_EQ(tag.TagsInFrame("TCOM"), 2);
    EXPECT_EQ(frameIds(tag), (QStringList{"TCOM", "TIT2"}));
    EXPECT_THROW(tag.RemoveTag("TCOM", 3), TagError);
    EXPECT_THROW(tag.RemoveTag("TCOM", 0), TagError);
    EXPECT_THROW(tag.RemoveTag("TPE1", 1), TagError);

    // Removing the only value of TIT2 removes the frame itself, so FrameCount drops from 2 to 1.
    tag.RemoveTag("TIT2", 1);
    EXPECT_EQ(tag.FrameCount(), 1);
    EXPECT_EQ(tag.TagsInFrame("TIT2"), 0);

    // A failed RemoveFrame throws an error whose source ends in ".cMP3ID3v2" and leaves the store
    // as it was.
    try {
        tag.RemoveFrame("TALB");
        FAIL() << "no error";
    } catch (const TagError& e) {
        EXPECT_TRUE(e.source().endsWith(".cMP3ID3v2"));
    }
    EXPECT_EQ(tag.FrameCount(), 1);
    tag.RemoveFrame("tCoM");
    EXPECT_EQ(tag.FrameCount(), 0);

    tag.AddTag("TIT2", "x");
    EXPECT_EQ(tag.Frame(1), "TIT2");
    // Frame() uses the same 1-based range: with one frame, only index 1 is valid.
    EXPECT_THROW(tag.Frame(0), TagError);
    EXPECT_THROW(tag.Frame(2), TagError);
}

TEST(ID3v2Store, RemoveTagClosesTheGap)
{
    // The values that stay keep their order and are written as such.
    const QString path = testenv::freshDir(QStringLiteral("store")) + QStringLiteral("/r.mp3");
    writeFile(path, {});
    cMP3ID3v2 tag;
    tag.setMP3File(path);
    tag.AddTag("TCOM", "a");
    tag.AddTag("TALB", "x");
    tag.AddTag("TCOM", "b");
    tag.AddTag("TCOM", "c");
    // Once "b" is removed, "d" goes after "c". In the written file all values of one ID sit
    // together, and TCOM stays ahead of TALB because it was added first.
    tag.RemoveTag("tcom", 2);
    tag.AddTag("TCOM", "d");
    tag.Update();
    EXPECT_EQ(framesOf(readFile(path)), (std::vector<std::pair<QByteArray, QByteArray>>{
                                            {"TCOM", QByteArray("\0a", 2)},
                                            {"TCOM", QByteArray("\0c", 2)},
                                            {"TCOM", QByteArray("\0d", 2)},
                                            {"TALB", QByteArray("\0x", 2)}}));
}

TEST(ID3v2Store, LetsReplaceTheirFrameAndMoveItLast)
{
    cMP3ID3v2 tag;
    tag.AddTag("TIT2", "one");
    tag.AddTag("TIT2", "two");
    tag.AddTag("TALB", "album");
    // A let replaces every value of its frame with one value and moves the frame to the end. The
    // two TIT2 values become one, placed after TALB.
    tag.setTitle("A");
    tag.setTitle("B");
    EXPECT_EQ(tag.Title(), "B");
    EXPECT_EQ(tag.TagsInFrame("TIT2"), 1);
    EXPECT_EQ(frameIds(tag), (QStringList{"TALB", "TIT2"}));

    // The editor's order of lets gives this frame order.
    tag.setArtist("a");
    tag.setTitle("t");
    tag.setAlbum("b");
    tag.setYear("2000");
    tag.setComment("c");
    // setGenre and setOtherGenreName share TCON. setOtherGenreName moves TCON to the end again,
    // which puts it after COMM.
    tag.setGenre(17);
    tag.setOtherGenreName("Rock");
    tag.setTrack("1");
    tag.setOriginalArtist("o");
    tag.setCopyright("c");
    tag.setEncodedBy("e");
    tag.setLinkTo("http://x");
    tag.setLyrics("l");
    EXPECT_EQ(frameIds(tag), (QStringList{"TPE1", "TIT2", "TALB", "TYER", "COMM", "TCON", "TRCK", "TOPE",
                                          "TCOP", "TENC", "WXXX", "USLT"}));
    tag.setComposer("c");
    tag.setPlayCounter("12");
    tag.setAudioURL("u");
    tag.setBuyURL("u");
    tag.setArtistURL("u");
    // The five lets after the checked list add five new frames: 12 + 5 = 17.
    EXPECT_EQ(tag.FrameCount(), 17);
    EXPECT_EQ(tag.Comment(), "c");
    EXPECT_EQ(tag.PlayCounter(), "12");
}

// The genre number and the free text are kept in one TCON value, and setting either one rewrites
// that value. GenreName looks up a table: here 17 gives "Rock" and 123 gives an empty string.
TEST(ID3v2Store, GenreAndOtherGenreNameShareTheFrame)
{
    cMP3ID3v2 tag;
    tag.setOtherGenreName("Rock");
    tag.setGenre(17);
    EXPECT_EQ(tag.Genre(), 17);
    EXPECT_EQ(tag.OtherGenreName(), "Rock");
    EXPECT_EQ(tag.TagsInFrame("TCON"), 1);
    tag.setOtherGenreName("Hard");
    EXPECT_EQ(tag.TagsInFrame("TCON"), 1);
    EXPECT_EQ(tag.GenreName(17), "Rock");
    EXPECT_EQ(tag.GenreName(123), "");
}

TEST(ID3v2Store, LetsWriteStandardFrames)
{
    const QString path = testenv::freshDir(QStringLiteral("store")) + QStringLiteral("/w.mp3");
    writeFile(path, {});
    cMP3ID3v2 tag;
    tag.setMP3File(path);
    tag.setOtherGenreName("Rock");
    tag.setGenre(17);
    tag.setComment("Hello");
    tag.setLyrics("La la");
    tag.setLinkTo("http://example.org/");
    tag.setArtistURL("http://artist.example/");
    tag.setPlayCounter("300");
    tag.setTitle(QString::fromUtf8("Ω"));
    tag.Update();
    const auto frames = framesOf(readFile(path));
    // Every text frame starts with the Latin-1 encoding byte 0, except the title. COMM and USLT
    // add "eng" and an empty descriptor. WXXX adds an empty description. WOAR is the bare URL with
    // no encoding byte. PCNT holds 300 as four big-endian bytes, 01 2C after two zeros. A title
    // outside Latin-1 gets encoding 1 and a byte-order mark.
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"TCON", QByteArray("\0(17)Rock", 9)},
        {"COMM", QByteArray("\0eng\0Hello", 10)},
        {"USLT", QByteArray("\0eng\0La la", 10)},
        {"WXXX", QByteArray("\0\0http://example.org/", 21)},
        {"WOAR", QByteArray("http://artist.example/")},
        {"PCNT", QByteArray("\0\0\x01\x2C", 4)},
        {"TIT2", QByteArray("\x01\xFF\xFE\xA9\x03", 5)},
    };
    EXPECT_EQ(frames, expected);

    // Genre 255 is no genre: the frame holds the free text alone.
    tag.setGenre(255);
    tag.setOtherGenreName("");
    tag.setOtherGenreName("Something");
    tag.Update();
    EXPECT_EQ(framesOf(readFile(path)).back(), std::make_pair(QByteArray("TCON"), QByteArray("\0Something", 10)));
}
