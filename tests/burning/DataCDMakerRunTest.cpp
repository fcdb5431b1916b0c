// The MP3/WMA CD Maker's job from the Burn button to the written disc: real
// conversions into the temporary folder, "Burn CD?", the burn on either
// engine onto the virtual writer (read back with xorriso), the copy mode, the
// disc check, the aborts, and the end events of each engine.
#include "DataBurnerFixture.h"
#include "support/SlowSource.h"

#include "base/common/AppIdentity.h"
#include "components/converter/ConvertWorker.h"
#include "gui/settings/frmSettingsControls.h"

#include <QDeadlineTimer>
#include <QThread>

using namespace app;
using namespace burningtest;
using testsupport::ScriptedMessages;
using testsupport::ShownBox;

namespace {

const QString kMP3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kWMA = QStringLiteral("WMA - Windows Media Audio files (*.wma)");
const QString kBurnQuestion = QStringLiteral("Burn CD?") + QString(46, QLatin1Char(' '));

// The end steps in order, each marked with what stood when it ran.
class EndSteps final : public JobEndActions {
public:
    EndSteps(burn::VirtualDrive* drive, g_frmDataBurner3* window) : m_drive(drive), m_window(window)
    {
        JobWindow::setEndActions(this);
    }
    ~EndSteps() override { JobWindow::setEndActions(nullptr); }
    QStringList steps;
    void playSound(const QString&) override { add(QStringLiteral("sound")); }
    void openFolder(const QString& folder) override { add(QStringLiteral("folder ") + folder); }
    void startProgram(const CommandLine&) override { add(QStringLiteral("program")); }
    void showCountdown(int32_t seconds) override { add(QStringLiteral("countdown %1").arg(seconds)); }

private:
    void add(const QString& step)
    {
        QStringList marks;
        if (m_drive->medium().trayOpen)
            marks << QStringLiteral("tray open");
        if (!filesIn(g_frmDataBurner3::GetTempFolder()).isEmpty())
            marks << QStringLiteral("files");
        if (!m_window->cmdConvert->isEnabled())
            marks << QStringLiteral("burning");
        steps << step + (marks.isEmpty() ? QString() : QStringLiteral(" [") + marks.join(QLatin1Char(',')) + QLatin1Char(']'));
    }
    burn::VirtualDrive* m_drive;
    g_frmDataBurner3* m_window;
};

} // namespace

// Three rows converted to MP3 and burned on engine 1: the ISO holds exactly
// the three files the run wrote; a second run burns each file once.
TEST_F(DataBurnerTest, EngineOneBurnsTheThreeConvertedFilesAndASecondRunBurnsEachOnce)
{
    open();
    chooseFormat(kMP3);
    w->txtCDName->setText("ROADTRIP");
    w->chkEraseTempfiles->setChecked(false);
    for (int i = 1; i <= 3; ++i)
        addRow(wav(QStringLiteral("song%1.wav").arg(i), 1.0, quint32(i)));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        FileMap written;
        QStringList logAtQuestion;
        ScriptedMessages boxes;
        boxes.answerWith([&](const ShownBox& b) {
            EXPECT_EQ(b.text, kBurnQuestion);
            EXPECT_EQ(b.buttons, MsgButtons::OKCancel);
            EXPECT_EQ(b.icon, MsgIcon::None);
            written = filesIn(temp());
            const QStringList l = log();
            logAtQuestion = l.mid(l.lastIndexOf("Preparing to burn: 3 tracks."));
            return MsgResult::OK;
        });
        w->cmdConvert->click();
        ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
        EXPECT_EQ(written.keys(), QStringList({"song1.mp3", "song2.mp3", "song3.mp3"}));
        EXPECT_EQ(w->writtenFiles().size(), 3);
        EXPECT_EQ(w->Caption(), "Ready.");
        EXPECT_FALSE(logAtQuestion.contains("Done."));

        const QString iso = drive->lastImage();
        ASSERT_FALSE(iso.isEmpty());
        EXPECT_EQ(extractIso(iso), written);
        EXPECT_EQ(isoField(iso, "Volume Id"), "ROADTRIP");
        EXPECT_EQ(isoField(iso, "App Id"), g_sProductName.toUpper());
        EXPECT_EQ(isoField(iso, "Publisher Id"), g_sProductName.toUpper());

        const QStringList l = log();
        const int start = l.lastIndexOf("Preparing to burn: 3 tracks.");
        ASSERT_GE(start, 0);
        EXPECT_EQ(l.mid(start, 5), QStringList({"Preparing to burn: 3 tracks.", "Destination format: MP3",
                                                "Start to convert: song1.wav...", "Start to convert: song2.wav...",
                                                "Start to convert: song3.wav..."}));
        EXPECT_EQ(l.mid(l.indexOf("Add files to burn.", start)),
                  QStringList({"Add files to burn.", "Start the burning process...", "Closing session...", "Finished",
                               "Done."}));
        EXPECT_FALSE(l.mid(start).contains("Couldn't add the file song1.mp3"));
        EXPECT_TRUE(drive->medium().trayOpen) << "Eject the CD door";
        EXPECT_TRUE(w->cmdConvert->isEnabled());
        EXPECT_TRUE(w->cmdExit->isEnabled());
        EXPECT_EQ(balloons.last(), "Done.");
        // The files stay ("Erase Temp files" off); a fresh blank disc for run 2.
        EXPECT_EQ(filesIn(temp()), written);
        w->lblCloseCDDoor_Click();
    }
    EXPECT_EQ(QDir(burnDir).entryList({"*.iso"}, QDir::Files).size(), 2);
}

// The same on engine 2, WMA: Joliet names, the volume name, the events in the log.
TEST_F(DataBurnerTest, EngineTwoBurnsTheConvertedFilesWithJoliet)
{
    storeEngine("1");
    open();
    ASSERT_EQ(w->cmbEngine->currentIndex(), 1);
    chooseVirtualWriter();
    chooseFormat(kWMA);
    w->txtCDName->setText("Engine Two Disc");
    w->cboFileName->setCurrentIndex(2); // "[file_name]_[123].[dest_extension]"
    const QString longName = QStringLiteral("A rather long song title, with spaces");
    addRow(wav(longName + ".wav", 1.0, 1));
    addRow(wav("b.wav", 1.0, 2));
    addRow(wav("c.wav", 1.0, 3));
    FileMap written;
    ScriptedMessages boxes;
    boxes.answerWith([&](const ShownBox&) {
        written = filesIn(temp());
        return MsgResult::OK;
    });
    w->cmdConvert->click();
    ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
    EXPECT_EQ(written.keys(), QStringList({longName + "_1.wma", "b_2.wma", "c_3.wma"}));
    const QString iso = drive->lastImage();
    ASSERT_FALSE(iso.isEmpty());
    EXPECT_EQ(extractIso(iso), written);
    EXPECT_EQ(isoField(iso, "Volume Id"), "ENGINE_TWO_DISC");
    EXPECT_EQ(isoField(iso, "App Id"), g_sProductName.toUpper());
    EXPECT_EQ(isoField(iso, "Publisher Id"), g_sProductName.toUpper());

    const QStringList l = log();
    const int init = l.indexOf("BurnerInitializing...");
    ASSERT_GE(init, 0);
    EXPECT_EQ(l.mid(init, 3), QStringList({"BurnerInitializing...", "3 files to burn.", "0 dirs to burn."}));
    for (const QString& name : written.keys())
        EXPECT_TRUE(l.contains("Adding:" + name)) << name.toStdString();
    EXPECT_EQ(l.mid(l.indexOf("StartBurning...")),
              QStringList({"StartBurning...", "BurnerFinalization - Please wait...", "BurnerDoneBurn.",
                           "BurnerCompleted.", "BurnerEnd.", "Erase temp files...", "Done."}));
    EXPECT_TRUE(filesIn(temp()).isEmpty()) << "Erase Temp files";
    for (QWidget* c : std::initializer_list<QWidget*>{w->cmdConvert, w->cmdExit, w->cmdAbort, w->lblOpenCDDoor,
                                                       w->lblCloseCDDoor})
        EXPECT_TRUE(c->isEnabled());
}

// Copy mode keeps each file's own extension and content; Cancel on "Burn CD?"
// keeps the files; the next Burn empties the folder before its first row.
TEST_F(DataBurnerTest, CopyModeKeepsExtensionsAndTheNextBurnStartsEmpty)
{
    open();
    chooseFormat(kMP3);
    w->chkDoNotConvertSource->setChecked(true);
    addRow(wav("song.wav"));
    const QString ogg = src + "/tune.ogg";
    ASSERT_TRUE(burntest::writeBytes(ogg, 5000, 9));
    addRow(ogg);
    FileMap written;
    ScriptedMessages boxes;
    boxes.answerWith([&](const ShownBox& b) {
        EXPECT_EQ(b.text, kBurnQuestion);
        written = filesIn(temp());
        return MsgResult::Cancel;
    });
    w->cmdConvert->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(written.keys(), QStringList({"song.wav", "tune.ogg"}));
    QFile a(src + "/song.wav");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.value("song.wav"), a.readAll());
    EXPECT_EQ(w->lblFilesToConvert->text(), "Files: 2/2");
    EXPECT_FALSE(w->IsJobRunning());
    EXPECT_EQ(filesIn(temp()), written) << "Cancel keeps the files";
    EXPECT_FALSE(log().contains("Add files to burn."));
    EXPECT_TRUE(isos().isEmpty());

    ASSERT_TRUE(burntest::writeBytes(temp() + "stale.mp3", 10));
    boxes.answerWith([&](const ShownBox&) {
        written = filesIn(temp());
        return MsgResult::Cancel;
    });
    w->cmdConvert->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(written.keys(), QStringList({"song.wav", "tune.ogg"}));
}

// Two rows that give one name: the question, and Yes, No or Cancel.
TEST_F(DataBurnerTest, CopyModeAsksAboutDuplicateNames)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    const QString one = testenv::freshDir("one");
    const QString two = testenv::freshDir("two");
    addRow(wav("x.wav", 1.0, 1, one));
    addRow(wav("x.wav", 1.0, 2, two));
    addRow(wav("c.wav", 1.0, 3));
    QFile first(one + "/x.wav"), second(two + "/x.wav");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll(), secondBytes = second.readAll();
    const QString question =
        "The file name x.wav is already existed in the list to be burn. \r\n\r\nOverwtie it?";

    const struct {
        MsgResult answer;
        QByteArray kept;
        QStringList names;
        int writtenRow; // the row whose x.wav is burned
    } cases[] = {
        {MsgResult::Yes, secondBytes, {"c.wav", "x.wav"}, 2},
        {MsgResult::No, firstBytes, {"c.wav", "x.wav"}, 1},
        {MsgResult::Cancel, firstBytes, {"x.wav"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        FileMap written;
        ScriptedMessages boxes;
        boxes.answerWith([&](const ShownBox& b) {
            EXPECT_EQ(b.text, question);
            EXPECT_EQ(b.buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(b.icon, MsgIcon::Information);
            return c.answer;
        });
        boxes.answerWith([&](const ShownBox& b) {
            EXPECT_EQ(b.text, kBurnQuestion) << "the burn question still comes";
            written = filesIn(temp());
            return MsgResult::Cancel;
        });
        w->cmdConvert->click();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(boxes.count(), 2);
        EXPECT_EQ(written.keys(), c.names);
        EXPECT_EQ(written.value("x.wav"), c.kept);
        int xRow = 0;
        for (const auto& [row, path] : w->writtenFiles())
            xRow = path.endsWith("/x.wav") ? row : xRow;
        EXPECT_EQ(xRow, c.writtenRow);
    }

    // Yes, then burned: the disc holds the two files once each.
    ScriptedMessages boxes;
    boxes.answer(MsgResult::Yes).answer(MsgResult::OK);
    w->cmdConvert->click();
    ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
    const FileMap disc = extractIso(drive->lastImage());
    EXPECT_EQ(disc.keys(), QStringList({"c.wav", "x.wav"}));
    EXPECT_EQ(disc.value("x.wav"), secondBytes);
}

// Abort while the copies run: the folder is emptied, "Aborted.", and no
// burn question.
TEST_F(DataBurnerTest, AbortInTheCopyLoopEmptiesTheFolderAndAsksNoBurnQuestion)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    for (int i = 1; i <= 3; ++i)
        addRow(wav(QStringLiteral("t%1.wav").arg(i), 1.0, quint32(i)));
    ScriptedMessages boxes;
    boxes.answerWith([](const ShownBox& b) {
        EXPECT_EQ(b.text, "Abort operation?" + QString(38, ' '));
        return MsgResult::Yes;
    });
    bool eraseLinkEnabled = true;
    // The click reaches the window while the first row is being copied.
    QMetaObject::invokeMethod(
        w.get(),
        [&] {
            eraseLinkEnabled = w->lblErasetempfilesnow->isEnabled();
            w->cmdAbort->click();
        },
        Qt::QueuedConnection);
    w->cmdConvert->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(eraseLinkEnabled) << "no erasing under a running job";
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(filesIn(temp()).isEmpty());
    EXPECT_EQ(log().last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_EQ(w->Caption(), "Aborted.");
    EXPECT_EQ(balloons, QStringList({"Aborted.", "Aborted."}));
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    EXPECT_TRUE(w->lblErasetempfilesnow->isEnabled());
    EXPECT_TRUE(isos().isEmpty());
}

// Abort during the copy of a large file that arrives slowly (it cannot be
// copied in under six seconds): the run ends while the copy is still far
// from done, the partial copy is gone, and nothing is burned.
TEST_F(DataBurnerTest, AbortStopsTheCopyOfALargeFileAtOnce)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    testenv::SlowSource big(src + "/big.wav", qint64(400) << 20);
    ASSERT_TRUE(big.ok());
    addRow(big.path());
    addRow(wav("after.wav"));
    ScriptedMessages boxes;
    boxes.answer(MsgResult::Yes);
    w->cmdConvert->click();
    EXPECT_TRUE(w->IsJobRunning());
    // The window takes clicks while the copy is under way.
    ASSERT_TRUE(jobstest::waitFor([&] { return QFileInfo(temp() + "big.wav").size() > (1 << 20); }));
    w->cmdAbort->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_LT(big.fed(), big.total()) << "the run ended before the copy could have finished";
    EXPECT_EQ(boxes.count(), 1) << "no burn question";
    EXPECT_EQ(log().last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_TRUE(filesIn(temp()).isEmpty());
    EXPECT_TRUE(w->writtenFiles().isEmpty());
    EXPECT_TRUE(isos().isEmpty());
    EXPECT_FALSE(w->cAudioDataBurner1.IsBurning());
}

// Engine 1 refuses a drive without a disc and a disc that is not blank;
// engine 2 asks nothing and goes on.
TEST_F(DataBurnerTest, TheDiscCheckOfEngineOne)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    addRow(wav("a.wav"));
    const QString box = "Please insert an empty media into drive: V:";
    {
        w->lblOpenCDDoor_Click();
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        EXPECT_EQ(boxes.last().text, box);
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_EQ(log().mid(log().size() - 2), QStringList({"The CD drive 'V:' is not ready.", "Aborted."}));
        EXPECT_TRUE(w->cmdConvert->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(temp()));
    }
    {
        drive->insertMedium(burn::MediumKind::CdR, -1, false);
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        EXPECT_EQ(boxes.last().text, box);
        EXPECT_EQ(log().mid(log().size() - 2), QStringList({"The CD drive 'V:' is not empty.", "Aborted."}));
    }
    {
        // Engine 2: the same disc, no question; the job runs.
        w->setEnginePosition(1);
        chooseVirtualWriter();
        ScriptedMessages boxes;
        boxes.answerWith([](const ShownBox& b) {
            EXPECT_EQ(b.text, kBurnQuestion);
            return MsgResult::Cancel;
        });
        w->cmdConvert->click();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(boxes.count(), 1);
    }
}

// Nothing the run wrote, or no file system for engine 2: "Nothing to burn."
TEST_F(DataBurnerTest, ABurnWithNothingToBurnRefuses)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    addRow(src + "/missing.wav");
    {
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK).answer(MsgResult::OK);
        w->cmdConvert->click();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(boxes.last().text, "Nothing to burn.");
        const QStringList l = log();
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const QString& line) {
            return line.startsWith("Couldn't copy the file " + src + "/missing.wav");
        })) << l.join('\n').toStdString();
        EXPECT_EQ(l.last(), "Nothing to burn.");
        EXPECT_TRUE(w->cmdConvert->isEnabled());
        EXPECT_TRUE(w->cmdExit->isEnabled());
    }
    // Engine 2 with every file-system box clear.
    w->setEnginePosition(1);
    chooseVirtualWriter();
    w->cGrid1->Clear();
    addRow(wav("a.wav"));
    for (QCheckBox* b : {w->chkISO, w->chkJOLIET, w->chkUDF})
        b->setChecked(false);
    {
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK).answer(MsgResult::OK);
        w->cmdConvert->click();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(boxes.last().text, "Nothing to burn.");
        EXPECT_FALSE(log().contains("BurnerInitializing..."));
        EXPECT_TRUE(w->cmdConvert->isEnabled());
    }
    EXPECT_TRUE(isos().isEmpty());
}

// Abort during an engine-1 burn stops the writer; the window is idle again
// and the next burn runs.
TEST_F(DataBurnerTest, AbortStopsAnEngineOneBurn)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    addRow(wav("a.wav", 3.0));
    ScriptedMessages boxes;
    bool burning = false, running = false, stayed = false, aborted = false;
    // "Burn CD?": OK, and the clicks come right after the burn has started.
    boxes.answerWith([&](const ShownBox&) {
        QMetaObject::invokeMethod(
            w.get(),
            [&] {
                burning = w->cAudioDataBurner1.IsBurning();
                running = w->IsJobRunning();
                w->Unload();
                stayed = w->IsLoaded();
                w->cmdAbort->click();
                aborted = true;
            },
            Qt::QueuedConnection);
        return MsgResult::OK;
    });
    boxes.answer(MsgResult::Yes);
    w->cmdConvert->click();
    ASSERT_TRUE(jobstest::waitFor([&] { return aborted; })) << log().join('\n').toStdString();
    EXPECT_TRUE(burning);
    EXPECT_TRUE(running);
    EXPECT_TRUE(stayed) << "no closing while the disc is written";
    EXPECT_FALSE(w->cAudioDataBurner1.IsBurning());
    EXPECT_EQ(log().last(), "Aborted.");
    EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
    EXPECT_TRUE(w->cmdConvert->isEnabled());
    EXPECT_TRUE(w->cmdExit->isEnabled());
    EXPECT_TRUE(w->cmdAbort->isEnabled());
    EXPECT_EQ(balloons.last(), "Aborted.");

    drive->insertMedium(burn::MediumKind::CdR);
    boxes.answer(MsgResult::OK);
    w->cmdConvert->click();
    ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
    QFile a(src + "/a.wav");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(extractIso(drive->lastImage()), FileMap({{"a.wav", a.readAll()}}));
    EXPECT_EQ(log().count("Finished"), 1) << "the aborted burn raised nothing";
}

// The end events of each engine: sound, erase, eject, the drive, the
// program, the countdown; on engine 1 the countdown comes while Burn is
// still disabled, on engine 2 after BurnerEnd enabled it.
TEST_F(DataBurnerTest, TheEndEventsRunInTheirOrderOnEachEngine)
{
    // An external program is named (an empty one is never started).
    const QString notice = g_sAppNotice;
    g_sAppNotice = QStringLiteral("/bin/true");
    struct Restore {
        QString value;
        ~Restore() { g_sAppNotice = value; }
    } restore{notice};
    for (int engine = 0; engine <= 1; ++engine) {
        SCOPED_TRACE(engine);
        storeEngine(QString::number(engine));
        open();
        ASSERT_EQ(w->cmbEngine->currentIndex(), engine);
        EndSteps end(drive, w.get());
        balloons.clear();
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                             w->chkEraseTempfiles, w->chkOpenCDdrive})
            b->setChecked(true);
        w->chkDoNotConvertSource->setChecked(true);
        addRow(wav("a.wav"));
        drive->insertMedium(burn::MediumKind::CdR);
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
        const QString running = engine == 0 ? QStringLiteral(",burning") : QString();
        EXPECT_EQ(end.steps, QStringList({"sound" + QString(engine == 0 ? " [files,burning]" : " [files]"),
                                          "folder " + burnDir + " [tray open" + running + "]",
                                          "program [tray open" + running + "]",
                                          "countdown 30 [tray open" + running + "]"}));
        EXPECT_EQ(log().mid(log().size() - 2), QStringList({"Erase temp files...", "Done."}));
        EXPECT_EQ(balloons, QStringList{"Done."});
        EXPECT_TRUE(w->cmdConvert->isEnabled());
        w->Unload();
        w.reset();
    }
}

// A conversion error: the row has no file, the others are burned, and the
// turn-off countdown is skipped.
TEST_F(DataBurnerTest, AFailedConversionIsLeftOutAndSkipsTheCountdown)
{
    open();
    EndSteps end(drive, w.get());
    w->chkTurnOffComputer->setChecked(true);
    w->chkOpenCDdrive->setChecked(false);
    chooseFormat(kMP3);
    addRow(wav("good.wav"));
    const QString bad = src + "/bad.wav";
    ASSERT_TRUE(burntest::writeBytes(bad, 3000, 4));
    addRow(bad);
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    w->cmdConvert->click();
    // The end of the burn says that a row failed.
    ASSERT_TRUE(jobstest::waitFor([&] { return !log().isEmpty() && log().last() == "Done."; }))
        << log().join('\n').toStdString();
    EXPECT_EQ(w->lblCurrentTrack->text(), "Done with errors: 1 of 2 failed.");
    EXPECT_EQ(w->lblTitle->text(), "MP3 CD Maker - Done with errors: 1 of 2 failed.");
    EXPECT_TRUE(w->run().hadErrors());
    EXPECT_EQ(extractIso(drive->lastImage()).keys(), QStringList{"good.mp3"});
    EXPECT_TRUE(end.steps.isEmpty()) << end.steps.join('|').toStdString();
}

// Each launch's title stays in the title strip and the caption through the
// conversions and every end of the job: failed rows, then a burn aborted.
TEST_F(DataBurnerTest, EachLaunchKeepsItsTitleThroughTheRunAndItsEnds)
{
    std::atomic<bool> held{false}, letGo{false};
    struct GateReset {
        ~GateReset() { conv::setConversionGate({}); }
    } gateReset;
    conv::setConversionGate([&](const std::atomic<bool>& abort) {
        held = true;
        QDeadlineTimer deadline(60000);
        while (!letGo.load() && !abort.load() && !deadline.hasExpired())
            QThread::msleep(1);
    });
    for (const QString& key : {QStringLiteral("MP3 CD Maker"), QStringLiteral("WMA CD Maker")}) {
        SCOPED_TRACE(key.toStdString());
        const QString other = key.startsWith("MP3") ? QStringLiteral("WMA") : QStringLiteral("MP3");
        open();
        jobstest::GridSource main(*w);
        jobstest::ItemSpec good;
        good.name = "good.wav";
        good.file = wav("good.wav");
        jobstest::ItemSpec missing;
        missing.name = "missing.wav";
        missing.file = src + "/missing.wav";
        jobstest::addItem(main.grid, good);
        jobstest::addItem(main.grid, missing);
        WriteDataCDMakerLaunch(*w, main, key);
        const auto titled = [&](const QString& strip) {
            EXPECT_EQ(w->lblTitle->text(), strip);
            EXPECT_FALSE(w->Caption().contains(other)) << w->Caption().toStdString();
        };

        // The conversions, held at the first row; then failed rows and a burn.
        held = false;
        letGo = false;
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        ASSERT_TRUE(jobstest::waitFor([&] { return held.load(); })) << log().join('\n').toStdString();
        titled(key);
        letGo = true;
        ASSERT_TRUE(jobstest::waitFor([&] { return !log().isEmpty() && log().last() == "Done."; }))
            << log().join('\n').toStdString();
        titled(key + " - Done with errors: 1 of 2 failed.");
        EXPECT_EQ(extractIso(drive->lastImage()).keys().size(), 1);

        // Again, and the burn aborted as soon as it started.
        drive->insertMedium(burn::MediumKind::CdR);
        boxes.answerWith([&](const ShownBox&) {
            QMetaObject::invokeMethod(w.get(), [&] { w->cmdAbort->click(); }, Qt::QueuedConnection);
            return MsgResult::OK;
        });
        boxes.answer(MsgResult::Yes);
        w->cmdConvert->click();
        ASSERT_TRUE(jobstest::waitFor([&] { return boxes.pendingAnswers() == 0 && !w->IsJobRunning(); }))
            << log().join('\n').toStdString();
        titled(key + " - Aborted.");
        EXPECT_EQ(w->lblCurrentTrack->text(), "Aborted.");
        EXPECT_EQ(log().mid(log().size() - 2), QStringList({"Aborted.", "1 of 2 failed before the abort."}));
        w->Unload();
        w.reset();
    }
}

// Engine 1 refuses a file that went away before the burn: one box and one log
// line for it, and the burn goes on with the others.
TEST_F(DataBurnerTest, EngineOneReportsAFileItCannotAddAndBurnsTheRest)
{
    open();
    w->chkDoNotConvertSource->setChecked(true);
    addRow(wav("a.wav", 1.0, 1));
    addRow(wav("b.wav", 1.0, 2));
    ScriptedMessages boxes;
    boxes.answerWith([&](const ShownBox&) {
        QFile::remove(temp() + "a.wav");
        return MsgResult::OK;
    });
    boxes.answerWith([&](const ShownBox& b) {
        EXPECT_EQ(b.text, "Couldn't add the file " + temp() + "a.wav");
        EXPECT_EQ(b.icon, MsgIcon::Exclamation);
        EXPECT_EQ(b.title, "Error");
        return MsgResult::OK;
    });
    w->cmdConvert->click();
    ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
    EXPECT_EQ(boxes.count(), 2);
    const QStringList l = log();
    EXPECT_EQ(l.mid(l.indexOf("Add files to burn."), 2), QStringList({"Add files to burn.", "Couldn't add the file a.wav"}));
    EXPECT_EQ(extractIso(drive->lastImage()).keys(), QStringList{"b.wav"});
}

// Conversion mode, two rows that give one name: the frame's question; No
// skips the row and the job still ends with "Burn CD?".
TEST_F(DataBurnerTest, ConversionModeAsksBeforeReplacingAConvertedFile)
{
    open();
    chooseFormat(kMP3);
    const QString other = testenv::freshDir("other");
    addRow(wav("x.wav", 1.0, 1));
    addRow(wav("x.wav", 1.0, 2, other));
    FileMap written;
    ScriptedMessages boxes;
    boxes.answerWith([&](const ShownBox& b) {
        EXPECT_EQ(b.text, "The file: '" + temp() + "x.mp3' already exists.\r\n\r\nOverwrite it?");
        EXPECT_EQ(b.buttons, MsgButtons::YesNoCancel);
        return MsgResult::No;
    });
    boxes.answerWith([&](const ShownBox& b) {
        EXPECT_EQ(b.text, kBurnQuestion);
        written = filesIn(temp());
        return MsgResult::Cancel;
    });
    w->cmdConvert->click();
    ASSERT_TRUE(jobstest::waitFor([&] { return boxes.count() == 2 && !w->IsJobRunning(); }));
    EXPECT_EQ(written.keys(), QStringList{"x.mp3"});
    ASSERT_EQ(w->writtenFiles().size(), 1);
    EXPECT_EQ(w->writtenFiles().first().first, 1);
    EXPECT_TRUE(log().contains("File already exists."));
}

// A writer's error: engine 1 logs the message alone, engine 2 the message
// and its code; Burn and Exit come back, no end events run, the files stay.
TEST_F(DataBurnerTest, AWritersErrorEndsTheBurnWithoutTheEndEvents)
{
    for (int engine = 0; engine <= 1; ++engine) {
        SCOPED_TRACE(engine);
        storeEngine(QString::number(engine));
        open();
        EndSteps end(drive, w.get());
        w->chkPlaySound->setChecked(true);
        w->chkDoNotConvertSource->setChecked(true);
        addRow(wav("a.wav"));
        if (engine == 0) {
            drive->insertMedium(burn::MediumKind::DvdR); // engine 1 writes CDs only
        } else {
            drive->insertMedium(burn::MediumKind::CdR);
            w->chkISO->setChecked(false);
            w->chkJOLIET->setChecked(false);
            w->chkUDF->setChecked(true); // not written here
        }
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        ASSERT_TRUE(waitIdle()) << log().join('\n').toStdString();
        const QString last = log().last();
        if (engine == 0) {
            EXPECT_TRUE(last.contains("DVD-R")) << last.toStdString();
            EXPECT_FALSE(last.contains("(")) << last.toStdString();
        } else {
            EXPECT_TRUE(last.endsWith(" (13)")) << last.toStdString();
        }
        EXPECT_EQ(w->lblCurrentTrack->text(), last);
        EXPECT_TRUE(end.steps.isEmpty());
        EXPECT_FALSE(log().contains("Done."));
        for (QWidget* c : std::initializer_list<QWidget*>{w->cmdConvert, w->cmdExit, w->cmdAbort, w->lblOpenCDDoor,
                                                           w->lblCloseCDDoor})
            EXPECT_TRUE(c->isEnabled());
        EXPECT_EQ(filesIn(temp()).keys(), QStringList{"a.wav"});
        EXPECT_TRUE(isos().isEmpty());
        w->Unload();
        w.reset();
    }
}

// The image reads back other than written (a byte of the copied file changed
// between the write and the read-back), on each engine: the burn ends in the
// read-back's error, without "Done.", Finished or BurnerCompleted, and no end
// event runs.
TEST_F(DataBurnerTest, AnImageThatReadsBackWrongEndsInTheErrorOnEachEngine)
{
    for (int engine = 0; engine <= 1; ++engine) {
        SCOPED_TRACE(engine);
        storeEngine(QString::number(engine));
        open();
        ASSERT_EQ(w->cmbEngine->currentIndex(), engine);
        EndSteps end(drive, w.get());
        balloons.clear();
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                             w->chkOpenCDdrive})
            b->setChecked(true);
        w->chkDoNotConvertSource->setChecked(true);
        const QString file = wav("a.wav", 1.0, 5);
        QFile source(file);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray near = source.readAll().mid(10000, 64);
        addRow(file);
        drive->insertMedium(burn::MediumKind::CdR);
        int finished = 0;
        QObject::connect(&w->cAudioDataBurner1, &cAudioDataBurner::Finished, [&] { ++finished; });
        QObject::connect(&w->cBurner1, &cBurner::BurnerCompleted, [&] { ++finished; });
        std::atomic<bool> changed{false};
        burn::VirtualDrive::setReadBackGate([&](const QString& image) {
            changed = burntest::changeImageAt(image, near);
        });
        ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        const bool idle = waitIdle();
        burn::VirtualDrive::setReadBackGate({});
        ASSERT_TRUE(idle) << log().join('\n').toStdString();
        ASSERT_TRUE(changed.load());
        const QString last = log().last();
        EXPECT_TRUE(last.contains("differs")) << last.toStdString();
        if (engine == 1) {
            EXPECT_TRUE(last.endsWith(" (11)")) << last.toStdString();
        }
        EXPECT_FALSE(log().contains("Done.")) << log().join('\n').toStdString();
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(end.steps.isEmpty()) << end.steps.join('|').toStdString();
        EXPECT_TRUE(balloons.isEmpty());
        EXPECT_FALSE(drive->medium().trayOpen);
        EXPECT_TRUE(isos().isEmpty()) << "a failed image is removed";
        w->Unload();
        w.reset();
    }
}
