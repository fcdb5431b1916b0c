#pragma once
// Where the program keeps its files on this machine.
//
// The program folder (lists folder "Main", "Notes", "PathHistory",
// "FileNameFormats.txt", temporary files, "sound", "SysIcon", "View", help) is
// $TREVANTO_HOME, else $XDG_DATA_HOME/trevanto (~/.local/share/trevanto).
// The settings store lives in $TREVANTO_CONFIG_DIR, else
// $XDG_CONFIG_HOME/trevanto (~/.config/trevanto).
#include <QString>

namespace app {

// The program folder, without a trailing "/".
QString ProgramFolder();

// The settings store's folder, without a trailing "/".
QString ConfigFolder();

// The freedesktop autostart folder ($XDG_CONFIG_HOME/autostart).
QString AutostartFolder();

// The running program file's full path (for the start-at-log-in entry).
QString ProgramFilePath();

} // namespace app
