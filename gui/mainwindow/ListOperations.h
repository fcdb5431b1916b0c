#pragma once
// What the command dispatcher asks of the items list, the preview player and
// the window's outside controls. Those parts are built on their own; the main
// window reaches them only through this interface, installed with
// frmMain::setListOperations:
//
//   class MainListOperations final : public app::ListOperations { ... };
//   frmMain().setListOperations(&operations);
//
// Without one installed the main window uses this base class as it stands:
// the two counts read the items grid (the "Inc" cell's icon 1 is the mark),
// every other operation does nothing.
#include <QString>

namespace app {

class cGrid;

class ListOperations {
public:
    virtual ~ListOperations() = default;

    // --- preview player -------------------------------------------------------
    // StopPreview: resumes a paused preview, then stops a playing one.
    virtual void StopPreview() {}

    // --- the dispatcher's tail ------------------------------------------------
    // frmMain.GetFileInfoToGridInfo: the selected row's facts in the info grid.
    virtual void GetFileInfoToGridInfo() {}

    // --- rows of the items grid -----------------------------------------------
    // CountMarkedItems / IsAnyItemMarked over the items grid.
    virtual int CountMarkedItems(cGrid& items);
    virtual bool IsAnyItemMarked(cGrid& items);
    // MarkAllItems: every row marked (true) or unmarked, then the list saved.
    virtual void MarkAllItems(bool mark) { (void)mark; }
    // frmMain.ReplaceRow: swaps the selected row with the row offset away and
    // moves the selection with it.
    virtual void ReplaceRow(int offset) { (void)offset; }
    // frmMain.SaveGridToFile: writes the selected list's file.
    virtual void SaveGridToFile() {}
    // frmMain.AddFiles: the Open dialog, the add-files window, the save and
    // the list's status panel.
    virtual void AddFiles() {}
    // The items grid's DblClick handler: the item-properties window on the
    // selected row, or the data-track refusal.
    virtual void cGrid1_DblClick(int row, int col) { (void)row; (void)col; }
    // m_sRemoveMode := removeMode ("Item" or "All"); tmrRemove enabled. The
    // timer's tick runs RemoveSelectedItems or ClearList(false).
    virtual void StartDeferredRemoval(const QString& removeMode) { (void)removeMode; }
    // frmMain.DoClearTheList: the selected list's rows removed, file and
    // grid (records the list does not show stay in its file).
    virtual void DoClearTheList() {}
    // SelectFirstAudioCD: opens the first drive holding a disc with tracks.
    virtual void SelectFirstAudioCD() {}
    // frmMain.GetTotalTime (decimal seconds) and GetTotalSize (size text).
    virtual QString GetTotalTime(bool markedOnly) { (void)markedOnly; return QStringLiteral("0"); }
    virtual QString GetTotalSize(bool markedOnly) { (void)markedOnly; return QString(); }

    // --- exit -------------------------------------------------------------------
    // Releases the window's outside controls in this order: cPlayer1,
    // cAudioGraphAmp, cAudioGraphFreq, cAudioConverter1, cFreeDB1,
    // cAudioCDRipper1.
    virtual void ReleaseControls() {}
};

} // namespace app
