#pragma once
// The settings store. An object addresses one key, KeyRoot "\" Subkey under
// the root key hkey, and reads and writes typed values of it. Every operation
// reads the store file fresh and writes it back whole, so no key stays open
// between calls and several objects may address one key (the last write wins).
// Key and value names compare without case.
//
// Values are never written into a key that does not exist: only CreateKey (and
// installation) creates keys. A store file that cannot be parsed is left as it
// is: reads then give their defaults, KeyExists is false and writes fail.
//
// HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Run always exists
// and holds the desktop's autostart entries (see RegistryRunKey.h); it takes
// REG_SZ values only.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "base/common/RegistryValue.h"

namespace app {

class RegistryRoutines {
public:
    int32_t hkey() const { return m_hkey; }
    void setHkey(int32_t root) { m_hkey = root; }
    QString KeyRoot() const { return m_keyRoot; }
    void setKeyRoot(const QString& path) { m_keyRoot = path; }
    QString Subkey() const { return m_subkey; }
    void setSubkey(const QString& path) { m_subkey = path; }

    // True when the addressed key exists.
    bool KeyExists() const;

    // The value converted by its stored type; defaultValue when the key or the
    // value is missing, the value is an empty text or a text list whose first
    // text is empty, or its type is not REG_SZ, REG_EXPAND_SZ (returned with
    // $VAR, ${VAR} and %VAR% references expanded), REG_BINARY, REG_DWORD or
    // REG_MULTI_SZ (returned as its texts joined by NUL characters).
    RegValue GetRegistryValue(const QString& valueName, const RegValue& defaultValue = RegValue()) const;

    // Writes the value with the given type into the addressed key, replacing a
    // value of that name. False when the key does not exist, the value does not
    // convert to the type, the type is not one of the five above, or the store
    // cannot be written.
    bool SetRegistryValue(const QString& valueName, const RegValue& value, int32_t valueType);

    // 0 when deleted, else ERROR_FILE_NOT_FOUND (2) for a missing key or value,
    // ERROR_INVALID_HANDLE for an unset root key, ERROR_BADDB for a store file
    // that cannot be parsed, ERROR_REGISTRY_IO_FAILED when it cannot be written.
    int32_t DeleteValue(const QString& valueName);

    // True when the addressed key holds a value of that name.
    bool valueExists(const QString& valueName) const;

    // Creates KeyRoot "\" name (and every missing key above it): "0" on
    // success (also when it existed), the empty text on failure.
    QString CreateKey(const QString& name) const;
    QString CreateKey() const { return CreateKey(m_subkey); }

    // Deletes the key KeyRoot "\" name, which must have no subkeys: 0 on
    // success, else ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED (subkeys, the Run
    // key, a root key) or another code as DeleteValue.
    int32_t DeleteKey(const QString& name) const;

    // The names of the subkeys / values of keyName under root (of root itself
    // for an empty keyName); an empty list when the key does not exist.
    static QStringList EnumRegistryKeys(int32_t root, const QString& keyName);
    static QStringList EnumRegistryValues(int32_t root, const QString& keyName);

    // There is no remote registry: these answer as a failed connection does.
    RegValue ReadRemoteRegistryValue(const QString& computer, int32_t root, const QString& valueName,
                                     const QString& keyPath = QString()) const;
    bool WriteRemoteRegistryValue(const QString& computer, int32_t root, const QString& valueName,
                                  const RegValue& value, int32_t valueType, const QString& keyPath = QString());

    // Cuts the text before its first NUL, in place and as the result.
    static QString TrimNull(QString& text);

private:
    QString addressedPath() const { return m_keyRoot + QLatin1Char('\\') + m_subkey; }

    int32_t m_hkey = 0;
    QString m_keyRoot;
    QString m_subkey;
};

} // namespace app
