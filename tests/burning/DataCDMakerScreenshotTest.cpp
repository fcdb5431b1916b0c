// Pictures of the MP3/WMA CD Maker with each engine: the window must draw its
// frame, the engine's settings and, after a burn on the virtual writer, the
// log, in the program's colours. With TREVANTO_SCREENSHOT_DIR set the
// pictures are also saved there for the documentation (run under a real
// display for faithful fonts: xvfb-run with QT_QPA_PLATFORM=xcb).
#include "DataBurnerFixture.h"

#include <QImage>
#include <QPixmap>
#include <QSet>

#include "components/winctl/cTabControl.h"
#include "gui/settings/frmSettingsControls.h"

using namespace app;
using namespace burningtest;

namespace {

// Puts every pixel value into a set, so the result is the number of distinct colours; the tests
// read more than 20 as a sign that a real window was drawn rather than a flat fill.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

TEST_F(DataBurnerTest, PicturesOfBothEngines)
{
    // The title-strip check below expects this stored value to come out on screen as RGB (0, 128,
    // 128).
    g_lAppColor = 8421376;      // teal
    g_lAppTextColor = 16777215; // white
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    // Two passes, engine index 0 and then 1; each pass builds, pictures, burns with and unloads
    // its own window.
    for (int engine = 0; engine <= 1; ++engine) {
        SCOPED_TRACE(engine);
        // The engine is stored before open() so the window starts on it, which the next assertion
        // confirms.
        storeEngine(QString::number(engine));
        open();
        ASSERT_EQ(w->cmbEngine->currentIndex(), engine);
        jobstest::GridSource main(*w);
        const char* names[] = {"01 Morning Light.wav", "02 Coastline.wav", "03 Night Drive.wav"};
        // The seed goes up per file, so each of the three wav files gets different content.
        quint32 seed = 1;
        for (const char* n : names) {
            jobstest::ItemSpec item;
            // chopped(4) removes ".wav", so the item shows as, for example, "01 Morning Light".
            item.name = QString::fromLatin1(n).chopped(4);
            item.file = wav(QLatin1String(n), 1.0, seed++);
            item.time = "00:00:01";
            jobstest::addItem(main.grid, item);
        }
        main.totalTime = "3";
        main.totalSize = "516.8 KB";
        main.nodeText = "Summer Mix";
        WriteDataCDMakerLaunch(*w, main, engine == 0 ? "MP3 CD Maker" : "WMA CD Maker");
        // These four boxes are cleared so that neither the pictures nor the burn depend on stored
        // event settings.
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
        chooseVirtualWriter();
        w->Show();
        const QPixmap settings = w->grab();
        ASSERT_FALSE(settings.isNull());
        const QImage image = settings.toImage();
        EXPECT_GT(colourCount(image), 20);
        // A point 3 pixels in from the title strip's right edge and 2 down, mapped into window
        // coordinates and then scaled by the pixmap's device pixel ratio, because grab() returns
        // physical pixels.
        const QPoint corner =
            w->picTitle->mapTo(w.get(), QPoint(w->picTitle->width() - 3, 2)) * settings.devicePixelRatio();
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
        // The ISO box is shown only with engine index 1.
        EXPECT_EQ(w->chkISO->isVisible(), engine == 1);
        if (!dir.isEmpty()) {
            EXPECT_TRUE(settings.save(dir + QStringLiteral("/data-cd-maker-engine%1-settings.png").arg(engine + 1), "PNG"));
        }

        // Only the first pass pictures the Events tab; the click handler is called as well because
        // selecting the tab alone is not taken to run it.
        if (engine == 0) {
            w->cTabControl1->SelectTab("Events");
            w->cTabControl1_TabClick(w->cTabControl1->TabIndex("Events"));
            EXPECT_TRUE(w->lblErasetempfilesnow->isVisible());
            const QPixmap events = w->grab();
            EXPECT_GT(colourCount(events.toImage()), 20);
            if (!dir.isEmpty()) {
                EXPECT_TRUE(events.save(dir + QStringLiteral("/data-cd-maker-events.png"), "PNG"));
            }
        }

        // The burn, and the log it leaves.
        drive->insertMedium(burn::MediumKind::CdR);
        // One OK answer is queued for the message box the burn shows.
        testsupport::ScriptedMessages boxes;
        boxes.answer(MsgResult::OK);
        w->cmdConvert->click();
        ASSERT_TRUE(waitDone()) << log().join('\n').toStdString();
        // After the burn the window has moved to the Log tab, which is what this picture shows.
        EXPECT_EQ(w->cTabControl1->TabKey(w->cTabControl1->SelectedTab()), "Log");
        const QPixmap logPicture = w->grab();
        EXPECT_GT(colourCount(logPicture.toImage()), 20);
        if (!dir.isEmpty()) {
            EXPECT_TRUE(logPicture.save(dir + QStringLiteral("/data-cd-maker-engine%1-log.png").arg(engine + 1), "PNG"));
        }
        // The window is unloaded and released so the next pass's open() builds a fresh one with
        // the other stored engine.
        w->Unload();
        w.reset();
    }
}
