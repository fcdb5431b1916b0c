/*
 * Reads the disc-database server and the greeting words from the General settings key; a server
 * set for the whole process replaces the public one, but only when no host is stored.
 */
#include "base/ripping/DiscDatabaseSettings.h"

#include "base/settings/StoredValues.h"

namespace app {

namespace {
// Set only through SetUnstoredDiscDatabaseServer; an empty host turns the replacement off.
QString g_unstoredHost;
int32_t g_unstoredPort = 0;
} // namespace

void SetUnstoredDiscDatabaseServer(const QString& host, int32_t port)
{
    g_unstoredHost = host;
    g_unstoredPort = port;
}

DiscDatabaseSettings ReadDiscDatabaseSettings()
{
    DiscDatabaseSettings s;
    const RegistryRoutines store = SettingsStore(QStringLiteral("General"));
    auto text = [&](const char* name, QString& into) {
        // Values are trimmed; a blank one leaves the default in place.
        const QString value = ReadStoredText(store, QString::fromLatin1(name)).trimmed();
        if (!value.isEmpty())
            into = value;
    };
    text("FreeDBServerHost", s.serverHost);
    text("FreeDBUserName", s.greetingUser);
    text("FreeDBUserHost", s.greetingHost);
    bool ok = false;
    const int port = ReadStoredText(store, QStringLiteral("FreeDBServerPort")).trimmed().toInt(&ok);
    if (ok && port > 0 && port <= 65535)
        s.serverPort = port;
    // When it applies, the replacement sets the port too, over any port that is stored.
    if (!g_unstoredHost.isEmpty() && ReadStoredText(store, QStringLiteral("FreeDBServerHost")).trimmed().isEmpty()) {
        s.serverHost = g_unstoredHost;
        s.serverPort = g_unstoredPort;
    }
    return s;
}

} // namespace app
