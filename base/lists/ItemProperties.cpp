/*
 * Implements the checks and fills for items and lists. GetRangeFill turns a row's range cells into
 * picker times. CheckItemSave validates a name and time range into the cells to store.
 * CheckListName validates a list name and defers the rename decision to CheckListRename. Times go
 * through SecondsToTime and TimeToSeconds, so every picker value is a time of day under 24 hours.
 */
#include "base/lists/ItemProperties.h"

#include <cmath>

#include "base/common/PathHelpers.h"
#include "base/common/TimeSizeHelpers.h"
#include "base/lists/ListFileNames.h"
#include "base/lists/TreeNodeKey.h"

namespace app {
namespace {

constexpr long long kSecondsPerDay = 24LL * 3600;

// A cell's number ("65", " 1.5 "); nothing for any other text.
std::optional<double> cellNumber(const QString& cell)
{
    bool ok = false;
    const double value = cell.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Whole seconds of a cell's number, halves to even.
std::optional<long long> wholeSeconds(double value)
{
    // Magnitudes above 1e15 are refused before the cast, so the long long conversion always has a
    // value it can hold.
    if (std::fabs(value) > 1e15)
        return std::nullopt;
    return static_cast<long long>(std::nearbyint(value));
}

} // namespace

QString EmptyItemNameMessage() { return QStringLiteral("Empty Item Name.") + QString(42, QLatin1Char(' ')); }

QString IllegalItemNameMessage() { return QStringLiteral("Illegal Item Name.") + QString(42, QLatin1Char(' ')); }

QString RangeRefusedMessage()
{
    return QStringLiteral("'Start after' field is more or an equel to the 'Until' field.") + QString(9, QLatin1Char(' '));
}

QString ListNameExistsMessage() { return QStringLiteral("Folder name already exists, please select a different name."); }

// Only spaces are removed, unlike trimmed(), so tabs and newlines at either end stay.
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

std::optional<QTime> ReadTimeOfDay(const QString& text)
{
    const QString t = text.trimmed();
    // Formats are tried in order: "1:02:03" matches H:mm:ss and "1:02" falls through to H:mm;
    // anything else gives nothing.
    for (const char* format : {"H:mm:ss", "HH:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<QTime> SecondsAsTimeOfDay(long long seconds)
{
    // Only 0 to 86399 seconds map to a time of day; the value is written as H:MM:SS and read back,
    // so 3725 gives 1:02:05.
    if (seconds < 0 || seconds >= kSecondsPerDay)
        return std::nullopt;
    return ReadTimeOfDay(SecondsToTime(int32_t(seconds)));
}

RangeFill GetRangeFill(const QString& rangeAll, const QString& rangeStart, const QString& rangeLength)
{
    RangeFill fill;
    // rangeAll "1" selects the whole item only while the start cell is empty; any non-empty start
    // switches to time selection.
    if (rangeAll == QLatin1String("1"))
        fill.selectAll = true;
    if (rangeStart.isEmpty())
        return fill;
    fill.selectAll = false;
    fill.selectByTime = true;
    const std::optional<double> start = cellNumber(rangeStart);
    // A start that is not a number still selects by time but leaves both pickers unset.
    if (!start)
        return fill; // neither picker can be worked out
    if (const auto secs = wholeSeconds(*start))
        fill.start = SecondsAsTimeOfDay(*secs);
    // An empty length counts as 0, so until equals start; otherwise until is start plus length,
    // and start 65 with length 30 gives 0:01:35.
    const std::optional<double> length = rangeLength.isEmpty() ? std::optional<double>(0.0) : cellNumber(rangeLength);
    if (length) {
        if (const auto secs = wholeSeconds(*start + *length))
            fill.until = SecondsAsTimeOfDay(*secs);
    }
    return fill;
}

ItemSaveCheck CheckItemSave(const QString& name, bool byTime, const QTime& start, const QTime& end)
{
    ItemSaveCheck check;
    if (name.isEmpty()) {
        check.result = -1;
        check.message = EmptyItemNameMessage();
        return check;
    }
    if (!IsValidFileName(name)) {
        check.result = -1;
        check.message = IllegalItemNameMessage();
        check.nameBalloon = true;
        return check;
    }
    if (!byTime) {
        check.rangeAll = QStringLiteral("1");
        check.rangeText = QStringLiteral("All");
        return check;
    }
    // Both pickers round-trip through HH:mm:ss text, so only whole seconds count and milliseconds
    // are dropped.
    const QString format = QStringLiteral("HH:mm:ss");
    const int startSecs = TimeToSeconds(start.toString(format));
    const int endSecs = TimeToSeconds(end.toString(format));
    // An equal start and end is refused as well; result 1 marks a range problem, and -1 a name
    // problem.
    if (startSecs >= endSecs) {
        check.result = 1;
        check.message = RangeRefusedMessage();
        return check;
    }
    check.rangeAll = QStringLiteral("0");
    check.rangeStart = QString::number(startSecs);
    // A range from 00:01:00 to 00:02:30 stores start "60", length "90" and the text "00:01:00 -
    // 00:02:30".
    check.rangeLength = QString::number(endSecs - startSecs);
    check.rangeText = start.toString(format) + QStringLiteral(" - ") + end.toString(format);
    return check;
}

ListNameCheck CheckListName(const QString& nodeKey, const QString& caption, const QString& name)
{
    ListNameCheck check;
    if (name.isEmpty()) {
        check.outcome = ListNameCheck::EmptyName;
        check.message = EmptyItemNameMessage();
        return check;
    }
    if (!IsValidFileName(name)) {
        check.outcome = ListNameCheck::IllegalName;
        check.message = IllegalItemNameMessage();
        return check;
    }
    // This is checked before the node kind, so an unchanged name never reaches the rename check.
    if (caption == name) {
        check.outcome = ListNameCheck::NoChange;
        return check;
    }
    // CD and main nodes get CaptionOnly with no rename check and no newPath.
    if (IsCDNode(nodeKey) || IsMainNode(nodeKey)) {
        check.outcome = ListNameCheck::CaptionOnly;
        return check;
    }
    // The tree's own rename decides where the file goes and what counts as
    // taken, so both ways of renaming agree.
    const ListRenameCheck rename = CheckListRename(nodeKey, caption, name);
    check.newPath = rename.newPath;
    if (rename.outcome == ListRenameCheck::Exists) {
        check.outcome = ListNameCheck::Exists;
        check.message = ListNameExistsMessage();
        return check;
    }
    check.outcome = ListNameCheck::Rename;
    return check;
}

QString ListNodeFolder(const QString& nodeKey)
{
    if (IsCDNode(nodeKey) || nodeKey.isEmpty())
        return {};
    if (IsMainNode(nodeKey)) {
        // The lists root key with an empty name serves as the prefix of main-node keys; what
        // follows it is the folder, given a trailing "/".
        const QString prefix = ListsRootKey(QString());
        if (!nodeKey.startsWith(prefix))
            return {}; // the CD root
        QString folder = nodeKey.mid(prefix.size());
        if (folder.isEmpty())
            return {};
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder;
    }
    // Any other key is a list file, and the folder is the path part that GetFilePath returns.
    return GetFilePath(nodeKey);
}

} // namespace app
