// The command dispatcher over the real main window: the frame (preview stop,
// command, tail), the list gate, the list, row, program and help commands,
// and the launches, with recorders for the list operations, the tool windows,
// the desktop and started programs.
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include "MainWindowFixture.h"
#include "Recorders.h"
#include "base/common/RegistryRoutines.h"
#include "base/lists/TreeNodeKey.h"
#include "base/mainwindow/CommandRules.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cStatusBar.h"
#include "gui/common/frmAbout.h"
#include "gui/common/g_frmNotes.h"
#include "gui/jobs/JobWindow.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/mainwindow/PropertiesLaunch.h"
#include "gui/lists/g_frmDirProperties.h"
#include "components/winctl/cToolbar.h"
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include "support/ModalDriver.h"
#include "support/PermissionsBind.h"
#include "support/TestEnv.h"
#include "support/RecordingShell.h"
#include "support/RecordingStarter.h"
#include "support/ScriptedDialogs.h"

using namespace app;
using namespace mainwintest;

namespace {

// Builds a string of n spaces. The refusal texts checked below end in runs of spaces of different
// lengths (40, 29, 55, 20, 18), so the expected strings are built with this helper and compared
// exactly, trailing spaces included.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Fixture over the real main window. Each test loads the window through load(), drives it by menu
// key or menu index, and checks what the recorders saw. The recorders are the list operations, the
// scripted message boxes, the tool launches, the shell and the program starter.
class DispatcherTest : public MainWindowTest {
protected:
    // The base set-up runs first, because listsFolder() and makeFile come from it.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Two list files exist before the window loads, so the lists root starts with exactly two
        // children, A then B. ListCommandsOnRootsDrivesAndLists checks that count of 2, and the
        // gate table relies on A being the first list under the root.
        makeFile(listsFolder() + "A.flst");
        makeFile(listsFolder() + "B.flst");
    }

    // The main window with one drive, recorders installed.
    class app::frmMain& load()
    {
        // The fake drive set is made before the window loads. This lets the window's tree hold a
        // node for "/dev/sr0", which drive() finds by DriveNodeKey.
        m_drives = std::make_unique<FakeDrives>(QStringList{"/dev/sr0"});
        auto& w = loadMain();
        // The recording list operations are bound to the loaded window. From here on, ops().calls
        // lists StopPreview, GetFileInfoToGridInfo and the list commands in the order the
        // dispatcher runs them.
        m_ops = std::make_unique<RecordingListOperations>(w);
        return w;
    }
    // Lists are keyed by their full path, so the name given here must include the ".flst" suffix.
    cTreeNode list(const char* name) { return frmMain().cTreeView1->Nodes().Item(listsFolder() + name); }
    cTreeNode drive() { return frmMain().cTreeView1->Nodes().Item(DriveNodeKey("/dev/sr0")); }
    // Opens a node as a click does. The fake drive holds no disc, so opening
    // it answers the "no CD" box.
    void open(const cTreeNode& node)
    {
        // A click selects the node in the tree before the window hears of it.
        if (node)
            cTreeNode(node).setSelected(true);
        // Drive nodes have keys beginning "##CD". Opening one shows the "no CD" box, so an OK
        // answer is queued before the click. The shown boxes are then cleared, so each test counts
        // only the boxes its own command raises.
        if (node.Key().startsWith(QLatin1String("##CD"))) {
            boxes.answer(MsgResult::OK);
            frmMain().cTreeView1_NodeClick(node);
            boxes.clearShown();
            return;
        }
        frmMain().cTreeView1_NodeClick(node);
    }

    // The reference is valid only between load() and TearDown, which resets the pointer.
    RecordingListOperations& ops() { return *m_ops; }
    // Each answer queued with answer() is used by the next box shown. shown(), last() and count()
    // report the boxes shown so far.
    testsupport::ScriptedMessages boxes;
    // keys collects the key of each tool the dispatcher launches. make can supply the window, and
    // passOn lets the real tool window open, as the launch tests below use it.
    RecordingToolWindows tools;
    // Records the targets opened through the desktop shell. setAnswer(false) makes each open fail.
    testenv::RecordingShell shell;
    // Records each program start with its program and arguments. setAnswer(false) makes each start
    // fail.
    testenv::RecordingStarter starter;

    // The list-operation recorder refers to the window, so it is dropped before the base teardown.
    // The fake drives are dropped only after it, so the drive stays in place for the whole window
    // teardown.
    void TearDown() override
    {
        m_ops.reset();
        MainWindowTest::TearDown();
        m_drives.reset();
    }

private:
    // Owned here so that the order of release in TearDown can be controlled.
    std::unique_ptr<FakeDrives> m_drives;
    std::unique_ptr<RecordingListOperations> m_ops;
};

// --- the frame ------------------------------------------------------------------------

TEST_F(DispatcherTest, EveryRunStopsThePreviewItemZeroEndsThereOtherKeysEndWithTheTail)
{
    // All of these cases use one window, and the call log is cleared between them.
    auto& w = load();
    // Counts every CommandDispatched signal. Each signal carries the key of the run as its first
    // argument.
    QSignalSpy dispatched(&w, &frmMain::CommandDispatched);

    // Index 0 is a special case. It only stops the preview: no key is dispatched and
    // GetFileInfoToGridInfo does not run.
    emit w.m_cMenu->Click(0);
    EXPECT_EQ(ops().calls, QStringList{"StopPreview"}) << "item 0: no command, no tail";
    EXPECT_EQ(dispatched.count(), 0);

    ops().calls.clear();
    // An unknown key still goes through the frame: the preview stop, then the tail.
    w.m_cMenu_Click("No Such Command");
    // The spy is emptied here, so the count below refers only to the out-of-range index.
    dispatched.clear();
    EXPECT_EQ(ops().calls, (QStringList{"StopPreview", "GetFileInfoToGridInfo"}));

    // A number that names no item: the key stays empty, the tail runs.
    ops().calls.clear();
    // Count() + 5 lies past every item. The dispatcher still runs and sends an empty key.
    emit w.m_cMenu->Click(w.m_cMenu->Count() + 5);
    EXPECT_EQ(ops().calls, (QStringList{"StopPreview", "GetFileInfoToGridInfo"}));
    ASSERT_EQ(dispatched.count(), 1);
    // The dispatched key is the empty string, not a missing value.
    EXPECT_EQ(dispatched.at(0).at(0).toString(), "");

    // Keys without a command of their own: only the tail.
    for (const char* key : {"Add Directories", "Burn From List", "Burn From Files", "Live Update"}) {
        ops().calls.clear();
        w.m_cMenu_Click(key);
        EXPECT_EQ(ops().calls, (QStringList{"StopPreview", "GetFileInfoToGridInfo"})) << key;
    }
    // None of the no-op keys above shows a box or launches a tool.
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(tools.keys.isEmpty());
}

// --- the list gate --------------------------------------------------------------------------

TEST_F(DispatcherTest, GateTable)
{
    // One row per gate decision. The fields give the command key, the node opened first, the grid
    // rows and marked rows, the refusal text, the node expected afterwards and whether the tool
    // launched.
    struct Case {
        const char* key;
        const char* node;   // "lists", "cds", "A", "drive", "none"
        int rows;
        int marked;
        QString message;    // empty: none
        const char* selectedAfter; // node key expected afterwards ("" = unchanged)
        bool launched;
    };
    // The generic refusal used for Audio Converter and ACM Converter when no list is selected. The
    // last check in this test expects it again.
    const QString selectList = "Select the Items List." + blanks(40);
    const QString firstList = "A";
    // Reading the table: a root selection refuses and then selects a node, the first list for the
    // lists root or the drive for the CD root and the Ripper. Every tool refuses when no row is
    // marked, and the Joiner also refuses with only one marked row. The Ripper needs the drive. A
    // launch shows no box and leaves the selection where it was.
    const Case cases[] = {
        {"Audio Converter", "lists", 0, 0, selectList, "A", false},
        {"ACM Converter", "lists", 0, 0, selectList, "A", false},
        {"Audio Converter", "cds", 0, 0, selectList, "drive", false},
        {"Audio CD Ripper", "lists", 0, 0, "Select the Items List of the CD." + blanks(40), "A", false},
        {"Audio CD Ripper", "A", 3, 3, "Select the the Audio CD device to rip from." + blanks(40), "drive", false},
        {"Audio CD Ripper", "drive", 0, 0, "Mark the items to rip." + blanks(29), "", false},
        {"Audio CD Ripper", "drive", 2, 1, "", "", true},
        {"Audio Converter", "A", 2, 0, "Mark the items to convert." + blanks(29), "", false},
        {"MP3 CD Maker", "A", 2, 0, "Mark the items to burn." + blanks(29), "", false},
        {"WMA CD Maker", "A", 2, 0, "Mark the items to burn." + blanks(29), "", false},
        {"Audio CD Maker", "A", 2, 0, "Mark the items to burn." + blanks(29), "", false},
        {"Audio Splitter", "A", 2, 0, "Mark the items to split." + blanks(29), "", false},
        {"Audio Analyser", "A", 2, 0, "Mark the item to edit." + blanks(29), "", false},
        {"Audio Joiner", "A", 2, 0, "Mark the items to join." + blanks(29), "", false},
        {"Audio Joiner", "A", 2, 1, "Nothing to join." + blanks(55) + "\r\n\r\n", "", false},
        {"Audio Joiner", "A", 2, 2, "", "", true},
        {"Audio Converter", "A", 3, 1, "", "", true},
        {"Audio CD Maker", "drive", 2, 2, "", "", true},
        {"Audio Splitter", "A", 1, 1, "", "", true},
        {"Audio Analyser", "A", 1, 1, "", "", true},
    };
    // One window serves every case, so each case resets the recorders and the grid before it runs.
    auto& w = load();
    for (const Case& c : cases) {
        // The trace names the key, the node and the row counts, so a failure points at its row in
        // the table.
        SCOPED_TRACE(QStringLiteral("%1 on %2, %3 rows, %4 marked").arg(c.key, c.node).arg(c.rows).arg(c.marked).toStdString());
        const QString node = QString::fromLatin1(c.node);
        // The node is opened as a click would open it. A drive opened this way has already had its
        // "no CD" box answered and cleared.
        if (node == "lists")
            open(w.listsRoot());
        else if (node == "cds")
            open(w.cdRoot());
        else if (node == "A")
            open(list("A.flst"));
        else if (node == "drive")
            open(drive());
        else
            cTreeNode(w.cTreeView1->SelectedNode()).setSelected(false);
        // The rows are named song1.mp3 onward, and the first `marked` of them are marked. For
        // example, rows 3 and marked 1 gives marks {true, false, false}.
        QStringList names;
        QList<bool> marks;
        for (int i = 0; i < c.rows; ++i) {
            names << QStringLiteral("song%1.mp3").arg(i + 1);
            marks << (i < c.marked);
        }
        // The grid is filled after the node is opened, so the rows under test are the ones the
        // gate sees.
        fillRows(*w.cGrid1, names, marks);
        // The selection is captured after the open, so "unchanged" means the node this case
        // opened.
        const QString before = w.cTreeView1->SelectedNode().Key();
        boxes.clearShown();
        tools.keys.clear();
        ops().calls.clear();
        // A refusal that opens the (empty) drive is followed by the drive's
        // own "no CD" box.
        const bool opensDrive = !c.message.isEmpty() && QLatin1String(c.selectedAfter) == QLatin1String("drive");
        if (!c.message.isEmpty())
            boxes.answer(MsgResult::OK);
        if (opensDrive)
            boxes.answer(MsgResult::OK);

        // Dispatch goes by key through the same path a menu click takes.
        w.m_cMenu_Click(c.key);

        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0);
        } else {
            // When the drive is opened the refusal comes first and the "no CD" box comes last, so
            // front() and last() pick them apart.
            ASSERT_EQ(boxes.count(), opensDrive ? 2 : 1);
            const auto& refusal = boxes.shown().front();
            EXPECT_EQ(refusal.text, c.message);
            EXPECT_EQ(refusal.icon, MsgIcon::Information);
            EXPECT_EQ(refusal.buttons, MsgButtons::OK);
            // The refusal boxes are titled with the product name and version, joined by a single
            // space.
            EXPECT_EQ(refusal.title, g_sProductName + " " + g_sVersion);
            if (opensDrive) {
                EXPECT_EQ(boxes.last().text, "There is no CD in the drive.");
            }
        }
        const QString after = w.cTreeView1->SelectedNode().Key();
        const QString want = QString::fromLatin1(c.selectedAfter);
        // An empty selectedAfter means the selection must match the node captured before the
        // command ran.
        if (want.isEmpty())
            EXPECT_EQ(after, before);
        else if (want == "drive")
            EXPECT_EQ(after, drive().Key());
        else
            EXPECT_EQ(after, list("A.flst").Key()) << "the first list under the root";
        // Only a case marked launched records its own key, and only once.
        EXPECT_EQ(tools.keys, c.launched ? QStringList{c.key} : QStringList{});
        // The preview always stops; the tail only after a launch.
        EXPECT_EQ(ops().calls.value(0), "StopPreview");
        // A refused run still stops the preview, but it skips GetFileInfoToGridInfo.
        EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), c.launched ? 1 : 0);
        // The gate never runs a list command such as AddFiles for these cases, because every case
        // here has a node with rows or a root.
        EXPECT_EQ(ops().commands(), QStringList{});
    }
    // After the "cds" case, where the CD root was opened and the drive selected, the CD root is
    // left expanded.
    EXPECT_TRUE(w.cdRoot().Expanded());
    (void)firstList;

    // No node at all: the root message, then nothing.
    w.cTreeView1->Nodes().Clear();
    // One marked row shows that the refusal comes from the missing node and not from the rows.
    fillRows(*w.cGrid1, {"a.mp3"}, {true});
    tools.keys.clear();
    // One OK answer for the single refusal.
    boxes.answer(MsgResult::OK);
    w.m_cMenu_Click("Audio Converter");
    EXPECT_EQ(boxes.last().text, selectList);
    EXPECT_TRUE(tools.keys.isEmpty());
}

TEST_F(DispatcherTest, AnEmptyListRunsAddFilesAsACommandOfItsOwnAndLaunchesNothing)
{
    // Opens B, which was created empty in SetUp and so has no rows.
    auto& w = load();
    QSignalSpy dispatched(&w, &frmMain::CommandDispatched);
    open(list("B.flst"));
    // Adding files (or the Open dialog cancelled): the tool still waits for
    // the next run.
    ops().onAddFiles = [&] { fillRows(*w.cGrid1, {"new.mp3"}, {true}); };
    w.m_cMenu_Click("Audio Converter");
    EXPECT_EQ(ops().commands(), QStringList{"AddFiles"});
    EXPECT_TRUE(tools.keys.isEmpty());
    // Two dispatches: the outer "Audio Converter" first, then the nested "Add Files" at index 1.
    ASSERT_EQ(dispatched.count(), 2);
    EXPECT_EQ(dispatched.at(1).at(0).toString(), "Add Files");
    EXPECT_EQ(ops().calls, (QStringList{"StopPreview", "StopPreview", "AddFiles", "GetFileInfoToGridInfo"}))
        << "the nested run has its own preview stop and tail; the outer run ends without one";
    EXPECT_EQ(boxes.count(), 0);

    // On an empty drive the nested "Add Files" refuses with its own text.
    open(drive());
    ops().calls.clear();
    boxes.answer(MsgResult::OK);
    w.m_cMenu_Click("Audio Joiner");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Adding new items to the Audio CD List is not possible." + blanks(20));
    // The refusal happens before AddFiles, so no list command is recorded.
    EXPECT_EQ(ops().commands(), QStringList{});
    EXPECT_TRUE(tools.keys.isEmpty());
}

TEST_F(DispatcherTest, AModalToolIsShownAndTheTailRunsWhenItHasClosed)
{
    // The modal path is checked with a plain Form that the test creates, so the checks do not
    // depend on a real tool window.
    auto& w = load();
    open(list("A.flst"));
    fillRows(*w.cGrid1, {"a.mp3", "b.mp3"}, {true, false});
    // The QPointer becomes null once the form is deleted after Unload.
    QPointer<Form> made;
    tools.make = [&](const QString&, QWidget* owner) {
        auto* f = new Form(owner);
        f->setDeleteOnUnload(true);
        made = f;
        return f;
    };
    testsupport::ModalDriver modal;
    bool tailBeforeClose = true;
    // The callback runs while the form is shown modally. At that point the cursor must already be
    // back to the default, and the tail must not have run yet.
    modal.then([&](Form& f) {
        EXPECT_EQ(&f, made.data());
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(w.MousePointer(), Form::vbDefault);
        // This records whether GetFileInfoToGridInfo ran before the tool closed. The check below
        // expects false.
        tailBeforeClose = ops().count("GetFileInfoToGridInfo") > 0;
        // Unloading ends the modal show, and only then does the dispatcher run its tail.
        f.Unload();
    });
    w.m_cMenu_Click("Audio Converter");
    // Zero pending means the queued callback was used, so the form really was shown modally.
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_FALSE(tailBeforeClose);
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1);
    // Runs the events still pending from the unloaded form before teardown.
    QApplication::processEvents();
}

// --- list commands ------------------------------------------------------------------------------

TEST_F(DispatcherTest, NewItemsListTakesTheFirstFreeNumberAndStartsItsCaptionEdit)
{
    // Numbers 1 and 3 are taken, so the first free number is 2.
    makeFile(listsFolder() + "New Items List 1.flst");
    makeFile(listsFolder() + "New Items List 3.flst");
    auto& w = load();
    open(list("A.flst"));
    w.m_cMenu_Click("New Items List");
    // The new list is an empty file named after its number, directly in the lists folder.
    const QString path = listsFolder() + "New Items List 2.flst";
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // The new node is selected, placed under the lists root and shown with its name without the
    // suffix. The grid is emptied and label editing is turned on, so the user can rename it at
    // once.
    const cTreeNode node = w.cTreeView1->SelectedNode();
    EXPECT_EQ(node.Key(), path);
    EXPECT_EQ(node.Text(), "New Items List 2");
    EXPECT_EQ(node.Parent(), w.listsRoot());
    EXPECT_EQ(w.cGrid1->Rows(), 0);
    EXPECT_TRUE(w.cTreeView1->LabelEdit());

    // A root or a drive: nothing.
    for (const cTreeNode& n : {w.listsRoot(), drive()}) {
        open(n);
        const int count = w.listsRoot().Children().Count();
        w.m_cMenu_Click("New Items List");
        EXPECT_EQ(w.listsRoot().Children().Count(), count);
    }
}

TEST_F(DispatcherTest, NewItemsListThatCannotCreateItsFileShowsTheErrorAndAddsNoNode)
{
    auto& w = load();
    open(list("A.flst"));
    // The count is taken before the attempt, so a failure can be shown to add no node.
    const int count = w.listsRoot().Children().Count();
    {
        testenv::PermissionsBind readOnly;
        // With read and execute permission only, the directory cannot take a new file, so creating
        // the list fails.
        QFile::setPermissions(listsFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // One OK answer for the error box.
        boxes.answer(MsgResult::OK);
        w.m_cMenu_Click("New Items List");
        // Write permission is restored before the scope ends, so the folder stays usable for the
        // rest of the test and for teardown.
        QFile::setPermissions(listsFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(w.listsRoot().Children().Count(), count);
    // The selection stays on A after the failure.
    EXPECT_EQ(w.cTreeView1->SelectedNode(), list("A.flst"));
}

TEST_F(DispatcherTest, ListCommandsOnRootsDrivesAndLists)
{
    auto& w = load();
    QList<ListPropertiesRequest> properties;
    // The hook records every properties request instead of showing a window, so the test can count
    // the requests and read their paths.
    frmMain::setListPropertiesWindow([&](const ListPropertiesRequest& r) { properties << r; });

    // With the lists root selected the list commands do nothing and show nothing.
    open(w.listsRoot());
    // Each of these keys returns without a box or a list command when the lists root is selected.
    for (const char* key : {"New Items List", "Rename Items List", "Items List Properties", "Remove Items List", "Add Files"})
        w.m_cMenu_Click(key);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(properties.isEmpty());
    EXPECT_EQ(ops().commands(), QStringList{});
    // A and B are still the only lists.
    EXPECT_EQ(w.listsRoot().Children().Count(), 2);

    // Add Files on a list; "Rename Items List" opens the properties window
    // through a run of its own.
    open(list("A.flst"));
    ops().calls.clear();
    w.m_cMenu_Click("Add Files");
    EXPECT_EQ(ops().commands(), QStringList{"AddFiles"});
    ops().calls.clear();
    // Rename Items List reaches the properties window through a nested run. The nested run has its
    // own tail, so this one command ends with two GetFileInfoToGridInfo calls.
    w.m_cMenu_Click("Rename Items List");
    ASSERT_EQ(properties.size(), 1);
    // The request names the list's file path.
    EXPECT_EQ(properties[0].txtPath, listsFolder() + "A.flst");
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 2);

    // A drive: the two refusals; properties are not refused.
    open(drive());
    // Three answers are queued, one for each of the three refusals that follow.
    boxes.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
    w.m_cMenu_Click("Add Files");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Adding new items to the Audio CD List is not possible." + blanks(20));
    w.m_cMenu_Click("Remove Item");
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "Cannot remove items from Audio CD." + blanks(20));
    w.m_cMenu_Click("Save As");
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.last().text, "Nothing to save." + blanks(20));
    // Properties are not refused on a drive, and a second request is recorded.
    w.m_cMenu_Click("Items List Properties");
    EXPECT_EQ(properties.size(), 2);
    // Remove Items List on a drive leaves both lists in place.
    w.m_cMenu_Click("Remove Items List");
    EXPECT_EQ(w.listsRoot().Children().Count(), 2);
    EXPECT_EQ(ops().count("AddFiles"), 0);
}

// A list and the lists root both open the lists folder. The drive opens nothing and shows no box,
// so only two targets are recorded.
TEST_F(DispatcherTest, OpenDestinationFolderPerNode)
{
    auto& w = load();
    open(list("A.flst"));
    w.m_cMenu_Click("Open Destination Folder");
    open(w.listsRoot());
    w.m_cMenu_Click("Open Destination Folder");
    open(drive());
    w.m_cMenu_Click("Open Destination Folder");
    EXPECT_EQ(shell.openedTargets(), (QStringList{listsFolder(), listsFolder()}));
    EXPECT_EQ(boxes.count(), 0);
}

// --- row commands ------------------------------------------------------------------------------------

TEST_F(DispatcherTest, MovesTable)
{
    // Each case gives a move key, the grid size, the selected row (1-based, 0 for none) and the
    // commands expected.
    struct Case {
        const char* key;
        int rows;
        int selected;
        QStringList expected;
    };
    // The ReplaceRow argument is the offset from the selected row. Example: Move To First from row
    // 4 gives 1 - 4 = -3, and Move To Last from row 4 of 6 gives 6 - 4 = 2. A move that would not
    // change the row only saves, and an empty grid runs nothing.
    const Case cases[] = {
        {"Move To First", 6, 4, {"ReplaceRow(-3)", "SaveGridToFile"}},
        {"Move To Last", 6, 4, {"ReplaceRow(2)", "SaveGridToFile"}},
        {"Move To Last", 6, 6, {"SaveGridToFile"}},
        {"Move Up", 6, 1, {"SaveGridToFile"}},
        {"Move Up", 6, 3, {"ReplaceRow(-1)", "SaveGridToFile"}},
        {"Move Down", 6, 3, {"ReplaceRow(1)", "SaveGridToFile"}},
        {"Move Down", 6, 6, {"SaveGridToFile"}},
        {"Move To First", 1, 1, {"SaveGridToFile"}},
        {"Move Up", 0, 0, {}},
        {"Move To First", 0, 0, {}},
    };
    auto& w = load();
    open(list("A.flst"));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 row %2 of %3").arg(c.key).arg(c.selected).arg(c.rows).toStdString());
        QStringList names;
        for (int i = 0; i < c.rows; ++i)
            names << QString::number(i + 1);
        // The rows are named "1" to "n", so each row is easy to tell apart.
        fillRows(*w.cGrid1, names);
        // A selected value of 0 leaves the grid's selection alone. Only the empty-grid cases use
        // it.
        if (c.selected > 0)
            w.cGrid1->setSelectedRow(c.selected);
        ops().calls.clear();
        w.m_cMenu_Click(c.key);
        EXPECT_EQ(ops().commands(), c.expected);
        // An empty grid also skips the tail.
        EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), c.rows == 0 ? 0 : 1);
    }
}

TEST_F(DispatcherTest, MarkRenameRemoveClearAndTheDefaultPlayer)
{
    auto& w = load();
    open(list("A.flst"));
    // Only b.mp3 is marked, and row 3 with column 4 is selected.
    fillRows(*w.cGrid1, {"a.mp3", "b.mp3", "c.mp3"}, {false, true, false});
    w.cGrid1->setSelectedRow(3);
    w.cGrid1->setSelectedCol(4);
    w.SetOnTop(true);

    // With one row marked, MarkUnmark All clears every mark (MarkAllItems(false)).
    w.m_cMenu_Click("MarkUnmark All");
    // The grid is refilled without marks, so the second click marks every row
    // (MarkAllItems(true)).
    fillRows(*w.cGrid1, {"a.mp3", "b.mp3", "c.mp3"});
    w.cGrid1->setSelectedRow(3);
    w.cGrid1->setSelectedCol(4);
    w.m_cMenu_Click("MarkUnmark All");
    // Rename Item passes the selected cell, row 3 and column 4, on as a double-click.
    w.m_cMenu_Click("Rename Item");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "left before the item window opens";
    EXPECT_TRUE(w.m_cMenu->Checked(w.m_cMenu->ItemIndex("On Top"))) << "the mark keeps its state";
    // Remove Item removes the selected item and Clear the List removes all items. Both are
    // recorded as deferred removals.
    w.m_cMenu_Click("Remove Item");
    w.m_cMenu_Click("Clear the List");
    // Open Default Player opens the file of selected row 3, "/music/c.mp3", through the shell.
    w.m_cMenu_Click("Open Default Player");
    EXPECT_EQ(ops().commands(), (QStringList{"MarkAllItems(false)", "MarkAllItems(true)", "cGrid1_DblClick(3,4)",
                                             "StartDeferredRemoval(Item)", "StartDeferredRemoval(All)"}));
    EXPECT_EQ(shell.openedTargets(), QStringList{"/music/c.mp3"});

    // An empty grid: nothing but the marking runs.
    fillRows(*w.cGrid1, {});
    ops().calls.clear();
    // None of these commands does anything on an empty grid, not even the tail.
    for (const char* key : {"Rename Item", "Remove Item", "Clear the List"})
        w.m_cMenu_Click(key);
    EXPECT_EQ(ops().commands(), QStringList{});
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 0);
    EXPECT_EQ(boxes.count(), 0);
}

// --- program and help commands -------------------------------------------------------------------------

TEST_F(DispatcherTest, VolumeHelpSupportAboutAndTheOptionsPages)
{
    auto& w = load();
    // With no VolumeControl setting, Master Volume starts pavucontrol with no arguments.
    w.m_cMenu_Click("Master Volume");
    // HelpTopic opens Help.html from the program folder with xdg-open.
    w.m_cMenu_Click("HelpTopic");
    RegistryRoutines store;
    store.setHkey(HKEY_LOCAL_MACHINE);
    store.setKeyRoot(SettingsKeyRoot());
    store.setSubkey("General");
    // The stored command line is split with quoting respected: "my mixer" is the program, and
    // "--tab" and "3" are its arguments.
    ASSERT_TRUE(store.SetRegistryValue("VolumeControl", RegValue(QString("\"my mixer\" --tab 3")), REG_SZ));
    w.m_cMenu_Click("Master Volume");
    ASSERT_EQ(starter.started().size(), 3u);
    EXPECT_EQ(starter.started()[0].program, "pavucontrol");
    EXPECT_TRUE(starter.started()[0].arguments.isEmpty());
    EXPECT_EQ(starter.started()[1].program, "xdg-open");
    EXPECT_EQ(starter.started()[1].arguments, QStringList{ProgramFolder() + "/Help.html"});
    EXPECT_EQ(starter.started()[2].program, "my mixer");
    EXPECT_EQ(starter.started()[2].arguments, (QStringList{"--tab", "3"}));

    // Support opens the support page through the shell.
    w.m_cMenu_Click("Support");
    EXPECT_EQ(shell.openedTargets(), QStringList{g_sSupportPage});

    testsupport::ModalDriver modal;
    QString aboutClass;
    // About is shown modally. The callback reads the dialog's class and then closes it.
    modal.then([&](Form& f) {
        aboutClass = QString::fromLatin1(f.metaObject()->className());
        f.Unload();
    });
    w.m_cMenu_Click("About");
    EXPECT_EQ(aboutClass, "app::frmAbout");

    for (const char* page : {"General", "Events", "View", "ID3 Tags", "Advanced"}) {
        QString shown;
        // Each options page opens the Options window modally with the node keyed by that page name
        // selected. The callback hides the window rather than unloading it.
        modal.then([&](Form& f) {
            EXPECT_EQ(&f, &frmOptions());
            shown = frmOptions().cTreeView1->SelectedNode().Key();
            f.Hide();
        });
        w.m_cMenu_Click(page);
        EXPECT_EQ(shown, page);
    }
    // The window was only hidden, so it stays loaded across all five pages.
    EXPECT_TRUE(frmOptions().IsLoaded()) << "the Options window stays loaded";
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DispatcherTest, AProgramThatCannotStartOrAPageThatCannotOpenIsToldWithItsReason)
{
    auto& w = load();
    // Every start and every open fails from here on.
    starter.setAnswer(false);
    shell.setAnswer(false);
    struct Case {
        const char* key;
        const char* text;
    };
    // Each failure shows an exclamation box. A program failure names the program and gives the
    // reason after a blank line. The page failure is checked only up to its fixed prefix.
    const Case cases[] = {
        {"Master Volume", "The program cannot be started: pavucontrol\n\nNo such file or directory"},
        {"HelpTopic", "The program cannot be started: xdg-open\n\nNo such file or directory"},
        {"Support", "The page cannot be opened: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        boxes.answer(MsgResult::OK);
        w.m_cMenu_Click(c.key);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QString::fromLatin1(c.text))) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().icon, MsgIcon::Exclamation);
        // The shown boxes are cleared so the next case again expects exactly one.
        boxes.clearShown();
    }

    // The production starter gives the system's reason.
    starter.setAnswer(true);
    // setProgramStarter returns the starter in use. Passing nullptr takes the recorder out, so the
    // starter named in the existing comment above is used.
    ProgramStarter* recorder = setProgramStarter(nullptr);
    RegistryRoutines store;
    store.setHkey(HKEY_LOCAL_MACHINE);
    store.setKeyRoot(SettingsKeyRoot());
    store.setSubkey("General");
    // A path in a new empty directory, so the program cannot exist.
    const QString missing = testenv::freshDir() + "/no-such-mixer";
    ASSERT_TRUE(store.SetRegistryValue("VolumeControl", RegValue(missing), REG_SZ));
    boxes.answer(MsgResult::OK);
    w.m_cMenu_Click("Master Volume");
    // The recorder is put back before any ASSERT can end the test early.
    setProgramStarter(recorder);
    ASSERT_EQ(boxes.count(), 1);
    // The text splits at the blank line into the message with the program path, then the reason
    // reported by the system.
    const QStringList parts = boxes.last().text.split("\n\n");
    EXPECT_EQ(parts.value(0), "The program cannot be started: " + missing);
    EXPECT_FALSE(parts.value(1).isEmpty()) << "the reason";
}

TEST_F(DispatcherTest, ListPropertiesAndOptionsOpenCentredOverTheMainWindow)
{
    auto& w = load();
    // The window must be shown for the position checks to mean anything.
    w.Show();
    w.Move(300, 300, 9000, 6000); // away from the screen's centre
    w.activateWindow();
    QApplication::processEvents();
    // The centre of the main window's frame. Both windows opened below must lie within 4 pixels of
    // it, measured as the Manhattan length.
    const QPoint centre = w.frameGeometry().center();
    // The real properties window is installed in place of a recorder.
    frmMain::setListPropertiesWindow(&ShowDirProperties);
    w.m_cMenu_Click("Items List Properties");
    ASSERT_TRUE(g_frmDirProperties().isVisible()) << "opens beside the main window";
    EXPECT_LE((g_frmDirProperties().frameGeometry().center() - centre).manhattanLength(), 4);
    // Unloaded so that it does not stay open while the Options window is checked.
    g_frmDirProperties().Unload();

    testsupport::ModalDriver modal;
    QPoint seen(-1000, -1000);
    modal.then([&](Form& f) {
        // The centre is read while the Options window is shown modally, before it is hidden.
        seen = f.frameGeometry().center();
        f.Hide();
    });
    w.m_cMenu_Click("General");
    EXPECT_LE((seen - centre).manhattanLength(), 4) << seen.x() << "," << seen.y();
}

TEST_F(DispatcherTest, ADropDownMenuOpensUnderItsArrowAndLeavesTheButtonAtRest)
{
    auto& w = load();
    w.Show();
    QApplication::processEvents();
    // The position of the Tools button is looked up by its key.
    const int tools = w.tlbrTop->ButtonIndex("Tools");
    QToolButton* button = w.tlbrTop->button(tools);
    ASSERT_NE(button, nullptr);
    // Builds the style option of a menu-button popup, so the style reports the arrow's rectangle
    // just as it draws it.
    QStyleOptionToolButton opt;
    opt.initFrom(button);
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    // The rectangle is in the button's coordinates. Its left edge, together with the button's
    // height, gives the corner where the menu should open.
    const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, button);
    // A click on the arrow and a click on the button both open the same menu in the same place.
    for (bool onArrow : {true, false}) {
        SCOPED_TRACE(onArrow ? "arrow" : "button");
        if (onArrow)
            w.tlbrTop_DropDownClick(tools);
        else
            w.tlbrTop_ButtonClick(tools);
        // The menu opens where the arrow stands at the click. The window may
        // still settle afterwards: its frame is known only some time after it
        // is shown, and the inside is then resized to keep the outer size
        // (offscreen, that resize also pushes a window reaching past the
        // screen's left edge 2 px back). An open menu does not follow, so
        // both places are read before any other event runs.
        QMenu* menu = w.m_cMenu->activePopup();
        ASSERT_NE(menu, nullptr);
        // The menu's top-left corner is checked against the arrow's left edge at the bottom of the
        // button.
        EXPECT_EQ(menu->mapToGlobal(QPoint(0, 0)), button->mapToGlobal(QPoint(arrow.left(), button->height())));
        QApplication::processEvents();
        // A direct call leaves no real mouse state, so the state a real click leaves is set here.
        // After the close, the button must then clear it.
        button->setAttribute(Qt::WA_UnderMouse, true); // as the click left it
        menu->close();
        QApplication::processEvents();
        // Once the menu is gone the button is neither pressed nor hovered, so it is drawn at rest.
        EXPECT_FALSE(button->isDown());
        EXPECT_FALSE(button->underMouse()) << "drawn at rest once the menu is gone";
    }
}

TEST(HelpPage, ShippedWithTheProgramFolderFilesAndNamesTheTools)
{
    // Reads the help page from the source tree's install directory, where it is kept for shipping.
    QFile help(QStringLiteral(TREVANTO_SOURCE_DIR) + "/install/share/Help.html");
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(help.readAll());
    // Each tool name must appear somewhere in the page text.
    for (const char* tool : {"Audio Converter", "Audio CD Maker", "MP3 CD Maker", "Audio CD Ripper", "Audio Joiner",
                             "Audio Splitter", "MP3 Tags Editor", "Notes"})
        EXPECT_TRUE(text.contains(QLatin1String(tool))) << tool;
}

// --- launches ---------------------------------------------------------------------------------------------

TEST_F(DispatcherTest, NotesOpensBesideTheWindowOnceAndFeedsItsPanel)
{
    auto& w = load();
    // With passOn set the real Notes window opens, so the test can find it among the top-level
    // windows.
    tools.passOn = true;
    w.Show();
    w.SetOnTop(true);
    w.m_cMenu_Click("Notes");
    // Launching Notes turns off staying on top for the main window.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(tools.keys, QStringList{"Notes"});
    auto* notes = qobject_cast<g_frmNotes*>(QApplication::activeModalWidget());
    EXPECT_EQ(notes, nullptr) << "not modal";
    g_frmNotes* found = nullptr;
    // Searches every top-level window for a loaded Notes window.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<g_frmNotes*>(top); n && n->IsLoaded())
            found = n;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isVisible());
    // A launch without a modal window runs the tail once, right after the launch.
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1);

    // A second launch finds the open window.
    w.m_cMenu_Click("Notes");
    // After the second launch there is still exactly one loaded Notes window.
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<g_frmNotes*>(top); n && n->IsLoaded())
            ++open;
    EXPECT_EQ(open, 1);

    // Closing it saves the text and the main window's panel shows it.
    found->setNotesText("Buy strings\r\nTune the bass");
    found->Unload();
    EXPECT_EQ(w.cStatusBar1->PanelText("Notes"), "Notes [ Buy strings Tune the bass ]");
}

TEST_F(DispatcherTest, SaveAsCopiesTheRowsOwnFileWhereTheDialogSays)
{
    auto& w = load();
    tools.passOn = true;
    const QString dir = testenv::freshDir();
    const QString source = dir + "/source file.wav";
    // A 70000-byte source file, which the copy must match byte for byte.
    makeFile(source, QByteArray(70000, 'x'));
    open(list("A.flst"));
    fillRows(*w.cGrid1, {"Song One.wav"});
    // The row's file cell points at the source. The dialog's initial name comes from the row's
    // item name, "Song One.wav".
    w.cGrid1->SetCell(1, w.cGrid1->ColumnIndex("COL_FILE"), source);

    testenv::ScriptedDialogs dialogs;
    // Cancelled: only the tail.
    dialogs.queueFiles(std::nullopt);
    w.m_cMenu_Click("Save As");
    ASSERT_EQ(dialogs.fileRequests().size(), 1u);
    const FileDialogRequest& req = dialogs.fileRequests()[0];
    EXPECT_EQ(req.kind, FileDialogRequest::Save);
    EXPECT_EQ(req.title, "Save As");
    EXPECT_EQ(req.nameFilters, QStringList{"Audio Files (*.wav)"});
    EXPECT_EQ(req.defaultSuffix, "wav");
    EXPECT_EQ(req.initialName, "Song One.wav");
    EXPECT_TRUE(req.centerOnOwner);
    EXPECT_TRUE(tools.keys.isEmpty());
    // The cancel launches no tool, but the tail still runs once.
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1);

    // Chosen: the copy window copies the row's file and closes itself.
    const QString dest = dir + "/copy.wav";
    dialogs.queueFiles(QStringList{dest});
    testsupport::ModalDriver modal;
    w.m_cMenu_Click("Save As");
    // The copy runs in a window launched under the key "Save As", and that window closes itself
    // once the copy is done.
    EXPECT_EQ(tools.keys, QStringList{"Save As"});
    QFile copied(dest);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(70000, 'x'));
    // Two runs so far, so two tails.
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 2);

    // An empty list: nothing at all.
    fillRows(*w.cGrid1, {});
    w.m_cMenu_Click("Save As");
    // An empty list asks for no file. The request count stays at 2, and unlike on a drive, no
    // "Nothing to save" box is shown.
    EXPECT_EQ(dialogs.fileRequests().size(), 2u);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DispatcherTest, ARefusedDiscLookupEndsWithoutTheTailALookupThatCannotStartHasIt)
{
    auto& w = load();
    // A drive without listed tracks: nothing at all.
    open(drive());
    // An empty drive has no rows, so the lookup has nothing to work on.
    ASSERT_EQ(w.cGrid1->Rows(), 0);
    ops().calls.clear();
    w.m_cMenu_Click("FreeDB");
    // Only the preview stop runs: no box and no tail.
    EXPECT_EQ(ops().calls, QStringList{"StopPreview"});
    EXPECT_EQ(boxes.count(), 0);

    // A list with rows: the message, no tail.
    open(list("A.flst"));
    fillRows(*w.cGrid1, {"one.mp3"});
    ops().calls.clear();
    boxes.answer(MsgResult::OK);
    w.m_cMenu_Click("FreeDB");
    ASSERT_EQ(boxes.count(), 1);
    // On a list with rows, the lookup is refused because a CD drive must be selected. The refusal
    // also skips the tail.
    EXPECT_EQ(boxes.last().text, "Select the CD drive to get the information about." + blanks(18));
    EXPECT_EQ(ops().calls, QStringList{"StopPreview"});

    // A drive with rows whose lookup cannot start (no server here): the
    // lookup tells the user, and the command ends with the tail.
    open(drive());
    fillRows(*w.cGrid1, {"Track01.cda"});
    ops().calls.clear();
    boxes.clearShown();
    boxes.answer(MsgResult::OK);
    w.m_cMenu_Click("FreeDB");
    // The lookup reports its own failure in one box, and then the command runs the tail.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(ops().calls, (QStringList{"StopPreview", "GetFileInfoToGridInfo"}));
}

TEST_F(DispatcherTest, AudioConverterGetsTheMarkedRowsCountsAndCrossedPanels)
{
    auto& w = load();
    tools.passOn = true;
    // The list is created after the window loads, and setTree rebuilds the tree so its node
    // exists.
    makeFile(listsFolder() + "New Items List 1.flst");
    w.setTree();
    open(list("New Items List 1.flst"));
    fillRows(*w.cGrid1, {"one.mp3", "two.mp3", "three.mp3"}, {true, false, true});
    // The marked totals are handed to the converter as given here. 3909 seconds is 1 hour, 5
    // minutes and 9 seconds, shown as "1:05:09".
    ops().markedSeconds = "3909";
    ops().markedSize = "4.20 MB";

    testsupport::ModalDriver modal;
    // Values are copied out inside the modal callback, because the converter is unloaded before
    // the checks run.
    struct Seen {
        QString label, sizePanel, timePanel, subFolder;
        int secs = -1;
        QStringList jobRows;
        bool hostHasTray = false;
        QString lastItemPlaceholder;
    } seen;
    // The callback reads the converter while it is shown modally: the label, the run's seconds,
    // the panels, the sub-folder, the job rows, the tray and the placeholder for the last item.
    modal.then([&](Form& f) {
        auto* conv = qobject_cast<g_frmConverter*>(&f);
        ASSERT_NE(conv, nullptr);
        seen.label = conv->lblFilesToConvert->text();
        seen.secs = conv->run().totalSeconds();
        seen.sizePanel = conv->cStatusBar1->PanelText("Total Size");
        seen.timePanel = conv->cStatusBar1->PanelText("Total Time");
        seen.subFolder = conv->txtUndeForlder->text();
        for (int r = 1; r <= conv->cGrid1->Rows(); ++r)
            seen.jobRows << conv->cGrid1->Cell(r, conv->cGrid1->ColumnIndex("Item Name")).Text();
        seen.hostHasTray = conv->host().tray == w.cSysTray1;
        for (const auto& [key, value] : conv->host().noticeAppPlaceholders())
            if (key == "[FILE_RECORDED]")
                seen.lastItemPlaceholder = value;
        EXPECT_EQ(w.MousePointer(), Form::vbDefault);
        f.Unload();
    });
    w.m_cMenu_Click("Audio Converter");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(tools.keys, QStringList{"Audio Converter"});
    EXPECT_EQ(seen.label, "2 items to convert.");
    EXPECT_EQ(seen.secs, 3909);
    // The panel keyed "Total Size" shows the time text and the panel keyed "Total Time" shows the
    // size text.
    EXPECT_EQ(seen.sizePanel, "Total Time: 1:05:09") << "keys and texts cross";
    EXPECT_EQ(seen.timePanel, "Total Size: 4.20 MB");
    // The sub-folder is the list name with its spaces turned into hyphens: "New Items List 1"
    // gives "New-Items-List-1".
    EXPECT_EQ(seen.subFolder, "New-Items-List-1");
    // Only the marked rows 1 and 3 are passed to the job.
    EXPECT_EQ(seen.jobRows, (QStringList{"one.mp3", "three.mp3"}));
    EXPECT_TRUE(seen.hostHasTray);
    // The value for [FILE_RECORDED] is the last job row, "three.mp3".
    EXPECT_EQ(seen.lastItemPlaceholder, "three.mp3") << "the end-of-job program reads the last row";
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1);
    QApplication::processEvents();
}

TEST_F(DispatcherTest, EveryJobToolOpensItsOwnWindowWithTheMarkedRows)
{
    struct Case {
        const char* key;
        const char* window;   // the window's class
        QStringList jobRows;
    };
    const QStringList marked{"one.mp3", "three.mp3"};
    // MP3 CD Maker and WMA CD Maker open the same window class.
    const Case cases[] = {
        {"ACM Converter", "app::g_frmACMConverter", marked}, {"Audio CD Maker", "app::g_frmCDBurner", marked},
        {"MP3 CD Maker", "app::g_frmDataBurner3", marked},   {"WMA CD Maker", "app::g_frmDataBurner3", marked},
        {"Audio Joiner", "app::g_frmJoiner", marked},
        // The splitter takes the selected row only.
        {"Audio Splitter", "app::g_frmSplitter", {"one.mp3"}},
    };
    auto& w = load();
    tools.passOn = true;
    open(list("A.flst"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The grid is refilled for each case, because a job window may change the rows it was
        // given.
        fillRows(*w.cGrid1, {"one.mp3", "two.mp3", "three.mp3"}, {true, false, true});
        QString shown;
        QStringList jobRows;
        // A driver is made for each case, so each case queues exactly one callback.
        testsupport::ModalDriver modal;
        modal.then([&](Form& f) {
            shown = QString::fromLatin1(f.metaObject()->className());
            // Only job windows are checked for the tray and the rows. Any other window records
            // only its class.
            if (auto* job = qobject_cast<JobWindow*>(&f)) {
                EXPECT_EQ(job->host().tray, w.cSysTray1);
                for (int r = 1; r <= job->cGrid1->Rows(); ++r)
                    jobRows << job->cGrid1->Cell(r, job->cGrid1->ColumnIndex("Item Name")).Text();
            }
            f.Unload();
        });
        w.m_cMenu_Click(c.key);
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(shown, c.window);
        EXPECT_EQ(jobRows, c.jobRows);
        // Runs the events left by the unloaded window before the next case.
        QApplication::processEvents();
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DispatcherTest, TagsEditorOpensWithoutBlocking)
{
    auto& w = load();
    tools.passOn = true;
    w.SetOnTop(true);
    // The tags editor is not shown modally, so this call returns while the editor is still open.
    w.m_cMenu_Click("MP3 Tags Editor");
    EXPECT_EQ(tools.keys, QStringList{"MP3 Tags Editor"});
    // As with Notes, launching the editor turns off staying on top.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    Form* editor = nullptr;
    // The editor is found by its class name among the loaded top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("app::g_frmMP3TagsEditor") && static_cast<Form*>(top)->IsLoaded())
            editor = static_cast<Form*>(top);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1);
    // Unloaded here because nothing else closes a window that was not shown modally.
    editor->Unload();
}

} // namespace
