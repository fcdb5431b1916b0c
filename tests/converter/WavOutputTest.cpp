// Conversions to plain WAV: format, resampling, ranges and tags.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "components/converter/SinkFactory.h"
#include "components/converter/SourceReader.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

#include <QFile>
#include <cmath>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

using app::cAudioConverter;
using app::WavFormatSettings;

namespace {

// Builds a WavFormatSettings from plain ints; channels and bits are narrowed to qint16 to fit the
// struct's fields.
WavFormatSettings wavFormat(int rate, int channels, int bits)
{
    // The empty braces value-initialise the struct, so every field not set below is zero.
    WavFormatSettings s{};
    s.SamplesPerSec = rate;
    s.Channels = qint16(channels);
    s.BitsPerSample = qint16(bits);
    return s;
}

} // namespace

// Each case converts one source and checks the container, codec, rate, channel count and decoded
// frame count. The expected frames are the output rate times the 1.5 s sources, e.g. 48000 × 1.5 =
// 72000 and 8000 × 1.5 = 12000. The cases cover resampling both ways, stereo down to mono, mono up
// to stereo and an MP3 source.
TEST(ConverterWavOutput, WritesTheRequestedRateChannelsAndBits)
{
    const QString dir = testenv::freshDir(QStringLiteral("wav"));
    fixtures::WavSpec stereo;
    stereo.seconds = 1.5;
    fixtures::WavSpec mono;
    mono.sampleRate = 22050;
    mono.channels = 1;
    mono.seconds = 1.5;
    const QString stereoSrc = fixtures::makeWav(dir, QStringLiteral("stereo.wav"), stereo);
    const QString monoSrc = fixtures::makeWav(dir, QStringLiteral("mono.wav"), mono);
    // The MP3 case still expects exactly 32000 × 1.5 = 48000 frames, so no encoder padding may
    // reach the WAV output.
    const QString mp3Src = fixtures::encode(stereoSrc, dir + QStringLiteral("/s.mp3"), {"-c:a", "libmp3lame"});

    struct Case {
        QString source;
        int rate, channels, bits;
        qint64 frames;   // expected output frames
    };
    const Case cases[] = {
        {stereoSrc, 48000, 2, 16, 72000},
        {stereoSrc, 44100, 2, 16, 66150},
        {stereoSrc, 22050, 1, 8, 33075},
        {monoSrc, 44100, 2, 16, 66150},
        {monoSrc, 8000, 1, 16, 12000},
        {mp3Src, 32000, 2, 16, 48000},
    };
    cAudioConverter c;
    c.setDestinationFormat(1);
    int n = 0;
    // One converter serves every case, so each SetWAVFormat must fully replace the previous case's
    // rate, channels and bits.
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2/%3/%4").arg(k.source).arg(k.rate).arg(k.channels).arg(k.bits).toStdString());
        c.SetWAVFormat(wavFormat(k.rate, k.channels, k.bits));
        // The pre-increment names the outputs out1.wav to out6.wav, one per case.
        const QString out = dir + QStringLiteral("/out%1.wav").arg(++n);
        ASSERT_EQ(convtest::convert(c, k.source, out).name, QStringLiteral("Done"));
        const fixtures::Probe p = fixtures::probe(out);
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.formatName, QStringLiteral("wav"));
        // 8-bit WAV samples are unsigned (pcm_u8); every other case here writes signed 16-bit
        // little-endian.
        EXPECT_EQ(p.codecName, k.bits == 8 ? QStringLiteral("pcm_u8") : QStringLiteral("pcm_s16le"));
        EXPECT_EQ(p.sampleRate, k.rate);
        EXPECT_EQ(p.channels, k.channels);
        EXPECT_EQ(fixtures::decodedFrames(out), k.frames);
    }
}

// The range cases use start and length in whole seconds: the expected frame count is length ×
// rate. For example, the MP3 case 2+5 at 44100 must give 220500 frames.
TEST(ConverterWavOutput, RangeCutsExactlyThePromisedSamples)
{
    const QString dir = testenv::freshDir(QStringLiteral("range"));
    fixtures::WavSpec spec;
    spec.seconds = 10;
    // Noise rather than a tone, so a slice taken at a wrong offset does not match the reference by
    // a repeating waveform.
    spec.noise = true;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("noise.wav"), spec);
    const QString flac = fixtures::encode(wav, dir + QStringLiteral("/noise.flac"), {"-c:a", "flac"});
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/noise.mp3"), {"-c:a", "libmp3lame"});
    const QByteArray original = fixtures::decodePcm16(wav);
    // 16-bit stereo is 4 bytes a frame: 10 × 44100 × 4 = 1764000 bytes.
    ASSERT_EQ(original.size(), 10 * 44100 * 4);

    struct Case {
        QString source;
        int start, length, rate;
        bool sameSamples;   // lossless at the source's rate: the samples themselves must match
    };
    const Case cases[] = {
        {wav, 3, 4, 44100, true}, {flac, 3, 4, 44100, true}, {wav, 1, 2, 48000, false},
        {mp3, 2, 5, 44100, false}, {mp3, 0, 3, 22050, false}, {flac, 7, 3, 8000, false},
    };
    cAudioConverter c;
    c.setDestinationFormat(1);
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2+%3 at %4").arg(k.source).arg(k.start).arg(k.length).arg(k.rate).toStdString());
        c.SetWAVFormat(wavFormat(k.rate, 2, 16));
        c.setRangeStart(k.start);
        c.setRangeLength(k.length);
        const QString out = dir + QStringLiteral("/cut%1.wav").arg(++n);
        ASSERT_EQ(convtest::convert(c, k.source, out).name, QStringLiteral("Done"));
        const QByteArray pcm = fixtures::decodePcm16(out);
        // Dividing by 4 turns the 2-channel 16-bit bytes into frames.
        EXPECT_EQ(pcm.size() / 4, qint64(k.length) * k.rate);
        if (k.sameSamples) {
            // Only lossless sources at the source's rate are compared sample for sample. For 3+4
            // the slice starts at byte 3 × 176400 = 529200 and runs 705600 bytes.
            EXPECT_TRUE(pcm == original.mid(k.start * 44100 * 4, k.length * 44100 * 4));
        }
    }
}

// The range is not set again before the second conversion. It must therefore get the whole 3 s
// (132300 frames), while the first gets 1 s (44100 frames).
TEST(ConverterWavOutput, RangeAppliesOnlyToTheConversionItWasSetFor)
{
    const QString dir = testenv::freshDir(QStringLiteral("range-once"));
    fixtures::WavSpec spec;
    spec.seconds = 3;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("a.wav"), spec);
    cAudioConverter c;
    c.SetWAVFormat(wavFormat(44100, 2, 16));
    c.setRangeStart(1);
    c.setRangeLength(1);
    ASSERT_EQ(convtest::convert(c, wav, dir + QStringLiteral("/ranged.wav")).name, QStringLiteral("Done"));
    ASSERT_EQ(convtest::convert(c, wav, dir + QStringLiteral("/whole.wav")).name, QStringLiteral("Done"));
    EXPECT_EQ(fixtures::decodedFrames(dir + QStringLiteral("/ranged.wav")), 44100);
    EXPECT_EQ(fixtures::decodedFrames(dir + QStringLiteral("/whole.wav")), 3 * 44100);
}

TEST(ConverterWavOutput, RangeOutsideTheSource)
{
    const QString dir = testenv::freshDir(QStringLiteral("range-out"));
    fixtures::WavSpec spec;
    spec.seconds = 3;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("a.wav"), spec);
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/a.mp3"), {"-c:a", "libmp3lame"});
    // A separate, empty destination folder, so an empty listing proves that a refused conversion
    // left no file, not even a partial one.
    const QString out = testenv::freshDir(QStringLiteral("range-out-dest"));
    cAudioConverter c;
    c.SetWAVFormat(wavFormat(44100, 2, 16));
    // Both a WAV and an MP3 source must be refused in the same way.
    for (const QString& source : {wav, mp3}) {
        SCOPED_TRACE(source.toStdString());
        // A start past the end is refused.
        c.setRangeStart(5);
        c.setRangeLength(2);
        const convtest::Event e = convtest::convert(c, source, out + QStringLiteral("/late.wav"));
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, app::conv::kErrBadRange);
        EXPECT_TRUE(convtest::filesIn(out).isEmpty());
    }
    // A length running past the end gives the rest of the source.
    c.setRangeStart(2);
    // Start 2 s with length 10 s on a 3 s source gives the last second: 44100 frames.
    c.setRangeLength(10);
    ASSERT_EQ(convtest::convert(c, wav, out + QStringLiteral("/tail.wav")).name, QStringLiteral("Done"));
    EXPECT_EQ(fixtures::decodedFrames(out + QStringLiteral("/tail.wav")), 44100);
}

TEST(ConverterWavOutput, TagsGoIntoARiffInfoListAndAnExistingFileIsReplaced)
{
    const QString dir = testenv::freshDir(QStringLiteral("wav-tags"));
    const QString wav = fixtures::makeWav(dir, QStringLiteral("a.wav"), {});
    const QString out = dir + QStringLiteral("/tagged.wav");
    // A file already sits at the output path, so the check that the result starts with "RIFF" also
    // shows the old bytes were replaced.
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file of the same name");
    old.close();

    cAudioConverter c;
    c.SetWAVFormat(wavFormat(44100, 2, 16));
    c.setTagTitle(QStringLiteral("Blue Hour"));
    c.setTagArtist(QStringLiteral("Mira Solé"));
    c.setTagAlbum(QStringLiteral("Dusk"));
    c.setTagYear(QStringLiteral("2004"));
    c.setTagComment(QStringLiteral("live"));
    c.setTagGenre(QStringLiteral("Ambient"));
    c.setTagTrack(QStringLiteral("12"));
    ASSERT_EQ(convtest::convert(c, wav, out).name, QStringLiteral("Done"));

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    // The raw bytes must hold the LIST/INFO chunk ids and the INAM id. The probe then reports the
    // tags under generic names such as title, date and track.
    EXPECT_TRUE(bytes.contains("LIST") && bytes.contains("INFO") && bytes.contains("INAM"));
    const fixtures::Probe p = fixtures::probe(out);
    EXPECT_EQ(p.tags.value("title"), QStringLiteral("Blue Hour"));
    EXPECT_EQ(p.tags.value("artist"), QStringLiteral("Mira Solé"));
    EXPECT_EQ(p.tags.value("album"), QStringLiteral("Dusk"));
    EXPECT_EQ(p.tags.value("date"), QStringLiteral("2004"));
    EXPECT_EQ(p.tags.value("comment"), QStringLiteral("live"));
    EXPECT_EQ(p.tags.value("genre"), QStringLiteral("Ambient"));
    EXPECT_EQ(p.tags.value("track"), QStringLiteral("12"));
    // What the control reads back is what it wrote.
    ASSERT_EQ(c.LoadSourceInfo(out), 0);
    // The title is cleared before LoadSourceTags, so a matching title can only have come from the
    // file, not from the earlier setter.
    c.setTagTitle({});
    c.LoadSourceTags(out);
    EXPECT_EQ(c.TagTitle(), QStringLiteral("Blue Hour"));
    EXPECT_EQ(c.TagTrack(), QStringLiteral("12"));
}

// For each format, the same samples and tags go once through write and once through writePacked;
// the two files must be byte-identical.
TEST(ConverterWavOutput, PackedSamplesWrittenPastTheEncoderMakeTheSameFile)
{
    // 16-bit PCM goes from the caller's buffer straight to the file; the
    // result is the file the encoder makes, header, tags and sizes included.
    const QString dir = testenv::freshDir(QStringLiteral("packed"));
    app::conv::TagSet tags;
    tags.title = QStringLiteral("Straight");
    tags.artist = QStringLiteral("Ünïcode Artist");
    for (const auto& [rate, channels, bits] : {std::tuple{44100, 2, 16}, {22050, 1, 16}, {44100, 2, 8}}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz " << channels << " ch " << bits << " bit");
        app::conv::ConvertJob job;
        job.target = app::conv::kTargetWav;
        job.wav = wavFormat(rate, channels, bits);
        app::conv::SourceInfo info;
        info.sampleRate = rate;
        info.channels = channels;
        info.durationMs = 3000;
        // Samples in the sink's own format (8-bit output takes 8-bit samples).
        const int frameBytes = channels * bits / 8;
        // Three seconds of frames, matching info.durationMs = 3000.
        const int frames = rate * 3;
        std::vector<uint8_t> pcm(size_t(frames) * size_t(frameBytes));
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = uint8_t(128 + std::lround(100 * std::sin(double(i) * 0.013)) + (i & 1) * 17);
        QByteArray files[2];
        for (int packed = 0; packed < 2; ++packed) {
            int code = 0;
            QString error;
            // makeSink reports failure through the code and error out-parameters; the assertion
            // expects a non-null sink.
            auto sink = app::conv::makeSink(job, info, &code, &error);
            ASSERT_TRUE(sink) << error.toStdString();
            // The buffer is fed as-is, so the sink must ask for S16 for 16-bit output and U8 for
            // 8-bit output.
            ASSERT_EQ(sink->format().sampleFormat, bits == 16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_U8);
            const QString path = dir + QStringLiteral("/%1.wav").arg(packed);
            ASSERT_EQ(sink->open(path, tags, &error), 0) << error.toStdString();
            // Pieces of other sizes each way.
            const int piece = packed ? 37632 : 1024;
            for (int done = 0; done < frames; done += piece) {
                const int n = std::min(piece, frames - done);
                const uint8_t* at = pcm.data() + size_t(done) * size_t(frameBytes);
                // write receives the address of a pointer (one pointer to the interleaved buffer);
                // writePacked receives the buffer itself.
                const int r = packed ? sink->writePacked(at, n, &error) : sink->write(&at, n, &error);
                ASSERT_EQ(r, 0) << error.toStdString();
            }
            ASSERT_EQ(sink->finish(&error), 0) << error.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            files[packed] = f.readAll();
        }
        // The file must exceed the raw samples, since the header and the tag list are added.
        EXPECT_GT(files[0].size(), qsizetype(pcm.size()));
        // Byte equality also covers the header sizes, which are only known at finish.
        EXPECT_TRUE(files[0] == files[1]);
    }
}
