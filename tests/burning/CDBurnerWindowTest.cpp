// The Audio CD Maker window around the burn: what the launch writes, the
// writer and speed lists, the disc line, the tray buttons, the drive link and
// the per-user "Open the CD drive" box.
#include "gui/mainwindow/ToolWindows.h"
#include "BurningFixture.h"

#include "base/common/UserSettings.h"
#include "base/jobs/JobRules.h"
#include "components/winctl/cGrid.h"
#include "gui/settings/frmSettingsControls.h"
#include "support/ModalDriver.h"
#include "support/RecordingShell.h"

using namespace app;
using namespace burningtest;

TEST_F(BurnerTest, LoadShowsTheWriterItsSpeedsAndTheDisc)
{
    open();
    EXPECT_EQ(w->Caption(), "Audio CD Burner");
    EXPECT_EQ(w->lblTitle->text(), "Audio CD Burner");
    EXPECT_EQ(w->cmdConvert->text(), "Burn");
    EXPECT_EQ(w->cTabControl1->TabKey(1), "Settings");
    ASSERT_GE(w->cboDrv->count(), 1);
    const int v = w->cboDrv->findText("V:", Qt::MatchStartsWith);
    ASSERT_GE(v, 0);
    w->cboDrv->setCurrentIndex(v);
    // Selecting the entry and calling its click handler fills the speed list and the disc line for
    // that writer.
    w->cboDrv_Click();
    // The virtual writer's speeds, each with its whole "x", then Max.
    ASSERT_GE(w->cboSpeed->count(), 2);
    // Every entry except the last, Max., is checked. The "x" is integer division by 176; for
    // example, 7056 KB/s gives 40x.
    for (int i = 0; i + 1 < w->cboSpeed->count(); ++i) {
        const int k = w->cboSpeed->itemData(i).toInt();
        EXPECT_EQ(w->cboSpeed->itemText(i), QStringLiteral("%1 KB/s (%2x)").arg(k).arg(k / 176));
    }
    EXPECT_EQ(w->cboSpeed->currentText(), "Max.");
    EXPECT_EQ(w->cboSpeed->currentData().toInt(), 65535);
    // A blank 80-minute CD-R.
    EXPECT_EQ(w->lblDiskCapacity->text(), "80 Min");
    EXPECT_EQ(w->lblDiskSize->text(), "0");
    EXPECT_EQ(w->lblState->text(), "OK - Ready to be burn.");
    EXPECT_EQ(w->lblState->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(w->lblState->font().bold());

    // Open CD: no disc; the line gives the writer's reason, red and bold, when
    // the writer is selected again.
    w->cmdOpenCD->click();
    EXPECT_TRUE(drive->medium().trayOpen);
    w->cboDrv_Click();
    EXPECT_NE(w->lblState->text(), "OK - Ready to be burn.");
    EXPECT_FALSE(w->lblState->text().isEmpty());
    EXPECT_EQ(w->lblState->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(w->lblState->font().bold());
    w->cmdClose->click();
    EXPECT_FALSE(drive->medium().trayOpen);
    w->cboDrv_Click();
    EXPECT_EQ(w->lblState->text(), "OK - Ready to be burn.");
    // The speed of a burn is the item data of the chosen entry.
    w->cboSpeed->setCurrentIndex(0);
    const int chosen = w->cboSpeed->currentData().toInt();
    addRow(wav("a.wav", 4.0));
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(drive->lastSpeed(), chosen);
}

TEST_F(BurnerTest, TheDriveLinkOpensTheDiscsFolder)
{
    open();
    testenv::RecordingShell shell;
    w->lblOpenDestinationDestinationFolder->Click();
    // The shell records one open request, aimed at the writer's folder that the fixture set
    // through TREVANTO_BURN_DIR.
    ASSERT_EQ(shell.openedTargets().size(), 1);
    EXPECT_EQ(shell.openedTargets().first(), burnDir);
    EXPECT_EQ(w->lblOpenDestinationDestinationFolder->textLabel()->text(), "Browse with explorer");
    EXPECT_TRUE(w->lblOpenDestinationDestinationFolder->isVisibleTo(w->TabSettings));
}

TEST_F(BurnerTest, OpenTheCDDriveIsKeptPerUser)
{
    const struct {
        const char* stored;
        bool shown;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"yes", false}};
    for (const auto& c : cases) {
        if (c.stored)
            UserSettings::save(g_sProductName, "General", "chkOpenCDdrive", c.stored);
        w = std::make_unique<g_frmCDBurner>();
        w->Load();
        EXPECT_EQ(w->chkOpenCDdrive->isChecked(), c.shown) << (c.stored ? c.stored : "(none)");
        EXPECT_TRUE(w->chkOpenCDdrive->font().bold());
        w->chkOpenCDdrive->setChecked(!c.shown);
        w->Unload();
        EXPECT_EQ(UserSettings::get(g_sProductName, "General", "chkOpenCDdrive"), c.shown ? "0" : "1");
        w.reset();
    }
}

namespace {

// These fields are the total seconds handed over, the expected count line, the Total Size panel
// text, the size bar's value, and whether the too-big warning shows.
struct LaunchCase {
    int seconds;
    QString count;
    QString panel;
    int bar;
    bool warning;
};

} // namespace

TEST_F(BurnerTest, TheLaunchMeasuresTheMarkedItemsAgainstEightyMinutes)
{
    open();
    const QString warning = "Data is to big (more then 80 min). Please remove some tracks.";
    // Minutes are rounded half to even: 150 s (2.5) gives 2, 210 s (3.5) gives 4 and 4830 s (80.5)
    // gives 80. The warning follows the seconds, so anything over 4800 warns even when the count
    // shows 80. The bar stops at its maximum of 83, which is why 85 minutes shows 83.
    const LaunchCase cases[] = {
        {4800, "2 items to burn (80 minutes).", "80 Min / 80 Min.", 80, false},
        {4830, "2 items to burn (80 minutes).", "80 Min / 80 Min.", 80, true},  // 80.5 goes to 80
        {4801, "2 items to burn (80 minutes).", "80 Min / 80 Min.", 80, true},
        {5100, "2 items to burn (85 minutes).", "85 Min / 80 Min.", 83, true},  // held at the bar's end
        {0, "2 items to burn (0 minutes).", "0 Min / 80 Min.", 0, false},
        {150, "2 items to burn (2 minutes).", "2 Min / 80 Min.", 2, false},
        {210, "2 items to burn (4 minutes).", "4 Min / 80 Min.", 4, false},
    };
    const uint32_t designColour = w->prgSize->BarColor();
    for (const LaunchCase& c : cases) {
        auto window = std::make_unique<g_frmCDBurner>();
        window->Load();
        jobstest::GridSource main(*window);
        jobstest::ItemSpec one;
        one.name = "one";
        one.file = "/music/one.wav";
        jobstest::addItem(main.grid, one);
        jobstest::ItemSpec skipped;
        skipped.name = "skipped";
        skipped.file = "/music/skipped.wav";
        // The unmarked row is not carried over, so two rows arrive and the second one is two.wav.
        skipped.marked = false;
        jobstest::addItem(main.grid, skipped);
        jobstest::ItemSpec two;
        two.name = "two";
        two.file = "/music/two.wav";
        jobstest::addItem(main.grid, two);
        main.totalTime = QString::number(c.seconds);
        WriteAudioCDMakerLaunch(*window, main);
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(window->lblFilesToConvert->text(), c.count);
        EXPECT_EQ(window->cStatusBar1->PanelText("Total Size"), c.panel);
        EXPECT_EQ(window->cStatusBar1->PanelText("Total Time"), QString());
        EXPECT_EQ(window->prgSize->Min(), 0);
        EXPECT_EQ(window->prgSize->Max(), 83);
        EXPECT_EQ(window->prgSize->Value(), c.bar);
        if (c.warning) {
            EXPECT_EQ(window->lblDataSize->text(), warning);
            EXPECT_TRUE(window->lblDataSize->font().bold());
            EXPECT_EQ(window->prgSize->BarColor(), 255u);
        } else {
            // The data line reuses the minutes from the first word of the panel text.
            const QString m = c.panel.section(' ', 0, 0);
            EXPECT_EQ(window->lblDataSize->text(), "Data Size: 2 files, " + m + " Min / 80 Min.");
            EXPECT_FALSE(window->lblDataSize->font().bold());
            EXPECT_EQ(window->prgSize->BarColor(), designColour);
        }
        EXPECT_TRUE(window->cmdConvert->isEnabled());
        ASSERT_EQ(window->cGrid1->Rows(), 2);
        EXPECT_EQ(window->cellText(2, "COL_FILE"), "/music/two.wav");
        window->Unload();
    }

    // The whole launch: shown modally, gone when closed.
    jobstest::GridSource main(*w);
    jobstest::ItemSpec one;
    one.name = "one";
    one.file = "/music/one.wav";
    jobstest::addItem(main.grid, one);
    // 95 s is about 1.58 minutes, which rounds to 2.
    main.totalTime = "95";
    testsupport::ModalDriver modal;
    QString shown;
    int rows = 0;
    // The callback runs while the window is shown modally. It reads the window and then leaves
    // through Exit, so LaunchTool can return.
    modal.then([&](Form& f) {
        auto& burner = static_cast<g_frmCDBurner&>(f);
        shown = burner.lblFilesToConvert->text();
        rows = burner.cGrid1->Rows();
        burner.cmdExit->click();
    });
    LaunchTool("Audio CD Maker", main);
    EXPECT_EQ(shown, "1 items to burn (2 minutes).");
    EXPECT_EQ(rows, 1);
    // The source is marked busy for the launch and idle once the window is gone.
    EXPECT_EQ(main.busy, QStringList({"busy", "idle"}));
}
