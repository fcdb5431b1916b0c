// Pictures of the ACM Converter (its Settings page after a launch) and of
// the one-file conversion window during a conversion: both must draw in the
// program's colours. With TREVANTO_SCREENSHOT_DIR set the pictures are also
// saved there for the documentation (run under a real display for faithful
// fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "JobFixture.h"
#include "components/winctl/XP_ProgressBar.h"
#include "gui/jobs/g_frmACMConverter.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

class ConversionScreenshot : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // Set after JobTest::SetUp and before any window exists. 8421376 is 0x808000; read with
        // red in the low byte, it gives red 0, green 128 and blue 128, which is the QColor the
        // pixel checks expect.
        g_lAppColor = 8421376;      // teal
        g_lAppTextColor = 16777215; // white
    }
    // Saves a picture only when TREVANTO_SCREENSHOT_DIR is set, creating the folder and its
    // parents first. With the variable unset or empty nothing is written, and a failed save fails
    // the test through EXPECT_TRUE.
    static void save(const QPixmap& picture, const char* name)
    {
        const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        EXPECT_TRUE(picture.save(dir + "/" + QLatin1String(name), "PNG"));
    }
};

} // namespace

TEST_F(ConversionScreenshot, AcmConverterSettingsAfterALaunch)
{
    const QString src = testenv::freshDir(QStringLiteral("Recordings"));
    fixtures::WavSpec voice;
    voice.sampleRate = 22050;
    voice.channels = 1;
    const QString memo = fixtures::makeWav(src, "Voice Memo 03.wav", voice);
    const QString song = fixtures::makeWav(src, "Studio Take 1.wav");
    ASSERT_FALSE(memo.isEmpty() || song.isEmpty());

    g_frmACMConverter w;
    w.Load();
    w.txtToPath->setEditText(testenv::freshDir(QStringLiteral("Music")) + "/");
    // main is the launch source: WriteACMConverterLaunch copies its totals, node text and two rows
    // into w, with row 1 selected.
    GridSource main(w);
    main.totalTime = "2";
    main.totalSize = "258 KB";
    main.nodeText = "Field Recordings";
    addItem(main.grid, ItemSpec{.name = "Voice Memo 03.wav", .file = memo, .time = "00:00:01"});
    addItem(main.grid, ItemSpec{.name = "Studio Take 1.wav", .file = song, .time = "00:00:01"});
    main.grid.setSelectedRow(1);
    WriteACMConverterLaunch(w, main);
    w.chkCreateSubFolder->setChecked(true);
    w.CheckUnderFolderEna();
    w.Show();
    const QPixmap picture = w.grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    // A point 3 pixels in from the right edge and 2 pixels down inside picTitle, mapped to window
    // coordinates. It is scaled by the pixmap's device pixel ratio because the grabbed image is in
    // device pixels.
    const QPoint corner = w.picTitle->mapTo(&w, QPoint(w.picTitle->width() - 3, 2)) * picture.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
    // The page shows all its rows: the pattern list lies inside the tab area.
    const QRect pattern(w.cboFileName->mapTo(&w, QPoint(0, 0)), w.cboFileName->size());
    const QRect tabs(w.cTabControl1->mapTo(&w, QPoint(0, 0)), w.cTabControl1->size());
    EXPECT_TRUE(tabs.contains(pattern));
    EXPECT_EQ(w.cboTags->currentText(), "PCM");
    save(picture, "acm-converter-settings.png");
    w.Unload();
}

TEST_F(ConversionScreenshot, OneFileWindowDuringAConversion)
{
    const QString src = testenv::freshDir(QStringLiteral("src"));
    fixtures::WavSpec spec;
    spec.seconds = 240;
    spec.noise = true;
    const QString file = fixtures::makeWav(src, "interview.wav", spec);
    ASSERT_FALSE(file.isEmpty());
    bool aborted = false;
    // The window writes into this local bool, so the flag pointer is reset to nullptr further down
    // before aborted goes out of scope.
    g_frmAudioEditorProc::setAbortedFlag(&aborted);
    // Here g_frmAudioEditorProc() is a call that returns the form, which the test deletes by hand
    // at the end; the cast below needs the class keyword to name the type.
    auto& proc = g_frmAudioEditorProc();
    proc.Load();
    proc.g_sConvertToTarget = "MP3 - MPEG-1 Audio Layer 3 (*.mp3)";
    proc.g_bConvertTo = true;
    proc.ConvertFile(file, testenv::freshDir(QStringLiteral("out")) + "/interview.mp3");
    QPixmap picture;
    int progressShown = 0;
    // Runs inside ShowModal once the window is up. It ticks the timer, waits until the bar shows
    // at least 5 or the conversion has ended, grabs the picture, then aborts, which sets the flag
    // checked afterwards.
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<class g_frmAudioEditorProc&>(f);
        w.Timer1.fire();
        ASSERT_TRUE(waitFor([&] { return w.prgCurrnet->Value() >= 5 || !w.IsConverting(); }));
        picture = w.grab();
        progressShown = w.prgCurrnet->Value();
        w.cmdAbort_Click();
    });
    proc.ShowModal();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(proc.prgCurrnet->Color(), 8421376u) << "the bar in the application colour";
    EXPECT_GE(progressShown, 5);
    EXPECT_TRUE(aborted);
    save(picture, "one-file-conversion.png");
    g_frmAudioEditorProc::setAbortedFlag(nullptr);
    const bool exiting = g_bAppExiting;
    // g_bAppExiting is true only around the delete and is restored afterwards, so later tests see
    // the value they had before.
    g_bAppExiting = true;
    delete &proc;
    g_bAppExiting = exiting;
}
