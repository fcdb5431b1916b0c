// The track reader the player uses: track paths, reading, seeking, and the
// FFmpeg input that lets a CD track probe and decode like a file.
#include "components/cdrip/CdRipTypes.h"
#include "components/cdrip/CdTrackStream.h"
#include "components/converter/SourceReader.h"
#include "support/CdImage.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

using app::cdrip::CdTrackStream;
namespace cd = app::cdrip;

// Checks which paths parse as a CD track, the drive and track number each yields, and how a track
// path is built back from both.
TEST(CdTrackStream, TrackPaths)
{
    // Each case gives a path, whether parseTrackPath accepts it, and for accepted paths the drive
    // and track number it must yield.
    const struct {
        const char* path;
        bool ok;
        const char* drive;
        int track;
    } cases[] = {
        {"/dev/sr0/Track01.cda", true, "/dev/sr0", 1},
        {"/home/an/discs/live.cue/Track12.cda", true, "/home/an/discs/live.cue", 12},
        {"/dev/sr1/track07.CDA", true, "/dev/sr1", 7},
        {"/dev/sr0/Track99.cda", true, "/dev/sr0", 99},
        {"/dev/sr0/Track1.cda", false, "", 0},
        {"/dev/sr0/Track00.cda", false, "", 0},
        {"/dev/sr0/Track100.cda", false, "", 0},
        {"Track01.cda", false, "", 0},
        {"/dev/sr0/Track01.wav", false, "", 0},
        {"/music/Track01.cda.mp3", false, "", 0},
    };
    // Drive and track are compared only for accepted paths, because nothing is said about what a
    // refused parse leaves in them.
    for (const auto& k : cases) {
        QString drive;
        int track = 0;
        EXPECT_EQ(CdTrackStream::parseTrackPath(QString::fromUtf8(k.path), &drive, &track), k.ok) << k.path;
        if (k.ok) {
            EXPECT_EQ(drive, QString::fromUtf8(k.drive)) << k.path;
            EXPECT_EQ(track, k.track) << k.path;
        }
    }
    // The track number is written as two digits, so 3 becomes "Track03"; the table shows that
    // "Track1" in this form does not parse back.
    EXPECT_EQ(CdTrackStream::trackPath(QStringLiteral("/dev/sr0"), 3), QStringLiteral("/dev/sr0/Track03.cda"));
    EXPECT_EQ(CdTrackStream::trackPath(QStringLiteral("/d/x.cue"), 11), QStringLiteral("/d/x.cue/Track11.cda"));
}

TEST(CdTrackStream, ReadsAndSeeksATrack)
{
    const QString dir = testenv::freshDir(QStringLiteral("stream"));
    // Three seconds and ten frames of 16-bit stereo samples, so the track does not end on a sector
    // bound.
    const QByteArray pcm = cdimage::makePcm(44100 * 3 + 10, 41);
    // The data track comes first, so the audio is track 2 and a request for track 1 must be
    // refused.
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"),
                                             {cdimage::data(100), cdimage::audio(pcm)});
    // frames() counts the track as stored, padded to whole sectors, at 4 bytes per stereo 16-bit
    // frame.
    const QByteArray disc = cdimage::sectorPadded(pcm);
    CdTrackStream s;
    QString error;
    ASSERT_EQ(s.open(CdTrackStream::trackPath(cue, 2), &error), 0) << error.toStdString();
    EXPECT_EQ(s.frames(), disc.size() / 4);

    // Each read asks for 1000 frames (4000 bytes), so the extra 4000 bytes hold the last request
    // even when it asks for more frames than remain.
    QByteArray got(disc.size() + 4000, '\0');
    qint64 frames = 0;
    // The offset is frames * 2 because each frame holds two int16_t samples; the loop ends when
    // read returns 0 or less.
    for (qint64 n; (n = s.read(reinterpret_cast<int16_t*>(got.data()) + frames * 2, 1000)) > 0;)
        frames += n;
    EXPECT_EQ(frames, s.frames());
    EXPECT_TRUE(got.left(disc.size()) == disc);
    // Once the end is reached, further reads give 0 frames.
    EXPECT_EQ(s.read(reinterpret_cast<int16_t*>(got.data()), 10), 0);

    // Anywhere in the track, not only on sector bounds.
    ASSERT_TRUE(s.seek(44100 + 3));
    QByteArray part(400 * 4, '\0');
    ASSERT_EQ(s.read(reinterpret_cast<int16_t*>(part.data()), 400), 400);
    // A seek to frame 44103 must land on byte 176412 of the padded track, which is not a sector
    // bound.
    EXPECT_TRUE(part == disc.mid((44100 + 3) * 4, 400 * 4));
    // Seeking past the last frame is refused; that refusal, like reaching the end, does not set
    // failed().
    EXPECT_FALSE(s.seek(s.frames() + 1));
    EXPECT_FALSE(s.failed());

    // The open calls return distinct codes: a data track, an image that does not exist, and a path
    // that does not parse.
    EXPECT_EQ(s.open(CdTrackStream::trackPath(cue, 1), &error), cd::kErrDataTrack);
    EXPECT_EQ(s.open(QStringLiteral("/no/such.cue/Track01.cda"), &error), cd::kErrNoDisc);
    EXPECT_EQ(s.open(QStringLiteral("/dev/sr0/Track1.cda"), &error), cd::kErrNoTrack);
}

TEST(CdTrackStream, DecodesThroughFFmpegLikeAFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("ffmpeg"));
    // Four seconds and 1234 frames, so the length ends inside a sector.
    const QByteArray pcm = cdimage::makePcm(44100 * 4 + 1234, 42);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm)});
    const QByteArray disc = cdimage::sectorPadded(pcm);
    CdTrackStream s;
    QString error;
    ASSERT_EQ(s.open(CdTrackStream::trackPath(cue, 1), &error), 0) << error.toStdString();

    // openFormatContext presents the open track to FFmpeg as an input it can probe and read like a
    // file.
    AVFormatContext* fmt = s.openFormatContext(&error);
    ASSERT_NE(fmt, nullptr) << error.toStdString();
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    ASSERT_EQ(fmt->nb_streams, 1u);
    EXPECT_EQ(fmt->streams[0]->codecpar->sample_rate, 44100);
    EXPECT_EQ(fmt->streams[0]->codecpar->ch_layout.nb_channels, 2);
    // 176400 is the bytes in one second: 44100 frames of 4 bytes; the duration must match the
    // padded length within 10 ms.
    EXPECT_NEAR(fmt->duration / double(AV_TIME_BASE), disc.size() / 176400.0, 0.01);
    QByteArray got;
    AVPacket* pkt = av_packet_alloc();
    // The packets joined together must equal the padded PCM exactly, so no bytes are added,
    // dropped or reordered.
    while (av_read_frame(fmt, pkt) >= 0) {
        got.append(reinterpret_cast<const char*>(pkt->data), pkt->size);
        av_packet_unref(pkt);
    }
    EXPECT_TRUE(got == disc);
    // Seeking by time lands on the sample.
    ASSERT_GE(avformat_seek_file(fmt, 0, 0, 2 * 44100, 2 * 44100, 0), 0);
    ASSERT_GE(av_read_frame(fmt, pkt), 0);
    // Seeking to 88200 in the stream's time base lands on byte 352800, two seconds in, so the time
    // base counts sample frames.
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(pkt->data), 4096) == disc.mid(2 * 176400, 4096));
    av_packet_free(&pkt);
    avformat_close_input(&fmt);

    // The converter's reader probes it like a file.
    fmt = s.openFormatContext(&error);
    // A second context can be opened on the same stream after the first one was closed.
    ASSERT_NE(fmt, nullptr);
    app::conv::SourceReader reader;
    // SourceReader takes the already opened context, so it probes the track without opening the
    // path itself.
    ASSERT_EQ(reader.open(fmt, CdTrackStream::trackPath(cue, 1), &error), 0) << error.toStdString();
    EXPECT_EQ(reader.info().sampleRate, 44100);
    EXPECT_EQ(reader.info().channels, 2);
    EXPECT_EQ(reader.info().bitsPerSample, 16);
    // The duration in milliseconds must match the padded length to within 2 ms.
    EXPECT_NEAR(reader.info().durationMs, disc.size() * 1000.0 / 176400, 2);
}

TEST(CdTrackStream, ParanoiaReadsAndSeeksLikeThePlainReads)
{
    // The way a real drive is read, here on an image: paranoia's reads, seeks and checks.
    const QString dir = testenv::freshDir(QStringLiteral("paranoia"));
    const QByteArray one = cdimage::makePcm(44100 * 2 + 77, 51);
    const QByteArray two = cdimage::makePcm(44100 * 3 + 5, 52);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(one), cdimage::audio(two)});
    // Only track two is read, so the expected bytes are track two padded to whole sectors.
    const QByteArray disc = cdimage::sectorPadded(two);
    CdTrackStream s;
    QString error;
    // This overload takes the CUE path and track number directly instead of a built track path.
    ASSERT_EQ(s.open(cue, 2, &error, CdTrackStream::ReadMode::Paranoia), 0) << error.toStdString();
    QByteArray got(disc.size(), '\0');
    qint64 frames = 0;
    for (qint64 n; (n = s.read(reinterpret_cast<int16_t*>(got.data()) + frames * 2, 3000)) > 0;)
        frames += n;
    EXPECT_FALSE(s.failed()) << s.errorText().toStdString();
    EXPECT_EQ(frames, disc.size() / 4);
    EXPECT_TRUE(got == disc);
    // Back to the middle of the first second, then forward past a sector bound.
    for (qint64 at : {qint64(20000), qint64(44100 * 2 + 1)}) {
        ASSERT_TRUE(s.seek(at));
        QByteArray part(1000 * 4, '\0');
        ASSERT_EQ(s.read(reinterpret_cast<int16_t*>(part.data()), 1000), 1000);
        // The frame offset times 4 gives the byte offset in the padded track.
        EXPECT_TRUE(part == disc.mid(at * 4, 4000)) << at;
    }
}

TEST(CdTrackStream, AReadErrorReachesFFmpegAndNamesThePlace)
{
    const QString dir = testenv::freshDir(QStringLiteral("cut"));
    // Four seconds is 176400 frames, which is 300 sectors of 588 frames.
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(cdimage::makePcm(44100 * 4, 61))});
    {
        QFile bin(dir + QStringLiteral("/disc.bin"));
        // The BIN is cut to 200 sectors, inside the only track.
        ASSERT_TRUE(bin.resize(qint64(200) * cdimage::kSectorBytes));
    }
    CdTrackStream s;
    QString error;
    // A BIN cut inside its last track only shortens that track (a CUE gives no end);
    // cut inside an earlier track, reading fails at the cut.
    ASSERT_EQ(s.open(cue, 1, &error), 0) << error.toStdString();
    // The track now ends where the file ends: 200 sectors of 588 frames.
    EXPECT_EQ(s.frames(), 200 * 588);
    // Track one is 300 sectors and track two is 75, so a cut at 250 sectors falls inside track
    // one, where the CUE sheet fixes the end.
    const QString cue2 = cdimage::writeBinCue(dir, QStringLiteral("two"),
                                              {cdimage::audio(cdimage::makePcm(44100 * 4, 62)),
                                               cdimage::audio(cdimage::makePcm(44100, 63))});
    {
        QFile bin(dir + QStringLiteral("/two.bin"));
        ASSERT_TRUE(bin.resize(qint64(250) * cdimage::kSectorBytes));
    }
    ASSERT_EQ(s.open(cue2, 1, &error), 0) << error.toStdString();
    AVFormatContext* fmt = s.openFormatContext(&error);
    ASSERT_NE(fmt, nullptr) << error.toStdString();
    AVPacket* pkt = av_packet_alloc();
    qint64 bytes = 0;
    int r = 0;
    // Packets are read until av_read_frame returns a negative value; the check below needs that
    // value to be an error and not the end of the file.
    while ((r = av_read_frame(fmt, pkt)) >= 0) {
        bytes += pkt->size;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    EXPECT_NE(r, AVERROR_EOF);
    // No more bytes than the 250 sectors left in the file can arrive before the error.
    EXPECT_LE(bytes, qint64(250) * cdimage::kSectorBytes);
    EXPECT_TRUE(s.failed());
    EXPECT_TRUE(s.errorText().contains(QStringLiteral("Track 1"))) << s.errorText().toStdString();
    // At 75 sectors a second, sector 250 is 3 seconds and 25 sectors, which the message gives as
    // 0:03.25.
    EXPECT_TRUE(s.errorText().contains(QStringLiteral("0:03.25"))) << s.errorText().toStdString();
}
