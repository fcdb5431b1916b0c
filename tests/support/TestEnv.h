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

// Makes every disc lookup that names no server of its own go to a port of
// 127.0.0.1 that nothing listens on, so it is refused at once (the test main
// does this for every test).
void pointDiscDatabaseAtAClosedPort();

// Pins the locale and time zone of the run to the same on every machine:
// LC_ALL=C.UTF-8 and UTC. Before the application object exists.
void pinLocaleAndTimeZone();

} // namespace testenv
