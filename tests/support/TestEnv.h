#pragma once
// The private folders of one test run, and fresh ones per test.
#include <QString>

namespace testenv {

// Points TREVANTO_CONFIG_DIR, TREVANTO_HOME and XDG_CONFIG_HOME below root.
void setRoot(const QString& root);

// The run's temporary root.
QString root();

// A new, empty folder below the run's root, unique to the caller.
QString freshDir(const QString& hint = QStringLiteral("t"));

// Gives the settings store and the program folder new empty folders, so a
// test starts from an empty installation. Returns the new config folder.
QString resetInstallation();

} // namespace testenv
