#pragma once
// Opening a job window from the main window's dispatcher: load the window,
// write the job into it (the launch header: count, totals, sub-folder name;
// then the job rows) and show it modally. Each tool's writes live beside its
// window; the table of tools (gui/mainwindow/ToolWindows.h) names them:
//
//   LaunchTool("Audio Converter", mainWindowSource);  // returns when the window closed
//
// The launch reads the main window only through IJobSource, so the
// dispatcher passes the main window and tests pass a plain items grid.
#include <QString>
#include <cstdint>
#include <functional>

#include "gui/jobs/JobWindow.h"

namespace app {

class cGrid;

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
// the last. Marked rows only: the target's "Inc" cells stay empty. All rows
// (the ripper's job grid): each row's "Inc" cell is written first, with no
// text and the source row's mark icon. Afterwards the target's selected row
// is 1.
void CopyGridRows(cGrid& source, cGrid& target, bool markedOnly);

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

// The launch header every job tool writes, in this order: the count label,
// the run's total seconds, the two status panels (the keys and texts cross:
// the wider first panel shows the time), the sub-folder name from the list's
// name. Returns the total seconds.
int32_t WriteLaunchHeader(JobWindow& window, IJobSource& main, const QString& countLabel);

// What a tool's launch writes from: the main window as a job source, the
// CD source where the dispatcher has one, and the tool's key.
class ICDSource;
struct ToolLaunch {
    IJobSource& main;
    ICDSource* cd = nullptr;
    QString key;
};

} // namespace app
