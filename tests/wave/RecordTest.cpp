// Recording with cWave on SDL's disk driver: the capture device delivers the
// bytes of a file the test writes, then silence for ever.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "components/wave/WaveFile.h"
#include "components/wave/cWave.h"
#include "support/AudioFixtures.h"
#include "support/CappedChild.h"
#include "support/FileSizeCap.h"
#include "support/SyncInterposer.h"
#include "support/TestEnv.h"
#include "support/WaveTestSupport.h"

using namespace app;
using namespace wavetest;

namespace {

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testenv::freshDir(QStringLiteral("rec"));
        input = dir + QStringLiteral("/capture.raw");
        wave = dir + QStringLiteral("/take.wav");
    }

    // Records until the file holds at least minDataBytes of samples, then stops.
    void recordUntil(cWave& w, const WAVEFORMATEX& f, qint64 minDataBytes, qint16 buffer = 1600)
    {
        QSignalSpy done(&w, &cWave::DoneRecord);
        ASSERT_EQ(w.RecordStart(0, wave, f, buffer), 0);
        ASSERT_TRUE(waitFor([&] { return QFileInfo(wave).size() >= 44 + minDataBytes; }));
        EXPECT_EQ(w.RecordStop(), 0);
        EXPECT_EQ(done.count(), 0) << "DoneRecord is queued, never raised inside RecordStop";
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    }

    QString dir, input, wave;
};

// A format record of each width, channel count and a range of rates: the
// file's header describes it and its samples are the input, then silence.
TEST_F(RecordTest, RecordsTheInputInTheChosenFormat)
{
    struct Case { int bits, channels, rate; };
    for (const Case c : {Case{8, 1, 8000}, Case{16, 2, 44100}, Case{8, 2, 22050}, Case{16, 1, 11025}}) {
        SCOPED_TRACE(QStringLiteral("%1 bit, %2 ch, %3 Hz").arg(c.bits).arg(c.channels).arg(c.rate).toStdString());
        const WAVEFORMATEX f = pcmFormat(c.bits, c.channels, c.rate);
        const QByteArray signal = rampSignal(f, 2 * c.rate);
        ASSERT_TRUE(writeFile(input, signal));
        EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
        EnvGuard slow("SDL_DISKAUDIODELAY", "1");
        cWave w;
        recordUntil(w, f, signal.size());

        const QByteArray file = readFile(wave);
        ASSERT_GE(file.size(), 44 + signal.size());
        EXPECT_EQ(file.left(4), "RIFF");
        EXPECT_EQ(le32At(file, 4), quint32(file.size() - 8));
        EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(le32At(file, 16), 16u);
        EXPECT_EQ(le16At(file, 20), 1);
        EXPECT_EQ(le16At(file, 22), c.channels);
        EXPECT_EQ(le32At(file, 24), quint32(c.rate));
        EXPECT_EQ(le32At(file, 28), quint32(c.rate * c.channels * c.bits / 8));
        EXPECT_EQ(le16At(file, 32), c.channels * c.bits / 8);
        EXPECT_EQ(le16At(file, 34), c.bits);
        EXPECT_EQ(file.mid(36, 4), "data");
        EXPECT_EQ(le32At(file, 40), quint32(file.size() - 44));
        EXPECT_TRUE(file.mid(44, signal.size()) == signal) << "the recorded samples differ from the input";
        const QByteArray tail = file.mid(44 + signal.size());
        EXPECT_EQ(tail.count(char(c.bits == 8 ? 0x80 : 0)), tail.size()) << "after the input only silence";
        EXPECT_EQ(tail.size() % (c.channels * c.bits / 8), 0);
    }
    // ffmpeg reads it as what it is.
    const fixtures::Probe p = fixtures::probe(wave);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.codecName, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(p.sampleRate, 11025);
    EXPECT_EQ(p.channels, 1);
}

// What is captured while paused is left out; everything before and after is kept.
TEST_F(RecordTest, PauseLeavesThePausedSpanOut)
{
    const WAVEFORMATEX f = pcmFormat(16, 1, 8000);
    const int frames = 2 * 8000;
    const QByteArray signal = rampSignal(f, frames);
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "20"); // 20 ms per buffer of 800 frames (100 ms)
    cWave w;
    w.setMeterIn(true);
    QSignalSpy levels(&w, &cWave::MeterLevel); // one per 50 ms of sound, paused or not
    QSignalSpy done(&w, &cWave::DoneRecord);
    ASSERT_EQ(w.RecordStart(0, wave, f, 1600), 0);
    EXPECT_FALSE(w.IsRecordPaused());
    ASSERT_TRUE(waitFor([&] { return QFileInfo(wave).size() >= 44 + 4000; }));
    EXPECT_EQ(w.RecordPause(), 0);
    EXPECT_TRUE(w.IsRecordPaused());
    QCoreApplication::processEvents(); // the levels of what was captured before the pause
    const qsizetype atPause = levels.count();
    // 400 ms of sound since the pause: at most one buffer (two levels) was under way when it came.
    ASSERT_TRUE(waitFor([&] { return levels.count() >= atPause + 8; }));
    EXPECT_EQ(w.RecordUnPause(), 0);
    EXPECT_FALSE(w.IsRecordPaused());
    ASSERT_TRUE(waitFor([&] { return levels.count() >= frames / 400 + 8; })); // the whole input and more
    EXPECT_EQ(w.RecordStop(), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));

    const QByteArray file = readFile(wave);
    QList<int> got;
    for (int at = 44; at + 2 <= file.size(); at += 2)
        got.append(qint16(le16At(file, at)));
    while (!got.isEmpty() && got.last() == 0)
        got.removeLast();
    // got = input[0, a) followed by input[b, frames): one gap, nothing else missing or repeated.
    QList<int> want;
    for (int i = 0; i < frames; ++i)
        want.append(qint16(le16At(signal, 2 * i)));
    int a = 0;
    while (a < got.size() && got[a] == want[a])
        ++a;
    const int gap = int(want.size() - got.size());
    ASSERT_GE(a, 2000) << "what came before the pause is kept";
    ASSERT_GE(gap, 1600) << "at least two buffers were captured while paused";
    for (int i = a; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i + gap]) << "frame " << i << " after the paused span";
}

// The silent tail goes and nothing else: silence inside the recording and a
// faint sound above the threshold stay.
TEST_F(RecordTest, CutSilenceTrimsTheSilentTailOnly)
{
    const WAVEFORMATEX f = pcmFormat(16, 2, 22050);
    QByteArray signal;
    auto add = [&](int frames, int amplitude) {
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < 2; ++c)
                putSample(signal, 16, (i / 25) % 2 ? amplitude : -amplitude);
    };
    add(11025, 8000);  // sound
    add(11025, 0);     // a pause in the middle
    add(11025, 8000);  // sound
    add(2205, 200);    // faint, above 20 (-50 dBFS, a magnitude of 104)
    const qsizetype keep = signal.size();
    add(2205, 60);     // fainter than the threshold: counts as silence
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    cWave w;
    w.setCutSilence(true);
    w.setCutSilenceVal(20);
    recordUntil(w, f, signal.size() + 88200); // a second of silence after the input

    const QByteArray file = readFile(wave);
    ASSERT_EQ(file.size(), 44 + keep);
    EXPECT_EQ(le32At(file, 4), quint32(36 + keep));
    EXPECT_EQ(le32At(file, 40), quint32(keep));
    EXPECT_TRUE(file.mid(44) == signal.left(keep));
}

// The meter reports nothing for silence and a high level for a loud input.
TEST_F(RecordTest, MeterLevelsRiseForALoudInput)
{
    const WAVEFORMATEX f = pcmFormat(16, 1, 8000);
    QByteArray signal(8000, '\0'); // half a second of silence
    for (int i = 0; i < 4000; ++i)
        putSample(signal, 16, (i / 4) % 2 ? 30000 : -30000);
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    cWave w;
    w.setMeterIn(true);
    EXPECT_TRUE(w.MeterIn());
    QSignalSpy levels(&w, &cWave::MeterLevel);
    ASSERT_EQ(w.RecordStart(0, wave, f, 1600), 0);
    ASSERT_TRUE(waitFor([&] { return levels.count() >= 30; }));
    w.RecordStop();
    QList<int> got;
    for (const QList<QVariant>& args : levels)
        got.append(args.at(0).toInt());
    // 50 ms each: 10 of silence, 10 of a tone at -0.8 dBFS, then silence again.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i], 0) << "level " << i;
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(got[i], 118) << "level " << i;
    EXPECT_EQ(got[25], 0);
}

// What is recorded is also played on the pre-screen output, in order.
TEST_F(RecordTest, PreScreenPlaysTheRecordedBuffers)
{
    const WAVEFORMATEX f = pcmFormat(16, 2, 22050);
    const QByteArray signal = rampSignal(f, 22050);
    ASSERT_TRUE(writeFile(input, signal));
    const QString monitor = dir + QStringLiteral("/monitor.raw");
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(monitor));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    cWave w;
    ASSERT_EQ(w.PreScreenOpen(f, 0), 0);
    recordUntil(w, f, signal.size());
    // The output plays silence whenever nothing waits: drop the silent frames.
    auto heardSoFar = [&] {
        const QByteArray played = readFile(monitor);
        QByteArray heard;
        for (int at = 0; at + 4 <= played.size(); at += 4)
            if (le32At(played, at) != 0)
                heard.append(played.constData() + at, 4);
        return heard;
    };
    // On a busy machine the last buffers may still be on their way out.
    waitFor([&] { return heardSoFar().size() >= signal.size(); });
    EXPECT_EQ(w.PreScreenClose(), 0);
    const QByteArray heard = heardSoFar();
    EXPECT_TRUE(heard == signal) << heard.size() << " bytes heard of " << signal.size();
}

// A full disk ends the recording by itself: DoneRecord, and a file that holds
// what could be written.
TEST_F(RecordTest, AFullDiskEndsTheRecordingWithAValidFile)
{
    const WAVEFORMATEX f = pcmFormat(16, 2, 8000);
    const QByteArray signal = rampSignal(f, 16000);
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    cWave w;
    QSignalSpy done(&w, &cWave::DoneRecord);
    {
        testenv::FileSizeCap cap(44 + 10002);
        ASSERT_EQ(w.RecordStart(0, wave, f, 1600), 0);
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    }
    EXPECT_EQ(w.RecordStop(), cWave::WaveErrNotRecording);
    const QByteArray file = readFile(wave);
    ASSERT_EQ(file.size(), 44 + 10000);
    ASSERT_EQ(le32At(file, 40), 10000u) << "whole frames only";
    EXPECT_EQ(le32At(file, 4), 10036u);
    EXPECT_TRUE(file.mid(44, 10000) == signal.left(10000));
    // The failed write that ended it is kept, with the system's reason.
    qint32 code = w.RecordEndError();
    EXPECT_EQ(code, cWave::WaveErrFileWrite);
    EXPECT_EQ(w.GetErrorText(code),
              "The wave file cannot be written. (" + QString::fromLocal8Bit(std::strerror(EFBIG)) + ")");

    // A recording that Stop ends clears it.
    ASSERT_EQ(w.RecordStart(0, wave, f, 1600), 0);
    EXPECT_EQ(w.RecordEndError(), 0);
    EXPECT_EQ(w.RecordStop(), 0);
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    EXPECT_EQ(w.RecordEndError(), 0);
}

// The last steps of a recording (the file cut to the kept samples, the
// header's sizes, the sync) can fail too: here the disk refuses the sync.
// The recording then ends with the write error and the system's reason, a
// write that failed during the recording staying the reason when both fail;
// the file is still a valid wave file of what was written. Run in a child
// process, whose files a full disk (a file-size cap) may fill.
TEST_F(RecordTest, ARecordingWhoseLastStepsFailEndsWithTheWriteError)
{
    if (testenv::runInCappedChildren({44 + 10002}))
        return;
    const WAVEFORMATEX f = pcmFormat(16, 2, 8000);
    const QByteArray signal = rampSignal(f, 16000);
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    struct Case {
        const char* what;
        bool fullDisk;   // else Stop ends it once the whole input is in the file
        const char* reason;
        qint64 kept;     // data bytes of the input the file holds at least
    };
    for (const Case c : {Case{"Stop, then the sync fails", false, "Input/output error", signal.size()},
                         Case{"a full disk, then the sync fails too", true, "File too large", 10000}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(wave);
        cWave w;
        QSignalSpy done(&w, &cWave::DoneRecord);
        {
            testenv::RefusedSync refused(dir);
            std::optional<testenv::FileSizeCap> full;
            if (c.fullDisk)
                full.emplace(testenv::childFileSizeCap());
            ASSERT_EQ(w.RecordStart(0, wave, f, 1600), 0);
            if (!c.fullDisk) {
                ASSERT_TRUE(waitFor([&] { return QFileInfo(wave).size() >= 44 + c.kept; }));
                EXPECT_EQ(w.RecordStop(), 0) << "Stop itself succeeds";
            }
            ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
        }
        const qint32 code = w.RecordEndError();
        EXPECT_EQ(code, cWave::WaveErrFileWrite);
        EXPECT_EQ(w.GetErrorText(code), QStringLiteral("The wave file cannot be written. (%1)").arg(c.reason));

        const QByteArray file = readFile(wave);
        wavefile::Header header;
        QString why;
        ASSERT_TRUE(wavefile::readHeader(wave, header, &why)) << why.toStdString();
        EXPECT_EQ(header.dataOffset, 44);
        EXPECT_EQ(header.dataBytes, file.size() - 44);
        EXPECT_EQ(le32At(file, 4), quint32(file.size() - 8));
        EXPECT_EQ(le32At(file, 40), quint32(file.size() - 44));
        if (c.fullDisk) {
            EXPECT_EQ(file.size(), 44 + c.kept) << "whole frames only";
        }
        ASSERT_GE(file.size(), 44 + c.kept);
        EXPECT_TRUE(file.mid(44, int(c.kept)) == signal.left(int(c.kept))) << "the recorded samples are the input's";
        const QByteArray tail = file.mid(44 + int(c.kept));
        EXPECT_EQ(tail.count(char(0)), tail.size()) << "after the input only silence";
    }
}

// Failures come back as codes with texts, and start nothing.
TEST_F(RecordTest, BadDestinationDeviceOrFormatGiveErrorCodes)
{
    const WAVEFORMATEX f = pcmFormat(16, 2, 44100);
    ASSERT_TRUE(writeFile(input, QByteArray(1000, '\1')));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    cWave w;
    QSignalSpy done(&w, &cWave::DoneRecord);

    qint32 code = w.RecordStart(0, dir + QStringLiteral("/no/such/folder/x.wav"), f, 1600);
    EXPECT_EQ(code, cWave::WaveErrFileCreate);
    EXPECT_EQ(w.GetErrorText(code), QStringLiteral("The wave file cannot be created. (No such file or directory)"));

    code = w.RecordStart(5, wave, f, 1600);
    EXPECT_EQ(code, cWave::WaveErrBadDevice);
    EXPECT_EQ(w.GetErrorText(code), QStringLiteral("The sound device does not exist."));

    WAVEFORMATEX odd = f;
    odd.wBitsPerSample = 12;
    code = w.RecordStart(0, wave, odd, 1600);
    EXPECT_EQ(code, cWave::WaveErrBadFormat);
    EXPECT_TRUE(w.GetErrorText(code).startsWith(QStringLiteral("The wave format is not supported.")));

    {
        EnvGuard missing("SDL_DISKAUDIOFILEIN", QFile::encodeName(dir + QStringLiteral("/absent.raw")));
        code = w.RecordStart(-1, wave, f, 1600);
        EXPECT_EQ(code, cWave::WaveErrDeviceOpen);
        EXPECT_TRUE(w.GetErrorText(code).contains(QStringLiteral("absent.raw"))) << w.GetErrorText(code).toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(wave)) << "no file is made when the device cannot record";
    EXPECT_EQ(w.RecordStop(), cWave::WaveErrNotRecording);
    EXPECT_EQ(w.RecordPause(), cWave::WaveErrNotRecording);
    EXPECT_FALSE(w.IsRecordPaused());
    qint32 unknown = 99;
    EXPECT_EQ(w.GetErrorText(unknown), QStringLiteral("Unknown error 99."));
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 0);
}

TEST(WaveDevices, ListsCaptureAndOutputDevices)
{
    cWave w;
    EXPECT_EQ(w.GetDeviceCount(cWave::InputDevices), 1);
    EXPECT_EQ(w.GetDeviceCount(cWave::OutputDevices), 1);
    EXPECT_EQ(w.GetDeviceCount(3), 0);
    WaveDeviceInfo info;
    EXPECT_EQ(w.GetDeviceInfo(0, info, 2), 0);
    EXPECT_EQ(info.Name, QStringLiteral("System audio capture device"));
    EXPECT_EQ(info.Driver, QStringLiteral("disk"));
    EXPECT_EQ(w.GetDeviceInfo(0, info, 1), 0);
    EXPECT_EQ(info.Name, QStringLiteral("System audio output device"));
    EXPECT_NE(w.GetDeviceInfo(1, info, 2), 0);
    EXPECT_TRUE(info.Name.isEmpty());
}

TEST(WaveFormatTime, HoursMinutesSeconds)
{
    cWave w;
    const QList<QPair<qint32, QString>> cases{{0, "0:00:00"}, {59, "0:00:59"}, {61, "0:01:01"},
                                              {3661, "1:01:01"}, {36000, "10:00:00"}, {-3, "0:00:00"}};
    for (const auto& [secs, text] : cases)
        EXPECT_EQ(w.FormatTime(secs), text) << secs;
}

// The child half of the next test: records until it is killed.
TEST(WaveChild, DISABLED_RecordsUntilKilled)
{
    const QString out = qEnvironmentVariable("TREVANTO_WAVE_CHILD_OUT");
    ASSERT_FALSE(out.isEmpty());
    qputenv("SDL_DISKAUDIODELAY", "25");
    cWave w;
    ASSERT_EQ(w.RecordStart(0, out, pcmFormat(16, 2, 8000), 1600), 0);
    waitFor([] { return false; }, 60000);
}

// A recording whose program dies is a wave file up to the sizes last written.
TEST_F(RecordTest, AKilledRecordingLeavesAReadableFile)
{
    const WAVEFORMATEX f = pcmFormat(16, 2, 8000);
    const QByteArray signal = rampSignal(f, 8000 * 30);
    ASSERT_TRUE(writeFile(input, signal));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TREVANTO_WAVE_CHILD_OUT"), wave);
    env.insert(QStringLiteral("SDL_DISKAUDIOFILEIN"), input);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=WaveChild.DISABLED_RecordsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    // Two rewrites of the sizes (every half second of sound), and more sound after them.
    ASSERT_TRUE(waitFor([&] {
        const QByteArray head = readFile(wave).left(44);
        return head.size() == 44 && le32At(head, 40) >= 32000 && QFileInfo(wave).size() > 44 + le32At(head, 40);
    }));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));

    const QByteArray file = readFile(wave);
    const quint32 size = le32At(file, 40);
    ASSERT_GE(size, 32000u);
    EXPECT_EQ(size % 16000, 0u) << "rewritten at each half second";
    EXPECT_TRUE(file.mid(44, int(size)) == signal.left(int(size)));
    const fixtures::Probe p = fixtures::probe(wave);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.codecName, QStringLiteral("pcm_s16le"));
    EXPECT_NEAR(p.duration, size / 32000.0, 0.001);
    EXPECT_EQ(fixtures::decodedFrames(wave), qint64(size / 4));
}

} // namespace
