// Slider, progress bars, image list, balloon tip and the twips placement
// every control shares.
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cBalloonTip.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cSlider.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace app;

static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

TEST(SliderTest, ChangeFollowsEveryValueAndScrollEventsFramesADrag)
{
    QWidget window;
    window.resize(400, 60);
    cSlider s(&window);
    s.setGeometry(10, 10, 300, 30);
    s.setMax(100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changes(&s, &cSlider::Change);
    QSignalSpy starts(&s, &cSlider::ScrollStart);
    QSignalSpy ends(&s, &cSlider::ScrollEnd);

    s.setValue(40); // the position timer writes the value
    EXPECT_EQ(s.Value(), 40);
    EXPECT_EQ(changes.count(), 1);
    s.setValue(40);
    EXPECT_EQ(changes.count(), 1); // no change, no event
    s.setValue(500);
    EXPECT_EQ(s.Value(), 100);

    // The user drags the thumb: start, moves, end with the new value.
    QSlider* q = s.slider();
    q->setSliderDown(true);
    q->triggerAction(QAbstractSlider::SliderMove);
    q->setSliderPosition(70);
    q->setSliderDown(false);
    ASSERT_EQ(starts.count(), 1);
    ASSERT_EQ(ends.count(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 70);
    EXPECT_EQ(s.Value(), 70);

    s.setMin(-10);
    EXPECT_EQ(s.Min(), -10);
    s.setValue(-20);
    EXPECT_EQ(s.Value(), -10);
}

TEST(ProgressBarTest, ValuesStayInRangeAndAnEmptyRangeShowsAnEmptyBar)
{
    XP_ProgressBar prgTotal;
    prgTotal.setMax(300);
    prgTotal.setValue(150);
    EXPECT_EQ(prgTotal.Value(), 150);
    EXPECT_EQ(prgTotal.bar()->value(), 150);
    prgTotal.setValue(400);
    EXPECT_EQ(prgTotal.Value(), 300);
    prgTotal.setMax(0); // no rows
    EXPECT_EQ(prgTotal.Max(), 0);
    EXPECT_EQ(prgTotal.Value(), 0);
    EXPECT_EQ(prgTotal.bar()->maximum(), 1); // not Qt's busy bar
    EXPECT_EQ(prgTotal.bar()->value(), 0);
    prgTotal.setColor(0x0000FF);
    EXPECT_EQ(prgTotal.bar()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_EQ(prgTotal.Color(), 0x0000FFu);
    prgTotal.setShowText(true);
    EXPECT_TRUE(prgTotal.bar()->isTextVisible());

    cProgressBar disc;
    disc.setMin(0);
    disc.setMax(80);
    disc.setValue(95);
    EXPECT_EQ(disc.Value(), 80);
    disc.setBarColor(255); // over 80 minutes
    EXPECT_EQ(disc.bar()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_EQ(disc.BarColor(), 255u);
}

TEST(ImageListTest, PicturesAreNumberedAsIconIndexesWithGaps)
{
    cImageList imgGrid;
    imgGrid.setIconSize(24, 24);
    QPixmap p(24, 24);
    p.fill(Qt::red);
    imgGrid.SetImage(4, QIcon(p));
    imgGrid.SetImage(1, QIcon(p));
    EXPECT_EQ(imgGrid.ImageCount(), 5);
    EXPECT_TRUE(imgGrid.HasImage(1));
    EXPECT_FALSE(imgGrid.HasImage(2));
    EXPECT_FALSE(imgGrid.HasImage(-1));
    EXPECT_TRUE(imgGrid.Icon(2).isNull());
    EXPECT_EQ(imgGrid.ItemPicture(4).size(), QSize(24, 24));
    EXPECT_TRUE(imgGrid.ItemPicture(7).isNull());
    EXPECT_EQ(imgGrid.AddImage(QIcon(p)), 5);
}

TEST(BalloonTipTest, ABalloonPointsAtItsTextBox)
{
    QWidget window;
    QLineEdit txtFolderName(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        cBalloonTip tip;
        tip.setIcon(cBalloonTip::IconInfo);
        tip.setText(QStringLiteral("Illegal name."));
        tip.setTargetHwnd(&txtFolderName);
        tip.Show();
    }
    EXPECT_EQ(cBalloonTip::lastShownText(), QStringLiteral("Illegal name."));
    EXPECT_EQ(cBalloonTip::lastShownTarget(), &txtFolderName);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Illegal name."));
}

TEST(PlacementTest, ControlsArePlacedInTwipsWithinTheirParent)
{
    QWidget window;
    cSlider s(&window);
    s.Move(1500, 300, 3000, 450);
    EXPECT_EQ(s.geometry(), QRect(100, 20, 200, 30));
    EXPECT_EQ(s.Left(), 1500);
    EXPECT_EQ(s.Height(), 450);
    s.setWidth(3495);
    EXPECT_EQ(s.width(), 233);
    s.setTop(0);
    EXPECT_EQ(s.y(), 0);
    s.setVisible(false);
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(s.hWnd(), &s);
}

} // namespace
