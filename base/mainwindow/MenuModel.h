#pragma once
// The items of the main window's popup-menu object, in the order they are
// added: twelve top-level holders, each followed by the items of its submenu.
// Which items exist depends on the tool switches; the window hands every
// entry to cMenu::AddItem and hides the holders marked hidden.
//
//   for (const MenuEntry& e : BuildMenuModel(ToolSwitches::current())) ...
#include <QString>
#include <QVector>

#include "base/mainwindow/ToolSwitches.h"

namespace app {

struct MenuEntry {
    QString caption;   // "-" for a separator
    QString key;
    int icon = -1;     // position in imgMenu, -1 for none
    int parent = 0;    // 1-based position of the holder in the list, 0 for a holder
    bool hidden = false; // holders of the popup-only submenus
};

QVector<MenuEntry> BuildMenuModel(const ToolSwitches& switches);

// The captions of the submenu held by the holder with the given key, in
// order (separators as "-").
QStringList SubmenuCaptions(const QVector<MenuEntry>& menu, const QString& holderKey);

// The first entry carrying the key, 1-based; 0 when none does.
int MenuItemIndex(const QVector<MenuEntry>& menu, const QString& key);

} // namespace app
