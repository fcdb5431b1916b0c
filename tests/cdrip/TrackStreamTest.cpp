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

TEST(CdTrackStream, TrackPaths)
{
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
    for (const auto& k : cases) {
        QString drive;
        int track = 0;
        EXPECT_EQ(CdTrackStream::parseTrackPath(QString::fromUtf8(k.path), &drive, &track), k.ok) << k.path;
        if (k.ok) {
            EXPECT_EQ(drive, QString::fromUtf8(k.drive)) << k.path;
            EXPECT_EQ(track, k.track) << k.path;
        }
    }
    EXPECT_EQ(CdTrackStream::trackPath(QStringLiteral("/dev/sr0"), 3), QStringLiteral("/dev/sr0/Track03.cda"));
    EXPECT_EQ(CdTrackStream::trackPath(QStringLiteral("/d/x.cue"), 11), QStringLiteral("/d/x.cue/Track11.cda"));
}

TEST(CdTrackStream, ReadsAndSeeksATrack)
{
    const QString dir = testenv::freshDir(QStringLiteral("stream"));
    const QByteArray pcm = cdimage::makePcm(44100 * 3 + 10, 41);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"),
                                             {cdimage::data(100), cdimage::audio(pcm)});
    const QByteArray disc = cdimage::sectorPadded(pcm);
    CdTrackStream s;
    QString error;
    ASSERT_EQ(s.open(CdTrackStream::trackPath(cue, 2), &error), 0) << error.toStdString();
    EXPECT_EQ(s.frames(), disc.size() / 4);

    QByteArray got(disc.size() + 4000, '\0');
    qint64 frames = 0;
    for (qint64 n; (n = s.read(reinterpret_cast<int16_t*>(got.data()) + frames * 2, 1000)) > 0;)
        frames += n;
    EXPECT_EQ(frames, s.frames());
    EXPECT_TRUE(got.left(disc.size()) == disc);
    EXPECT_EQ(s.read(reinterpret_cast<int16_t*>(got.data()), 10), 0);

    // Anywhere in the track, not only on sector bounds.
    ASSERT_TRUE(s.seek(44100 + 3));
    QByteArray part(400 * 4, '\0');
    ASSERT_EQ(s.read(reinterpret_cast<int16_t*>(part.data()), 400), 400);
    EXPECT_TRUE(part == disc.mid((44100 + 3) * 4, 400 * 4));
    EXPECT_FALSE(s.seek(s.frames() + 1));
    EXPECT_FALSE(s.failed());

    EXPECT_EQ(s.open(CdTrackStream::trackPath(cue, 1), &error), cd::kErrDataTrack);
    EXPECT_EQ(s.open(QStringLiteral("/no/such.cue/Track01.cda"), &error), cd::kErrNoDisc);
    EXPECT_EQ(s.open(QStringLiteral("/dev/sr0/Track1.cda"), &error), cd::kErrNoTrack);
}

TEST(CdTrackStream, DecodesThroughFFmpegLikeAFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("ffmpeg"));
    const QByteArray pcm = cdimage::makePcm(44100 * 4 + 1234, 42);
    const QString cue = cdimage::writeBinCue(dir, QStringLiteral("disc"), {cdimage::audio(pcm)});
    const QByteArray disc = cdimage::sectorPadded(pcm);
    CdTrackStream s;
    QString error;
    ASSERT_EQ(s.open(CdTrackStream::trackPath(cue, 1), &error), 0) << error.toStdString();

    AVFormatContext* fmt = s.openFormatContext(&error);
    ASSERT_NE(fmt, nullptr) << error.toStdString();
    ASSERT_GE(avformat_find_stream_info(fmt, nullptr), 0);
    ASSERT_EQ(fmt->nb_streams, 1u);
    EXPECT_EQ(fmt->streams[0]->codecpar->sample_rate, 44100);
    EXPECT_EQ(fmt->streams[0]->codecpar->ch_layout.nb_channels, 2);
    EXPECT_NEAR(fmt->duration / double(AV_TIME_BASE), disc.size() / 176400.0, 0.01);
    QByteArray got;
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(fmt, pkt) >= 0) {
        got.append(reinterpret_cast<const char*>(pkt->data), pkt->size);
        av_packet_unref(pkt);
    }
    EXPECT_TRUE(got == disc);
    // Seeking by time lands on the sample.
    ASSERT_GE(avformat_seek_file(fmt, 0, 0, 2 * 44100, 2 * 44100, 0), 0);
    ASSERT_GE(av_read_frame(fmt, pkt), 0);
    EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(pkt->data), 4096) == disc.mid(2 * 176400, 4096));
    av_packet_free(&pkt);
    avformat_close_input(&fmt);

    // The converter's reader probes it like a file.
    fmt = s.openFormatContext(&error);
    ASSERT_NE(fmt, nullptr);
    app::conv::SourceReader reader;
    ASSERT_EQ(reader.open(fmt, CdTrackStream::trackPath(cue, 1), &error), 0) << error.toStdString();
    EXPECT_EQ(reader.info().sampleRate, 44100);
    EXPECT_EQ(reader.info().channels, 2);
    EXPECT_EQ(reader.info().bitsPerSample, 16);
    EXPECT_NEAR(reader.info().durationMs, disc.size() * 1000.0 / 176400, 2);
}
