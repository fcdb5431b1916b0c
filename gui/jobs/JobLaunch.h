#pragma once
// Opening a job window from the main window's dispatcher: load the window,
// write the job into it (counts, totals, sub-folder name, job rows) and show
// it modally.
//
// The launch reads the main window only through IJobSource, so the
// dispatcher passes the main window and tests pass a plain items grid:
//
//   LaunchAudioConverter(mainWindowSource);   // returns when the window closed
#include <QString>
#include <cstdint>

#include "gui/jobs/JobWindow.h"

namespace app {

class cGrid;
class g_frmConverter;

// What a launch takes from the main window.
class IJobSource {
public:
    virtual ~IJobSource() = default;
    // The items grid of the selected list (frmMain.cGrid1); marked rows
    // carry the icon 1 in their "Inc" cell.
    virtual cGrid& itemsGrid() = 0;
    // frmMain.GetTotalTime / GetTotalSize: total seconds (decimal text) and
    // the total size text, of all rows or of the marked rows only.
    virtual QString GetTotalTime(bool markedOnly) = 0;
    virtual QString GetTotalSize(bool markedOnly) = 0;
    // The caption of the selected tree node (the list's name).
    virtual QString selectedNodeText() = 0;
    // What the job window borrows while it is open: tray icon, image list,
    // the external program's placeholders.
    virtual JobWindowHost jobHost() = 0;
    // The window the job window is shown over (nullptr: none).
    virtual QWidget* ownerWindow() = 0;
    // The hourglass over the main window while the tool loads.
    virtual void setBusy(bool busy) = 0;
};

// The number of rows whose "Inc" cell shows the mark (icon 1).
int32_t CountMarkedRows(cGrid& grid);

// Appends to the target one row per row of the source (per marked row when
// markedOnly), in order, with the text of every column from the second to
// the last; the target's "Inc" cells and icons stay empty unless copyMarks
// (the ripper's job rows keep their marks); afterwards the target's
// selected row is 1.
void CopyJobRows(cGrid& source, cGrid& target, bool markedOnly, bool copyMarks = false);

// "Total Time: " and the clock text of the seconds; "Total Size: " and the size.
QString LaunchTimeText(int32_t seconds);
QString LaunchSizeText(const QString& size);

// The Audio Converter's launch writes, in their order, into a loaded window:
// the count label, g_ltmrItemSecsTotal, the two (crossed) status panels, the
// sub-folder name; then the marked rows into the job grid.
void WriteAudioConverterLaunch(g_frmConverter& window, IJobSource& main);

// The whole launch: hourglass, load, writes, rows, default pointer, modal
// show; returns when the window has closed (and is gone).
void LaunchAudioConverter(IJobSource& main);

} // namespace app
