/*
 * Reads and writes per-user text entries through RegistryRoutines. entryKey builds a handle for
 * HKEY_CURRENT_USER\SOFTWARE\<application>\<section>. get asks valueExists before reading, so a
 * missing entry falls back to a default, while an existing empty value stays empty. save creates
 * the key before it writes. defaultFor picks the built-in defaults by comparing names without
 * regard to case.
 */
#include "base/common/UserSettings.h"

#include <QDir>

#include "base/common/AppIdentity.h"
#include "base/common/RegistryRoutines.h"

namespace app {
namespace {

// Only configures the handle; nothing is opened or created here, so get and save each decide
// whether the key must already exist.
RegistryRoutines entryKey(const QString& application, const QString& section)
{
    RegistryRoutines reg;
    reg.setHkey(HKEY_CURRENT_USER);
    reg.setKeyRoot(QStringLiteral("SOFTWARE\\") + application);
    reg.setSubkey(section);
    return reg;
}

// Names compare case-insensitively, so "general" and "General" get the same default.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString UserSettings::get(const QString& application, const QString& section, const QString& key,
                          const QString& defaultText)
{
    const RegistryRoutines reg = entryKey(application, section);
    if (!reg.valueExists(key))
        return defaultText;
    return reg.GetRegistryValue(key).toText();
}

QString UserSettings::get(const QString& application, const QString& section, const QString& key)
{
    return get(application, section, key, defaultFor(application, section, key));
}

bool UserSettings::save(const QString& application, const QString& section, const QString& key, const QString& text)
{
    RegistryRoutines reg = entryKey(application, section);
    // CreateKey runs first so the value has a key to go into; an empty result from it skips the
    // write and returns false.
    return !reg.CreateKey().isEmpty() && reg.SetRegistryValue(key, text, REG_SZ);
}

QString UserSettings::defaultFor(const QString& application, const QString& section, const QString& key)
{
    // The dialog application is checked before the product name, so its entries never fall through
    // to the product's defaults.
    if (same(application, kDialogSettingsApp))
        return same(section, QStringLiteral("path")) && same(key, QStringLiteral("last_path"))
            ? QDir::homePath() + QLatin1Char('/')
            : QString();
    if (!same(application, g_sProductName))
        return {};
    if ((same(section, QStringLiteral("General")) && same(key, QStringLiteral("chkOpenCDdrive")))
        || (same(section, QStringLiteral("BurnerEngine")) && same(key, QStringLiteral("cmbEngine"))))
        return QStringLiteral("0");
    if (same(section, QStringLiteral("TTS")) && same(key, QStringLiteral("Format")))
        return QStringLiteral("SAFT22kHz16BitMono");
    return {};
}

} // namespace app
