// APE output through the project's own encoder.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ConverterApeOutput, DecodesBackToTheSameSamplesWithRangeAndTags)
{
    const QString dir = testenv::freshDir(QStringLiteral("ape"));
    fixtures::WavSpec spec;
    spec.seconds = 4;
    spec.noise = true;
    const QString src = fixtures::makeWav(dir, QStringLiteral("src.wav"), spec);
    const QByteArray original = fixtures::decodePcm16(src);
    app::cAudioConverter c;
    // Destination format 6 is APE output.
    c.setDestinationFormat(6);
    // The same converter is reused for levels 0 to 4, so the range and title are set again in each
    // round.
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        c.SetAPELevel(level);
        c.setTagTitle(QStringLiteral("Level %1").arg(level));
        c.setRangeStart(1);
        c.setRangeLength(2);
        const QString out = dir + QStringLiteral("/l%1.ape").arg(level);
        const convtest::Event e = convtest::convert(c, src, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const fixtures::Probe p = fixtures::probe(out);
        EXPECT_EQ(p.codecName, QStringLiteral("ape"));
        EXPECT_EQ(p.sampleRate, 44100);
        EXPECT_EQ(p.channels, 2);
        EXPECT_EQ(p.tags.value("title"), QStringLiteral("Level %1").arg(level));
        // The source is 16-bit stereo at 44100 Hz, 4 bytes per frame: a start of 1 s skips 44100 ×
        // 4 bytes and 2 s take 2 × 44100 × 4, and the decoded APE must equal that slice byte for
        // byte.
        EXPECT_TRUE(fixtures::decodePcm16(out) == original.mid(44100 * 4, 2 * 44100 * 4));
    }
    // Level 5 is outside 0 to 4 and must fail with an unsupported-format error and exact text.
    c.SetAPELevel(5);
    const convtest::Event e = convtest::convert(c, src, dir + QStringLiteral("/bad.ape"));
    EXPECT_EQ(e.name, QStringLiteral("Error"));
    EXPECT_EQ(e.value, app::conv::kErrUnsupportedFormat) << e.text.toStdString();
    EXPECT_EQ(e.text, QStringLiteral("APE compression level must be 0 to 4, not 5"));
    // Neither the output nor any ".part" temporary file may be left in the folder.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/bad.ape")));
    EXPECT_FALSE(convtest::filesIn(dir).join(QLatin1Char(' ')).contains(QLatin1String(".part")))
        << convtest::filesIn(dir).join(QLatin1Char(' ')).toStdString();
}

TEST(ConverterApeOutput, TheSevenTextsGoIntoAnApeV2Tag)
{
    const QString dir = testenv::freshDir(QStringLiteral("ape-tags"));
    fixtures::WavSpec spec;
    spec.seconds = 1;
    const QString src = fixtures::makeWav(dir, QStringLiteral("src.wav"), spec);
    app::cAudioConverter c;
    c.setDestinationFormat(6);
    c.SetAPELevel(1);
    c.setTagTitle(QStringLiteral("Harbour Bells"));
    c.setTagArtist(QStringLiteral("Åsa Lind"));
    c.setTagAlbum(QStringLiteral("Quay"));
    c.setTagYear(QStringLiteral("2008"));
    c.setTagComment(QStringLiteral("remastered"));
    c.setTagGenre(QStringLiteral("Folk"));
    c.setTagTrack(QStringLiteral("9"));
    const QString out = dir + QStringLiteral("/t.ape");
    ASSERT_EQ(convtest::convert(c, src, out).name, QStringLiteral("Done"));

    const fixtures::Probe p = fixtures::probe(out);
    EXPECT_EQ(p.tags.value("title"), QStringLiteral("Harbour Bells"));
    EXPECT_EQ(p.tags.value("artist"), QStringLiteral("Åsa Lind"));
    EXPECT_EQ(p.tags.value("album"), QStringLiteral("Quay"));
    EXPECT_EQ(p.tags.value("year"), QStringLiteral("2008"));
    EXPECT_EQ(p.tags.value("comment"), QStringLiteral("remastered"));
    EXPECT_EQ(p.tags.value("genre"), QStringLiteral("Folk"));
    EXPECT_EQ(p.tags.value("track"), QStringLiteral("9"));

    // A second reader confirms the container kind and the seven capitalised APEv2 keys with their
    // exact values.
    const fixtures::MutagenTags m = fixtures::mutagenTags(out);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.kind, QStringLiteral("MonkeysAudio"));
    const QMap<QString, QString> expected{{"Title", "Harbour Bells"}, {"Artist", "Åsa Lind"}, {"Album", "Quay"},
                                          {"Year", "2008"},           {"Comment", "remastered"}, {"Genre", "Folk"},
                                          {"Track", "9"}};
    EXPECT_EQ(m.tags, expected);

    // And the control reads them back.
    ASSERT_EQ(c.LoadSourceInfo(out), 0);
    c.LoadSourceTags(out);
    EXPECT_EQ(c.TagArtist(), QStringLiteral("Åsa Lind"));
    EXPECT_EQ(c.TagYear(), QStringLiteral("2008"));
    EXPECT_EQ(c.TagTrack(), QStringLiteral("9"));
}
