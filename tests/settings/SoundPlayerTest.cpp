// The notify-sound player, on SDL's disk audio driver: what the device
// "plays" lands in a file the test reads back.
#include <QFile>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include "components/sound/SoundPlayer.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// The disk driver's pause per buffer of 4096 sample frames while it lives:
// with 250 ms a second of sound plays for about three seconds, so a sound
// is certainly still playing when the test looks.
struct SlowDevice {
    SlowDevice() { qputenv("SDL_DISKAUDIODELAY", "250"); }
    ~SlowDevice() { qputenv("SDL_DISKAUDIODELAY", "0"); }
};

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testenv::freshDir(QStringLiteral("sound"));
        output = dir + QStringLiteral("/device.raw");
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIODELAY", "0");
        qputenv("SDL_DISKAUDIOFILE", output.toLocal8Bit());
    }

    QByteArray played() const
    {
        QFile f(output);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Waits until the device has received part of a sound of `whole` bytes,
    // but not all of it: the sound is then certainly being played.
    bool partlyPlayed(qint64 whole) const
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const qint64 size = QFileInfo(output).size();
            if (size > 0 && size < whole)
                return true;
            if (size >= whole)
                return false;
            QThread::msleep(1);
        }
        return false;
    }

    QString dir;
    QString output;
};

// The PCM data of a 16-bit WAV file written by the fixture maker.
QByteArray wavData(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const qsizetype at = all.indexOf("data");
    return at < 0 ? QByteArray() : all.mid(at + 8);
}

TEST_F(SoundPlayerTest, PlaysEverySampleOfAWaveFile)
{
    fixtures::WavSpec spec;
    spec.seconds = 0.5;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("notify.wav"), spec);
    ASSERT_FALSE(wav.isEmpty());
    SoundPlayer player;
    {
        SlowDevice slow;
        ASSERT_TRUE(player.play(wav));
        ASSERT_TRUE(partlyPlayed(44100 / 2 * 4));
        EXPECT_TRUE(player.isPlaying());
    }
    ASSERT_TRUE(player.waitUntilDone(60000));
    EXPECT_FALSE(player.isPlaying());

    const QByteArray pcm = wavData(wav);
    ASSERT_EQ(pcm.size(), 44100 / 2 * 4);
    const QByteArray out = played();
    EXPECT_GE(out.indexOf(pcm), 0) << "played " << out.size() << " bytes";
}

TEST_F(SoundPlayerTest, PlaysACompressedFile)
{
    fixtures::WavSpec spec;
    spec.seconds = 1.0;
    spec.channels = 1;
    spec.sampleRate = 22050;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("tone.wav"), spec);
    const QString mp3 = fixtures::encode(wav, dir + QStringLiteral("/tone.mp3"), {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
    ASSERT_FALSE(mp3.isEmpty());
    SoundPlayer player;
    ASSERT_TRUE(player.play(mp3));
    ASSERT_TRUE(player.waitUntilDone(60000));
    const QByteArray out = played();
    // About a second of mono 22050 Hz samples, most of them not silent.
    qsizetype loud = 0;
    for (qsizetype i = 0; i + 1 < out.size(); i += 2)
        loud += qAbs(int16_t(uint8_t(out[i]) | (uint8_t(out[i + 1]) << 8))) > 1000;
    EXPECT_GT(loud, 22050 / 2);
}

TEST_F(SoundPlayerTest, StopEndsPlayingAndAFileThatIsNoSoundIsRefused)
{
    fixtures::WavSpec spec;
    spec.seconds = 3.0;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("long.wav"), spec);
    SoundPlayer player;
    {
        SlowDevice slow;
        ASSERT_TRUE(player.play(wav));
        ASSERT_TRUE(partlyPlayed(44100 * 3 * 4));
        EXPECT_TRUE(player.isPlaying());
        player.stop();
        EXPECT_FALSE(player.isPlaying());
        // Stopped part-way: the device never got the whole sound.
        EXPECT_LT(played().size(), 44100 * 3 * 4);
    }

    QFile text(dir + QStringLiteral("/notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not audio");
    text.close();
    EXPECT_FALSE(player.play(text.fileName()));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.play(dir + QStringLiteral("/missing.wav")));
}

} // namespace
