// A control dragged onto other controls (the main window's splitter strip):
// each pane reports the drop with the source and its own twips.
#include "components/winctl/ControlDrag.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cSlider.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "components/winctl/cTreeView.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace app;

// Tests that drag data naming a control reaches each pane and comes back as a DragDrop signal
// carrying the source widget and the drop point in twips. The fixture builds a window of panes in
// SetUp, and dropAt delivers a drag-enter and then a drop to one of them. Further tests wrap a
// plain label as a target, check that text data is refused, check that the grid keeps file drops
// apart from control drops, and check that drag data stops naming its source once a drag ends.
// kStrict runs InstallStrictMessagesForAllTests when the program loads, before any test.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// Every pane is a child of window, so Qt deletes the panes with the fixture; nothing here frees
// them by hand.
struct DragFixture : ::testing::Test {
    QWidget window;
    // picResizer is never a drop target; it is only the source that the drag data names.
    QWidget* picResizer = new QWidget(&window);
    cGrid* grid = new cGrid(&window);
    cTreeView* tree = new cTreeView(&window);
    cSlider* slider = new cSlider(&window);
    cToolbarHost* host = new cToolbarHost(&window);
    QLabel* lblListName = new QLabel(QStringLiteral("Mix"), &window);

    void SetUp() override
    {
        window.resize(800, 400);
        // It sits in the gap between the tree and the grid, 7 pixels wide, like a splitter strip.
        picResizer->setGeometry(200, 80, 7, 300);
        tree->setGeometry(10, 80, 180, 300);
        grid->setGeometry(210, 80, 400, 250);
        slider->setGeometry(620, 80, 170, 30);
        host->setGeometry(620, 200, 170, 50);
        lblListName->setGeometry(210, 40, 200, 20);
        grid->AddColumn(QStringLiteral("Inc"), QStringLiteral("Inc"), 0, -1, 26);
        grid->SetCell(1, 1, QStringLiteral("x"));
        tree->Nodes().Add(cTreeNode(), cTreeView::tvwLast, QStringLiteral("k"), QStringLiteral("Items Lists"));
        auto* bar = new cToolbar;
        bar->AddButton(QStringLiteral("Play"), -1, QString(), 0, QStringLiteral("Play"), 0, QStringLiteral("Play"));
        host->AttachToolbar(bar);
        bar->setGeometry(0, 0, 60, 30);
        window.show();
        // Waiting for exposure makes childAt and mapTo work on the real shown geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Delivers a drag and a drop at a window point the way the window
    // system does: to the innermost widget there that takes drops.
    // Returns whether that widget accepted the drop.
    bool dropAt(QPoint inWindow, QMimeData* mime)
    {
        QWidget* w = window.childAt(inWindow);
        if (!w)
            w = &window;
        // Climbs from the hit widget to its nearest ancestor that accepts drops, stopping at
        // window itself.
        while (w && w != &window && !w->acceptDrops())
            w = w->parentWidget();
        // Even window may refuse drops, and then no event is sent at all.
        if (!w || !w->acceptDrops())
            return false;
        // Events carry points in the target's own coordinates, not the window's.
        const QPoint p = w->mapFrom(&window, inWindow);
        QDragEnterEvent enter(p, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        // A refused enter ends the drag here, so the drop is never sent; this is how text data
        // fails on the slider.
        if (!enter.isAccepted())
            return false;
        // At release no button is held any more, hence NoButton.
        QDropEvent drop(QPointF(p), Qt::MoveAction, mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
        return drop.isAccepted();
    }
};

TEST_F(DragFixture, EachPaneReportsTheSourceAndTheDropPointInItsOwnTwips)
{
    struct Case {
        WinControl* pane;
        QPoint inPane;
    };
    // The grid is tried in its body and in its header strip (y = 5), and the tree is tried both on
    // its only node and far below it.
    for (const Case& c : {Case{grid, {50, 60}}, Case{grid, {50, 5}} /* header */, Case{tree, {30, 10}},
                          Case{tree, {30, 200}}, Case{slider, {100, 15}}, Case{host, {150, 40}}}) {
        QSignalSpy drops(c.pane, &WinControl::DragDrop);
        std::unique_ptr<QMimeData> mime(ControlDragData(picResizer));
        EXPECT_TRUE(dropAt(c.pane->mapTo(&window, c.inPane), mime.get())) << c.pane->metaObject()->className();
        ASSERT_EQ(drops.count(), 1) << c.pane->metaObject()->className();
        EXPECT_EQ(drops[0][0].value<QWidget*>(), picResizer);
        // 15 twips per pixel: the grid point (50, 60) must report 750 and 900.
        EXPECT_FLOAT_EQ(drops[0][1].toFloat(), float(c.inPane.x() * 15));
        EXPECT_FLOAT_EQ(drops[0][2].toFloat(), float(c.inPane.y() * 15));
    }
}

TEST_F(DragFixture, AnyWidgetCanBeMadeADropTargetAndOtherDataIsRefused)
{
    ControlDropTarget target(lblListName);
    QSignalSpy labelDrops(&target, &ControlDropTarget::DragDrop);
    std::unique_ptr<QMimeData> mime(ControlDragData(picResizer));
    EXPECT_TRUE(dropAt(lblListName->mapTo(&window, QPoint(12, 4)), mime.get()));
    ASSERT_EQ(labelDrops.count(), 1);
    // The label point (12, 4) gives x = 12 × 15 = 180 twips.
    EXPECT_FLOAT_EQ(labelDrops[0][1].toFloat(), 180.0f);

    // Text is nobody's business here.
    QSignalSpy sliderDrops(slider, &WinControl::DragDrop);
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    // Text names no source, so dropAt must return false and the slider must emit nothing.
    EXPECT_FALSE(ControlDragSource(&text));
    EXPECT_FALSE(dropAt(slider->mapTo(&window, QPoint(100, 15)), &text));
    EXPECT_EQ(sliderDrops.count(), 0);
}

TEST_F(DragFixture, TheGridTellsFileDropsFromControlDrops)
{
    QSignalSpy files(grid, &cGrid::OLEDragDrop);
    QSignalSpy controls(grid, &WinControl::DragDrop);
    QMimeData dropped;
    // A file URL goes to OLEDragDrop and control data goes to DragDrop at the same point; each spy
    // must see exactly one.
    dropped.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/a.wav"))});
    const QPoint at = grid->mapTo(&window, QPoint(60, 60));
    EXPECT_TRUE(dropAt(at, &dropped));
    std::unique_ptr<QMimeData> mime(ControlDragData(picResizer));
    EXPECT_TRUE(dropAt(at, mime.get()));
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files[0][0].value<cDataObject>().Files(), QStringList{QStringLiteral("/music/a.wav")});
    ASSERT_EQ(controls.count(), 1);
    EXPECT_EQ(controls[0][0].value<QWidget*>(), picResizer);
}

TEST_F(DragFixture, StartingADragReturnsWhenItEnds)
{
    // The test desktop has no pointer to drag with: the drag ends at once,
    // and afterwards no data names the strip any more.
    std::unique_ptr<QMimeData> stale(ControlDragData(picResizer));
    ASSERT_EQ(ControlDragSource(stale.get()), picResizer) << "a drag's data names its source";
    StartControlDrag(picResizer);
    // The data object outlives the drag, yet it must no longer resolve to the strip.
    EXPECT_EQ(ControlDragSource(stale.get()), nullptr);
    StartControlDrag(nullptr); // nothing to drag: returns at once
    EXPECT_EQ(ControlDragSource(stale.get()), nullptr);
}

} // namespace
