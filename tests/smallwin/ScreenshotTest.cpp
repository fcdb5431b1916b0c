// Pictures of the splash and the about window. Each test checks the texts,
// size and pixels the window produced; with TREVANTO_SCREENSHOT_DIR set it
// also saves the picture there (docs/screenshots are made this way under Xvfb).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QLabel>

#include "base/common/AppIdentity.h"
#include "base/common/SplashStatus.h"
#include "base/settings/TitleColours.h"
#include "gui/common/frmAbout.h"
#include "components/platform/Shape.h"
#include "gui/common/g_frmSplash.h"

using namespace app;

namespace {

// Pixels of the area whose colour is near `colour` (each part within 60).
int pixelsNear(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 60 && qAbs(c.green() - colour.green()) < 60
                && qAbs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

QRect areaOf(const QWidget* child, const QWidget* window)
{
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

void keep(const QPixmap& picture, const QString& name)
{
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(picture.save(dir + QStringLiteral("/") + name, "PNG"));
}

TEST(Screenshots, Splash)
{
    InitAppIdentity();
    g_bSplashUp = true;
    g_frmSplash splash;
    splash.Load();
    splash.setCaption(g_sAppTitle);
    splash.Show();
    splash.FadeIn();
    SetSplashStatus(QStringLiteral("Loading options..."));
    const QPixmap picture = splash.grab();
    EXPECT_EQ(picture.size(), splash.size());
    // 4020 x 1245 twips at 96 dpi.
    EXPECT_EQ(splash.size(), QSize(268, 83));
    EXPECT_EQ(splash.lblAppTitle->text(), QStringLiteral("Trevanto 1.1"));
    EXPECT_EQ(splash.lblStat->text(), QStringLiteral("Loading options..."));
    const QImage image = picture.toImage();
    // The status text is drawn: pixels other than the face where its label stands.
    const QRect status = areaOf(splash.lblStat, &splash);
    const QColor face = splash.palette().color(QPalette::Window);
    EXPECT_GT(status.width() * status.height() - pixelsNear(image, status, face), 10);
    // The outline around the window (Shape1 over the whole window), and
    // nothing else painted over the plain face.
    EXPECT_EQ(splash.Shape1->geometry(), splash.rect());
    const QRgb outline = splash.palette().color(QPalette::Inactive, QPalette::Mid).rgb();
    EXPECT_EQ(image.pixel(0, 0), outline);
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), outline);
    const QRect freeCorner(image.width() - 100, image.height() - 40, 90, 30);
    EXPECT_EQ(pixelsNear(image, freeCorner, face), freeCorner.width() * freeCorner.height())
        << "the corner holds no painting of its own";
    keep(picture, QStringLiteral("splash.png"));
    splash.Unload();
    g_bSplashUp = false;
}

TEST(Screenshots, About)
{
    InitAppIdentity();
    // Colours a user picked in the Options window: a blue title strip, white text.
    setAppTitleColours(0xD84E1D, 0xFFFFFF);
    frmAbout about;
    about.Show();
    const QPixmap picture = about.grab();
    const QImage image = picture.toImage();
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Trevanto 1.1"));
    // The title strip in the picked colour (0xD84E1D is blue-red-green, red in the low byte) ...
    const QRect strip = areaOf(about.picTitle, &about);
    EXPECT_EQ(image.pixelColor(strip.right() - 2, strip.top() + 2), QColor(0x1D, 0x4E, 0xD8));
    // ... and its title in the picked text colour.
    EXPECT_GT(pixelsNear(image, areaOf(about.lblTitle, &about), Qt::white), 10);
    keep(picture, QStringLiteral("about.png"));
    about.Unload();
    setAppTitleColours(0, 0);
}

} // namespace
