#pragma once
// The installation's settings keys and the set-up step that creates them.
#include <QString>
#include <QStringList>

namespace app {

// True when the program's settings key HKEY_LOCAL_MACHINE\SOFTWARE\<company>\<product>\General
// exists (InitAppIdentity must have run). Start-up refuses to run without it.
bool CheckSettingsKey();

// The set-up step ("trevanto --install <dir>"): sets the identity, imports
// <dir>/trevanto.reg unless the General key already exists, creates the
// program folder with its lists folder "Main", and copies everything under
// <dir>/share/ (when present) into the program folder without replacing files
// that are already there. done receives one line per step; on failure error
// says what went wrong and the result is false.
bool InstallFromFolder(const QString& dir, QStringList& done, QString& error);

} // namespace app
