#pragma once
// Names of the items-list files in the lists folder: which files the tree
// lists, the caption of a list, the name of a new list, and the checks of a
// rename typed into the tree.
#include <QString>
#include <QStringList>

namespace app {

// Whether the tree lists a file of that name: any name containing ".flst"
// (exact case) but "." and "..".
bool IsListFileName(const QString& fileName);

// The caption of a list: RemoveExtension of its file name ("My.Songs.flst"
// -> "MySongs", "Songs.flst.bak" -> "Songsflst").
QString ListCaption(const QString& fileName);

// The normal files of a folder (no folders, no hidden files: names starting
// with "."), sorted by name without regard to case (names equal but for
// case keep a fixed order), so the tree lists the lists the same way on every
// start. Empty when the folder does not exist.
QStringList NormalFilesOf(const QString& folder);

// "New Items List " + n + ".flst" for the first n from 1 with no file of that
// name in the folder (a folder of that name does not count). folder ends with "/".
QString GetNewListFileName(const QString& folder);

// The checks of a caption typed into the tree for a list node, before the
// file is renamed.
struct ListRenameCheck {
    enum Outcome {
        Rename,       // rename the file to newPath
        Unchanged,    // the caption is the present one: nothing to do
        EditAgain,    // empty or not a valid file name: edit again, no message
        Exists,       // newPath names an existing file or folder: message, edit again
    } outcome = Unchanged;
    QString newPath;
    QString message;   // for Exists
};

// nodeKey is the list file's path, currentCaption the node's caption.
ListRenameCheck CheckListRename(const QString& nodeKey, const QString& currentCaption, const QString& newCaption);

} // namespace app
