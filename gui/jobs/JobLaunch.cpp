/*
 * Helpers for launching a modal job tool from the main window. RunJobLaunch makes the window,
 * lends it the source's host, loads it, lets the tool write into it, and then shows it modally.
 * WriteLaunchHeader, CountMarkedRows and CopyGridRows are what those writes use to fill in the
 * count, totals, sub-folder and job rows from the IJobSource. The hourglass covers only building
 * the window and writing into it, not the modal show.
 */
#include "gui/jobs/JobLaunch.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QPointer>

#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "base/common/PathHelpers.h"
#include "base/common/TimeSizeHelpers.h"

namespace app {

namespace {

bool isMarked(cGrid& grid, int row)
{
    // A grid without an "Inc" column (ColumnIndex 0 or less) is read at column 1 instead.
    const int inc = grid.ColumnIndex(QStringLiteral("Inc"));
    return grid.Cell(row, inc > 0 ? inc : 1).IconIndex() == 1;
}

} // namespace

int32_t LaunchSeconds(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    // The value is clamped to the 32-bit range, so "9999999999" gives INT32_MAX; text that is no
    // whole number, such as "12.5", gives 0.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

void RunJobLaunch(IJobSource& main, const std::function<Form*()>& make, const std::function<void(Form&)>& write)
{
    main.setBusy(true);
    // The QPointer turns null if the window is deleted during Load or the writes (a window set to
    // delete on unload), so each later use is guarded.
    QPointer<Form> window = make();
    if (window) {
        if (auto* job = qobject_cast<JobWindow*>(window.data()))
            job->setHost(main.jobHost());
        window->Load();
        write(*window);
    }
    // Busy ends before the modal show, which blocks until the window closes.
    main.setBusy(false);
    if (window) {
        window->ShowModal();
        // This is checked again after the modal show because the window may already have unloaded
        // and deleted itself.
        if (window && window->IsLoaded())
            window->Unload();
    }
}

int32_t CountMarkedRows(cGrid& grid)
{
    int32_t n = 0;
    for (int r = 1; r <= grid.Rows(); ++r)
        n += isMarked(grid, r) ? 1 : 0;
    return n;
}

void CopyGridRows(cGrid& source, cGrid& target, bool markedOnly)
{
    const int rows = source.Rows();
    if (rows == 0)
        return;
    // Columns past the narrower grid's last column are dropped; column 1 is the "Inc" cell, which
    // is handled separately.
    const int cols = std::min(source.Columns(), target.Columns());
    const int targetInc = target.ColumnIndex(QStringLiteral("Inc"));
    const bool redraw = target.Redraw();
    target.setRedraw(false);
    for (int r = 1; r <= rows; ++r) {
        if (markedOnly && !isMarked(source, r))
            continue;
        // This is one past the target's last row, so each copied row lands after the rows already
        // there.
        const int to = target.Rows() + 1;
        if (!markedOnly && targetInc > 0)
            target.SetCell(to, targetInc, QString(), cGrid::kSingleLineEllipsis, isMarked(source, r) ? 1 : 0);
        for (int c = 2; c <= cols; ++c)
            target.SetCell(to, c, source.Cell(r, c).Text());
    }
    // Redraw is restored to what it was before, not forced on.
    target.setRedraw(redraw);
    target.setSelectedRow(1);
}

QString LaunchTimeText(int32_t seconds)
{
    return QStringLiteral("Total Time: ") + SecondsToTime(seconds);
}

QString LaunchSizeText(const QString& size)
{
    return QStringLiteral("Total Size: ") + size;
}

int32_t WriteLaunchHeader(JobWindow& window, IJobSource& main, const QString& countLabel)
{
    window.lblFilesToConvert->setText(countLabel);
    const int32_t secs = LaunchSeconds(main.GetTotalTime(true));
    window.run().setTotalSeconds(secs);
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), LaunchTimeText(secs));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(main.GetTotalSize(true)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    return secs;
}

} // namespace app
