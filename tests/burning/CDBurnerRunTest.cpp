// The Audio CD Maker's burn on the virtual writer: the log of a run, what
// lands on the disc image, the stage and track displays, errors, the end
// steps, a second run and Abort.
#include "BurningFixture.h"

#include <QDeadlineTimer>
#include <QThread>

using namespace app;
using namespace burningtest;

namespace {

// 44,100 frames per second times 4 bytes per 16-bit stereo frame gives 176,400 bytes of PCM per
// second.
constexpr qint64 kBytesPerSecond = 44100 * 4;

// The decoded samples are the bytes a track should hold before it is padded to whole sectors.
QByteArray pcmOf(const QString& file)
{
    return fixtures::decodePcm16(file);
}

} // namespace

TEST_F(BurnerTest, BurnsTheAcceptedRowsAndARangedItemAsItsRange)
{
    open();
    const QString a = wav("a.wav", 5.0, 11);
    const QString bad = src + "/notes.txt";
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not audio at all\n");
    }
    const QString c = wav("c.wav", 9.0, 13);
    addRow(a);
    // The text file is not audio, so the writer refuses it. It is logged as "Cannot add notes.txt"
    // and counts as the one failed row.
    addRow(bad);
    // The range is in seconds (start 2, length 5), as the check of track 2 below takes bytes 2 s
    // to 7 s of c.wav's PCM.
    addRow(c, 2, 5);
    testsupport::ScriptedMessages boxes;
    w->cmdConvert->click();
    EXPECT_TRUE(w->IsJobRunning());
    // The total bar counts only the two rows the writer accepted, while "Preparing to burn" names
    // all three rows.
    EXPECT_EQ(w->prgTotal->Max(), 2);
    EXPECT_EQ(w->cTabControl1->TabKey(w->cTabControl1->SelectedTab()), "Log");
    EXPECT_TRUE(w->cmdExit->isEnabled()) << "Exit stays enabled while burning";
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(boxes.count(), 0);

    const QStringList lines = log();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 3),
              QStringList({"Preparing to burn: 3 tracks.", "List the files to burn...", "Cannot add notes.txt"}));
    EXPECT_EQ(lines.last(), "Finished.");
    EXPECT_EQ(lines.count("Writing track..."), 2);
    EXPECT_EQ(lines.count("Closing track..."), 2);
    EXPECT_EQ(lines.count("Closing session..."), 1);
    // The row the writer did not take is a failed row.
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done with errors: 1 of 3 failed.");
    EXPECT_EQ(w->lblTitle->text(), "Audio CD Burner - Done with errors: 1 of 3 failed.");
    EXPECT_EQ(w->prgTotal->Value(), 2);
    // The counter names the job rows, refused ones included.
    EXPECT_EQ(w->lblFilesToConvert->text(), "Files: 2/3");

    // The disc: track 1 the whole of a.wav, track 2 seconds 2 to 7 of c.wav.
    const QString cue = drive->lastImage();
    ASSERT_FALSE(cue.isEmpty());
    const QByteArray pcmA = pcmOf(a);
    const QByteArray pcmC = pcmOf(c);
    // 5 s × 176,400 = 882,000 bytes, which is exactly 375 sectors of 2352 bytes. Sector padding
    // therefore adds nothing here, and the size comparison of the 5-second range holds without
    // padding.
    ASSERT_EQ(pcmA.size(), 5 * kBytesPerSecond);
    ASSERT_EQ(pcmC.size(), 9 * kBytesPerSecond);
    EXPECT_EQ(cdimage::readTrack(cue, 1), cdimage::sectorPadded(pcmA));
    const QByteArray range = pcmC.mid(2 * kBytesPerSecond, 5 * kBytesPerSecond);
    const QByteArray track2 = cdimage::readTrack(cue, 2);
    EXPECT_EQ(track2.size(), range.size());
    EXPECT_TRUE(track2 == cdimage::sectorPadded(range)) << "the ranged item is written as its range";
    // The refused row gets no track, so there is no third track.
    EXPECT_TRUE(cdimage::readTrack(cue, 3).isEmpty());
}

TEST_F(BurnerTest, EveryRowRefusedSaysNothingToBurn)
{
    open();
    addRow(src + "/missing-1.wav");
    addRow(src + "/missing-2.mp3");
    testsupport::ScriptedMessages boxes;
    // The answer is queued before the click because, with nothing accepted, the handler shows its
    // box and returns without starting a burn.
    boxes.answer(MsgResult::OK);
    w->cmdConvert_Click();
    EXPECT_EQ(log(), QStringList({"Preparing to burn: 2 tracks.", "List the files to burn...",
                                  "Cannot add missing-1.wav", "Cannot add missing-2.mp3"}));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Nothing to burn.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    EXPECT_FALSE(w->cAudioBurner1.IsBurning());
    // No image file was started in the writer's folder.
    EXPECT_TRUE(QDir(burnDir).entryList(QDir::Files).isEmpty());
}

TEST_F(BurnerTest, TrackProgressMovesTheBarsAndCountsTracksFromTheRemembered)
{
    open();
    // The paths are never read: the handlers are called directly and no burn runs. The total bar's
    // maximum is set to 3 so that track values 1 to 3 fit.
    for (int i = 0; i < 3; ++i)
        addRow(QStringLiteral("/src/%1.wav").arg(i));
    w->lblFilesToConvert->setText("3 items to burn (2 minutes).");
    w->prgTotal->setMax(3);
    struct Step {
        qint16 percent, track;
        const char* label;
    };
    const Step steps[] = {
        {10, 1, "Files: 1/3"}, {60, 1, "Files: 1/3"}, {5, 2, "Files: 2/3"}, {80, 2, "Files: 2/3"}, {1, 3, "Files: 3/3"},
    };
    for (const Step& s : steps) {
        w->cAudioBurner1_TrackProgress(s.percent, s.track);
        EXPECT_EQ(w->prgCurrnet->Value(), s.percent);
        EXPECT_EQ(w->prgTotal->Value(), s.track);
        EXPECT_EQ(w->lblFilesToConvert->text(), s.label) << s.percent << "/" << s.track;
        EXPECT_EQ(w->m_lLastTrack, s.track);
    }
    // A writer that jumps: the label shows the remembered number plus one.
    w->cAudioBurner1_TrackProgress(0, 7);
    EXPECT_EQ(w->lblFilesToConvert->text(), "Files: 4/3");

    const std::pair<std::function<void()>, const char*> stages[] = {
        {[&] { w->cAudioBurner1_CachingTrack(); }, "Caching track..."},
        {[&] { w->cAudioBurner1_WritingTrack(); }, "Writing track..."},
        {[&] { w->cAudioBurner1_ClosingTrack(1); }, "Closing track..."},
        {[&] { w->cAudioBurner1_ClosingSession(); }, "Closing session..."},
    };
    // Each stage handler writes the same text to the track line and as the last log line.
    for (const auto& [raise, text] : stages) {
        raise();
        EXPECT_EQ(w->lblCurrentTrack->text(), text);
        EXPECT_EQ(log().last(), text);
    }
    // Plain progress moves only the current bar.
    w->cAudioBurner1_Progress(42, 0);
    EXPECT_EQ(w->prgCurrnet->Value(), 42);
}

TEST_F(BurnerTest, AWriterErrorIsLoggedAndRunsNoEndEvents)
{
    open();
    OrderedEndSteps end(drive, w.get());
    for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                         w->chkOpenCDdrive})
        b->setChecked(true);
    // A disc of 10 seconds: the writer refuses the 20 seconds with its code 5.
    drive->insertMedium(burn::MediumKind::CdR, 10 * 75 * 2048);
    addRow(wav("long.wav", 20.0));
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    const QString line = log().last();
    // An error line is "Error:", then the message, then the code in brackets with no space. The
    // writer's message ends in a full stop, hence ".(5)".
    EXPECT_TRUE(line.startsWith("Error:The tracks need ")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(".(5)")) << line.toStdString();
    EXPECT_EQ(w->lblCurrentTrack->text(), line);
    // All five Events boxes are checked, yet no end step runs, the tray stays shut and no balloon
    // appears.
    EXPECT_TRUE(end.steps.isEmpty());
    EXPECT_FALSE(drive->medium().trayOpen);
    EXPECT_TRUE(balloons.isEmpty());

    // The handler itself, with a message M.
    w->cAudioBurner1_Error(5, "M");
    EXPECT_EQ(log().last(), "Error:M(5)");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Error:M(5)");
    EXPECT_TRUE(end.steps.isEmpty());
}

// The image reads back other than written: a byte of the first track is
// changed while the writer waits at the last one. The burn ends in the
// read-back's error: no "Finished.", no end step, no Done. balloon.
TEST_F(BurnerTest, AnImageThatReadsBackWrongEndsInTheErrorWithoutTheEndSteps)
{
    open();
    OrderedEndSteps end(drive, w.get());
    for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                         w->chkOpenCDdrive})
        b->setChecked(true);
    const QString first = wav("a.wav", 2.0, 1);
    addRow(first);
    addRow(wav("b.wav", 1.0, 2));
    // These are 64 bytes starting one second (176,400 bytes) into a.wav's 2-second PCM, which
    // places them inside track 1.
    const QByteArray firstPcm = pcmOf(first).mid(int(kBytesPerSecond), 64);
    std::atomic<bool> changed{false};
    // The gate runs as the writer reaches each track. At track 2 it alters the first track's bytes
    // in the image on disk; `changed` records whether that alteration took place.
    burn::VirtualDrive::setTrackGate([&](int track, const std::atomic<bool>&) {
        if (track == 2)
            changed = burntest::changeImageAt(QDir(burnDir).filePath("disc-001.bin"), firstPcm);
    });
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(changed.load());
    const QString line = log().last();
    EXPECT_TRUE(line.startsWith("Error:")) << line.toStdString();
    // The read-back failure carries code 11.
    EXPECT_TRUE(line.endsWith("(11)")) << line.toStdString();
    EXPECT_FALSE(log().contains("Finished.")) << log().join('\n').toStdString();
    EXPECT_TRUE(end.steps.isEmpty()) << end.steps.join('|').toStdString();
    EXPECT_TRUE(balloons.isEmpty());
    EXPECT_FALSE(drive->medium().trayOpen);
}

TEST_F(BurnerTest, FinishedRunsTheEndStepsInOrderAfterBurnIsBack)
{
    open();
    OrderedEndSteps end(drive, w.get());
    g_sPlayAtEnd = "/sounds/done.wav";
    g_sAppNotice = "notify-me \"[FILE_RECORDED]\"";
    for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                         w->chkOpenCDdrive})
        b->setChecked(true);
    addRow(wav("a.wav", 4.0));
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(log().last(), "Finished.");
    // The drive root is where the disc can be browsed: the virtual writer's folder.
    EXPECT_EQ(end.steps, QStringList({"sound /sounds/done.wav", "folder " + burnDir, "program notify-me",
                                      "countdown 30 [tray open]"}));
    EXPECT_TRUE(balloons.isEmpty()) << "no Done. balloon";

    // Every box clear: nothing at all.
    end.steps.clear();
    // The tray is closed first so that the check below shows the handler, with every box clear,
    // does not open it.
    drive->closeTray();
    for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                         w->chkOpenCDdrive})
        b->setChecked(false);
    w->cAudioBurner1_Finished();
    EXPECT_TRUE(end.steps.isEmpty());
    EXPECT_FALSE(drive->medium().trayOpen);
}

TEST_F(BurnerTest, ASecondRunWritesEachTrackOnceAndCountsAgain)
{
    open();
    const QString a = wav("a.wav", 4.0, 3);
    const QString b = wav("b.wav", 4.0, 4);
    addRow(a);
    addRow(b);
    QStringList labels;
    // This records the counter label at each track-progress signal, in arrival order.
    QObject::connect(&w->cAudioBurner1, &cAudioBurner::TrackProgress, w.get(),
                     [&] { labels << w->lblFilesToConvert->text(); });
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    const QString first = drive->lastImage();
    ASSERT_TRUE(labels.contains("Files: 2/2"));
    // Closing the tray and inserting a CD-R gives a fresh blank disc for the second run.
    drive->closeTray(); // a fresh blank disc
    drive->insertMedium(burn::MediumKind::CdR);

    labels.clear();
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    const QString second = drive->lastImage();
    ASSERT_NE(first, second);
    EXPECT_EQ(log().last(), "Finished.");
    ASSERT_FALSE(labels.isEmpty());
    // The first label of the second run is 1/2, so the remembered track was reset between runs.
    EXPECT_EQ(labels.first(), "Files: 1/2") << "the counter starts again";
    EXPECT_EQ(cdimage::readTrack(second, 1), cdimage::sectorPadded(pcmOf(a)));
    EXPECT_EQ(cdimage::readTrack(second, 2), cdimage::sectorPadded(pcmOf(b)));
    EXPECT_TRUE(cdimage::readTrack(second, 3).isEmpty()) << "no track twice";
    // The second run starts after an empty line.
    const QStringList lines = log();
    const int secondStart = int(lines.lastIndexOf("Preparing to burn: 2 tracks."));
    ASSERT_GT(secondStart, 0);
    EXPECT_EQ(lines[secondStart - 1], QString());
    EXPECT_EQ(lines.count("Preparing to burn: 2 tracks."), 2);
}

TEST_F(BurnerTest, AbortAsksOnlyWhileBurningAndFreesBurnOnceTheWriterStopped)
{
    open();
    testsupport::ScriptedMessages boxes;
    w->cmdAbort_Click(); // idle: no question
    EXPECT_EQ(boxes.count(), 0);

    std::atomic<bool> held{false};
    // The gate holds the writer's thread at the track until the abort flag is set or 60 s pass.
    // `held` shows that the writer reached it.
    burn::VirtualDrive::setTrackGate([&](int, const std::atomic<bool>& abort) {
        held = true;
        QDeadlineTimer deadline(60000);
        while (!abort.load() && !deadline.hasExpired())
            QThread::msleep(1);
    });
    addRow(wav("a.wav", 4.0));
    w->cmdConvert_Click();
    ASSERT_TRUE(w->IsJobRunning());
    ASSERT_TRUE(jobstest::waitFor([&] { return held.load(); }));
    // This snapshot proves later that neither Abort nor any late signal adds log text.
    const QString logBefore = w->logText();

    boxes.answer(MsgResult::No);
    w->cmdAbort_Click();
    // The question text is followed by 38 spaces.
    EXPECT_EQ(boxes.last().text, "Abort operation?" + QString(38, ' '));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(w->IsJobRunning());
    EXPECT_TRUE(w->cAudioBurner1.IsBurning());

    boxes.answer(MsgResult::Yes);
    w->cmdAbort_Click();
    // After the Yes answer, cmdAbort_Click returns only once the writer has stopped, so both flags
    // are already false here.
    EXPECT_FALSE(w->cAudioBurner1.IsBurning());
    EXPECT_FALSE(w->IsJobRunning()) << "the writer confirmed the stop";
    EXPECT_EQ(balloons, QStringList({"Aborted."}));
    EXPECT_EQ(w->logText(), logBefore) << "nothing logged";
    // Nothing more can arrive (the control says so), none has, and no half
    // image is left.
    EXPECT_TRUE(w->cAudioBurner1.workFinished());
    // Delivers any queued signals from the writer before the log is compared again.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->logText(), logBefore);
    EXPECT_TRUE(QDir(burnDir).entryList(QDir::Files).isEmpty());
}

TEST_F(BurnerTest, TheWindowStaysOpenWhileBurning)
{
    open();
    std::atomic<bool> held{false};
    burn::VirtualDrive::setTrackGate([&](int, const std::atomic<bool>& abort) {
        held = true;
        QDeadlineTimer deadline(60000);
        while (!abort.load() && !deadline.hasExpired())
            QThread::msleep(1);
    });
    addRow(wav("a.wav", 4.0));
    w->Show();
    w->cmdConvert_Click();
    ASSERT_TRUE(jobstest::waitFor([&] { return held.load(); }));
    // While the job runs, both Exit and close leave the window loaded and the job running.
    w->cmdExit->click();
    EXPECT_TRUE(w->IsLoaded());
    w->close();
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->IsJobRunning());
}
