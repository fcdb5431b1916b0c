// Pictures of the Audio CD Ripper and the disc lookup window. Each must draw
// its title strip in the program's colour; with TREVANTO_SCREENSHOT_DIR set
// the pictures are also saved there for the documentation (run under a real
// display for faithful fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "RipFixture.h"
#include "freedb/FakeCddbServer.h"
#include "components/winctl/cTabControl.h"
#include "gui/ripping/g_frmFreeDB.h"

using namespace app;
using namespace jobstest;
using namespace riptest;

namespace {

// Each test grabs a window, checks the pixel colour inside its title strip and, when a save
// directory is set, stores the picture as a PNG.
class RipScreenshot : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        // check() expects the title strip pixel to be QColor(0, 128, 128) with this application
        // colour set.
        g_lAppColor = 8421376;      // teal
        g_lAppTextColor = 16777215; // white
    }
    void check(QWidget& w, QWidget* strip, const QString& name)
    {
        const QPixmap picture = w.grab();
        ASSERT_FALSE(picture.isNull());
        const QImage image = picture.toImage();
        // The pixel 3 from the right and 2 down in the strip is mapped into window coordinates and
        // scaled for high-DPI grabs: with a 400-wide strip at x 0 and a ratio of 2, it reads (794,
        // 4).
        const QPoint corner = strip->mapTo(&w, QPoint(strip->width() - 3, 2)) * picture.devicePixelRatio();
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
        const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
        // Pictures are saved only when the directory variable is set; otherwise the colour check
        // is the whole test.
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            EXPECT_TRUE(picture.save(dir + "/" + name, "PNG"));
        }
    }
};

} // namespace

TEST_F(RipScreenshot, TheRipperOnADisc)
{
    ImageDrives drives;
    QList<cdimage::Track> tracks;
    for (int t = 1; t <= 8; ++t)
        tracks << cdimage::audio(cdimage::makePcm(2352, quint32(t)));
    const QString disc = drives.add("Road Trip", tracks);
    CDSource source;
    source.selectDrive(disc);
    source.nodeText = "The Wanderers - Road Trip";
    // Eight rows of 215 seconds each, with tracks 1, 2, 4 and 7 marked, fill the grid shown in the
    // picture.
    source.listTracks(disc, 8, 215, {1, 2, 4, 7});
    source.totalTime = "860";
    source.totalSize = "144.7 MB";
    g_frmCDRipper w;
    w.Load();
    WriteCDRipperLaunch(w, source);
    w.txtToPath->setEditText(testenv::freshDir("Music") + "/");
    w.chkCreateSubFolder->setChecked(true);
    // Runs the sub-folder enabling step by hand, because the checkbox was set from code.
    w.CheckUnderFolderEna();
    w.cboTargetFormat->setCurrentIndex(2);
    w.Show();
    EXPECT_EQ(w.lblCDStatus->text(), "OK: 8 CDA tracks");
    check(w, w.picTitle, "audio-cd-ripper.png");
    w.cTabControl1->SelectTab("Events");
    // Calls the tab-click handler as well as selecting the tab, so the picture shows the Events
    // page as a click would leave it.
    w.cTabControl1_TabClick(w.cTabControl1->TabIndex("Events"));
    check(w, w.picTitle, "audio-cd-ripper-events.png");
    w.Unload();
}

TEST_F(RipScreenshot, TheLookupWhileItAsks)
{
    ImageDrives drives;
    QList<cdimage::Track> tracks;
    for (int t = 1; t <= 3; ++t)
        tracks << cdimage::audio(cdimage::makePcm(2352, quint32(t)));
    const QString disc = drives.add("disc", tracks);
    CDSource source;
    source.selectDrive(disc);
    source.listTracks(disc, 3, 60, {1});
    // A server that greets and then keeps the lookup waiting.
    FakeCddbServer server([](const QString& line) -> FakeCddbServer::Reply {
        if (line.startsWith(QLatin1String("cddb hello")))
            return {"200 Hello and welcome\r\n"};
        if (line.startsWith(QLatin1String("proto")))
            return {"201 OK, CDDB protocol level now: 6\r\n"};
        return {};
    });
    // Points the lookup at the local fake server on the port it listens on.
    settingstest::store("General", "FreeDBServerHost", "127.0.0.1");
    settingstest::store("General", "FreeDBServerPort", QString::number(server.port()));
    Form::queueModalAction([&](Form& f) {
        auto& w = static_cast<g_frmFreeDB&>(f);
        // The picture is taken only once the server has received exactly one query and the status
        // label shows the lookup state; the abort then ends the modal window.
        ASSERT_TRUE(waitFor([&] { return server.received().filter("cddb query").size() == 1; }));
        ASSERT_TRUE(waitFor([&] { return w.lblCurrentTrack->text().startsWith("FreeDB State:"); }));
        EXPECT_EQ(w.windowTitle(), "FreeDB");
        check(w, w.picTitle, "freedb.png");
        w.cmdAbort_Click();
    });
    // The launch reports the window as shown even though the lookup was aborted while it was open.
    EXPECT_EQ(LaunchFreeDB(source), FreeDBLaunch::Shown);
}
