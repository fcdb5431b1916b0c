#include "base/ripping/DiscDatabaseSettings.h"

#include "base/settings/StoredValues.h"

namespace app {

DiscDatabaseSettings ReadDiscDatabaseSettings()
{
    DiscDatabaseSettings s;
    const RegistryRoutines store = SettingsStore(QStringLiteral("General"));
    auto text = [&](const char* name, QString& into) {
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
    return s;
}

} // namespace app
