// A second, independent decoder: the Java decoder of libjmac-java verifies
// the files (frame data and the MD5 over data, header and seek table) and
// decodes them to the same samples. Each call starts a JVM, so this runs on
// a subset: every level once plus the special layouts.
#include <gtest/gtest.h>

#include "ApeTestTools.h"
#include "support/ApeSignals.h"
#include "support/TestEnv.h"

#include <QFile>

using apesignals::Kind;

namespace {

struct JmacCase {
    const char* name;
    Kind kind;
    int rate;
    int channels;
    size_t frames;
    int level;
    bool equalChannels;
};

const JmacCase kCases[] = {
    {"music_stereo_fast", Kind::Music, 44100, 2, 80001, 0, false},
    {"music_stereo_normal", Kind::Music, 44100, 2, 80001, 1, false},
    {"music_mono_high", Kind::Music, 22050, 1, 44101, 2, false},
    {"noise_stereo_extra_high", Kind::Noise, 48000, 2, 30001, 3, false},
    {"music_stereo_insane", Kind::Music, 32000, 2, 64003, 4, false},
    {"two_frames_stereo_normal", Kind::Tone, 16000, 2, 73728 + 999, 1, false},
    {"silence_mono_fast", Kind::Silence, 8000, 1, 12345, 0, false},
    {"equal_channels_high", Kind::Music, 44100, 2, 50000, 2, true},
};

void PrintTo(const JmacCase& c, std::ostream* os)
{
    *os << c.name;
}

class Jmac : public ::testing::TestWithParam<JmacCase> {};

TEST_P(Jmac, VerifiesAndDecodesExactly)
{
    ASSERT_FALSE(apetest::jmacJar().isEmpty()) << apetest::kJmacMissing;
    const JmacCase& c = GetParam();
    std::vector<int16_t> pcm = apesignals::generate(c.kind, c.rate, c.channels, c.frames, 5);
    if (c.equalChannels)
        for (size_t i = 0; i + 1 < pcm.size(); i += 2)
            pcm[i + 1] = pcm[i];
    const QString dir = testenv::freshDir(QStringLiteral("jmac"));
    const QString ape = dir + QStringLiteral("/in.ape");
    const app::ape::ApeTags tags{QStringLiteral("Title"), QStringLiteral("Artist"), {}, {}, {}, {}, {}};
    ASSERT_EQ(apetest::encodeFile(ape, pcm, c.rate, c.channels, c.level, tags), QString());

    EXPECT_EQ(apetest::jmacVerifyProblems(ape), QString());
    const apetest::Decoded dec = apetest::decodeWithJmac(ape, dir + QStringLiteral("/out.wav"));
    ASSERT_EQ(dec.error, QString());
    EXPECT_EQ(dec.rate, c.rate);
    EXPECT_EQ(dec.channels, c.channels);
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);
}

std::string caseName(const ::testing::TestParamInfo<JmacCase>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Subset, Jmac, ::testing::ValuesIn(kCases), caseName);

// The check itself must be able to fail: a file with one flipped data bit
// is reported.
TEST(JmacCheck, ReportsACorruptedFile)
{
    ASSERT_FALSE(apetest::jmacJar().isEmpty()) << apetest::kJmacMissing;
    const auto pcm = apesignals::generate(Kind::Music, 44100, 2, 40000, 9);
    const QString ape = testenv::freshDir(QStringLiteral("jmacbad")) + QStringLiteral("/bad.ape");
    ASSERT_EQ(apetest::encodeFile(ape, pcm, 44100, 2, 1), QString());
    QFile f(ape);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_NE(apetest::jmacVerifyProblems(ape), QString());
}

} // namespace
