// The command dispatcher: one run per command (preview stop, the command of
// the key, the tail), the list gate of the tools that work on the marked
// items, the tool launches, and the list, row, program and help commands.
#include <QLabel>
#include <QPointer>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/PathHelpers.h"
#include "base/lists/TreeNodeKey.h"
#include "base/lists/ListTotals.h"
#include "base/mainwindow/CommandRules.h"
#include "base/settings/ProgramOptions.h"
#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/ProgramStarter.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cStatusBar.h"
#include "gui/common/frmAbout.h"
#include "gui/common/g_frmFileCopy.h"
#include "gui/common/g_frmNotes.h"
#include "gui/jobs/JobLaunch.h"
#include "gui/mainwindow/ListOperations.h"
#include "gui/mainwindow/ToolWindows.h"
#include "gui/ripping/CDLaunch.h"
#include "gui/mainwindow/MainWindowCDSource.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/settings/frmOptions.h"

namespace app {
namespace {

// Exact, case-sensitive match of a command key with a Latin-1 name.
bool is(const QString& key, const char* name) { return key == QLatin1String(name); }

bool isOneOf(const QString& key, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (key == QLatin1String(n))
            return true;
    return false;
}

// The text of a cell of the items grid by column key; empty when missing.
QString cellText(cGrid& grid, int row, const char* columnKey)
{
    // A column index of 0 is treated as a missing column, and rows count from 1, so a row of 0 or
    // past the end also gives empty text.
    const int col = grid.ColumnIndex(QLatin1String(columnKey));
    if (row < 1 || row > grid.Rows() || col == 0)
        return QString();
    return grid.Cell(row, col).Text();
}

// What a job window's launch reads of the main window.
class MainJobSource final : public IJobSource {
public:
    // Holds a reference to the main window, which owns this object through m_jobSource.
    explicit MainJobSource(class frmMain& main) : m_main(main) {}
    cGrid& itemsGrid() override { return *m_main.cGrid1; }
    QString GetTotalTime(bool markedOnly) override { return m_main.listOperations().GetTotalTime(markedOnly); }
    QString GetTotalSize(bool markedOnly) override { return m_main.listOperations().GetTotalSize(markedOnly); }
    QString selectedNodeText() override { return m_main.cTreeView1->SelectedNode().Text(); }
    JobWindowHost jobHost() override
    {
        JobWindowHost host;
        host.tray = m_main.cSysTray1;
        host.imgMenu = m_main.imgMenu;
        host.imgGrid = m_main.imgGrid;
        QPointer<class frmMain> main(&m_main);
        // The placeholder reader may be called after the window is gone; the guarded pointer then
        // yields empty placeholders instead of a call on a destroyed window.
        host.noticeAppPlaceholders = [main] { return main ? main->GetNoticAppPlaceholders() : Placeholders(); };
        return host;
    }
    QWidget* ownerWindow() override { return &m_main; }
    void setBusy(bool busy) override { m_main.setMousePointer(busy ? Form::vbHourglass : Form::vbDefault); }

private:
    class frmMain& m_main;
};

} // namespace

namespace {

// The window's own items-list parts (frmMainLists, frmMainRows, frmMainCD)
// behind the dispatcher's interface.
class OwnListOperations final : public ListOperations {
public:
    // Forwards to the window's own methods; the grid arguments are ignored because the window
    // always works on its own items grid.
    explicit OwnListOperations(class frmMain& w) : m_w(w) {}
    void StopPreview() override { m_w.StopPreview(); }
    void GetFileInfoToGridInfo() override { m_w.GetFileInfoToGridInfo(); }
    int CountMarkedItems(cGrid&) override { return m_w.CountMarkedItems(); }
    bool IsAnyItemMarked(cGrid&) override { return m_w.IsAnyItemMarked(); }
    void MarkAllItems(bool mark) override { m_w.MarkAllItems(mark); }
    void ReplaceRow(int offset) override { m_w.ReplaceRow(offset); }
    void SaveGridToFile() override { m_w.SaveGridToFile(); }
    void AddFiles() override { m_w.AddFiles(); }
    void cGrid1_DblClick(int row, int col) override { m_w.cGrid1_DblClick(row, col); }
    void StartDeferredRemoval(const QString& removeMode) override { m_w.RequestRemoval(removeMode); }
    void DoClearTheList() override { m_w.DoClearTheList(); }
    void SelectFirstAudioCD() override { m_w.SelectFirstAudioCD(); }
    QString GetTotalTime(bool markedOnly) override { return m_w.GetTotalTime(markedOnly); }
    QString GetTotalSize(bool markedOnly) override { return m_w.GetTotalSize(markedOnly); }
    void ReleaseControls() override { m_w.ReleaseControls(); }

private:
    class frmMain& m_w;
};

} // namespace

// An installed set of list operations is not owned here and takes the place of the window's own;
// passing nullptr returns to the window's own.
void frmMain::setListOperations(ListOperations* operations) { m_listOperations = operations; }

IJobSource& frmMain::jobSource()
{
    if (!m_jobSource)
        m_jobSource = std::make_unique<MainJobSource>(*this);
    return *m_jobSource;
}

// Built on first use from the job source, which is itself created on demand.
FrmMainCDSource& frmMain::cdSource()
{
    if (!m_cdSource)
        m_cdSource = std::make_unique<FrmMainCDSource>(*this, jobSource());
    return *m_cdSource;
}

// Installed operations win; otherwise the window's own forwarder is created once and reused.
ListOperations& frmMain::listOperations()
{
    if (m_listOperations)
        return *m_listOperations;
    if (!m_ownListOperations)
        m_ownListOperations = std::make_unique<OwnListOperations>(*this);
    return *m_ownListOperations;
}

// One menu command run: preview stop, the signal, the command, then the tail. The guarded pointer
// catches a command that destroyed the window (such as Exit), so the tail never touches a window
// that is gone or unloaded.
void frmMain::m_cMenu_Click(const QString& key)
{
    QPointer<frmMain> self(this);
    listOperations().StopPreview();
    emit CommandDispatched(key);
    const bool tail = runCommand(key);
    if (tail && self && IsLoaded())
        listOperations().GetFileInfoToGridInfo();
}

void frmMain::showRefusal(const QString& text)
{
    MsgBox(text, MsgButtons::OK, MsgIcon::Information, QString(), this);
}

// Returns whether the tail (refreshing the grid's file info) runs after the command. Gated tools
// are checked first, so their gate runs before any other test of the key; any key left over falls
// to the program commands.
bool frmMain::runCommand(const QString& key)
{
    if (ListGateFor(key)) {
        if (!passListGate(key))
            return false;
        return launchTool(key);
    }
    if (isOneOf(key, {"Notes", "MP3 Tags Editor", "Audio Recorder", "Text To Speech"}))
        return launchTool(key);
    if (is(key, "Save As"))
        return launchSaveAs();
    // FreeDB gets its tail unless its launch was refused outright.
    if (is(key, "FreeDB"))
        return LaunchFreeDB(cdSource()) != FreeDBLaunch::Refused;
    if (isOneOf(key, {"New Items List", "Rename Items List", "Remove Items List", "Items List Properties",
                      "Open Destination Folder", "Add Files"}))
        return cmdListCommand(key);
    if (isOneOf(key, {"MarkUnmark All", "Move Up", "Move Down", "Move To First", "Move To Last", "Rename Item",
                      "Remove Item", "Clear the List", "Open Default Player"}))
        return cmdRowCommand(key);

    // Window modes.
    if (is(key, "RC Open")) {
        cmdTrayOpen();
        return true;
    }
    if (is(key, "Minimize")) {
        setWindowState(vbMinimized);
        return true;
    }
    if (is(key, "GoSysTray")) {
        HideToTray();
        // Hiding to the tray skips the tail.
        return false;
    }
    if (is(key, "On Top") || is(key, "Transparent")) {
        // The menu item's check shows the current state and the new state is its opposite; without
        // a menu, checked reads as false and the mode is switched on.
        const bool checked = m_cMenu && m_cMenu->Checked(m_cMenu->ItemIndex(key));
        if (is(key, "On Top"))
            SetOnTop(!checked);
        else
            SetTransparent(!checked);
        return true;
    }
    return cmdProgramCommand(key);
}

// --- the list gate ------------------------------------------------------------------

bool frmMain::passListGate(const QString& key)
{
    // Only called for keys that ListGateFor answers, so the dereference has a value; the checks
    // run in order and the first failure refuses with its message.
    const ListGate gate = *ListGateFor(key);
    const cTreeNode node = cTreeView1->SelectedNode();
    const QString nodeKey = node.Key();

    // 1. A root, or no node at all (its key cannot be read): the message,
    // and the root's first node opens.
    if (!node || IsMainNode(nodeKey)) {
        showRefusal(gate.rootMessage);
        if (node && node.Children().Count() > 0)
            cTreeView1_NodeClick(node.Children().Item(1));
        return false;
    }
    // 2. The ripper wants a drive; the others a list with rows.
    if (gate.second == ListGate::DriveCheck) {
        if (!IsCDNode(nodeKey)) {
            // A drive is required but another node is selected: after the refusal the CD root is
            // expanded and its first drive opened.
            showRefusal(DriveCheckMessage());
            cTreeNode cds = m_nodeCDRoot;
            if (cds) {
                cds.setExpanded(true);
                if (cds.Children().Count() > 0)
                    cTreeView1_NodeClick(cds.Children().Item(1));
            }
            return false;
        }
    } else if (cGrid1->Rows() == 0) {
        // A complete command run of its own; the tool waits for the next run.
        RunMenuCommand(QStringLiteral("Add Files"));
        return false;
    }
    // 3. Marks.
    const int marked = listOperations().CountMarkedItems(*cGrid1);
    if (marked == 0) {
        showRefusal(gate.markMessage);
        return false;
    }
    // 4. The joiner joins at least two.
    if (gate.pairCheck && marked < 2) {
        showRefusal(PairCheckMessage());
        return false;
    }
    return true;
}

// --- launches ----------------------------------------------------------------------------

bool frmMain::launchTool(const QString& key)
{
    // Notes and the tag editor open modeless beside the main window, so the main window first
    // gives up always-on-top.
    const bool modeless = is(key, "Notes") || is(key, "MP3 Tags Editor");
    if (modeless) {
        // The tool opens beside the main window, which leaves always-on-top.
        MakeTopMost(this, false);
        setMousePointer(vbHourglass);
        Form* window = toolWindowFactory().createToolWindow(key, this);
        setMousePointer(vbDefault);
        // The property marks a Notes window already linked to the status bar, so a window the
        // factory hands out again is not connected twice.
        if (auto* notes = qobject_cast<g_frmNotes*>(window);
            notes && !notes->property("trevantoStatusLinked").toBool()) {
            notes->setProperty("trevantoStatusLinked", true);
            connect(notes, &g_frmNotes::NotesStatusChanged, this, [this](const QString& text) {
                cStatusBar1->setPanelText(QStringLiteral("Notes"), text);
            });
        }
        if (window)
            window->Show();
        return true;
    }

    // A tool the factory launches itself ends here with the cursor reset; every other gated or
    // modal tool goes through the shared launch.
    if (toolWindowFactory().runOwnLaunch(key, *this)) {
        setMousePointer(vbDefault);
        return true;
    }

    // The launch protocol every modal tool shares, with this tool's writes.
    LaunchTool(key, jobSource(), &cdSource());
    return true;
}

bool frmMain::launchSaveAs()
{
    // 1. A drive's tracks are not files to copy.
    const cTreeNode node = cTreeView1->SelectedNode();
    // Refused for a drive node or when nothing is selected.
    if (!node || IsCDNode(node.Key())) {
        showRefusal(SaveAsDriveRefusal());
        return false;
    }
    // 2. Nothing to copy.
    const int row = cGrid1->SelectedRow();
    if (cGrid1->Rows() == 0 || row < 1)
        return false;
    // 3. The row's own file is copied; the item's name proposes the new one.
    const QString source = cellText(*cGrid1, row, "COL_FILE");
    const QString itemName = cellText(*cGrid1, row, "Item Name");
    const QString ext = GetFileExt(itemName);
    // 4. - 5. The Save dialog.
    FileDialogRecord.Filter = QStringLiteral("Audio Files (*.") + ext + QStringLiteral(")") + QChar(0)
        + QStringLiteral("*.") + ext + QChar(0);
    FileDialogRecord.Title = QStringLiteral("Save As");
    FileDialogRecord.DefaultExtension = ext;
    QString proposed = itemName;
    const SelectedFiles chosen = ShowSave(this, proposed, true);
    // 6. Cancelled: only the tail.
    if (chosen.Cancelled)
        return true;
    // 7. The copy window copies and closes itself; a failure is its own to show.
    QPointer<Form> window = toolWindowFactory().createToolWindow(QStringLiteral("Save As"), this);
    if (auto* copy = qobject_cast<g_frmFileCopy*>(window.data())) {
        copy->Load();
        copy->g_sSourceFile = source;
        copy->g_sDestFile = chosen.file(1);
        copy->lblFrom->setText(source);
        copy->lblTo->setText(chosen.file(1));
        copy->tmrStart.setEnabled(true);
        copy->ShowModal();
        if (window && window->IsLoaded())
            window->Unload();
    }
    return true;
}

// --- list commands ----------------------------------------------------------------------------

bool frmMain::cmdListCommand(const QString& key)
{
    // New Items List works even without a selected node; every other list command needs one.
    cTreeNode node = cTreeView1->SelectedNode();
    const QString nodeKey = node.Key();
    if (is(key, "New Items List")) {
        cmdNewItemsList();
        return true;
    }
    // The other list commands stop without a message when no node is selected.
    if (!node)
        return false;
    if (is(key, "Add Files")) {
        if (IsCDNode(nodeKey)) {
            showRefusal(AddFilesDriveRefusal());
            return false;
        }
        if (IsMainNode(nodeKey))
            return false;
        listOperations().AddFiles();
        activateWindow();
        return true;
    }
    if (is(key, "Rename Items List")) {
        // Neither a root nor the node captioned as the lists root can be renamed; renaming is done
        // in the properties dialog, reached through a full command run.
        if (IsMainNode(nodeKey) || node.Text() == QLatin1String(kListsRootCaption))
            return false;
        RunMenuCommand(QStringLiteral("Items List Properties"));
        return true;
    }
    if (is(key, "Items List Properties")) {
        if (IsMainNode(nodeKey))
            return false;
        ShowListProperties(node);
        return true;
    }
    if (is(key, "Remove Items List")) {
        if (IsMainNode(nodeKey) || IsCDNode(nodeKey))
            return false;
        RemoveItemsList();
        return true;
    }
    // "Open Destination Folder": a list's folder, the lists folder for a
    // root; a drive has none.
    const QString folder = DestinationFolderOfNode(nodeKey, g_sMainDir);
    if (!folder.isEmpty())
        OpenDestFolder(folder);
    return true;
}

// --- row commands ----------------------------------------------------------------------------

bool frmMain::cmdRowCommand(const QString& key)
{
    // Rows and selection are read once, before any command changes them.
    ListOperations& ops = listOperations();
    const int rows = cGrid1->Rows();
    const int selected = cGrid1->SelectedRow();
    if (is(key, "MarkUnmark All")) {
        // Toggles: with any item marked all are unmarked, otherwise all are marked.
        ops.MarkAllItems(!ops.IsAnyItemMarked(*cGrid1));
        return true;
    }
    if (IsMoveKey(key)) {
        if (rows == 0)
            return false;
        // The grid is saved to its file even when no offset applies, as long as the list has rows.
        if (const auto offset = MoveOffset(key, selected, rows))
            ops.ReplaceRow(*offset);
        ops.SaveGridToFile();
        return true;
    }
    if (is(key, "Rename Item")) {
        if (rows == 0)
            return false;
        MakeTopMost(this, false);
        ops.cGrid1_DblClick(selected, cGrid1->SelectedCol());
        return true;
    }
    if (is(key, "Remove Item")) {
        const cTreeNode node = cTreeView1->SelectedNode();
        if (!node)
            return false;
        if (IsCDNode(node.Key())) {
            showRefusal(RemoveItemDriveRefusal());
            return false;
        }
        if (rows == 0)
            return false;
        // Removal is handed over by mode, "Item" for the selected row and "All" for the whole
        // list.
        ops.StartDeferredRemoval(QStringLiteral("Item"));
        return true;
    }
    if (is(key, "Clear the List")) {
        if (rows == 0)
            return false;
        ops.StartDeferredRemoval(QStringLiteral("All"));
        return true;
    }
    // "Open Default Player": the desktop's program for the item's file.
    MakeTopMost(this, false);
    const QString file = cellText(*cGrid1, selected, "COL_FILE");
    if (!file.isEmpty())
        ShellOpen(this, file);
    return true;
}

// --- program and help commands ------------------------------------------------------------------

void frmMain::startProgramOrSay(const CommandLine& command)
{
    // Starts the program; on failure shows its name and, when given, the reason the starter
    // reported.
    QString why;
    if (StartProgram(command, &why))
        return;
    QString text = QStringLiteral("The program cannot be started: ") + command.program;
    if (!why.isEmpty())
        text += QStringLiteral("\n\n") + why;
    MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
}

bool frmMain::cmdProgramCommand(const QString& key)
{
    if (is(key, "Exit") || is(key, "RC Exit")) {
        // The exit sequence runs in the unload; a refused exit keeps the
        // window and the tail runs.
        return !Unload();
    }
    if (is(key, "Master Volume")) {
        MakeTopMost(this, false);
        // A copy of the registry access, so moving it to the General subkey leaves m_reg
        // unchanged; without a stored VolumeControl value pavucontrol is started.
        RegistryRoutines store = m_reg;
        store.setSubkey(QStringLiteral("General"));
        const QString command =
            store.GetRegistryValue(QStringLiteral("VolumeControl"), RegValue(QStringLiteral("pavucontrol"))).toText();
        startProgramOrSay(PrepareCommandLine(command));
        return true;
    }
    if (isOneOf(key, {"General", "Events", "View", "ID3 Tags", "Advanced"})) {
        MakeTopMost(this, false);
        class frmOptions& options = frmOptions();
        options.Load();
        // The key names an options page node; a page that is not found leaves the dialog on the
        // page it opens with.
        cTreeNode page = options.cTreeView1->Nodes().Item(key);
        if (page) {
            page.setSelected(true);
            options.cTreeView1_NodeClick(page);
        }
        options.ShowModal();
        return true;
    }
    if (is(key, "HelpTopic")) {
        // The program's help page in the desktop's browser.
        startProgramOrSay({QStringLiteral("xdg-open"), {ProgramFolder() + QStringLiteral("/Help.html")}});
        return true;
    }
    if (is(key, "Support")) {
        if (!ShellOpen(this, g_sSupportPage))
            MsgBox(QStringLiteral("The page cannot be opened: ") + g_sSupportPage
                       + QStringLiteral("\n\nThe desktop has no program for it (xdg-open)."),
                   MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
        return true;
    }
    if (is(key, "About")) {
        MakeTopMost(this, false);
        // The About window lives on the stack for its modal run and is destroyed when the command
        // returns.
        frmAbout about(this);
        about.imgMenu = imgMenu;
        about.ShowModal();
        return true;
    }
    // "Add Directories", "Burn From List", "Burn From Files", "Live Update"
    // and every key without a command: only the tail.
    return true;
}

} // namespace app
