/*
 * Builds the Audio Converter window from its fixed spec with a converter control of its own, and
 * fills a loaded window for a launch: a header with the count of marked item rows, then those rows
 * copied into the window's job grid.
 */
#include "gui/jobs/g_frmConverter.h"

#include "components/winctl/cGrid.h"

namespace app {

JobWindowSpec g_frmConverter::converterSpec()
{
    JobWindowSpec s;
    s.title = QStringLiteral("Audio Converter");
    s.iconName = QStringLiteral("replace2");
    s.widthTwips = 8175;
    s.heightTwips = 7515;
    s.settingsTabCaption = QStringLiteral("Converter") + QString(8, QLatin1Char(' '));
    s.settingsTabImage = 7;
    s.startCaption = QStringLiteral("Convert");
    return s;
}

g_frmConverter::g_frmConverter(QWidget* owner) : JobWindow(converterSpec(), owner)
{
    setConverter(MakeAudioConverter());
}

void WriteAudioConverterLaunch(g_frmConverter& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    WriteLaunchHeader(window, main, QString::number(CountMarkedRows(items)) + QStringLiteral(" items to convert."));
    // The count in the header and the rows copied both come from the same items grid, so they
    // agree when nothing changes between the two calls.
    CopyGridRows(items, *window.cGrid1, true);
}

} // namespace app
