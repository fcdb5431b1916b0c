// The player on SDL's disk driver: what is played, in which order, where it
// stands, and when PlayDone comes.
#include "PlayerHarness.h"

#include "components/player/PlayerSource.h"

using namespace app;
using namespace playertest;

namespace {

TEST_F(PlayerTest, PlaysEverySampleOfAFileInOrderAndEndsWithOnePlayDone)
{
    // One second of 16-bit stereo at 44100 Hz is 44100 × 4 = 176400 bytes of samples.
    const QString wav = makeWav(QStringLiteral("noise.wav"), 1.0);
    ASSERT_FALSE(wav.isEmpty());
    cPlayer player;
    playToEnd(player, wav);
    const QByteArray pcm = wavData(wav);
    ASSERT_EQ(pcm.size(), 44100 * 4);
    // Silent frames around the sound are removed from what the device wrote, using 4-byte frames,
    // before it is compared with the file.
    EXPECT_TRUE(sameFrames(withoutSilence(played(), 4), pcm, 4)) << "every sample once, in order";
    // After the end of playback the position is back to 0 and no audio data is held.
    EXPECT_EQ(player.GetPosition(), 0) << "nothing plays";
    EXPECT_FALSE(player.AudioData());
}

TEST_F(PlayerTest, PlaysACompressedToneAsFFmpegDecodesIt)
{
    // A one-second mono file at 22050 Hz; FFmpeg's own decode of the encoded file is the
    // reference, 22050 frames × 2 bytes.
    const QString wav = makeWav(QStringLiteral("tone.wav"), 1.0, false, 1, 22050, 1000.0);
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/tone.mp3"),
                                         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("64k")});
    ASSERT_FALSE(mp3.isEmpty());
    const QByteArray reference = fixtures::decodePcm16(mp3);
    ASSERT_EQ(reference.size(), 22050 * 2);
    cPlayer player;
    playToEnd(player, mp3);
    EXPECT_EQ(player.SamplesPerSec(), 22050);
    EXPECT_EQ(player.Channels(), 1);
    EXPECT_NEAR(player.Length(), 1.0, 0.1);
    // The device plays the file's own rate and channels: the samples are FFmpeg's.
    EXPECT_TRUE(sameFrames(trimmed(withoutSilence(played(), 2), 2), trimmed(reference, 2), 2));
}

TEST_F(PlayerTest, SixChannelsAreMixedDownForTheDevice)
{
    const QString wav = makeWav(QStringLiteral("six.wav"), 0.5, true, 6);
    ASSERT_FALSE(wav.isEmpty());
    cPlayer player;
    playToEnd(player, wav);
    EXPECT_EQ(player.Channels(), 6) << "the file's own channels";
    const QByteArray out = withoutSilence(played(), 4);
    // Half a second is 22050 frames; each of the six-channel frames comes out once as a 4-byte
    // stereo frame.
    EXPECT_EQ(out.size(), 22050 * 4) << "every frame once, as a stereo frame";
}

// Seeking, paused or while playing: the sound goes on exactly at the sample
// the seek names, nothing before it and nothing stale from the old place.
TEST_F(PlayerTest, SeekContinuesFromExactlyThatSample)
{
    const QString wav = makeWav(QStringLiteral("noise3.wav"), 3.0);
    const QByteArray pcm = wavData(wav);
    ASSERT_EQ(pcm.size(), 3 * 44100 * 4);
    const struct {
        const char* what;
        bool paused;
        int32_t seconds;    // Seek, or -1 for SeekFrame(frame)
        // The target frame: Seek(1) is 44100, half a second for SeekFrame is 22050, Seek(2) is
        // 88200.
        int64_t frame;
    } cases[] = {
        {"Seek(1) while paused", true, 1, 44100},
        {"SeekFrame(0.5 s) while paused", true, -1, 22050},
        {"Seek(2) while playing", false, 2, 88200},
        {"Seek(0) back to the start while paused", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(output);
        cPlayer player;
        QSignalSpy done(&player, &cPlayer::PlayDone);
        // Paused cases use the fast device delay; the playing case needs real-time delay so the
        // position can pass 0.2 s before the seek.
        setDeviceDelay(c.paused ? kFastDelayMs : kRealTimeDelayMs);
        // No more than 0.3 s reaches the device before the seek.
        HeldSource held(wav, 13230);
        ASSERT_EQ(player.Play(wav, -1), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding(); }, kWaitMs));
        if (c.paused) {
            player.Pause();
            EXPECT_TRUE(player.IsPaused());
            EXPECT_TRUE(player.IsPlaying());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return player.PositionSeconds() > 0.2; }, kWaitMs));
        }
        if (c.seconds >= 0)
            player.Seek(c.seconds);
        else
            player.SeekFrame(c.frame);
        held.release();
        if (c.paused) {
            EXPECT_DOUBLE_EQ(player.PositionSeconds(), double(c.frame) / 44100);
            // GetPosition gives whole seconds: Seek(n) gives n, and SeekFrame(22050) is 0.5 s,
            // which gives 0.
            EXPECT_EQ(player.GetPosition(), c.seconds >= 0 ? c.seconds : 0);
            player.Resume();
            EXPECT_FALSE(player.IsPaused());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, kWaitMs));
        const QByteArray out = withoutSilence(played(), 4);
        // What came before the seek is the file's beginning...
        const qsizetype before = commonFrames(out, pcm, 4);
        const QByteArray rest = pcm.mid(c.frame * 4);
        if (c.frame == 0) {
            // ...and a seek to the start plays the beginning again.
            ASSERT_GE(out.size(), pcm.size());
            EXPECT_TRUE(sameFrames(out.right(pcm.size()), pcm, 4));
            continue;
        }
        // If the sound had already passed the target, the frames after the seek could not be told
        // apart from normal playback.
        ASSERT_LT(before, c.frame) << "the seek came after the sound passed its target";
        // ...then the file from the target to its end, and nothing else.
        EXPECT_TRUE(sameFrames(out.mid(before * 4), rest, 4)) << before << " frames before the seek";
    }
}

TEST_F(PlayerTest, ACompressedFileSeeksToTheSamplesAWholeDecodeGives)
{
    const QString wav = makeWav(QStringLiteral("n.wav"), 3.0);
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/n.mp3"),
                                         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")});
    ASSERT_FALSE(mp3.isEmpty());
    const QByteArray reference = fixtures::decodePcm16(mp3);
    ASSERT_EQ(reference.size(), 3 * 44100 * 4);
    // The later second comes first, so the seek to 1 also covers a target before the one used
    // before.
    for (int seconds : {2, 1}) {
        SCOPED_TRACE(seconds);
        QFile::remove(output);
        cPlayer player;
        QSignalSpy done(&player, &cPlayer::PlayDone);
        HeldSource held(mp3, 13230);
        ASSERT_EQ(player.Play(mp3, -1), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.holding(); }, kWaitMs));
        player.Pause();
        player.Seek(seconds);
        held.release();
        player.Resume();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, kWaitMs));
        const QByteArray out = withoutSilence(played(), 4);
        const qsizetype before = commonFrames(out, reference, 4);
        ASSERT_LT(before, seconds * 44100);
        // The tail from seconds × 44100 frames × 4 bytes of the full decode must follow the
        // leading frames exactly.
        EXPECT_TRUE(sameFrames(out.mid(before * 4), reference.mid(qsizetype(seconds) * 44100 * 4), 4));
    }
}

TEST_F(PlayerTest, PauseAndResumeLoseAndRepeatNothing)
{
    const QString wav = makeWav(QStringLiteral("noise2.wav"), 2.0);
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    setDeviceDelay(kRealTimeDelayMs);
    // The pause comes within the file's first half second.
    HeldSource source(wav, 22050);
    ASSERT_EQ(player.Play(wav, -1), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.holding(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.PositionSeconds() > 0.3; }, kWaitMs));
    player.Pause();
    const double held = player.PositionSeconds();
    EXPECT_LT(held, 0.6);
    EXPECT_TRUE(player.IsPaused());
    player.Pause(); // a second pause changes nothing
    source.release();
    player.Resume();
    // Resuming never moves the position back.
    EXPECT_GE(player.PositionSeconds(), held);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, kWaitMs));
    // The whole file, once and in order, shows the pause lost and repeated nothing.
    EXPECT_TRUE(sameFrames(withoutSilence(played(), 4), wavData(wav), 4));
}

// The position is what the device has taken: never ahead of what it wrote,
// and behind it by at most the buffer being played and the one being written.
TEST_F(PlayerTest, PositionFollowsTheSamplesTheDeviceHasPlayed)
{
    const QString wav = makeWav(QStringLiteral("pos.wav"), 2.0);
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    setDeviceDelay(kRealTimeDelayMs);
    ASSERT_EQ(player.Play(wav, -1), 0);
    auto written = [&] { return withoutSilence(played(), 4).size() / 4; };
    int checks = 0;
    double last = 0;
    while (done.count() == 0 && checks < 8) {
        // The position is read between two counts of written frames, so it can be checked against
        // both.
        const qsizetype before = written();
        const double position = player.PositionSeconds();
        const qsizetype after = written();
        // Only checked once something is written and before the file's 2 × 44100 frames are all
        // out.
        if (before > 0 && after < 2 * 44100) {
            // At most 1024 frames ahead of what was written after the read, and at most 3 × 1024
            // frames behind what was written before it.
            EXPECT_LE(position * 44100, double(after) + 1024);
            EXPECT_GE(position * 44100, double(before) - 3 * 1024);
            EXPECT_GE(position, last) << "the position never goes back while playing on";
            const int32_t whole = player.GetPosition(); // asked a moment later
            // GetPosition is read a little later and truncates to seconds, so it equals the
            // truncated position or one more.
            EXPECT_TRUE(whole == int32_t(position) || whole == int32_t(position) + 1) << whole << " " << position;
            last = position;
            ++checks;
        }
        QTest::qWait(100);
    }
    EXPECT_GE(checks, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, kWaitMs));
}

TEST_F(PlayerTest, PlayDoneIsQueuedAfterStopAndComesOncePerPlayback)
{
    const QString wav = makeWav(QStringLiteral("long.wav"), 3.0);
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    bool playingInHandler = true;
    // The handler runs from the event loop and records whether a playback is still on at that
    // moment.
    QObject::connect(&player, &cPlayer::PlayDone, &player, [&] { playingInHandler = player.IsPlaying(); });

    ASSERT_EQ(player.Play(wav, -1), 0);
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(done.count(), 0) << "PlayDone must not run inside Stop";
    // PlayDone is queued, so only the event loop delivers it.
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(playingInHandler);
    player.Stop(); // nothing plays: no second PlayDone
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);

    // Stop while paused.
    ASSERT_EQ(player.Play(wav, -1), 0);
    player.Pause();
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPaused());
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 2);

    // Play while playing ends the first playback with its PlayDone (queued,
    // like every PlayDone); the second plays on to its own end and has one
    // of its own.
    ASSERT_EQ(player.Play(wav, -1), 0);
    const QString shortWav = makeWav(QStringLiteral("short.wav"), 0.4);
    ASSERT_EQ(player.Play(shortWav, -1), 0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(done.count(), 2);
    // The second Play gives the first playback its PlayDone (3), and the short file playing to its
    // end gives the 4th.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 4; }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 4);
    EXPECT_FALSE(player.IsPlaying());
    // The length and facts are those of the second file.
    EXPECT_DOUBLE_EQ(player.Length(), 0.4);
    EXPECT_TRUE(sameFrames(withoutSilence(played(), 4), wavData(shortWav), 4)) << "the second file, to its end";

    // Release stops without an event (the window is going away).
    ASSERT_EQ(player.Play(wav, -1), 0);
    player.Release();
    EXPECT_FALSE(player.IsPlaying());
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 4);
}

TEST_F(PlayerTest, LoadFileReadsFactsWithoutDisturbingThePlayback)
{
    const QString wav = makeWav(QStringLiteral("playing.wav"), 1.5);
    const QString other = makeWav(QStringLiteral("other.wav"), 1.0, false, 1, 22050);
    const QString mp3 = fixtures::encode(other, dir + QStringLiteral("/other.mp3"),
                                         {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("64k")});
    ASSERT_FALSE(mp3.isEmpty());
    QFile text(dir + QStringLiteral("/notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not sound at all, only text in a file with a sound name");
    text.close();

    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    ASSERT_EQ(player.Play(wav, -1), 0);
    EXPECT_EQ(player.SamplesPerSec(), 44100);
    EXPECT_EQ(player.Channels(), 2);
    // 44100 Hz × 2 channels × 16 bits is 1411200 bit/s, shown as 1411 kbps.
    EXPECT_EQ(player.Bitrate(), 1411);
    EXPECT_DOUBLE_EQ(player.Length(), 1.5);

    // Loading another file replaces the facts shown but leaves the current playback going.
    ASSERT_EQ(player.LoadFile(mp3), 0);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(player.SamplesPerSec(), 22050);
    EXPECT_EQ(player.Channels(), 1);
    EXPECT_EQ(player.Bitrate(), 64);
    EXPECT_NEAR(player.Length(), 1.0, 0.1);

    EXPECT_EQ(player.LoadFile(dir + QStringLiteral("/missing.wav")), kPlayerNoFile);
    // A failed load clears the facts, so SamplesPerSec is 0 rather than the earlier file's rate.
    EXPECT_EQ(player.SamplesPerSec(), 0) << "no facts of an earlier file are shown for a missing one";
    EXPECT_EQ(player.LoadFile(text.fileName()), kPlayerNotAudio);
    EXPECT_TRUE(player.IsPlaying());

    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, kWaitMs));
    EXPECT_TRUE(sameFrames(withoutSilence(played(), 4), wavData(wav), 4)) << "the playback went on untouched";
}

TEST_F(PlayerTest, AFailingPlayChangesNothingAndSaysWhy)
{
    QFile text(dir + QStringLiteral("/notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a wave file");
    text.close();
    const QString wav = makeWav(QStringLiteral("ok.wav"), 0.5);

    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    // An empty path counts as a missing file and a folder as not audio; device -1 is accepted
    // while 999 and -7 are refused; a CD track path with no opener registered gives the no-reader
    // code.
    const struct {
        QString path;
        int32_t device;
        int32_t code;
    } cases[] = {
        {dir + QStringLiteral("/missing.wav"), -1, kPlayerNoFile},
        {QString(), -1, kPlayerNoFile},
        {dir, -1, kPlayerNotAudio},
        {text.fileName(), -1, kPlayerNotAudio},
        {wav, 999, kPlayerBadDevice},
        {wav, -7, kPlayerBadDevice},
        {QStringLiteral("/dev/sr0/Track01.cda"), -1, kPlayerNoCdReader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int32_t code = player.Play(c.path, c.device);
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.GetErrorText(code).isEmpty());
    }
    EXPECT_EQ(player.GetErrorText(kPlayerNoFile), QStringLiteral("The file does not exist."));
    EXPECT_TRUE(player.GetErrorText(kPlayerNoCdReader).startsWith(QStringLiteral("CD tracks cannot be played")));
    // An unknown code gets a text with the number in it.
    EXPECT_EQ(player.GetErrorText(12345), QStringLiteral("Unknown error 12345."));
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0) << "no playback, no PlayDone";

    // A failing Play while a file plays: the old playback is over (with its PlayDone).
    ASSERT_EQ(player.Play(wav, -1), 0);
    // The failed Play still ends the playback that was running, with one PlayDone.
    EXPECT_EQ(player.Play(dir + QStringLiteral("/missing.wav"), -1), kPlayerNoFile);
    EXPECT_FALSE(player.IsPlaying());
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);

    // Calls that need a playback do nothing without one.
    player.Pause();
    EXPECT_FALSE(player.IsPaused());
    player.Resume();
    player.Seek(3);
    EXPECT_EQ(player.GetPosition(), 0);
    // 3723 s is 1 h 2 min 3 s; minutes and seconds are written with two digits.
    EXPECT_EQ(player.FormatTime(3723), QStringLiteral("1:02:03"));
}

TEST_F(PlayerTest, AudioDataIsWhatTheDeviceIsPlaying)
{
    const QString wav = makeWav(QStringLiteral("data.wav"), 3.0);
    const QByteArray pcm = wavData(wav);
    cPlayer player;
    QSignalSpy done(&player, &cPlayer::PlayDone);
    setDeviceDelay(kRealTimeDelayMs);
    ASSERT_EQ(player.Play(wav, -1), 0);
    AudioDataHandle data;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        data = player.AudioData();
        // Polled until the player holds a block of 4096 frames.
        return data && data->frames() == 4096;
    }, kWaitMs));
    EXPECT_EQ(data->sampleRate, 44100);
    EXPECT_EQ(data->channels, 2);
    // A stretch of the file, as it was handed to the device.
    const QByteArray bytes(reinterpret_cast<const char*>(data->samples.data()), qsizetype(data->samples.size() * 2));
    EXPECT_GE(pcm.indexOf(bytes), 0);
    player.Stop();
    EXPECT_FALSE(player.AudioData());
}

// A source opened through the seam: here a fake "CD track" of generated
// 16-bit stereo samples, as a CD reader would hand them.
class FakeTrack final : public PlayerSource {
public:
    // frames × 2 samples, interleaved left and right.
    explicit FakeTrack(int frames) : m_samples(size_t(frames) * 2)
    {
        // A linear congruential step from seed 7, keeping the top 16 bits of each value; the fixed
        // seed makes two tracks of the same length identical, which the expected bytes in the test
        // rely on.
        uint32_t x = 7;
        for (auto& s : m_samples) {
            x = x * 1664525u + 1013904223u;
            s = int16_t(x >> 16);
        }
        m_info.sampleRate = 44100;
        m_info.channels = 2;
        m_info.sampleFormat = AV_SAMPLE_FMT_S16;
        m_info.seconds = double(frames) / 44100;
        m_info.bitrateKbps = 1411;
    }
    const PlayerSourceInfo& info() const override { return m_info; }
    // The single interleaved plane is handed out through m_ptr, a member, so *planes still points
    // at valid memory after the call returns.
    int read(const uint8_t* const** planes) override
    {
        const int frames = int(m_samples.size() / 2);
        // At most 588 frames per read; 0 once the end is reached.
        const int n = std::min(588, frames - m_pos); // one CD sector at a time
        m_ptr = reinterpret_cast<const uint8_t*>(m_samples.data() + size_t(m_pos) * 2);
        *planes = &m_ptr;
        m_pos += n;
        return n;
    }
    bool seek(int64_t frame) override
    {
        // Seeks past the end are clamped to the end, so the next read returns 0.
        m_pos = int(std::min<int64_t>(frame, int64_t(m_samples.size() / 2)));
        return true;
    }
    QByteArray bytes() const
    {
        return QByteArray(reinterpret_cast<const char*>(m_samples.data()), qsizetype(m_samples.size() * 2));
    }

private:
    PlayerSourceInfo m_info;
    std::vector<int16_t> m_samples;
    int m_pos = 0;
    const uint8_t* m_ptr = nullptr;
};

TEST_F(PlayerTest, CdTrackPathsGoThroughARegisteredOpener)
{
    const struct {
        const char* path;
        bool track;
    } paths[] = {
        {"/dev/sr0/Track01.cda", true}, {"/dev/sr1/track12.CDA", true},
        {"/home/u/discs/disc.cue/Track03.cda", true}, {"/music/Track01.cda.mp3", false},
        {"/music/song.mp3", false}, {"/dev/sr0/Track.cda", false},
    };
    // A track path ends in TrackNN.cda, with the extension in any case; no digits, or a further
    // extension after .cda, means it is not a track.
    for (const auto& p : paths)
        EXPECT_EQ(isCdTrackPath(QString::fromLatin1(p.path)), p.track) << p.path;

    const QByteArray expected = FakeTrack(44100).bytes();
    QStringList asked;
    // The opener returns false to decline a path, true with a code to fail it, or true with a
    // source to open it.
    registerPlayerSourceOpener([&](const QString& path, PlayerSourceResult* r) {
        asked << path;
        if (!isCdTrackPath(path))
            return false;
        if (!path.endsWith(QLatin1String("Track01.cda"))) {
            r->code = kPlayerCdUnreadable;
            return true;
        }
        r->source = std::make_unique<FakeTrack>(44100);
        return true;
    });
    cPlayer player;
    ASSERT_EQ(player.LoadFile(QStringLiteral("/dev/sr0/Track01.cda")), 0);
    EXPECT_DOUBLE_EQ(player.Length(), 1.0);
    EXPECT_EQ(player.Bitrate(), 1411);
    EXPECT_EQ(player.Play(QStringLiteral("/dev/sr0/Track02.cda"), -1), kPlayerCdUnreadable);
    playToEnd(player, QStringLiteral("/dev/sr0/Track01.cda"));
    // Files still go to FFmpeg when the opener declines them.
    EXPECT_EQ(player.LoadFile(makeWav(QStringLiteral("plain.wav"), 0.2)), 0);
    // The opener captures locals by reference, so it is removed before they go out of scope.
    clearPlayerSourceOpeners();
    // Four opens each asked the opener once: the load and play of Track01, the failing Track02,
    // and the declined WAV.
    EXPECT_EQ(asked.size(), 4);
    EXPECT_TRUE(sameFrames(withoutSilence(played(), 4), expected, 4));
}

} // namespace
