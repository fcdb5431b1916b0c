/*
 * Start-up checks that need no window. The settings key is looked up through a new
 * RegistryRoutines on each call, and the command line is first joined into one text and then
 * compared.
 */
#include "base/mainwindow/StartUpRules.h"

#include "base/common/AppIdentity.h"
#include "base/common/RegistryRoutines.h"

namespace app {

bool SettingsKeyExists()
{
    RegistryRoutines store;
    store.setHkey(HKEY_LOCAL_MACHINE);
    store.setKeyRoot(SettingsKeyRoot());
    store.setSubkey(QStringLiteral("General"));
    return store.KeyExists();
}

QString SettingsKeyMissingText()
{
    return QStringLiteral("This program cannot run, please reinstall the software or connect to the sofrware aurhor.")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("The main reistry key doesn't existed.");
}

QString ArgumentText(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

// For example, "-st -min" or "-ST" give false, and an empty argument list gives an empty text and
// false.
bool IsTrayStart(const QString& argumentText) { return argumentText == QLatin1String("-st"); }

} // namespace app
