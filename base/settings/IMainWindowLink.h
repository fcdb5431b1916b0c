#pragma once
// What the settings windows ask of the main window. The main window
// implements this interface and registers itself once it is loaded; until
// then (and in tests that give none) the calls are skipped.
//
// The settings windows load before the main window and read nothing from it;
// they only pass on what the user confirmed or picked.
#include <cstdint>

namespace app {

class IMainWindowLink {
public:
    virtual ~IMainWindowLink() = default;

    // Rebuilds the tree of lists and CD drives from g_sMainDir (frmMain.setTree).
    virtual void setTree() = 0;

    // Selects the first list under the "Items Lists" root and opens it into
    // the items grid, exactly as a click on its node does, so the grid never
    // shows one list's rows under another list's node. With no list there,
    // the grid must end up empty.
    virtual void openFirstList() = 0;

    // Lays the main window out again from the view options (frmMain.Form_Resize).
    virtual void Form_Resize() = 0;

    // Hot tracking and grid lines of the items grid (cGrid1.HotTrack, cGrid1.GridLines).
    virtual void setItemsGridView(bool hotTrack, bool gridLines) = 0;

    // The application colour picked in the Options window: the back colour of
    // the title strip picTitle and the BackgroundColor of both graphs.
    virtual void setAppColor(int32_t color) = 0;

    // The title-text colour picked in the Options window: the text colour of
    // lblTitle and the ForeColor of both graphs.
    virtual void setAppTextColor(int32_t color) = 0;
};

// The registered main window, or nullptr.
IMainWindowLink* mainWindowLink();

// Registers the main window (nullptr when it goes). Not owned.
void setMainWindowLink(IMainWindowLink* link);

} // namespace app
