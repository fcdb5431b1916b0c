/*
 * Returns a new list on each call, giving the four status panels with their tips, imgMenu icons
 * and minimum widths.
 */
#include "base/mainwindow/StatusPanels.h"

namespace app {

QVector<StatusPanelSpec> MainStatusPanels()
{
    return {
        {QStringLiteral("Main"), QString(), 47, 120},
        {QStringLiteral("Items List Properties"), QString(), -1, 180},
        {QStringLiteral("Notes"), QStringLiteral("Notes"), 8, 250},
        {QStringLiteral("Master Volume"), QString(), 79, 64},
    };
}

} // namespace app
