/*
 * Builds, on first call only, the fixed column table of every items grid: seven shown columns with
 * their widths for the items grid and the job grids, then twelve stored-data columns hidden in
 * both.
 */
#include "base/lists/ItemRow.h"

namespace app {

const QVector<ItemColumn>& ItemColumns()
{
    static const QVector<ItemColumn> columns = [] {
        QVector<ItemColumn> c{
            {"Inc", "Inc", 26, true, 20, true},
            {"Type", "Type", 40, true, 40, true},
            {"Item Name", "Item Name", 200, true, 160, true},
            {"Size", "Size", 80, false, 80, true},
            {"Time", "Time-Length", 80, false, 80, true},
            {"Created", "Created", 140, false, 140, true},
            {"Range", "Range", 120, true, 120, true},
        };
        // Each stored-data column uses its key as its header, width -1 and no visibility in either
        // grid, so these columns take positions 7 to 18 behind the shown ones.
        for (const char* key : {"COL_FILE", "COL_RANGE_ALL", "COL_RANGE_START_TIME", "COL_RANGE_LENGTH_TIME",
                                "COL_BYTES_SIZE", "COL_TAG_ALBUM", "COL_TAG_ARTIST", "COL_TAG_COMMENT",
                                "COL_TAG_GEN", "COL_TAG_YEAR", "COL_TAG_TITLE", "COL_TAG_TRACK"})
            c.push_back({key, key, -1, false, -1, false});
        return c;
    }();
    return columns;
}

} // namespace app
