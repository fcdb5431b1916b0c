/*
 * Starts the CD tools from the main window through ICDSource. WriteCDRipperLaunch fills a loaded
 * ripper window with the header and the items grid's rows, then locks its drive list to the drive
 * of the selected node. LaunchFreeDB checks for a non-empty grid and a drive node. It keeps the
 * main window busy while the lookup window loads and starts its query, then shows that window
 * modally. AutoDiscLookupAfterListing runs the "FreeDB" command through the dispatcher it is
 * given.
 */
#include "gui/common/SelectAsClicked.h"
#include "gui/ripping/CDLaunch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/common/PathHelpers.h"
#include "base/lists/TreeNodeKey.h"
#include "base/common/AppIdentity.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/Messages.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "gui/ripping/g_frmCDRipper.h"
#include "gui/ripping/g_frmFreeDB.h"

namespace app {

void WriteCDRipperLaunch(g_frmCDRipper& window, ICDSource& main)
{
    cGrid& items = main.itemsGrid();
    WriteLaunchHeader(window, main, QString::number(CountMarkedRows(items)) + QStringLiteral(" items to convert."));
    CopyGridRows(items, *window.cGrid1, false);

    // The drive of the node is preselected and cannot be changed: a job
    // always rips from the drive the window was opened on.
    const QString drive = GetCDNameNode(main.selectedNodeKey());
    // When the selected node is no drive, the drive name is empty and no entry matches, so the
    // list keeps the window's own choice and stays enabled. A matching entry is selected as if
    // clicked, which runs the drive check, before the list and "Open" are disabled.
    for (int i = 0; i < window.cboDevices->count(); ++i) {
        if (drive.isEmpty() || DriveOfDeviceName(window.cboDevices->itemText(i)) != drive)
            continue;
        SelectAsClicked(window.cboDevices, i, [&window] { window.cboDevices_Click(); });
        window.cboDevices->setEnabled(false);
        window.cmdOpenCD->setEnabled(false);
    }
}

FreeDBLaunch LaunchFreeDB(ICDSource& main)
{
    main.leaveTopMost();
    if (main.itemsGrid().Rows() == 0)
        return FreeDBLaunch::Refused;
    if (!IsCDNode(main.selectedNodeKey())) {
        MsgBox(QStringLiteral("Select the CD drive to get the information about.") + QString(18, QLatin1Char(' ')),
               MsgButtons::OK, MsgIcon::Information, QString(), main.ownerWindow());
        return FreeDBLaunch::Refused;
    }
    main.setBusy(true);
    g_frmFreeDB& window = g_frmFreeDB::instance(main.ownerWindow());
    if (!window.IsLoaded())
        window.Load();
    FreeDBLaunch outcome = FreeDBLaunch::NotStarted;
    // GetFreeDB returns false after it has told the user and unloaded the window, so the outcome
    // stays NotStarted. Busy is cleared before ShowModal, so the main window is not busy while the
    // window is shown.
    if (window.GetFreeDB(main)) {
        main.setBusy(false);
        outcome = FreeDBLaunch::Shown;
        window.ShowModal();
    }
    main.setBusy(false);
    return outcome;
}

bool AutoDiscLookupAfterListing(const std::function<void(const QString&)>& runCommand)
{
    // Returns false without running anything when automatic lookup is off, the CD tools are not
    // offered, or no dispatcher was given.
    if (!g_bAutoFreeDB || g_lAppIncCDRipper != 1 || !runCommand)
        return false;
    runCommand(QStringLiteral("FreeDB"));
    return true;
}

} // namespace app
