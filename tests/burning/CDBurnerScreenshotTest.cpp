// Pictures of the Audio CD Maker after a burn on the virtual writer: the
// window must draw its frame, the disc line and the log in the program's
// colours. With TREVANTO_SCREENSHOT_DIR set the pictures are also saved there
// for the documentation (run under a real display for faithful fonts:
// xvfb-run with QT_QPA_PLATFORM=xcb).
#include "BurningFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>

using namespace app;
using namespace burningtest;

TEST_F(BurnerTest, PictureAfterAVirtualBurn)
{
    g_lAppColor = 8421376;      // teal
    g_lAppTextColor = 16777215; // white
    open();
    jobstest::GridSource main(*w);
    const char* names[] = {"01 Morning Light.wav", "02 Coastline.wav", "03 Night Drive.wav"};
    for (const char* n : names) {
        jobstest::ItemSpec item;
        item.name = QString::fromLatin1(n).chopped(4);
        item.file = wav(QLatin1String(n), 5.0);
        item.time = "00:00:05";
        jobstest::addItem(main.grid, item);
    }
    main.totalTime = "15";
    WriteAudioCDMakerLaunch(*w, main);
    w->chkOpenCDdrive->setChecked(false);
    w->Show();
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(w->grab().save(dir + "/audio-cd-burner-settings.png", "PNG"));
    }
    w->cmdConvert_Click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w->lblCurrentTrack->text(), "Finished.");
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    const QPoint corner = w->picTitle->mapTo(w.get(), QPoint(w->picTitle->width() - 3, 2)) * picture.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
    if (!dir.isEmpty()) {
        EXPECT_TRUE(picture.save(dir + "/audio-cd-burner-finished.png", "PNG"));
    }
}
