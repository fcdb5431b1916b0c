// Button bars with their strips and band bar.
#include "components/winctl/cImageList.h"
#include "components/winctl/cReBar.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace app;

// Runs during static initialisation, before any test in this file.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

struct ToolbarFixture : ::testing::Test {
    QWidget window;
    cToolbar* bar = new cToolbar(&window);
    cImageList images;

    void SetUp() override
    {
        // Eight 16 px icons with hues 0, 40, ..., 280 go into the image list at indexes 0..7.
        for (int i = 0; i < 8; ++i) {
            QPixmap p(16, 16);
            p.fill(QColor::fromHsv(i * 40, 200, 200));
            images.AddImage(QIcon(p));
        }
        // The first argument sets the button icon size, 16 px here, as the check on iconSize
        // shows.
        bar->CreateToolbar(16, false, true, true);
        bar->SetImageList(&images);
        // In the order the tests bear out, the arguments are tooltip, image index, the key to
        // insert before, caption, style and key.
        bar->AddButton(QStringLiteral("Add files"), 0, QString(), 0, QStringLiteral("Add"), cToolbar::tbrNormal,
                       QStringLiteral("Add Files"));
        bar->AddButton(QString(), -1, QString(), 0, QString(), cToolbar::tbrSeparator);
        bar->AddButton(QStringLiteral("Pause"), 2, QString(), 0, QString(), cToolbar::tbrCheck,
                       QStringLiteral("Pause"));
        bar->AddButton(QStringLiteral("Tools"), 3, QString(), 0, QStringLiteral("Tools"), cToolbar::tbrDropDown,
                       QStringLiteral("Tools"));
        window.resize(600, 80);
        bar->setGeometry(10, 20, 500, 40);
    }
};

TEST_F(ToolbarFixture, ButtonsAreNumberedFromOneWithSeparatorsAndFoundByKey)
{
    // The separator takes number 2 and has no key and no QToolButton. Unknown keys give 0, and
    // numbers past the last give an empty key.
    EXPECT_EQ(bar->ButtonCount(), 4);
    EXPECT_EQ(bar->ButtonKey(1), QStringLiteral("Add Files"));
    EXPECT_EQ(bar->ButtonKey(2), QString()); // the separator
    EXPECT_EQ(bar->ButtonStyle(2), cToolbar::tbrSeparator);
    EXPECT_EQ(bar->ButtonIndex(QStringLiteral("Tools")), 4);
    EXPECT_EQ(bar->ButtonIndex(QStringLiteral("On Top")), 0);
    EXPECT_EQ(bar->ButtonKey(5), QString());
    EXPECT_EQ(bar->button(2), nullptr);
    EXPECT_EQ(bar->ButtonCaption(1), QStringLiteral("Add"));
    EXPECT_EQ(bar->button(1)->toolTip(), QStringLiteral("Add files"));
    EXPECT_EQ(bar->toolBar()->iconSize(), QSize(16, 16));
    // A button inserted before a key takes that place.
    bar->AddButton(QStringLiteral("Stop"), 1, QStringLiteral("Pause"), 0, QString(), cToolbar::tbrNormal,
                   QStringLiteral("Stop"));
    // Inserting before "Pause", which was 3, gives Stop number 3 and moves Pause to 4.
    EXPECT_EQ(bar->ButtonIndex(QStringLiteral("Stop")), 3);
    EXPECT_EQ(bar->ButtonIndex(QStringLiteral("Pause")), 4);
    // The bar shows the buttons in the same order as their numbers.
    const QList<QAction*> shown = bar->toolBar()->actions();
    ASSERT_EQ(shown.size(), 5);
    // QToolBar actions count from 0, so action i - 1 must hold button i. Number 2 is the
    // separator, which has no widget.
    for (int i : {1, 3, 4, 5})
        EXPECT_EQ(bar->toolBar()->widgetForAction(shown.at(i - 1)), bar->button(i)) << i;
    EXPECT_TRUE(shown.at(1)->isSeparator());
}

TEST_F(ToolbarFixture, ClicksReportTheIndexAndCheckButtonsKeepTheirState)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(bar, &cToolbar::ButtonClick);
    // click() raises ButtonClick with the 1-based number. A check button toggles down.
    bar->button(1)->click();
    bar->button(3)->click(); // "Pause" goes down
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(clicks[1][0].toInt(), 3);
    EXPECT_TRUE(bar->ButtonChecked(QStringLiteral("Pause")));
    // A state changed by code raises no click.
    bar->setButtonChecked(QStringLiteral("Pause"), false); // released by code
    EXPECT_FALSE(bar->ButtonChecked(QStringLiteral("Pause")));
    EXPECT_EQ(clicks.count(), 2);
    // A normal button never stays down.
    bar->setButtonChecked(QStringLiteral("Add Files"), true);
    EXPECT_FALSE(bar->ButtonChecked(QStringLiteral("Add Files")));
    EXPECT_FALSE(bar->ButtonChecked(QStringLiteral("No such key")));

    // A disabled button takes the mouse click but raises nothing.
    bar->setButtonEnabled(QStringLiteral("Add Files"), false);
    EXPECT_FALSE(bar->ButtonEnabled(QStringLiteral("Add Files")));
    QTest::mouseClick(bar->button(1), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ToolbarFixture, TheArrowOfADropDownButtonRaisesDropDownClickAndItsPositionIsUnderTheButton)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(bar, &cToolbar::ButtonClick);
    QSignalSpy drops(bar, &cToolbar::DropDownClick);
    QToolButton* tools = bar->button(4);
    ASSERT_EQ(tools->popupMode(), QToolButton::MenuButtonPopup);
    // The style option gives the menu arrow's rectangle in the button's own coordinates, so a
    // click can land on the arrow alone.
    QStyleOptionToolButton opt;
    opt.initFrom(tools);
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = tools->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, tools);
    ASSERT_TRUE(arrow.isValid());

    // A click on the arrow raises only DropDownClick. A click at x = 3 on the body raises only
    // ButtonClick. Both carry number 4.
    QTest::mouseClick(tools, Qt::LeftButton, {}, arrow.center());
    ASSERT_EQ(drops.count(), 1);
    EXPECT_EQ(drops[0][0].toInt(), 4);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseClick(tools, Qt::LeftButton, {}, QPoint(3, tools->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 4);

    int x = -1, y = -1;
    bar->GetDropDownPosition(4, x, y);
    // The position is the arrow's left edge at the button's bottom, mapped into the window and
    // given in twips (pixels x 15). The bar's top is at 20 px, so y is above 300.
    const QPoint under = tools->mapTo(&window, QPoint(arrow.left(), tools->height()));
    EXPECT_EQ(x, under.x() * 15);
    EXPECT_EQ(y, under.y() * 15);
    EXPECT_GT(y, 20 * 15); // below the bar's top in the window
}

TEST_F(ToolbarFixture, ButtonsShowIconsFromTheImageListAndCaptionsBesideThem)
{
    // A caption with an image sets text beside the icon. An image with no caption sets icon only,
    // as with Pause. Image -1 with a caption sets text only.
    EXPECT_EQ(bar->button(1)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(bar->button(3)->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(bar->button(1)->icon().isNull());
    bar->AddButton(QStringLiteral("no picture"), -1, QString(), 0, QStringLiteral("Text"), 0, QStringLiteral("T"));
    EXPECT_EQ(bar->button(bar->ButtonIndex(QStringLiteral("T")))->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Calling CreateToolbar again resizes the icons of buttons that already exist.
    bar->CreateToolbar(24, false, false, true);
    EXPECT_EQ(bar->button(1)->iconSize(), QSize(24, 24));
}

TEST(ToolbarHostTest, AStripHoldsOneToolbarOverItsPictureOrColour)
{
    testenv::resetInstallation();
    QWidget window;
    cToolbarHost host(&window);
    auto* bar = new cToolbar;
    bar->AddButton(QStringLiteral("Play"), -1, QString(), 0, QStringLiteral("Play"), 0, QStringLiteral("Play"));
    // Attaching reparents the toolbar into the host, which then owns it.
    host.AttachToolbar(bar);
    EXPECT_EQ(host.Toolbar(), bar);
    EXPECT_EQ(bar->parentWidget(), &host);
    // Red sits in the low byte, as with the other controls.
    host.setBackColor(0x0000FF);
    EXPECT_EQ(host.palette().color(QPalette::Window), QColor(255, 0, 0));

    const QString picture = testenv::freshDir() + QStringLiteral("/tbbg.bmp");
    QPixmap p(4, 4);
    p.fill(Qt::yellow);
    // The picture is a 4 x 4 yellow BMP written to a fresh directory and used as the window
    // brush's texture.
    ASSERT_TRUE(p.save(picture, "BMP"));
    host.setBackgroundPictureFile(picture);
    EXPECT_EQ(host.BackgroundPictureFile(), picture);
    EXPECT_FALSE(host.palette().brush(QPalette::Window).texture().isNull());
    // A file that cannot be read is ignored and the previous path is kept.
    host.setBackgroundPictureFile(picture + QStringLiteral(".missing"));
    EXPECT_EQ(host.BackgroundPictureFile(), picture);
}

TEST(ReBarTest, ABandBarFillsItsWindowAndHoldsTheToolbarAsAKeyedBand)
{
    QWidget picList;
    picList.resize(400, 40);
    cReBar rbrList;     // destroyed before picList, which it ends up in
    cToolbar tlbrList;  // destroyed first, out of its band
    tlbrList.AddButton(QStringLiteral("Move Up"), -1, QString(), 0, QStringLiteral("Up"), 0, QStringLiteral("Move Up"));
    // Create puts the band bar into picList, filling its rectangle and following later resizes.
    rbrList.Create(&picList);
    // The band holds the toolbar's widget (hWnd), reparented under the band bar. Band looks it up
    // by key.
    rbrList.AddBand(tlbrList.hWnd(), QString(), false, false, QStringLiteral("Toolbar1"));
    EXPECT_EQ(rbrList.parentWidget(), &picList);
    EXPECT_EQ(rbrList.geometry(), picList.rect());
    EXPECT_EQ(rbrList.BandCount(), 1);
    EXPECT_EQ(rbrList.BandKey(1), QStringLiteral("Toolbar1"));
    EXPECT_EQ(rbrList.Band(QStringLiteral("Toolbar1")), &tlbrList);
    EXPECT_TRUE(rbrList.isAncestorOf(&tlbrList));
    picList.show();
    // After a resize while shown, the band bar follows the window to 500 x 50.
    picList.resize(500, 50);
    EXPECT_EQ(rbrList.size(), QSize(500, 50));
}

} // namespace
