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
#include <functional>

#include "gui/jobs/JobWindow.h"

namespace app {

class cGrid;
class g_frmCDBurner;
class g_frmACMConverter;
class g_frmConverter;
class g_frmJoiner;
class g_frmSplitter;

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

// The total seconds a source gives (GetTotalTime's decimal text) as a 32-bit
// count, clamped; 0 when the text is no number.
int32_t LaunchSeconds(const QString& text);

// The launch protocol every modal tool shares: hourglass, the window made by
// make (nullptr: nothing is shown), the source's host lent to a job window,
// load, the tool's writes, default pointer, modal show; a window still loaded
// when the modal show returns is unloaded. Returns when it has closed.
void RunJobLaunch(IJobSource& main, const std::function<Form*()>& make, const std::function<void(Form&)>& write);

// The usual make of RunJobLaunch: a new Window over the source's owner
// window, deleted when it unloads.
template <class Window>
std::function<Form*()> NewJobWindow(IJobSource& main)
{
    return [&main]() -> Form* {
        auto* window = new Window(main.ownerWindow());
        window->setDeleteOnUnload(true);
        return window;
    };
}

// "Total Time: " and the clock text of the seconds; "Total Size: " and the size.
QString LaunchTimeText(int32_t seconds);
QString LaunchSizeText(const QString& size);

// The Audio Converter's launch writes, in their order, into a loaded window:
// the count label, the run's total seconds, the two (crossed) status panels, the
// sub-folder name; then the marked rows into the job grid.
void WriteAudioConverterLaunch(g_frmConverter& window, IJobSource& main);

// The whole launch: hourglass, load, writes, rows, default pointer, modal
// show; returns when the window has closed (and is gone).
void LaunchAudioConverter(IJobSource& main);

// The Audio CD Maker's launch writes the marked items' minutes against an
// 80-minute disc: the count label, the "Total Size" panel, the fill bar
// (0 to 83, held at 83) and the data-size line, which turns into the bold
// warning, with a red bar, beyond 80 minutes; then the marked rows.
void WriteAudioCDMakerLaunch(g_frmCDBurner& window, IJobSource& main);
void LaunchAudioCDMaker(IJobSource& main);
// The ACM Converter's launch writes, in their order, into a loaded window:
// the count label, the two (crossed) status panels, the sub-folder name,
// the run's total seconds; the marked rows into the job grid; then
// "All ACM Codecs" and the source file of every row of the items grid,
// marked or not, into cboBestAccordItem, and the selection of the selected
// row's file there (which refills the codec lists for that file; no match
// keeps the list's selection).
void WriteACMConverterLaunch(g_frmACMConverter& window, IJobSource& main);

// The whole ACM Converter launch, as LaunchAudioConverter.
void LaunchACMConverter(IJobSource& main);
// The Audio Joiner's launch (after the dispatcher's gate, which wants two
// marked rows): the count label, the two (crossed) status panels, the
// sub-folder name, the marked rows in list order. No total seconds: the
// joiner shows no time left.
void WriteAudioJoinerLaunch(g_frmJoiner& window, IJobSource& main);
void LaunchAudioJoiner(IJobSource& main);

// The Audio Splitter's launch works on the items grid's selected row, marked
// or not: "Split: " and its name, the whole item's time and size in the
// (crossed) panels, the sub-folder name, the file to split, and the row's
// columns 2 to the last as job row 1.
void WriteAudioSplitterLaunch(g_frmSplitter& window, IJobSource& main);
void LaunchAudioSplitter(IJobSource& main);

} // namespace app
