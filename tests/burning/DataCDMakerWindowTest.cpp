// The MP3/WMA CD Maker around its runs: the two launches, the engine choice
// with its stored position and the fall-back when engine 2 cannot be used,
// the drive and speed lists, the format controls, the temporary folder's
// privacy and erasing.
#include "gui/mainwindow/ToolWindows.h"
#include "DataBurnerFixture.h"

#include <QTemporaryDir>
#include <sys/stat.h>

#include "base/burning/DataCdTemp.h"
#include "base/common/PathHelpers.h"
#include "components/winctl/cGrid.h"
#include "base/common/SupportedFormats.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"
#include "gui/settings/frmSettingsControls.h"
#include "support/ModalDriver.h"
#include "support/RecordingShell.h"

using namespace app;
using namespace burningtest;
using testsupport::ScriptedMessages;

namespace {

// These must match the target-format combo's item texts exactly, since the tests compare
// currentText() with them.
const QString kMP3 = QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
const QString kWMA = QStringLiteral("WMA - Windows Media Audio files (*.wma)");

} // namespace

TEST_F(DataBurnerTest, TheLaunchesWriteTitleFormatDiscNameAndTheMarkedRows)
{
    open();
    jobstest::GridSource main(*w);
    // Three rows, but skip.wav is left unmarked, so the launch should carry only two.
    for (const char* n : {"a.wav", "skip.wav", "c.wav"}) {
        jobstest::ItemSpec item;
        item.name = QLatin1String(n);
        item.file = src + QLatin1Char('/') + QLatin1String(n);
        item.marked = QLatin1String(n) != QLatin1String("skip.wav");
        jobstest::addItem(main.grid, item);
    }
    main.totalTime = "3909";
    main.totalSize = "12.5 MB";
    main.nodeText = "Road Trip: 2024/Summer";
    // The node text has characters that a file name cannot hold; the ASSERT_NE proves the cleaned
    // disc name differs, so the check of txtCDName shows the cleaning really happened.
    const QString discName = MakeValidFileName(main.nodeText);
    ASSERT_NE(discName, main.nodeText);

    WriteDataCDMakerLaunch(*w, main, "MP3 CD Maker");
    EXPECT_EQ(w->lblTitle->text(), "MP3 CD Maker");
    EXPECT_EQ(w->Caption(), "MP3 CD Maker");
    EXPECT_EQ(w->cboTargetFormat->currentText(), kMP3);
    // Two of the three rows are marked, so the count reads 2.
    EXPECT_EQ(w->lblFilesToConvert->text(), "2 items to burn.");
    EXPECT_EQ(w->run().totalSeconds(), 3909);
    // 3909 seconds are 1 h 5 min 9 s, shown as "1:05:09"; the panel keys and the texts are checked
    // exactly as the window sets them.
    EXPECT_EQ(w->cStatusBar1->PanelText("Total Size"), "Total Time: 1:05:09");
    EXPECT_EQ(w->cStatusBar1->PanelText("Total Time"), "Total Size: 12.5 MB");
    EXPECT_EQ(w->txtCDName->text(), discName);
    ASSERT_EQ(w->cGrid1->Rows(), 2);
    // Grid rows count from 1, and with skip.wav dropped, row 2 holds c.wav.
    EXPECT_EQ(w->cellText(2, "COL_FILE"), src + "/c.wav");

    // The whole WMA launch: a window of its own, shown modally, gone when closed.
    testsupport::ModalDriver modal;
    QString title, caption, format, name, count;
    int rows = 0;
    // Runs when the modal window appears: it copies out what the launch wrote and then clicks
    // Exit, so that LaunchTool can return.
    modal.then([&](Form& f) {
        auto& d = static_cast<g_frmDataBurner3&>(f);
        title = d.lblTitle->text();
        caption = d.Caption();
        format = d.cboTargetFormat->currentText();
        name = d.txtCDName->text();
        count = d.lblFilesToConvert->text();
        rows = d.cGrid1->Rows();
        d.cmdExit->click();
    });
    LaunchTool("WMA CD Maker", main);
    EXPECT_EQ(title, "WMA CD Maker");
    EXPECT_EQ(caption, "WMA CD Maker");
    EXPECT_EQ(format, kWMA);
    EXPECT_EQ(name, discName);
    EXPECT_EQ(count, "2 items to burn.");
    EXPECT_EQ(rows, 2);
    // The source is marked busy while the modal window is up and idle again after it closes.
    EXPECT_EQ(main.busy, QStringList({"busy", "idle"}));
}

TEST_F(DataBurnerTest, LoadBuildsTheSettingsPageForEngineOne)
{
    open();
    EXPECT_EQ(w->cmdConvert->text(), "Burn");
    EXPECT_EQ(w->cTabControl1->TabKey(1), "Settings");
    EXPECT_EQ(w->cmbEngine->count(), 2);
    EXPECT_EQ(w->cmbEngine->currentIndex(), 0);
    // A fresh setup starts on engine index 0, with only two engines offered.
    EXPECT_EQ(w->cmbEngine->currentText(), "IMAPI V1 - CDs only.");
    // Engine 1: the writer names, no file-system boxes, the hidden speeds
    // ending in "Max.", chosen.
    const QString v = w->cboDrv->currentText();
    // Engine 1 lists plain writer names starting with "V: ", without the " - " separator that
    // engine 2 uses.
    EXPECT_TRUE(v.startsWith("V: ")) << v.toStdString();
    EXPECT_FALSE(v.contains(" - "));
    for (QWidget* box : std::initializer_list<QWidget*>{w->lblFileSys, w->chkJOLIET, w->chkISO, w->chkUDF})
        EXPECT_FALSE(box->isVisibleTo(w->TabSettings));
    EXPECT_FALSE(w->cboSpeed->isVisibleTo(w->TabSettings));
    ASSERT_GE(w->cboSpeed->count(), 2);
    // Every speed item but the last reads "k KB/s (k/176 x)" with integer division, e.g. 1764
    // gives "1764 KB/s (10x)"; the last item is "Max." with data 65535.
    for (int i = 0; i + 1 < w->cboSpeed->count(); ++i) {
        const int k = w->cboSpeed->itemData(i).toInt();
        EXPECT_EQ(w->cboSpeed->itemText(i), QStringLiteral("%1 KB/s (%2x)").arg(k).arg(k / 176));
    }
    EXPECT_EQ(w->cboSpeed->currentText(), "Max.");
    EXPECT_EQ(w->cboSpeed->currentData().toInt(), 65535);
    EXPECT_EQ(w->lblCDStatus->text(), "Ready.");
    // A refresh with the drive ready leaves the status unchanged.
    w->lblRefreshCDInfo_Click();
    EXPECT_EQ(w->lblCDStatus->text(), "Ready.");
    // The first pattern; the destination group is not there.
    EXPECT_EQ(w->cboFileName->currentIndex(), 0);
    EXPECT_FALSE(w->txtToPath->isVisibleTo(w->TabSettings));
    EXPECT_FALSE(w->lblSetAsDefaultFormat->isVisibleTo(w->TabSettings));
    EXPECT_TRUE(w->cboTargetFormat->isVisibleTo(w->TabSettings));
    EXPECT_TRUE(w->chkEraseTempfiles->isChecked());
    EXPECT_TRUE(w->chkOpenCDdrive->isChecked());
    EXPECT_EQ(w->PublisherID->text(), "Publisher");

    // Do not convert: the format group greys out, and back.
    w->chkDoNotConvertSource->click();
    EXPECT_FALSE(w->cboTargetFormat->isEnabled());
    EXPECT_FALSE(w->cmdEditTargetFormat->isEnabled());
    EXPECT_FALSE(w->lblCDFormat->isEnabled());
    w->chkDoNotConvertSource->click();
    EXPECT_TRUE(w->cboTargetFormat->isEnabled());

    // Open and Close act on the chosen drive's tray.
    w->lblOpenCDDoor_Click();
    EXPECT_TRUE(drive->medium().trayOpen);
    w->lblCloseCDDoor_Click();
    EXPECT_FALSE(drive->medium().trayOpen);
}

TEST_F(DataBurnerTest, EngineTwoListsDrivesByPathAndNameAndKeepsTheControlsIndex)
{
    // Stored engine "1" is combo index 1, the second engine.
    storeEngine("1");
    open();
    EXPECT_EQ(w->cmbEngine->currentIndex(), 1);
    // Engine 2 shows the file-system group, with Joliet and ISO ticked and UDF not.
    for (QWidget* box : std::initializer_list<QWidget*>{w->lblFileSys, w->chkJOLIET, w->chkISO, w->chkUDF})
        EXPECT_TRUE(box->isVisibleTo(w->TabSettings));
    EXPECT_TRUE(w->chkJOLIET->isChecked());
    EXPECT_TRUE(w->chkISO->isChecked());
    EXPECT_FALSE(w->chkUDF->isChecked());
    // Every drive as "path - name", sorted, each with the control's own index.
    ASSERT_EQ(w->cboDrv->count(), w->cBurner1.DriveCount());
    for (int i = 0; i < w->cboDrv->count(); ++i) {
        const int index = w->cboDrv->itemData(i).toInt();
        EXPECT_EQ(w->cboDrv->itemText(i), w->cBurner1.GetDrivePath(index) + " - " + w->cBurner1.GetDriveName(index));
        if (i > 0) {
            // The list is sorted without regard to case: each text compares less than or equal to
            // the next.
            EXPECT_LE(w->cboDrv->itemText(i - 1).compare(w->cboDrv->itemText(i), Qt::CaseInsensitive), 0);
        }
    }
    // The drive chosen is the one whose path is the fixture's burn directory.
    EXPECT_TRUE(w->cboDrv->currentText().startsWith("V: " + burnDir + " - "));
    // Engine 2 does not touch the speeds; choosing engine 1 again lists writers.
    const int speeds = w->cboSpeed->count();
    // Re-choosing a drive under engine 2 leaves the speed list as it was.
    w->setDrivePosition(w->cboDrv->currentIndex());
    EXPECT_EQ(w->cboSpeed->count(), speeds);
    // Going back to index 0 brings back the writer-name list and hides the file-system boxes;
    // unloading then stores "0".
    w->setEnginePosition(0);
    EXPECT_FALSE(w->cboDrv->currentText().contains(" - "));
    EXPECT_FALSE(w->chkISO->isVisibleTo(w->TabSettings));
    w->Unload();
    EXPECT_EQ(UserSettings::get(g_sProductName, "BurnerEngine", "cmbEngine"), "0");
}

TEST_F(DataBurnerTest, EngineTwoUnavailableAdvisesAndFallsBackToEngineOne)
{
    storeEngine("1");
    // With engine 2 marked unavailable, opening on the stored engine 2 must advise the user and
    // then fall back.
    setEngine2Available(false);
    UserSettings::save(g_sProductName, "BurnerEngine", "Engine2Page", "https://example.org/engine2");
    testenv::RecordingShell shell;
    ScriptedMessages boxes;
    // Yes to the advice opens the stored page through the shell, and the window still falls back
    // to index 0.
    boxes.answer(MsgResult::Yes);
    open();
    // Exactly one advice box appears on open, with Yes/No buttons and the information icon.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              "Windows XP/2003 users - You need to install the IMAPI2 from Microsoft... \r\n\r\nContinue?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(shell.openedTargets(), QStringList{"https://example.org/engine2"});
    EXPECT_EQ(w->cmbEngine->currentIndex(), 0);
    EXPECT_FALSE(w->chkISO->isVisibleTo(w->TabSettings));
    EXPECT_FALSE(w->cboDrv->currentText().contains(" - "));

    // Choosing it again: the advice again; No opens nothing.
    boxes.answer(MsgResult::No);
    w->setEnginePosition(1);
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(shell.openedTargets().size(), 1);
    // The choice is rejected and the combo stays on index 0, which is what gets stored on unload.
    EXPECT_EQ(w->cmbEngine->currentIndex(), 0);
    w->Unload();
    EXPECT_EQ(UserSettings::get(g_sProductName, "BurnerEngine", "cmbEngine"), "0");
}

TEST_F(DataBurnerTest, EditTakesTheOptionsFormatWithoutStoringADefault)
{
    // The fifth destination format is made the options default before the window opens.
    const QString ogg = DestinationFormatList()[4];
    frmOptions().SetDefaultTargetFormat(ogg);
    open();
    // WMA is chosen in the window, then the edit dialog is opened and closed with Exit.
    chooseFormat(kWMA);
    testsupport::ModalDriver modal;
    modal.then([&](Form& f) { static_cast<class app::g_frmAudioProp&>(f).cmdExit_Click(); });
    w->cmdEditTargetFormat->click();
    // After the edit the window shows the options default again, not the WMA chosen before it.
    EXPECT_EQ(w->cboTargetFormat->currentText(), ogg);
    // WMA here did not become the default.
    EXPECT_EQ(settingstest::stored("General", "cboTargetFormat"), ogg);
    EXPECT_EQ(g_sTargetFormat, ogg);
}

TEST_F(DataBurnerTest, TheTemporaryFolderIsPrivateAndErasingFollowsNoLink)
{
    const QString folder = DataCdTempFolder();
    // The temporary folder sits under the program folder, with a trailing slash that later paths
    // rely on when they append file names.
    EXPECT_EQ(folder, ProgramFolder() + "/datacdtmp/");
    ASSERT_TRUE(CreatePrivateFolder(folder));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the owner's permission bits are set, mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // An existing folder open to others is narrowed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_TRUE(CreatePrivateFolder(folder));
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Outside files reached through links stay; so do sub-folders.
    const QString outside = testenv::freshDir("outside");
    ASSERT_TRUE(burntest::writeBytes(outside + "/keep.mp3", 10));
    ASSERT_TRUE(burntest::writeBytes(folder + "a.mp3", 10));
    ASSERT_TRUE(burntest::writeBytes(folder + ".hidden.part", 10));
    ASSERT_TRUE(QFile::link(outside + "/keep.mp3", folder + "link.mp3"));
    ASSERT_TRUE(QDir().mkpath(folder + "sub"));
    ASSERT_TRUE(burntest::writeBytes(folder + "sub/inner.mp3", 10));
    // Only the two top-level regular files are counted and erased, a.mp3 and .hidden.part; the
    // link and the sub-folder's file are left.
    EXPECT_EQ(EraseRegularFiles(folder), 2);
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.mp3"));
    EXPECT_TRUE(QFileInfo(folder + "link.mp3").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(folder + "sub/inner.mp3"));
    EXPECT_FALSE(QFileInfo::exists(folder + "a.mp3"));

    // The folder itself replaced by a link: nothing behind it is erased, and
    // a run refuses to write there.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, ProgramFolder() + "/datacdtmp"));
    // Nothing is erased through the link, and creating the private folder there fails.
    EXPECT_EQ(EraseRegularFiles(folder), 0);
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.mp3"));
    EXPECT_FALSE(CreatePrivateFolder(folder));
    open();
    w->chkDoNotConvertSource->setChecked(true);
    addRow(wav("a.wav"));
    ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    // The run is refused: one box, a log line starting "Error: ", no job running, and the outside
    // directory still holds only keep.mp3.
    w->cmdConvert_Click();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(log().last().startsWith("Error: ")) << log().last().toStdString();
    EXPECT_FALSE(w->IsJobRunning());
    EXPECT_EQ(filesIn(outside).keys(), QStringList{"keep.mp3"});
    // The link is removed so later tests find no link where the temporary folder should be.
    QFile::remove(ProgramFolder() + "/datacdtmp");
}

TEST_F(DataBurnerTest, EraseNowEmptiesTheFolderAndClosingEmptiesItToo)
{
    open();
    ASSERT_TRUE(CreatePrivateFolder(temp()));
    ASSERT_TRUE(burntest::writeBytes(temp() + "x.mp3", 100));
    ScriptedMessages boxes;
    // Two OK answers are queued, one for each Erase click.
    boxes.answer(MsgResult::OK).answer(MsgResult::OK);
    // The box text is "Done." padded with 28 spaces, and the folder is emptied.
    w->lblErasetempfilesnow->Click();
    EXPECT_EQ(boxes.last().text, "Done." + QString(28, ' '));
    EXPECT_TRUE(filesIn(temp()).isEmpty());
    // A second click on an empty folder shows the same box.
    w->lblErasetempfilesnow->Click(); // already empty: the same answer
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "Done." + QString(28, ' '));

    // Closing erases whatever "Erase Temp files" says.
    w->chkEraseTempfiles->setChecked(false);
    ASSERT_TRUE(burntest::writeBytes(temp() + "y.mp3", 100));
    w->Unload();
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_TRUE(filesIn(temp()).isEmpty());
}

TEST_F(DataBurnerTest, EventsOptionsReloadsTheFourProgramBoxesOnly)
{
    // A stored "1" for play sound is loaded into the options before the window opens.
    settingstest::store("Events", "chkPlaySound", "1");
    frmOptions().GetOptions();
    open();
    w->chkPlaySound->setChecked(false);
    w->chkEraseTempfiles->setChecked(false);
    w->chkOpenCDdrive->setChecked(false);
    testsupport::ModalDriver modal;
    // The options dialog is cancelled, yet the window still reloads play sound from the stored
    // options.
    modal.then([](Form& f) { static_cast<class app::frmOptions&>(f).cmdCancel_Click(); });
    w->lblEventsSettings_Click();
    EXPECT_TRUE(w->chkPlaySound->isChecked());
    // These two boxes are not reloaded; they keep the unchecked state set above.
    EXPECT_FALSE(w->chkEraseTempfiles->isChecked());
    EXPECT_FALSE(w->chkOpenCDdrive->isChecked());
}
