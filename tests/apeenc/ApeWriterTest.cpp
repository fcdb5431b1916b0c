// ApeWriter's contract: tags, refusal of bad input, cancel and clean-up.
#include <gtest/gtest.h>

#include "ApeTestTools.h"
#include "components/apeenc/ApeWriter.h"
#include "support/ApeSignals.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <atomic>

using app::ape::ApeTags;
using app::ape::ApeWriter;

namespace {

// Runs ffprobe to print the container's format tags as JSON and returns the "tags" object under
// "format". A run that does not finish within 60 s or exits non-zero gives an empty object, so
// callers cannot tell a failed probe from a file without tags.
QJsonObject ffprobeTags(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {"-v", "error", "-show_entries", "format_tags", "-of", "json", path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // Output that is not JSON gives a null document whose object() is empty, so the chain still
    // ends in an empty object rather than failing.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object()["format"].toObject()["tags"].toObject();
}

TEST(ApeTags, SevenTextsReadBackByFfprobe)
{
    // The last argument is the length, and later tests pass the same count to write(). Here it is
    // a tone at 44100 Hz in two channels.
    const auto pcm = apesignals::generate(apesignals::Kind::Tone, 44100, 2, 30000);
    const QString path = testenv::freshDir(QStringLiteral("tags")) + QStringLiteral("/tags.ape");
    // The aggregate order is title, artist, album, year, comment, genre, track, as the checks
    // below read them back. The accented title checks that non-ASCII text survives the tag round
    // trip.
    const ApeTags tags{QStringLiteral("Títle – ünïcode"), QStringLiteral("The Artist"), QStringLiteral("An Album"),
                       QStringLiteral("1999"), QStringLiteral("A longer comment, with punctuation!"),
                       QStringLiteral("Rock"), QStringLiteral("7")};
    ASSERT_EQ(apetest::encodeFile(path, pcm, 44100, 2, 1, tags), QString());

    // ffprobe reports each item under the key the writer used, so the keys checked here are the
    // writer's item names.
    const QJsonObject read = ffprobeTags(path);
    EXPECT_EQ(read["Title"].toString(), tags.title);
    EXPECT_EQ(read["Artist"].toString(), tags.artist);
    EXPECT_EQ(read["Album"].toString(), tags.album);
    EXPECT_EQ(read["Year"].toString(), tags.year);
    EXPECT_EQ(read["Comment"].toString(), tags.comment);
    EXPECT_EQ(read["Genre"].toString(), tags.genre);
    EXPECT_EQ(read["Track"].toString(), tags.track);

    // The tag does not disturb the audio.
    const apetest::Decoded dec = apetest::decodeWithFfmpeg(path);
    ASSERT_EQ(dec.error, QString());
    // firstMismatch gives -1 only when every decoded sample equals the input, so the encoding
    // stays lossless with the tag appended after the audio.
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);
}

TEST(ApeTags, EmptyTextsWriteNoTagAndOnlyTheGivenItems)
{
    const auto pcm = apesignals::generate(apesignals::Kind::Music, 22050, 1, 30000);
    const QString dir = testenv::freshDir(QStringLiteral("notag"));

    ASSERT_EQ(apetest::encodeFile(dir + "/none.ape", pcm, 22050, 1, 2, ApeTags{}), QString());
    QFile f(dir + "/none.ape");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "APETAGEX" is the signature every APE tag header and footer carries. Its absence anywhere in
    // the file shows that all-empty texts append no tag block at all.
    EXPECT_FALSE(f.readAll().contains("APETAGEX"));
    EXPECT_TRUE(ffprobeTags(dir + "/none.ape").isEmpty());
    const apetest::Decoded dec = apetest::decodeWithFfmpeg(dir + "/none.ape");
    ASSERT_EQ(dec.error, QString());
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);

    ApeTags some;
    some.genre = QStringLiteral("Jazz");
    ASSERT_EQ(apetest::encodeFile(dir + "/some.ape", pcm, 22050, 1, 2, some), QString());
    const QJsonObject read = ffprobeTags(dir + "/some.ape");
    // The key list being exactly {"Genre"} shows that empty fields produce no items, not items
    // with empty values.
    EXPECT_EQ(read.keys(), QStringList{QStringLiteral("Genre")});
    EXPECT_EQ(read["Genre"].toString(), QStringLiteral("Jazz"));
}

// One parameter set that open() must refuse. `what` labels the case in failure output.
struct BadOpen {
    const char* what;
    int rate, channels, bits, level;
};

TEST(ApeWriterErrors, OpenRefusesBadFormatsWithAClearText)
{
    // The refused values are bits other than 16, channels outside 1 and 2, levels outside 0 to 4,
    // and rates of zero or below. Other tests open successfully with 1 or 2 channels and levels 0,
    // 1, 2 and 4.
    const BadOpen cases[] = {
        {"8 bits", 44100, 2, 8, 0},       {"24 bits", 44100, 2, 24, 0},  {"no channels", 44100, 0, 16, 0},
        {"3 channels", 44100, 3, 16, 0}, {"level -1", 44100, 2, 16, -1}, {"level 5", 44100, 2, 16, 5},
        {"rate 0", 0, 2, 16, 0},          {"negative rate", -8000, 1, 16, 0},
    };
    const QString dir = testenv::freshDir(QStringLiteral("badopen"));
    for (const BadOpen& c : cases) {
        // A fresh writer for each case keeps one refusal from leaving state that affects the next.
        ApeWriter w;
        QString error;
        const QString path = dir + QStringLiteral("/x.ape");
        EXPECT_FALSE(w.open(path, c.rate, c.channels, c.bits, c.level, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
        int16_t s[2] = {1, 2};
        // After a refused open the writer holds no file, so write() must fail instead of writing
        // somewhere.
        EXPECT_FALSE(w.write(s, 1, &error)) << c.what << ": write after a refused open";
    }
    // The texts name the problem.
    ApeWriter w;
    QString error;
    // One writer takes several refused opens in a row. Each call overwrites `error`, so each check
    // sees only its own text.
    w.open(dir + "/x.ape", 44100, 2, 24, 0, &error);
    EXPECT_TRUE(error.contains(QLatin1String("16-bit"))) << error.toStdString();
    w.open(dir + "/x.ape", 44100, 3, 16, 0, &error);
    EXPECT_TRUE(error.contains(QLatin1String("channels"))) << error.toStdString();
    w.open(dir + "/x.ape", 44100, 2, 16, 7, &error);
    EXPECT_TRUE(error.contains(QLatin1String("level"))) << error.toStdString();
    w.open(dir + "/x.ape", -5, 2, 16, 0, &error);
    EXPECT_TRUE(error.contains(QLatin1String("rate"))) << error.toStdString();
    // Null error pointers are allowed.
    EXPECT_FALSE(w.open(dir + "/x.ape", 44100, 2, 8, 0, nullptr));
}

TEST(ApeWriterErrors, UnwritablePathAndCallsOutOfOrder)
{
    ApeWriter w;
    QString error;
    const QString missingFolder = testenv::freshDir(QStringLiteral("order")) + QStringLiteral("/no-such-folder");
    // The refusal text must name the missing folder, and open() must not create that folder to
    // make the write possible.
    EXPECT_FALSE(w.open(missingFolder + QStringLiteral("/x.ape"), 44100, 2, 16, 0, &error));
    EXPECT_TRUE(error.contains(QLatin1String("no-such-folder"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_FALSE(w.open(QString(), 44100, 2, 16, 0, &error));

    int16_t s[2] = {0, 0};
    error.clear();
    // write() and finish() without a successful open fail and explain why, rather than silently
    // doing nothing.
    EXPECT_FALSE(w.write(s, 1, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(w.finish(ApeTags{}, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString path = testenv::freshDir(QStringLiteral("order")) + QStringLiteral("/x.ape");
    ASSERT_TRUE(w.open(path, 44100, 2, 16, 0, &error));
    // A second open while a file is being written is refused, and the first file stays open for
    // the calls that follow.
    EXPECT_FALSE(w.open(path, 44100, 2, 16, 0, &error)) << "second open while writing";
    // A null buffer is refused when it claims samples, but a zero count is accepted as a no-op.
    EXPECT_FALSE(w.write(nullptr, 5, &error));
    EXPECT_TRUE(w.write(nullptr, 0, &error));
    w.cancel();
}

TEST(ApeWriterErrors, ZeroLengthInputIsRefusedAndLeavesNoFile)
{
    // The format cannot hold a file without frames: decoders refuse to open
    // one. finish() reports it instead of leaving an unplayable file.
    const QString path = testenv::freshDir(QStringLiteral("empty")) + QStringLiteral("/empty.ape");
    ApeWriter w;
    QString error;
    ASSERT_TRUE(w.open(path, 44100, 2, 16, 1, &error));
    EXPECT_TRUE(w.write(nullptr, 0, &error));
    // Zero frames cannot form a playable file, so finish() refuses and removes the file that
    // open() created.
    EXPECT_FALSE(w.finish(ApeTags{}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("no audio"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ApeWriterCancel, CancelAndDestructionRemoveThePartialFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("cancel"));
    const auto pcm = apesignals::generate(apesignals::Kind::Noise, 44100, 2, 200000);
    QString error;
    {
        ApeWriter w;
        ASSERT_TRUE(w.open(dir + "/a.ape", 44100, 2, 16, 0, &error));
        // 200000 frames are enough for at least one frame to reach the disk, so the file exists
        // before cancel().
        ASSERT_TRUE(w.write(pcm.data(), 200000, &error)); // at least one frame reached the file
        EXPECT_TRUE(QFile::exists(dir + "/a.ape"));
        w.cancel();
        EXPECT_FALSE(QFile::exists(dir + "/a.ape"));
        // A second cancel() has nothing left to remove. finish() afterwards fails because no file
        // is open.
        w.cancel(); // harmless twice
        EXPECT_FALSE(w.finish(ApeTags{}, &error));

        // The writer can be used again after cancel.
        ASSERT_TRUE(w.open(dir + "/b.ape", 44100, 2, 16, 0, &error));
        ASSERT_TRUE(w.write(pcm.data(), 1000, &error));
        ASSERT_TRUE(w.finish(ApeTags{}, &error));
    }
    // A finished file survives the writer's destruction, unlike the unfinished one below.
    EXPECT_TRUE(QFile::exists(dir + "/b.ape"));
    {
        ApeWriter w;
        ASSERT_TRUE(w.open(dir + "/c.ape", 44100, 2, 16, 0, &error));
        ASSERT_TRUE(w.write(pcm.data(), 1000, &error));
    } // destroyed unfinished
    // Destroying a writer that was never finished removes its partial file, just as cancel() does.
    EXPECT_FALSE(QFile::exists(dir + "/c.ape"));
}

TEST(ApeWriterCancel, AnAbortFlagStopsTheFrameBeingEncodedAndRemovesTheFile)
{
    // A frame of the slowest level holds 27 s of audio: an abort must not wait for it.
    const QString dir = testenv::freshDir(QStringLiteral("abort"));
    const auto pcm = apesignals::generate(apesignals::Kind::Noise, 44100, 2, 300000);
    // The flag is set before any open, so each run is aborted at its first check. It is declared
    // before the writer, so it outlives the pointer the writer holds.
    std::atomic<bool> abort{true};
    QString error;
    ApeWriter w;
    w.setAbortFlag(&abort);
    for (const int level : {0, 4}) {
        SCOPED_TRACE(level);
        const QString path = dir + QStringLiteral("/l%1.ape").arg(level);
        ASSERT_TRUE(w.open(path, 44100, 2, 16, level, &error));
        // Level 0 fills a frame here; level 4 gets to encode its frame in finish().
        const bool written = w.write(pcm.data(), 300000, &error);
        EXPECT_FALSE(written && w.finish(ApeTags{}, &error));
        EXPECT_TRUE(error.contains(QLatin1String("aborted"))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
    // Without the flag set the same writer completes a file.
    abort = false;
    ASSERT_TRUE(w.open(dir + "/ok.ape", 44100, 2, 16, 4, &error));
    ASSERT_TRUE(w.write(pcm.data(), 300000, &error));
    ASSERT_TRUE(w.finish(ApeTags{}, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir + "/ok.ape"));
}

} // namespace
