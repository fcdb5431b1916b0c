// The list-properties window on the real main window and real list files:
// renaming a list, the refusals, a drive, a failing rename, the node it was
// opened for, and the folder link.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "base/lists/TreeNodeKey.h"
#include "components/winctl/cBalloonTip.h"
#include "components/winctl/cStatusBar.h"
#include "PropsFixture.h"
#include "support/PermissionsBind.h"
#include "support/RecordingShell.h"

using namespace app;
using namespace propstest;

namespace {

// Fixture with two lists on disk; nodeA and nodeB keep following their nodes through renames, as
// the key and text checks in the tests show.
class ListPropertiesTest : public PropsTest {
protected:
    // Lists "A" (one item) and "B" (empty); "A" is open.
    class frmMain& loadTwo()
    {
        writeList("A", record(wav("a.wav", 1)));
        writeList("B", "");
        auto& w = loadMain();
        // Nodes are looked up by key, the list file's full path; if that finds nothing, the
        // children are matched by text, with A taken as nodeA and any other as nodeB.
        nodeA = w.listsRoot().Children().Item(listsFolder() + "A.flst");
        nodeB = w.listsRoot().Children().Item(listsFolder() + "B.flst");
        if (!nodeA) // the tree lists the files in the folder's order
            for (int i = 1; i <= w.listsRoot().Children().Count(); ++i) {
                const cTreeNode n = w.listsRoot().Children().Item(i);
                (n.Text() == "A" ? nodeA : nodeB) = n;
            }
        // Clicking A opens it, so A is the open list that the main window's label names.
        w.cTreeView1_NodeClick(nodeA);
        return w;
    }

    // "Items List Properties" on the node, as the command runs it.
    class g_frmDirProperties& properties(class frmMain& w, const cTreeNode& node)
    {
        // ShowListProperties shows the window without blocking; the window is then reached through
        // g_frmDirProperties().
        w.ShowListProperties(node);
        return g_frmDirProperties();
    }

    cTreeNode nodeA, nodeB;
};

TEST_F(ListPropertiesTest, RenamingMovesTheFileAndTheNextSaveGoesThere)
{
    auto& w = loadTwo();
    const QString oldPath = listsFolder() + "A.flst";
    const QString newPath = listsFolder() + "Road trip.flst";
    const QByteArray content = readBytes(oldPath);
    auto& p = properties(w, nodeA);
    ASSERT_TRUE(p.isVisible());
    EXPECT_FALSE(p.IsModal()) << "the window does not block the main window";
    EXPECT_EQ(p.Caption(), "Items List Properties");
    EXPECT_EQ(p.txtFolderName->text(), "A");
    EXPECT_TRUE(p.txtFolderName->isEnabled());
    EXPECT_TRUE(p.bEditFolderName);
    // The contents label matches the status bar's panel text for the open list, which holds one
    // item.
    EXPECT_EQ(p.lblContain->text(), w.cStatusBar1->PanelText("Items List Properties"));
    EXPECT_TRUE(p.lblContain->text().startsWith("1 Items, "));
    EXPECT_EQ(p.txtPath->toPlainText(), oldPath);

    // Blanks around the name are trimmed, so the file becomes "Road trip.flst".
    p.txtFolderName->setText("  Road trip ");
    p.cmdOk->click();
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_FALSE(QFile::exists(oldPath));
    EXPECT_EQ(readBytes(newPath), content) << "the file is moved, not rewritten";
    // The node's key becomes the new path and its text the new name; the list label and the tree
    // selection follow.
    EXPECT_EQ(nodeA.Key(), newPath);
    EXPECT_EQ(nodeA.Text(), "Road trip");
    EXPECT_EQ(w.lblListName->text(), "Road trip");
    EXPECT_EQ(w.cTreeView1->SelectedNode(), nodeA);

    // The next change of the open list is saved into the new file.
    w.MarkAllItems(false);
    // MarkAllItems writes the open list into the new file only, and the old path is not created
    // again.
    EXPECT_FALSE(QFile::exists(oldPath));
    EXPECT_TRUE(stored(newPath, 1, "Inc") == "0");
}

TEST_F(ListPropertiesTest, RefusedNamesKeepTheWindowOpenAndChangeNothing)
{
    testsupport::ScriptedMessages boxes;
    auto& w = loadTwo();
    // The empty-name and illegal-name messages end with 42 spaces.
    const QString blanks42(42, ' ');
    struct Case {
        QString typed;
        QString message;
        QString boxAfter;
        bool balloon;
    } cases[] = {
        {"", "Empty Item Name." + blanks42, "", false},
        {"    ", "Empty Item Name." + blanks42, "", false},
        {" a/b ", "Illegal Item Name." + blanks42, "a/b", true}, // pasted: typing it is swallowed
        {"x\"y", "Illegal Item Name." + blanks42, "x\"y", true},
        {"B", "Folder name already exists, please select a different name.", "B", false},
        {"b", "Folder name already exists, please select a different name.", "b", false},
    };
    auto& p = properties(w, nodeA);
    // Each case queues one OK; afterwards the field shows the typed name trimmed, blanks-only
    // names become empty, and "b" is refused like "B".
    for (const Case& c : cases) {
        boxes.answer(MsgResult::OK);
        p.txtFolderName->setText(c.typed);
        QWidget* balloonBefore = cBalloonTip::lastShownTarget();
        p.cmdOk->click();
        EXPECT_EQ(boxes.last().text, c.message) << c.typed.toStdString();
        EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
        EXPECT_EQ(p.txtFolderName->text(), c.boxAfter);
        EXPECT_TRUE(p.IsLoaded() && p.isVisible()) << c.typed.toStdString();
        // balloonBefore keeps cases independent: where no balloon is expected, the last balloon
        // target must be unchanged.
        EXPECT_EQ(cBalloonTip::lastShownTarget(), c.balloon ? p.txtFolderName : balloonBefore);
    }
    EXPECT_EQ(boxes.count(), int(std::size(cases)));
    EXPECT_EQ(nodeA.Key(), listsFolder() + "A.flst");
    EXPECT_EQ(nodeA.Text(), "A");
    EXPECT_TRUE(QFile::exists(listsFolder() + "A.flst"));
    // Exactly the two list files remain.
    EXPECT_EQ(QDir(listsFolder()).entryList(QDir::Files).size(), 2);

    // Typing a refused character is swallowed with the balloon.
    p.txtFolderName->clear();
    p.show();
    p.txtFolderName->setFocus();
    QTest::keyClicks(p.txtFolderName, "c:d");
    EXPECT_EQ(p.txtFolderName->text(), "cd");

    // The caption itself: OK (Enter) closes and renames nothing; so does Cancel.
    p.txtFolderName->setText("A");
    // Return with the unchanged name A closes the window without renaming.
    QTest::keyClick(p.txtFolderName, Qt::Key_Return);
    EXPECT_FALSE(p.IsLoaded());
    // A second window on the same node; Cancel closes it and drops the name Other.
    auto& again = properties(w, nodeA);
    again.txtFolderName->setText("Other");
    again.cmdCancel->click();
    EXPECT_FALSE(again.IsLoaded());
    EXPECT_EQ(nodeA.Text(), "A");
    EXPECT_TRUE(QFile::exists(listsFolder() + "A.flst"));
}

TEST_F(ListPropertiesTest, ADriveChangesItsCaptionOnly)
{
    // FakeDrives supplies one drive, /dev/sr7, which appears as the first child of cdRoot.
    mainwintest::FakeDrives drives({"/dev/sr7"});
    auto& w = loadTwo();
    const cTreeNode drive = w.cdRoot().Children().Item(1);
    ASSERT_TRUE(drive);
    const QStringList files = QDir(listsFolder()).entryList(QDir::Files);
    auto& p = properties(w, drive);
    EXPECT_EQ(p.txtPath->toPlainText(), DriveNodeKey("/dev/sr7"));
    p.txtFolderName->setText("My Disc");
    p.cmdOk->click();
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_EQ(drive.Text(), "My Disc");
    EXPECT_EQ(drive.Key(), DriveNodeKey("/dev/sr7"));
    EXPECT_EQ(QDir(listsFolder()).entryList(QDir::Files), files);
    EXPECT_EQ(w.lblListName->text(), "A") << "the label names the open list, not the drive";

    // The drive's folder link opens nothing.
    testenv::RecordingShell shell;
    auto& again = properties(w, drive);
    again.lblOpenDestinationDestinationFolder_Click();
    EXPECT_TRUE(shell.opened().empty());
    again.cmdCancel->click();
}

TEST_F(ListPropertiesTest, AFailedRenameIsReportedAndKeepsTheOldState)
{
    testsupport::ScriptedMessages boxes;
    auto& w = loadTwo();
    const QString oldPath = listsFolder() + "A.flst";
    auto& p = properties(w, nodeA);
    // PermissionsBind must be active, or the test stops and gives its reason.
    testenv::PermissionsBind bind;
    ASSERT_TRUE(bind.active()) << bind.why().toStdString();
    const auto mode = QFile::permissions(listsFolder());
    // With only read and execute for the owner, no file can be renamed inside the folder.
    ASSERT_TRUE(QFile::setPermissions(listsFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    boxes.answer(MsgResult::OK);
    p.txtFolderName->setText("New name");
    p.cmdOk->click();
    // Permissions are restored right after the click so that later steps and cleanup can write the
    // folder.
    QFile::setPermissions(listsFolder(), mode);

    ASSERT_EQ(boxes.count(), 1);
    // The message ends with the QFile error number in parentheses, a period and 28 spaces; that
    // number must be QFileDevice::RenameError.
    const QRegularExpression shape("^.+ \\((\\d+)\\)\\. {28}$");
    const auto match = shape.match(boxes.last().text);
    EXPECT_TRUE(match.hasMatch()) << boxes.last().text.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), int(QFileDevice::RenameError));
    EXPECT_TRUE(p.IsLoaded()) << "the window stays for another name";
    EXPECT_TRUE(QFile::exists(oldPath));
    EXPECT_FALSE(QFile::exists(listsFolder() + "New name.flst"));
    EXPECT_EQ(nodeA.Key(), oldPath);
    EXPECT_EQ(nodeA.Text(), "A");
    EXPECT_EQ(w.lblListName->text(), "A");
    p.cmdCancel->click();
}

// The window keeps the node it was opened for: after the user opens B, OK still renames A, and B's
// file, node and the list label stay as they were.
TEST_F(ListPropertiesTest, OkRenamesTheNodeItWasOpenedFor)
{
    auto& w = loadTwo();
    auto& p = properties(w, nodeA);
    // The window does not block: the user opens list B meanwhile.
    w.cTreeView1_NodeClick(nodeB);
    ASSERT_EQ(w.cTreeView1->SelectedNode(), nodeB);
    p.txtFolderName->setText("A2");
    p.cmdOk->click();
    EXPECT_EQ(nodeA.Key(), listsFolder() + "A2.flst");
    EXPECT_EQ(nodeA.Text(), "A2");
    EXPECT_TRUE(QFile::exists(listsFolder() + "A2.flst"));
    EXPECT_EQ(nodeB.Key(), listsFolder() + "B.flst");
    EXPECT_EQ(nodeB.Text(), "B");
    EXPECT_TRUE(QFile::exists(listsFolder() + "B.flst"));
    EXPECT_EQ(w.lblListName->text(), "B");

    // Once its node is gone, OK renames nothing.
    auto& q = properties(w, nodeB);
    // B's window is open when B is removed from the tree; OK then closes the window without
    // creating Gone.flst or touching B.flst.
    w.cTreeView1_NodeClick(nodeA);
    cTreeNode(nodeB).Remove();
    q.txtFolderName->setText("Gone");
    q.cmdOk->click();
    EXPECT_FALSE(q.IsLoaded());
    EXPECT_FALSE(QFile::exists(listsFolder() + "Gone.flst"));
    EXPECT_TRUE(QFile::exists(listsFolder() + "B.flst"));
    EXPECT_EQ(nodeA.Text(), "A2");
}

TEST_F(ListPropertiesTest, TheFolderLinkOpensTheListsFolder)
{
    testsupport::ScriptedMessages boxes;
    testenv::RecordingShell shell;
    auto& w = loadTwo();
    auto& p = properties(w, nodeA);
    p.lblOpenDestinationDestinationFolder_Click();
    // The folder exists, so it opens without any box.
    EXPECT_EQ(shell.openedTargets(), QStringList{listsFolder()});
    EXPECT_EQ(boxes.count(), 0);
    p.cmdCancel->click();

    // The lists root names the lists folder; a missing folder is offered for
    // creation: No leaves it, Yes makes and opens it.
    const QString folder = testenv::freshDir("elsewhere") + "/Lists/";
    // The arguments are caption, an empty field and a key; no tree node carries this key, so no
    // window loads.
    ShowDirProperties({QStringLiteral("Items Lists"), QString(), ListsRootKey(folder)});
    // No node carries that key: nothing opens.
    EXPECT_FALSE(g_frmDirProperties().IsLoaded());
    cTreeNode root = w.listsRoot();
    const QString rootKey = root.Key();
    // The lists root's key is pointed at a folder that does not exist yet and is restored at the
    // end, so the root has its key back after the test.
    root.setKey(ListsRootKey(folder));
    ShowDirProperties({root.Text(), QString(), root.Key()});
    auto& r = g_frmDirProperties();
    ASSERT_TRUE(r.IsLoaded());
    // The question is compared exactly, 44 spaces before the line breaks included.
    const QString question = "The folder " + folder + " does not exist." + QString(44, ' ')
        + "\r\n\r\nWould you like to create it?";
    boxes.answer(MsgResult::No);
    // With No the folder is still missing and nothing opens.
    r.lblOpenDestinationDestinationFolder_Click();
    EXPECT_EQ(boxes.last().text, question);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_FALSE(QDir(folder).exists());
    boxes.answer(MsgResult::Yes);
    // With Yes the folder is created and opened; the shell saw the lists folder first, then this
    // one.
    r.lblOpenDestinationDestinationFolder_Click();
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(shell.openedTargets(), (QStringList{listsFolder(), folder}));
    r.cmdCancel->click();
    root.setKey(rootKey);
}

} // namespace
