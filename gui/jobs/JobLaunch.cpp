#include "gui/jobs/JobLaunch.h"

#include <QLabel>
#include <QLineEdit>

#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "base/common/PathHelpers.h"
#include "base/common/TimeSizeHelpers.h"
#include "gui/jobs/g_frmConverter.h"

namespace app {

namespace {

bool isMarked(cGrid& grid, int row)
{
    const int inc = grid.ColumnIndex(QStringLiteral("Inc"));
    return grid.Cell(row, inc > 0 ? inc : 1).IconIndex() == 1;
}

int32_t toSeconds(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

} // namespace

int32_t CountMarkedRows(cGrid& grid)
{
    int32_t n = 0;
    for (int r = 1; r <= grid.Rows(); ++r)
        n += isMarked(grid, r) ? 1 : 0;
    return n;
}

void CopyJobRows(cGrid& source, cGrid& target, bool markedOnly, bool copyMarks)
{
    const int rows = source.Rows();
    if (rows == 0)
        return;
    const int cols = std::min(source.Columns(), target.Columns());
    const bool redraw = target.Redraw();
    target.setRedraw(false);
    for (int r = 1; r <= rows; ++r) {
        if (markedOnly && !isMarked(source, r))
            continue;
        const int to = target.Rows() + 1;
        for (int c = 2; c <= cols; ++c)
            target.SetCell(to, c, source.Cell(r, c).Text());
        if (copyMarks)
            target.SetCell(to, 1, QVariant(), 0, isMarked(source, r) ? 1 : 0);
    }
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

void WriteAudioConverterLaunch(g_frmConverter& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    window.lblFilesToConvert->setText(QString::number(CountMarkedRows(items)) + QStringLiteral(" items to convert."));
    const int32_t secs = toSeconds(main.GetTotalTime(true));
    window.g_ltmrItemSecsTotal = secs;
    // The keys and the texts cross: the wider first panel shows the time.
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), LaunchTimeText(secs));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(main.GetTotalSize(true)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    CopyJobRows(items, *window.cGrid1, true);
}

void LaunchAudioConverter(IJobSource& main)
{
    main.setBusy(true);
    auto* window = new g_frmConverter(main.ownerWindow());
    window->setDeleteOnUnload(true);
    window->setHost(main.jobHost());
    window->Load();
    WriteAudioConverterLaunch(*window, main);
    main.setBusy(false);
    window->ShowModal();
    if (window->IsLoaded())
        window->Unload();
}

} // namespace app
