/*
 * Sums the seconds and bytes of plain item rows, turns those sums into status texts, and works out
 * where a move command takes the current row and how two rows swap. Number cells go through
 * addNumber, which leaves the sum untouched when a text is no number or the addition would
 * overflow. MoveOffset gives the offset that SwapRows then applies to 1-based rows.
 */
#include "base/lists/ListTotals.h"

#include <cmath>
#include <limits>

#include "base/common/TimeSizeHelpers.h"

namespace app {
namespace {

// Adds the numeric value of a cell text (rounded, halves to even); a text that
// is no number adds nothing, and so does an addition that would overflow.
void addNumber(qint64& sum, const QString& text)
{
    const std::optional<double> v = DecimalValue(text);
    if (!v)
        return;
    // Under the default rounding mode halves go to even: "2.5" adds 2, "3.5" adds 4.
    const double rounded = std::nearbyint(*v);
    // The 9e18 bound keeps the value inside qint64 (at most about 9.22e18), so the conversion
    // below is defined.
    if (rounded > 9.0e18 || rounded < -9.0e18)
        return;
    const qint64 add = qint64(rounded);
    qint64 result = 0;
    // On overflow the builtin returns true and sum keeps its old value.
    if (__builtin_add_overflow(sum, add, &result))
        return;
    sum = result;
}

} // namespace

qint64 RowSeconds(const PlainRow& row)
{
    if (row.cell(QStringLiteral("COL_RANGE_ALL")) == QLatin1String("1"))
        return TimeToSeconds(row.cell(QStringLiteral("Time")));
    qint64 s = 0;
    addNumber(s, row.cell(QStringLiteral("COL_RANGE_LENGTH_TIME")));
    return s;
}

qint64 TotalSeconds(const QVector<PlainRow>& rows, bool markedOnly)
{
    qint64 sum = 0;
    for (const PlainRow& r : rows) {
        // Any icon value but 1 counts as unmarked here.
        if (markedOnly && r.incIcon != 1)
            continue;
        if (r.cell(QStringLiteral("COL_RANGE_ALL")) == QLatin1String("1"))
            sum += TimeToSeconds(r.cell(QStringLiteral("Time")));
        else
            addNumber(sum, r.cell(QStringLiteral("COL_RANGE_LENGTH_TIME")));
    }
    return sum;
}

qint64 TotalBytes(const QVector<PlainRow>& rows, bool markedOnly)
{
    qint64 sum = 0;
    for (const PlainRow& r : rows) {
        if (markedOnly && r.incIcon != 1)
            continue;
        addNumber(sum, r.cell(QStringLiteral("COL_BYTES_SIZE")));
    }
    return sum;
}

QString TotalTimeText(const QVector<PlainRow>& rows, bool markedOnly)
{
    return QString::number(TotalSeconds(rows, markedOnly));
}

QString TotalSizeText(const QVector<PlainRow>& rows, bool markedOnly)
{
    return FormatTotalSize(TotalBytes(rows, markedOnly));
}

QString ListStatusText(int rows, const QString& totalSize, qint64 totalSeconds)
{
    if (rows <= 0)
        return QStringLiteral("0 Items, 0 KB, 00:00:00");
    return QString::number(rows) + QStringLiteral(" Items, ") + totalSize + QStringLiteral(", ")
        + ClockText(totalSeconds);
}

std::optional<int> MoveOffset(const QString& command, int current, int rows)
{
    if (rows <= 0 || current < 1 || current > rows)
        return std::nullopt;
    if (command == QLatin1String("Move Up"))
        return current >= 2 ? std::optional<int>(-1) : std::nullopt;
    if (command == QLatin1String("Move Down"))
        return current < rows ? std::optional<int>(1) : std::nullopt;
    // Row 4 of 6 gives -3; row 1 of 6 gives 0.
    if (command == QLatin1String("Move To First"))
        return rows >= 2 ? std::optional<int>(1 - current) : std::nullopt;
    if (command == QLatin1String("Move To Last"))
        return rows >= 2 && current != rows ? std::optional<int>(rows - current) : std::nullopt;
    return std::nullopt;
}

int SwapRows(QVector<PlainRow>& rows, int s, int move)
{
    const int t = s + move;
    // A row outside 1..size leaves the rows as they are, and s stays current.
    if (s < 1 || t < 1 || s > rows.size() || t > rows.size())
        return s;
    PlainRow& a = rows[s - 1];
    PlainRow& b = rows[t - 1];
    // Cell 0 stays in place, so the type icon keeps its position: row 3 with move -1 exchanges
    // rows[2] and rows[1] and returns 2.
    for (int c = 1; c < a.cells.size(); ++c)
        std::swap(a.cells[c], b.cells[c]);
    std::swap(a.incIcon, b.incIcon);
    return t;
}

QString getLegaName(const QString& name)
{
    QString out = name;
    // Each character is looked up once, so only its first occurrence goes: "a/b/c" becomes "ab/c".
    for (const QChar c : QStringLiteral(":?<>\\/*|")) {
        const qsizetype i = out.indexOf(c);
        if (i >= 0)
            out.remove(i, 1);
    }
    return out;
}

} // namespace app
