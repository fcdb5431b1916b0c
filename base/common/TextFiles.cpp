/*
 * Reads and writes small UTF-8 text files and loads their lines into combo boxes. Writes go
 * through saveTextFile to ReplaceFileBytes; reads go through readTextLines, whose lines
 * ReadTextFile joins with CR LF. Also builds the time stamp that AddToLog puts in front of each
 * log line.
 */
#include "base/common/TextFiles.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "base/common/AppPaths.h"
#include "base/common/FileHelpers.h"
#include "base/common/FileReplacement.h"

namespace app {

QString LongTimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    // A quote toggles literal text, and only unquoted t letters, the zone, are dropped: "HH:mm:ss
    // t" becomes "HH:mm:ss".
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            out += c;
    }
    return out.trimmed();
}

std::optional<QStringList> readTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A UTF-8 byte order mark is removed so it never ends up in the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromUtf8(bytes).split(lineBreak);
    // A final line end closes the last line; it starts no empty one. An empty
    // file has no line at all.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool saveTextFile(const QString& path, const QString& text, QString* error)
{
    return ReplaceFileBytes(path, text.toUtf8(), error);
}

QString ReadTextFile(const QString& path)
{
    if (!FileExists(path))
        return {};
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return {};
    // A file holding only one line end reads as one empty line and gives CR LF, unlike an empty
    // file, which gives the empty text.
    if (lines->size() == 1 && lines->first().isEmpty())
        return kCrLf;
    return lines->join(kCrLf);
}

bool WriteTextFile(const QString& text, const QString& path, QString* error)
{
    return saveTextFile(path, text + kCrLf, error);
}

void LoadComboFromFile(const QString& path, IComboBox& box)
{
    const QString text = ReadTextFile(path);
    box.clear();
    for (const QString& line : text.split(kCrLf))
        if (!line.isEmpty())
            box.addItem(line);
}

void LoadFileNameFormats(IComboBox& box)
{
    const QString path = ProgramFolder() + QStringLiteral("/FileNameFormats.txt");
    if (FileExists(path))
        LoadComboFromFile(path, box);
}

QString LogTimeText()
{
    return QLocale().toString(QTime::currentTime(), LongTimeFormatWithoutZone(QLocale()));
}

void AddToLog(const QString& message, ILogBox& box)
{
    // The whole box text is set again, with the new line at its end.
    box.setText(box.text() + LogTimeText() + QLatin1Char(':') + message + kCrLf);
    box.moveCaretToEnd();
}

} // namespace app
