// Slider, progress bars, image list, balloon tip and the twips placement
// every control shares.
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cBalloonTip.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cSlider.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace app;

// The call runs during static initialisation, so it has taken effect before gtest starts any test
// in this file; the bool only gives it a place to run.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// Change fires once for each real change of value, and setting the value it already has raises
// nothing. Values are clamped to the slider's range: 500 with Max 100 gives 100, and -20 with Min
// -10 gives -10.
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
    // The first move to 40 gives exactly one Change.
    EXPECT_EQ(changes.count(), 1);
    s.setValue(40);
    EXPECT_EQ(changes.count(), 1); // no change, no event
    s.setValue(500);
    EXPECT_EQ(s.Value(), 100);

    // The user drags the thumb: start, moves, end with the new value.
    QSlider* q = s.slider();
    // The drag goes through the QAbstractSlider API rather than mouse events. Pressing the slider
    // down opens the frame with one ScrollStart. The move and the new position happen while it is
    // down. Letting it up closes the frame with one ScrollEnd.
    q->setSliderDown(true);
    q->triggerAction(QAbstractSlider::SliderMove);
    q->setSliderPosition(70);
    q->setSliderDown(false);
    ASSERT_EQ(starts.count(), 1);
    ASSERT_EQ(ends.count(), 1);
    // The first argument of ScrollEnd is the position at release, so a listener can seek straight
    // to it.
    EXPECT_EQ(ends[0][0].toInt(), 70);
    EXPECT_EQ(s.Value(), 70);

    // Min may be negative, and later values are clamped to the new lower bound.
    s.setMin(-10);
    EXPECT_EQ(s.Min(), -10);
    s.setValue(-20);
    EXPECT_EQ(s.Value(), -10);
}

// Every move the user makes (a click on the track, a key, the wheel) is
// framed by ScrollStart and ScrollEnd like a drag, so the player seeks to it.
TEST(SliderTest, KeysWheelAndTrackClicksAreFramedLikeADrag)
{
    QWidget window;
    window.resize(400, 60);
    cSlider s(&window);
    s.setGeometry(10, 10, 300, 30);
    s.setMax(100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList events;
    QObject::connect(&s, &cSlider::Change, [&] { events << QStringLiteral("change %1").arg(s.Value()); });
    QObject::connect(&s, &cSlider::ScrollStart, [&](int) { events << QStringLiteral("start"); });
    QObject::connect(&s, &cSlider::ScrollEnd, [&](int) { events << QStringLiteral("end %1").arg(s.Value()); });
    QSlider* q = s.slider();

    // One Right key moves the value to 1, and that single step is wrapped in its own start/end
    // frame.
    QTest::keyClick(q, Qt::Key_Right);
    EXPECT_EQ(events, (QStringList{"start", "change 1", "end 1"}));

    events.clear();
    // One wheel notch (angle delta 120) at the slider's local point (150, 15), with the global
    // point mapped from it. The number of steps a notch makes is left to Qt, so only the frame's
    // ends are checked.
    QWheelEvent wheel(QPointF(150, 15), q->mapToGlobal(QPointF(150, 15)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(q, &wheel);
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first(), QStringLiteral("start"));
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("end "))) << events.join(',').toStdString();
    // The wheel moved the value away from the 1 set by the key.
    EXPECT_NE(s.Value(), 1);

    // A press on the track far right of the thumb, held, then let go: one
    // frame, ended when the button comes up, at the value then shown.
    events.clear();
    // The style option copies the slider's state so the style can report the groove rectangle in
    // the slider's own coordinates. The press point is set one eighth of the groove width in from
    // its right end, far from the thumb, which sits near the low end.
    QStyleOptionSlider opt;
    opt.initFrom(q);
    opt.orientation = Qt::Horizontal;
    opt.minimum = q->minimum();
    opt.maximum = q->maximum();
    opt.sliderPosition = q->sliderPosition();
    opt.tickPosition = q->tickPosition();
    opt.subControls = QStyle::SC_All;
    const QRect groove = q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, q);
    const QPoint farRight(groove.right() - groove.width() / 8, groove.center().y());
    QTest::mousePress(q, Qt::LeftButton, {}, farRight);
    // After the press but before the release, the frame is already open and no end has been sent,
    // because it stays open while the button is held.
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), QStringLiteral("start"));
    EXPECT_EQ(events.filter(QStringLiteral("end")).size(), 0);
    QTest::mouseRelease(q, Qt::LeftButton, {}, farRight);
    EXPECT_EQ(events.filter(QStringLiteral("start")).size(), 1) << events.join(',').toStdString();
    ASSERT_EQ(events.filter(QStringLiteral("end")).size(), 1) << events.join(',').toStdString();
    // The end is sent with the value shown at release, and that value must be above 1, so the
    // press moved the thumb toward the click.
    EXPECT_EQ(events.last(), QStringLiteral("end %1").arg(s.Value()));
    EXPECT_GT(s.Value(), 1);

    // Code moves the value without a frame.
    events.clear();
    // A value set by code gives only Change, with no start or end around it.
    s.setValue(5);
    EXPECT_EQ(events, (QStringList{"change 5"}));
}

TEST(ProgressBarTest, ValuesStayInRangeAndAnEmptyRangeShowsAnEmptyBar)
{
    // Values above Max are clamped to Max. A Max of 0 clamps the value to 0 but gives the inner
    // QProgressBar a range of 0..1 at value 0, which draws an empty bar.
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
    // Colour integers keep red in the low byte: 0x0000FF shows as red. Color() returns the integer
    // exactly as it was given.
    prgTotal.setColor(0x0000FF);
    EXPECT_EQ(prgTotal.bar()->palette().color(QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_EQ(prgTotal.Color(), 0x0000FFu);
    prgTotal.setShowText(true);
    EXPECT_TRUE(prgTotal.bar()->isTextVisible());

    // cProgressBar clamps the same way: 95 with Max 80 gives 80.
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
    // Images sit at the icon index they are given. Setting 4 and then 1 gives a count of 5, for
    // indexes 0..4, and the gaps hold null icons. A negative or out-of-range index gives no image
    // and a null picture. AddImage appends after the highest index and returns 5.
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
    // The tip is destroyed at the end of the inner scope. The checks after it show that the shown
    // text and target, and the QToolTip text, outlive the object.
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
    // Placement uses 15 twips per pixel within the parent. Move(1500, 300, 3000, 450) gives pixels
    // 100, 20, 200, 30, and a width of 3495 twips gives 233 px. Left and Height read back the
    // twips that were given. hWnd is the widget itself.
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

// Every value is stored at once, but drawing is held to the redraw interval. The first change
// draws immediately. Later changes inside the interval leave the bar at 10 until a pending redraw
// draws the latest value, 30. The wait allows up to 60 s. An interval of 0 draws each value at
// once.
TEST(ProgressBarTest, ARedrawIntervalKeepsEveryValueAndDrawsTheLastOne)
{
    app::XP_ProgressBar bar;
    bar.setRedrawInterval(50);
    bar.setValue(10);
    EXPECT_EQ(bar.bar()->value(), 10); // the first change draws at once
    bar.setValue(20);
    bar.setValue(30);
    EXPECT_EQ(bar.Value(), 30);        // the value is exact at once
    EXPECT_EQ(bar.bar()->value(), 10); // the drawing follows
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.bar()->value() == 30; }, 60000));
    bar.setRedrawInterval(0);
    bar.setValue(40);
    EXPECT_EQ(bar.bar()->value(), 40);
}
