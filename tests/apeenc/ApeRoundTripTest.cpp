// Lossless round trips through FFmpeg's APE decoder (with frame CRC checks
// on): every input of the table at every level decodes to exactly the
// samples that went in.
#include <gtest/gtest.h>

#include "ApeTestTools.h"
#include "components/apeenc/ApeFormat.h"
#include "support/ApeSignals.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>

using apesignals::Kind;

namespace {

struct Input {
    const char* name;
    Kind kind;
    int rate;
    int channels;
    size_t frames;
};

void PrintTo(const Input& in, std::ostream* os)
{
    *os << in.name;
}

std::vector<int16_t> makeInput(const Input& in)
{
    return apesignals::generate(in.kind, in.rate, in.channels, in.frames, in.frames);
}

// Lengths are deliberately not multiples of the frame length (73728 blocks
// for levels 0-2) unless the case is about the boundary.
const Input kInputs[] = {
    {"silence_stereo_44k", Kind::Silence, 44100, 2, 66150},
    {"tone_mono_8k", Kind::Tone, 8000, 1, 16001},
    {"tone_stereo_48k", Kind::Tone, 48000, 2, 48017},
    {"noise_stereo_44k", Kind::Noise, 44100, 2, 44101},
    {"noise_mono_16k", Kind::Noise, 16000, 1, 20800},
    {"music_stereo_44k", Kind::Music, 44100, 2, 132423},
    {"music_mono_22k", Kind::Music, 22050, 1, 44100},
    {"music_stereo_11k", Kind::Music, 11025, 2, 22051},
    {"one_sample_mono", Kind::Noise, 44100, 1, 1},
    {"one_sample_stereo", Kind::Noise, 32000, 2, 1},
    {"one_frame_exactly", Kind::Music, 8000, 1, 73728},
    {"frame_plus_one", Kind::Tone, 8000, 2, 73729},
    {"three_frames", Kind::Music, 24000, 1, 3 * 73728 + 5},
};

class RoundTrip : public ::testing::TestWithParam<std::tuple<Input, int>> {};

TEST_P(RoundTrip, FfmpegDecodesExactlyTheInput)
{
    const auto& [input, level] = GetParam();
    const std::vector<int16_t> pcm = makeInput(input);
    const QString path = testenv::freshDir(QStringLiteral("rt")) + QStringLiteral("/out.ape");
    // Odd write pieces exercise the frame buffering.
    ASSERT_EQ(apetest::encodeFile(path, pcm, input.rate, input.channels, level, {}, 4999), QString());

    const apetest::Decoded dec = apetest::decodeWithFfmpeg(path);
    ASSERT_EQ(dec.error, QString());
    EXPECT_EQ(dec.rate, input.rate);
    EXPECT_EQ(dec.channels, input.channels);
    EXPECT_EQ(dec.pcm.size(), pcm.size());
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Input, int>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_level" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(AllInputsAllLevels, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kInputs), ::testing::Range(0, 5)), caseName);

// Special frames: all-zero frames and frames whose channels are equal are
// stored in their short forms; mixing them with ordinary frames in one file
// must not disturb the others.
TEST(RoundTripSpecialFrames, SilentAndEqualChannelFramesBetweenOrdinaryOnes)
{
    const int rate = 8000;
    const size_t frameBlocks = app::ape::detail::blocksPerFrame(0);
    std::vector<int16_t> pcm;
    const auto music = apesignals::generate(Kind::Music, rate, 2, frameBlocks, 7);
    pcm.insert(pcm.end(), music.begin(), music.end());               // ordinary
    pcm.insert(pcm.end(), frameBlocks * 2, 0);                       // silent
    const auto mono = apesignals::generate(Kind::Music, rate, 1, frameBlocks, 8);
    for (int16_t s : mono) {                                         // left == right
        pcm.push_back(s);
        pcm.push_back(s);
    }
    pcm.insert(pcm.end(), music.begin(), music.begin() + 2001 * 2); // ordinary, short

    for (int level : {0, 2}) {
        const QString path = testenv::freshDir(QStringLiteral("special")) + QStringLiteral("/out.ape");
        ASSERT_EQ(apetest::encodeFile(path, pcm, rate, 2, level), QString());
        const apetest::Decoded dec = apetest::decodeWithFfmpeg(path);
        ASSERT_EQ(dec.error, QString()) << "level " << level;
        EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1) << "level " << level;
    }
}

// More frames than the seek table reserved at open: the frame data is moved
// once at finish and the table grown.
TEST(RoundTripLong, MoreFramesThanTheFirstSeekReservation)
{
    const int rate = 8000;
    const size_t frameBlocks = app::ape::detail::blocksPerFrame(0);
    const size_t frames = frameBlocks * (app::ape::detail::kInitialSeekEntries + 3) + 1234;
    std::vector<int16_t> pcm(frames, 0);
    // Mostly silence (cheap to code and decode), with a few clicks in every
    // other frame so those are ordinary frames.
    for (size_t f = 0; f * frameBlocks < frames; f += 2)
        for (size_t k = 0; k < 50 && f * frameBlocks + k * 997 < frames; ++k)
            pcm[f * frameBlocks + k * 997] = static_cast<int16_t>(1000 * (k % 7) - 3000);

    const QString path = testenv::freshDir(QStringLiteral("long")) + QStringLiteral("/out.ape");
    ASSERT_EQ(apetest::encodeFile(path, pcm, rate, 1, 0, {}, 65536), QString());
    const apetest::Decoded dec = apetest::decodeWithFfmpeg(path);
    ASSERT_EQ(dec.error, QString());
    EXPECT_EQ(dec.pcm.size(), pcm.size());
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);

    ASSERT_FALSE(apetest::jmacJar().isEmpty()) << apetest::kJmacMissing;
    EXPECT_EQ(apetest::jmacVerifyProblems(path), QString());
}

// The output depends only on the samples, not on how write() was called.
TEST(RoundTripDeterminism, SameBytesWhateverTheWritePieces)
{
    const auto pcm = apesignals::generate(Kind::Music, 44100, 2, 80000, 3);
    const QString dir = testenv::freshDir(QStringLiteral("det"));
    const app::ape::ApeTags tags{QStringLiteral("t"), {}, {}, {}, {}, {}, {}};
    ASSERT_EQ(apetest::encodeFile(dir + "/a.ape", pcm, 44100, 2, 1, tags, 0), QString());
    ASSERT_EQ(apetest::encodeFile(dir + "/b.ape", pcm, 44100, 2, 1, tags, 1), QString());
    ASSERT_EQ(apetest::encodeFile(dir + "/c.ape", pcm, 44100, 2, 1, tags, 73727), QString());
    QFile a(dir + "/a.ape"), b(dir + "/b.ape"), c(dir + "/c.ape");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_EQ(bytes, b.readAll());
    EXPECT_EQ(bytes, c.readAll());
}

// Full-scale alternating samples drive the predictor's cross-channel sum
// and the 1280-tap filter's sum out of the 32-bit range. FFmpeg's decoder
// keeps 32-bit predictor sums up to extra high but 64-bit ones at insane,
// and rounds the filter sums in 64 bits; the encoder must match each. With
// 32-bit predictor sums the reference decoder agrees on this input too.
TEST(RoundTripExtremes, FullScaleAlternationAtEveryLevel)
{
    const size_t frames = 5 * 44100;
    std::vector<int16_t> pcm(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm[2 * i] = (i % 2) ? 32767 : -32768;
        pcm[2 * i + 1] = (i % 3) ? 32767 : -32768;
    }
    const QString dir = testenv::freshDir(QStringLiteral("extreme"));
    for (int level = 0; level < 5; ++level) {
        const QString path = dir + QStringLiteral("/alt%1.ape").arg(level);
        ASSERT_EQ(apetest::encodeFile(path, pcm, 44100, 2, level), QString());
        const apetest::Decoded dec = apetest::decodeWithFfmpeg(path);
        ASSERT_EQ(dec.error, QString()) << "level " << level;
        EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1) << "level " << level;
    }
    ASSERT_FALSE(apetest::jmacJar().isEmpty()) << apetest::kJmacMissing;
    const apetest::Decoded jmac = apetest::decodeWithJmac(dir + "/alt3.ape", dir + "/alt3.wav");
    ASSERT_EQ(jmac.error, QString());
    EXPECT_EQ(apetest::firstMismatch(jmac.pcm, pcm), -1);
}

// Two full-scale sawtooths bring the 256-tap filter's sum within rounding
// distance of INT32_MAX after about 6 s at extra high: FFmpeg rounds that
// sum in 64 bits (the reference decoder wraps), and so must the encoder.
TEST(RoundTripExtremes, FilterSumAtTheTopOfTheRange)
{
    const size_t frames = 7 * 44100;
    std::vector<int16_t> pcm(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm[2 * i] = static_cast<int16_t>(int((i * 1300) % 65536) - 32768);
        pcm[2 * i + 1] = static_cast<int16_t>(int((i * 1700) % 65536) - 32768);
    }
    const QString path = testenv::freshDir(QStringLiteral("extreme")) + QStringLiteral("/saw.ape");
    ASSERT_EQ(apetest::encodeFile(path, pcm, 44100, 2, 3), QString());
    const apetest::Decoded dec = apetest::decodeWithFfmpeg(path);
    ASSERT_EQ(dec.error, QString());
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);
}

// Each level spends more work for a smaller file on music-like input.
TEST(CompressionLevels, HigherLevelsGiveSmallerFilesOnMusic)
{
    const auto pcm = apesignals::generate(Kind::Music, 44100, 2, 3 * 44100, 11);
    const QString dir = testenv::freshDir(QStringLiteral("levels"));
    qint64 previous = 0;
    for (int level = 0; level < 5; ++level) {
        const QString path = dir + QStringLiteral("/l%1.ape").arg(level);
        ASSERT_EQ(apetest::encodeFile(path, pcm, 44100, 2, level), QString());
        const qint64 size = QFileInfo(path).size();
        if (level == 0)
            EXPECT_LT(size, qint64(pcm.size() * 2 * 6 / 10)) << "fast level compresses music-like input";
        else
            EXPECT_LT(size, previous) << "level " << level << " vs level " << level - 1;
        previous = size;
    }
}

} // namespace
