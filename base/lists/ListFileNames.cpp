/*
 * Name rules for list files and the tree's list nodes: which file names count as lists, the
 * caption shown for one, a folder's plain files in a fixed order, the first free name for a new
 * list, and the checks on a renamed node before its file is moved.
 */
#include "base/lists/ListFileNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

#include "base/common/PathHelpers.h"

namespace app {

bool IsListFileName(const QString& fileName)
{
    if (fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    // ".flst" anywhere in the name counts, with case, so "a.flst.bak" is taken as a list too.
    return fileName.contains(QLatin1String(".flst"));
}

QString ListCaption(const QString& fileName) { return RemoveExtension(fileName); }

QStringList NormalFilesOf(const QString& folder)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (!it.fileInfo().isFile())
            continue;
        out << name;
    }
    // Sorts without regard to case first, then by code units to break ties, so the order is total:
    // "B", "a", "A" sort as "A", "a", "B".
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int byCase = QString::compare(a, b, Qt::CaseInsensitive);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return out;
}

QString GetNewListFileName(const QString& folder)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("New Items List ") + QString::number(n) + QStringLiteral(".flst");
        // folder is joined with no separator added, so it must end with one. A folder bearing the
        // candidate name does not block that name.
        const QFileInfo info(folder + name);
        if (!(info.exists() && !info.isDir()))
            return name;
    }
}

ListRenameCheck CheckListRename(const QString& nodeKey, const QString& currentCaption, const QString& newCaption)
{
    ListRenameCheck r;
    if (newCaption.isEmpty()) {
        r.outcome = ListRenameCheck::EditAgain;
        return r;
    }
    // An unchanged caption is reported before the name's validity is checked, and an empty one
    // before both.
    if (newCaption == currentCaption) {
        r.outcome = ListRenameCheck::Unchanged;
        return r;
    }
    if (!IsValidFileName(newCaption)) {
        r.outcome = ListRenameCheck::EditAgain;
        return r;
    }
    r.newPath = GetFilePath(nodeKey.left(nodeKey.size() - 1)) + newCaption + QStringLiteral(".flst");
    // The file system's own lookup decides; on a case-sensitive one a name
    // differing only in case is looked up without case, as the user expects
    // one list per name.
    bool exists = QFileInfo::exists(r.newPath);
    if (!exists) {
        const QFileInfo target(r.newPath);
        const QDir dir = target.dir();
        // Every entry counts, hidden, system and folders included, when its name matches the
        // target's without regard to case.
        const QStringList present = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : present) {
            if (name.compare(target.fileName(), Qt::CaseInsensitive) == 0) {
                exists = true;
                break;
            }
        }
    }
    if (exists) {
        r.outcome = ListRenameCheck::Exists;
        r.message = QStringLiteral("The Items List '") + newCaption
            + QStringLiteral("' already exists. Please select a different name.");
        return r;
    }
    r.outcome = ListRenameCheck::Rename;
    return r;
}

} // namespace app
