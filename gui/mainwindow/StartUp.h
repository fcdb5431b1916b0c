#pragma once
// The program's start-up: identity, the settings-key check, the splash with
// its three status texts while the Options window, the target-format window
// and the main window load (in that order), and the main window shown, or
// put straight into the tray when the argument text is exactly "-st".
//
//   if (!app::Main(app::ArgumentText(args)))   // the key was missing
//       return 0;
//   return qapp.exec();
#include <QString>

namespace app {

class g_frmSplash;

// Runs start-up once. False when it ended without a window (the settings key
// is missing, or a window could not be created); true when the main window
// is up and the program runs on window events.
bool Main(const QString& argumentText);

// The splash window while start-up runs; nullptr before and after.
g_frmSplash* startUpSplash();

} // namespace app
