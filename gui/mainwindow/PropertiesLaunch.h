#pragma once
// Opening the item-properties and list-properties windows, and handing both
// to the main window at start-up.
//
//   app::registerPropertiesWindows();     // once, before the main window loads
//
// Afterwards the main window opens them itself: the items grid's and the
// info grid's double-click (and "Rename Item", which runs the grid's
// double-click handler) open g_frmItem on the selected row, and
// frmMain::ShowListProperties(node) ("Items List Properties") opens
// g_frmDirProperties on the node.
#include "gui/mainwindow/frmMain.h"

namespace app {

// Registers ShowItemProperties as the main window's item editor and
// ShowDirProperties as its list-properties window.
void registerPropertiesWindows();

// The item-properties window on the items grid's selected row, modal over
// the main window (hourglass while it loads); nothing without a selected row.
void ShowItemProperties();

// The list-properties window on the main tree's node with the request's key
// (the selected node when it carries that key), modeless.
void ShowDirProperties(const ListPropertiesRequest& request);

} // namespace app
