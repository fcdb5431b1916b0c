#pragma once
// The MP3/WMA CD Maker's temporary folder: where a job's converted or copied
// files wait for the burn. It lives in the program folder, is private to the
// user (rights rwx------), and emptying it deletes plain files only: it never
// follows a link, so a link placed in it (or in its place) cannot lead the
// erase to files elsewhere.
#include <QString>

namespace app {

// The program folder, "/datacdtmp" and "/".
QString DataCdTempFolder();

// Creates the folder (and its parents) with owner-only rights, or narrows
// an existing folder to owner-only rights. false, with the reason, when the
// path is not a real folder (a link, a file) or cannot be made.
bool CreatePrivateFolder(const QString& folder, QString* error = nullptr);

// Deletes every regular file directly in the folder (hidden ones too);
// links, sub-folders and other entries stay, and a folder that is itself a
// link is not entered. Files that cannot be deleted stay, silently. Returns
// the number of files deleted; a missing folder deletes nothing.
int EraseRegularFiles(const QString& folder);

} // namespace app
