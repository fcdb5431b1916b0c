// MP3 output through LAME: settings, frame headers, VBR header and tags.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"
#include "Mp3Frames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using app::cAudioConverter;
using app::Mp3EncoderSettings;

namespace {

// The value the settings record uses for an enabled flag. 0 is off.
constexpr qint16 kOn = -1;

// A record as the settings window fills it, with its load defaults.
Mp3EncoderSettings mp3Record()
{
    // Value-initialized, so VbrMode, WriteVbrTag, ErrorProtection and StrictIso start at 0. With
    // VbrMode 0 the encoder writes constant bit rate, which the VBR header test shows as an "Info"
    // header.
    Mp3EncoderSettings s{};
    s.Bitrate = 128;
    s.AbrBitrate = 96;
    s.SampleRate = 44100;
    s.Mode = 1;
    s.Quality = 5;
    s.Copyright = kOn;
    s.Original = kOn;
    s.VbrMinBitrate = 9;    // 96
    s.VbrMaxBitrate = 11;   // 128
    s.VbrQuality = 5;
    return s;
}

// The name carries the rate and channel count, so sources of different kinds share a folder. Calls
// with the same arguments rewrite the same file.
QString source(const QString& dir, int rate = 44100, int channels = 2, double seconds = 3)
{
    fixtures::WavSpec spec;
    spec.sampleRate = rate;
    spec.channels = channels;
    spec.seconds = seconds;
    return fixtures::makeWav(dir, QStringLiteral("src%1_%2.wav").arg(rate).arg(channels), spec);
}

convtest::Event toMp3(cAudioConverter& c, const Mp3EncoderSettings& s, const QString& src, const QString& out)
{
    // 3 selects MP3 output, as in the defaults test at the end.
    c.setDestinationFormat(3);
    c.SetMP3Format(s);
    return convtest::convert(c, src, out);
}

} // namespace

TEST(ConverterMp3Output, SettingsTableDecodesAtThePromisedRateChannelsAndLength)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3"));
    const QString stereo = source(dir);
    const QString mono = source(dir, 22050, 1);
    struct Case {
        const char* what;
        QString src;
        Mp3EncoderSettings s;
        int rate, channels;
        bool gapless;
    };
    // Applies one change to a fresh copy of the default record, so each case differs from it only
    // in what it names.
    auto with = [](auto change) {
        Mp3EncoderSettings s = mp3Record();
        change(s);
        return s;
    };
    // gapless is true only where WriteVbrTag is on: the header frame carries the encoder delay and
    // padding that a decoder uses to trim the output to the exact length.
    const Case cases[] = {
        {"cbr 128 joint with Info", stereo, with([](auto& s) { s.WriteVbrTag = kOn; }), 44100, 2, true},
        {"cbr 64 mono 22050", stereo, with([](auto& s) { s.Mode = 3; s.Bitrate = 64; s.SampleRate = 22050; s.WriteVbrTag = kOn; }), 22050, 1, true},
        {"vbr 48000", stereo, with([](auto& s) { s.VbrMode = 4; s.WriteVbrTag = kOn; s.SampleRate = 48000; s.VbrMaxBitrate = 17; s.VbrQuality = 2; }), 48000, 2, true},
        {"abr 160", stereo, with([](auto& s) { s.VbrMode = 3; s.WriteVbrTag = kOn; s.AbrBitrate = 160; s.VbrMinBitrate = 7; s.VbrMaxBitrate = 18; }), 44100, 2, true},
        {"abr without tag", stereo, with([](auto& s) { s.VbrMode = 3; s.AbrBitrate = 112; s.VbrMaxBitrate = 13; }), 44100, 2, false},
        {"cbr 32 at 8000 without tag", stereo, with([](auto& s) { s.Bitrate = 32; s.SampleRate = 8000; }), 8000, 2, false},
        {"mode not set keeps mono", mono, with([](auto& s) { s.Mode = 4; s.SampleRate = 22050; s.Bitrate = 64; s.WriteVbrTag = kOn; }), 22050, 1, true},
        {"mono source to stereo", mono, with([](auto& s) { s.Mode = 0; s.WriteVbrTag = kOn; }), 44100, 2, true},
    };
    cAudioConverter c;
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString out = dir + QStringLiteral("/o%1.mp3").arg(++n);
        const convtest::Event e = toMp3(c, k.s, k.src, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const fixtures::Probe p = fixtures::probe(out);
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.codecName, QStringLiteral("mp3"));
        EXPECT_EQ(p.sampleRate, k.rate);
        EXPECT_EQ(p.channels, k.channels);
        // Three seconds of source at the output rate, for example 3 * 22050 = 66150 frames for the
        // 22050 Hz cases.
        const qint64 expected = 3LL * k.rate;
        const qint64 decoded = fixtures::decodedFrames(out);
        if (k.gapless) {
            EXPECT_EQ(decoded, expected);
        } else {
            // Without the header the encoder's delay and padding stay in: at most a few frames.
            EXPECT_GE(decoded, expected);
            // The slack is three frames of 1152 samples.
            EXPECT_LE(decoded, expected + 3 * 1152);
        }
    }
}

TEST(ConverterMp3Output, FrameHeadersCarryTheRequestedBits)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-bits"));
    const QString src = source(dir, 44100, 2, 1);
    struct Case {
        int mode;
        bool copyright, original, crc;
        // The mode readMp3 decodes from the header: 0 stereo, 1 joint, 2 dual, 3 mono. Mode 5 in
        // the settings shows up as joint stereo (1).
        int headerMode;
    };
    const Case cases[] = {
        {0, true, false, true, 0},  {1, false, true, false, 1}, {3, true, true, true, 3},
        {5, false, false, false, 1}, {2, false, true, true, 2},
    };
    cAudioConverter c;
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1").arg(k.mode).toStdString());
        Mp3EncoderSettings s = mp3Record();
        s.Mode = k.mode;
        s.Copyright = k.copyright ? kOn : 0;
        s.Original = k.original ? kOn : 0;
        s.ErrorProtection = k.crc ? kOn : 0;
        const QString out = dir + QStringLiteral("/b%1.mp3").arg(++n);
        const convtest::Event e = toMp3(c, s, src, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const convtest::Mp3Layout l = convtest::readMp3(out);
        // One second at 44100 Hz is about 38 frames of 1152 samples, so more than 30 shows the
        // whole file was parsed.
        ASSERT_GT(l.frames.size(), 30);
        for (const convtest::Mp3Frame& f : l.frames) {
            EXPECT_EQ(f.copyright, k.copyright);
            EXPECT_EQ(f.original, k.original);
            EXPECT_EQ(f.crc, k.crc);
            EXPECT_EQ(f.mode, k.headerMode);
            // Every frame has the record's 128 kbit/s. There is no VBR header frame here, because
            // WriteVbrTag stays off.
            EXPECT_EQ(f.bitrate, 128);
        }
        if (k.mode == 5) {
            // Forced joint stereo codes every frame as mid/side.
            for (const convtest::Mp3Frame& f : l.frames)
                EXPECT_TRUE(f.modeExtension & 2);
        }
    }
}

TEST(ConverterMp3Output, VariableBitrateStaysWithinItsLimits)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-vbr"));
    // Digital silence tempts the encoder to go low, loud noise to go high.
    fixtures::WavSpec silence;
    silence.seconds = 1.5;
    silence.amplitude = 0;
    fixtures::WavSpec noise;
    noise.seconds = 1.5;
    noise.noise = true;
    noise.amplitude = 0.7;
    const QString src = dir + QStringLiteral("/mixed.wav");
    // sox concatenates its inputs into the last path: 1.5 s of silence followed by 1.5 s of noise.
    ASSERT_TRUE(fixtures::sox({fixtures::makeWav(dir, QStringLiteral("silence.wav"), silence),
                               fixtures::makeWav(dir, QStringLiteral("noise.wav"), noise), src})
                    .ok());
    cAudioConverter c;
    struct Case {
        int minPos, maxPos;
        bool force;
    };
    for (const Case& k : {Case{11, 17, true}, Case{9, 15, true}, Case{9, 15, false}}) {
        // The limits are positions in the bit rate table. Mp3BitrateAt gives the kbit/s that the
        // frame headers show.
        const int minKbps = app::Mp3BitrateAt(k.minPos), maxKbps = app::Mp3BitrateAt(k.maxPos);
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(minKbps).arg(maxKbps).toStdString());
        Mp3EncoderSettings s = mp3Record();
        s.VbrMode = 4;
        s.WriteVbrTag = kOn;
        // The highest VBR quality, so the noise part drives the encoder up to its ceiling.
        s.VbrQuality = 0;
        s.VbrMinBitrate = k.minPos;
        s.VbrMaxBitrate = k.maxPos;
        s.VbrForceMinBitrate = k.force ? kOn : 0;
        const QString out = dir + QStringLiteral("/v%1%2.mp3").arg(minKbps).arg(k.force);
        ASSERT_EQ(toMp3(c, s, src, out).name, QStringLiteral("Done"));
        const convtest::Mp3Layout l = convtest::readMp3(out);
        ASSERT_GT(l.frames.size(), 50);
        EXPECT_EQ(l.headerTag, QByteArray("Xing"));
        int lowest = 1000, highest = 0;
        // Starts at 1 to skip the first frame, which holds the Xing header and is not bound by the
        // limits.
        for (int i = 1; i < l.frames.size(); ++i) {
            lowest = std::min(lowest, l.frames[i].bitrate);
            highest = std::max(highest, l.frames[i].bitrate);
        }
        // Without the forced minimum the silence goes below it.
        if (k.force)
            EXPECT_GE(lowest, minKbps);
        else
            EXPECT_LT(lowest, minKbps);
        // The loud noise must reach the maximum exactly, never go above it.
        EXPECT_EQ(highest, maxKbps);
    }
}

TEST(ConverterMp3Output, QualityVbrQualityAverageBitrateAndModeReachTheEncoder)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-lame"));
    fixtures::WavSpec spec;
    spec.seconds = 1;
    spec.noise = true;
    const QString src = fixtures::makeWav(dir, QStringLiteral("noise.wav"), spec);
    cAudioConverter c;
    int n = 0;
    auto encode = [&](const Mp3EncoderSettings& s) {
        const QString out = dir + QStringLiteral("/q%1.mp3").arg(++n);
        const convtest::Event e = toMp3(c, s, src, out);
        EXPECT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        return convtest::readMp3(out);
    };
    // The encoder's header records 100 - 10 x VBR quality - quality.
    Mp3EncoderSettings cbr = mp3Record();
    cbr.WriteVbrTag = kOn;
    cbr.Quality = 0;
    const convtest::Mp3Layout best = encode(cbr);
    cbr.Quality = 9;
    const convtest::Mp3Layout fastest = encode(cbr);
    ASSERT_GE(best.headerQuality, 0);
    // Header quality is 100 - 10 x VBR quality - quality. With the VBR quality fixed, quality 0
    // and 9 differ by 9.
    EXPECT_EQ(best.headerQuality - fastest.headerQuality, 9);
    EXPECT_EQ(best.lameMethod, 1);
    // In constant bit rate the LAME extension records the bit rate itself, here the record's 128.
    EXPECT_EQ(best.lameAbrBitrate, 128);

    Mp3EncoderSettings vbr = mp3Record();
    vbr.VbrMode = 4;
    vbr.WriteVbrTag = kOn;
    vbr.VbrMaxBitrate = 18;
    vbr.VbrQuality = 1;
    const convtest::Mp3Layout high = encode(vbr);
    vbr.VbrQuality = 6;
    const convtest::Mp3Layout low = encode(vbr);
    // Only the VBR quality changes: 10 x (6 - 1) = 50.
    EXPECT_EQ(high.headerQuality - low.headerQuality, 50);
    EXPECT_EQ(high.lameMethod, 4);
    EXPECT_EQ(high.lameAbrBitrate, 96);   // the minimum, position 9

    Mp3EncoderSettings abr = mp3Record();
    abr.VbrMode = 3;
    abr.WriteVbrTag = kOn;
    abr.AbrBitrate = 112;
    abr.VbrMaxBitrate = 15;
    const convtest::Mp3Layout average = encode(abr);
    EXPECT_EQ(average.lameMethod, 2);
    EXPECT_EQ(average.lameAbrBitrate, 112);
}

TEST(ConverterMp3Output, StrictIsoKeepsFullFramesFromTheBitReservoir)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-iso"));
    fixtures::WavSpec spec;
    spec.seconds = 1;
    spec.noise = true;
    const QString src = fixtures::makeWav(dir, QStringLiteral("noise.wav"), spec);
    cAudioConverter c;
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "not strict");
        Mp3EncoderSettings s = mp3Record();
        // Frames at 320 kbit/s are the largest allowed, so strict coding leaves them no room for
        // reservoir data.
        s.Bitrate = 320;
        s.StrictIso = strict ? kOn : 0;
        const QString out = dir + QStringLiteral("/iso%1.mp3").arg(strict);
        ASSERT_EQ(toMp3(c, s, src, out).name, QStringLiteral("Done"));
        const convtest::Mp3Layout l = convtest::readMp3(out);
        ASSERT_GT(l.frames.size(), 30);
        // A 320 kbit/s frame is the largest ISO allows: strict coding leaves it no
        // room to borrow from the reservoir.
        int deepest = 0;
        // mainDataBegin above 0 means a frame's data starts back in earlier frames.
        for (const convtest::Mp3Frame& f : l.frames)
            deepest = std::max(deepest, f.mainDataBegin);
        if (strict)
            EXPECT_EQ(deepest, 0);
        else
            EXPECT_GT(deepest, 0);
    }
}

TEST(ConverterMp3Output, VbrHeaderFrameOnlyWhenAskedFor)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-tag"));
    const QString src = source(dir, 44100, 2, 1);
    cAudioConverter c;
    struct Case {
        int vbrMode;
        bool tag;
        QByteArray expected;
    };
    // Constant bit rate writes "Info", VBR and ABR write "Xing", and without WriteVbrTag no header
    // frame is written.
    for (const Case& k : {Case{0, true, "Info"}, Case{0, false, ""}, Case{4, true, "Xing"}, Case{3, true, "Xing"},
                          Case{3, false, ""}}) {
        SCOPED_TRACE(QStringLiteral("mode %1 tag %2").arg(k.vbrMode).arg(k.tag).toStdString());
        Mp3EncoderSettings s = mp3Record();
        s.VbrMode = k.vbrMode;
        s.WriteVbrTag = k.tag ? kOn : 0;
        s.AbrBitrate = 112;
        s.VbrMaxBitrate = 13;
        // A title makes an ID3v2 tag come first, so readMp3 must step over it to find the header
        // frame.
        c.setTagTitle(QStringLiteral("with a tag in front"));
        const QString out = dir + QStringLiteral("/t%1%2.mp3").arg(k.vbrMode).arg(k.tag);
        ASSERT_EQ(toMp3(c, s, src, out).name, QStringLiteral("Done"));
        const convtest::Mp3Layout l = convtest::readMp3(out);
        // Larger than 10 means the tag holds frames beyond its 10-byte header.
        EXPECT_GT(l.id3v2Size, 10);
        EXPECT_EQ(l.headerTag, k.expected);
    }
}

TEST(ConverterMp3Output, TagsAreId3v23AndId3v1)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-id3"));
    const QString src = source(dir, 44100, 2, 1);
    cAudioConverter c;
    c.setTagTitle(QStringLiteral("Überfahrt"));
    c.setTagArtist(QStringLiteral("Квартет"));
    c.setTagAlbum(QStringLiteral("Harbour Lights"));
    c.setTagYear(QStringLiteral("1987"));
    c.setTagComment(QStringLiteral("second pressing"));
    c.setTagGenre(QStringLiteral("Jazz"));
    c.setTagTrack(QStringLiteral("4"));
    Mp3EncoderSettings s = mp3Record();
    s.WriteVbrTag = kOn;
    const QString out = dir + QStringLiteral("/tagged.mp3");
    ASSERT_EQ(toMp3(c, s, src, out).name, QStringLiteral("Done"));

    const fixtures::Probe p = fixtures::probe(out);
    EXPECT_EQ(p.tags.value("title"), QStringLiteral("Überfahrt"));
    EXPECT_EQ(p.tags.value("artist"), QStringLiteral("Квартет"));
    EXPECT_EQ(p.tags.value("album"), QStringLiteral("Harbour Lights"));
    EXPECT_EQ(p.tags.value("date"), QStringLiteral("1987"));
    EXPECT_EQ(p.tags.value("comment"), QStringLiteral("second pressing"));
    EXPECT_EQ(p.tags.value("genre"), QStringLiteral("Jazz"));
    EXPECT_EQ(p.tags.value("track"), QStringLiteral("4"));

    // Reads the ID3 tag without converting it to v2.4, so the v2.3 frames such as TYER are seen as
    // the file stores them. The fields, sample rate and length are printed as one JSON object.
    const char* script =
        "import json, sys\n"
        "from mutagen.id3 import ID3\n"
        "from mutagen.mp3 import MP3\n"
        "t = ID3(sys.argv[1], v2_version=3, translate=False)\n"
        "f = lambda k: str(t[k].text[0]) if k in t else None\n"
        "c = t.getall('COMM')\n"
        "i = MP3(sys.argv[1]).info\n"
        "print(json.dumps({'version': t.version[1], 'title': f('TIT2'), 'artist': f('TPE1'), 'album': f('TALB'),"
        " 'year': f('TYER'), 'genre': f('TCON'), 'track': f('TRCK'), 'comment': c[0].text[0] if c else None,"
        " 'rate': i.sample_rate, 'length': i.length}))\n";
    // The script gets the MP3 path as sys.argv[1].
    const fixtures::ToolResult r = fixtures::run(QStringLiteral("/usr/bin/python3"), {"-c", script, out});
    ASSERT_TRUE(r.ok()) << r.err.toStdString();
    const QJsonObject m = QJsonDocument::fromJson(r.out).object();
    // version[1] is the minor version, 3 for ID3v2.3.
    EXPECT_EQ(m.value("version").toInt(), 3);
    EXPECT_EQ(m.value("title").toString(), QStringLiteral("Überfahrt"));
    EXPECT_EQ(m.value("artist").toString(), QStringLiteral("Квартет"));
    EXPECT_EQ(m.value("album").toString(), QStringLiteral("Harbour Lights"));
    EXPECT_EQ(m.value("year").toString(), QStringLiteral("1987"));
    EXPECT_EQ(m.value("genre").toString(), QStringLiteral("Jazz"));
    EXPECT_EQ(m.value("track").toString(), QStringLiteral("4"));
    EXPECT_EQ(m.value("comment").toString(), QStringLiteral("second pressing"));
    EXPECT_EQ(m.value("rate").toInt(), 44100);
    EXPECT_NEAR(m.value("length").toDouble(), 1.0, 0.05);

    // The ID3v1 tag at the end: Latin-1 texts, track and genre as numbers.
    const convtest::Mp3Layout l = convtest::readMp3(out);
    ASSERT_TRUE(l.id3v1);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray v1 = f.readAll().right(128);
    // The title field is bytes 3 to 32, zero-padded. Ü exists in Latin-1, so the title survives
    // the v1 tag unchanged.
    EXPECT_EQ(QString::fromLatin1(v1.mid(3, 30)).remove(QChar(0)), QStringLiteral("Überfahrt"));
    // The year sits in bytes 93 to 96.
    EXPECT_EQ(v1.mid(93, 4), QByteArray("1987"));
    // Byte 126 holds the track number as a binary value.
    EXPECT_EQ(int(quint8(v1[126])), 4);
    EXPECT_EQ(int(quint8(v1[127])), 8);   // Jazz
}

TEST(ConverterMp3Output, RangeIsExactAndGapless)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-range"));
    const QString src = source(dir, 44100, 2, 6);
    cAudioConverter c;
    Mp3EncoderSettings s = mp3Record();
    s.WriteVbrTag = kOn;
    // The output rate differs from the source's 44100 Hz, so the range must stay exact through
    // resampling.
    s.SampleRate = 32000;
    c.setRangeStart(2);
    c.setRangeLength(3);
    const QString out = dir + QStringLiteral("/r.mp3");
    ASSERT_EQ(toMp3(c, s, src, out).name, QStringLiteral("Done"));
    // Three seconds at the 32000 Hz output rate: 96000 frames.
    EXPECT_EQ(fixtures::decodedFrames(out), 3 * 32000);
}

TEST(ConverterMp3Output, SettingsLameCannotTakeAreRefused)
{
    const QString dir = testenv::freshDir(QStringLiteral("mp3-bad"));
    const QString src = source(dir, 44100, 2, 1);
    const QString out = testenv::freshDir(QStringLiteral("mp3-bad-out"));
    struct Case {
        const char* what;
        // Captureless lambdas, so they convert to this plain function pointer.
        void (*change)(Mp3EncoderSettings&);
    };
    const Case cases[] = {
        {"sample rate 44000", [](Mp3EncoderSettings& s) { s.SampleRate = 44000; }},
        {"sample rate 0", [](Mp3EncoderSettings& s) { s.SampleRate = 0; }},
        {"cbr 176", [](Mp3EncoderSettings& s) { s.Bitrate = 176; }},
        {"cbr 8 at 44100", [](Mp3EncoderSettings& s) { s.Bitrate = 8; }},
        {"cbr 320 at 22050", [](Mp3EncoderSettings& s) { s.Bitrate = 320; s.SampleRate = 22050; }},
        {"vbr max 320 at 22050", [](Mp3EncoderSettings& s) { s.VbrMode = 4; s.SampleRate = 22050; s.VbrMaxBitrate = 18; }},
        {"vbr min above max", [](Mp3EncoderSettings& s) { s.VbrMode = 4; s.VbrMinBitrate = 15; s.VbrMaxBitrate = 11; }},
        {"vbr position 19", [](Mp3EncoderSettings& s) { s.VbrMode = 4; s.VbrMaxBitrate = 19; }},
        {"abr above max", [](Mp3EncoderSettings& s) { s.VbrMode = 3; s.AbrBitrate = 256; }},
        {"no room for the VBR header", [](Mp3EncoderSettings& s) { s.Mode = 3; s.Bitrate = 48; s.SampleRate = 22050; s.WriteVbrTag = kOn; }},
        {"quality 12", [](Mp3EncoderSettings& s) { s.Quality = 12; }},
        {"vbr quality 10", [](Mp3EncoderSettings& s) { s.VbrMode = 4; s.VbrQuality = 10; }},
        {"bit rate mode 7", [](Mp3EncoderSettings& s) { s.VbrMode = 7; }},
        {"channel mode 9", [](Mp3EncoderSettings& s) { s.Mode = 9; }},
    };
    cAudioConverter c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Mp3EncoderSettings s = mp3Record();
        k.change(s);
        // Each case writes to the same path in a folder of its own, so any file left behind by any
        // case shows up in the check below.
        const convtest::Event e = toMp3(c, s, src, out + QStringLiteral("/x.mp3"));
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, app::conv::kErrUnsupportedFormat);
        EXPECT_FALSE(e.text.isEmpty());
        // A refused setting must fail before any file is created.
        EXPECT_TRUE(convtest::filesIn(out).isEmpty());
    }
}

TEST(ConverterMp3Output, CompressedTargetsWorkBeforeAnySettingsCall)
{
    const QString dir = testenv::freshDir(QStringLiteral("defaults"));
    const QString src = source(dir, 44100, 2, 1);
    struct Case {
        int target;
        const char* codec;
    };
    // Destination formats 3, 4 and 5 with the codec names the probe reports for each.
    for (const Case& k : {Case{3, "mp3"}, Case{4, "wmav2"}, Case{5, "vorbis"}}) {
        SCOPED_TRACE(k.codec);
        cAudioConverter c;
        c.setDestinationFormat(k.target);
        // The file name has no extension, so the codec can only come from setDestinationFormat and
        // the control's built-in settings.
        const QString out = dir + QStringLiteral("/d%1").arg(k.target);
        ASSERT_EQ(convtest::convert(c, src, out).name, QStringLiteral("Done"));
        EXPECT_EQ(fixtures::probe(out).codecName, QString::fromLatin1(k.codec));
    }
}
