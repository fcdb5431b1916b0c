// The row operations of the items grid: clearing, removing, marking, moving,
// the mouse on the grid, the deferred removal, and adding files.
#include <QFileInfo>
#include <QLabel>

#include "base/common/SupportedFormats.h"
#include "base/lists/ListTotals.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/Timer.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cDataObject.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cStatusBar.h"
#include "gui/common/MainWindowHost.h"
#include "gui/lists/g_frmStat.h"
#include "gui/mainwindow/frmMain.h"

namespace app {

namespace {
// Both helpers find the column by its caption on every call instead of keeping a fixed column
// number.
int incColumn(cGrid* grid) { return grid->ColumnIndex(QStringLiteral("Inc")); }
int typeColumn(cGrid* grid) { return grid->ColumnIndex(QStringLiteral("Type")); }
} // namespace

// --- clearing and removing ---------------------------------------------------

void frmMain::ClearList(bool silent)
{
    // An empty grid returns here, before any question is asked or the list file is written.
    if (cGrid1->Rows() == 0)
        return;
    // A playing preview is stopped and its bold row cleared first. If the player still reports
    // playing after that, the clear is dropped so that rows are not erased under the item being
    // played.
    if (IsPreviewPlaying()) {
        StopPreview();
        SetRowUnBold();
        if (IsPreviewPlaying())
            return;
    }
    // The selected node's text names the list in the question, and the same node is cleared below.
    const cTreeNode node = cTreeView1->SelectedNode();
    if (!silent) {
        const QString question = QStringLiteral("This operation will erase all the items under the '") + node.Text()
            + QStringLiteral("' list.\r\n\r\nAre you sure?");
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Exclamation, QString(), this) != MsgResult::Yes)
            return;
    }
    DoClearTheList();
}

// Empties the grid, and for a list node also its file, then reloads the node so the grid shows
// what its source now holds.
void frmMain::DoClearTheList()
{
    const cTreeNode node = cTreeView1->SelectedNode();
    // Only list nodes have a list file. For any other node only the grid is emptied before the
    // reload.
    if (node && IsListNode(node.Key())) {
        // Every record goes, the ones not shown too (a source that comes
        // back brings nothing back): the file is CR LF alone.
        QString why;
        // If the write fails, the reason is shown and the method returns before the layout or the
        // grid changes, so the grid still matches the file on disk.
        if (!WriteListBytes(node.Key(), ListFileLayout().fileBytes({}), &why)) {
            listNotSaved(node, why, this);
            return;
        }
        // The layout is reset only after the empty file was written, so it keeps describing what
        // is stored.
        m_listLayout = ListFileLayout();
    }
    cGrid1->Clear();
    cGrid1->setRedraw(true);
    cTreeView1_NodeClick(node);
}

// Unlike ClearList, this does not check that the preview really stopped before it removes rows.
void frmMain::RemoveSelectedItems()
{
    if (IsPreviewPlaying()) {
        StopPreview();
        SetRowUnBold();
    }
    const cTreeNode node = cTreeView1->SelectedNode();
    // The question names only the current row's item, even when several rows are selected.
    if (g_bDisplayMSGWhenErase) {
        const int current = cGrid1->SelectedRow();
        const QString name = cGrid1->Cell(current, cGrid1->ColumnIndex(QStringLiteral("Item Name"))).Text();
        const QString question = QStringLiteral("This operation will erase the ") + name
            + QStringLiteral(" under the '") + node.Text() + QStringLiteral("'.\r\n\r\nContinue?");
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
            return;
    }
    cGrid1->setRedraw(false);
    // The current row is saved before any removal so that a row can still be selected afterwards.
    const int current = cGrid1->SelectedRow();
    if (cGrid1->Rows() > 0) {
        const int count = cGrid1->Rows();
        int removed = 0;
        // Each removal moves the later rows up, so the index is offset by how many rows are
        // already gone. With 4 rows and rows 2 and 3 selected: i=2 removes row 2, then i=3 checks
        // row 3-1=2, which is the old row 3.
        for (int i = 1; i <= count; ++i) {
            if (cGrid1->RowSelected(i - removed)) {
                cGrid1->RemoveRow(i - removed);
                // The layout drops the same row index as the grid, which keeps the two aligned row
                // by row.
                m_listLayout.removeRow(i - removed);
                ++removed;
            }
        }
        if (cGrid1->Rows() > 0) {
            // If no row is selected after the removals, the row that was current before is used,
            // capped at the last row. For example, current 5 with 4 rows left selects row 4.
            const int now = cGrid1->SelectedRow() > 0 ? cGrid1->SelectedRow() : current;
            if (now >= 1)
                cGrid1->setSelectedRow(qMin(now, cGrid1->Rows()));
        } else {
            // When no rows remain, the grid is cleared.
            cGrid1->Clear();
        }
    }
    // The file is saved even when nothing was selected, because the question was already answered.
    SaveGridToFile();
    DisplayGridInfoStatusBar();
    cGrid1->setRedraw(true);
    picEmptyMsg->setVisible(cGrid1->Rows() == 0);
}

// Removal is deferred to the timer. A second request before the tick only replaces the mode.
void frmMain::RequestRemoval(const QString& mode)
{
    if (cGrid1->Rows() == 0)
        return;
    m_sRemoveMode = mode;
    tmrRemove->setEnabled(true);
}

void frmMain::tmrRemove_Timer()
{
    // The timer fires once per request. While files are being added, the request is dropped, not
    // retried.
    tmrRemove->setEnabled(false);
    if (m_bAddingFiles)
        return;
    // "All" still asks before clearing. Any mode other than "All" or "Item" does nothing.
    if (m_sRemoveMode == QLatin1String("All"))
        ClearList(false);
    else if (m_sRemoveMode == QLatin1String("Item"))
        RemoveSelectedItems();
}

// --- marks ---------------------------------------------------------------------

bool frmMain::IsAnyItemMarked()
{
    // An item counts as marked when its Inc cell shows icon 1.
    const int col = incColumn(cGrid1);
    for (int r = 1; r <= cGrid1->Rows(); ++r)
        if (cGrid1->Cell(r, col).IconIndex() == 1)
            return true;
    return false;
}

int frmMain::CountMarkedItems()
{
    const int col = incColumn(cGrid1);
    int n = 0;
    for (int r = 1; r <= cGrid1->Rows(); ++r)
        if (cGrid1->Cell(r, col).IconIndex() == 1)
            ++n;
    return n;
}

// Sets every Inc icon to 1 or 0 with drawing paused, then saves the marks to the file.
void frmMain::MarkAllItems(bool mark)
{
    cGrid1->setRedraw(false);
    const int col = incColumn(cGrid1);
    for (int r = 1; r <= cGrid1->Rows(); ++r)
        cGrid1->SetCell(r, col, QVariant(), cGrid::kSingleLineEllipsis, mark ? 1 : 0);
    cGrid1->setRedraw(true);
    SaveGridToFile();
}

// Acts as a toggle: if any item is marked, all are unmarked; otherwise all are marked.
void frmMain::MarkUnmarkAll() { MarkAllItems(!IsAnyItemMarked()); }

// --- moves ----------------------------------------------------------------------

void frmMain::ReplaceRow(int move)
{
    // Both the selected row and the row `move` places away must lie in 1..Rows, or nothing
    // changes.
    const int s = cGrid1->SelectedRow();
    const int t = s + move;
    if (s < 1 || t < 1 || s > cGrid1->Rows() || t > cGrid1->Rows())
        return;
    cGrid1->setRedraw(false);
    // The layout swaps the same two rows as the grid, so both stay aligned.
    m_listLayout.swapRows(s, t);
    // Columns from 2 on exchange their contents. Column 1 is not part of this loop.
    for (int c = 2; c <= cGrid1->Columns(); ++c) {
        const QString kept = cGrid1->Cell(t, c).Text();
        cGrid1->SetCell(t, c, cGrid1->Cell(s, c).Value());
        cGrid1->SetCell(s, c, kept);
    }
    // The mark is an icon and the loop above does not move it, so the Inc icons are exchanged
    // separately.
    const int col = incColumn(cGrid1);
    const int incS = cGrid1->Cell(s, col).IconIndex();
    const int incT = cGrid1->Cell(t, col).IconIndex();
    cGrid1->SetCell(s, col, QVariant(), cGrid::kSingleLineEllipsis, incT);
    cGrid1->SetCell(t, col, QVariant(), cGrid::kSingleLineEllipsis, incS);
    // The selection follows the moved item to its new row.
    cGrid1->setSelectedRow(t);
    cGrid1->setRedraw(true);
}

void frmMain::MoveSelectedItem(const QString& command)
{
    if (cGrid1->Rows() == 0)
        return;
    // When MoveOffset gives no offset, no row moves, but the file is still saved.
    if (const std::optional<int> offset = MoveOffset(command, cGrid1->SelectedRow(), cGrid1->Rows()))
        ReplaceRow(*offset);
    SaveGridToFile();
}

// --- the mouse on the grid ----------------------------------------------------

void frmMain::cGrid1_MouseUp(short button, int, float x, float y)
{
    // A right click (button 2) opens the popup at the click point on the grid, but only when there
    // are rows. It never goes on to the mark handling.
    if (button == 2 && cGrid1->Rows() > 0) {
        if (m_cMenu)
            m_cMenu->ShowPopupMenu(cGrid1->Left() + int(x), cGrid1->Top() + int(y), int(x), int(y), 0, 0, true,
                                   m_cMenu->ItemIndex(QStringLiteral("MarkUnmark All")));
        return;
    }
    // Clicks with x past 300 neither load the item nor toggle its mark.
    if (x > 300)
        return;
    // The item's length is shown before the checks below, so rows with Type icon 4 still load.
    LoadSelectedIntoPlayer();
    const int r = cGrid1->SelectedRow();
    if (r < 1)
        return;
    // Rows whose Type cell shows icon 4 cannot have their mark toggled.
    if (cGrid1->Cell(r, typeColumn(cGrid1)).IconIndex() == 4)
        return;
    // A click in column 1 flips the Inc icon between 0 and 1 and saves at once.
    if (cGrid1->SelectedCol() == 1) {
        const int col = incColumn(cGrid1);
        const int icon = cGrid1->Cell(r, col).IconIndex();
        cGrid1->SetCell(r, col, QVariant(), cGrid::kSingleLineEllipsis, icon == 1 ? 0 : 1);
        SaveGridToFile();
    }
}

// --- adding files -----------------------------------------------------------------

void frmMain::AddFiles()
{
    MakeTopMost(this, false);
    FileDialogRecord.Filter = GetAudioFilter();
    FileDialogRecord.Title = QStringLiteral("Add audio files");
    const SelectedFiles chosen = ShowOpen(this, true);
    if (chosen.Cancelled)
        return;
    QStringList paths;
    // Chosen files are numbered from 1. The folder gets a trailing slash before the name is
    // joined, so "C:/a" and "x.mp3" give "C:/a/x.mp3". Missing or zero-byte files are skipped.
    for (int k = 1; k <= chosen.Count; ++k) {
        QString folder = chosen.Folder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QString path = folder + chosen.file(k);
        const QFileInfo info(path);
        if (info.exists() && info.size() > 0)
            paths << path;
    }
    AddPathsToList(paths);
}

void frmMain::cGrid1_OLEDragDrop(const cDataObject& data, int, int, int, float, float)
{
    // Drops are refused on the CD node, on the main node and when no node is selected.
    const QString key = cTreeView1->SelectedNode().Key();
    if (IsCDNode(key) || IsMainNode(key) || key.isEmpty())
        return;
    QStringList paths;
    // Dropped files are numbered from 1. Empty paths and paths that do not exist are skipped.
    for (int i = 1; i <= data.FileCount(); ++i) {
        const QString path = data.File(i);
        if (!path.isEmpty() && QFileInfo::exists(path))
            paths << path;
    }
    AddPathsToList(paths);
}

void frmMain::AddPathsToList(const QStringList& paths)
{
    // The flag blocks a nested add. The deferred removal also checks it and gives up while an add
    // is running.
    if (m_bAddingFiles)
        return;
    m_bAddingFiles = true;
    // The status window is loaded, fills cGrid1 with the paths and is unloaded before the flag is
    // cleared.
    class g_frmStat& window = app::g_frmStat();
    window.Load();
    window.AddFilesToList(paths, cGrid1, mainWindowHost());
    window.Unload();
    m_bAddingFiles = false;
    SaveGridToFile();
    DisplayGridInfoStatusBar();
}

} // namespace app
