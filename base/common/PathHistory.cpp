/*
 * Keeps the folder history that every folder box shares, in one text file with CR LF after each
 * line. SavePathHistory writes the box's text to the top of the file, LoadPathHistory fills a box
 * from it, and RecordPathHistory runs the two in that order and gives the user's folder back to
 * the box when saving failed.
 */
#include "base/common/PathHistory.h"

#include <QDir>
#include <QFileInfo>

#include "base/common/AppPaths.h"
#include "base/common/TextFiles.h"

namespace app {

QString PathHistoryFile()
{
    return ProgramFolder() + QStringLiteral("/PathHistory");
}

void LoadPathHistory(IComboBox& box)
{
    box.clear();
    const QString path = PathHistoryFile();
    if (!QFileInfo::exists(path)) {
        // A first run creates the program folder and an empty history, so the next save finds a
        // file to read.
        QDir().mkpath(ProgramFolder());
        saveTextFile(path, QString());
        return;
    }
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return;
    for (const QString& line : *lines)
        box.addItem(line);
    if (box.count() > 0)
        box.setListIndex(0);
}

bool SavePathHistory(const IComboBox& box, QString* error)
{
    const QString folder = box.text();
    // A rejected text returns before error is touched, which is how RecordPathHistory tells it
    // from a failed save.
    if (folder.isEmpty() || folder.contains(QLatin1Char('\r')) || folder.contains(QLatin1Char('\n')))
        return false;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString path = PathHistoryFile();
    QStringList lines;
    if (QFileInfo::exists(path)) {
        const std::optional<QStringList> old = readTextLines(path);
        // A history that exists but cannot be read is not overwritten with just the one folder.
        if (!old)
            return fail(QStringLiteral("The file cannot be read"));
        lines = *old;
    }
    // Removing every equal line first keeps the folder once: with "b", "a", "c" and folder "a",
    // the result is "a", "b", "c".
    lines.removeAll(folder);
    lines.prepend(folder);
    while (lines.size() > kPathHistoryMax)
        lines.removeLast();
    if (!QDir().mkpath(ProgramFolder()))
        return fail(QStringLiteral("The folder %1 cannot be created").arg(ProgramFolder()));
    QString why;
    // Every line, the last one included, ends with CR LF.
    if (!saveTextFile(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &why))
        return fail(why);
    return true;
}

bool RecordPathHistory(IComboBox& box, const std::function<void(const QString&)>& keepText, QString* error)
{
    const QString folder = box.text();
    QString why;
    // Only the reason decides the result, so a text that was rejected, and so has no reason,
    // counts as success.
    SavePathHistory(box, &why);
    // The box is refilled even after a failure, so its text becomes the history's first line and
    // has to be given back.
    LoadPathHistory(box);
    if (why.isEmpty())
        return true;
    // folder was read before the reload replaced the box's text.
    keepText(folder);
    if (error)
        *error = why;
    return false;
}

QString PathHistorySaveFailedText(const QString& reason)
{
    return QStringLiteral("Cannot save the folder history ") + PathHistoryFile() + QStringLiteral(": ") + reason;
}

} // namespace app
