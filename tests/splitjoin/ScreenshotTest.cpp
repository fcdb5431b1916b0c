// Pictures of the Audio Joiner and the Audio Splitter on their Settings
// pages: each window must draw its own controls in the program's colours.
// With TREVANTO_SCREENSHOT_DIR set the pictures are also saved there for the
// documentation (run under xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "components/winctl/cStatusBar.h"
#include "gui/splitjoin/g_frmJoiner.h"
#include "gui/splitjoin/g_frmSplitter.h"
#include "jobs/JobFixture.h"
#include "support/TestEnv.h"

using namespace app;
using namespace jobstest;

namespace {

class SplitJoinScreenshot : public JobTest {
protected:
    void shoot(JobWindow& w, const QString& file)
    {
        w.Show();
        const QPixmap picture = w.grab();
        ASSERT_FALSE(picture.isNull());
        const QImage image = picture.toImage();
        const QPoint corner =
            w.picTitle->mapTo(&w, QPoint(w.picTitle->width() - 3, 2)) * picture.devicePixelRatio();
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
        const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            EXPECT_TRUE(picture.save(dir + "/" + file, "PNG"));
        }
        w.Unload();
    }
    void prepare(JobWindow& w)
    {
        g_lAppColor = 8421376;      // teal
        g_lAppTextColor = 16777215; // white
        w.Load();
        w.txtToPath->setEditText(testenv::freshDir(QStringLiteral("Music")) + "/");
        w.chkCreateSubFolder->setChecked(true);
        w.CheckUnderFolderEna();
        w.txtUndeForlder->setText("Road-Trip-Mix");
        w.cboTargetFormat->setCurrentIndex(2);
    }
};

} // namespace

TEST_F(SplitJoinScreenshot, AudioJoiner)
{
    g_frmJoiner w;
    prepare(w);
    w.lblFilesToConvert->setText("3 items to join.");
    w.cStatusBar1->setPanelText("Total Size", LaunchTimeText(412));
    w.cStatusBar1->setPanelText("Total Time", LaunchSizeText("9.4 MB"));
    shoot(w, "audio-joiner.png");
}

TEST_F(SplitJoinScreenshot, AudioSplitter)
{
    g_frmSplitter w;
    prepare(w);
    w.lblFilesToConvert->setText("Split: Live Set.flac");
    w.cStatusBar1->setPanelText("Total Size", "Total Time: 00:42:10");
    w.cStatusBar1->setPanelText("Total Time", "Total Size: 96.3 MB");
    shoot(w, "audio-splitter.png");
}
