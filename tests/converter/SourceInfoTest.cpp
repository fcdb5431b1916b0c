// Reading a source file's format, length and tags.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

#include <QFile>
#include <gtest/gtest.h>

using app::cAudioConverter;

namespace {

// Only the length is set. The first test shows the default spec is 44100 Hz, stereo, 16-bit.
QString sourceWav(const QString& dir, double seconds = 2.0)
{
    fixtures::WavSpec spec;
    spec.seconds = seconds;
    return fixtures::makeWav(dir, QStringLiteral("src.wav"), spec);
}

// Copies the first bytes of from into to, making a truncated copy. It returns an empty path if
// either file cannot be opened, and callers that check test for isEmpty.
QString cut(const QString& from, const QString& to, qint64 bytes)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    // out closes when the function returns, so the cut file is complete before the caller reads
    // it.
    out.write(in.read(bytes));
    return to;
}

} // namespace

// PCM WAV at 8, 16 and 24 bits is checked to the exact millisecond. ffmpeg encodes to MP3, Ogg,
// WMA, FLAC and IMA ADPCM get tolerances of up to 60 ms, and the lossy and ADPCM files are
// expected to report 16 bits.
TEST(ConverterSourceInfo, ReportsRateChannelsBitsAndLengthOfEachKindOfFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("probe"));
    const QString wav = sourceWav(dir);
    fixtures::WavSpec mono8;
    mono8.sampleRate = 22050;
    mono8.channels = 1;
    mono8.bits = 8;
    mono8.seconds = 1.5;
    fixtures::WavSpec hi24;
    hi24.sampleRate = 48000;
    hi24.bits = 24;
    hi24.seconds = 1.0;
    const QString wav24 = fixtures::makeWav(dir, QStringLiteral("hi24.wav"), hi24);

    struct Case {
        QString path;
        int rate, channels, bits;
        int durationMs, toleranceMs;
    };
    const Case cases[] = {
        {wav, 44100, 2, 16, 2000, 0},
        {fixtures::makeWav(dir, QStringLiteral("mono8.wav"), mono8), 22050, 1, 8, 1500, 0},
        {wav24, 48000, 2, 24, 1000, 0},
        {fixtures::encode(wav, dir + QStringLiteral("/a.mp3"), {"-c:a", "libmp3lame", "-b:a", "128k"}), 44100, 2, 16,
         2000, 60},
        {fixtures::encode(wav, dir + QStringLiteral("/a.ogg"), {"-c:a", "libvorbis"}), 44100, 2, 16, 2000, 10},
        {fixtures::encode(wav, dir + QStringLiteral("/a.wma"), {"-c:a", "wmav2"}), 44100, 2, 16, 2000, 60},
        {fixtures::encode(wav24, dir + QStringLiteral("/a.flac"), {"-c:a", "flac"}), 48000, 2, 24, 1000, 10},
        {fixtures::encode(wav, dir + QStringLiteral("/ima.wav"), {"-c:a", "adpcm_ima_wav"}), 44100, 2, 16, 2000, 30},
    };
    cAudioConverter c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path.toStdString());
        ASSERT_FALSE(k.path.isEmpty());
        // LoadSourceInfo answers 0 on success, and the same converter loads each file in turn.
        ASSERT_EQ(c.LoadSourceInfo(k.path), 0);
        EXPECT_EQ(c.SrcSamplesPerSec(), k.rate);
        EXPECT_EQ(c.SrcChannels(), k.channels);
        EXPECT_EQ(c.SrcBitsPerSample(), k.bits);
        EXPECT_NEAR(c.SrcDuration(), k.durationMs, k.toleranceMs);
    }
}

// The good WAV is loaded before each bad input, so zeros after the failure prove that the values
// were cleared, not merely never set. The bad inputs are a 30-byte cut WAV, a text file, an empty
// .mp3, a missing path and a directory.
TEST(ConverterSourceInfo, UnreadableFilesAnswerNonZeroAndClearTheValues)
{
    const QString dir = testenv::freshDir(QStringLiteral("probe-bad"));
    const QString wav = sourceWav(dir);
    const QString headerOnly = cut(wav, dir + QStringLiteral("/header.wav"), 30);
    const QString text = dir + QStringLiteral("/notes.txt");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("just some words, no audio\n");
    t.close();
    const QString empty = dir + QStringLiteral("/empty.mp3");
    QFile(empty).open(QIODevice::WriteOnly);

    cAudioConverter c;
    for (const QString& bad : {headerOnly, text, empty, dir + QStringLiteral("/missing.wav"), dir}) {
        SCOPED_TRACE(bad.toStdString());
        ASSERT_EQ(c.LoadSourceInfo(wav), 0);
        EXPECT_NE(c.LoadSourceInfo(bad), 0);
        EXPECT_EQ(c.SrcSamplesPerSec(), 0);
        EXPECT_EQ(c.SrcChannels(), 0);
        EXPECT_EQ(c.SrcDuration(), 0);
    }
}

// The cut keeps a 44-byte header plus 352800 data bytes. At 44100 frames of 4 bytes each (16-bit
// stereo), one second is 176400 bytes, so the data covers 2 s and SrcDuration must report about
// 2000 ms.
TEST(ConverterSourceInfo, TruncatedFileOpensWithWhatItHoldsButDoesNotConvert)
{
    const QString dir = testenv::freshDir(QStringLiteral("probe-cut"));
    const QString wav = sourceWav(dir, 4.0);
    // Half of the samples are gone; the header still promises four seconds.
    const QString half = cut(wav, dir + QStringLiteral("/half.wav"), 44 + 2 * 44100 * 4);
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/full.mp3"), {"-c:a", "libmp3lame", "-b:a", "128k"});
    const QString halfMp3 = cut(mp3, dir + QStringLiteral("/half.mp3"), QFile(mp3).size() / 2);

    cAudioConverter c;
    ASSERT_EQ(c.LoadSourceInfo(half), 0);
    EXPECT_EQ(c.SrcSamplesPerSec(), 44100);
    EXPECT_NEAR(c.SrcDuration(), 2000, 1);

    const QString out = testenv::freshDir(QStringLiteral("probe-cut-out"));
    // Converting the half WAV or the half MP3 must fail with kErrSourceDamaged and a message
    // saying "truncated", and must leave no output file.
    for (const QString& source : {half, halfMp3}) {
        SCOPED_TRACE(source.toStdString());
        const convtest::Event e = convtest::convert(c, source, out + QStringLiteral("/x.wav"));
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, app::conv::kErrSourceDamaged);
        EXPECT_TRUE(e.text.contains(QStringLiteral("truncated")));
        EXPECT_TRUE(convtest::filesIn(out).isEmpty()) << convtest::filesIn(out).join(' ').toStdString();
    }
}

TEST(ConverterSourceInfo, ASourceShortOfAnExactLengthFailsHoweverLittleIsMissing)
{
    // Two minutes: the old allowance of 0.5 % would have let 0.6 s go missing.
    const QString dir = testenv::freshDir(QStringLiteral("probe-short"));
    // At 8000 Hz, mono, 16-bit, one second is 16000 bytes. Cutting 8800 bytes therefore removes
    // 0.55 s, and cutting 2 bytes removes exactly one sample.
    fixtures::WavSpec spec;
    spec.sampleRate = 8000;
    spec.channels = 1;
    spec.seconds = 120;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("long.wav"), spec);
    const qint64 size = QFile(wav).size();
    const QString aiff = dir + QStringLiteral("/long.aiff");
    const QString flac = dir + QStringLiteral("/long.flac");
    ASSERT_TRUE(fixtures::sox({wav, aiff}).ok());
    ASSERT_TRUE(fixtures::sox({wav, flac}).ok());
    const qint64 aiffSize = QFile(aiff).size();
    const qint64 flacSize = QFile(flac).size();
    // An MP3 without an index holds no length, only an estimate from its bit rate.
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/plain.mp3"),
                                         {"-c:a", "libmp3lame", "-b:a", "32k", "-write_xing", "0"});
    ASSERT_FALSE(mp3.isEmpty());

    struct Case {
        const char* what;
        QString source;
        bool fails;
    };
    // For FLAC, flacSize * 3 / 1000 bytes is 0.3 % of the file.
    const Case cases[] = {
        {"WAV missing its last 0.55 s", cut(wav, dir + QStringLiteral("/a.wav"), size - 8800), true},
        {"WAV missing its last sample", cut(wav, dir + QStringLiteral("/b.wav"), size - 2), true},
        {"AIFF missing its last 0.55 s", cut(aiff, dir + QStringLiteral("/c.aiff"), aiffSize - 8800), true},
        {"FLAC missing its last 0.3 %", cut(flac, dir + QStringLiteral("/d.flac"), flacSize - flacSize * 3 / 1000), true},
        {"whole WAV", wav, false},
        {"MP3 without an index, cut in half", cut(mp3, dir + QStringLiteral("/e.mp3"), QFile(mp3).size() / 2), false},
    };
    const QString out = testenv::freshDir(QStringLiteral("probe-short-out"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_FALSE(k.source.isEmpty());
        // A fresh converter for each case, with WAV output at the source's own 8000 Hz, mono,
        // 16-bit.
        cAudioConverter c;
        c.setDestinationFormat(1);
        c.SetWAVFormat(app::WavFormatSettings{8000, 1, 16});
        const QString dest = out + QStringLiteral("/x.wav");
        // Removes the previous case's output, so filesIn shows only this case's result.
        QFile::remove(dest);
        const convtest::Event e = convtest::convert(c, k.source, dest);
        if (k.fails) {
            EXPECT_EQ(e.name, QStringLiteral("Error"));
            EXPECT_EQ(e.value, app::conv::kErrSourceDamaged) << e.text.toStdString();
            EXPECT_TRUE(e.text.contains(QStringLiteral("truncated"))) << e.text.toStdString();
            EXPECT_TRUE(convtest::filesIn(out).isEmpty()) << convtest::filesIn(out).join(' ').toStdString();
        } else {
            EXPECT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
            EXPECT_EQ(convtest::filesIn(out), QStringList{QStringLiteral("x.wav")});
        }
    }
    // What an estimate-only MP3 holds is converted: about half of two minutes.
    EXPECT_NEAR(fixtures::probe(out + QStringLiteral("/x.wav")).duration, 60.0, 2.0);
}

// The second load must replace every value with b's: 32000 Hz, the default two channels and 1000
// ms. CloseSourceInfo then resets the rate to 0.
TEST(ConverterSourceInfo, ANewFileReplacesTheOpenOne)
{
    const QString dir = testenv::freshDir(QStringLiteral("probe-two"));
    fixtures::WavSpec a;
    a.sampleRate = 8000;
    a.channels = 1;
    a.seconds = 3;
    fixtures::WavSpec b;
    b.sampleRate = 32000;
    b.seconds = 1;
    cAudioConverter c;
    ASSERT_EQ(c.LoadSourceInfo(fixtures::makeWav(dir, QStringLiteral("a.wav"), a)), 0);
    ASSERT_EQ(c.LoadSourceInfo(fixtures::makeWav(dir, QStringLiteral("b.wav"), b)), 0);
    EXPECT_EQ(c.SrcSamplesPerSec(), 32000);
    EXPECT_EQ(c.SrcChannels(), 2);
    EXPECT_EQ(c.SrcDuration(), 1000);
    c.CloseSourceInfo();
    EXPECT_EQ(c.SrcSamplesPerSec(), 0);
}

// ffmpeg writes the same seven texts as ID3v2.3, Vorbis comments, ASF attributes, a WAV tag chunk
// and FLAC comments. Each must read back unchanged, including the non-ASCII artist.
TEST(ConverterSourceInfo, ReadsTheSevenTagTextsFromEveryTagKind)
{
    const QString dir = testenv::freshDir(QStringLiteral("tags"));
    const QString wav = sourceWav(dir, 1.0);
    const QMap<QString, QString> tags{{"title", "Night Train"}, {"artist", "The Äntlers"}, {"album", "Rails"},
                                      {"date", "1999"},          {"comment", "first take"}, {"genre", "Jazz"},
                                      {"track", "7"}};
    const QString files[] = {
        fixtures::encode(wav, dir + QStringLiteral("/id3.mp3"), {"-c:a", "libmp3lame", "-id3v2_version", "3"}, tags),
        fixtures::encode(wav, dir + QStringLiteral("/vorbis.ogg"), {"-c:a", "libvorbis"}, tags),
        fixtures::encode(wav, dir + QStringLiteral("/asf.wma"), {"-c:a", "wmav2"}, tags),
        fixtures::encode(wav, dir + QStringLiteral("/info.wav"), {"-c:a", "pcm_s16le"}, tags),
        fixtures::encode(wav, dir + QStringLiteral("/comments.flac"), {"-c:a", "flac"}, tags),
    };
    cAudioConverter c;
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        ASSERT_FALSE(f.isEmpty());
        ASSERT_EQ(c.LoadSourceInfo(f), 0);
        c.LoadSourceTags(f);
        EXPECT_EQ(c.TagTitle(), QStringLiteral("Night Train"));
        EXPECT_EQ(c.TagArtist(), QStringLiteral("The Äntlers"));
        EXPECT_EQ(c.TagAlbum(), QStringLiteral("Rails"));
        EXPECT_EQ(c.TagYear(), QStringLiteral("1999"));
        EXPECT_EQ(c.TagComment(), QStringLiteral("first take"));
        EXPECT_EQ(c.TagGenre(), QStringLiteral("Jazz"));
        EXPECT_EQ(c.TagTrack(), QStringLiteral("7"));
    }
    // A file without tags empties the texts.
    ASSERT_EQ(c.LoadSourceInfo(wav), 0);
    // A tagless WAV loaded after tagged files must leave the texts empty, so no tag carries over
    // from the previous file.
    c.LoadSourceTags(wav);
    EXPECT_TRUE(c.TagTitle().isEmpty());
    EXPECT_TRUE(c.TagArtist().isEmpty());
}

// FormatTime takes seconds. 3725 = 3600 + 120 + 5 gives 01:02:05, and negative input gives
// 00:00:00.
TEST(ConverterSourceInfo, FormatTimeGivesHoursMinutesSeconds)
{
    cAudioConverter c;
    EXPECT_EQ(c.FormatTime(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(c.FormatTime(59), QStringLiteral("00:00:59"));
    EXPECT_EQ(c.FormatTime(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(c.FormatTime(-5), QStringLiteral("00:00:00"));
}
