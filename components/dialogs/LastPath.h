#pragma once
// The Open dialog's remembered location, kept per user across runs.
#include <QString>

namespace app {

// The remembered file or folder; the home folder until something was chosen.
QString LastPath();
void SaveLastPath(const QString& path);

} // namespace app
