#pragma once
// The widget-free rules of the job windows: the columns of the hidden job
// grid, a row's length, output file names and paths, tag templates, and the
// texts of a run (progress caption, time left).
//
// Every window of the job family calls these; none of them touches a widget,
// so they are tested on plain values.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace app {

// One column of the job grid (and of the main window's items grid): key,
// header and width in pixels; -1 is a hidden data column.
struct JobGridColumn {
    QString key;
    QString header;
    int width;
};

// The 19 columns in their order. Rows are copied between grids by column
// position, so the order never changes.
const QList<JobGridColumn>& JobGridColumns();

// A job row's cells by key, as the rules read them.
struct JobRowCells {
    QString itemName;     // "Item Name"
    QString time;         // "Time", "HH:MM:SS"
    QString range;        // "Range"
    QString file;         // "COL_FILE"
    QString rangeAll;     // "COL_RANGE_ALL", "1" for a whole item
    QString rangeStart;   // "COL_RANGE_START_TIME", whole seconds
    QString rangeLength;  // "COL_RANGE_LENGTH_TIME", whole seconds
};

// Whether the row is a whole item (its COL_RANGE_ALL text is exactly "1").
bool IsWholeItem(const JobRowCells& row);

// The row's length in seconds: hours, minutes and seconds of its Time text
// for a whole item, else the whole number in COL_RANGE_LENGTH_TIME; 0 for
// text that is not a time or a number.
int32_t JobRowSeconds(const JobRowCells& row);

// A whole number of seconds from a cell; nothing when the text is not one.
std::optional<int32_t> WholeSeconds(const QString& text);

// The clock the job rules read ("[time]", "[DATE]", ...). Tests set a fixed one.
QDateTime JobNow();
void setJobClock(std::function<QDateTime()> clock); // empty: the real clock

// ---- Output names -----------------------------------------------------------

// A value inserted into a file name, made safe: every "/" and every control
// character becomes "-". The result never names another folder.
QString CleanNameValue(const QString& value);

// The sub-folder part: the name followed by "/" when the box is checked and
// the name is not empty, else empty.
QString GetSubFolder(bool createSubFolder, const QString& subFolderName);

// The extension a target format's files get: "wav", "wav" (ACM), "mp3",
// "wma", "ogg", "ape", by the format text's first three letters.
QString DestinationExtension(const QString& targetFormatText);

// What CreateDestFileName fills in.
struct DestNameInput {
    QString pattern;          // the FileNamePattern
    int32_t row = 1;          // 1-based job row
    QString sourceFile;       // COL_FILE
    QString itemName;         // Item Name
    QString targetFormat;     // the target format text
    // When set, "[dest_extension]" and "[convert_extension]" stand for this
    // instead of the target format's extension (a file copied as it is).
    std::optional<QString> destExtension;
    QDateTime now;            // the clock
    QLocale locale;           // for "[date]"
};

// The output file name of a row, without folder: the placeholders "[123]",
// "[file_name]", "[source_extension]", "[dest_extension]",
// "[convert_extension]", "[time]", "[date]" and "[item_name]" replaced in
// that order (exact, case-sensitive, every occurrence). Every value is
// cleaned (CleanNameValue) before it goes in.
QString CreateDestFileName(const DestNameInput& in);

// The output path of a row: destination, exactly one "/", the sub-folder
// part and the name.
QString JoinOutputPath(const QString& destination, const QString& subFolder, const QString& name);

// Why an output path may not be written; empty when it may. Refused: an
// empty name, "." or "..", and any path that does not lie inside the
// destination folder.
QString CheckOutputPath(const QString& destination, const QString& name, const QString& path);

// The folder that the run creates before it starts: the destination and the
// sub-folder part, joined with one "/".
QString OutputFolder(const QString& destination, const QString& subFolder);

// ---- Tag templates ----------------------------------------------------------

struct TagTemplateInput {
    int32_t trackNumber = 1;  // the row's own number
    QString sourceName;       // file name of COL_FILE with its extension
    QString itemName;
    QString range;
    QDateTime now;
    QLocale locale;
    QString productName;
    QString version;
};

// The template with "[DATE]", "[TIME]", "[TRACK_NUM]", "[PROG_NAME]",
// "[PROG_VERSION]", then (full form only) "[SOURCE_NAME]", "[ITEM_NAME]",
// "[RANGE]", and last "[YEAR]" filled in, in that order.
QString CreateID3TagsString(const QString& tagTemplate, const TagTemplateInput& in, bool fullForm);

// ---- Texts of a run ---------------------------------------------------------

// The overall percent of the run as the locale writes a double (up to 15
// significant digits): 16.6666666666667 for 50 of 300.
QString OverallPercentText(int32_t value, int32_t maximum, const QLocale& locale);

// "Converting... [ " current "% / " overall "% ]".
QString ProgressCaption(int32_t currentPercent, int32_t totalValue, int32_t totalMaximum,
                        const QLocale& locale);

// Seconds of a row converted at a percent, rounded half to even.
int32_t ItemSecondsDone(int32_t percent, int32_t itemSeconds);

// The time left in seconds: elapsed / done * (total - done), rounded half to
// even, 0 when nothing of the row in work is done yet or the result is negative.
int32_t TimeLeftSeconds(int32_t elapsedSecs, int32_t itemSecsDone, int32_t finishedSecs, int32_t totalSecs);

// "Time Left: HH:MM:SS" (hours past 99 keep all their digits).
QString TimeLeftText(int32_t seconds);

// Round half to even, as the job texts round.
int32_t RoundHalfEven(double value);

} // namespace app
