#pragma once
// ItemRow: the 19 columns of every grid that holds items (the main window's
// items grid and every tool's hidden job grid), in their fixed order, with
// keys, headers, widths and visibility.
#include <QString>
#include <QVector>

namespace app {

struct ItemColumn {
    QString key;
    QString header;        // items grid ("Inc" has an empty header in job grids)
    int itemsGridWidth;    // pixels; -1 hidden
    bool itemsGridVisible;
    int jobGridWidth;      // pixels; -1 hidden
    bool jobGridVisible;
};

// In order: Inc, Type, Item Name, Size, Time, Created, Range, COL_FILE,
// COL_RANGE_ALL, COL_RANGE_START_TIME, COL_RANGE_LENGTH_TIME, COL_BYTES_SIZE,
// COL_TAG_ALBUM, COL_TAG_ARTIST, COL_TAG_COMMENT, COL_TAG_GEN, COL_TAG_YEAR,
// COL_TAG_TITLE, COL_TAG_TRACK.
const QVector<ItemColumn>& ItemColumns();

inline constexpr int kItemsGridRowHeight = 24;
inline constexpr int kInfoGridRowHeight = 20;

} // namespace app
