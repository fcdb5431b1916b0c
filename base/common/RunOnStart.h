#pragma once
// Starting the program when the user logs in: the value g_sProductName of the
// per-user Run key (an autostart desktop entry, see RegistryRunKey.h) holding
// the program's command line with the switch "-st".
#include <QString>

namespace app {

// The Run value's data: a double quote, the program file's path without its
// extension (quoted as a desktop entry's Exec line needs: \ " ` $ escaped with
// a backslash, % doubled), a double quote and " -st".
QString RunOnStartCommand();
// The same for a given program file.
QString runOnStartCommandFor(const QString& programFile);

// enable: writes the Run value (replacing one of that name), unless it already
// holds that command; else deletes it.
// A failure changes nothing and gives false, with the reason in error (when
// given); a value that is not there to delete is no failure.
bool SetRunOnStart(bool enable, QString* error = nullptr);

// True only when the Run value is a text equal, with case, to RunOnStartCommand().
bool IsRunOnStart();

} // namespace app
