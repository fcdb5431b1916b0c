// The compressed-WAVE codecs: their lists, the source filter, and every format encoding
// (what the file decodes to and the data rate its header states).
#include "components/converter/cAudioConverter.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "support/WaveHeader.h"
#include "ConverterHarness.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using app::cAudioConverter;

namespace {

// Flag passed to EnumACMTags; in these tests it limits the lists to formats with the source's rate
// and channel count.
constexpr int kConvertFlag = 0x00100000;

// Codec tags in the order they are reported, plus the formats listed for each tag.
struct Lists {
    QStringList tags;
    QMap<QString, QStringList> formats;
};

// Enumerates as the windows do, checking that each event arrives within its call.
Lists enumerate(cAudioConverter& c, int rate, int channels, int flags)
{
    // sink switches between the tag list and the current tag's format list, so one ACMFormatFound
    // handler can fill either.
    Lists l;
    QStringList* sink = &l.tags;
    bool inCall = false;
    // The handlers are bound to ctx, which is destroyed on return; this disconnects them before
    // the captured locals go away.
    QObject ctx;
    QObject::connect(&c, &cAudioConverter::ACMTagFound, &ctx, [&](const QString& t) {
        EXPECT_TRUE(inCall);
        l.tags << t;
    });
    QObject::connect(&c, &cAudioConverter::ACMFormatFound, &ctx, [&](const QString& f) {
        EXPECT_TRUE(inCall);
        *sink << f;
    });
    // inCall is true only during each enumeration call, so an event sent later, for example queued
    // from another thread, fails the check.
    inCall = true;
    c.EnumACMTags(1, rate, channels, 16, flags);
    inCall = false;
    for (const QString& tag : l.tags) {
        QStringList formats;
        sink = &formats;
        inCall = true;
        c.EnumACMFormats(tag);
        inCall = false;
        l.formats.insert(tag, formats);
    }
    return l;
}

// What ffprobe calls the codec behind each tag.
const QMap<QString, QStringList> kCodecNames = {
    {"PCM", {"pcm_s16le", "pcm_u8"}},      {"G.711 A-Law", {"pcm_alaw"}},    {"G.711 u-Law", {"pcm_mulaw"}},
    {"IMA ADPCM", {"adpcm_ima_wav"}},      {"Microsoft ADPCM", {"adpcm_ms"}}, {"GSM 6.10", {"gsm_ms"}},
    {"G.726 ADPCM", {"adpcm_g726"}},       {"G.722 ADPCM", {"adpcm_g722"}},  {"G.723.1", {"g723_1"}},
    {"MPEG Layer-3", {"mp3"}},
};

// "44100 Hz, 16 Bit, Stereo" -> 44100 and 2.
void parseName(const QString& name, int* rate, int* channels)
{
    *rate = name.section(QLatin1Char(' '), 0, 0).toInt();
    *channels = name.contains(QLatin1String("Stereo")) ? 2 : 1;
}

} // namespace

TEST(ConverterAcm, ListsEveryCodecWithUniqueStableNames)
{
    cAudioConverter c;
    const Lists all = enumerate(c, 44100, 2, 0);
    EXPECT_EQ(all.tags, (QStringList{"PCM", "G.711 A-Law", "G.711 u-Law", "IMA ADPCM", "Microsoft ADPCM", "GSM 6.10",
                                     "G.726 ADPCM", "G.722 ADPCM", "G.723.1", "MPEG Layer-3"}));
    // One codec name must not appear among the tags.
    EXPECT_FALSE(all.tags.join(' ').contains(QLatin1String("TrueSpeech"), Qt::CaseInsensitive));
    for (const QString& tag : all.tags) {
        const QStringList& f = all.formats[tag];
        EXPECT_FALSE(f.isEmpty()) << tag.toStdString();
        // Every codec lists at least one format, and no format name repeats within a codec.
        EXPECT_EQ(QSet<QString>(f.begin(), f.end()).size(), f.size()) << tag.toStdString();
    }
    // PCM lists its 48000 Hz, 16-bit stereo format first.
    EXPECT_EQ(all.formats["PCM"].first(), QStringLiteral("48000 Hz, 16 Bit, Stereo"));
    EXPECT_TRUE(all.formats["PCM"].contains(QStringLiteral("44100 Hz, 16 Bit, Stereo")));
    EXPECT_TRUE(all.formats["PCM"].contains(QStringLiteral("8000 Hz, 8 Bit, Mono")));
    EXPECT_EQ(all.formats["GSM 6.10"], QStringList{QStringLiteral("8000 Hz, Mono, 13 kbit/s")});
    // After a filtered listing, an unfiltered one lists everything again.
    ASSERT_EQ(enumerate(c, 8000, 1, kConvertFlag).formats["PCM"],
              (QStringList{"8000 Hz, 16 Bit, Mono", "8000 Hz, 8 Bit, Mono"}));
    // The filter from the previous listing must not stick: an unfiltered listing brings back every
    // tag and the full PCM list, including 8000 Hz 8-bit stereo.
    const Lists again = enumerate(c, 44100, 2, 0);
    EXPECT_EQ(again.tags, (QStringList{"PCM", "G.711 A-Law", "G.711 u-Law", "IMA ADPCM", "Microsoft ADPCM", "GSM 6.10",
                                       "G.726 ADPCM", "G.722 ADPCM", "G.723.1", "MPEG Layer-3"}));
    EXPECT_EQ(again.formats["GSM 6.10"], QStringList{QStringLiteral("8000 Hz, Mono, 13 kbit/s")});
    EXPECT_EQ(again.formats["PCM"].first(), QStringLiteral("48000 Hz, 16 Bit, Stereo"));
    EXPECT_TRUE(again.formats["PCM"].contains(QStringLiteral("8000 Hz, 8 Bit, Stereo")));
    // An unknown codec lists nothing.
    QStringList none;
    // A separate context scopes this handler to the two unknown-tag calls.
    QObject ctx;
    QObject::connect(&c, &cAudioConverter::ACMFormatFound, &ctx, [&](const QString& f) { none << f; });
    c.EnumACMFormats(QStringLiteral("No Such Codec"));
    // An empty tag also emits nothing.
    c.EnumACMFormats(QString());
    EXPECT_TRUE(none.isEmpty());
}

TEST(ConverterAcm, ConvertFlagKeepsTheFormatsOfTheSourceRateAndChannels)
{
    cAudioConverter c;
    const Lists cd = enumerate(c, 44100, 2, kConvertFlag);
    // For a 44100 Hz stereo source only six codecs stay listed; GSM, G.726, G.722 and G.723.1 drop
    // out.
    EXPECT_EQ(cd.tags, (QStringList{"PCM", "G.711 A-Law", "G.711 u-Law", "IMA ADPCM", "Microsoft ADPCM", "MPEG Layer-3"}));
    EXPECT_EQ(cd.formats["PCM"], (QStringList{"44100 Hz, 16 Bit, Stereo", "44100 Hz, 8 Bit, Stereo"}));
    for (const QStringList& formats : cd.formats)
        for (const QString& f : formats)
            EXPECT_TRUE(f.startsWith(QLatin1String("44100 Hz")) && f.contains(QLatin1String("Stereo"))) << f.toStdString();

    // An 8000 Hz mono source brings the telephone codecs back, with four G.726 formats.
    const Lists phone = enumerate(c, 8000, 1, kConvertFlag);
    EXPECT_TRUE(phone.tags.contains(QStringLiteral("GSM 6.10")));
    EXPECT_TRUE(phone.tags.contains(QStringLiteral("G.726 ADPCM")));
    EXPECT_EQ(phone.formats["G.726 ADPCM"].size(), 4);

    // A source no codec converts from lists nothing; flags 0 lists everything again.
    EXPECT_TRUE(enumerate(c, 0, 0, kConvertFlag).tags.isEmpty());
    // With flags 0 a zero rate and zero channels do not matter: all ten known codecs are listed,
    // and PCM lists more formats than under the filter.
    const Lists all = enumerate(c, 0, 0, 0);
    EXPECT_EQ(all.tags.size(), kCodecNames.size());
    EXPECT_GT(all.formats["PCM"].size(), cd.formats["PCM"].size());
}

TEST(ConverterAcm, EveryListedFormatEncodesAFileThatDecodesAsPromisedAndStatesItsDataRate)
{
    const QString dir = testenv::freshDir(QStringLiteral("acm"));
    fixtures::WavSpec spec;
    spec.seconds = 0.3;
    const QString source = fixtures::makeWav(dir, QStringLiteral("src.wav"), spec);
    cAudioConverter c;
    const Lists all = enumerate(c, 44100, 2, 0);
    // Destination format 2 is the compressed WAVE output that SetACMFormat configures.
    c.setDestinationFormat(2);

    struct Made {
        QString tag, format, path;
    };
    // All files are converted first and then probed together; probes[i] belongs to made[i].
    QList<Made> made;
    for (const QString& tag : all.tags) {
        for (const QString& format : all.formats[tag]) {
            c.SetACMFormat(tag, format);
            const QString out = dir + QStringLiteral("/f%1.wav").arg(made.size());
            const convtest::Event e = convtest::convert(c, source, out);
            // The failure message names the codec and the format so a single bad entry is easy to
            // find.
            EXPECT_EQ(e.name, QStringLiteral("Done")) << (tag + " / " + format + ": " + e.text).toStdString();
            made << Made{tag, format, out};
        }
    }
    QStringList paths;
    for (const Made& m : made)
        paths << m.path;
    const QList<fixtures::Probe> probes = fixtures::probeAll(paths);
    for (int i = 0; i < made.size(); ++i) {
        const Made& m = made[i];
        const fixtures::Probe& p = probes[i];
        SCOPED_TRACE((m.tag + " / " + m.format).toStdString());
        // ASSERT stops the test at the first file that cannot be probed, since the checks after it
        // would mean nothing.
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        int rate = 0, channels = 0;
        // The expected rate and channel count are read from the format's own name.
        parseName(m.format, &rate, &channels);
        EXPECT_EQ(p.formatName, QStringLiteral("wav"));
        EXPECT_TRUE(kCodecNames[m.tag].contains(p.codecName)) << p.codecName.toStdString();
        EXPECT_EQ(p.sampleRate, rate);
        EXPECT_EQ(p.channels, channels);
        // The source lasts 0.3 s; the bound of 0.25 s allows for codec framing.
        EXPECT_GT(p.duration, 0.25);
        EXPECT_TRUE(fixtures::StatesItsDataRate(m.path));
    }
}

TEST(ConverterAcm, CompressedWaveCarriesTagsAndRanges)
{
    const QString dir = testenv::freshDir(QStringLiteral("acm-tags"));
    fixtures::WavSpec spec;
    spec.seconds = 4;
    const QString source = fixtures::makeWav(dir, QStringLiteral("src.wav"), spec);
    cAudioConverter c;
    c.setDestinationFormat(2);
    c.SetACMFormat(QStringLiteral("G.711 u-Law"), QStringLiteral("22050 Hz, 8 Bit, Mono"));
    c.setTagTitle(QStringLiteral("Compressed"));
    c.setTagArtist(QStringLiteral("Someone"));
    c.setRangeStart(1);
    c.setRangeLength(2);
    const QString out = dir + QStringLiteral("/u.wav");
    ASSERT_EQ(convtest::convert(c, source, out).name, QStringLiteral("Done"));
    const fixtures::Probe p = fixtures::probe(out);
    EXPECT_EQ(p.codecName, QStringLiteral("pcm_mulaw"));
    EXPECT_EQ(p.tags.value("title"), QStringLiteral("Compressed"));
    EXPECT_EQ(p.tags.value("artist"), QStringLiteral("Someone"));
    // A range of 2 s starting at 1 s of a 4 s source must decode to exactly 2 × 22050 frames at
    // the chosen rate.
    EXPECT_EQ(fixtures::decodedFrames(out), 2 * 22050);
}
