// Playback and file details with cWave on SDL's disk driver: what the output
// device plays lands in a file the test reads back.
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "components/wave/WaveFile.h"
#include "components/wave/cWave.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"
#include "support/WaveTestSupport.h"

using namespace app;
using namespace wavetest;

namespace {

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testenv::freshDir(QStringLiteral("play"));
        device = dir + QStringLiteral("/device.raw");
    }

    // A PCM wave file of the format holding data.
    QString makeWave(const QString& name, const WAVEFORMATEX& f, const QByteArray& data)
    {
        const QString path = dir + QLatin1Char('/') + name;
        return writeFile(path, wavefile::pcmHeader(f, quint32(data.size())) + data) ? path : QString();
    }

    QString dir, device;
};

// Every sample of the file reaches the device in order, then DonePlay; the
// position ends at the file's end.
TEST_F(PlayTest, PlaysTheFilesSamplesThenDonePlay)
{
    struct Case { int bits, channels, rate; };
    for (const Case c : {Case{16, 2, 22050}, Case{8, 1, 8000}}) {
        SCOPED_TRACE(c.bits);
        const WAVEFORMATEX f = pcmFormat(c.bits, c.channels, c.rate);
        const QByteArray data = rampSignal(f, c.rate * 3 / 2);
        const QString wav = makeWave(QStringLiteral("in.wav"), f, data);
        EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(device));
        cWave w;
        QSignalSpy done(&w, &cWave::DonePlay);
        ASSERT_EQ(w.PlayStart(wav, 0, 8000), 0);
        EXPECT_TRUE(w.IsPlaying());
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
        EXPECT_FALSE(w.IsPlaying());
        EXPECT_EQ(w.GetPlayPercent(), 100);
        EXPECT_EQ(w.GetPlaySeconds(), 1);
        EXPECT_GE(findPlayed(readFile(device), data, char(c.bits == 8 ? 0x80 : 0)), 0)
            << "the device got other samples";
        QCoreApplication::processEvents();
        EXPECT_EQ(done.count(), 1) << "one DonePlay per playback";
    }
}

// Pausing and going on loses and repeats nothing; Stop ends with DonePlay
// and the position back at 0.
TEST_F(PlayTest, PauseKeepsEverySampleAndStopEndsPlayback)
{
    const WAVEFORMATEX f = pcmFormat(16, 2, 8000);
    const QByteArray data = rampSignal(f, 8000 * 5);
    const QString wav = makeWave(QStringLiteral("in.wav"), f, data);
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(device));
    EnvGuard slow("SDL_DISKAUDIODELAY", "20"); // 20 ms for each buffer of 2000 frames: 0.4 s in all
    cWave w;
    QSignalSpy done(&w, &cWave::DonePlay);
    ASSERT_EQ(w.PlayStart(wav, -1, 8000), 0);
    ASSERT_TRUE(waitFor([&] { return w.GetPlayPercent() >= 10; }));
    EXPECT_EQ(w.PlayPause(), 0);
    EXPECT_TRUE(w.IsPlaying());
    EXPECT_EQ(w.PlayUnPause(), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    const qsizetype at = findPlayed(readFile(device), data, 0);
    EXPECT_GE(at, 0);

    // Stop in the middle of a slow file.
    ASSERT_EQ(w.PlayStart(makeWave(QStringLiteral("long.wav"), f, rampSignal(f, 8000 * 30)), 0, 8000), 0);
    ASSERT_TRUE(waitFor([&] { return w.GetPlaySeconds() >= 1; }));
    EXPECT_EQ(w.PlayStop(), 0);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_EQ(w.GetPlayPercent(), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    EXPECT_EQ(w.PlayStop(), cWave::WaveErrNotPlaying);
}

TEST_F(PlayTest, FilesThatCannotPlayGiveErrorCodes)
{
    cWave w;
    QSignalSpy done(&w, &cWave::DonePlay);
    qint32 code = w.PlayStart(dir + QStringLiteral("/absent.wav"), 0, 8000);
    EXPECT_EQ(code, cWave::WaveErrFileOpen);
    EXPECT_FALSE(w.GetErrorText(code).isEmpty());
    const QString text = dir + QStringLiteral("/notes.wav");
    ASSERT_TRUE(writeFile(text, "just some words, no RIFF header at all"));
    code = w.PlayStart(text, 0, 8000);
    EXPECT_EQ(code, cWave::WaveErrNotWave);
    EXPECT_EQ(w.GetErrorText(code), QStringLiteral("The file is not a wave file that can be played. (not a RIFF WAVE file)"));
    const QString ok = makeWave(QStringLiteral("ok.wav"), pcmFormat(16, 1, 8000), QByteArray(800, '\1'));
    EXPECT_EQ(w.PlayStart(ok, 3, 8000), cWave::WaveErrBadDevice);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_EQ(w.PlayStop(), cWave::WaveErrNotPlaying);
    EXPECT_EQ(w.PlayPause(), cWave::WaveErrNotPlaying);
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
}

// File details of a plain PCM file and of an extensible one (24 bits, as
// ffmpeg writes it), which also plays: its samples reach the device as 32-bit ones.
TEST_F(PlayTest, WaveInfoOfPcmAndExtensibleFiles)
{
    fixtures::WavSpec spec;
    spec.seconds = 2.6;
    spec.sampleRate = 44100;
    spec.channels = 2;
    const QString pcm = fixtures::makeWav(dir, QStringLiteral("tone.wav"), spec);
    cWave w;
    WaveFileInfo info;
    ASSERT_EQ(w.GetWaveInfo(pcm, info), 0);
    EXPECT_EQ(info.wFormatTag, 1);
    EXPECT_EQ(info.nChannels, 2);
    EXPECT_EQ(info.nSamplesPerSec, 44100u);
    EXPECT_EQ(info.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(info.nBlockAlign, 4);
    EXPECT_EQ(info.wBitsPerSample, 16);
    EXPECT_EQ(info.FileName, QStringLiteral("tone.wav"));
    EXPECT_EQ(info.FilePath, QFileInfo(pcm).absoluteFilePath());
    EXPECT_EQ(info.SecondsLength, 3);

    const QString ext = dir + QStringLiteral("/ext.wav");
    ASSERT_TRUE(fixtures::ffmpeg({QStringLiteral("-i"), pcm, QStringLiteral("-t"), QStringLiteral("1"),
                                  QStringLiteral("-c:a"), QStringLiteral("pcm_s24le"), ext}).ok());
    ASSERT_EQ(w.GetWaveInfo(ext, info), 0);
    EXPECT_EQ(info.wFormatTag, 0xFFFE);
    EXPECT_EQ(info.cbSize, 22);
    EXPECT_EQ(info.wBitsPerSample, 24);
    EXPECT_EQ(info.nBlockAlign, 6);
    EXPECT_EQ(info.nChannels, 2);
    EXPECT_EQ(info.SecondsLength, 1);

    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(device));
    QSignalSpy done(&w, &cWave::DonePlay);
    ASSERT_EQ(w.PlayStart(ext, 0, 8000), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    wavefile::Header h;
    ASSERT_TRUE(wavefile::readHeader(ext, h));
    const QByteArray file = readFile(ext).mid(int(h.dataOffset), int(h.dataBytes));
    QByteArray want;
    for (int i = 0; i < file.size() / 3; ++i)
        want += QByteArray(1, '\0') + file.mid(3 * i, 3);
    EXPECT_GE(findPlayed(readFile(device), want, 0), 0) << "each 24-bit sample played as the top of a 32-bit one";

    // Something that is no wave file leaves the record empty.
    info.nChannels = 7;
    EXPECT_NE(w.GetWaveInfo(dir + QStringLiteral("/absent.wav"), info), 0);
    EXPECT_EQ(info.nChannels, 0);
    EXPECT_TRUE(info.FileName.isEmpty());
}

} // namespace
