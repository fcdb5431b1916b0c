#pragma once
// The list-wide sums of the items grid and the texts built from them, and the
// rules of the row operations, on plain rows (no window needed).
#include <QString>
#include <QVector>
#include <optional>

#include "base/lists/ItemsListFile.h"

namespace app {

// The length of one row in whole seconds: the Time text for a whole item
// (COL_RANGE_ALL exactly "1"), else the range length (0 when it is no number).
qint64 RowSeconds(const PlainRow& row);

// Whole seconds of all rows, or of the marked ones (Inc icon exactly 1).
// Sums are 64-bit.
qint64 TotalSeconds(const QVector<PlainRow>& rows, bool markedOnly);
// Bytes of all rows, or of the marked ones, from COL_BYTES_SIZE.
qint64 TotalBytes(const QVector<PlainRow>& rows, bool markedOnly);

// GetTotalTime's text: the decimal seconds.
QString TotalTimeText(const QVector<PlainRow>& rows, bool markedOnly);
// GetTotalSize's text: FormatTotalSize of the bytes.
QString TotalSizeText(const QVector<PlainRow>& rows, bool markedOnly);

// The text of the panel "Items List Properties": "<n> Items, <size>, HH:MM:SS"
// ("0 Items, 0 KB, 00:00:00" for an empty list).
QString ListStatusText(int rows, const QString& totalSize, qint64 totalSeconds);

// The offset of a move command ("Move Up", "Move Down", "Move To First",
// "Move To Last") for the current row of so many rows; nothing when the row
// does not move.
std::optional<int> MoveOffset(const QString& command, int currentRow, int rows);

// Exchanges row s and row s + move (1-based) the way the items grid does:
// every column but the mark by position, and the marks; the type icon stays
// with the position. Returns the new current row.
int SwapRows(QVector<PlainRow>& rows, int s, int move);

// The add-files window's item name: removes the first occurrence of each of
// ":", "?", "<", ">", "\", "/", "*" and "|", in that order.
QString getLegaName(const QString& name);

} // namespace app
