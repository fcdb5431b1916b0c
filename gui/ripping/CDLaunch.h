#pragma once
// Opening the CD tools from the main window's dispatcher: the Audio CD
// Ripper on the selected drive node (after the list gate has passed) and the
// disc lookup ("FreeDB") with its own checks.
//
// Both read and write the main window only through ICDSource, so the
// dispatcher passes the main window (FrmMainCDSource in gui/mainwindow/
// MainWindowCDSource.h) and tests pass a plain items grid:
//
//   LaunchTool("Audio CD Ripper", source);  // gui/mainwindow/ToolWindows.h
//   LaunchFreeDB(source);     // returns when the lookup window hid or closed
#include <QString>
#include <cstdint>
#include <functional>

#include "gui/jobs/JobLaunch.h"

namespace app {

class g_frmCDRipper;

// What the CD tools take from and give to the main window beyond a job
// window's source.
class ICDSource : public IJobSource {
public:
    // The key of the selected tree node ("##CD" and the device for a drive).
    virtual QString selectedNodeKey() = 0;
    // The disc lookup's writes: the selected node's caption, the tree's
    // rename handler on it (cTreeView1_AfterLabelEdit, cancel flag False),
    // and the list-name label.
    virtual void setSelectedNodeText(const QString& text) = 0;
    virtual void afterLabelEdit(const QString& text) = 0;
    virtual void setListName(const QString& text) = 0;
    // Changes whenever the items grid is listed again (another node opened,
    // the drive's disc relisted by the CD poll).
    virtual quint64 listingSerial() = 0;
    // The main window leaves the always-on-top state.
    virtual void leaveTopMost() = 0;
};

// The ripper launch's writes into a loaded window, in their order: the
// launch header ("N items to convert."), every row with its mark, then the drive of the selected node preselected
// (which runs the drive check) with the list and "Open" disabled.
void WriteCDRipperLaunch(g_frmCDRipper& window, ICDSource& main);

// How the "FreeDB" command ended: refused by its checks (the dispatcher then
// runs no tail), the lookup did not start (the window has told the user), or
// the window was shown until the lookup ended.
enum class FreeDBLaunch { Refused, NotStarted, Shown };

// The "FreeDB" command: leaves always-on-top; nothing more on an empty
// items grid; a message when the selected node is no drive; else loads the
// lookup window (or reuses the hidden one), starts the lookup and shows the
// window modally while it runs.
FreeDBLaunch LaunchFreeDB(ICDSource& main);

// After the main window has listed the tracks of a disc: runs the "FreeDB"
// command through the dispatcher (runCommand, e.g. frmMain::RunMenuCommand)
// when "Open the FreeDB service automatically" is on and the CD tools are
// offered. Returns whether it ran.
bool AutoDiscLookupAfterListing(const std::function<void(const QString&)>& runCommand);

} // namespace app
