// The tree: keyed nodes in order, children, lookups, selection events and
// in-place editing of captions.
#include "components/winctl/cImageList.h"
#include "components/winctl/cTreeView.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace app;

// Runs the support installer once during static initialisation, before any test starts; the stored
// flag is not read anywhere in this file.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// Each test gets a fresh tree from SetUp: "Items Lists" with the children Rock, Jazz and Pop (keys
// /main/<name>.flst, images 42 and 43), then "Audio CDs" with one child. That makes six nodes, and
// lists and cds are handles to the two top-level nodes.
struct TreeFixture : ::testing::Test {
    cTreeView tree;
    cTreeNode lists, cds;

    void SetUp() override
    {
        tree.resize(300, 400);
        // An empty cTreeNode as relative makes a top-level node. The two trailing numbers are the
        // image and the selected image, as the Image() and SelectedImage() checks show.
        lists = tree.Nodes().Add(cTreeNode(), cTreeView::tvwFirst, QStringLiteral("##MAINITEMS/main"),
                                 QStringLiteral("Items Lists"), 17, -1);
        for (const char* name : {"Rock", "Jazz", "Pop"})
            tree.Nodes().Add(lists, cTreeView::tvwChild, QStringLiteral("/main/%1.flst").arg(QLatin1String(name)),
                             QLatin1String(name), 42, 43);
        // tvwNext with an empty relative appends another top-level node after lists. The view
        // therefore shows "Items Lists" at index 0 and "Audio CDs" at index 1.
        cds = tree.Nodes().Add(cTreeNode(), cTreeView::tvwNext, QStringLiteral("##MAINCDSAudio CDs"),
                               QStringLiteral("Audio CDs"), 25, -1);
        tree.Nodes().Add(cds, cTreeView::tvwChild, QStringLiteral("##CD/dev/sr0"), QStringLiteral("sr"), 25, 25);
    }

    // Viewport coordinates of the centre of the node's row, for synthetic mouse events. The row
    // only has real geometry when it is shown, which is why the mouse tests show the tree and
    // expand lists first.
    QPoint centreOf(const cTreeNode& n) const { return tree.view()->visualItemRect(n.item()).center(); }

    // The editor commits from the event loop, and a handler's new edit
    // starts after that.
    static void settle()
    {
        // Several passes, since the deferred commit and any edit that a handler starts from inside
        // it each need their own turn of the event loop.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The open editor (a closed one may linger until it is deleted).
    QLineEdit* editor() const
    {
        // The editor is looked up afresh each time, because every edit can create a new one. The
        // first visible line edit wins, and nullptr means none is open.
        for (QLineEdit* line : tree.view()->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }
};

// Children().Item is 1-based: Item(1) is Rock, Item(3) is Pop, and Item(4), past the three
// children, gives a node that tests false. Nodes().Count() counts all six nodes at every depth.
TEST_F(TreeFixture, TopLevelNodesKeepTheOrderOfAddingAndChildrenFollowTheirParent)
{
    ASSERT_EQ(tree.view()->topLevelItemCount(), 2);
    EXPECT_EQ(tree.view()->topLevelItem(0)->text(0), QStringLiteral("Items Lists"));
    EXPECT_EQ(tree.view()->topLevelItem(1)->text(0), QStringLiteral("Audio CDs"));
    EXPECT_EQ(tree.Nodes().Count(), 6);
    EXPECT_EQ(lists.Children().Count(), 3);
    EXPECT_EQ(lists.Children().Item(1).Text(), QStringLiteral("Rock"));
    EXPECT_EQ(lists.Children().Item(3).Text(), QStringLiteral("Pop"));
    EXPECT_FALSE(lists.Children().Item(4));
    EXPECT_EQ(cds.Children().Item(1).Key(), QStringLiteral("##CD/dev/sr0"));
    EXPECT_EQ(lists.Children().Item(2).Parent(), lists);
    EXPECT_EQ(lists.Children().Item(2).Image(), 42);
    EXPECT_EQ(lists.Children().Item(2).SelectedImage(), 43);
}

// Nodes().Item(int) numbers every node in adding order across levels: 1 lists, 2 Rock, 3 Jazz, 4
// Pop, 5 cds, 6 the CD child. Numbers 0 and 7 fall outside and give no node.
TEST_F(TreeFixture, ItemFindsNodesByKeyAndByIndexInTheOrderOfAdding)
{
    EXPECT_EQ(tree.Nodes().Item(1), lists);
    EXPECT_EQ(tree.Nodes().Item(2).Text(), QStringLiteral("Rock"));
    EXPECT_EQ(tree.Nodes().Item(5), cds);
    EXPECT_EQ(tree.Nodes().Item(QStringLiteral("/main/Jazz.flst")).Text(), QStringLiteral("Jazz"));
    EXPECT_EQ(lists.Children().Item(QStringLiteral("/main/Pop.flst")).Text(), QStringLiteral("Pop"));
    // A key of another branch is not among these children.
    EXPECT_FALSE(lists.Children().Item(QStringLiteral("##CD/dev/sr0")));
    // A missing key gives no node; calls on it are skipped.
    cTreeNode missing = tree.Nodes().Item(QStringLiteral("/main/None.flst"));
    EXPECT_FALSE(missing);
    missing.setText(QStringLiteral("x"));
    missing.setSelected(true);
    EXPECT_EQ(missing.Text(), QString());
    EXPECT_FALSE(tree.Nodes().Item(0));
    EXPECT_FALSE(tree.Nodes().Item(7));
    // Keys are unique.
    EXPECT_FALSE(tree.Nodes().Add(lists, cTreeView::tvwChild, QStringLiteral("/main/Rock.flst"),
                                  QStringLiteral("again")));
    // The refused Add returns no node and adds nothing, so the count stays at 6.
    EXPECT_EQ(tree.Nodes().Count(), 6);
}

TEST_F(TreeFixture, ANewKeyKeepsTheNodeAndRemoveForgetsItsKeys)
{
    cTreeNode jazz = tree.Nodes().Item(QStringLiteral("/main/Jazz.flst"));
    // setKey moves the lookup entry, so the new key finds the same node and the old key finds
    // nothing.
    jazz.setKey(QStringLiteral("/main/Blues.flst"));
    EXPECT_EQ(tree.Nodes().Item(QStringLiteral("/main/Blues.flst")), jazz);
    EXPECT_FALSE(tree.Nodes().Item(QStringLiteral("/main/Jazz.flst")));
    jazz.setKey(QStringLiteral("/main/Rock.flst")); // taken: refused
    EXPECT_EQ(jazz.Key(), QStringLiteral("/main/Blues.flst"));

    // After Remove the handle tests false, and later calls on it, such as setBold, do nothing.
    jazz.Remove();
    EXPECT_FALSE(jazz); // the handle is safe to keep
    jazz.setBold(true);
    EXPECT_EQ(lists.Children().Count(), 2);
    EXPECT_EQ(tree.Nodes().Count(), 5);
    EXPECT_FALSE(tree.Nodes().Item(QStringLiteral("/main/Blues.flst")));
    // With Jazz gone the numbering closes up, so Pop moves from index 4 to 3.
    EXPECT_EQ(tree.Nodes().Item(3).Text(), QStringLiteral("Pop"));

    // Removing a parent also removes its two remaining children, so 5 - 3 leaves 2 nodes: cds and
    // its child.
    lists.Remove(); // with its children
    EXPECT_EQ(tree.Nodes().Count(), 2);
    EXPECT_FALSE(tree.Nodes().Item(QStringLiteral("/main/Pop.flst")));
    tree.Nodes().Clear();
    EXPECT_EQ(tree.Nodes().Count(), 0);
    // Clear empties the tree and also turns the handles kept earlier false.
    EXPECT_FALSE(cds);
}

// With a child as relative, each relationship places the new node among that child's siblings.
// tvwPrevious goes right before Pop, tvwFirst goes to the front of the list, and tvwNext goes
// right after Pop.
TEST_F(TreeFixture, SiblingRelationshipsPlaceNodesAroundTheirRelative)
{
    cTreeNode pop = tree.Nodes().Item(QStringLiteral("/main/Pop.flst"));
    tree.Nodes().Add(pop, cTreeView::tvwPrevious, QStringLiteral("k1"), QStringLiteral("before Pop"));
    tree.Nodes().Add(pop, cTreeView::tvwFirst, QStringLiteral("k2"), QStringLiteral("first"));
    tree.Nodes().Add(pop, cTreeView::tvwNext, QStringLiteral("k3"), QStringLiteral("after Pop"));
    QStringList order;
    for (int i = 1; i <= lists.Children().Count(); ++i)
        order << lists.Children().Item(i).Text();
    EXPECT_EQ(order, (QStringList{"first", "Rock", "Jazz", "before Pop", "Pop", "after Pop"}));
}

TEST_F(TreeFixture, AClickRaisesNodeClickAndKeysRaiseSelectionChange)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    lists.setExpanded(true);
    EXPECT_TRUE(lists.Expanded());
    QSignalSpy clicks(&tree, &cTreeView::NodeClick);
    QSignalSpy changes(&tree, &cTreeView::SelectionChange);
    const cTreeNode jazz = tree.Nodes().Item(QStringLiteral("/main/Jazz.flst"));

    // A mouse click selects the node and raises NodeClick with the node as its first argument. It
    // does not raise SelectionChange.
    QTest::mouseClick(tree.view()->viewport(), Qt::LeftButton, {}, centreOf(jazz));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.last()[0].value<cTreeNode>(), jazz);
    EXPECT_EQ(tree.SelectedNode(), jazz);
    EXPECT_EQ(changes.count(), 0);

    // Down moves from Jazz to Pop and raises SelectionChange, whose second argument is the new
    // node. NodeClick is not raised.
    QTest::keyClick(tree.view(), Qt::Key_Down);
    EXPECT_EQ(tree.SelectedNode().Text(), QStringLiteral("Pop"));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.last()[1].value<cTreeNode>().Text(), QStringLiteral("Pop"));

    // Selecting by code: the node is current, no click.
    lists.setSelected(true);
    EXPECT_EQ(tree.SelectedNode(), lists);
    EXPECT_TRUE(lists.Selected());
    EXPECT_EQ(clicks.count(), 1);
    // Unmarking takes the highlight away; the node is still the one the
    // code that runs next finds selected.
    const int changesBefore = int(changes.count());
    // setSelected(false) clears Selected() only. SelectedNode() still returns lists, and no
    // SelectionChange is raised.
    lists.setSelected(false);
    EXPECT_FALSE(lists.Selected());
    EXPECT_EQ(tree.SelectedNode(), lists);
    EXPECT_EQ(changes.count(), changesBefore);
    lists.setSelected(true);
    EXPECT_TRUE(lists.Selected());
}

TEST_F(TreeFixture, BoldAndIconsFollowTheNode)
{
    cImageList images;
    // Every index from 0 to 43 gets its own shade of red (i * 5), so red 210 shows image 42 and
    // red 215 shows image 43.
    for (int i = 0; i <= 43; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor(i * 5, 0, 0));
        images.SetImage(i, QIcon(p));
    }
    // The list is set after the nodes exist, yet the indexes they already hold take effect. The
    // Normal icon mode shows Image 42 and the Selected mode shows SelectedImage 43.
    tree.setImageList(&images);
    const cTreeNode rock = lists.Children().Item(1);
    EXPECT_EQ(rock.item()->icon(0).pixmap(16, QIcon::Normal).toImage().pixelColor(1, 1), QColor(42 * 5, 0, 0));
    EXPECT_EQ(rock.item()->icon(0).pixmap(16, QIcon::Selected).toImage().pixelColor(1, 1), QColor(43 * 5, 0, 0));
    // setBold needs a non-const handle, so a copy is made. It acts on the same node, as the checks
    // on rock then show.
    cTreeNode(rock).setBold(true);
    EXPECT_TRUE(rock.Bold());
    EXPECT_TRUE(rock.item()->font(0).bold());
}

TEST_F(TreeFixture, LabelEditAsksAfterLabelEditWhichMayCancel)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    lists.setExpanded(true);
    cTreeNode rock = lists.Children().Item(1);

    // Without LabelEdit no editing starts.
    rock.StartLabelEdit();
    // StartLabelEdit does nothing while LabelEdit is off.
    EXPECT_EQ(editor(), nullptr);

    tree.setLabelEdit(true);
    QStringList asked;
    QObject::connect(&tree, &cTreeView::AfterLabelEdit,
                     [&](cTreeNode node, const QString& newText, int& cancel) {
                         asked << node.Text() + QStringLiteral(" -> ") + newText;
                         // Setting cancel rejects an empty caption or one with a slash, and the
                         // old caption stays.
                         if (newText.isEmpty() || newText.contains(QLatin1Char('/')))
                             cancel = 1;
                     });
    // Opens the editor, types the text and commits with Return. settle() then lets the commit and
    // the handler finish before the checks.
    auto edit = [&](const QString& text) {
        rock.StartLabelEdit();
        QLineEdit* line = editor();
        EXPECT_NE(line, nullptr);
        // Returning avoids using a null editor; EXPECT_NE has already recorded the failure.
        if (!line)
            return;
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    };

    edit(QStringLiteral("Hard/Rock"));
    // Both entries in asked start with "Rock", so the handler sees the old caption in node.Text().
    // The new text arrives only as an argument and is applied after the handler returns without
    // cancelling.
    EXPECT_EQ(rock.Text(), QStringLiteral("Rock")); // cancelled
    edit(QStringLiteral("Hard Rock"));
    EXPECT_EQ(rock.Text(), QStringLiteral("Hard Rock"));
    EXPECT_EQ(asked, (QStringList{"Rock -> Hard/Rock", "Rock -> Hard Rock"}));
}

TEST_F(TreeFixture, AHandlerMayStartEditingAgainWhileCancelling)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    lists.setExpanded(true);
    tree.setLabelEdit(true);
    cTreeNode pop = lists.Children().Item(3);
    int asked = 0;
    QObject::connect(&tree, &cTreeView::AfterLabelEdit, [&](cTreeNode node, const QString& text, int& cancel) {
        ++asked;
        if (text.isEmpty()) {
            // The new edit is started from inside AfterLabelEdit, while the current edit is still
            // ending.
            node.StartLabelEdit(); // as the list rename does for an empty name
            cancel = 1;
        }
    });
    pop.StartLabelEdit();
    ASSERT_NE(editor(), nullptr);
    // An empty text makes the handler cancel and reopen the editor.
    editor()->clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(pop.Text(), QStringLiteral("Pop"));
    QLineEdit* again = editor();
    ASSERT_NE(again, nullptr); // a fresh editor is open
    EXPECT_TRUE(again->isVisible());
    again->setText(QStringLiteral("Pop Hits"));
    QTest::keyClick(again, Qt::Key_Return);
    settle();
    EXPECT_EQ(pop.Text(), QStringLiteral("Pop Hits"));
    // Exactly two calls: one for the empty text and one for "Pop Hits". Reopening the editor
    // raised no call of its own.
    EXPECT_EQ(asked, 2);
}

} // namespace

namespace {

// A press on a node that does not end as a click there (the pointer slid
// off, or went on over other nodes) still opens the pressed node: the tree
// never shows a node selected that no handler was told about.
TEST_F(TreeFixture, APressThatDoesNotEndAsAClickStillReportsThePressedNode)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    lists.setExpanded(true);
    QSignalSpy clicks(&tree, &cTreeView::NodeClick);
    QSignalSpy changes(&tree, &cTreeView::SelectionChange);
    const cTreeNode jazz = lists.Children().Item(2);
    const cTreeNode pop = lists.Children().Item(3);
    QWidget* viewport = tree.view()->viewport();

    // Press on Jazz, slide over Pop with the button down, let go there.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(jazz));
    // Built by hand so that the move carries the held left button (the buttons argument) while no
    // button changes state.
    QMouseEvent move(QEvent::MouseMove, centreOf(pop), viewport->mapToGlobal(centreOf(pop)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(pop));
    settle();
    // Releasing over Pop does not select it. The pressed node, Jazz, is selected and reported by
    // one NodeClick.
    EXPECT_EQ(tree.SelectedNode(), jazz); // no selection by dragging
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.last()[0].value<cTreeNode>(), jazz);

    // Press on Pop, let go below the last node.
    const QPoint below(centreOf(pop).x(), viewport->height() - 2);
    ASSERT_FALSE(tree.view()->itemAt(below));
    QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(pop));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    settle();
    // A release off every row still selects the pressed node, Pop, and raises a second NodeClick.
    EXPECT_EQ(tree.SelectedNode(), pop);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.last()[0].value<cTreeNode>(), pop);

    // An ordinary click still gives exactly one NodeClick.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(jazz));
    settle();
    EXPECT_EQ(clicks.count(), 3);
    // None of the three mouse gestures raised SelectionChange.
    EXPECT_EQ(changes.count(), 0);
}

// The list rename: the handler first leaves the selection, re-keys the node
// and opens it again, all while the edit is ending.
TEST_F(TreeFixture, ARenameHandlerMayDeselectRekeyAndReselectTheNode)
{
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    lists.setExpanded(true);
    tree.setLabelEdit(true);
    cTreeNode rock = lists.Children().Item(1);
    // Rock starts selected, so SelectedNode() inside the handler is the node being renamed.
    rock.setSelected(true);
    int asked = 0;
    QObject::connect(&tree, &cTreeView::AfterLabelEdit, [&](cTreeNode node, const QString& text, int&) {
        ++asked;
        tree.SelectedNode().setSelected(false);
        EXPECT_EQ(tree.SelectedNode(), node); // still reported after the unmarking
        // text is the proposed "Stone", so the key becomes /main/Stone.flst before the caption is
        // applied.
        node.setKey(QStringLiteral("/main/%1.flst").arg(text));
        node.setSelected(true);
    });
    rock.StartLabelEdit();
    ASSERT_NE(editor(), nullptr);
    editor()->setText(QStringLiteral("Stone"));
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rock.Text(), QStringLiteral("Stone"));
    EXPECT_EQ(tree.Nodes().Item(QStringLiteral("/main/Stone.flst")), rock);
    EXPECT_EQ(tree.SelectedNode(), rock);
    // After the commit no editor stays open, since this handler does not reopen one.
    EXPECT_EQ(editor(), nullptr);
}

} // namespace
