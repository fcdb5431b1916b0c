/*
 * Implements the settings store's key and value operations over hive trees. Each call loads the
 * addressed root key's tree from its file through openHive, looks up the key by splitting KeyRoot
 * "\" Subkey, and changes the tree in memory. Changes are saved back whole with SaveHive. A key
 * marked isRunKey holds no values in the tree: reads, writes, deletes and listings of its values
 * go to the autostart entries. Values are converted by encode on the way in and by decode on the
 * way out.
 */
#include "base/common/RegistryRoutines.h"

#include <memory>
#include <optional>

#include "base/common/RegistryHive.h"
#include "base/common/RegistryRunKey.h"

namespace app {
namespace {

const QChar kNul(0);

struct OpenedHive {
    std::unique_ptr<RegKeyNode> root;
    int32_t error = ERROR_SUCCESS;
};

// The error code lets DeleteValue and DeleteKey tell an unset root key (ERROR_INVALID_HANDLE)
// apart from a store file that cannot be read or parsed (ERROR_BADDB).
OpenedHive openHive(int32_t hkey)
{
    if (HiveFilePath(hkey).isEmpty())
        return {nullptr, ERROR_INVALID_HANDLE};
    auto root = LoadHive(hkey);
    const int32_t error = root ? ERROR_SUCCESS : ERROR_BADDB;
    return {std::move(root), error};
}

bool isVarChar(QChar c, bool first)
{
    // Only ASCII letters, digits and underscore count, and a name cannot start with a digit; for
    // example, "$1x" is left as it is.
    return c == QLatin1Char('_') || (c.isLetter() && c.unicode() < 128) || (!first && c.isDigit() && c.unicode() < 128);
}

// Replaces %VAR%, ${VAR} and $VAR by the environment variable's value; a
// reference to a variable that is not set stays as it is.
QString expandEnvironment(const QString& s)
{
    QString out;
    qsizetype i = 0;
    // On success this appends the value and moves i past the reference. On failure only the
    // leading '%' or '$' is copied, and scanning resumes at the next character.
    auto tryVar = [&](const QString& name, qsizetype end) {
        const QByteArray key = name.toLocal8Bit();
        if (name.isEmpty() || !qEnvironmentVariableIsSet(key.constData()))
            return false;
        out += qEnvironmentVariable(key.constData());
        i = end;
        return true;
    };
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == QLatin1Char('%')) {
            const qsizetype close = s.indexOf(QLatin1Char('%'), i + 1);
            // Because scanning resumes after a failed '%', a closing '%' can start a new
            // reference. With A unset and B=2, "%A%B%" gives "%A2". Two adjacent percent signs, as
            // in "%%", are never looked up.
            if (close > i + 1 && tryVar(s.mid(i + 1, close - i - 1), close + 1))
                continue;
        } else if (c == QLatin1Char('$') && i + 1 < s.size() && s[i + 1] == QLatin1Char('{')) {
            const qsizetype close = s.indexOf(QLatin1Char('}'), i + 2);
            if (close > i + 2 && tryVar(s.mid(i + 2, close - i - 2), close + 1))
                continue;
        } else if (c == QLatin1Char('$')) {
            qsizetype end = i + 1;
            while (end < s.size() && isVarChar(s[end], end == i + 1))
                ++end;
            if (tryVar(s.mid(i + 1, end - i - 1), end))
                continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The data stored for a value written with the type; nothing when it does not
// convert or the type is unknown.
std::optional<QByteArray> encode(const RegValue& value, int32_t type)
{
    const QByteArray nul(2, '\0');
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        // The two zero bytes form the single UTF-16 NUL that ends the text.
        return ToRegText(value.toText()) + nul;
    case REG_MULTI_SZ:
        // The texts' own NULs separate them; the list ends with an empty text.
        return ToRegText(value.toText()) + nul + nul;
    case REG_BINARY:
        return value.toBytes();
    case REG_DWORD: {
        bool ok = false;
        const int32_t n = value.toInt(&ok);
        if (!ok)
            return std::nullopt;
        // The number goes through RegValue so its bytes match what decode reads back, and decode
        // accepts exactly four bytes.
        return RegValue(n).toBytes();
    }
    default:
        return std::nullopt;
    }
}

RegValue decode(const RegStoredValue& v, const RegValue& defaultValue)
{
    switch (static_cast<int32_t>(v.type)) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString s = RegSzText(v.data);
        if (s.isEmpty())
            return defaultValue;
        return v.type == static_cast<uint32_t>(REG_SZ) ? RegValue(s) : RegValue(expandEnvironment(s));
    }
    case REG_MULTI_SZ: {
        QString s = FromRegText(v.data);
        // At most the two terminating NULs are removed, so "a\0b\0\0" becomes "a\0b"; further NULs
        // stay as empty texts.
        for (int k = 0; k < 2 && s.endsWith(kNul); ++k)
            s.chop(1);
        // A leading NUL means the first text is empty, which is read as no value.
        if (s.isEmpty() || s.startsWith(kNul))
            return defaultValue;
        return RegValue(s);
    }
    case REG_BINARY:
        return RegValue(v.data);
    case REG_DWORD:
        // The four bytes are turned back into a number and then wrapped as an integer value; data
        // of any other length gives the default.
        return v.data.size() == 4 ? RegValue(RegValue(v.data).toInt()) : defaultValue;
    default:
        return defaultValue;
    }
}

} // namespace

bool RegistryRoutines::KeyExists() const
{
    OpenedHive h = openHive(m_hkey);
    // With an empty KeyRoot and Subkey the path splits to nothing, so the root key itself is
    // found.
    return h.root && h.root->find(SplitKeyPath(addressedPath()));
}

RegValue RegistryRoutines::GetRegistryValue(const QString& valueName, const RegValue& defaultValue) const
{
    OpenedHive h = openHive(m_hkey);
    RegKeyNode* key = h.root ? h.root->find(SplitKeyPath(addressedPath())) : nullptr;
    if (!key)
        return defaultValue;
    if (key->isRunKey) {
        const std::optional<QString> command = ReadRunEntry(valueName);
        // A Run entry that exists but has an empty command reads as missing.
        return command && !command->isEmpty() ? RegValue(*command) : defaultValue;
    }
    const RegStoredValue* v = key->value(valueName);
    return v ? decode(*v, defaultValue) : defaultValue;
}

bool RegistryRoutines::valueExists(const QString& valueName) const
{
    OpenedHive h = openHive(m_hkey);
    RegKeyNode* key = h.root ? h.root->find(SplitKeyPath(addressedPath())) : nullptr;
    if (!key)
        return false;
    return key->isRunKey ? ReadRunEntry(valueName).has_value() : key->value(valueName) != nullptr;
}

bool RegistryRoutines::SetRegistryValue(const QString& valueName, const RegValue& value, int32_t valueType)
{
    // The value is converted before the store is read, so an unknown type or a failed conversion
    // costs no file access.
    const std::optional<QByteArray> data = encode(value, valueType);
    if (!data || !IsStorableName(valueName))
        return false;
    OpenedHive h = openHive(m_hkey);
    RegKeyNode* key = h.root ? h.root->find(SplitKeyPath(addressedPath())) : nullptr;
    if (!key)
        return false;
    // Run entries are written straight to the autostart folder, so the tree is not saved; a
    // REG_DWORD or any other non-text type is refused here.
    if (key->isRunKey)
        return valueType == REG_SZ && WriteRunEntry(valueName, value.toText());
    key->setValue(RegStoredValue{valueName, static_cast<uint32_t>(valueType), *data});
    return SaveHive(m_hkey, *h.root);
}

int32_t RegistryRoutines::DeleteValue(const QString& valueName)
{
    OpenedHive h = openHive(m_hkey);
    if (!h.root)
        return h.error;
    RegKeyNode* key = h.root->find(SplitKeyPath(addressedPath()));
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    // The autostart layer's own result code is passed through unchanged.
    if (key->isRunKey)
        return DeleteRunEntry(valueName);
    if (!key->removeValue(valueName))
        return ERROR_FILE_NOT_FOUND;
    return SaveHive(m_hkey, *h.root) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

QString RegistryRoutines::CreateKey(const QString& name) const
{
    // The path is built from KeyRoot and the given name, not from Subkey; the zero-argument
    // CreateKey passes Subkey in.
    const QStringList path = SplitKeyPath(m_keyRoot + QLatin1Char('\\') + name);
    for (const QString& piece : path)
        if (!IsStorableName(piece))
            return {};
    OpenedHive h = openHive(m_hkey);
    if (!h.root)
        return {};
    // A key that already exists counts as success and the file is not rewritten.
    if (h.root->find(path))
        return QStringLiteral("0");
    RegKeyNode* node = h.root.get();
    for (const QString& piece : path) {
        // Checked before each piece is created, so nothing can be added below the Run key.
        if (node->isRunKey)  // the Run key holds values only
            return {};
        node = node->ensureChild(piece);
    }
    return SaveHive(m_hkey, *h.root) ? QStringLiteral("0") : QString();
}

int32_t RegistryRoutines::DeleteKey(const QString& name) const
{
    QStringList path = SplitKeyPath(m_keyRoot + QLatin1Char('\\') + name);
    OpenedHive h = openHive(m_hkey);
    if (!h.root)
        return h.error;
    // An empty path means the root key itself. This check comes after the store is opened, so a
    // store that cannot be read reports that error first.
    if (path.isEmpty())
        return ERROR_ACCESS_DENIED;
    const QString last = path.takeLast();
    RegKeyNode* parent = h.root->find(path);
    RegKeyNode* key = parent ? parent->child(last) : nullptr;
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    // Only leaf keys can be deleted; the Run key is refused even when empty, because its values
    // live outside the tree.
    if (key->isRunKey || !key->children.empty())
        return ERROR_ACCESS_DENIED;
    parent->removeChild(last);
    return SaveHive(m_hkey, *h.root) ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

QStringList RegistryRoutines::EnumRegistryKeys(int32_t root, const QString& keyName)
{
    OpenedHive h = openHive(root);
    RegKeyNode* key = h.root ? h.root->find(SplitKeyPath(keyName)) : nullptr;
    QStringList names;
    if (key)
        for (const auto& c : key->children)
            names << c->name;
    return names;
}

QStringList RegistryRoutines::EnumRegistryValues(int32_t root, const QString& keyName)
{
    OpenedHive h = openHive(root);
    RegKeyNode* key = h.root ? h.root->find(SplitKeyPath(keyName)) : nullptr;
    if (!key)
        return {};
    if (key->isRunKey)
        return RunEntryNames();
    QStringList names;
    for (const RegStoredValue& v : key->values)
        names << v.name;
    return names;
}

RegValue RegistryRoutines::ReadRemoteRegistryValue(const QString&, int32_t, const QString&, const QString&) const
{
    // A fixed error text stands in for the value, as a failed remote read returns.
    return RegValue(QStringLiteral("Error!"));
}

bool RegistryRoutines::WriteRemoteRegistryValue(const QString&, int32_t, const QString&, const RegValue&, int32_t,
                                                const QString&)
{
    return false;
}

QString RegistryRoutines::TrimNull(QString& text)
{
    // When the text holds no NUL it stays unchanged.
    const qsizetype nul = text.indexOf(kNul);
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace app
