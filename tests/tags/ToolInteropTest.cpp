// Agreement with mutagen and eyeD3: tags they write are read into the values
// they report, and the tags this library writes read back identically in
// both, with the audio (and a trailing ID3v1 tag) left as it was.
#include "TagTestSupport.h"

#include "support/TestEnv.h"
#include "base/tags/GenreNames.h"
#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace tagtest;
using app::cMP3ID3v1;
using app::cMP3ID3v2;

namespace {

// Keeps only letters and digits, case-folded, so spellings that differ in case, spaces or hyphens
// compare equal: "Hip-Hop" and "hip hop" both become "hiphop".
QString squeeze(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber())
            out += c.toCaseFolded();
    return out;
}

// Cuts a date to its year, so a version 2.4 recording date such as "2004-05-06" compares with a
// version 2.3 year "2004".
QString firstYear(const QString& y) { return y.left(4); }

// Writes tags with mutagen's own API: one file per (path, version, encoding).
const char* kMutagenWriter = R"PY(
import sys
from mutagen.id3 import (ID3, TIT2, TPE1, TALB, TYER, TDRC, TRCK, TOPE, TCOM, TCOP, TENC, COMM, USLT,
                         WXXX, WOAR, WCOM, WOAF, PCNT, TCON)
args = sys.argv[1:]
for i in range(0, len(args), 3):
    path, version, enc = args[i], int(args[i + 1]), int(args[i + 2])
    uni = enc != 0
    def s(latin, wide):
        return wide if uni else latin
    t = ID3()
    t.add(TIT2(encoding=enc, text=[s(u"T\u00eftle", u"T\u00eftle \u2603 \U0001D11E")]))
    t.add(TPE1(encoding=enc, text=[s(u"\u00c4rtist", u"\u00c4rtist \u266b"), u"Second"]))
    t.add(TALB(encoding=enc, text=[s(u"Album", u"\u0410\u043b\u044c\u0431\u043e\u043c")]))
    if version == 4:
        t.add(TDRC(encoding=enc, text=[u"2004-05-06"]))
        t.add(TCON(encoding=enc, text=[u"Jazz"]))
    else:
        t.add(TYER(encoding=enc, text=[u"2004"]))
        t.add(TCON(encoding=enc, text=[u"(17)Hard Rock"]))
    t.add(TRCK(encoding=enc, text=[u"4/9"]))
    t.add(TOPE(encoding=enc, text=[u"Orig"]))
    t.add(TCOM(encoding=enc, text=[s(u"Comp\u00f6ser", u"Comp\u00f6ser \u266a")]))
    t.add(TCOP(encoding=enc, text=[u"\u00a9 2004 Label"]))
    t.add(TENC(encoding=enc, text=[u"Enc"]))
    t.add(COMM(encoding=enc, lang="eng", desc=u"", text=[s(u"C\u00f6mment", u"C\u00f6mment \u2713")]))
    t.add(COMM(encoding=enc, lang="deu", desc=u"zwei", text=[u"Zweiter"]))
    t.add(USLT(encoding=enc, lang="eng", desc=u"", text=s(u"Lyrics\nline 2", u"Lyr\u00efcs \u266a\nline 2")))
    t.add(WXXX(encoding=enc, desc=s(u"d", u"d\u2603"), url="http://example.com/a?b=c"))
    t.add(WOAR(url="http://artist.example/"))
    t.add(WCOM(url="http://buy.example/"))
    t.add(WOAF(url="http://file.example/"))
    t.add(PCNT(count=123456))
    t.save(path, v2_version=version, v1=2 if version == 3 else 0)
)PY";

// Reads the file with both of this library's tag readers and compares them with the JSON view of
// each tool. A null entry for a tool means that tool found no such tag, and then this library must
// find none either.
void expectAgrees(const QString& path, const QJsonObject& view)
{
    cMP3ID3v2 v2;
    v2.setMP3File(path);
    // Genre 255 stands for "no numbered genre", so the free text name is taken; any other number
    // is turned into its list name.
    const QString genreName = v2.Genre() == 255 ? v2.OtherGenreName() : cMP3ID3v2::GenreName(v2.Genre());
    // Each name here is also the key of that property in a tool's view, so one loop checks every
    // plain text property against both tools.
    const std::vector<std::pair<const char*, QString>> ours = {
        {"Title", v2.Title()},
        {"Artist", v2.Artist()},
        {"Album", v2.Album()},
        {"Track", v2.Track()},
        {"OriginalArtist", v2.OriginalArtist()},
        {"Composer", v2.Composer()},
        {"Copyright", v2.Copyright()},
        {"EncodedBy", v2.EncodedBy()},
        {"Comment", v2.Comment()},
        {"Lyrics", v2.Lyrics()},
        {"LinkTo", v2.LinkTo()},
        {"AudioURL", v2.AudioURL()},
        {"ArtistURL", v2.ArtistURL()},
        {"BuyURL", v2.BuyURL()},
        {"PlayCounter", v2.PlayCounter()},
    };
    for (const char* tool : {"mutagen", "eyed3"}) {
        SCOPED_TRACE(tool);
        // mutagen and eyeD3 have to agree with this library on whether an ID3v2 tag exists at all.
        if (view[tool].isNull()) {
            EXPECT_FALSE(v2.HasID3v2Tag());
            continue;
        }
        const QJsonObject t = view[tool].toObject();
        // ASSERT returns from the whole function, so a tool error also skips every check below,
        // the ID3v1 ones included.
        ASSERT_FALSE(t.contains("error")) << t["error"].toString().toStdString();
        EXPECT_TRUE(v2.HasID3v2Tag());
        EXPECT_EQ(v2.ID3v2TagVersion(), t["version"].toInt());
        // A key the tool did not report reads as an empty string, so a frame that is absent must
        // also read as empty here.
        for (const auto& [name, value] : ours)
            EXPECT_EQ(value, t[name].toString()) << name;
        // eyeD3 takes no year from a version 2.2 tag.
        if (!(QString(tool) == "eyed3" && v2.ID3v2TagVersion() == 2)) {
            EXPECT_EQ(firstYear(v2.Year()), firstYear(t["Year"].toString()));
        }
        // mutagen reports genres as a list of names. The first is compared loosely with this
        // library's name; a second must equal exactly the free text kept beside the genre number.
        if (QString(tool) == "mutagen") {
            const QJsonArray genres = t["Genres"].toArray();
            if (genres.isEmpty()) {
                EXPECT_EQ(genreName, "");
            } else {
                EXPECT_EQ(squeeze(genreName), squeeze(genres[0].toString()));
                if (genres.size() > 1) {
                    EXPECT_EQ(v2.OtherGenreName(), genres[1].toString());
                }
            }
        } else {
            // eyeD3 reports a genre number, negative when there is none, which is mapped onto this
            // library's 255.
            const int id = t["GenreId"].toInt();
            EXPECT_EQ(int(v2.Genre()), id < 0 ? 255 : id);
        }
    }

    // The same comparison for the ID3v1 tag, under the keys "mutagenV1" and "eyed3V1".
    cMP3ID3v1 v1;
    v1.setMP3File(path);
    for (const char* tool : {"mutagenV1", "eyed3V1"}) {
        SCOPED_TRACE(tool);
        if (view[tool].isNull()) {
            EXPECT_FALSE(v1.HasID3v1Tag());
            continue;
        }
        const QJsonObject t = view[tool].toObject();
        ASSERT_FALSE(t.contains("error")) << t["error"].toString().toStdString();
        EXPECT_TRUE(v1.HasID3v1Tag());
        EXPECT_EQ(v1.Title(), t["Title"].toString());
        EXPECT_EQ(v1.Artist(), t["Artist"].toString());
        EXPECT_EQ(v1.Album(), t["Album"].toString());
        EXPECT_EQ(v1.Year(), t["Year"].toString());
        if (QString(tool) == "mutagenV1") {
            // mutagen always takes byte 126 as the track number, also in a
            // plain ID3v1 record whose 30-byte comment fills it.
            const QByteArray record = readFile(path).right(128);
            // The record is the last 128 bytes; a zero at offset 125 ends a 28-byte comment and
            // puts a track number after it. Only then can mutagen's comment and track match.
            if (record[125] == '\0') {
                EXPECT_EQ(v1.Comment(), t["Comment"].toString());
                // Track 0 means no track, and that is shown as an empty string, as mutagen shows
                // it.
                EXPECT_EQ(v1.Track() ? QString::number(v1.Track()) : QString(), t["Track"].toString());
            }
            const QJsonArray genres = t["Genres"].toArray();
            // An empty genre list from mutagen has to match an empty name here after squeezing.
            EXPECT_EQ(squeeze(cMP3ID3v1::GenreName(v1.Genre())), genres.isEmpty() ? "" : squeeze(genres[0].toString()));
        } else {
            EXPECT_EQ(v1.Comment(), t["Comment"].toString());
            // eyeD3's track is compared as a number, so no track gives 0 on both sides.
            EXPECT_EQ(v1.Track(), t["Track"].toInt());
            const int id = t["GenreId"].toInt();
            EXPECT_EQ(int(v1.Genre()), id < 0 ? 255 : id);
        }
    }
}

// The tag area at the start of a file: header, body and footer, or 0.
qint64 tagArea(const QByteArray& bytes)
{
    // Anything that does not start with "ID3", or is shorter than a header, counts as having no
    // leading tag, so the whole file is kept as audio.
    if (!bytes.startsWith("ID3") || bytes.size() < 10)
        return 0;
    // The size is stored as four bytes of 7 bits each. For example, bytes 00 00 02 01 give (2 <<
    // 7) | 1 = 257, and 10 + 257 = 267 bytes of tag area.
    qint64 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (uint8_t(bytes[i]) & 0x7F);
    // Only a version 2.4 header with flag 0x10 has a footer, which adds another 10 bytes.
    const bool footer = bytes[3] == 4 && (uint8_t(bytes[5]) & 0x10);
    return 10 + size + (footer ? 10 : 0);
}

// Compares decoded samples rather than file bytes. ffmpeg decodes only the audio streams and
// prints one MD5 line, and the trailing newline is trimmed off.
QByteArray decodedAudioMd5(const QString& path)
{
    QByteArray out;
    EXPECT_EQ(run("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a", "-f", "md5", "-"}, &out), 0);
    return out.trimmed();
}

} // namespace

TEST(ToolInterop, ReadsWhatTheToolsWrite)
{
    const QString dir = testenv::freshDir(QStringLiteral("interop-read"));
    QStringList files;
    // Every file goes into files in order, so the index of a file in files matches the index of
    // its view from toolViews.
    auto mp3 = [&](const QString& name, int variant = 0) {
        const QString path = dir + QLatin1Char('/') + name;
        makeMp3(path, variant);
        files << path;
        return path;
    };

    // mutagen's API: versions 2.3 and 2.4 in every encoding each allows.
    QStringList mutagenArgs;
    // Version 2.3 allows only encodings 0 and 1 (Latin-1 and UTF-16); version 2.4 also allows 2
    // (UTF-16BE) and 3 (UTF-8).
    for (auto [version, enc] : std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {4, 0}, {4, 1}, {4, 2}, {4, 3}})
        mutagenArgs << mp3(QStringLiteral("mutagen-v2.%1-enc%2.mp3").arg(version).arg(enc)) << QString::number(version)
                    << QString::number(enc);
    // One Python run writes all six files; the arguments come in triples of path, version and
    // encoding.
    python(kMutagenWriter, mutagenArgs);

    // mid3v2 (version 2.4, UTF-8).
    const QString mid = mp3(QStringLiteral("mid3v2.mp3"), 1);
    // mid3v2 is driven through its command line. The second -c gives a comment with description
    // "two" in language "deu" beside the default one.
    ASSERT_EQ(run("mid3v2", {"-a", QString::fromUtf8("Ärtist"), "-t", QString::fromUtf8("Tïtle ☃"), "-A",
                             QString::fromUtf8("Älbum"), "-y", "2003-04-05", "-g", "Hip-Hop", "-T", "3/12", "-c",
                             QString::fromUtf8("Çomment"), "-c", "two:Second:deu", "--TOPE", "Orig", "--TCOM",
                             "Comp", "--TCOP", QString::fromUtf8("© L"), "--TENC", "Enc", "--WXXX",
                             "site:http://x/", "--USLT", "Line1", "--WOAR", "http://artist/", "--WCOM",
                             "http://buy/", "--WOAF", "http://file/", mid}),
              0);

    // eyeD3 in its four encodings, with an ID3v1 tag beside the v2.3 ones.
    const QString lyrics = dir + QStringLiteral("/lyrics.txt");
    // eyeD3 takes lyrics from a file rather than from the command line.
    writeFile(lyrics, "Line1\nLine2");
    for (auto [version, enc] : std::vector<std::pair<QString, QString>>{
             {"v2.3", "latin1"}, {"v2.3", "utf16"}, {"v2.4", "utf8"}, {"v2.4", "utf16-be"}}) {
        const QString path = mp3(QStringLiteral("eyed3-%1-%2.mp3").arg(version, enc), 2);
        const bool latin = enc == "latin1";
        QByteArray err;
        // The colon after "http" is escaped so that it is not taken as the separator before the
        // frame value.
        ASSERT_EQ(run("eyeD3", {"-Q", "--to-" + version, "--encoding", enc, "-a", QString::fromUtf8("Ärtist"), "-t",
                                latin ? QString::fromUtf8("Tïtle") : QString::fromUtf8("Tïtle ☃"), "-A",
                                QString::fromUtf8("Älbum"), "-n", "3", "-N", "12", "-G", "Jazz",
                                "--recording-date", "2003", "-c", QString::fromUtf8("Çomment"), "--add-lyrics",
                                lyrics, "--orig-artist", "Orig", "--composer", "Comp", "--text-frame",
                                QString::fromUtf8("TCOP:© Label"), "--text-frame", "TENC:Enc",
                                "--user-url-frame", "site:http\\://example.com/x", "--url-frame",
                                "WOAR:http\\://artist/", "--url-frame", "WCOM:http\\://buy/", "--url-frame",
                                "WOAF:http\\://file/", "--play-count", "7", path},
                      nullptr, &err),
                  0)
            << err.toStdString();
        // A second eyeD3 run adds an ID3v1 tag with values of its own to each version 2.3 file.
        if (version == "v2.3") {
            ASSERT_EQ(run("eyeD3", {"-Q", "-1", "-a", "V1 Artist", "-t", QString::fromUtf8("V1 Tïtle"), "-n", "5",
                                    "-G", "Rock", "-Y", "1999", "-c", "v1 comment", path}),
                      0);
        }
    }

    // Written by hand: version 2.2 (which neither tool writes), and layouts
    // the tools read but do not write.
    const QByteArray audio = readFile(files.first()).right(4000);
    // Writes prepared bytes as a test file and records the path, in the same order that is used
    // for the views.
    auto handMade = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir + QLatin1Char('/') + name;
        writeFile(path, bytes);
        files << path;
    };
    // The version 2.2 frames have three-letter ids. COM is encoding 0, language "eng", an empty
    // description ended by a zero byte, then the text: 1 + 3 + 1 + 11 = 16 bytes. WXX is an
    // encoding byte, an empty description and the URL: 2 + 11 = 13 bytes. CNT holds 42 as four
    // big-endian bytes.
    handMade("v2.2.mp3",
             id3Tag(2, frame22("TT2", latin1Text("Title 2.2")) + frame22("TP1", utf16Text(QString::fromUtf8("Ärtist ☃")))
                           + frame22("TAL", latin1Text("Album")) + frame22("TYE", latin1Text("1998"))
                           + frame22("TRK", latin1Text("7")) + frame22("TCO", latin1Text("(8)"))
                           + frame22("COM", QByteArray("\0eng\0Comment 2.2", 16))
                           + frame22("ULT", utf16Text("").left(1) + "eng" + QByteArray("\xFF\xFE\0\0", 4) + utf16Text("Words").mid(1))
                           + frame22("WXX", QByteArray("\0\0http://v22/", 13)) + frame22("CNT", be32(42)),
                    64)
                 + audio);
    // The bytes FF E0 look like an MPEG frame sync. Unsynchronisation puts a zero after FF, and
    // the 0x80 flag in the tag header tells readers to remove it again.
    QByteArray unsynced = frame23("TIT2", latin1Text(QString::fromLatin1("\xFF\xE0 sync"))) + frame23("TALB", latin1Text("After"));
    unsynced.replace(QByteArray("\xFF\xE0", 2), QByteArray("\xFF\x00\xE0", 3));
    handMade("v2.3-unsync.mp3", id3Tag(3, unsynced, 20, 0x80) + audio);
    // In version 2.4, unsynchronisation is set per frame (frame flag 0x0002). Tag flag 0x40
    // announces the extended header: a 6-byte size, one flag byte count, and zero flags.
    QByteArray frame24Unsync = latin1Text(QString::fromLatin1("\xFF\xE0 x"));
    frame24Unsync.replace(QByteArray("\xFF\xE0", 2), QByteArray("\xFF\x00\xE0", 3));
    handMade("v2.4-ext-unsync.mp3",
             id3Tag(4, syncSafe(6) + QByteArray("\x01\x00", 2) + frame24("TIT2", frame24Unsync, 0x0002)
                           + frame24("TPE1", utf8Text("A") + '\0' + "B") + frame24("TCON", latin1Text("17")),
                    30, 0x40)
                 + audio);
    QByteArray plainV1 = v1Record("Plain", "V1", "Tag", "1985", "", 0, 9);
    // The 30-character text overwrites offsets 97 to 126, the zero byte and the track included, so
    // this record has the plain ID3v1 layout with no track.
    plainV1.replace(97, 30, "A thirty character comment abc");
    handMade("v1.0.mp3", audio + plainV1);
    // An ID3v1.1 record, with track 11 and genre 147.
    handMade("v1.1.mp3", audio + v1Record("Eleven", "Artist", "Album", "2011", "Comment", 11, 147));

    const std::vector<QJsonObject> views = toolViews(files);
    int withV2 = 0;
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(QFileInfo(files[i]).fileName().toStdString());
        expectAgrees(files[i], views[i]);
        // Counts the files that both tools see with an ID3v2 tag.
        withV2 += !views[i]["mutagen"].isNull() && !views[i]["eyed3"].isNull();
    }
    EXPECT_EQ(withV2, files.size() - 2); // all but the two ID3v1-only files
}

TEST(ToolInterop, ToolsReadWhatWeWriteAndTheAudioStays)
{
    const QString dir = testenv::freshDir(QStringLiteral("interop-write"));
    // Starting points: no tag; mutagen's 2.3 tag with an ID3v1 tag; eyeD3's
    // 2.4 tag; a hand-made tag with little padding and an ID3v1 tag.
    struct Base {
        QString name;
        int variant;
    };
    // Variant chooses the generated audio. The "hand" base gets a tag written by hand further
    // down.
    const std::vector<Base> bases = {{"plain", 0}, {"mutagen", 1}, {"eyed3", 2}, {"hand", 0}};
    QStringList mutagenArgs;
    std::vector<QString> basePaths;
    for (const Base& b : bases) {
        const QString path = dir + QStringLiteral("/base-%1.mp3").arg(b.name);
        makeMp3(path, b.variant);
        basePaths.push_back(path);
        if (b.name == "mutagen")
            mutagenArgs << path << "3" << "1";
        if (b.name == "eyed3") {
            ASSERT_EQ(run("eyeD3", {"-Q", "--to-v2.4", "-a", "Someone", "-t", "Something", "-c", "old", path}), 0);
        }
        if (b.name == "hand") {
            const QByteArray audio = readFile(path);
            // A small version 2.3 tag in front of the audio and an ID3v1 record after it.
            writeFile(path, id3Tag(3, frame23("TIT2", latin1Text("old")), 8) + audio
                                + v1Record("v1 title", "v1", "", "1999", "", 2, 17));
        }
    }
    python(kMutagenWriter, mutagenArgs);

    // What the editor writes: every property, also empty ones.
    struct Values {
        QString title, artist, album, year, comment, track, original, copyright, encodedBy, link, lyrics;
        // 255 means no numbered genre; genreText then carries the genre as free text.
        uint8_t genre;
        QString genreText;
    };
    const std::vector<Values> sets = {
        {"Title", "Artist", "Album", "2001", "A comment", "1/10", "Orig", "(c) 2001", "Me", "http://example.org/",
         "Some words", 17, "Rock"},
        {QString::fromUtf8("Tïtle ☃ 𝄞"), QString::fromUtf8("Артист"), QString::fromUtf8("Älbum"), "1999",
         QString::fromUtf8("Line one ✓\r\nLine two"), "2", QString::fromUtf8("Orïg"), QString::fromUtf8("© Ünï"),
         QString::fromUtf8("Encöder"), QString::fromUtf8("http://example.org/ä"), QString::fromUtf8("Lyrics ♪\nmore"),
         8, "Jazz"},
        {"Only a title", "", "", "", "", "", "", "", "", "", "", 255, ""},
        {"Free genre", "", "", "", "", "", "", "", "", "", "", 255, "Polka Punk Fusion"},
    };

    QStringList outputs;
    std::vector<const Values*> expected;
    for (size_t b = 0; b < basePaths.size(); ++b) {
        const QByteArray original = readFile(basePaths[b]);
        // The bytes after the leading tag include any trailing ID3v1 record, so the check after
        // writing also covers that record.
        const QByteArray originalAudio = original.mid(tagArea(original));
        const QByteArray md5 = decodedAudioMd5(basePaths[b]);
        const double duration = probeDuration(basePaths[b]);
        ASSERT_GT(duration, 1.0);
        for (size_t s = 0; s < sets.size(); ++s) {
            SCOPED_TRACE(testing::Message() << bases[b].name.toStdString() << " set " << s);
            const Values& v = sets[s];
            const QString path = dir + QStringLiteral("/out-%1-%2.mp3").arg(bases[b].name).arg(s);
            // Each set is written to a copy, so every set starts from the same untouched base.
            QFile::copy(basePaths[b], path);
            cMP3ID3v2 tag;
            tag.setMP3File(path);
            // Every property is set, the empty ones included, so a value the base already had is
            // replaced or cleared.
            tag.setArtist(v.artist);
            tag.setTitle(v.title);
            tag.setAlbum(v.album);
            tag.setYear(v.year);
            tag.setComment(v.comment);
            tag.setGenre(v.genre);
            tag.setOtherGenreName(v.genreText);
            tag.setTrack(v.track);
            tag.setOriginalArtist(v.original);
            tag.setCopyright(v.copyright);
            tag.setEncodedBy(v.encodedBy);
            tag.setLinkTo(v.link);
            tag.setLyrics(v.lyrics);
            tag.Update();

            const QByteArray written = readFile(path);
            // Rewriting the tag may change only the tag area; the bytes after it must stay exactly
            // as before.
            EXPECT_EQ(written.mid(tagArea(written)), originalAudio) << "audio or ID3v1 tag changed";
            // A second Update with the same values, and a fresh reader that writes back what it
            // read, must both leave the file byte for byte the same.
            tag.Update();
            EXPECT_EQ(readFile(path), written) << "a second write changed the file";
            cMP3ID3v2 again;
            again.setMP3File(path);
            again.Update();
            EXPECT_EQ(readFile(path), written) << "reading and writing back changed the file";
            EXPECT_EQ(again.Title(), v.title);
            EXPECT_EQ(again.Comment(), v.comment);
            EXPECT_EQ(again.Lyrics(), v.lyrics);
            // The slower decode and duration checks run only for the first two sets of each base.
            if (s < 2) {
                EXPECT_EQ(decodedAudioMd5(path), md5);
                EXPECT_DOUBLE_EQ(probeDuration(path), duration);
            }
            outputs << path;
            // expected runs parallel to outputs, so view i is checked against the values written
            // to file i.
            expected.push_back(&v);
        }
    }

    const std::vector<QJsonObject> views = toolViews(outputs);
    for (int i = 0; i < outputs.size(); ++i) {
        SCOPED_TRACE(QFileInfo(outputs[i]).fileName().toStdString());
        const Values& v = *expected[i];
        for (const char* tool : {"mutagen", "eyed3"}) {
            SCOPED_TRACE(tool);
            const QJsonObject t = views[i][tool].toObject();
            // A null view turns into an empty object, so both tools must find an ID3v2 tag in
            // every output.
            ASSERT_FALSE(t.isEmpty());
            ASSERT_FALSE(t.contains("error")) << t["error"].toString().toStdString();
            // The written tag is always version 2.3, even over the version 2.4 tag of the eyeD3
            // base.
            EXPECT_EQ(t["version"].toInt(), 3);
            EXPECT_EQ(t["Title"].toString(), v.title);
            EXPECT_EQ(t["Artist"].toString(), v.artist);
            EXPECT_EQ(t["Album"].toString(), v.album);
            EXPECT_EQ(t["Year"].toString(), v.year);
            EXPECT_EQ(t["Comment"].toString(), v.comment);
            EXPECT_EQ(t["Track"].toString(), v.track);
            EXPECT_EQ(t["OriginalArtist"].toString(), v.original);
            EXPECT_EQ(t["Copyright"].toString(), v.copyright);
            EXPECT_EQ(t["EncodedBy"].toString(), v.encodedBy);
            EXPECT_EQ(t["Lyrics"].toString(), v.lyrics);
            // Characters outside ASCII are percent-encoded in a URL.
            EXPECT_EQ(t["LinkTo"].toString(), QString(v.link).replace(QString::fromUtf8("ä"), "%C3%A4"));
            if (QString(tool) == "mutagen") {
                QStringList genres;
                for (const auto& g : t["Genres"].toArray())
                    genres << g.toString();
                // mutagen must list the free text alone: genre 17 with text "Rock" gives just
                // ["Rock"], and no text gives an empty list.
                EXPECT_EQ(genres, v.genreText.isEmpty() ? QStringList{} : QStringList{v.genreText});
            } else {
                // A free text that names no genre gives no genre number.
                EXPECT_EQ(t["GenreId"].toInt(), v.genre == 255 ? -1 : int(v.genre));
                EXPECT_EQ(t["GenreName"].toString(), v.genreText);
            }
        }
    }
}

TEST(ToolInterop, ToolsReadOurID3v1)
{
    const QString dir = testenv::freshDir(QStringLiteral("interop-v1"));
    QStringList files;
    struct Values {
        QString title, artist, comment;
        uint8_t track, genre;
    };
    // The second set has a comment of exactly 28 characters, the room left beside a track number.
    // The third has track 0 and a comment longer than 28 characters.
    const std::vector<Values> sets = {
        {"Title", "Artist", "Comment", 3, 17},
        {QString::fromUtf8("Tïtle ÄÖÜ"), "  Blanks  ", "A comment that is exactly 28", 0, 255},
        {"Long comment", "", "A comment of thirty bytes ok.", 0, 8},
    };
    for (size_t i = 0; i < sets.size(); ++i) {
        const QString path = dir + QStringLiteral("/v1-%1.mp3").arg(i);
        // The sets cycle through the audio variants that makeMp3 offers.
        makeMp3(path, int(i % kMp3Variants));
        const QByteArray before = readFile(path);
        cMP3ID3v1 tag;
        tag.setMP3File(path);
        tag.setTitle(sets[i].title);
        tag.setArtist(sets[i].artist);
        tag.setAlbum("Album");
        tag.setYear("2020");
        tag.setComment(sets[i].comment);
        tag.setTrack(sets[i].track);
        tag.setGenre(sets[i].genre);
        tag.Update();
        const QByteArray after = readFile(path);
        // The ID3v1 tag is appended as exactly 128 bytes, and the file before it stays untouched.
        EXPECT_EQ(after.left(before.size()), before);
        EXPECT_EQ(after.size(), before.size() + 128);
        files << path;
    }
    const std::vector<QJsonObject> views = toolViews(files);
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        expectAgrees(files[i], views[i]);
        const QJsonObject m = views[i]["mutagenV1"].toObject();
        // The title is compared without surrounding blanks, while the comment must come back
        // exactly as set.
        EXPECT_EQ(m["Title"].toString(), sets[i].title.trimmed());
        EXPECT_EQ(m["Comment"].toString(), sets[i].comment);
    }
}
