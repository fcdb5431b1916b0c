/*
 * Tests of the splash window. It loads fully transparent with the product texts, and FadeIn raises
 * the opacity in steps of 10 while pending events run. SetSplashStatus changes the status label
 * only while g_bSplashUp is set and the splash is loaded, and a double-click closes the splash
 * even in the middle of the fade. SetUp and TearDown reset g_bSplashUp and the identity, so no
 * test leaves the flag raised for the next.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <cmath>

#include "components/platform/OleColor.h"
#include "base/common/AppIdentity.h"
#include "base/common/SplashStatus.h"
#include "gui/common/g_frmSplash.h"
#include "smallwin/SmallWinSupport.h"

using namespace app;

namespace {

// Maps the 0 to 1 opacity to 0 to 255, rounded to nearest; an opacity of about 0.196 gives 50.
int opacity255(const QWidget& w) { return int(std::lround(w.windowOpacity() * 255)); }

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitAppIdentity();
        g_bSplashUp = false;
    }
    void TearDown() override
    {
        g_bSplashUp = false;
        InitAppIdentity();
    }

    // What start-up does with the splash before the first status text.
    void bringUp(g_frmSplash& splash)
    {
        // The flag is raised first, so status texts sent during start-up reach the label.
        g_bSplashUp = true;
        splash.Load();
        splash.setCaption(g_sAppTitle);
        splash.Show();
        splash.repaint();
    }
};

TEST_F(Splash, LoadsInvisibleWithTheProductAndVersion)
{
    g_frmSplash splash;
    splash.Load();
    EXPECT_EQ(opacity255(splash), 0) << "invisible until the fade gives an opacity";
    EXPECT_EQ(splash.lblAppTitle->text(), QStringLiteral("Trevanto 1.1"));
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 1.1.2"));
    EXPECT_EQ(splash.lblStat->text(), QStringLiteral("Loading..."));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.size(), QSize(268, 83));
    EXPECT_EQ(splash.lblStat->pos(), QPoint(8, 56));
    splash.Unload();
}

TEST_F(Splash, FadesInStepByStepWhileEventsRun)
{
    g_frmSplash splash;
    bringUp(splash);
    std::vector<int> seen;
    {
        // The watcher lives only for the fade; its 0 ms timer records the opacity each time FadeIn
        // lets events run, and it stops when the block ends.
        smallwin::WhileEventsRun watch([&] { seen.push_back(opacity255(splash)); });
        splash.FadeIn();
    }
    EXPECT_EQ(opacity255(splash), 255);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0) << "the first visible state is fully transparent";
    // Every step from 0 to 250 was shown, in order, none skipped.
    std::vector<int> steps;
    // Several event rounds can see the same step, so consecutive repeats are merged before the
    // comparison.
    for (int v : seen)
        if (steps.empty() || steps.back() != v)
            steps.push_back(v);
    // The expected steps are 0, 10, ..., 250, 26 values; the final 255 is checked separately and
    // is never seen by the watcher.
    std::vector<int> expected;
    for (int a = 0; a <= 250; a += 10)
        expected.push_back(a);
    EXPECT_EQ(steps, expected);
    splash.Unload();
}

TEST_F(Splash, StatusTextOnlyWhileTheSplashIsUp)
{
    g_frmSplash splash;
    splash.Load();
    SetSplashStatus(QStringLiteral("Loading options..."));
    EXPECT_EQ(splash.lblStat->text(), QStringLiteral("Loading...")) << "g_bSplashUp is still false";

    g_bSplashUp = true;
    for (const QString& text : {QStringLiteral("Loading options..."), QStringLiteral("Loading audio properties..."),
                                QStringLiteral("Loading GUI...")}) {
        SetSplashStatus(text);
        EXPECT_EQ(splash.lblStat->text(), text);
        // The label is widened to fit each new text.
        EXPECT_GE(splash.lblStat->width(), splash.lblStat->sizeHint().width()) << "sized to its text";
    }
    splash.Unload();
    SetSplashStatus(QStringLiteral("after the splash closed")); // ignored, no crash
    EXPECT_EQ(splash.lblStat->text(), QStringLiteral("Loading GUI..."));
}

TEST_F(Splash, DoubleClickClosesItEvenDuringTheFade)
{
    // During the fade: the fade ends with the window.
    {
        g_frmSplash splash;
        bringUp(splash);
        int clickedAt = -1;
        smallwin::WhileEventsRun user([&] {
            // Fires once, at the first opacity of 50 or more; the steps are 10 apart, so the click
            // lands at exactly 50.
            if (clickedAt < 0 && opacity255(splash) >= 50) {
                clickedAt = opacity255(splash);
                QTest::mouseDClick(&splash, Qt::LeftButton, {}, QPoint(40, 70));
            }
        });
        splash.FadeIn();
        EXPECT_EQ(clickedAt, 50);
        EXPECT_FALSE(splash.IsLoaded());
        EXPECT_FALSE(splash.isVisible());
        EXPECT_LT(opacity255(splash), 255) << "the fade stopped";
        SetSplashStatus(QStringLiteral("Loading GUI...")); // start-up goes on without it
        // The status text is ignored because the window has already closed.
        EXPECT_EQ(splash.lblStat->text(), QStringLiteral("Loading..."));
    }
    // Once shown, a double-click on a label closes it as well.
    {
        g_frmSplash splash;
        bringUp(splash);
        splash.FadeIn();
        QTest::mouseDClick(splash.lblVersion, Qt::LeftButton);
        EXPECT_FALSE(splash.IsLoaded());
    }
}

TEST_F(Splash, BackColourFromTheSkinOrTheDesignColours)
{
    {
        // An empty skin colour gives a white face and the system window colour for the title
        // picture.
        g_sAppBackColor.clear();
        g_frmSplash splash;
        splash.Load();
        EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(splash.picTitle->palette().color(QPalette::Window), OleToColor(kSysColorWindow));
        splash.Unload();
    }
    {
        // 12632256 is 0xC0C0C0, which is 192, 192, 192 for both the face and the title picture.
        g_sAppBackColor = QStringLiteral("12632256"); // silver
        g_frmSplash splash;
        splash.Load();
        EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(192, 192, 192));
        EXPECT_EQ(splash.picTitle->palette().color(QPalette::Window), QColor(192, 192, 192));
        splash.Unload();
    }
}

} // namespace
