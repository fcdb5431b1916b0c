#pragma once
// The four keyed panels of the main window's status bar, in the order they
// are added. Every writer addresses a panel by its key.
#include <QString>
#include <QVector>

namespace app {

struct StatusPanelSpec {
    QString key;
    QString tip;
    int image = -1;    // position in imgMenu, -1 for none
    int minWidth = 0;  // pixels
};

// "Main" (47, 120), "Items List Properties" (none, 180), "Notes" (tip
// "Notes", 8, 250), "Master Volume" (79, 64). The texts at load: "Ready.",
// empty, GetNotesToStatus(), "Master Volume".
QVector<StatusPanelSpec> MainStatusPanels();

} // namespace app
