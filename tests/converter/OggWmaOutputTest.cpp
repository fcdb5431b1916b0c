// Ogg Vorbis and WMA output: settings, lengths, tags and refusals.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

#include <QSet>
#include <gtest/gtest.h>

using app::cAudioConverter;
using app::OggEncoderSettings;
using app::WmaEncoderSettings;

namespace {

// Writes a noisy WAV of the given rate, channel count and length into dir and returns its path.
// The name is built from rate and channels, so 44100 Hz stereo becomes src44100_2.wav, and sources
// of a different shape never share a file.
QString source(const QString& dir, int rate, int channels, double seconds)
{
    fixtures::WavSpec spec;
    spec.sampleRate = rate;
    spec.channels = channels;
    spec.seconds = seconds;
    spec.noise = true;
    spec.amplitude = 0.3;
    return fixtures::makeWav(dir, QStringLiteral("src%1_%2.wav").arg(rate).arg(channels), spec);
}

// Sets all seven tag texts the converter offers. The artist holds a non-ASCII letter, so the
// checks below also prove that the text survives encoding into each tag kind.
void setSevenTags(cAudioConverter& c)
{
    c.setTagTitle(QStringLiteral("Morning Tide"));
    c.setTagArtist(QStringLiteral("Ola Ørsted"));
    c.setTagAlbum(QStringLiteral("Coast"));
    c.setTagYear(QStringLiteral("2011"));
    c.setTagComment(QStringLiteral("demo"));
    c.setTagGenre(QStringLiteral("Folk"));
    c.setTagTrack(QStringLiteral("3"));
}

// yearKey: where ffprobe shows the year ("date", or the ASF attribute "wm/year").
void expectSevenTags(const fixtures::Probe& p, const char* yearKey = "date")
{
    EXPECT_EQ(p.tags.value("title"), QStringLiteral("Morning Tide"));
    EXPECT_EQ(p.tags.value("artist"), QStringLiteral("Ola Ørsted"));
    EXPECT_EQ(p.tags.value("album"), QStringLiteral("Coast"));
    EXPECT_EQ(p.tags.value(yearKey), QStringLiteral("2011"));
    EXPECT_EQ(p.tags.value("comment"), QStringLiteral("demo"));
    EXPECT_EQ(p.tags.value("genre"), QStringLiteral("Folk"));
    // ffprobe reports the track as "track" in both Ogg and ASF output, so only the year key needs
    // to vary.
    EXPECT_EQ(p.tags.value("track"), QStringLiteral("3"));
}

// Looks through the codec's list for a display name that matches exactly. It returns -1 when
// nothing matches, which includes a codec whose format count is 0.
int wmaFormatIndex(const cAudioConverter& c, int codec, const QString& name)
{
    for (int i = 0; i < c.GetWMAFormatCount(codec); ++i)
        if (c.GetWMAFormatName(codec, i) == name)
            return i;
    return -1;
}

} // namespace

// Ogg output must keep the source's rate and channels. Two-second sources must also decode to
// exactly two seconds of frames, in both quality mode and bit-rate mode.
TEST(ConverterOggOutput, QualityAndBitrateModesKeepTheSourceFormatAndLength)
{
    const QString dir = testenv::freshDir(QStringLiteral("ogg"));
    const QString stereo = source(dir, 44100, 2, 2);
    const QString mono = source(dir, 22050, 1, 2);
    struct Case {
        QString src;
        OggEncoderSettings s;
        int rate, channels;
        qint64 nominal;   // header's nominal bit rate to expect, 0 unchecked
    };
    // Each settings triple is read as mode, nominal kbit/s, quality. Mode 0 cases use quality 0,
    // 50, 100 and 70. Mode 2 cases expect the header's nominal rate to be the asked kbit/s times
    // 1000, so 128 gives 128000.
    const Case cases[] = {
        {stereo, {0, 0, 0}, 44100, 2, 0},        {stereo, {0, 0, 50}, 44100, 2, 0},
        {stereo, {0, 0, 100}, 44100, 2, 0},      {stereo, {2, 128, 0}, 44100, 2, 128000},
        {stereo, {2, 192, 0}, 44100, 2, 192000}, {mono, {2, 64, 0}, 22050, 1, 64000},
        {mono, {0, 0, 70}, 22050, 1, 0},
    };
    // One converter serves every case, and its Ogg settings are set again before each conversion.
    cAudioConverter c;
    c.setDestinationFormat(5);
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 nominal %2 quality %3 (%4 Hz)")
                         .arg(k.s.Mode).arg(k.s.NominalBitrate).arg(k.s.Quality).arg(k.rate).toStdString());
        c.SetOGGFormat(k.s);
        // Numbered names o1.ogg, o2.ogg and so on keep each case's output apart.
        const QString out = dir + QStringLiteral("/o%1.ogg").arg(++n);
        const convtest::Event e = convtest::convert(c, k.src, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const fixtures::Probe p = fixtures::probe(out);
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.formatName, QStringLiteral("ogg"));
        EXPECT_EQ(p.codecName, QStringLiteral("vorbis"));
        EXPECT_EQ(p.sampleRate, k.rate);
        EXPECT_EQ(p.channels, k.channels);
        // Quality mode has no fixed nominal rate to compare, so a 0 in the table skips this check.
        if (k.nominal) {
            EXPECT_EQ(p.bitRate, k.nominal);
        }
        // Exact frame count: at 44100 Hz, two seconds must decode to 88200 frames, with no padding
        // or trimming.
        EXPECT_EQ(fixtures::decodedFrames(out), 2LL * k.rate);
    }
}

// From a five-second 48 kHz source, range start 1 and length 3 must give exactly 3 * 48000 =
// 144000 frames and all seven Vorbis comments.
TEST(ConverterOggOutput, VorbisCommentsAndExactRange)
{
    const QString dir = testenv::freshDir(QStringLiteral("ogg-tags"));
    const QString src = source(dir, 48000, 2, 5);
    cAudioConverter c;
    c.setDestinationFormat(5);
    c.SetOGGFormat({0, 0, 40});
    setSevenTags(c);
    c.setRangeStart(1);
    c.setRangeLength(3);
    const QString out = dir + QStringLiteral("/t.ogg");
    ASSERT_EQ(convtest::convert(c, src, out).name, QStringLiteral("Done"));
    expectSevenTags(fixtures::probe(out));
    EXPECT_EQ(fixtures::decodedFrames(out), 3 * 48000);

    // mutagen shows the raw Vorbis comment keys. The year is stored as "date" and the track as
    // "tracknumber", although ffprobe reports the track as "track".
    const fixtures::MutagenTags m = fixtures::mutagenTags(out);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.kind, QStringLiteral("OggVorbis"));
    const QMap<QString, QString> expected{{"title", "Morning Tide"}, {"artist", "Ola Ørsted"}, {"album", "Coast"},
                                          {"date", "2011"},          {"comment", "demo"},         {"genre", "Folk"},
                                          {"tracknumber", "3"}};
    // Whole-map equality also fails if any comment beyond these seven is written.
    EXPECT_EQ(m.tags, expected);
}

TEST(ConverterOggOutput, NominalBitrateIsKeptOrRefusedNeverReplaced)
{
    // The bit rate list runs from 32 to 350 kbit/s, but what Vorbis can code
    // depends on the source's rate and channels, which OGG output keeps. A
    // rate it cannot code is a clear error, not a file at another rate.
    const QString dir = testenv::freshDir(QStringLiteral("ogg-nominal"));
    struct Case {
        int rate, channels, asked;
        bool codable;
    };
    const Case cases[] = {
        {44100, 2, 32, false},   // below the lowest CD stereo rate
        {8000, 1, 350, false},   // above the highest 8 kHz mono rate
        {44100, 2, 128, true},
        {22050, 1, 48, true},
    };
    cAudioConverter c;
    c.setDestinationFormat(5);
    // Each case gets its own one-second source of the given shape. Codable cases must keep the
    // asked nominal rate and decode to exactly rate frames, for example 22050 frames at 22050 Hz.
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kbit/s at %2 Hz, %3 ch").arg(k.asked).arg(k.rate).arg(k.channels).toStdString());
        const QString src = source(dir, k.rate, k.channels, 1);
        // Mode 2 with the asked kbit/s and quality 0.
        c.SetOGGFormat({2, k.asked, 0});
        const QString out = dir + QStringLiteral("/n%1_%2.ogg").arg(k.rate).arg(k.asked);
        const convtest::Event e = convtest::convert(c, src, out);
        if (!k.codable) {
            EXPECT_EQ(e.name, QStringLiteral("Error"));
            EXPECT_EQ(e.value, 8);
            // The message must name the refused rate, for example "32".
            EXPECT_TRUE(e.text.contains(QString::number(k.asked))) << e.text.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const fixtures::Probe p = fixtures::probe(out);
        EXPECT_EQ(p.bitRate, qint64(k.asked) * 1000);
        EXPECT_EQ(fixtures::decodedFrames(out), k.rate);
    }
}

// Mode 1, quality outside 0 to 100 (101 and -5), mode 2 with a nominal rate of 0, and 128 kbit/s
// at 96 kHz must each end in kErrUnsupportedFormat with a message.
TEST(ConverterOggOutput, SettingsTheEncoderCannotTakeAreRefused)
{
    const QString dir = testenv::freshDir(QStringLiteral("ogg-bad"));
    const QString src = source(dir, 44100, 2, 1);
    // The output goes to its own fresh directory, so filesIn can show that not even a partial file
    // was left behind.
    const QString out = testenv::freshDir(QStringLiteral("ogg-bad-out"));
    // Vorbis has no bit rate managed setup for 96 kHz at all.
    const QString hiRes = source(dir, 96000, 2, 0.5);
    struct Case {
        OggEncoderSettings s;
        QString src;
    };
    const Case cases[] = {{{1, 0, 50}, src}, {{0, 0, 101}, src}, {{0, 0, -5}, src}, {{2, 0, 0}, src},
                          {{2, 128, 0}, hiRes}};
    cAudioConverter c;
    c.setDestinationFormat(5);
    for (const auto& [s, from] : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(s.Mode).arg(s.NominalBitrate).arg(s.Quality).toStdString());
        c.SetOGGFormat(s);
        const convtest::Event e = convtest::convert(c, from, out + QStringLiteral("/x.ogg"));
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, app::conv::kErrUnsupportedFormat);
        EXPECT_FALSE(e.text.isEmpty());
        EXPECT_TRUE(convtest::filesIn(out).isEmpty());
    }
}

// Exactly two codecs exist, at indices 0 and 1. Out-of-range codec indices give empty names, and
// codec 5 lists no formats.
TEST(ConverterWmaOutput, ListsCodecsAndFormatsTheEncoderAccepts)
{
    cAudioConverter c;
    ASSERT_EQ(c.GetWMACodecCount(), 2);
    EXPECT_EQ(c.GetWMACodecName(0), QStringLiteral("Windows Media Audio 2"));
    EXPECT_EQ(c.GetWMACodecName(1), QStringLiteral("Windows Media Audio 1"));
    EXPECT_TRUE(c.GetWMACodecName(2).isEmpty());
    EXPECT_TRUE(c.GetWMACodecName(-1).isEmpty());
    EXPECT_EQ(c.GetWMAFormatCount(5), 0);
    // Each codec lists 83 formats, each named "<kbps> kbit/s, <rate> Hz, <channels>". Every entry
    // must be at least 24 kbit/s and between 8000 and 48000 Hz.
    for (int codec = 0; codec < 2; ++codec) {
        const int count = c.GetWMAFormatCount(codec);
        ASSERT_EQ(count, 83);
        QSet<QString> names;
        for (int i = 0; i < count; ++i) {
            const QString name = c.GetWMAFormatName(codec, i);
            names.insert(name);
            // The text before the first space is the kbit/s figure: "320 kbit/s, 48000 Hz, Stereo"
            // gives 320.
            const int kbps = name.section(QLatin1Char(' '), 0, 0).toInt();
            // The second ", " field is "48000 Hz", and its first word gives 48000.
            const int rate = name.section(QStringLiteral(", "), 1, 1).section(QLatin1Char(' '), 0, 0).toInt();
            EXPECT_GE(kbps, 24) << name.toStdString();
            EXPECT_LE(rate, 48000) << name.toStdString();
            EXPECT_GE(rate, 8000) << name.toStdString();
        }
        // A set as large as the list proves that no two formats share a name.
        EXPECT_EQ(names.size(), count);
        EXPECT_EQ(c.GetWMAFormatName(codec, 0), QStringLiteral("320 kbit/s, 48000 Hz, Stereo"));
        // Index count is one past the end and must give an empty name.
        EXPECT_TRUE(c.GetWMAFormatName(codec, count).isEmpty());
    }
}

// Encodes every format of codec 0 and the formats of codec 1 at indices divisible by 7 (0, 7 up to
// 77, twelve in all). It then probes every output and checks it against the rate, channels and
// kbit/s in its format name.
TEST(ConverterWmaOutput, EveryFormatEncodesAsPromised)
{
    const QString dir = testenv::freshDir(QStringLiteral("wma"));
    const QString src = source(dir, 44100, 2, 0.5);
    cAudioConverter c;
    c.setDestinationFormat(4);
    struct Made {
        int codec, format;
        QString path;
    };
    QList<Made> made;
    for (int codec = 0; codec < c.GetWMACodecCount(); ++codec) {
        for (int format = 0; format < c.GetWMAFormatCount(codec); ++format) {
            // Every format of the first codec, a sample of the second.
            if (codec == 1 && format % 7 != 0)
                continue;
            c.SetWMAFormat({codec, format});
            const QString out = dir + QStringLiteral("/w%1_%2.wma").arg(codec).arg(format);
            const convtest::Event e = convtest::convert(c, src, out);
            // EXPECT rather than ASSERT, so one failing format does not hide the rest. Its path is
            // still recorded, and its probe fails below.
            EXPECT_EQ(e.name, QStringLiteral("Done")) << c.GetWMAFormatName(codec, format).toStdString() << ": "
                                                      << e.text.toStdString();
            made << Made{codec, format, out};
        }
    }
    QStringList paths;
    for (const Made& m : made)
        paths << m.path;
    // The results are indexed in step with made, so the i-th probe is checked against the i-th
    // format.
    const QList<fixtures::Probe> probes = fixtures::probeAll(paths);
    for (int i = 0; i < made.size(); ++i) {
        const QString name = c.GetWMAFormatName(made[i].codec, made[i].format);
        SCOPED_TRACE(name.toStdString());
        const fixtures::Probe& p = probes[i];
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.formatName, QStringLiteral("asf"));
        EXPECT_EQ(p.codecName, made[i].codec == 0 ? QStringLiteral("wmav2") : QStringLiteral("wmav1"));
        EXPECT_EQ(p.sampleRate, name.section(QStringLiteral(", "), 1, 1).section(QLatin1Char(' '), 0, 0).toInt());
        EXPECT_EQ(p.channels, name.endsWith(QLatin1String("Stereo")) ? 2 : 1);
        // Integer division turns a probed 128000 into 128 to compare with the name's figure.
        EXPECT_EQ(p.bitRate / 1000, name.section(QLatin1Char(' '), 0, 0).toInt());
        // The duration may lie between 0.35 and 0.65 s.
        EXPECT_NEAR(p.duration, 0.5, 0.15);
    }
}

// The 128 kbit/s, 44.1 kHz stereo format is found by name rather than by position. The range is 3
// s from second 2 of a six-second source.
TEST(ConverterWmaOutput, AsfMetadataAndRange)
{
    const QString dir = testenv::freshDir(QStringLiteral("wma-tags"));
    const QString src = source(dir, 44100, 2, 6);
    cAudioConverter c;
    c.setDestinationFormat(4);
    const int format = wmaFormatIndex(c, 0, QStringLiteral("128 kbit/s, 44100 Hz, Stereo"));
    ASSERT_GE(format, 0);
    c.SetWMAFormat({0, format});
    setSevenTags(c);
    c.setRangeStart(2);
    c.setRangeLength(3);
    const QString out = dir + QStringLiteral("/t.wma");
    ASSERT_EQ(convtest::convert(c, src, out).name, QStringLiteral("Done"));
    const fixtures::Probe p = fixtures::probe(out);
    expectSevenTags(p, "wm/year");
    // mutagen shows the native ASF names: Title, Author for the artist, and Description for the
    // comment.
    const fixtures::MutagenTags m = fixtures::mutagenTags(out);
    ASSERT_TRUE(m.ok) << m.error.toStdString();
    EXPECT_EQ(m.kind, QStringLiteral("ASF"));
    EXPECT_EQ(m.tags.value("Title"), QStringLiteral("Morning Tide"));
    EXPECT_EQ(m.tags.value("Author"), QStringLiteral("Ola Ørsted"));
    EXPECT_EQ(m.tags.value("WM/AlbumTitle"), QStringLiteral("Coast"));
    EXPECT_EQ(m.tags.value("WM/Year"), QStringLiteral("2011"));
    EXPECT_EQ(m.tags.value("WM/Genre"), QStringLiteral("Folk"));
    EXPECT_EQ(m.tags.value("WM/TrackNumber"), QStringLiteral("3"));
    EXPECT_EQ(m.tags.value("Description"), QStringLiteral("demo"));
    // The WMA decoder does not give back its start-up delay exactly.
    EXPECT_NEAR(double(fixtures::decodedFrames(out)), 3.0 * 44100, 4096);
    // Reads the written file back through the converter itself. LoadSourceInfo must return 0
    // before the tags are loaded.
    ASSERT_EQ(c.LoadSourceInfo(out), 0);
    c.LoadSourceTags(out);
    EXPECT_EQ(c.TagAlbum(), QStringLiteral("Coast"));
    EXPECT_EQ(c.TagYear(), QStringLiteral("2011"));
    EXPECT_EQ(c.TagTrack(), QStringLiteral("3"));
}

// Both indices negative, codec 2 one past the last codec, a negative format, and a format far past
// the end must each fail with kErrUnsupportedFormat and leave no file.
TEST(ConverterWmaOutput, PositionsOutsideTheListsAreRefused)
{
    const QString dir = testenv::freshDir(QStringLiteral("wma-bad"));
    const QString src = source(dir, 44100, 2, 1);
    const QString out = testenv::freshDir(QStringLiteral("wma-bad-out"));
    cAudioConverter c;
    c.setDestinationFormat(4);
    const WmaEncoderSettings cases[] = {{-1, -1}, {2, 0}, {0, -1}, {0, 100000}};
    for (const WmaEncoderSettings& s : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(s.CodecIndex).arg(s.FormatIndex).toStdString());
        c.SetWMAFormat(s);
        const convtest::Event e = convtest::convert(c, src, out + QStringLiteral("/x.wma"));
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, app::conv::kErrUnsupportedFormat);
        EXPECT_TRUE(convtest::filesIn(out).isEmpty());
    }
}
