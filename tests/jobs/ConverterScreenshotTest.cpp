// Pictures of the Audio Converter during a run and after an aborted one: the
// window must draw its frame, bars and log in the program's colours. With TREVANTO_SCREENSHOT_DIR
// set the picture is also saved there for the documentation (run under a
// real display for faithful fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSet>

#include "JobFixture.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedMessages.h"
#include "support/Screenshots.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

class ConverterScreenshot : public JobTest {};

using testsupport::distinctColours;

} // namespace

TEST_F(ConverterScreenshot, DuringARun)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString dest = testenv::freshDir(QStringLiteral("Music"));
    // Set before the window is built; the title check reads this value's pixels as QColor(0, 128,
    // 128).
    g_lAppColor = 8421376;       // teal
    g_lAppTextColor = 16777215;  // white
    EndRecorder end;
    cSysTray tray;
    g_frmConverter w;
    JobWindowHost host;
    host.tray = &tray;
    // The host carries the tray the window uses, and it is set before Load.
    w.setHost(host);
    w.Load();
    w.txtToPath->setEditText(dest + "/");
    w.chkCreateSubFolder->setChecked(true);
    w.CheckUnderFolderEna();
    w.txtUndeForlder->setText("Road-Trip-Mix");
    // Index 2 is MP3; pattern 0 below is [file_name].[dest_extension].
    w.cboTargetFormat->setCurrentIndex(2);
    w.cboFileName->setCurrentIndex(0);
    for (QCheckBox* b : {w.chkTurnOffComputer, w.chkNoticeApp, w.chkOpenDestFolder})
        b->setChecked(false);
    w.chkPlaySound->setChecked(true);
    const char* names[] = {"01 Morning Light.wav", "02 Coastline.wav", "03 Night Drive.wav", "04 Home Again.wav"};
    fixtures::WavSpec spec;
    // Four 40-second noise files make up the 160 seconds passed to setTotalSeconds below.
    spec.seconds = 40;
    spec.noise = true;
    for (const char* n : names) {
        const QString file = fixtures::makeWav(src, QLatin1String(n), spec);
        ASSERT_FALSE(file.isEmpty());
        ItemSpec item;
        item.name = QLatin1String(n);
        item.file = file;
        item.time = "00:00:40";
        addItem(*w.cGrid1, item);
    }
    w.lblFilesToConvert->setText("4 items to convert.");
    w.run().setTotalSeconds(160);
    // The panel keyed "Total Size" gets the time text and "Total Time" gets the size text, the
    // same crossing the launch itself writes.
    w.cStatusBar1->setPanelText("Total Size", LaunchTimeText(160));
    w.cStatusBar1->setPanelText("Total Time", LaunchSizeText("27.0 MB"));
    w.Show();
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    // A picture of the idle window before the run, saved only when the folder variable is set.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(dir + "/audio-converter-settings.png", "PNG"));
    }
    w.cmdConvert_Click();
    // Waits until the overall bar reaches 140 of 160 or the job stops. The next line fails if the
    // job stopped, since the picture must show a run in progress.
    ASSERT_TRUE(waitFor([&] { return w.prgTotal->Value() >= 140 || !w.IsJobRunning(); }));
    ASSERT_TRUE(w.IsJobRunning()) << "the run ended before the picture";
    // Two manual ticks, so the texts the timer drives are current in the picture.
    w.Timer1.fire();
    w.Timer1.fire();
    const QPixmap picture = w.grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    // More than 20 distinct colours rules out a blank or flat grab.
    EXPECT_GT(distinctColours(image), 20);
    const QPoint corner = w.picTitle->mapTo(&w, QPoint(w.picTitle->width() - 3, 2)) * picture.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
    EXPECT_TRUE(w.Caption().startsWith("Converting... [ "));
    if (!dir.isEmpty()) {
        EXPECT_TRUE(picture.save(dir + "/audio-converter-run.png", "PNG"));
    }
    // Lets the run finish so that Unload is not refused while a job is still running.
    ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); }));
    EXPECT_EQ(w.Caption(), "Done.");
    w.Unload();
}

// A run whose first row failed, aborted during the second: "Aborted." in the
// title strip and the status line, the failed row counted in the log.
TEST_F(ConverterScreenshot, AfterAnAbortedRunWithAFailedRow)
{
    g_lAppColor = 8421376;       // teal
    g_lAppTextColor = 16777215;  // white
    // Answers message boxes from a queue; the Yes queued later answers the abort question.
    testsupport::ScriptedMessages boxes;
    cSysTray tray;
    g_frmConverter w;
    JobWindowHost host;
    host.tray = &tray;
    w.setHost(host);
    w.Load();
    auto control = std::make_unique<ScriptedConverter>();
    // A reference taken before ownership moves into the window; it stays usable as long as w holds
    // the control.
    ScriptedConverter& c = *control;
    // Row 1 fails with code 3, and row 2 holds at 35 percent so that the abort lands during it.
    c.script = {Outcome{Outcome::Error, 3, "Cannot open the source file."}, Outcome{Outcome::Hold, 0, {}, 35}};
    w.setConverter(std::move(control));
    w.txtToPath->setEditText(testenv::freshDir(QStringLiteral("Music")) + "/");
    w.cboFileName->setCurrentIndex(0);
    for (QCheckBox* b : {w.chkTurnOffComputer, w.chkNoticeApp, w.chkOpenDestFolder, w.chkPlaySound})
        b->setChecked(false);
    for (const char* n : {"01 Morning Light.mp3", "02 Coastline.wav", "03 Night Drive.wav"}) {
        ItemSpec item;
        item.name = QLatin1String(n);
        item.file = "/music/" + item.name;
        item.time = "00:00:40";
        addItem(*w.cGrid1, item);
    }
    w.lblFilesToConvert->setText("3 items to convert.");
    w.cStatusBar1->setPanelText("Total Size", LaunchTimeText(120));
    w.cStatusBar1->setPanelText("Total Time", LaunchSizeText("20.3 MB"));
    w.Show();
    w.cmdConvert_Click();
    // Both conditions must hold: the control is holding and the window already shows the 35.
    ASSERT_TRUE(waitFor([&] { return c.holding && w.prgCurrnet->Value() == 35; }));
    boxes.answer(MsgResult::Yes);
    w.cmdAbort_Click();
    ASSERT_TRUE(waitFor([&] { return !w.IsJobRunning(); }));
    EXPECT_EQ(w.lblTitle->text(), "Audio Converter - Aborted.");
    EXPECT_EQ(w.lblCurrentTrack->text(), "Aborted.");
    // The last two log messages: the abort itself, then the count of rows that failed before it.
    EXPECT_EQ(logMessages(w.logText()).mid(logMessages(w.logText()).size() - 2),
              QStringList({"Aborted.", "1 of 3 failed before the abort."}));
    const QPixmap picture = w.grab();
    EXPECT_GT(distinctColours(picture.toImage()), 20);
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(dir + "/audio-converter-aborted.png", "PNG"));
    }
    w.Unload();
}
