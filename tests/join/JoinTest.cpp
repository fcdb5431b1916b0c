// The joiner control on files the tests make: sample order and count, ranges,
// every compressed target with its tags, abort, and the errors.
#include "components/join/cAudioJoin.h"
#include "support/AudioFixtures.h"
#include "support/PermissionsBind.h"
#include "support/TestEnv.h"
#include "JoinHarness.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using app::cAudioJoin;
using namespace app::conv;
using jointest::Event;

namespace {

// Two channels of two bytes each, so one second at 44.1 kHz is 44100 × 4 = 176400 bytes.
constexpr int kFrameBytes = 4;   // 16-bit stereo

int16_t sampleAt(const QByteArray& pcm, qsizetype index)
{
    // The index counts samples, not frames. The two bytes are read little-endian as a signed
    // value, so 0x00 followed by 0x80 gives -32768.
    return int16_t(uint8_t(pcm[2 * index]) | (uint8_t(pcm[2 * index + 1]) << 8));
}

// Sign changes of one channel of interleaved stereo frames [from, to).
int zeroCrossings(const QByteArray& pcm, qsizetype from, qsizetype to, int channel)
{
    int n = 0;
    // Sample 2·f + channel is that channel in frame f. A pair of neighbouring frames counts when
    // exactly one of them is negative; zero is taken as non-negative.
    for (qsizetype f = from + 1; f < to; ++f)
        n += (sampleAt(pcm, 2 * (f - 1) + channel) < 0) != (sampleAt(pcm, 2 * f + channel) < 0);
    return n;
}

// The three sources of the issue: 1 s 440 Hz stereo at 44.1 kHz, 2 s 660 Hz
// mono at 22.05 kHz, 3 s of silence stereo at 48 kHz.
struct ThreeSources {
    QString dir, tone, mono, silence;

    // ok() is false if any makeWav call returned an empty path.
    ThreeSources()
    {
        dir = testenv::freshDir(QStringLiteral("join"));
        fixtures::WavSpec a;
        a.seconds = 1;
        a.frequency = 440;
        tone = fixtures::makeWav(dir, QStringLiteral("a.wav"), a);
        fixtures::WavSpec b;
        b.seconds = 2;
        b.sampleRate = 22050;
        b.channels = 1;
        b.frequency = 660;
        mono = fixtures::makeWav(dir, QStringLiteral("b.wav"), b);
        fixtures::WavSpec c;
        c.seconds = 3;
        c.sampleRate = 48000;
        c.amplitude = 0;
        silence = fixtures::makeWav(dir, QStringLiteral("c.wav"), c);
    }
    bool ok() const { return !tone.isEmpty() && !mono.isEmpty() && !silence.isEmpty(); }
};

app::Mp3EncoderSettings mp3Cbr128()
{
    app::Mp3EncoderSettings s{};
    s.Bitrate = 128;
    s.SampleRate = 44100;
    s.Mode = 1;
    s.Quality = 5;
    s.WriteVbrTag = -1;
    return s;
}

void setTags(cAudioJoin& j)
{
    j.setTagTitle(QStringLiteral("Joined Title"));
    j.setTagArtist(QStringLiteral("Joined Artist"));
    j.setTagAlbum(QStringLiteral("Joined Album"));
    j.setTagYear(QStringLiteral("2011"));
    j.setTagComment(QStringLiteral("three in one"));
    j.setTagGenre(QStringLiteral("Jazz"));
    j.setTagTrack(QStringLiteral("2"));
}

TEST(Join, ThreeFilesOfDifferentFormatsGiveSixSecondsInOrder)
{
    ThreeSources s;
    ASSERT_TRUE(s.ok());
    cAudioJoin j;
    // The output rate, channels and width come from SetWAVFormat, not from the sources, so all
    // three sources are converted to 44.1 kHz stereo.
    j.setDestinationFormat(1);
    j.SetWAVFormat(app::WavFormatSettings{44100, 2, 16});
    j.AddEntry(s.tone, -1, -1);
    j.AddEntry(s.mono, -1, -1);
    j.AddEntry(s.silence, -1, -1);
    const QString out = s.dir + QStringLiteral("/joined.wav");
    QList<Event> events;
    const Event e = jointest::join(j, out, &events);
    ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();

    const fixtures::Probe p = fixtures::probe(out);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.channels, 2);
    const QByteArray pcm = fixtures::decodePcm16(out);
    // 1 + 2 + 3 seconds at 44100 frames of 4 bytes gives 1,058,400 bytes, so each source keeps its
    // own duration through resampling.
    ASSERT_EQ(pcm.size(), 6 * 44100 * kFrameBytes);

    // First second: the first file itself, sample for sample.
    EXPECT_TRUE(pcm.left(44100 * kFrameBytes) == fixtures::decodePcm16(s.tone));
    // Two seconds of the mono 660 Hz tone on both channels, resampled.
    const qsizetype b0 = 44100, b1 = 3 * 44100;
    // A sine crosses zero twice per cycle: 2 × 660 Hz × 2 s = 2640, with four to spare for the
    // edges of the segment.
    EXPECT_NEAR(zeroCrossings(pcm, b0, b1, 0), 2 * 660 * 2, 4);
    int loudest = 0;
    bool sameOnBoth = true;
    // Over frames b0 to b1, this finds the peak of the left channel and checks that every right
    // sample equals its left one.
    for (qsizetype f = b0; f < b1; ++f) {
        loudest = std::max(loudest, std::abs(int(sampleAt(pcm, 2 * f))));
        sameOnBoth = sameOnBoth && sampleAt(pcm, 2 * f) == sampleAt(pcm, 2 * f + 1);
    }
    EXPECT_TRUE(sameOnBoth);
    // libswresample spreads a mono channel over two at -3 dB: 0.5 of full scale becomes about 0.35.
    EXPECT_NEAR(loudest, 16383 * M_SQRT1_2, 200);
    // Three seconds of silence.
    int loudestTail = 0;
    // The index runs over samples, from frame b1 (sample 2·b1) to the last sample at pcm.size()/2.
    // Both channels must stay within one step of zero.
    for (qsizetype i = 2 * b1; i < pcm.size() / 2; ++i)
        loudestTail = std::max(loudestTail, std::abs(int(sampleAt(pcm, i))));
    EXPECT_LE(loudestTail, 1);

    // Progress: each entry in order, its percentage growing up to 100.
    int entry = 1, last = -1;
    QList<int> completed;
    for (const Event& ev : events) {
        if (ev.name != QLatin1String("Progress"))
            continue;
        // entry starts at 1 and last at -1, so the first percentage may be 0. Entry numbers may
        // only rise, each percentage must exceed the one before it within its entry, and reaching
        // a new entry resets last.
        ASSERT_GE(ev.entry, entry);
        if (ev.entry != entry) {
            entry = ev.entry;
            last = -1;
        }
        EXPECT_GT(ev.value, last);
        last = ev.value;
        if (ev.value == 100)
            completed << ev.entry;
    }
    // Because percentages strictly rise, an entry reports 100 at most once, so the list must be
    // exactly 1, 2, 3.
    EXPECT_EQ(completed, (QList<int>{1, 2, 3}));
    EXPECT_EQ(events.last().name, QStringLiteral("Done"));
    // Only the sources and the output remain; no temporary or partial file is left beside them.
    EXPECT_EQ(jointest::filesIn(s.dir), (QStringList{"a.wav", "b.wav", "c.wav", "joined.wav"}));
}

TEST(Join, ARangedEntryContributesOnlyItsRange)
{
    const QString dir = testenv::freshDir(QStringLiteral("join-range"));
    fixtures::WavSpec spec;
    spec.seconds = 5;
    spec.noise = true;
    const QString noise = fixtures::makeWav(dir, QStringLiteral("noise.wav"), spec);
    ASSERT_FALSE(noise.isEmpty());
    const QByteArray src = fixtures::decodePcm16(noise);
    const qsizetype sec = 44100 * kFrameBytes;

    cAudioJoin j;
    j.SetWAVFormat(app::WavFormatSettings{44100, 2, 16});
    // Start and length are in seconds. -1 takes the whole file, and a length of 0 runs to the end,
    // so this gives 2 + 5 + 2 = 9 seconds.
    j.AddEntry(noise, 1, 2);     // seconds 1 and 2
    j.AddEntry(noise, -1, -1);   // all five
    j.AddEntry(noise, 3, 0);     // from second 3 to the end
    const QString out = dir + QStringLiteral("/ranged.wav");
    const Event e = jointest::join(j, out);
    ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
    const QByteArray pcm = fixtures::decodePcm16(out);
    EXPECT_EQ(pcm.size(), 9 * sec);
    // The comparison is byte for byte, so each range must begin and end on the exact frame; second
    // 1 begins at byte 176400.
    EXPECT_TRUE(pcm == src.mid(sec, 2 * sec) + src + src.mid(3 * sec));
}

TEST(Join, TheEntryListKeepsItsOrder)
{
    cAudioJoin j;
    j.AddEntry(QStringLiteral("/music/a.wav"), -1, -1);
    j.AddEntry(QStringLiteral("/music/b.mp3"), 10, 20);
    j.AddEntry(QStringLiteral("/music/c.ogg"), 0, 5);
    EXPECT_EQ(j.GetEntryCount(), 3);
    qint32 start = 0, length = 0;
    // GetEntry counts from 1 and fills start and length from the entry it finds.
    EXPECT_EQ(j.GetEntry(2, start, length), QStringLiteral("/music/b.mp3"));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(length, 20);
    j.RemoveEntry(1);
    EXPECT_EQ(j.GetEntryCount(), 2);
    EXPECT_EQ(j.GetEntry(1, start, length), QStringLiteral("/music/b.mp3"));
    EXPECT_EQ(j.GetEntry(2, start, length), QStringLiteral("/music/c.ogg"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 5);
    // After the removal, 0, 3 and -1 are all out of range. RemoveEntry leaves the list alone, and
    // GetEntry returns an empty path with start and length set to -1.
    for (int bad : {0, 3, -1}) {
        j.RemoveEntry(bad);
        EXPECT_EQ(j.GetEntryCount(), 2);
        EXPECT_TRUE(j.GetEntry(bad, start, length).isEmpty());
        EXPECT_EQ(start, -1);
        EXPECT_EQ(length, -1);
    }
    // What the joiner window does before each run.
    for (int n = j.GetEntryCount(); n > 0; --n)
        j.RemoveEntry(1);
    EXPECT_EQ(j.GetEntryCount(), 0);
}

// One compressed target: the format number and setUp give its settings, and rate and channels are
// what the probe must find.
struct CompressedCase {
    const char* name;
    int format;
    std::function<void(cAudioJoin&)> setUp;
    QString extension;
    QString codec;
    bool monoFirst;     // the 22.05 kHz mono file goes first
    int rate, channels; // of the output
};

TEST(Join, CompressedTargetsDecodeBackAtTheRightLengthWithTheTags)
{
    ThreeSources s;
    ASSERT_TRUE(s.ok());
    // The MP3 rate is fixed at 44.1 kHz by mp3Cbr128, so monoFirst changes the expected rate and
    // channels only in the OGG and APE cases.
    const QList<CompressedCase> cases{
        {"mp3", 3, [](cAudioJoin& j) { j.SetMP3Format(mp3Cbr128()); }, "mp3", "mp3", false, 44100, 2},
        {"ogg", 5, [](cAudioJoin& j) { j.SetOGGFormat(app::OggEncoderSettings{0, 0, 40}); }, "ogg", "vorbis", false,
         44100, 2},
        // OGG and APE keep the source's rate and channels: the first entry's.
        {"ogg mono first", 5, [](cAudioJoin& j) { j.SetOGGFormat(app::OggEncoderSettings{0, 0, 40}); }, "ogg",
         "vorbis", true, 22050, 1},
        {"ape", 6, [](cAudioJoin& j) { j.SetAPELevel(1); }, "ape", "ape", false, 44100, 2},
        {"ape mono first", 6, [](cAudioJoin& j) { j.SetAPELevel(2); }, "ape", "ape", true, 22050, 1},
    };
    for (const CompressedCase& k : cases) {
        SCOPED_TRACE(k.name);
        cAudioJoin j;
        j.setDestinationFormat(k.format);
        k.setUp(j);
        setTags(j);
        j.AddEntry(k.monoFirst ? s.mono : s.tone, -1, -1);
        j.AddEntry(k.monoFirst ? s.tone : s.mono, -1, -1);
        // This takes one second of the silence, starting at second 1, so every case is 1 + 2 + 1 =
        // 4 seconds whatever the order.
        j.AddEntry(s.silence, 1, 1);
        // Spaces become dashes, so "ogg mono first" writes out-ogg-mono-first.ogg and no case
        // overwrites another case's file.
        const QString out = s.dir + QStringLiteral("/out-%1.%2").arg(QString::fromLatin1(k.name).replace(' ', '-'), k.extension);
        const Event e = jointest::join(j, out);
        ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
        const fixtures::Probe p = fixtures::probe(out);
        ASSERT_TRUE(p.ok) << p.error.toStdString();
        EXPECT_EQ(p.codecName, k.codec);
        EXPECT_EQ(p.sampleRate, k.rate);
        EXPECT_EQ(p.channels, k.channels);
        EXPECT_NEAR(p.duration, 4.0, 0.06);
        // Within a Vorbis block: the converter's own OGG output of a 22.05 kHz file ends up to
        // about 0.02 s off as well, where the MP3 and APE outputs are exact.
        EXPECT_NEAR(double(fixtures::decodedFrames(out)) / k.rate, 4.0, k.codec == QLatin1String("vorbis") ? 0.03 : 0.001);
        EXPECT_EQ(p.tags.value("title"), QStringLiteral("Joined Title"));
        EXPECT_EQ(p.tags.value("artist"), QStringLiteral("Joined Artist"));
        EXPECT_EQ(p.tags.value("album"), QStringLiteral("Joined Album"));
        EXPECT_EQ(p.tags.value("genre"), QStringLiteral("Jazz"));
        EXPECT_EQ(p.tags.value("track"), QStringLiteral("2"));
    }
}

// A join of a minute of noise per entry, long enough to be caught running.
struct LongSources {
    QString dir;
    QStringList files;
    LongSources()
    {
        dir = testenv::freshDir(QStringLiteral("join-long"));
        fixtures::WavSpec spec;
        spec.seconds = 60;
        spec.noise = true;
        for (int i = 0; i < 3; ++i)
            files << fixtures::makeWav(dir, QStringLiteral("n%1.wav").arg(i), spec);
    }
};

TEST(Join, AbortLeavesNoFile)
{
    LongSources s;
    for (const QString& f : s.files)
        ASSERT_FALSE(f.isEmpty());
    const QStringList before = jointest::filesIn(s.dir);
    // With false, only Abort is called. With true, StopJoin follows at once, inside the same event
    // handler.
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "StopJoin" : "Abort");
        cAudioJoin j;
        j.setDestinationFormat(3);
        j.SetMP3Format(mp3Cbr128());
        for (const QString& f : s.files)
            j.AddEntry(f, -1, -1);
        j.setDestinationFile(s.dir + QStringLiteral("/joined.mp3"));
        jointest::Recorder r(j);
        bool stoppedEarly = false;
        // This runs while finish pumps events. It triggers on the first progress of at least 1 %
        // on entry 2, after entry 1 has reported, and stoppedEarly makes it act only once.
        r.onEvent = [&](const Event& e) {
            if (e.name == QLatin1String("Progress") && e.entry == 2 && e.value >= 1 && !stoppedEarly) {
                stoppedEarly = true;
                if (stop) {
                    j.Abort();
                    j.StopJoin();
                    // The worker has ended and taken its partial file with it.
                    EXPECT_EQ(jointest::filesIn(s.dir), before);
                } else {
                    j.Abort();
                }
            }
        };
        ASSERT_EQ(j.StartJoin(), 0);
        const Event e = r.finish();
        EXPECT_TRUE(stoppedEarly);
        // There must be exactly one final event, Aborted, with no Error or Done, and the folder
        // must be as it was before the run.
        EXPECT_EQ(e.name, QStringLiteral("Aborted"));
        EXPECT_EQ(r.finals().size(), 1);
        EXPECT_EQ(jointest::filesIn(s.dir), before);
        EXPECT_FALSE(j.isJoining());
    }
}

TEST(Join, ASecondStartWhileJoiningIsRefusedAndReleaseEndsWithoutEvent)
{
    LongSources s;
    const QStringList before = jointest::filesIn(s.dir);
    cAudioJoin j;
    j.setDestinationFormat(6);
    j.SetAPELevel(4);
    for (const QString& f : s.files)
        j.AddEntry(f, -1, -1);
    j.setDestinationFile(s.dir + QStringLiteral("/joined.ape"));
    jointest::Recorder r(j);
    ASSERT_EQ(j.StartJoin(), 0);
    // While the first join runs, a second StartJoin returns kErrBusy.
    EXPECT_EQ(j.StartJoin(), kErrBusy);
    // Waiting for the first event makes sure the worker is under way before Release is called.
    ASSERT_TRUE(jointest::Recorder::waitUntil([&] { return !r.events().isEmpty(); }));
    // Release ends the join and empties the entry list. processEvents then delivers any queued
    // signal, so a late Aborted or Done would show up in finals.
    j.Release();
    EXPECT_FALSE(j.isJoining());
    EXPECT_EQ(j.GetEntryCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.finals().isEmpty());
    EXPECT_EQ(jointest::filesIn(s.dir), before);
}

// code is matched against Event::value, and an empty mentions skips the text check.
struct ErrorCase {
    const char* name;
    QList<app::join::JoinEntry> entries;
    QString destination;
    int code;
    QString mentions;   // a text the error names
};

TEST(Join, EntriesOrDestinationsThatCannotBeJoinedGiveAnErrorAndNoFile)
{
    ThreeSources s;
    ASSERT_TRUE(s.ok());
    const QString text = s.dir + QStringLiteral("/notes.wav");
    {
        // A file with a .wav name but text inside; it is closed at the end of this scope, before
        // the join reads it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a sound at all");
    }
    const QString missing = s.dir + QStringLiteral("/missing.wav");
    const QString out = s.dir + QStringLiteral("/joined.wav");
    // The mono file lasts 2 s, so a start at 5 s is past its end, and the message names the entry
    // as File 2, counting from 1. In the last case, the destination is the path of an entry.
    const QList<ErrorCase> cases{
        {"missing entry", {{s.tone, -1, -1}, {missing, -1, -1}, {s.silence, -1, -1}}, out, kErrNoSource, missing},
        {"not audio", {{s.tone, -1, -1}, {text, -1, -1}}, out, kErrSourceUnreadable, text},
        {"range after the end", {{s.tone, -1, -1}, {s.mono, 5, 1}}, out, kErrBadRange, QStringLiteral("File 2")},
        {"empty list", {}, out, kErrNoSource, {}},
        {"no destination", {{s.tone, -1, -1}}, QString(), kErrNoDestination, {}},
        {"missing folder", {{s.tone, -1, -1}}, s.dir + QStringLiteral("/sub/joined.wav"), kErrDestinationUnwritable,
         s.dir + QStringLiteral("/sub")},
        {"destination is an entry", {{s.tone, -1, -1}, {s.mono, -1, -1}}, s.mono, kErrSameFile, s.mono},
    };
    // This is taken after notes.wav is written, so every case must leave exactly these files.
    const QStringList before = jointest::filesIn(s.dir);
    for (const ErrorCase& k : cases) {
        SCOPED_TRACE(k.name);
        cAudioJoin j;
        for (const auto& e : k.entries)
            j.AddEntry(e.path, e.start, e.length);
        // join still expects StartJoin to return 0; each problem arrives afterwards as an Error
        // event, even an empty list or an empty destination.
        const Event e = jointest::join(j, k.destination);
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, k.code) << e.text.toStdString();
        EXPECT_FALSE(e.text.isEmpty());
        if (!k.mentions.isEmpty()) {
            EXPECT_TRUE(e.text.contains(k.mentions)) << e.text.toStdString();
        }
        EXPECT_EQ(jointest::filesIn(s.dir), before);
    }
}

TEST(Join, AFolderThatCannotBeWrittenIsReported)
{
    ThreeSources s;
    ASSERT_TRUE(s.ok());
    const QString locked = testenv::freshDir(QStringLiteral("join-locked"));
    Event e;
    {
        testenv::PermissionsBind bind;
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        // With only owner read and execute, the folder can be searched, but no file can be created
        // in it.
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        cAudioJoin j;
        j.AddEntry(s.tone, -1, -1);
        j.AddEntry(s.mono, -1, -1);
        e = jointest::join(j, locked + QStringLiteral("/x.wav"));
    }
    // Write permission is given back once the join and the bind scope are over.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(e.name, QStringLiteral("Error"));
    EXPECT_EQ(e.value, kErrDestinationUnwritable) << e.text.toStdString();
    // Neither the destination nor any temporary file was created in the locked folder.
    EXPECT_TRUE(jointest::filesIn(locked).isEmpty());
}

// The joined file takes its name only through the end step, which puts the
// written file on the disk first. A file the end step cannot sync (here: one
// created write-only, so it cannot be opened again to sync it) fails the join
// and leaves nothing, under the final name or a temporary one; a file that
// can be synced is complete under its name.
TEST(Join, TheFileTakesItsNameOnlyOnceItIsOnTheDisk)
{
    ThreeSources s;
    ASSERT_TRUE(s.ok());
    const QString out = s.dir + QStringLiteral("/joined.wav");
    const QStringList before = jointest::filesIn(s.dir);
    auto joinTwo = [&] {
        cAudioJoin j;
        j.setDestinationFormat(1);
        j.SetWAVFormat(app::WavFormatSettings{44100, 2, 16});
        j.AddEntry(s.tone, -1, -1);
        j.AddEntry(s.silence, -1, -1);
        return jointest::join(j, out);
    };
    Event e;
    {
        testenv::PermissionsBind bind;
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        // A mask of 0477 removes owner read and all group and other bits, so a file created as
        // 0666 becomes 0200: writable but not readable.
        const mode_t mask = ::umask(0477);
        e = joinTwo();
        ::umask(mask);
    }
    EXPECT_EQ(e.name, QStringLiteral("Error"));
    EXPECT_EQ(e.value, kErrDestinationUnwritable) << e.text.toStdString();
    // The failure carries the same code as an unwritable folder, and the text says that writing
    // failed.
    EXPECT_TRUE(e.text.startsWith(QStringLiteral("Writing the destination file failed"))) << e.text.toStdString();
    EXPECT_EQ(jointest::filesIn(s.dir), before);

    // With the mask restored, the same join succeeds: 1 s of tone and 3 s of silence give 4 ×
    // 44100 = 176400 frames.
    e = joinTwo();
    ASSERT_EQ(e.name, QStringLiteral("Done")) << e.text.toStdString();
    EXPECT_EQ(fixtures::decodedFrames(out), 4 * 44100);
    // QStringList(before) makes a copy, so << leaves before itself unchanged.
    EXPECT_EQ(jointest::filesIn(s.dir), QStringList(before) << QStringLiteral("joined.wav"));
}

} // namespace
