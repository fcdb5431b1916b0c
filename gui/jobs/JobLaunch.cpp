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
#include "components/winctl/cProgressBar.h"
#include "gui/burning/g_frmCDBurner.h"
#include "gui/jobs/g_frmACMConverter.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/splitjoin/g_frmJoiner.h"
#include "gui/splitjoin/g_frmSplitter.h"

namespace app {

namespace {

bool isMarked(cGrid& grid, int row)
{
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
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

void RunJobLaunch(IJobSource& main, const std::function<Form*()>& make, const std::function<void(Form&)>& write)
{
    main.setBusy(true);
    QPointer<Form> window = make();
    if (window) {
        if (auto* job = qobject_cast<JobWindow*>(window.data()))
            job->setHost(main.jobHost());
        window->Load();
        write(*window);
    }
    main.setBusy(false);
    if (window) {
        window->ShowModal();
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
    const int32_t secs = LaunchSeconds(main.GetTotalTime(true));
    window.run().setTotalSeconds(secs);
    // The keys and the texts cross: the wider first panel shows the time.
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), LaunchTimeText(secs));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(main.GetTotalSize(true)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    CopyJobRows(items, *window.cGrid1, true);
}

namespace {

template <class Window, class Write>
void launchJobWindow(IJobSource& main, Write write)
{
    RunJobLaunch(
        main,
        NewJobWindow<Window>(main),
        [&main, write](Form& window) { write(static_cast<Window&>(window), main); });
}

} // namespace

void WriteAudioCDMakerLaunch(g_frmCDBurner& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    const int32_t secs = LaunchSeconds(main.GetTotalTime(true));
    const int32_t n = CountMarkedRows(items);
    const int32_t m = RoundHalfEven(double(secs) / 60.0);
    const QString minutes = QString::number(m);
    window.lblFilesToConvert->setText(QString::number(n) + QStringLiteral(" items to burn (") + minutes
                                      + QStringLiteral(" minutes)."));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), minutes + QStringLiteral(" Min / 80 Min."));
    window.prgSize->setMin(0);
    window.prgSize->setMax(83);
    // The bar stops at its end; the colour and the warning tell the rest.
    window.prgSize->setValue(std::clamp(m, 0, 83));
    QFont font = window.lblDataSize->font();
    if (double(secs) / 60.0 > 80.0) {
        window.prgSize->setBarColor(255);
        window.lblDataSize->setText(QStringLiteral("Data is to big (more then 80 min). Please remove some tracks."));
        font.setBold(true);
    } else {
        window.lblDataSize->setText(QStringLiteral("Data Size: ") + QString::number(n) + QStringLiteral(" files, ")
                                    + minutes + QStringLiteral(" Min / 80 Min."));
        font.setBold(false);
    }
    window.lblDataSize->setFont(font);
    CopyJobRows(items, *window.cGrid1, true);
}

void LaunchAudioCDMaker(IJobSource& main)
{
    launchJobWindow<g_frmCDBurner>(main, WriteAudioCDMakerLaunch);
}

void LaunchAudioConverter(IJobSource& main)
{
    launchJobWindow<g_frmConverter>(main, WriteAudioConverterLaunch);
}

void WriteACMConverterLaunch(g_frmACMConverter& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    window.lblFilesToConvert->setText(QString::number(CountMarkedRows(items)) + QStringLiteral(" items to convert."));
    const int32_t secs = LaunchSeconds(main.GetTotalTime(true));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), LaunchTimeText(secs));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(main.GetTotalSize(true)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    window.run().setTotalSeconds(secs);
    CopyJobRows(items, *window.cGrid1, true);

    const int fileColumn = items.ColumnIndex(QStringLiteral("COL_FILE"));
    g_frmACMConverter::AddSorted(window.cboBestAccordItem, g_frmACMConverter::allCodecsEntry());
    if (fileColumn <= 0)
        return;
    for (int r = 1; r <= items.Rows(); ++r)
        g_frmACMConverter::AddSorted(window.cboBestAccordItem, items.Cell(r, fileColumn).Text());
    const int selected = items.SelectedRow();
    if (selected >= 1 && selected <= items.Rows())
        window.SelectBestAccordItem(items.Cell(selected, fileColumn).Text());
}

void LaunchACMConverter(IJobSource& main)
{
    launchJobWindow<g_frmACMConverter>(main, WriteACMConverterLaunch);
}

void WriteAudioJoinerLaunch(g_frmJoiner& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    window.lblFilesToConvert->setText(QString::number(CountMarkedRows(items)) + QStringLiteral(" items to join."));
    const int32_t secs = LaunchSeconds(main.GetTotalTime(true));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), LaunchTimeText(secs));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(main.GetTotalSize(true)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    CopyJobRows(items, *window.cGrid1, true);
}

void LaunchAudioJoiner(IJobSource& main)
{
    launchJobWindow<g_frmJoiner>(main, WriteAudioJoinerLaunch);
}

void WriteAudioSplitterLaunch(g_frmSplitter& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    const int row = items.SelectedRow();
    auto cell = [&](const char* key) {
        const int col = items.ColumnIndex(QLatin1String(key));
        return (col > 0 && row >= 1 && row <= items.Rows()) ? items.Cell(row, col).Text() : QString();
    };
    window.lblFilesToConvert->setText(QStringLiteral("Split: ") + cell("Item Name"));
    window.cStatusBar1->setPanelText(QStringLiteral("Total Size"), QStringLiteral("Total Time: ") + cell("Time"));
    bool ok = false;
    const double bytes = cell("COL_BYTES_SIZE").trimmed().toDouble(&ok);
    window.cStatusBar1->setPanelText(QStringLiteral("Total Time"), LaunchSizeText(FormatFileSize(ok ? bytes : 0)));
    window.txtUndeForlder->setText(MakeValidFileName(main.selectedNodeText()));
    window.g_sFileToSplit = cell("COL_FILE");
    if (row < 1 || row > items.Rows())
        return;
    const int cols = std::min(items.Columns(), window.cGrid1->Columns());
    for (int c = 2; c <= cols; ++c)
        window.cGrid1->SetCell(1, c, items.Cell(row, c).Text());
    window.cGrid1->setSelectedRow(1);
}

void LaunchAudioSplitter(IJobSource& main)
{
    launchJobWindow<g_frmSplitter>(main, WriteAudioSplitterLaunch);
}

} // namespace app
