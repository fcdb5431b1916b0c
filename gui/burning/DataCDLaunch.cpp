/*
 * Fills the data-disc burner window for an MP3 or WMA CD Maker launch: title, launch header,
 * preset target format, disc name and the marked rows of the main list. The key passed in decides
 * both the title and which format is preset.
 */
#include "gui/common/SelectAsClicked.h"
#include "gui/burning/DataCDLaunch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "base/common/PathHelpers.h"
#include "gui/burning/g_frmDataBurner3.h"
#include "gui/jobs/JobLaunch.h"

namespace app {

namespace {

const QString kMP3Key = QStringLiteral("MP3 CD Maker");
const QString kWMAKey = QStringLiteral("WMA CD Maker");

// Only the WMA key gives the WMA entry; any other key, the MP3 key included, gives the MP3 entry.
QString presetFormat(const QString& key)
{
    return key == kWMAKey ? QStringLiteral("WMA - Windows Media Audio files (*.wma)")
                          : QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)");
}

} // namespace

void WriteDataCDMakerLaunch(g_frmDataBurner3& window, IJobSource& main, const QString& key)
{
    cGrid& items = main.itemsGrid();
    window.setJobTitle(key);
    WriteLaunchHeader(window, main, QString::number(CountMarkedRows(items)) + QStringLiteral(" items to burn."));
    // Choosing the entry runs the list's handler, as the user's choice does.
    const int format = window.cboTargetFormat->findText(presetFormat(key), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText gives -1 when the list holds no exactly matching entry; the list is then left as it
    // was and its handler does not run.
    if (format >= 0)
        SelectAsClicked(window.cboTargetFormat, format, [&window] { window.cboTargetFormat_Click(); });
    // The disc name comes from the text of the main window's selected node.
    window.txtCDName->setText(MakeValidFileName(main.selectedNodeText()));
    CopyGridRows(items, *window.cGrid1, true);
}

} // namespace app
