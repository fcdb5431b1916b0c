// Ripping tracks of image drives: exact PCM, ranges, encoded targets with tags.
#include "components/cdrip/cAudioCDRipper.h"
#include "components/converter/WmaFormats.h"
#include "support/AudioFixtures.h"
#include "support/CdImage.h"
#include "support/TestEnv.h"
#include "support/WaveHeader.h"
#include "RipperHarness.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using app::cAudioCDRipper;
using riptest::Event;
using riptest::Recorder;

namespace {

// Frames per second of the test PCM; at 4 bytes per stereo 16-bit frame, one second is kRate * 4
// bytes, as the range checks use.
constexpr int kRate = 44100;

// cue is the image path. pcm holds the audio tracks' samples in disc order, but pcm[i] is not
// track i + 1, because the data track sits between pcm[0] and pcm[1].
struct Disc {
    QString cue;
    QList<QByteArray> pcm;
};

// Three audio tracks of odd lengths with a data track between the first two.
Disc makeDisc(const QString& dir, const QString& name, quint32 seed)
{
    // pcm[0] is 88533 frames, which need 151 sectors of 588 frames, so its rip has 255 frames of
    // zero padding.
    Disc d;
    d.pcm = {cdimage::makePcm(kRate * 2 + 333, seed), cdimage::makePcm(kRate * 3 + 1, seed + 1),
             cdimage::makePcm(kRate + 7000, seed + 2)};
    // Disc tracks are 1 = pcm[0], 2 = 150 data sectors, 3 = pcm[1] and 4 = pcm[2].
    d.cue = cdimage::writeBinCue(dir, name,
                                 {cdimage::audio(d.pcm[0]), cdimage::data(150), cdimage::audio(d.pcm[1]),
                                  cdimage::audio(d.pcm[2])});
    return d;
}

// 44100 Hz, 2 channels, 16 bits; the straight-WAV test treats this as the disc's own format.
app::WavFormatSettings cdWav() { return app::WavFormatSettings{44100, 2, 16}; }

// Sets all seven tag fields; the encoded test later checks title and artist, and album for every
// format except 2.
void setTags(cAudioCDRipper& c, const QString& title)
{
    c.setTagTitle(title);
    c.setTagArtist(QStringLiteral("Ripped Artist"));
    c.setTagAlbum(QStringLiteral("Image Album"));
    c.setTagYear(QStringLiteral("2001"));
    c.setTagTrack(QStringLiteral("3"));
    c.setTagGenre(QStringLiteral("Rock"));
    c.setTagComment(QStringLiteral("from an image"));
}

} // namespace

TEST(CdRipperRip, WavRipsAreThePcmOfTheDisc)
{
    const QString dir = testenv::freshDir(QStringLiteral("wav"));
    const Disc disc = makeDisc(dir, QStringLiteral("disc"), 7);
    const QString toc = cdimage::writeToc(dir, QStringLiteral("be"), {cdimage::audio(disc.pcm[2])});
    riptest::useImages({disc.cue, toc});
    cAudioCDRipper c;
    c.setDestinationFormat(1);
    c.SetWAVFormat(cdWav());
    c.setDeviceIndex(riptest::indexOf(c, disc.cue));

    // Disc tracks 1 and 4 hold the first and third PCM; a track is whole sectors, zero-padded.
    const struct {
        int track;
        QByteArray expected;
    } cases[] = {{1, cdimage::sectorPadded(disc.pcm[0])}, {4, cdimage::sectorPadded(disc.pcm[2])},
                 {3, cdimage::sectorPadded(disc.pcm[1])}};
    for (const auto& k : cases) {
        const QString out = dir + QStringLiteral("/track%1.wav").arg(k.track);
        Recorder r(c);
        c.setTrackNumber(k.track);
        c.setDestinationFile(out);
        c.StartRip();
        // Events are delivered only after StartRip returns, so the Recorder is still empty at this
        // point.
        EXPECT_TRUE(r.events().isEmpty()) << "an event came before StartRip returned";
        const Event e = r.finish();
        ASSERT_EQ(e.name, QStringLiteral("Done")) << k.track << ": " << e.text.toStdString();
        const QByteArray got = fixtures::waveData(out);
        EXPECT_EQ(got.size(), k.expected.size()) << k.track;
        EXPECT_TRUE(got == k.expected) << k.track;
        // Percent by percent up to 100, every event on the control's thread, one final event.
        QList<int> percents;
        // Every event, final or not, must be delivered on the thread that owns the control.
        for (const Event& ev : r.events()) {
            EXPECT_TRUE(ev.onUiThread);
            if (ev.name == QLatin1String("Progress"))
                percents << ev.value;
        }
        ASSERT_FALSE(percents.isEmpty());
        EXPECT_EQ(percents.last(), 100);
        // Progress may repeat a value but must never go down.
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(r.finals().size(), 1);
    }
    // The image as read back by plain libcdio agrees, and so does a cdrdao image with big-endian samples.
    EXPECT_TRUE(cdimage::readTrack(disc.cue, 4) == cdimage::sectorPadded(disc.pcm[2]));
    // The cdrdao image holds pcm[2] as its only track, so its rip must match disc track 4.
    c.setDeviceIndex(riptest::indexOf(c, toc));
    ASSERT_EQ(riptest::rip(c, 1, dir + QStringLiteral("/toc.wav")).name, QStringLiteral("Done"));
    EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/toc.wav")) == cdimage::sectorPadded(disc.pcm[2]));
    // The rips leave no file whose name contains ".part" in the folder.
    EXPECT_EQ(riptest::filesIn(dir).filter(QStringLiteral(".part")), QStringList());
}

TEST(CdRipperRip, ARangeIsExactAndBelongsToItsTrackOnly)
{
    const QString dir = testenv::freshDir(QStringLiteral("range"));
    const QByteArray longPcm = cdimage::makePcm(kRate * 95 + 123, 11);
    const QByteArray shortPcm = cdimage::makePcm(kRate * 4, 12);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("long"),
                                             {cdimage::audio(longPcm), cdimage::audio(shortPcm)});
    riptest::useImages({cue});
    cAudioCDRipper c;
    ASSERT_TRUE(c.SelectDevice(riptest::indexOf(c, cue)));
    c.setDestinationFormat(1);
    c.SetWAVFormat(cdWav());

    // The window's order: track, tags, range, destination, start.
    c.setTrackNumber(1);
    // The range is given in seconds, counted from the start of the selected track.
    c.setRangeStart(30);
    c.setRangeLength(60);
    c.setDestinationFile(dir + QStringLiteral("/part.wav"));
    {
        Recorder r(c);
        c.StartRip();
        ASSERT_EQ(r.finish().name, QStringLiteral("Done"));
    }
    const QByteArray part = fixtures::waveData(dir + QStringLiteral("/part.wav"));
    // 60 s × 44100 frames × 4 bytes = 10,584,000 bytes; the range lies inside the track, so the
    // unpadded PCM is enough to compare against.
    EXPECT_EQ(part.size(), qint64(60) * kRate * 4);
    EXPECT_TRUE(part == longPcm.mid(qint64(30) * kRate * 4, qint64(60) * kRate * 4));

    // The next whole track, and the same track again, are whole.
    ASSERT_EQ(riptest::rip(c, 2, dir + QStringLiteral("/next.wav")).name, QStringLiteral("Done"));
    // The range set above did not carry over: track 2 and then track 1 rip whole with no range set
    // again.
    EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/next.wav")) == cdimage::sectorPadded(shortPcm));
    ASSERT_EQ(riptest::rip(c, 1, dir + QStringLiteral("/whole.wav")).name, QStringLiteral("Done"));
    EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/whole.wav")) == cdimage::sectorPadded(longPcm));

    // A length past the end gives the rest; a start past the end is refused.
    c.setRangeStart(90);
    // Track 1 is 95 s and 123 frames long, so starting at 90 s and asking for 60 s gives only the
    // last 5 s and a bit, including the sector padding.
    c.setRangeLength(60);
    ASSERT_EQ(riptest::rip(c, 1, dir + QStringLiteral("/tail.wav")).name, QStringLiteral("Done"));
    EXPECT_TRUE(fixtures::waveData(dir + QStringLiteral("/tail.wav")) == cdimage::sectorPadded(longPcm).mid(qint64(90) * kRate * 4));
    c.setRangeStart(4);
    // Track 2 is exactly kRate * 4 frames, which is 300 whole sectors, so a start at 4 s falls
    // exactly on its end and is refused.
    c.setRangeLength(10);
    const Event late = riptest::rip(c, 2, dir + QStringLiteral("/late.wav"));
    EXPECT_EQ(late.name, QStringLiteral("Error"));
    EXPECT_EQ(late.value, app::conv::kErrBadRange);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/late.wav")));
}

TEST(CdRipperRip, EncodedRipsDecodeToTheTrackLengthWithTheirTags)
{
    const QString dir = testenv::freshDir(QStringLiteral("enc"));
    const QByteArray pcm = cdimage::makePcm(kRate * 5 + 200, 21);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm)});
    riptest::useImages({cue});
    // Frames in the padded track: 220700 frames need 376 sectors, which is 221088 frames, or about
    // 5.013 s; the durations are compared with this figure.
    const qint64 frames = cdimage::sectorPadded(pcm).size() / 4;

    struct Case {
        int format;
        QString extension;
        QString codec;
    };
    const Case cases[] = {{3, QStringLiteral("mp3"), QStringLiteral("mp3")},
                          {5, QStringLiteral("ogg"), QStringLiteral("vorbis")},
                          {6, QStringLiteral("ape"), QStringLiteral("ape")},
                          {4, QStringLiteral("wma"), QStringLiteral("wmav2")},
                          {2, QStringLiteral("wav"), QStringLiteral("adpcm_ima_wav")}};
    cAudioCDRipper c;
    c.setDeviceIndex(riptest::indexOf(c, cue));
    app::Mp3EncoderSettings mp3{};
    mp3.Bitrate = 192;
    mp3.SampleRate = 44100;
    mp3.Mode = 1;
    mp3.Quality = 5;
    mp3.WriteVbrTag = app::kFlagOn;
    c.SetMP3Format(mp3);
    c.SetOGGFormat(app::OggEncoderSettings{0, 0, 40});
    c.SetAPELevel(1);
    // The WMA format is looked up by its display name in the first codec's list, and its index in
    // that list is what SetWMAFormat receives.
    const auto& wmaFormats = app::conv::wmaCodecs().value(0).formats;
    const auto wma = std::find_if(wmaFormats.begin(), wmaFormats.end(), [](const app::conv::WmaFormat& f) {
        return f.name == QLatin1String("128 kbit/s, 44100 Hz, Stereo");
    });
    ASSERT_NE(wma, wmaFormats.end());
    // The iterator distance is the index of the matching entry in wmaFormats.
    c.SetWMAFormat(app::WmaEncoderSettings{0, qint32(wma - wmaFormats.begin())});
    // Format 2 takes its codec and format from the names given here; the cases table expects this
    // case to probe as adpcm_ima_wav.
    c.SetACMFormat(QStringLiteral("IMA ADPCM"), QStringLiteral("44100 Hz, 4 Bit, Stereo"));
    QStringList outputs;
    for (const Case& k : cases) {
        // One control rips all five formats, so each pass changes only the format and the tags,
        // while the encoder settings above stay as they are.
        c.setDestinationFormat(k.format);
        setTags(c, QStringLiteral("Title ") + k.extension);
        const QString out = dir + QStringLiteral("/track.") + k.extension;
        const Event e = riptest::rip(c, 1, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << k.extension.toStdString() << ": " << e.text.toStdString();
        outputs << out;
    }
    // All outputs are probed together after the loop, so probes[i] belongs to outputs[i] and to
    // cases[i].
    const QList<fixtures::Probe> probes = fixtures::probeAll(outputs);
    for (int i = 0; i < outputs.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.extension.toStdString());
        const fixtures::Probe& p = probes[i];
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.codecName, k.codec);
        EXPECT_EQ(p.sampleRate, 44100);
        EXPECT_EQ(p.channels, 2);
        // WMA frames and ADPCM blocks round the length a little.
        EXPECT_NEAR(p.duration, double(frames) / kRate, k.format == 4 ? 0.15 : 0.06);
        // The title includes the extension, which shows that each rip took the tags set just
        // before it and not those of an earlier pass.
        EXPECT_EQ(p.tags.value(QStringLiteral("title")), QStringLiteral("Title ") + k.extension);
        EXPECT_EQ(p.tags.value(QStringLiteral("artist")), QStringLiteral("Ripped Artist"));
        if (k.format != 2) {
            // Format 2 is the ADPCM WAVE file, and album is not checked for it.
            EXPECT_EQ(p.tags.value(QStringLiteral("album")), QStringLiteral("Image Album"));
        }
        // WMA and ADPCM are not checked sample for sample or frame for frame; only the duration
        // check above applies to them.
        if (k.format == 2 || k.format == 4)
            continue;
        // Lossless APE gives back the disc's samples exactly; the lossy ones their count.
        if (k.format == 6) {
            // Decoding gives back the padded track, so APE keeps the zero padding as well as the
            // audio.
            EXPECT_TRUE(fixtures::decodePcm16(outputs[i]) == cdimage::sectorPadded(pcm));
        } else {
            // For MP3 and Vorbis only the decoded frame count must equal the padded track's 221088
            // frames.
            EXPECT_EQ(fixtures::decodedFrames(outputs[i]), frames);
        }
    }
}

TEST(CdRipperRip, AdpcmRipsStateTheDataRateOfTheirBlocks)
{
    // A player that takes the length from the header's bytes per second must
    // show the track's length: ADPCM blocks carry more than the 4 bits per
    // sample their name suggests.
    const QString dir = testenv::freshDir(QStringLiteral("adpcm"));
    // 176900 frames fill 301 sectors, which is 176988 frames, about 4.013 s.
    const QByteArray pcm = cdimage::makePcm(kRate * 4 + 500, 41);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm)});
    riptest::useImages({cue});
    // Track length in seconds taken from the padded size; the header's bytes per second must lead
    // back to this figure.
    const double seconds = double(cdimage::sectorPadded(pcm).size() / 4) / kRate;
    const struct {
        // formatTag is the WAVE format tag expected in the header: 0x11 for IMA ADPCM and 0x02 for
        // Microsoft ADPCM.
        QString codec, format;
        int formatTag, rate, channels;
    } cases[] = {{"IMA ADPCM", "44100 Hz, 4 Bit, Stereo", 0x11, 44100, 2},
                 {"Microsoft ADPCM", "44100 Hz, 4 Bit, Stereo", 0x02, 44100, 2},
                 {"IMA ADPCM", "22050 Hz, 4 Bit, Mono", 0x11, 22050, 1}};
    cAudioCDRipper c;
    c.setDeviceIndex(riptest::indexOf(c, cue));
    c.setDestinationFormat(2);
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE((k.codec + " / " + k.format).toStdString());
        c.SetACMFormat(k.codec, k.format);
        // Each case gets its own numbered file, so the header checks never read the output of an
        // earlier case.
        const QString out = dir + QStringLiteral("/track%1.wav").arg(++n);
        const Event e = riptest::rip(c, 1, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const fixtures::WaveHeader h = fixtures::readWaveHeader(out);
        ASSERT_TRUE(h.ok);
        EXPECT_EQ(h.formatTag, k.formatTag);
        EXPECT_EQ(h.sampleRate, k.rate);
        EXPECT_EQ(h.channels, k.channels);
        EXPECT_GT(h.samplesPerBlock, 0);
        // dataSize divided by avgBytesPerSec must give the track length within one block, which is
        // samplesPerBlock / rate seconds.
        EXPECT_TRUE(fixtures::StatesItsDataRate(out));
        // The length that rate gives is the track's, within one block.
        EXPECT_NEAR(double(h.dataSize) / h.avgBytesPerSec, seconds, double(h.samplesPerBlock) / k.rate);
    }
}

TEST(CdRipperRip, StraightWavRipsGiveTheSamplesWithTheEventsOfTheDecodingPath)
{
    // A WAVE file of the disc's own format is written straight from the
    // sector reads; 8-bit WAVE still goes through the decoder. Progress counts
    // the track's frames either way, so both give the same events.
    const QString dir = testenv::freshDir(QStringLiteral("straight"));
    // The lengths are not whole sectors, and the 12-second middle track leaves room for the ranges
    // taken from it.
    const QList<QByteArray> pcm = {cdimage::makePcm(kRate * 2 + 333, 31), cdimage::makePcm(kRate * 12 + 1, 32),
                                   cdimage::makePcm(kRate + 7001, 33)};
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"),
                                             {cdimage::audio(pcm[0]), cdimage::audio(pcm[1]), cdimage::audio(pcm[2])});
    riptest::useImages({cue});
    cAudioCDRipper c;
    c.setDeviceIndex(riptest::indexOf(c, cue));
    c.setDestinationFormat(1);
    const QByteArray second = cdimage::sectorPadded(pcm[1]);
    const struct {
        const char* name;
        int track;
        // The cases table is ordered so that the rips without a range come before the ranged ones.
        qint64 start, length; // range in seconds; length 0: no range
        QByteArray expected;
    } cases[] = {
        {"short odd track", 1, 0, 0, cdimage::sectorPadded(pcm[0])},
        {"whole track", 2, 0, 0, second},
        {"last track", 3, 0, 0, cdimage::sectorPadded(pcm[2])},
        {"range", 2, 3, 5, second.mid(qint64(3) * kRate * 4, qint64(5) * kRate * 4)},
        {"range past the end", 2, 10, 30, second.mid(qint64(10) * kRate * 4)},
    };
    // Rips case k at the given bit depth and adds each (name, value) event to events. The range is
    // set only when k.length > 0, because a rip after a ranged one is whole again.
    auto ripWith = [&](const auto& k, qint16 bits, QList<QPair<QString, int>>* events) {
        c.SetWAVFormat(app::WavFormatSettings{44100, 2, bits});
        if (k.length > 0) {
            c.setRangeStart(k.start);
            c.setRangeLength(k.length);
        }
        // The bit depth is part of the file name, so the 8-bit rip does not overwrite the 16-bit
        // output that is checked later.
        const QString out = dir + QStringLiteral("/%1-%2.wav").arg(k.track).arg(bits);
        Recorder r(c);
        c.setTrackNumber(k.track);
        c.setDestinationFile(out);
        c.StartRip();
        r.finish();
        for (const Event& e : r.events())
            *events << qMakePair(e.name, e.value);
        return out;
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QList<QPair<QString, int>> straight, decoded;
        const QString out = ripWith(k, 16, &straight);
        // The 8-bit rip is used only to compare events; its samples are never checked.
        ripWith(k, 8, &decoded);
        ASSERT_FALSE(straight.isEmpty());
        EXPECT_EQ(straight.last().first, QStringLiteral("Done"));
        // The (name, value) event lists must match entry for entry, including every Progress
        // percent.
        EXPECT_EQ(straight, decoded);
        const QByteArray got = fixtures::waveData(out);
        // Only the 16-bit rip is compared byte for byte with the padded PCM or with the sliced
        // range.
        EXPECT_EQ(got.size(), k.expected.size());
        EXPECT_TRUE(got == k.expected);
    }
    // Neither the 16-bit nor the 8-bit rips leave a ".part" file behind.
    EXPECT_EQ(riptest::filesIn(dir).filter(QStringLiteral(".part")), QStringList());
}
