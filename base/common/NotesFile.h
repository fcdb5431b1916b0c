#pragma once
// The program's notes: the file "Notes" in the program folder (the notes
// text followed by one CR LF) and its one-line summary for the main
// window's status panel "Notes".
#include <QString>

namespace app {

// The program folder followed by "/Notes".
QString NotesFilePath();

// The status-panel text of the notes: "Notes [ Empty ]" when the file is
// missing or holds nothing but an empty text or one CR LF; otherwise
// "Notes [ " + text + " ]" with every CR LF turned into one blank, the text
// cut to its first 35 characters and "..." when it is 37 characters or
// longer. Reads the file only; never fails towards the caller.
QString GetNotesToStatus();

// What the user is told when the notes could not be saved, with the reason.
QString NotesSaveFailedText(const QString& reason);

} // namespace app
