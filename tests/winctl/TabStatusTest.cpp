// Tab strips and status bars: everything by key.
#include "components/winctl/cImageList.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "support/ScriptedMessages.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace app;

// Runs during static initialisation, before any test in this file.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

struct TabFixture : ::testing::Test {
    QWidget window;
    // The window owns the tab control through its parent, so the fixture never deletes it.
    cTabControl* tabs = new cTabControl(&window);
    void SetUp() override
    {
        window.resize(500, 400);
        // Width and height are written as right minus left and bottom minus top: 24..489 and
        // 144..353 give 465 x 209 px.
        tabs->setGeometry(24, 144, 489 - 24, 353 - 144);
        tabs->AddTab(QStringLiteral("Settings"), -1, -1, QStringLiteral("Settings"));
        // The second caption is "Events" padded with eight spaces, while its key stays "Events".
        // This lets the tests tell keys from captions.
        tabs->AddTab(QStringLiteral("Events") + QString(8, QLatin1Char(' ')), -1, -1, QStringLiteral("Events"));
        tabs->AddTab(QStringLiteral("Log"), -1, -1, QStringLiteral("Log"));
    }
};

TEST_F(TabFixture, TabsAreFoundByKeyWhileCaptionsMayDiffer)
{
    EXPECT_EQ(tabs->TabCount(), 3);
    // TabIndex looks up keys, counts from 1, and returns 0 when nothing matches. The padded
    // caption therefore finds nothing.
    EXPECT_EQ(tabs->TabIndex(QStringLiteral("Events")), 2);
    EXPECT_EQ(tabs->TabIndex(QStringLiteral("Events        ")), 0);
    EXPECT_EQ(tabs->TabKey(3), QStringLiteral("Log"));
    // A tab number past the last one gives an empty key.
    EXPECT_EQ(tabs->TabKey(4), QString());
    EXPECT_EQ(tabs->TabCaption(2), QStringLiteral("Events        "));
    // QTabBar counts from 0, so its tab 1 is the control's tab 2.
    EXPECT_EQ(tabs->tabBar()->tabText(1), QStringLiteral("Events        "));
    // The first tab added is selected.
    EXPECT_EQ(tabs->SelectedTab(), 1);
}

TEST_F(TabFixture, SelectTabByKeyIsQuietAndAUserClickRaisesTabClick)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(tabs, &cTabControl::TabClick);
    // Selecting by key changes the tab without raising TabClick. An unknown key leaves the
    // selection where it was.
    tabs->SelectTab(QStringLiteral("Log"));
    EXPECT_EQ(tabs->SelectedTab(), 3);
    EXPECT_EQ(clicks.count(), 0); // the caller runs its own handler
    tabs->SelectTab(QStringLiteral("Nothing"));
    EXPECT_EQ(tabs->SelectedTab(), 3);

    // A real click on bar tab 1 raises TabClick with the 1-based number 2.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
    EXPECT_EQ(tabs->TabKey(tabs->SelectedTab()), QStringLiteral("Events"));
}

TEST_F(TabFixture, ThePageAreaLiesUnderTheTabsInTheParentsTwips)
{
    window.show();
    // The Client* values are in the parent's twips, so dividing by 15 gives pixels in the parent.
    const QRect page(tabs->ClientLeft() / 15, tabs->ClientTop() / 15, tabs->ClientWidth() / 15,
                     tabs->ClientHeight() / 15);
    EXPECT_TRUE(tabs->geometry().contains(page));
    // The page starts below the tab bar, with one pixel of slack, and stays within 12 px of the
    // control's width and free height.
    EXPECT_GE(page.top(), tabs->geometry().top() + tabs->tabBar()->height() - 1);
    EXPECT_GT(page.width(), tabs->width() - 12);
    EXPECT_GT(page.height(), tabs->height() - tabs->tabBar()->height() - 12);
    // ClientLeft is a multiple of 15, so it maps to a whole pixel.
    EXPECT_EQ(tabs->ClientLeft() % 15, 0);
}

TEST_F(TabFixture, ClearTabsEmptiesTheStrip)
{
    QSignalSpy clicks(tabs, &cTabControl::TabClick);
    // Clearing the strip leaves no tabs and SelectedTab 0, makes every key lookup return 0, and
    // raises no TabClick. Numbering restarts at 1 for the next tab added.
    tabs->ClearTabs();
    EXPECT_EQ(tabs->TabCount(), 0);
    EXPECT_EQ(tabs->SelectedTab(), 0);
    EXPECT_EQ(tabs->TabIndex(QStringLiteral("Log")), 0);
    tabs->AddTab(QStringLiteral("MP3"), 0, -1, QStringLiteral("MP3"));
    EXPECT_EQ(tabs->TabIndex(QStringLiteral("MP3")), 1);
    EXPECT_EQ(clicks.count(), 0);
}

TEST(StatusBarTest, PanelsAreKeyedAndTheirTextsAndIconsSetByKey)
{
    QWidget window;
    cStatusBar bar(&window);
    cImageList images;
    QPixmap p(16, 16);
    p.fill(Qt::blue);
    images.SetImage(47, QIcon(p));
    bar.setImageList(&images);
    // AddPanel returns the new panel's 1-based number. The width given here (180 for panel 2)
    // becomes the panel's minimum width, and 47 is an index into the image list set on the bar.
    EXPECT_EQ(bar.AddPanel(0, QString(), QString(), 47, 100, false, false, 0, QStringLiteral("Main")), 1);
    EXPECT_EQ(bar.AddPanel(0, QString(), QString(), -1, 180, false, false, 0, QStringLiteral("Items List Properties")),
              2);
    EXPECT_EQ(bar.AddPanel(0, QString(), QStringLiteral("tip"), -1, 50, true, false, 0, QStringLiteral("Notes")), 3);

    bar.setPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
    bar.setPanelText(QStringLiteral("Notes"), QStringLiteral("Notes [ Empty ]"));
    // Text for an unknown key is dropped, and reading it back gives an empty string, as does a
    // panel that never got text.
    bar.setPanelText(QStringLiteral("Missing"), QStringLiteral("lost"));
    EXPECT_EQ(bar.PanelText(QStringLiteral("Main")), QStringLiteral("Ready."));
    EXPECT_EQ(bar.PanelText(QStringLiteral("Notes")), QStringLiteral("Notes [ Empty ]"));
    EXPECT_EQ(bar.PanelText(QStringLiteral("Items List Properties")), QString());
    EXPECT_EQ(bar.PanelText(QStringLiteral("Missing")), QString());
    EXPECT_EQ(bar.PanelKey(2), QStringLiteral("Items List Properties"));
    // A panel number past the last gives an empty key.
    EXPECT_EQ(bar.PanelKey(4), QString());
    EXPECT_EQ(bar.panel(2)->minimumWidth(), 180);
    EXPECT_EQ(bar.PanelIcon(QStringLiteral("Main")), 47);
    // PanelIcon returns the stored index even when the image list holds no image 3.
    bar.setPanelIcon(QStringLiteral("Main"), 3);
    EXPECT_EQ(bar.PanelIcon(QStringLiteral("Main")), 3);
    bar.setBackColor(0xFFFFFF);
    EXPECT_EQ(bar.statusBar()->palette().color(QPalette::Window), QColor(255, 255, 255));
}

TEST(StatusBarTest, AClickOnAPanelGivesItsIndex)
{
    QWidget window;
    window.resize(600, 40);
    cStatusBar bar(&window);
    bar.resize(600, 30);
    bar.AddPanel(0, QString(), QString(), -1, 100, false, false, 0, QStringLiteral("Main"));
    bar.AddPanel(0, QString(), QString(), -1, 100, false, false, 0, QStringLiteral("Notes"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(&bar, &cStatusBar::PanelClick);
    // A click on the second panel's widget gives its 1-based number, which PanelKey turns back
    // into the key.
    QTest::mouseClick(bar.panel(2), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);
    EXPECT_EQ(bar.PanelKey(clicks[0][0].toInt()), QStringLiteral("Notes"));
}

} // namespace
