// The main window as its load builds it: panels, menus, bars, tree, first
// list, size, layout and the clicks that reach the dispatcher.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "MainWindowFixture.h"
#include "Recorders.h"
#include "support/RecordingStarter.h"
#include "support/ScriptedDialogs.h"
#include "base/common/NotesFile.h"
#include "base/common/RegistryRoutines.h"
#include "base/lists/TreeNodeKey.h"
#include "base/mainwindow/MenuModel.h"
#include "base/mainwindow/ToolbarModel.h"
#include "base/settings/StoredValues.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "gui/jobs/g_frmAudioEditorProc.h"

using namespace app;
using namespace mainwintest;

namespace {

// Reads a toolbar's buttons by their 1-based index, from 1 to ButtonCount, and writes each
// separator as "|". The result can then be compared directly with ButtonKeySequence lists, which
// place their dividers the same way.
QStringList barKeys(const cToolbar* bar)
{
    QStringList out;
    for (int i = 1; i <= bar->ButtonCount(); ++i)
        out << (bar->ButtonStyle(i) == StyleSeparator ? QStringLiteral("|") : bar->ButtonKey(i));
    return out;
}

// Returns the first QLineEdit under the tree's viewport that is not hidden, or nullptr if there is
// none. A visible line edit there is taken to be the open caption editor.
QLineEdit* openEditor(const cTreeView* tree)
{
    for (QLineEdit* line : tree->view()->viewport()->findChildren<QLineEdit*>())
        if (!line->isHidden())
            return line;
    return nullptr;
}

// Runs three rounds of pending events, so that events posted while an earlier round is handled
// also get processed before the widgets are checked.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

TEST_F(MainWindowTest, LoadBuildsPanelsMenusAndBars)
{
    auto& w = loadMain();

    // Status panels: keys, texts, icons, tip.
    ASSERT_EQ(w.cStatusBar1->PanelCount(), 4);
    // The panel keys are checked in order by their 1-based index. The text and icon checks below
    // look panels up by key.
    EXPECT_EQ((QStringList{w.cStatusBar1->PanelKey(1), w.cStatusBar1->PanelKey(2), w.cStatusBar1->PanelKey(3),
                           w.cStatusBar1->PanelKey(4)}),
              (QStringList{"Main", "Items List Properties", "Notes", "Master Volume"}));
    EXPECT_EQ(w.cStatusBar1->PanelText("Main"), "Ready.");
    EXPECT_EQ(w.cStatusBar1->PanelText("Items List Properties"), "0 Items, 0 KB, 00:00:00"); // the empty first list
    EXPECT_EQ(w.cStatusBar1->PanelText("Notes"), "Notes [ Empty ]");
    EXPECT_EQ(w.cStatusBar1->PanelText("Master Volume"), "Master Volume");
    // The icon indexes are compared as plain numbers. The list-properties panel is expected to
    // report -1, unlike the other three.
    EXPECT_EQ(w.cStatusBar1->PanelIcon("Main"), 47);
    EXPECT_EQ(w.cStatusBar1->PanelIcon("Items List Properties"), -1);
    EXPECT_EQ(w.cStatusBar1->PanelIcon("Notes"), 8);
    EXPECT_EQ(w.cStatusBar1->PanelIcon("Master Volume"), 79);
    // panel(3) is the "Notes" panel, so panel() counts from 1 in the same way as PanelKey.
    EXPECT_EQ(w.cStatusBar1->panel(3)->toolTip(), "Notes");

    // The menu object holds the model's items, captions, keys and visibility.
    const QVector<MenuEntry> model = BuildMenuModel(ToolSwitches::current());
    // The expected menu is built from the same current switches, so the check follows the model
    // rather than a fixed count. The model counts from 0 and the menu from 1, hence model[i - 1].
    ASSERT_EQ(w.m_cMenu->Count(), model.size());
    for (int i = 1; i <= model.size(); ++i) {
        const MenuEntry& e = model[i - 1];
        SCOPED_TRACE(e.key.toStdString());
        EXPECT_EQ(w.m_cMenu->ItemKey(i), e.key);
        // In the model, a caption of "-" marks a separator, and separators get no caption check.
        // Hidden model entries must still exist in the menu, only invisible, and no item starts
        // out checked.
        EXPECT_EQ(w.m_cMenu->IsSeparator(i), e.caption == QLatin1String("-"));
        if (e.caption != QLatin1String("-")) {
            EXPECT_EQ(w.m_cMenu->Caption(i), e.caption);
        }
        EXPECT_EQ(w.m_cMenu->ItemParent(i), e.parent);
        EXPECT_EQ(w.m_cMenu->Visible(i), !e.hidden);
        EXPECT_FALSE(w.m_cMenu->Checked(i));
    }

    // The five bars.
    const ToolSwitches s = ToolSwitches::current();
    // The top bar follows the model for the current switches and featured tool. Entry [4] of the
    // key list counts from 0, so it is the same button that ButtonCaption(5) reads by its 1-based
    // index.
    EXPECT_EQ(barKeys(w.tlbrTop), ButtonKeySequence(TopToolbarButtons(s, g_sFeaturedTool)));
    EXPECT_EQ(barKeys(w.tlbrTop)[4], "Audio CD Maker") << "the shipped featured tool";
    EXPECT_EQ(w.tlbrTop->ButtonCaption(5), "Burn");
    EXPECT_EQ(barKeys(w.tlbrProjects), ButtonKeySequence(ProjectsToolbarButtons()));
    EXPECT_EQ(barKeys(w.tlbrList), ButtonKeySequence(ListToolbarButtons(s)));
    EXPECT_EQ(barKeys(w.tlbrRecorder), ButtonKeySequence(ToolsToolbarButtons(s)));
    EXPECT_EQ(barKeys(w.tlbrPlayButtons), (QStringList{"Play", "Pause", "Stop"}));
    EXPECT_EQ(w.tlbrPlayButtons->ButtonStyle(2), StyleCheck);
    // The recorder host is 5130 wide when all its tools are on. It shrinks to 30 when none of its
    // buttons are built.
    EXPECT_EQ(w.cToolbarHostRecorder->Width(), 5130);
    EXPECT_EQ(w.cToolbarHostRecorder->Toolbar(), w.tlbrRecorder);
    EXPECT_EQ(w.cToolbarHost1->Toolbar(), w.tlbrTop);

    // Caption, title, tray.
    EXPECT_EQ(w.Caption(), "Trevanto 1.1");
    EXPECT_EQ(w.cSysTray1->ToolTipText(), "Trevanto 1.1");
    EXPECT_TRUE(w.cSysTray1->IconShown());

    // Grids: 19 keyed columns, four of them shown; the info grid's two.
    ASSERT_EQ(w.cGrid1->Columns(), 19);
    QStringList shown;
    for (int c = 1; c <= 19; ++c)
        if (w.cGrid1->ColumnVisible(c))
            shown << w.cGrid1->ColumnKey(c);
    EXPECT_EQ(shown, (QStringList{"Inc", "Type", "Item Name", "Range"}));
    // Columns can be found by key. The last key, "COL_TAG_TRACK", maps to column 19.
    EXPECT_EQ(w.cGrid1->ColumnIndex("COL_TAG_TRACK"), 19);
    EXPECT_EQ(w.cGrid1->ColumnHeader(w.cGrid1->ColumnIndex("Time")), "Time-Length");
    EXPECT_EQ(w.cGrid1->RowHeight(), 24);
    EXPECT_EQ(w.cGridInfo->Columns(), 2);
    EXPECT_EQ(w.cGridInfo->RowHeight(), 20);

    // Image lists: real pictures at every index.
    EXPECT_EQ(w.imgMenu->ImageCount(), 83);
    EXPECT_EQ(w.imgGrid->ImageCount(), 5);
    EXPECT_EQ(w.imgPlayer->ImageCount(), 4);
    EXPECT_EQ(w.imgGeneral[0]->ImageCount(), 29);
    // Each index from 0 to 82 must give a non-null 16x16 pixmap. A gap in the list fails with its
    // index printed.
    for (int i = 0; i < 83; ++i)
        EXPECT_FALSE(w.imgMenu->Icon(i).pixmap(16, 16).isNull()) << i;
    EXPECT_FALSE(w.imgGeneral[0]->Icon(25).pixmap(24, 24).isNull());

    // The settings windows now reach this window.
    EXPECT_EQ(mainWindowLink(), &w);
}

TEST_F(MainWindowTest, SwitchesOffRemoveTheirItemsAndButtons)
{
    // The switch globals are set before loadMain, because the checks below look at what the load
    // built from them.
    g_lAppIncItemsLists = 0;
    g_lAppIncCDRipper = 0;
    g_lAppIncAudioBurner = 0;
    g_lAppIncMP3Burner = 0;
    g_lAppIncWMABurner = 0;
    // The featured tool names the burner switch, which is off. The top bar still shows its "Audio
    // CD Maker" button, but the menu has no item for it: ItemIndex gives 0, since menu indexes
    // start at 1.
    g_sFeaturedTool = QStringLiteral("lAppIncAudioBurner");
    auto& w = loadMain();
    EXPECT_EQ(barKeys(w.tlbrTop), (QStringList{"Items List", "|", "Audio CD Maker", "Tools", "|", "Options", "|", "Mode", "Help"}));
    EXPECT_EQ(barKeys(w.tlbrList).last(), "Clear the List");
    EXPECT_EQ(w.tlbrRecorder->ButtonCount(), 0);
    // With no recorder buttons, the host is 30 wide instead of the 5130 seen when everything is
    // on.
    EXPECT_EQ(w.cToolbarHostRecorder->Width(), 30);
    EXPECT_EQ(w.m_cMenu->ItemIndex("Audio CD Maker"), 0);
    EXPECT_EQ(w.cTreeView1->Nodes().Count(), 0) << "neither root";

    // The featured button of a tool that is switched off runs nothing: no
    // menu item carries the key, so no command reaches the dispatcher.
    QSignalSpy spy(&w, &frmMain::CommandDispatched);
    w.tlbrTop_ButtonClick(w.tlbrTop->ButtonIndex("Audio CD Maker"));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(MainWindowTest, ClicksReachTheDispatcherByKey)
{
    auto& w = loadMain();
    // The message boxes, tool windows and starter stay alive for the whole test, so every command
    // run below meets them.
    testsupport::ScriptedMessages boxes;
    RecordingToolWindows tools;
    testenv::RecordingStarter starter;
    QSignalSpy spy(&w, &frmMain::CommandDispatched);
    // The key the click ran (a gated tool on the empty list then runs "Add
    // Files" as a command of its own).
    auto last = [&] {
        const QString key = spy.isEmpty() ? QStringLiteral("<none>") : spy.at(0).at(0).toString();
        spy.clear();
        return key;
    };

    // "Add Files" asks for files; the user cancels (each gated tool on the
    // empty list asks again).
    testenv::ScriptedDialogs dialogs;
    // Three cancelled file choices are queued: one for "Add" itself, and one each for "Audio CD
    // Maker" and "MP3 CD Maker", which run "Add Files" again on the empty list.
    for (int i = 0; i < 3; ++i)
        dialogs.queueFiles(std::nullopt);
    w.tlbrTop_ButtonClick(w.tlbrTop->ButtonIndex("Add"));
    EXPECT_EQ(last(), "Add Files");
    w.tlbrTop_ButtonClick(w.tlbrTop->ButtonIndex("Audio CD Maker"));
    EXPECT_EQ(last(), "Audio CD Maker");
    w.tlbrRecorder_ButtonClick(w.tlbrRecorder->ButtonIndex("MP3 CD Maker"));
    EXPECT_EQ(last(), "MP3 CD Maker");
    w.tlbrList_ButtonClick(w.tlbrList->ButtonIndex("Move To Last"));
    EXPECT_EQ(last(), "Move To Last");
    w.tlbrList_ButtonClick(w.tlbrList->ButtonIndex("FreeDB"));
    EXPECT_EQ(last(), "FreeDB");
    w.tlbrProjects_ButtonClick(w.tlbrProjects->ButtonIndex("Items List Properties"));
    EXPECT_EQ(last(), "Items List Properties");
    w.cStatusBar1_PanelClick(w.cStatusBar1->PanelIndex("Notes"), 1, 0, 0);
    EXPECT_EQ(last(), "Notes");
    w.cStatusBar1_PanelClick(w.cStatusBar1->PanelIndex("Master Volume"), 1, 0, 0);
    EXPECT_EQ(last(), "Master Volume");
    w.cStatusBar1_PanelClick(w.cStatusBar1->PanelIndex("Main"), 1, 0, 0);
    // The "Main" panel is clicked like the others, but nothing is dispatched for it.
    EXPECT_EQ(last(), "<none>") << "no menu item carries \"Main\"";
    // A menu item chosen: its key.
    emit w.m_cMenu->Click(w.m_cMenu->ItemIndex("Rename Item"));
    EXPECT_EQ(last(), "Rename Item");
    // The drop-down buttons pop up a submenu instead of running a command.
    w.Show();
    // The "Tools" button dispatches nothing. The popup it opens is found through menuOf on an item
    // it holds ("Notes"). Each popup is closed before the next click, so activePopup only shows
    // the newest one.
    w.tlbrTop_ButtonClick(w.tlbrTop->ButtonIndex("Tools"));
    EXPECT_TRUE(spy.isEmpty());
    ASSERT_NE(w.m_cMenu->activePopup(), nullptr);
    EXPECT_EQ(w.m_cMenu->activePopup(), w.m_cMenu->menuOf(w.m_cMenu->ItemIndex("Notes")));
    w.m_cMenu->activePopup()->close();
    // The arrow part of "Items List" opens the submenu that holds "Save As".
    w.tlbrTop_DropDownClick(w.tlbrTop->ButtonIndex("Items List"));
    ASSERT_NE(w.m_cMenu->activePopup(), nullptr);
    EXPECT_EQ(w.m_cMenu->activePopup(), w.m_cMenu->menuOf(w.m_cMenu->ItemIndex("Save As")));
    w.m_cMenu->activePopup()->close();
}

TEST_F(MainWindowTest, FirstStartInAnEmptyListsFolderCreatesAndOpensTheFirstList)
{
    auto& w = loadMain();
    // In an empty folder, the first list is named "New Items List 1.flst" and is created as a
    // 0-byte file.
    const QString first = listsFolder() + "New Items List 1.flst";
    ASSERT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(QFileInfo(first).size(), 0);
    // Each child reads "caption|key": the caption is the file name without ".flst", and the key is
    // the full path.
    EXPECT_EQ(children(w.listsRoot()), QStringList{"New Items List 1|" + first});
    // The lists root's key is "##MAINITEMS" followed by the folder path, while its caption is
    // fixed.
    EXPECT_EQ(w.listsRoot().Key(), "##MAINITEMS" + listsFolder());
    EXPECT_EQ(w.listsRoot().Text(), "Items Lists");
    EXPECT_EQ(w.cTreeView1->SelectedNode().Key(), first);
    EXPECT_EQ(w.lblListName->text(), "New Items List 1");
    EXPECT_EQ(w.cdRoot().Text(), "Audio CDs");
    // SetUp cleared the drive inventory and no FakeDrives is made here, so the CD root has no
    // children.
    EXPECT_EQ(w.cdRoot().Children().Count(), 0) << "no CD control drive yet";
}

TEST_F(MainWindowTest, AFolderWithOnlyOtherFilesGetsANewListWithItsCaptionInEdit)
{
    // The folder holds only a non-list file, so the load still creates the first list, as it does
    // for an empty folder.
    makeFile(listsFolder() + "readme.txt", "x");
    auto& w = loadMain();
    const QString first = listsFolder() + "New Items List 1.flst";
    ASSERT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(children(w.listsRoot()), QStringList{"New Items List 1|" + first});
    EXPECT_EQ(w.cTreeView1->SelectedNode().Key(), first);
    EXPECT_TRUE(w.cTreeView1->LabelEdit());
    // The caption editor is only looked for after the window is shown and events have run, because
    // openEditor searches the visible viewport for it.
    w.Show();
    settle();
    QLineEdit* editor = openEditor(w.cTreeView1);
    ASSERT_NE(editor, nullptr) << "the new list's caption is being edited";
    EXPECT_EQ(editor->text(), "New Items List 1");
}

TEST_F(MainWindowTest, TreeListsOnlyListFiles)
{
    // Of these entries, only two are expected in the tree. "My.Songs.flst" is captioned without
    // its last suffix, and "Songs.flst.bak" is captioned "Songs.flst". The upper-case suffix, the
    // name starting with a dot, the text file and the "Folder.flst" directory are all left out.
    for (const char* name : {"Songs.flst.bak", "Songs.FLST", "My.Songs.flst", ".hidden.flst", "notes.txt"})
        makeFile(listsFolder() + name);
    QDir().mkpath(listsFolder() + "Folder.flst");
    // FakeDrives registers itself as the inventory when it is built and clears it in its
    // destructor, so it must live until the end of the test.
    FakeDrives drives({"/dev/sr0", "/dev/sr1"});
    auto& w = loadMain();
    QStringList got = children(w.listsRoot());
    // Sorted before comparing, so only membership is checked here.
    // TreeListsTheListsSortedByNameWhateverTheirCase checks the order.
    got.sort();
    EXPECT_EQ(got, (QStringList{"My.Songs|" + listsFolder() + "My.Songs.flst",
                                "Songs.flst|" + listsFolder() + "Songs.flst.bak"}));
    EXPECT_FALSE(QFileInfo::exists(listsFolder() + "New Items List 1.flst")) << "the folder held files";
    // Each drive's caption is the last part of its device path, and its key is "##CD" plus the
    // path; for example "/dev/sr0" gives "sr0|##CD/dev/sr0".
    EXPECT_EQ(children(w.cdRoot()), (QStringList{"sr0|##CD/dev/sr0", "sr1|##CD/dev/sr1"}));
    // The CD root's key is "##MAINCDS" followed by its own caption, "Audio CDs".
    EXPECT_EQ(w.cdRoot().Key(), "##MAINCDSAudio CDs");
    EXPECT_TRUE(w.cdRoot().Expanded());
    EXPECT_EQ(w.cdRoot().Children().Item(1).Image(), 25);
    EXPECT_EQ(w.listsRoot().Image(), 17);
    EXPECT_EQ(w.listsRoot().Children().Item(1).Image(), 42);
    EXPECT_EQ(w.listsRoot().Children().Item(1).SelectedImage(), 43);
    EXPECT_EQ(w.cdRoot().Image(), 71);
}

TEST_F(MainWindowTest, TreeListsTheListsSortedByNameWhateverTheirCase)
{
    // Made in an order unlike the sorted one, so the folder's own order shows.
    // The names are sorted whole: "Alpha 2.flst" comes before "alpha.flst".
    for (const char* name : {"zebra.flst", "Beta.flst", "alpha.flst", "beta.flst", "Alpha 2.flst", "10 Songs.flst"})
        makeFile(listsFolder() + name);
    auto& w = loadMain();
    QStringList captions;
    for (const QString& row : children(w.listsRoot()))
        captions << row.section(QLatin1Char('|'), 0, 0);
    // The whole file names are compared without regard to case. "alpha 2.flst" and "alpha.flst"
    // first differ at their sixth character, where a space sorts before ".", so "Alpha 2" comes
    // first. "10 Songs" leads because a digit sorts before any letter.
    EXPECT_EQ(captions, (QStringList{"10 Songs", "Alpha 2", "alpha", "Beta", "beta", "zebra"}));
}

TEST_F(MainWindowTest, WithoutTheListsSwitchTheFirstDriveOpens)
{
    // With the lists switch off and one fake drive, the load selects that drive's node. It is
    // expected to report "There is no CD in the drive." while loading.
    g_lAppIncItemsLists = 0;
    FakeDrives drives({"/dev/sr0"});
    // The CD control knows no such drive: listing it finds no device.
    testsupport::ScriptedMessages boxes;
    // The OK answer is queued before loadMain, because the box appears during the load itself.
    boxes.answer(MsgResult::OK);
    auto& w = loadMain();
    EXPECT_EQ(boxes.last().text, "There is no CD in the drive.");
    // listsRoot() converts to false when no lists root was built.
    EXPECT_FALSE(w.listsRoot());
    EXPECT_EQ(w.cTreeView1->SelectedNode().Key(), "##CD/dev/sr0");
    EXPECT_TRUE(QFileInfo::exists(listsFolder() + "New Items List 1.flst")) << "the empty folder still gets its file";
}

TEST_F(MainWindowTest, RenameTableWithItsMessages)
{
    makeFile(listsFolder() + "Songs.flst");
    makeFile(listsFolder() + "Other.flst");
    auto& w = loadMain();
    cTreeNode songs = w.cTreeView1->Nodes().Item(listsFolder() + "Songs.flst");
    ASSERT_TRUE(songs);
    testsupport::ScriptedMessages boxes;
    struct Row { const char* typed; int cancel; const char* message; const char* file; };
    // The rows run in order against the same node, so each row starts from the state left by the
    // one before. An empty name and a name containing "/" are refused with no box, and the
    // unchanged name is accepted with no box. Another list's name, in any case, is refused with an
    // information box. "Party" renames the file.
    const Row rows[] = {
        {"", 1, nullptr, "Songs.flst"},
        {"Songs", 0, nullptr, "Songs.flst"},
        {"Hard/Rock", 1, nullptr, "Songs.flst"},
        {"Other", 1, "The Items List 'Other' already exists. Please select a different name.", "Songs.flst"},
        {"OTHER", 1, "The Items List 'OTHER' already exists. Please select a different name.", "Songs.flst"},
        {"Party", 0, nullptr, "Party.flst"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        // The recorded boxes are cleared before each row, so count() shows only that edit. An OK
        // answer is queued only when a box is expected.
        boxes.clearShown();
        if (r.message)
            boxes.answer(MsgResult::OK);
        // cancel starts at 0 and is passed by reference. The handler sets it to 1 to refuse the
        // typed caption.
        int cancel = 0;
        w.cTreeView1_AfterLabelEdit(songs, QString::fromUtf8(r.typed), cancel);
        EXPECT_EQ(cancel, r.cancel);
        if (r.message) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, r.message);
            EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
            EXPECT_EQ(boxes.last().title, "Trevanto 1.1");
        } else {
            EXPECT_EQ(boxes.count(), 0);
        }
        EXPECT_TRUE(QFileInfo::exists(listsFolder() + r.file));
    }
    EXPECT_FALSE(QFileInfo::exists(listsFolder() + "Songs.flst"));
    EXPECT_EQ(songs.Key(), listsFolder() + "Party.flst");
    EXPECT_EQ(w.lblListName->text(), "Party");
    // The same node object now carries the new key and is still the selection, with the label
    // following the new name.
    EXPECT_EQ(w.cTreeView1->SelectedNode(), songs) << "reopened under its new name";

    // A file that cannot be moved: the failure's text and number, cancel set.
    cTreeNode other = w.cTreeView1->Nodes().Item(listsFolder() + "Other.flst");
    // The file behind the "Other" node is deleted, so renaming that node has no file to move.
    QFile::remove(listsFolder() + "Other.flst");
    boxes.answer(MsgResult::OK);
    int cancel = 0;
    w.cTreeView1_AfterLabelEdit(other, "Gone", cancel);
    EXPECT_EQ(cancel, 1);
    ASSERT_EQ(boxes.count(), 1);
    // Only the shape of the text is checked: it holds " (" and ends with ")." followed by 28
    // spaces. The failure wording itself is not compared.
    EXPECT_TRUE(boxes.last().text.endsWith(")." + QString(28, ' '))) << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(" (")) << boxes.last().text.toStdString();

    // A drive keeps what was typed; nothing else happens.
    cancel = 0;
    w.cTreeView1_AfterLabelEdit(w.cdRoot(), "Discs", cancel);
    // Renaming the CD root also ends with cancel set to 1.
    EXPECT_EQ(cancel, 1) << "a root names no file";
}

TEST_F(MainWindowTest, RemoveItemsListAsksOnlyForAListWithItemsAndKeepsTheLast)
{
    // A holds one item line, B is 0 bytes, and C holds only a CRLF. C therefore counts as a list
    // with no items, just like B.
    makeFile(listsFolder() + "A.flst", "<ITEM><Inc>1</Inc></ITEM>\r\n");
    makeFile(listsFolder() + "B.flst");
    makeFile(listsFolder() + "C.flst", "\r\n");
    auto& w = loadMain();
    testsupport::ScriptedMessages boxes;
    auto select = [&](const char* name) {
        // Clicking the node through the handler selects and opens that list, so the menu command
        // that follows acts on it.
        w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + name));
    };

    // An empty list goes without a question; the last list of the tree opens.
    select("C.flst");
    // m_cMenu_Click takes the item's key directly rather than an index.
    w.m_cMenu_Click("Remove Items List");
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(listsFolder() + "C.flst"));
    const cTreeNodes left = w.listsRoot().Children();
    // Left holds A and B, sorted, so the selection moves to the last child, B.
    EXPECT_EQ(w.cTreeView1->SelectedNode(), left.Item(left.Count()));

    // A list with items: No keeps it.
    select("A.flst");
    // A has items, so a Yes/No question naming "A.flst" is asked. No keeps the file, and the same
    // command answered Yes then removes it.
    boxes.answer(MsgResult::No);
    w.m_cMenu_Click("Remove Items List");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "This operation will erase all the items under the 'A.flst', are you sure?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(QFileInfo::exists(listsFolder() + "A.flst"));
    boxes.answer(MsgResult::Yes);
    w.m_cMenu_Click("Remove Items List");
    EXPECT_FALSE(QFileInfo::exists(listsFolder() + "A.flst"));

    // The only list is never removed.
    select("B.flst");
    // With B as the only child left, the command leaves both the file and the node in place.
    w.m_cMenu_Click("Remove Items List");
    EXPECT_TRUE(QFileInfo::exists(listsFolder() + "B.flst"));
    EXPECT_EQ(w.listsRoot().Children().Count(), 1);
}

TEST_F(MainWindowTest, ListPropertiesGetsTheNodesCaptionSummaryAndPath)
{
    makeFile(listsFolder() + "Songs.flst");
    makeFile(listsFolder() + "Items Lists.flst");
    auto& w = loadMain();
    QList<ListPropertiesRequest> opened;
    // Replaces the properties window with a callback that records each request. TearDown resets it
    // with {}.
    frmMain::setListPropertiesWindow([&](const ListPropertiesRequest& r) { opened << r; });
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + "Songs.flst"));
    // The panel text is set by hand, so lblContain can be seen to be copied from that panel.
    w.cStatusBar1->setPanelText("Items List Properties", "3 Items, 1.50 MB, 0:04:00");
    w.m_cMenu_Click("Items List Properties");
    ASSERT_EQ(opened.size(), 1);
    // txtFolderName is the node's caption, the file name without ".flst", and txtPath is the
    // node's key.
    EXPECT_EQ(opened[0].txtFolderName, "Songs");
    EXPECT_EQ(opened[0].lblContain, "3 Items, 1.50 MB, 0:04:00");
    EXPECT_EQ(opened[0].txtPath, listsFolder() + "Songs.flst");

    // A list named "Items Lists" gets no window; roots and drives are refused.
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + "Items Lists.flst"));
    w.m_cMenu_Click("Items List Properties");
    w.m_cMenu_Click("Rename Items List");
    w.cTreeView1_NodeClick(w.listsRoot());
    w.m_cMenu_Click("Items List Properties");
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MainWindowTest, RestoreWindowSizeFromTheStore)
{
    struct Row { const char* w; const char* h; int ew; int eh; };
    // With nothing stored, the window opens at 13140 x 7440 twips. Values below 3000 x 1000, or
    // text that is no number, give 13740 x 7440 instead. 3000 x 1000 and 16500 x 9000 are kept as
    // stored.
    const Row rows[] = {{nullptr, nullptr, 13140, 7440}, {"2999", "999", 13740, 7440}, {"3000", "1000", 3000, 1000},
                        {"16500", "9000", 16500, 9000}, {"wide", "", 13740, 7440}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.w ? r.w : "missing");
        // The windows are discarded for each row, so the next load reads the size from the store
        // again.
        discardWindows();
        RegistryRoutines general = SettingsStore(QStringLiteral("General"));
        // Both values are deleted first, so the "missing" row really starts with no stored size.
        general.DeleteValue("lWidth");
        general.DeleteValue("lHeight");
        if (r.w) {
            ASSERT_TRUE(WriteStoredText(general, "lWidth", r.w));
            ASSERT_TRUE(WriteStoredText(general, "lHeight", r.h));
        }
        auto& w = loadMain();
        // Twips land on whole pixels (15 twips each).
        EXPECT_NEAR(w.Width(), r.ew, 15);
        EXPECT_NEAR(w.Height(), r.eh, 15);
    }
}

TEST_F(MainWindowTest, NotesPanelPreview)
{
    struct Row { QByteArray file; const char* shown; };
    // The 36-character line is used below to find the edge of the preview length.
    const QString thirtySix = QString(36, 'a');
    // A file that is empty or holds only a line break shows "[ Empty ]". A trailing break is
    // dropped, and an inner break becomes one space, so "one\r\ntwo" shows as "one two".
    const Row rows[] = {
        {"", "Notes [ Empty ]"},
        {"\r\n", "Notes [ Empty ]"},
        {"Buy CDs\r\n", "Notes [ Buy CDs ]"},
        {"one\r\ntwo", "Notes [ one two ]"},
    };
    for (const Row& r : rows) {
        makeFile(NotesFilePath(), r.file);
        // frmMain() is used without loadMain. The file is rewritten before each call, and each
        // call shows the new content.
        EXPECT_EQ(frmMain().GetNotesToStatus(), r.shown) << r.file.toStdString();
    }
    // 36 characters are shown whole, while 37 are cut to the first 35 plus "...", so the text
    // between the brackets stays at most 38 characters long.
    makeFile(NotesFilePath(), thirtySix.toUtf8());
    EXPECT_EQ(frmMain().GetNotesToStatus(), "Notes [ " + thirtySix + " ]");
    makeFile(NotesFilePath(), (thirtySix + "b").toUtf8());
    EXPECT_EQ(frmMain().GetNotesToStatus(), "Notes [ " + QString(35, 'a') + "... ]");
    // A missing notes file shows the same preview as an empty one.
    QFile::remove(NotesFilePath());
    EXPECT_EQ(frmMain().GetNotesToStatus(), "Notes [ Empty ]");
}

TEST_F(MainWindowTest, LayoutOfTheRealPanesAndTheSplitter)
{
    // A name no tree of that width shows whole: the tree keeps its width.
    makeFile(listsFolder() + "A list whose name is far longer than the tree is wide.flst");
    auto& w = loadMain();
    // The tree is 2535 twips wide after the load, unchanged by the long list name.
    EXPECT_EQ(w.cTreeView1->Width(), 2535);
    w.Show();
    // At 15 twips per pixel, 15000 x 9000 twips is 1000 x 600 pixels.
    w.setWidth(15000);
    w.setHeight(9000);
    settle();
    // Form_Resize is called directly after the events settle, so currentPanes shows the layout for
    // the new size.
    w.Form_Resize();
    const MainPanes p = w.currentPanes();
    EXPECT_EQ(p.cTreeView1.width, 2535);
    EXPECT_EQ(p.cTreeView1.left, 120);
    // The info grid's two columns keep their widths in a wider window.
    const QHeaderView* info = w.cGridInfo->view()->horizontalHeader();
    // The two info columns stay 70 and 130 pixels wide.
    EXPECT_EQ(info->sectionSize(0), 70);
    EXPECT_EQ(info->sectionSize(1), 130);
    // The player's time panel holds the position and the length.
    EXPECT_EQ(w.lblCurrentPositionSec->parentWidget(), w.picPlayTime);
    EXPECT_EQ(w.lbTotalLengthSec->parentWidget(), w.picPlayTime);
    EXPECT_EQ(w.picPlayTime->parentWidget(), w.picPlayer);
    // The main grid lines up with the top of the tree, the info grid starts where the main grid
    // ends, and the player sits below the info grid. The two frames' bottoms must lie within 30
    // twips, which is two pixels.
    EXPECT_EQ(p.cGrid1.top, p.cTreeView1.top);
    EXPECT_EQ(p.cGridInfo.left, p.cGrid1.left + p.cGrid1.width);
    EXPECT_EQ(p.picPlayer.top, p.cGridInfo.top + p.cGridInfo.height);
    EXPECT_NEAR(p.froTreeControl.top + p.froTreeControl.height, p.froControl.top + p.froControl.height, 30);

    // A drop on the tree at 999 twips: the least width.
    w.cTreeView1_DragDrop(w.picResizer, 999, 10);
    EXPECT_EQ(w.cTreeView1->Width(), 1005) << "1000 twips on whole pixels";
    // A drop on the grid at 0 widens the tree by 60.
    const int before = w.cTreeView1->Width();
    // A drop on the grid is measured from the grid's own left edge, so x = 0 widens the tree by
    // 60. The grid then starts at 120 (the tree's left) plus the tree's width plus 60.
    w.cGrid1_DragDrop(w.picResizer, 0, 10);
    EXPECT_EQ(w.cTreeView1->Width(), before + 60);
    EXPECT_NEAR(w.currentPanes().cGrid1.left, w.cTreeView1->Width() + 120 + 60, 30);
    // Something else dropped changes nothing.
    w.cGrid1_DragDrop(w.cGrid1, 3000, 10);
    EXPECT_EQ(w.cTreeView1->Width(), before + 60);

    // The title strip switched off: the top bar moves up to 160 at the next layout.
    g_bDisplayTitle = false;
    w.Form_Resize();
    EXPECT_TRUE(w.picTitle->isHidden());
    EXPECT_EQ(w.currentPanes().cToolbarHost1.top, 165) << "160 twips on whole pixels";
    // With the player switched off, both the player and the info grid are hidden at the next
    // layout.
    g_bDisplayPlayer = false;
    w.Form_Resize();
    EXPECT_TRUE(w.picPlayer->isHidden());
    EXPECT_TRUE(w.cGridInfo->isHidden());
}

TEST_F(MainWindowTest, SkinToolbarPictureIsWrittenAsTbbgAndGivenToTheStrips)
{
    // A solid 40x20 picture in a known colour. Sampling pixel (5,5) of tbbg.bmp then shows that
    // the skin's content was copied.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 10));
    // The skin picture is placed in the program folder's "View" subfolder, while tbbg.bmp is
    // expected at the top of the program folder.
    QDir().mkpath(ProgramFolder() + "/View");
    ASSERT_TRUE(picture.save(ProgramFolder() + "/View/bar.png"));
    g_sSkinToolbarPicture = QStringLiteral("bar.png");
    auto& w = loadMain();
    const QString tbbg = ProgramFolder() + "/tbbg.bmp";
    ASSERT_TRUE(QFileInfo::exists(tbbg));
    EXPECT_EQ(QImage(tbbg).pixelColor(5, 5), QColor(200, 10, 10));
    // Both toolbar hosts point at the same written file.
    EXPECT_EQ(w.cToolbarHost1->BackgroundPictureFile(), tbbg);
    EXPECT_EQ(w.tlbrProjectsHost->BackgroundPictureFile(), tbbg);
}

TEST_F(MainWindowTest, WithoutASkinPictureNoTbbgIsWritten)
{
    auto& w = loadMain();
    // With no skin picture set, no tbbg.bmp appears and the top host's background file stays
    // empty.
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "/tbbg.bmp"));
    EXPECT_TRUE(w.cToolbarHost1->BackgroundPictureFile().isEmpty());
}

TEST_F(MainWindowTest, CDControlErrorsAreShownWithTheirCode)
{
    auto& w = loadMain();
    testsupport::ScriptedMessages boxes;
    boxes.answer(MsgResult::OK);
    // The error text is shown with its code in brackets, with no icon, an OK button only, and the
    // program's title.
    w.cAudioCDRipper1_Error(5, "No disc");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "No disc (5)");
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_EQ(boxes.last().title, "Trevanto 1.1");
}

TEST_F(MainWindowTest, UnloadingTheMainWindowEndsTheRun)
{
    auto& w = loadMain();
    ASSERT_TRUE(frmOptions().IsLoaded());
    // Unloading the main window is expected to succeed and to raise g_bAppExiting.
    ASSERT_TRUE(w.Unload());
    EXPECT_TRUE(g_bAppExiting);
    // The settings windows end up unloaded along with the main window. discardWindows likewise
    // raises g_bAppExiting around their Unload.
    EXPECT_FALSE(frmOptions().IsLoaded()) << "the settings windows really unload now";
    EXPECT_FALSE(g_frmAudioProp().IsLoaded());
    EXPECT_FALSE(w.cSysTray1->IconShown());
    EXPECT_EQ(mainWindowLink(), nullptr);
    // Cleared here so that TearDown runs with the flag down, since discardWindows restores
    // whatever value it finds.
    g_bAppExiting = false;
}

TEST_F(MainWindowTest, TheOneFileConversionWindowReportsAFailedRunInTheAnalysersFlag)
{
    auto& w = loadMain();
    // Cleared first, so a true value afterwards can only come from this run.
    w.g_bAbortedAudioEditor = false;
    auto& proc = g_frmAudioEditorProc();
    proc.Load();
    // The source file does not exist, so the conversion into tmpeditor.wav in the program folder
    // cannot succeed.
    proc.ConvertFile(ProgramFolder() + "/no such file.mp3", ProgramFolder() + "/tmpeditor.wav");
    // Queued to run on the window that ShowModal opens. It fires the timer, waits up to 60 s for
    // the conversion to stop, and then closes the window so that ShowModal returns.
    Form::queueModalAction([](Form& f) {
        auto& p = static_cast<class g_frmAudioEditorProc&>(f);
        p.Timer1.fire();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !p.IsConverting(); }, 60000));
        p.close();
    });
    proc.ShowModal();
    EXPECT_TRUE(w.g_bAbortedAudioEditor);
    // The failed run leaves no output file behind.
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "/tmpeditor.wav"));
    const bool exiting = g_bAppExiting;
    // The exiting flag is raised around the delete, as in discardWindows, and then restored.
    g_bAppExiting = true;
    delete &proc;
    g_bAppExiting = exiting;
}

TEST_F(MainWindowTest, GoToSysTrayAndBack)
{
    // Makes the tray count as available whatever the system reports. SetUp and TearDown set it
    // back to std::nullopt.
    cSysTray::setTrayAvailableOverride(true);
    auto& w = loadMain();
    w.Show();
    // The "RC Open" item's caption follows the window: "Hide" while it is shown, "Show" while it
    // is in the tray.
    const int open = w.m_cMenu->ItemIndex("RC Open");
    EXPECT_EQ(w.m_cMenu->Caption(open), "Hide");
    w.m_cMenu_Click("GoSysTray");
    EXPECT_TRUE(w.IsInTray());
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(w.WindowState(), Form::vbMinimized);
    EXPECT_EQ(w.m_cMenu->Caption(open), "Show");
    // The tray's show/hide event brings the window back to normal and sets the caption back to
    // "Hide".
    w.cSysTray1_TrayEvent(cSysTray::TrayShowHide);
    EXPECT_FALSE(w.IsInTray());
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(w.WindowState(), Form::vbNormal);
    EXPECT_EQ(w.m_cMenu->Caption(open), "Hide");

    // Without a tray the window is only minimised, never lost.
    cSysTray::setTrayAvailableOverride(false);
    // With the tray reported missing, "GoSysTray" leaves the window visible and only minimised.
    w.m_cMenu_Click("GoSysTray");
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(w.WindowState(), Form::vbMinimized);
}

} // namespace
