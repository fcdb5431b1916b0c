/*
 * Counts the rows of the items grid whose "Inc" cell shows icon 1, the mark. A grid without an
 * "Inc" column (index 0) counts none, so no item is marked.
 */
#include "gui/mainwindow/ListOperations.h"

#include "components/winctl/cGrid.h"

namespace app {

int ListOperations::CountMarkedItems(cGrid& items)
{
    const int inc = items.ColumnIndex(QStringLiteral("Inc"));
    if (inc == 0)
        return 0;
    int marked = 0;
    for (int row = 1; row <= items.Rows(); ++row)
        marked += items.Cell(row, inc).IconIndex() == 1 ? 1 : 0;
    return marked;
}

bool ListOperations::IsAnyItemMarked(cGrid& items)
{
    return CountMarkedItems(items) > 0;
}

} // namespace app
