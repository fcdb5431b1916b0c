/*
 * Builds the notes file's path, the one-line summary of its text for the status panel, and the
 * message shown when saving fails, all from ProgramFolder().
 */
#include "base/common/NotesFile.h"

#include "base/common/AppPaths.h"
#include "base/common/TextFiles.h"

namespace app {

QString NotesFilePath()
{
    return ProgramFolder() + QStringLiteral("/Notes");
}

QString GetNotesToStatus()
{
    QString text = ReadTextFile(NotesFilePath());
    // A missing file, an empty one and one that holds only the closing CR LF all show as empty.
    if (text.isEmpty() || text == QLatin1String("\r\n"))
        return QStringLiteral("Notes [ Empty ]");
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    if (text.size() < 37)
        return QStringLiteral("Notes [ ") + text + QStringLiteral(" ]");
    // Never cut a character that takes two code units in half.
    const int cut = text.at(34).isHighSurrogate() ? 34 : 35;
    return QStringLiteral("Notes [ ") + text.left(cut) + QStringLiteral("...") + QStringLiteral(" ]");
}

QString NotesSaveFailedText(const QString& reason)
{
    return QStringLiteral("The notes could not be saved to ") + NotesFilePath() + QStringLiteral(".\r\n\r\n") + reason;
}

} // namespace app
