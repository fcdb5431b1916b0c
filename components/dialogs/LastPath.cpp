/*
 * Reads and writes the Open dialog's remembered location as the "last_path" value under "path" in
 * the dialog settings, through UserSettings.
 */
#include "components/dialogs/LastPath.h"

#include "base/common/UserSettings.h"

namespace app {

QString LastPath()
{
    return UserSettings::get(kDialogSettingsApp, QStringLiteral("path"), QStringLiteral("last_path"));
}

void SaveLastPath(const QString& path)
{
    UserSettings::save(kDialogSettingsApp, QStringLiteral("path"), QStringLiteral("last_path"), path);
}

} // namespace app
