/*
 * Turns the shared FileDialogRecord into requests for dialogService(), then converts the answers
 * back into SelectedFiles and SelectedColor. ShowOpen sets FileDialogRecord.InitialDir from the
 * remembered LastPath and saves each new choice. ShowSave reuses that InitialDir, so where it
 * starts depends on an earlier ShowOpen in the same run. ShowColor keeps the run's 16 custom
 * colours in a file-level vector that lasts between calls until ResetCustomColors. QtNameFilters
 * converts the filter for both file dialogs.
 */
#include "components/dialogs/CommonDialogs.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include "components/dialogs/DialogService.h"
#include "components/dialogs/LastPath.h"

namespace app {
namespace {

// Empty until the first ShowColor seeds it; after that it holds whatever the colour dialog's
// custom slots held when it closed.
QVector<QColor> g_customColors;

QString folderOf(const QString& path)
{
    const QString dir = QFileInfo(path).path();
    // An empty folder part is reported as "/", so Folder is never the empty text.
    return dir.isEmpty() ? QStringLiteral("/") : dir;
}

// Where an Open dialog starts for a remembered file or folder.
QString startFolderFor(const QString& remembered)
{
    const QFileInfo fi(remembered);
    // With nothing remembered the dialog starts at home; a remembered folder is used itself, and a
    // remembered file starts in its folder.
    if (remembered.isEmpty())
        return QDir::homePath();
    if (fi.isDir())
        return QDir::cleanPath(remembered);
    return QDir::cleanPath(fi.path());
}

} // namespace

QStringList QtNameFilters(const QString& filter)
{
    // Matches a parenthesised group containing a '*' at the end of a description, such as "
    // (*.txt)" in "Text (*.txt)", so that the patterns are not shown twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    QStringList pieces = filter.split(QChar(0));
    QStringList out;
    // Takes the NUL-separated pieces in pairs; a trailing odd piece, such as the empty one after
    // the final NUL, is dropped. Example: "Text (*.txt)\0*.txt;*.TXT\0" splits into "Text
    // (*.txt)", "*.txt;*.TXT" and "", which yields "Text (*.txt *.TXT)".
    for (int i = 0; i + 1 < pieces.size(); i += 2) {
        QString desc = pieces[i];
        const QString patterns = pieces[i + 1];
        // An empty pair, as from a doubled NUL, adds no filter.
        if (desc.isEmpty() && patterns.isEmpty())
            continue;
        QStringList globs;
        // Patterns may be separated by ';' or whitespace; each one is kept once, in first-seen
        // order.
        for (const QString& g : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
            if (!globs.contains(g))
                globs << g;
        desc.remove(trailingPatterns);
        out << QStringLiteral("%1 (%2)").arg(desc.trimmed(), globs.join(QLatin1Char(' ')));
    }
    return out;
}

SelectedFiles ShowOpen(QWidget* owner, bool centerOnOwner)
{
    SelectedFiles result;
    FileDialogRecord.Flags = kOpenDialogFlags;
    FileDialogRecord.InitialDir = startFolderFor(LastPath());

    FileDialogRequest req;
    req.kind = FileDialogRequest::Open;
    req.owner = owner;
    req.title = FileDialogRecord.Title;
    req.nameFilters = QtNameFilters(FileDialogRecord.Filter);
    req.startFolder = FileDialogRecord.InitialDir;
    req.multiSelect = true;
    req.centerOnOwner = centerOnOwner;

    const auto chosen = dialogService().chooseFiles(req);
    // Cancel, or an empty answer, returns the default record: Count 0, Cancelled true, no files.
    if (!chosen || chosen->isEmpty())
        return result;

    const QString folder = folderOf(chosen->first());
    result.Folder = folder;
    // With one file, Files is {full path, file name}. With several, Files is {folder, name1,
    // name2, ...} and the folder is remembered instead of a file. Folder always comes from the
    // first chosen path.
    if (chosen->size() == 1) {
        result.Files = {chosen->first(), QFileInfo(chosen->first()).fileName()};
        SaveLastPath(chosen->first());
    } else {
        result.Files.push_back(folder);
        for (const QString& f : *chosen)
            result.Files.push_back(QFileInfo(f).fileName());
        SaveLastPath(folder);
    }
    // Capped at INT16_MAX so a huge selection does not wrap the 16-bit count.
    result.Count = int16_t(qMin<qsizetype>(chosen->size(), INT16_MAX));
    result.Cancelled = false;
    return result;
}

SelectedFiles ShowSave(QWidget* owner, QString& initialFileName, bool centerOnOwner)
{
    SelectedFiles result;
    // The Save dialog always runs with its own options, whatever an Open dialog left.
    FileDialogRecord.Flags = kSaveDialogFlags;

    FileDialogRequest req;
    req.kind = FileDialogRequest::Save;
    req.owner = owner;
    req.title = FileDialogRecord.Title;
    req.nameFilters = QtNameFilters(FileDialogRecord.Filter);
    // Like the system's dialog, Save starts where the last Open dialog of the
    // run started (nowhere in particular before any Open dialog).
    req.startFolder = FileDialogRecord.InitialDir;
    req.initialName = initialFileName;
    req.defaultSuffix = FileDialogRecord.DefaultExtension;
    req.confirmOverwrite = true;
    req.centerOnOwner = centerOnOwner;

    const auto chosen = dialogService().chooseFiles(req);
    if (!chosen || chosen->isEmpty())
        return result;

    const QString path = chosen->first();
    QString folder = folderOf(path);
    // The folder always ends in '/', so "/" stays "/" and "/home/a" becomes "/home/a/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    result.Folder = folder;
    // Files[0] stays empty and Files[1] is the folder joined to the name, which is the full chosen
    // path.
    result.Files = {QString(), folder + QFileInfo(path).fileName()};
    result.Count = 1;
    result.Cancelled = false;
    return result;
}

void ResetCustomColors()
{
    g_customColors.clear();
}

SelectedColor ShowColor(QWidget* owner, bool centerOnOwner)
{
    // The first call of a run, or the first after ResetCustomColors, seeds eight preset colours
    // and pads with grey to 16 slots.
    if (g_customColors.isEmpty()) {
        g_customColors = {QColor(139, 155, 184), QColor(188, 213, 254), QColor(115, 172, 183),
                          QColor(200, 249, 198), QColor(189, 194, 253), QColor(200, 249, 255),
                          QColor(108, 213, 210), QColor(236, 164, 236)};
        while (g_customColors.size() < 16)
            g_customColors << QColor(160, 160, 160);
    }
    ColorDialogRequest req;
    req.owner = owner;
    req.initial = QColor(255, 255, 255);
    req.customColors = g_customColors;
    req.centerOnOwner = centerOnOwner;

    const auto chosen = dialogService().chooseColor(req);
    // The palette is copied back only when all 16 entries came back, so a service that shrinks the
    // vector leaves the run's palette as it was.
    if (req.customColors.size() == 16)
        g_customColors = req.customColors;

    SelectedColor result;
    if (chosen && chosen->isValid()) {
        // Red goes in the low byte, then green, then blue: QColor(255, 128, 0) gives 0x000080FF.
        result.Color = int32_t(chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16));
        result.Cancelled = false;
    }
    return result;
}

QString BrowseStatusText(const QString& folder)
{
    return QStringLiteral("Auswahl: ") + folder;
}

QString BrowseForFolder(const QString& title, const QString& startFolder, QWidget* owner,
                        bool statusText, const QString& /*root*/, bool /*newDialogStyle*/,
                        bool includeFiles)
{
    FolderDialogRequest req;
    req.owner = owner;
    req.title = title;
    req.startFolder = startFolder;
    req.includeFiles = includeFiles;
    req.statusText = statusText;
    const auto chosen = dialogService().chooseFolder(req);
    if (!chosen || chosen->isEmpty())
        return QString();
    // cleanPath drops a trailing '/' and folds "." and ".." parts, but keeps "/" for the root.
    QString path = QDir::cleanPath(*chosen);
    return path;
}

} // namespace app
