/*
 * Keeps named start-up commands as desktop entry files in AutostartFolder(), one file per name.
 * Each function that takes a name checks it with usableName and resolves it through entryFile,
 * which reuses an existing file whose name matches without case. Writing escapes the command into
 * a new [Desktop Entry] group and replaces the whole file; reading parses that group with
 * readEntryFile and unescapes its Exec value. Deleting and listing also rely on readEntryFile, so
 * a file that is not a visible entry with an Exec key counts as absent.
 */
#include "base/common/RegistryRunKey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "base/common/AppPaths.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryValue.h"
#include "base/common/TextFiles.h"

namespace app {
namespace {

const QString kSuffix = QStringLiteral(".desktop");

// Refuses empty names, names starting with a dot (hidden files, "." and "..") and names with a
// slash that would point into another folder; IsStorableName adds its own limits.
bool usableName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && IsStorableName(name);
}

// The file of the entry: an existing one whose name matches without case, else
// the name spelled as given.
QString entryFile(const QString& name)
{
    // With "App" asked and "app.desktop" present the result is that file; with no match it is
    // "App.desktop" in the folder.
    const QDir dir(AutostartFolder());
    for (const QString& f : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden)) {
        if (f.chopped(kSuffix.size()).compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    }
    return dir.filePath(name + kSuffix);
}

// Escapes so that unescapeValue restores the text exactly: backslash doubled, line breaks and tabs
// as \n, \r, \t, and a blank only at either end as \s. For example, " a b " becomes "\sa b\s".
QString escapeValue(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char(' ') && (i == 0 || i == s.size() - 1))  // readers drop blanks at the ends
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end is kept as it is, and an unknown pair such as \x is kept
        // whole, backslash included.
        if (s[i] != QLatin1Char('\\') || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar n = s[++i];
        if (n == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + n;
    }
    return out;
}

std::optional<QString> readEntryFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(lineBreak);
    bool inEntry = false;
    std::optional<QString> exec;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();  // an escaped blank at the end is "\s", so nothing is lost
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Every group header resets the state, so keys under a later group such as [Desktop
            // Action ...] are ignored.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inEntry || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Hidden=true gives nothing even after an Exec key; of several Exec keys the last wins,
        // and localized keys such as Exec[xx] never match.
        if (key == QStringLiteral("Hidden") && value == QStringLiteral("true"))
            return std::nullopt;
        if (key == QStringLiteral("Exec"))
            exec = unescapeValue(value);
    }
    return exec;
}

} // namespace

std::optional<QString> ReadRunEntry(const QString& name)
{
    if (!usableName(name))
        return std::nullopt;
    return readEntryFile(entryFile(name));
}

bool WriteRunEntry(const QString& name, const QString& command, QString* error)
{
    QString why;
    if (!usableName(name))
        why = QStringLiteral("\"%1\" cannot name a start-up entry").arg(name);
    else if (command.isEmpty())
        why = QStringLiteral("the command is empty");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    if (!QDir().mkpath(AutostartFolder())) {
        if (error)
            *error = QStringLiteral("the folder %1 cannot be created").arg(AutostartFolder());
        return false;
    }
    // The file is rewritten with only these three keys, so any other key of a former entry,
    // Hidden=true included, is dropped.
    return saveTextFile(entryFile(name),
                        QStringLiteral("[Desktop Entry]\nType=Application\nName=") + escapeValue(name)
                            + QStringLiteral("\nExec=") + escapeValue(command) + QLatin1Char('\n'),
                        error);
}

QString RunEntryFilePath(const QString& name)
{
    return usableName(name) ? entryFile(name) : QString();
}

int32_t DeleteRunEntry(const QString& name)
{
    // Through ReadRunEntry, a hidden entry or one without Exec gives ERROR_FILE_NOT_FOUND and its
    // file stays.
    if (!ReadRunEntry(name))
        return ERROR_FILE_NOT_FOUND;
    return QFile::remove(entryFile(name)) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

QStringList RunEntryNames()
{
    QStringList names;
    const QDir dir(AutostartFolder());
    for (const QString& f : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden,
                                          QDir::Name | QDir::IgnoreCase)) {
        const QString name = f.chopped(kSuffix.size());
        // The name is the file name without .desktop, spelled as on disk.
        if (usableName(name) && readEntryFile(dir.filePath(f)))
            names << name;
    }
    return names;
}

} // namespace app
