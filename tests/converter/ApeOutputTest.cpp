// APE output through the project's own encoder, once that encoder is part of the build.
#if __has_include("components/apeenc/ApeWriter.h")
#include "components/converter/cAudioConverter.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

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
    c.setDestinationFormat(6);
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
        EXPECT_TRUE(fixtures::decodePcm16(out) == original.mid(44100 * 4, 2 * 44100 * 4));
    }
    c.SetAPELevel(5);
    const convtest::Event e = convtest::convert(c, src, dir + QStringLiteral("/bad.ape"));
    EXPECT_EQ(e.name, QStringLiteral("Error"));
}
#endif
