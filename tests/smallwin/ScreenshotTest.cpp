// Pictures of the splash and the about window. Each test checks that the
// window draws real content; with TREVANTO_SCREENSHOT_DIR set it also saves
// the picture there (docs/screenshots are made this way under Xvfb).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>

#include "base/common/AppIdentity.h"
#include "base/common/SplashStatus.h"
#include "base/settings/TitleColours.h"
#include "gui/common/frmAbout.h"
#include "gui/common/g_frmSplash.h"

using namespace app;

namespace {

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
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
    EXPECT_GT(distinctColours(picture.toImage()), 20) << "texts, artwork and frame are drawn";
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
    EXPECT_GT(distinctColours(picture.toImage()), 20);
    keep(picture, QStringLiteral("about.png"));
    about.Unload();
    setAppTitleColours(0, 0);
}

} // namespace
