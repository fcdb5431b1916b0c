#pragma once
// The rules of the item-properties and list-properties windows that need no
// widget: reading a row's range into the two time pickers, the checks and
// cells of an item's save, and the checks of a list's new name.
#include <QString>
#include <QTime>
#include <optional>

namespace app {

// "Empty Item Name." and "Illegal Item Name." followed by 42 blanks.
QString EmptyItemNameMessage();
QString IllegalItemNameMessage();
// "'Start after' field is more or an equel to the 'Until' field." followed by 9 blanks.
QString RangeRefusedMessage();
// "Folder name already exists, please select a different name."
QString ListNameExistsMessage();

// The text without its leading and trailing blanks (other white space stays).
QString TrimBlanks(const QString& text);

// A time text read as a time of day ("0:03:00", "00:03:00", "1:02"):
// nothing when it is not a time or lies at or beyond 24 hours.
std::optional<QTime> ReadTimeOfDay(const QString& text);

// SecondsToTime of the seconds read as a time of day: nothing below 0 or at
// 24 hours and beyond.
std::optional<QTime> SecondsAsTimeOfDay(long long seconds);

// What a row's range cells select and set. selectAll is made first, then
// selectByTime, so a row with both ends up "by time". A picker whose time
// could not be worked out keeps its time (nullopt).
struct RangeFill {
    bool selectAll = false;
    bool selectByTime = false;
    std::optional<QTime> start;
    std::optional<QTime> until;
};
RangeFill GetRangeFill(const QString& rangeAll, const QString& rangeStart, const QString& rangeLength);

// The save of an item: result 0 saved, -1 name refused, 1 range refused.
// A refusal writes nothing at all.
struct ItemSaveCheck {
    int result = 0;
    QString message;      // the box for a refusal
    bool nameBalloon = false; // the "Illegal name." balloon on the name box after the box
    // The range cells of a save (result 0).
    QString rangeAll;
    QString rangeStart;
    QString rangeLength;
    QString rangeText;
};
// name is already trimmed; start and end are the pickers' times of day.
ItemSaveCheck CheckItemSave(const QString& name, bool byTime, const QTime& start, const QTime& end);

// OK of the list-properties window on the node it was opened for.
struct ListNameCheck {
    enum Outcome {
        NoChange,     // the name is the caption: close, nothing changes
        EmptyName,    // message, stay open
        IllegalName,  // message and balloon, stay open
        Exists,       // message, stay open
        CaptionOnly,  // a drive (or a root): caption and label only
        Rename,       // move the list file to newPath, then key, label, caption
    } outcome = NoChange;
    QString message;
    QString newPath;
};
// name is already trimmed.
ListNameCheck CheckListName(const QString& nodeKey, const QString& caption, const QString& name);

// The folder "Open destination folder" opens for a node: a list's folder,
// the lists folder for the lists root, nothing (empty) for the CD root and a
// drive. A folder ends with "/".
QString ListNodeFolder(const QString& nodeKey);

} // namespace app
