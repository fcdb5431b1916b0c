/*
 * Holds the settings store's read and write paths and the parsing rule for each kind of control.
 * Single reads go through a RegistryRoutines object addressed by SettingsStore. A batch loads the
 * whole HKEY_LOCAL_MACHINE hive into a tree, sets every queued value in it and saves the tree
 * once, so a failure at load or save leaves the stored hive as it was. Each Apply function changes
 * its output only when it accepts the text.
 */
#include "base/settings/StoredValues.h"

#include "base/common/AppIdentity.h"
#include "base/common/RegistryHive.h"
#include "base/settings/ListState.h"

namespace app {
namespace {

bool parseWhole(const QString& text, int64_t& out)
{
    bool ok = false;
    // Reads a base-10 number with an optional sign after trimming blanks. Empty, fractional or
    // 64-bit-overflowing text fails and leaves out alone.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

} // namespace

RegistryRoutines SettingsStore(const QString& subkey)
{
    RegistryRoutines store;
    store.setHkey(HKEY_LOCAL_MACHINE);
    store.setKeyRoot(SettingsKeyRoot());
    store.setSubkey(subkey);
    return store;
}

QString ReadStoredText(const RegistryRoutines& store, const QString& name)
{
    return store.GetRegistryValue(name).toText();
}

bool WriteStoredText(RegistryRoutines& store, const QString& name, const QString& text)
{
    return store.SetRegistryValue(name, RegValue(text), REG_SZ);
}

bool StoredTextBatch::commit(QString* error) const
{
    QString why;
    std::unique_ptr<RegKeyNode> root = LoadHive(HKEY_LOCAL_MACHINE, &why);
    if (!root) {
        if (error)
            *error = why;
        return false;
    }
    for (const Value& v : m_values) {
        // Each value's key comes from its own subkey under the settings root. A missing key, a key
        // marked as the run key, or a name IsStorableName rejects is skipped without failing the
        // batch.
        RegKeyNode* key = root->find(SplitKeyPath(SettingsKeyRoot() + QLatin1Char('\\') + v.subkey));
        if (!key || key->isRunKey || !IsStorableName(v.name))
            continue;
        // The value's data is the text converted by ToRegText, followed by two zero bytes.
        key->setValue(RegStoredValue{v.name, static_cast<uint32_t>(REG_SZ), ToRegText(v.text) + QByteArray(2, '\0')});
    }
    // The tree is saved even when every value was skipped, and the result is then true.
    if (!SaveHive(HKEY_LOCAL_MACHINE, *root, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool StoreOneText(const QString& subkey, const QString& name, const QString& text, QString* error)
{
    StoredTextBatch store;
    store.setSubkey(subkey);
    store.add(name, text);
    return store.commit(error);
}

QString SettingsSaveFailedText(const QString& reason)
{
    return QStringLiteral("The settings could not be saved.\n\n") + reason;
}

QString StartUpEntryNotSavedText(const QString& reason)
{
    return QStringLiteral("The settings were saved, but not the start-up entry.\n\n") + reason;
}

bool ApplyStoredBox(const QString& text, int16_t& box)
{
    if (text.isEmpty()) {
        box = 0;
        return true;
    }
    int64_t v = 0;
    // The text is trimmed, so " 1 " reads as 1; "3", "-1" or "x" are refused.
    if (!parseWhole(text, v) || v < 0 || v > 2)
        return false;
    box = int16_t(v);
    return true;
}

bool ApplyStoredColor(const QString& text, int32_t& color)
{
    if (text.isEmpty()) {
        color = 0;
        return true;
    }
    int64_t v = 0;
    if (!parseWhole(text, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    color = int32_t(v);
    return true;
}

bool ApplyStoredPosition(const QString& text, ListState& list)
{
    int64_t v = 0;
    // An empty text asks for the first entry, which an empty list refuses; -1 is always accepted
    // and clears the selection.
    if (text.isEmpty())
        v = 0;
    else if (!parseWhole(text, v) || v < -1 || v > INT32_MAX)
        return false;
    return list.selectIndex(int(v));
}

bool ApplyStoredListText(const QString& text, ListState& list)
{
    if (text.isEmpty())
        return false;
    return list.selectText(text);
}

bool ApplyStoredOption(const QString& text, bool& selected)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        selected = false;
        return true;
    }
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        selected = true;
        return true;
    }
    int64_t v = 0;
    if (!parseWhole(t, v))
        return false;
    selected = v != 0;
    return true;
}

bool ApplyStoredSlider(const QString& text, int& value, int lo, int hi)
{
    int64_t v = 0;
    if (text.isEmpty())
        v = 0;
    else if (!parseWhole(text, v))
        return false;
    // The empty text reads as 0 and still faces the range check, so with lo at 1 it is refused.
    if (v < lo || v > hi)
        return false;
    value = int(v);
    return true;
}

QString PositionText(const ListState& list)
{
    return QString::number(list.index());
}

int32_t LeadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    // Only spaces and tabs are skipped and only ASCII digits are counted. Reading stops at the
    // first other character, so "-12ab" gives -12.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t v = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        v = v * 10 + (text[i].unicode() - '0');
        // The result saturates once the digits pass INT32_MAX: "99999999999" gives INT32_MAX, and
        // "-2147483648" reaches 2147483648 and returns INT32_MIN.
        if (v > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
        ++i;
    }
    return int32_t(negative ? -v : v);
}

} // namespace app
