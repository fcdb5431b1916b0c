// The Audio Recorder window on SDL's disk driver: the "microphone" is a file
// the test writes, the "speaker" a file the test reads back. The clock and
// position timers are fired by hand; the log is read line by line.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include "gui/common/MainWindowHost.h"
#include "base/common/AppIdentity.h"
#include "base/lists/ItemsListFile.h"
#include "base/lists/TreeNodeKey.h"
#include "components/platform/Timer.h"
#include "components/wave/WaveFile.h"
#include "components/wave/cWave.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cStatusBar.h"
#include "gui/studio/g_frmMicRecorder.h"
#include "mainwindow/MainWindowFixture.h"
#include "support/AudioFixtures.h"
#include "support/CappedChild.h"
#include "support/CdImage.h"
#include "support/ScriptedDialogs.h"
#include "support/SyncInterposer.h"
#include "support/WaveTestSupport.h"

#include <cerrno>
#include <cstring>

using namespace app;
using namespace wavetest;

namespace {

// Line separator for the recorder's log. Every log line ends with it.
const QString kCrLf = QStringLiteral("\r\n");

class MicRecorderTest : public mainwintest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The default locale is saved before it is forced to C and is restored in TearDown.
        m_locale = QLocale();
        QLocale::setDefault(QLocale::c()); // log times read "HH:mm:ss"
        // Timers fire only when the tests call fire, so clock values are exact counts of those
        // calls.
        cTimer::setManualMode(true);
        dir = testenv::freshDir(QStringLiteral("rec"));
        input = dir + QStringLiteral("/microphone.raw");
        speaker = dir + QStringLiteral("/speaker.raw");
    }
    void TearDown() override
    {
        cTimer::setManualMode(false);
        QLocale::setDefault(m_locale);
        // One test sets the CD image variable with qputenv and no guard, so it is cleared here for
        // the tests that follow.
        qunsetenv("TREVANTO_CD_IMAGES");
        MainWindowTest::TearDown();
    }

    // The log's lines without their times; a line written without a time
    // (an empty line) stays as it is.
    static QStringList messages(const g_frmMicRecorder& w)
    {
        // A line counts as timed when it starts with two-digit groups separated by colons.
        static const QRegularExpression timed(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d"));
        QStringList lines = w.LogText().split(kCrLf);
        // A trailing CR LF leaves an empty last element after the split; it is checked and then
        // dropped.
        EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR LF";
        lines.removeLast();
        for (QString& line : lines)
            if (timed.match(line).hasMatch())
                line = line.mid(8);
        return lines;
    }

    static bool logHas(const g_frmMicRecorder& w, const QString& message) { return messages(w).contains(message); }

    // A PCM wave file of the format holding data.
    QString makeWave(const QString& name, const WAVEFORMATEX& f, const QByteArray& data)
    {
        const QString path = dir + QLatin1Char('/') + name;
        // Returns an empty path when the write fails, so callers can test the result.
        return writeFile(path, wavefile::pcmHeader(f, quint32(data.size())) + data) ? path : QString();
    }

    // Records until the file holds the bytes, then Stop and DoneRecord.
    static void recordUntil(g_frmMicRecorder& w, const QString& path, qint64 dataBytes)
    {
        // Waits until the 44-byte header plus dataBytes are on disk. With 0 it only needs the
        // header, so the stop comes right after the start.
        ASSERT_TRUE(waitFor([&] { return QFileInfo(path).size() >= 44 + dataBytes; }));
        w.cmdStopRec->click();
        // The stop's own line must be the last one logged. DoneRecord is an event and can only
        // arrive later, so it is awaited separately.
        EXPECT_EQ(messages(w).last(), ": RecordStop Success.");
        ASSERT_TRUE(waitFor([&] { return logHas(w, ": DoneRecord Event."); }));
    }

    QString dir, input, speaker;
    QLocale m_locale;
};

} // namespace

TEST_F(MicRecorderTest, LoadGivesTheDefaultsAndOneLogLine)
{
    g_frmMicRecorder w;
    w.Load();
    EXPECT_EQ(w.Caption(), "Audio Recorder");
    ASSERT_EQ(messages(w), QStringList{": MeterIn=True."});
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d: MeterIn=True\\.\r\n$").match(w.LogText()).hasMatch())
        << w.LogText().toStdString();
    EXPECT_TRUE(w.cWave1->MeterIn());
    const WAVEFORMATEX& f = w.WaveFormat();
    // Stereo, 44100 Hz, 16-bit: the block align is 2 × 2 = 4 and the byte rate 44100 × 4 = 176400.
    EXPECT_EQ((QList<quint32>{f.wFormatTag, f.nChannels, f.nSamplesPerSec, f.nAvgBytesPerSec, f.nBlockAlign,
                              f.wBitsPerSample, f.cbSize}),
              (QList<quint32>{1, 2, 44100, 176400, 4, 16, 0}));
    auto entries = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(entries(w.cboBitPerSample), (QStringList{"8", "16"}));
    EXPECT_EQ(w.cboBitPerSample->currentText(), "16");
    EXPECT_EQ(entries(w.cboSamplesPerSec), (QStringList{"8000", "11025", "22050", "44100"}));
    EXPECT_EQ(w.cboSamplesPerSec->currentText(), "44100");
    EXPECT_EQ(entries(w.cboChannels), (QStringList{"Mono", "Stereo"}));
    EXPECT_EQ(w.cboChannels->currentText(), "Stereo");
    // The input devices, each "i - name - channels", the first selected.
    ASSERT_EQ(w.cboDevices->count(), w.cWave1->GetDeviceCount(2));
    ASSERT_GE(w.cboDevices->count(), 1);
    WaveDeviceInfo info;
    w.cWave1->GetDeviceInfo(0, info, 2);
    EXPECT_EQ(w.cboDevices->itemText(0), "0 - " + info.Name + " - " + QString::number(info.Channels));
    EXPECT_EQ(w.cboDevices->currentIndex(), 0);

    EXPECT_EQ(w.txtAudioFile->text(), QDir::homePath() + "/wave_file.wav");
    EXPECT_EQ(w.prgMeter->Max(), 120);
    EXPECT_EQ(w.cSlider1->Max(), 100);
    EXPECT_EQ(w.lblRecTime->text(), "0:00:00");
    // These controls exist but are hidden by default; later tests still set them in code.
    for (QWidget* hidden : {static_cast<QWidget*>(w.chkMeterIn), static_cast<QWidget*>(w.chkPreScreen),
                            static_cast<QWidget*>(w.chkCutSilence), static_cast<QWidget*>(w.cmdFileDetails)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.tmrRec->Enabled());
    EXPECT_FALSE(w.tmSlider->Enabled());
    // The log lies below the visible area of the window; the status bar
    // closes the window under the buttons.
    const QRect log = w.txtResults->geometry();
    EXPECT_GE(log.top(), w.height());
    EXPECT_EQ(w.cStatusBar1->geometry().bottom(), w.height() - 1);
    EXPECT_GT(w.cStatusBar1->geometry().top(), w.cmdExit->geometry().bottom());
    // The window's height is fixed; the log at txtResults lies below it, out of sight.
    EXPECT_EQ(w.height(), 6270 / 15);
}

TEST_F(MicRecorderTest, TheFormatRecordFollowsTheLists)
{
    struct Case { const char *bits, *rate, *channels; quint16 c; quint32 r, bytes; quint16 align, b; };
    // Examples: 8-bit 22050 Hz mono gives block align 1 and 22050 bytes a second. 16-bit 8000 Hz
    // mono gives align 2 and 16000 bytes a second. The last case's lower-case "stereo" gives one
    // channel.
    for (const Case k : {Case{"8", "22050", "Mono", 1, 22050, 22050, 1, 8}, Case{"16", "8000", "Mono", 1, 8000, 16000, 2, 16},
                         Case{"8", "11025", "Stereo", 2, 11025, 22050, 2, 8},
                         Case{"16", "44100", "stereo", 1, 44100, 88200, 2, 16}}) { // only exactly "Stereo" is two
        SCOPED_TRACE(std::string(k.bits) + " " + k.rate + " " + k.channels);
        const WAVEFORMATEX f = g_frmMicRecorder::MakeWaveFormat(k.bits, k.rate, k.channels);
        EXPECT_EQ(f.wFormatTag, 1);
        EXPECT_EQ(f.nChannels, k.c);
        EXPECT_EQ(f.nSamplesPerSec, k.r);
        EXPECT_EQ(f.nAvgBytesPerSec, k.bytes);
        EXPECT_EQ(f.nBlockAlign, k.align);
        EXPECT_EQ(f.wBitsPerSample, k.b);
        EXPECT_EQ(f.cbSize, 0);
    }
}

// Two seconds in the format the lists show: the file's header describes it
// and its samples are the input, then silence.
TEST_F(MicRecorderTest, RecordsTwoSecondsInTheChosenFormat)
{
    struct Case { const char *bits, *rate, *channels; int b, r, c; };
    int n = 0;
    for (const Case k : {Case{"8", "22050", "Mono", 8, 22050, 1}, Case{"16", "11025", "Stereo", 16, 11025, 2}}) {
        SCOPED_TRACE(k.bits);
        const WAVEFORMATEX f = pcmFormat(k.b, k.c, k.r);
        // Two seconds of frames at the case's rate.
        const QByteArray signal = rampSignal(f, 2 * k.r);
        ASSERT_TRUE(writeFile(input, signal));
        EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
        EnvGuard slow("SDL_DISKAUDIODELAY", "1");
        const QString take = dir + QStringLiteral("/take%1.wav").arg(++n);

        g_frmMicRecorder w;
        w.Load();
        w.cboBitPerSample->setCurrentText(k.bits);
        w.cboSamplesPerSec->setCurrentText(k.rate);
        w.cboChannels->setCurrentText(k.channels);
        w.txtAudioFile->setText(take);
        w.cmdRecord->click();
        // The hidden boxes as designed: the meter on, no pre-screen, no silence cut.
        EXPECT_EQ(messages(w),
                  (QStringList{": MeterIn=True.", ": MeterIn=True.", ": PreScreenClose.", ": RecordStart Success."}));
        EXPECT_FALSE(w.cmdRecord->isEnabled());
        EXPECT_FALSE(w.cmdFileDetails->isEnabled());
        EXPECT_FALSE(w.chkCutSilence->isEnabled());
        EXPECT_TRUE(w.tmrRec->Enabled());
        // The recording runs until every byte of the input is in the file, and the stop comes
        // after that.
        recordUntil(w, take, signal.size());
        EXPECT_TRUE(w.cmdRecord->isEnabled());
        EXPECT_TRUE(w.cmdFileDetails->isEnabled());
        EXPECT_TRUE(w.chkCutSilence->isEnabled());
        EXPECT_FALSE(w.tmrRec->Enabled());
        EXPECT_GT(w.prgMeter->Value(), 0) << "the meter showed the input";

        const QByteArray file = readFile(take);
        ASSERT_GE(file.size(), 44 + signal.size());
        EXPECT_EQ(file.left(4), "RIFF");
        // Header offsets: 4 is the RIFF size (file size minus 8), 20 the format tag, 22 the
        // channels, 24 the rate, 28 the byte rate, 32 the block align, 34 the bits and 40 the data
        // size. For 16-bit 11025 Hz stereo the byte rate is 11025 × 2 × 16 / 8 = 44100 and the
        // align is 4.
        EXPECT_EQ(le32At(file, 4), quint32(file.size() - 8));
        EXPECT_EQ(file.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16At(file, 20), 1);
        EXPECT_EQ(le16At(file, 22), k.c);
        EXPECT_EQ(le32At(file, 24), quint32(k.r));
        EXPECT_EQ(le32At(file, 28), quint32(k.r * k.c * k.b / 8));
        EXPECT_EQ(le16At(file, 32), k.c * k.b / 8);
        EXPECT_EQ(le16At(file, 34), k.b);
        EXPECT_EQ(le32At(file, 40), quint32(file.size() - 44));
        EXPECT_TRUE(file.mid(44, signal.size()) == signal) << "the recorded samples differ from the input";
        const QByteArray tail = file.mid(44 + signal.size());
        // Silence is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones. Everything after the
        // input must be that byte.
        EXPECT_EQ(tail.count(char(k.b == 8 ? 0x80 : 0)), tail.size()) << "after the input only silence";
        w.Unload();
    }
}

// Failures and Stop report the control's own result; Unpause while not
// paused is silent.
TEST_F(MicRecorderTest, ErrorsAndTheControlsRealResults)
{
    ASSERT_TRUE(writeFile(input, QByteArray(1600, '\1')));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    g_frmMicRecorder w;
    w.Load();
    // Unpause while not recording adds no line, so the only new line is the stop's error.
    w.cmdUnPauseIn->click();
    w.cmdStopRec->click();
    EXPECT_EQ(messages(w), (QStringList{": MeterIn=True.", ": Error RecordStop .Nothing is being recorded."}));

    w.txtAudioFile->setText(dir + "/no/such/folder/take.wav");
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    w.cmdRecord->click();
    EXPECT_EQ(messages(w).last(),
              ": Error RecordStart .The wave file cannot be created. (No such file or directory)");
    ASSERT_EQ(boxes.count(), 1);
    // The box joins the fixed sentence and the control's reason with a blank line, and the log
    // keeps the reason.
    EXPECT_EQ(boxes.last().text, "The recording could not be started.\r\n\r\n"
                                 "The wave file cannot be created. (No such file or directory)");
    EXPECT_TRUE(w.cmdRecord->isEnabled());
    EXPECT_FALSE(w.tmrRec->Enabled());
    // The timer was never started, so fire reports false and the clock stays at 0:00:00.
    EXPECT_FALSE(w.tmrRec->fire());
    EXPECT_EQ(w.lblRecTime->text(), "0:00:00");
}

// A full disk (a file-size cap in a child process) that leaves no room for
// the header: the recording does not start and a message says why.
TEST_F(MicRecorderTest, ARecordingThatCannotStartOnAFullDiskSaysWhy)
{
    // The test runs once for each cap. Both caps are below the 44-byte header, so not even the
    // header fits.
    if (testenv::runInCappedChildren({0, 40}))
        return;
    ASSERT_TRUE(writeFile(input, QByteArray(1600, '\1')));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    const QString take = dir + QStringLiteral("/take.wav");
    g_frmMicRecorder w;
    w.Load();
    w.txtAudioFile->setText(take);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    {
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        w.cmdRecord->click();
    }
    const QString why = "The wave file cannot be created. (" + QString::fromLocal8Bit(std::strerror(EFBIG)) + ")";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The recording could not be started.\r\n\r\n" + why);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().title, g_sAppTitle);
    EXPECT_EQ(messages(w).last(), ": Error RecordStart ." + why) << "the log line stays";
    EXPECT_TRUE(w.cmdRecord->isEnabled());
    EXPECT_FALSE(w.tmrRec->Enabled());
    // The failed start leaves no partial file behind.
    EXPECT_FALSE(QFileInfo::exists(take));
}

// A disk that fills up while recording (a file-size cap in a child process):
// the recording ends by itself, a message says why, and the file is a valid
// wave file holding the input up to the last whole frame that fitted.
TEST_F(MicRecorderTest, ARecordingCutShortByAFullDiskSaysWhyAndKeepsAValidFile)
{
    // The test runs once for each cap; the cap used is read back below.
    if (testenv::runInCappedChildren({4096, 65536}))
        return;
    const rlim_t cap = testenv::childFileSizeCap();
    const WAVEFORMATEX f = pcmFormat(16, 2, 44100);
    const QByteArray signal = rampSignal(f, 44100);
    // One second of 16-bit stereo is 176400 bytes, more than either cap, so the cap is reached
    // while recording.
    ASSERT_GT(qint64(signal.size()), qint64(cap));
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    const QString take = dir + QStringLiteral("/take.wav");
    g_frmMicRecorder w;
    w.Load();
    w.txtAudioFile->setText(take);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    {
        testenv::FileSizeCap full(cap);
        w.cmdRecord->click();
        // The wait stays inside the capped scope, because the writes that hit the cap happen
        // during recording, not at the click.
        ASSERT_TRUE(waitFor([&] { return logHas(w, ": DoneRecord Event."); }));
    }
    EXPECT_FALSE(logHas(w, ": RecordStop Success.")) << "nobody pressed Stop";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The recording stopped early. The file " + take
                                     + " holds what was recorded up to then.\r\n\r\nThe wave file cannot be written. ("
                                     + QString::fromLocal8Bit(std::strerror(EFBIG)) + ")");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_TRUE(w.cmdRecord->isEnabled());
    EXPECT_FALSE(w.tmrRec->Enabled());

    const QByteArray file = readFile(take);
    wavefile::Header header;
    QString why;
    ASSERT_TRUE(wavefile::readHeader(take, header, &why)) << why.toStdString();
    EXPECT_LE(file.size(), qint64(cap));
    // Frames are 4 bytes and the 44-byte header is a multiple of 4. With a cap of 4096, 4052 data
    // bytes fit, exactly 1013 frames, so the file may fall short of the cap by less than one
    // frame.
    EXPECT_GT(file.size(), qint64(cap) - 4) << "every whole frame that fitted";
    EXPECT_EQ(header.dataOffset, 44);
    EXPECT_EQ(header.dataBytes, file.size() - 44);
    EXPECT_EQ(le32At(file, 4), quint32(file.size() - 8));
    EXPECT_EQ(le32At(file, 40), quint32(file.size() - 44));
    EXPECT_TRUE(file.mid(44) == signal.left(file.size() - 44)) << "the recorded samples are the input's";
}

// A recording the user stops whose last steps fail (here the disk refuses
// the sync of the file): a message says the file may not hold all that was
// recorded, and why; the log is the one of any stopped recording. The next
// recording, which a full disk (a file-size cap in a child process) cuts
// short, says again that it stopped early.
TEST_F(MicRecorderTest, ARecordingThatCannotBeFinishedAfterStopSaysWhy)
{
    // One run under a 64 KiB cap, which matters only for the second recording. The first stays
    // well below it.
    if (testenv::runInCappedChildren({65536}))
        return;
    const WAVEFORMATEX f = pcmFormat(16, 2, 44100);
    // 4410 frames take 17640 bytes, far below the cap.
    const QByteArray signal = rampSignal(f, 4410);
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    const QString take = dir + QStringLiteral("/take.wav");
    g_frmMicRecorder w;
    w.Load();
    w.txtAudioFile->setText(take);
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    w.cmdRecord->click();
    ASSERT_EQ(messages(w).last(), ": RecordStart Success.");
    {
        // Syncs refused under dir fail with "Input/output error" while this scope lasts. The stop
        // happens inside it, so the finishing steps are the ones that fail.
        testenv::RefusedSync refused(dir);
        recordUntil(w, take, signal.size());
    }
    // The log matches an ordinary stop; only the box reports the failure.
    EXPECT_EQ(messages(w), (QStringList{": MeterIn=True.", ": MeterIn=True.", ": PreScreenClose.",
                                        ": RecordStart Success.", ": RecordStop Success.", ": DoneRecord Event."}));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The recording could not be finished. The file " + take
                                     + " may not hold all that was recorded.\r\n\r\n"
                                       "The wave file cannot be written. (Input/output error)");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().title, g_sAppTitle);
    EXPECT_TRUE(w.cmdRecord->isEnabled());
    EXPECT_FALSE(w.tmrRec->Enabled());

    const QString next = dir + QStringLiteral("/next.wav");
    w.txtAudioFile->setText(next);
    boxes.answer(MsgResult::OK);
    {
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        w.cmdRecord->click();
        // QStringList::count(value) counts matching lines, so this waits for the second
        // recording's DoneRecord.
        ASSERT_TRUE(waitFor([&] { return messages(w).count(": DoneRecord Event.") == 2; }));
    }
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "The recording stopped early. The file " + next
                                     + " holds what was recorded up to then.\r\n\r\nThe wave file cannot be written. ("
                                     + QString::fromLocal8Bit(std::strerror(EFBIG)) + ")");
}

// The clock counts recording seconds, paused ones too; a new recording starts
// it from 0 while the label keeps the last time until the first tick.
TEST_F(MicRecorderTest, TheClockRunsThroughAPause)
{
    ASSERT_TRUE(writeFile(input, rampSignal(pcmFormat(16, 2, 44100), 4410)));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    // A longer delay keeps the recording running while the timer is fired by hand.
    EnvGuard slow("SDL_DISKAUDIODELAY", "5");
    testsupport::ScriptedMessages boxes;
    g_frmMicRecorder w;
    w.Load();
    const QString take = dir + "/clock.wav";
    w.txtAudioFile->setText(take);
    w.cmdRecord->click();
    ASSERT_EQ(messages(w).last(), ": RecordStart Success.");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.tmrRec->fire());
    EXPECT_EQ(w.lblRecTime->text(), "0:00:03");
    const qsizetype lines = messages(w).size();
    w.cmdUnPauseIn->click();
    EXPECT_EQ(messages(w).size(), lines) << "Unpause while recording writes nothing";
    w.cmdPauseIn->click();
    EXPECT_EQ(messages(w).last(), ": RecordPause.");
    EXPECT_TRUE(w.cWave1->IsRecordPaused());
    // Ticks while paused still count: 3 + 2 = 5.
    w.tmrRec->fire();
    w.tmrRec->fire();
    EXPECT_EQ(w.lblRecTime->text(), "0:00:05");
    w.cmdUnPauseIn->click();
    EXPECT_EQ(messages(w).last(), ": RecordUnPause.");
    w.tmrRec->fire();
    EXPECT_EQ(w.lblRecTime->text(), "0:00:06");
    EXPECT_EQ(w.RecordSeconds(), 6);
    // Stopping freezes the count at 6, and further fires return false.
    recordUntil(w, take, 0);
    EXPECT_FALSE(w.tmrRec->fire());
    EXPECT_EQ(w.lblRecTime->text(), "0:00:06");
    EXPECT_EQ(w.RecordSeconds(), 6);

    // Recording again into the file asks first.
    boxes.answer(MsgResult::Yes);
    w.cmdRecord->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The file " + take + " is already exists, overwrite it?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().title, g_sAppTitle);
    EXPECT_EQ(messages(w).last(), ": RecordStart Success.");
    // The answer Yes restarts the count at 0 while the label keeps the last text until the first
    // tick writes 0:00:01.
    EXPECT_EQ(w.RecordSeconds(), 0);
    EXPECT_EQ(w.lblRecTime->text(), "0:00:06");
    w.tmrRec->fire();
    EXPECT_FALSE(w.cmdRecord->isEnabled());
    EXPECT_EQ(w.lblRecTime->text(), "0:00:01");
    recordUntil(w, take, 0);
}

// The "..." step and Record both ask before a file is replaced; No changes
// nothing, and a path agreed to in "..." is not asked about again.
TEST_F(MicRecorderTest, ExistingFilesAreReplacedOnlyAfterYes)
{
    ASSERT_TRUE(writeFile(input, rampSignal(pcmFormat(16, 2, 44100), 4410)));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    EnvGuard slow("SDL_DISKAUDIODELAY", "5");
    const QString old = dir + "/old.wav";
    ASSERT_TRUE(writeFile(old, "an earlier take"));
    testenv::ScriptedDialogs dialogs;
    testsupport::ScriptedMessages boxes;
    g_frmMicRecorder w;
    w.Load();
    const QString start = w.txtAudioFile->text();
    const QString question = "The file " + old + " is already exists, overwrite it?";

    // A cancelled dialog leaves the path as it was.
    dialogs.queueFiles(std::nullopt);
    w.cmdPath->click();
    EXPECT_EQ(w.txtAudioFile->text(), start);
    const FileDialogRequest& req = dialogs.fileRequests().back();
    EXPECT_EQ(req.kind, FileDialogRequest::Save);
    EXPECT_EQ(req.title, "Save as WAV file");
    EXPECT_EQ(req.nameFilters, QStringList{"Audio Wav File (*.wav)"});
    EXPECT_EQ(req.defaultSuffix, "wav");
    // The dialog opens with no initial name.
    EXPECT_TRUE(req.initialName.isEmpty());

    dialogs.queueFiles(QStringList{old});
    boxes.answer(MsgResult::No);
    w.cmdPath->click();
    EXPECT_EQ(boxes.last().text, question);
    EXPECT_EQ(w.txtAudioFile->text(), start);

    const QString fresh = dir + "/fresh.wav";
    dialogs.queueFiles(QStringList{fresh});
    w.cmdPath->click();
    EXPECT_EQ(boxes.count(), 1) << "a new file is not asked about";
    EXPECT_EQ(w.txtAudioFile->text(), fresh);
    // Choosing a path creates no file.
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // Record into the existing file: No leaves it and logs nothing.
    w.txtAudioFile->setText(old);
    const QString logBefore = w.LogText();
    boxes.answer(MsgResult::No);
    w.cmdRecord->click();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, question);
    // After No, Record writes no log line and leaves the file's bytes as they were.
    EXPECT_EQ(w.LogText(), logBefore);
    EXPECT_EQ(readFile(old), "an earlier take");

    // Yes in "..." only sets the path; Record then goes ahead without asking again.
    dialogs.queueFiles(QStringList{old});
    boxes.answer(MsgResult::Yes);
    w.cmdPath->click();
    EXPECT_EQ(boxes.count(), 3);
    EXPECT_EQ(w.txtAudioFile->text(), old);
    EXPECT_EQ(readFile(old), "an earlier take");
    // The earlier Yes in the path dialog counts as consent, so Record asks nothing and the box
    // count stays at 3.
    w.cmdRecord->click();
    EXPECT_EQ(boxes.count(), 3);
    EXPECT_EQ(messages(w).last(), ": RecordStart Success.");
    recordUntil(w, old, 4410 * 4);
    EXPECT_EQ(readFile(old).left(4), "RIFF");
}

// The hidden boxes decide what Record asks of the control; closing while
// recording stops the recording (the file is complete, its silent tail cut)
// before the control is released, and no event comes after.
TEST_F(MicRecorderTest, HiddenBoxesAndClosingWhileRecording)
{
    // 8-bit mono at 8000 Hz is 8000 bytes a second, so the signal is one second.
    const WAVEFORMATEX f = pcmFormat(8, 1, 8000);
    const QByteArray signal = rampSignal(f, 8000);
    ASSERT_TRUE(writeFile(input, signal));
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(input));
    // The pre-screen plays to this speaker file, which is read back below.
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(speaker));
    EnvGuard slow("SDL_DISKAUDIODELAY", "2");
    g_frmMicRecorder w;
    w.Load();
    w.cboBitPerSample->setCurrentText("8");
    w.cboSamplesPerSec->setCurrentText("8000");
    w.cboChannels->setCurrentText("Mono");
    w.chkMeterIn->setChecked(false);
    w.chkCutSilence->setChecked(true);
    w.chkPreScreen->setChecked(true);
    const QString take = dir + "/hidden.wav";
    w.txtAudioFile->setText(take);
    w.cmdRecord->click();
    // The lines show what Record asked of the control: meter off, pre-screen open, a silence cut
    // at 20, then the start.
    EXPECT_EQ(messages(w), (QStringList{": MeterIn=True.", ": MeterIn=False.", ": PreScreenOpen.",
                                        ": CutSilence=True, Val=20.", ": PreScreenOpen.", ": RecordStart Success."}));
    EXPECT_FALSE(w.cWave1->MeterIn());
    EXPECT_TRUE(w.cWave1->CutSilence());
    EXPECT_EQ(w.cWave1->CutSilenceVal(), 20);
    // Waits for a second of silence, 8000 bytes, past the input before closing, so there is a
    // silent tail to cut.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(take).size() >= 44 + signal.size() + 8000; }));
    const QString logBefore = w.LogText();
    // Unload stops the recording before the control is released, and the cut is applied then.
    EXPECT_TRUE(w.Unload());
    const QByteArray file = readFile(take);
    ASSERT_EQ(file.size(), 44 + signal.size()) << "stopped, and the silence after the input cut";
    EXPECT_EQ(le32At(file, 40), quint32(signal.size()));
    EXPECT_EQ(le32At(file, 4), quint32(36 + signal.size()));
    EXPECT_TRUE(file.mid(44) == signal);
    // The pre-screen played the recorded buffers in the recording's format
    // (the output plays silence whenever nothing waits: drop it).
    QByteArray heard = readFile(speaker);
    // 0x80 is 8-bit silence; the output is padded with it whenever no buffer waits.
    heard.replace(char(0x80), QByteArray());
    EXPECT_TRUE(heard == signal) << heard.size() << " bytes heard of " << signal.size();
    // Pending events are run so that any late event would reach the log before the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.LogText(), logBefore) << "nothing is asked or logged at close, and no event follows";
    EXPECT_FALSE(w.cWave1->IsRecordPaused());
    // After close the control reports that nothing is recording.
    EXPECT_EQ(w.cWave1->RecordStop(), cWave::WaveErrNotRecording);

    g_frmMicRecorder v;
    v.Load();
    v.chkPreScreen->setChecked(true);
    // Each toggle of the box logs its state at once.
    v.chkPreScreen->setChecked(false);
    EXPECT_EQ(messages(v), (QStringList{": MeterIn=True.", ": PreScreenOpen.", ": PreScreenClose."}));
}

// Playback through the disk driver: the device gets the file's samples,
// DonePlay follows, the position display keeps polling.
TEST_F(MicRecorderTest, PlaysTheFileAndShowsThePosition)
{
    testsupport::ScriptedMessages boxes;
    const WAVEFORMATEX f = pcmFormat(16, 2, 8000);
    // 12000 frames at 8000 Hz is 1.5 s.
    const QByteArray data = rampSignal(f, 12000);
    const QString wav = makeWave("play.wav", f, data);
    EnvGuard out("SDL_DISKAUDIOFILE", QFile::encodeName(speaker));
    g_frmMicRecorder w;
    w.Load();

    // A missing file is named in a box; nothing is logged.
    w.txtAudioFile->setText(dir + "/absent.wav");
    boxes.answer(MsgResult::OK);
    w.cmdPlay->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The audio file " + dir + "/absent.wav doesn't exists");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    // Only Load's line is in the log.
    EXPECT_EQ(messages(w).size(), 1);

    w.txtAudioFile->setText(wav);
    w.cmdPlay->click();
    // Play logs an empty line first, then the start; the control spells it "PlayeStart".
    ASSERT_EQ(messages(w).mid(1), (QStringList{"", ": PlayeStart Success."}));
    EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:02"); // 1.5 s, a half to even
    EXPECT_FALSE(w.cmdFileDetails->isEnabled());
    EXPECT_TRUE(w.tmSlider->Enabled());
    w.cmdPlay->click();
    // Three lines are Load's line, the empty line and the start. A second Play adds none.
    EXPECT_EQ(messages(w).size(), 3) << "Play while playing does nothing";
    ASSERT_TRUE(waitFor([&] { return logHas(w, ": DonePlay Event."); }));
    // The played samples must appear in the speaker file, at any offset.
    EXPECT_GE(findPlayed(readFile(speaker), data, 0), 0) << "the device got other samples";
    EXPECT_TRUE(w.cmdFileDetails->isEnabled());
    EXPECT_TRUE(w.tmSlider->Enabled()) << "the position display goes on after the end";
    // The timer stays on after the end, and a tick moves the slider to its maximum of 100.
    EXPECT_TRUE(w.tmSlider->fire());
    EXPECT_EQ(w.cSlider1->Value(), 100);
    EXPECT_EQ(w.lblCurrentPositionSec->text(), "0:00:01");

    // Stop with nothing playing: the control's error, never the success line.
    w.cmdStop->click();
    // The stop's result is logged as the control gives it: with nothing playing it is an error.
    // The slider still resets and the timer stops.
    EXPECT_EQ(messages(w).last(), ": Error PlayStop .Nothing is playing.");
    EXPECT_EQ(w.cSlider1->Value(), 0);
    EXPECT_FALSE(w.tmSlider->Enabled());
    EXPECT_EQ(w.lblCurrentPositionSec->text(), "0:00:01");
    w.cmdPauseOut->click();
    w.cmdUnPauseOut->click();
    EXPECT_EQ(messages(w).mid(messages(w).size() - 2), (QStringList{": PlayPause.", ": PlayUnPause."}));

    // Stop in the middle of a slow file.
    {
        // The slow delay keeps 30 s of sound playing long enough to stop it mid-way. The guard's
        // scope ends the delay for later steps.
        EnvGuard slow("SDL_DISKAUDIODELAY", "20");
        w.txtAudioFile->setText(makeWave("long.wav", f, rampSignal(f, 8000 * 30)));
        w.cmdPlay->click();
        EXPECT_EQ(w.lbTotalLengthSec->text(), "0:00:30");
        // Waits for at least one played second, so the tick moves the slider above 0.
        ASSERT_TRUE(waitFor([&] { return w.cWave1->GetPlaySeconds() >= 1; }));
        w.tmSlider->fire();
        EXPECT_GT(w.cSlider1->Value(), 0);
        w.cmdStop->click();
        EXPECT_EQ(messages(w).last(), ": PlayStop Success.");
        EXPECT_EQ(w.cSlider1->Value(), 0);
        ASSERT_TRUE(waitFor([&] { return messages(w).last() == ": DonePlay Event."; }));
    }

    // A file that is no wave file: the control's error line, the timer off.
    const QString text = dir + "/notes.wav";
    ASSERT_TRUE(writeFile(text, "just some words, no RIFF header at all"));
    w.txtAudioFile->setText(text);
    w.cmdPlay->click();
    // A failed start leaves the timer off and File Details enabled.
    EXPECT_EQ(messages(w).last(), ": Error Play Start:The file is not a wave file that can be played. (not a RIFF WAVE file)");
    EXPECT_FALSE(w.tmSlider->Enabled());
    EXPECT_TRUE(w.cmdFileDetails->isEnabled());
}

TEST_F(MicRecorderTest, FileDetailsOfA22050HzMono8BitFile)
{
    testsupport::ScriptedMessages boxes;
    // Three seconds of 8-bit mono at 22050 Hz is 66150 data bytes. With the 44-byte header the
    // file is 66194 bytes, the FileLen shown below.
    const QString wav = makeWave("details.wav", pcmFormat(8, 1, 22050), rampSignal(pcmFormat(8, 1, 22050), 22050 * 3));
    g_frmMicRecorder w;
    w.Load();
    w.txtAudioFile->setText(wav);
    const QString before = w.LogText();
    w.cmdFileDetails_Click();
    const QString added = w.LogText().mid(before.size());
    // The block starts with a timed line that holds nothing else: "HH:mm:ss:" plus CR LF is 11
    // characters, which mid(11) skips.
    ASSERT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:\r\n").match(added).hasMatch()) << added.toStdString();
    EXPECT_EQ(added.mid(11), "FileName: details.wav\r\n"
                             "FilePath: " + wav + "\r\n"
                             "FileLen: 66194\r\n"
                             "SecondsLength: 3\r\n"
                             "cbSize: 0\r\n"
                             "wFormatTag: 1\r\n"
                             "nAvgBytesPerSec: 22050\r\n"
                             "nBlockAlign: 1\r\n"
                             "nChannels: 1\r\n"
                             "nSamplesPerSec: 22050\r\n"
                             "wBitsPerSample: 8\r\n");
    // A file that is no wave file: empty texts and zeros, the length from the file system.
    const QString junk = dir + "/junk.wav";
    ASSERT_TRUE(writeFile(junk, "xyz"));
    w.txtAudioFile->setText(junk);
    const QString mid = w.LogText();
    w.cmdFileDetails_Click();
    // The header fields are empty or zero, while FileLen is the 3 bytes on disk.
    EXPECT_TRUE(w.LogText().mid(mid.size()).endsWith("FileName: \r\nFilePath: \r\nFileLen: 3\r\nSecondsLength: 0\r\n"
                                                      "cbSize: 0\r\nwFormatTag: 0\r\nnAvgBytesPerSec: 0\r\n"
                                                      "nBlockAlign: 0\r\nnChannels: 0\r\nnSamplesPerSec: 0\r\n"
                                                      "wBitsPerSample: 0\r\n"));
    // A missing file: the box, nothing logged.
    w.txtAudioFile->setText(dir + "/gone.wav");
    const QString last = w.LogText();
    boxes.answer(MsgResult::OK);
    w.cmdFileDetails_Click();
    EXPECT_EQ(boxes.last().text, "The audio file " + dir + "/gone.wav doesn't exists");
    EXPECT_EQ(w.LogText(), last);
}

// "Add" refuses an empty path, a missing file and a file of 64 bytes or less,
// and keeps the window open; 65 bytes go on to the add-files window.
TEST_F(MicRecorderTest, AddChecksThePathAndTheSize)
{
    testsupport::ScriptedMessages boxes;
    class frmMain& main = loadMain();
    // The main window starts with a list selected, so Add gets past the list check.
    ASSERT_TRUE(IsListNode(main.cTreeView1->SelectedNode().Key()));
    const QString b64 = dir + "/b64.wav";
    const QString b65 = dir + "/b65.wav";
    ASSERT_TRUE(writeFile(b64, QByteArray(64, 'x')));
    ASSERT_TRUE(writeFile(b65, QByteArray(65, 'x')));
    struct Case { QString path, text; };
    // An empty path, a missing file and a folder all give "not found", and 64 bytes give "is
    // empty". The window stays open in every case.
    for (const Case& c : {Case{"", "The file: was not found."},
                          Case{dir + "/none.wav", "The file:" + dir + "/none.wav was not found."},
                          Case{dir, "The file:" + dir + " was not found."},
                          Case{b64, "The file:" + b64 + " is empty."}}) {
        SCOPED_TRACE(c.path.toStdString());
        g_frmMicRecorder w(&mainWindowHost(), &main);
        w.Load();
        w.txtAudioFile->setText(c.path);
        boxes.answer(MsgResult::OK);
        w.cmdAdd->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.text);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_EQ(boxes.last().title, g_sAppTitle);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(main.cGrid1->Rows(), 0);
        // The shown boxes are cleared so that each case's count starts at zero.
        boxes.clearShown();
    }
    g_frmMicRecorder w(&mainWindowHost(), &main);
    w.Load();
    w.txtAudioFile->setText(b65);
    // 65 bytes get past the size check. The add-files window then fails on the non-wave bytes and
    // shows "Cannot add".
    boxes.answer(MsgResult::OK); // the add-files window cannot open it
    w.cmdAdd->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Cannot add " + b65);
    EXPECT_FALSE(w.IsLoaded()) << "the window closes all the same";
    EXPECT_EQ(main.cGrid1->Rows(), 0);
}

// Through the menu command: the recording goes into the current list, the list's
// file holds the new row, the status panel counts it, the window is gone.
TEST_F(MicRecorderTest, AddPutsTheFileIntoTheCurrentList)
{
    class frmMain& main = loadMain();
    const QString listPath = main.cTreeView1->SelectedNode().Key();
    ASSERT_TRUE(IsListNode(listPath));
    fixtures::WavSpec spec;
    spec.seconds = 2;
    spec.sampleRate = 22050;
    spec.channels = 1;
    const QString wav = fixtures::makeWav(dir, "my take.wav", spec);

    // Exit adds nothing.
    Form::queueModalAction([](Form& f) { static_cast<g_frmMicRecorder&>(f).cmdExit->click(); });
    main.m_cMenu_Click("Audio Recorder");
    EXPECT_EQ(main.cGrid1->Rows(), 0);

    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<g_frmMicRecorder&>(f);
        // While the recorder is up the main window's pointer is the default one.
        EXPECT_EQ(main.MousePointer(), Form::vbDefault);
        w.txtAudioFile->setText(wav);
        w.cmdAdd->click();
    });
    main.m_cMenu_Click("Audio Recorder");
    // Both queued actions were used, one for each menu run.
    EXPECT_EQ(Form::pendingModalActions(), 0);
    ASSERT_EQ(main.cGrid1->Rows(), 1);
    EXPECT_EQ(main.cGrid1->Cell(1, main.cGrid1->ColumnIndex("Item Name")).Text(), "my take.wav");
    const ParsedListFile stored = ParseListText(ReadListFile(listPath));
    ASSERT_EQ(stored.records.size(), 1);
    EXPECT_EQ(stored.records[0].file, wav);
    const QString panel = main.cStatusBar1->PanelText("Items List Properties");
    EXPECT_TRUE(panel.startsWith("1 Items, ")) << panel.toStdString();
    // The status panel sums the list's length: one item of two seconds.
    EXPECT_TRUE(panel.endsWith(", 00:00:02")) << panel.toStdString();
    EXPECT_GT(main.cGridInfo->Rows(), 0) << "the info grid shows the item after the window closed";
    // Deferred deletions are run first, so a window scheduled for deletion is gone before the
    // search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.findChildren<g_frmMicRecorder*>().isEmpty());
}

// On a drive or a root, "Add" says to select an items list and adds nothing.
TEST_F(MicRecorderTest, AddIsRefusedOnADriveOrARoot)
{
    // A disc image with one two-second audio track, made visible to the main window through the
    // variable before loadMain.
    const QString cue = cdimage::writeBinCue(testenv::freshDir("cd"), "disc",
                                             {cdimage::audio(cdimage::makePcm(44100 * 2, 1))});
    ASSERT_FALSE(cue.isEmpty());
    qputenv("TREVANTO_CD_IMAGES", cue.toLocal8Bit());
    testsupport::ScriptedMessages boxes;
    class frmMain& main = loadMain();
    const QString listPath = main.cTreeView1->SelectedNode().Key();
    // The list's file is read first, to show at the end that neither refusal wrote to it.
    const QString listBefore = ReadListFile(listPath);
    ASSERT_TRUE(main.cdRoot());
    ASSERT_EQ(main.cdRoot().Children().Count(), 1);
    const QString wav = makeWave("take.wav", pcmFormat(16, 1, 8000), rampSignal(pcmFormat(16, 1, 8000), 8000));

    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        // Step 0 clicks the disc's track node, and step 1 selects the root of the lists. Neither
        // is an items list.
        if (step == 0)
            main.cTreeView1_NodeClick(main.cdRoot().Children().Item(1));
        else
            main.listsRoot().setSelected(true);
        const QString key = main.cTreeView1->SelectedNode().Key();
        EXPECT_TRUE(step == 0 ? IsCDNode(key) : IsMainNode(key)) << key.toStdString();
        const int rows = main.cGrid1->Rows();
        g_frmMicRecorder w(&mainWindowHost(), &main);
        w.Load();
        w.txtAudioFile->setText(wav);
        boxes.answer(MsgResult::OK);
        w.cmdAdd->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, "Select an Items List under \"Items Lists\" to add the file to.");
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(main.cGrid1->Rows(), rows);
        boxes.clearShown();
    }
    EXPECT_EQ(ReadListFile(listPath), listBefore);
}
