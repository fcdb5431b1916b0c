#pragma once
// The program's small text files (UTF-8 without BOM, CR LF written; CR LF, LF
// and CR read as line ends), the file-name pattern list and the log line.
#include <QString>
#include <QStringList>
#include <optional>

#include "base/common/Boxes.h"

class QLocale;

namespace app {

// The line end of every text the program writes and shows in its boxes.
inline const QString kCrLf = QStringLiteral("\r\n");

// The locale's long time format without its time zone.
QString LongTimeFormatWithoutZone(const QLocale& locale);

// The patterns every output file-name pattern box starts with.
inline const QStringList kBuiltInFileNamePatterns = {
    QStringLiteral("[file_name].[dest_extension]"),
    QStringLiteral("[file_name].[source_extension].[dest_extension]"),
    QStringLiteral("[file_name]_[123].[dest_extension]"),
    QStringLiteral("[file_name]_[123].[source_extension].[dest_extension]"),
    QStringLiteral("[123].[dest_extension]"),
    QStringLiteral("[123].[source_extension].[dest_extension]"),
};

// The file's lines without their line ends (a final line end adds no empty
// line); nothing when the file cannot be read.
std::optional<QStringList> readTextLines(const QString& path);

// Replaces the file with the text (UTF-8) as ReplaceFileBytes does: on
// failure the old file stays, the result is false and error (when given)
// holds the system's reason.
bool saveTextFile(const QString& path, const QString& text, QString* error = nullptr);

// The whole file with its lines joined by CR LF and no final CR LF; a file of
// one empty line gives CR LF; the empty text when FileExists(path) is false or
// the file cannot be read.
QString ReadTextFile(const QString& path);

// Replaces the file with the text followed by CR LF (as saveTextFile, the
// reason of a failure in error when given).
bool WriteTextFile(const QString& text, const QString& path, QString* error = nullptr);

// Empties the box and adds each non-empty line of the file, in order; selects nothing.
void LoadComboFromFile(const QString& path, IComboBox& box);

// When the program folder's "FileNameFormats.txt" exists, replaces the box's
// entries by its non-empty lines; otherwise the box keeps its entries.
void LoadFileNameFormats(IComboBox& box);

// The current time of day as the log lines write it: the locale's long time
// format without the time zone.
QString LogTimeText();

// Appends the current time of day (as the locale writes it, with seconds),
// ":", the message and CR LF to the box and moves its caret to the end.
void AddToLog(const QString& message, ILogBox& box);

} // namespace app
