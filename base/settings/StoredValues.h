#pragma once
// How the settings windows keep their controls in the settings store: every
// value is a REG_SZ text under HKEY_LOCAL_MACHINE\SOFTWARE\<company>\<product>
// named after the control that edits it. These helpers hold the reading
// rule of each kind of control; a rule that cannot apply a text returns false
// and leaves the control as it was.
#include <QString>
#include <cstdint>
#include <vector>

#include "base/common/RegistryRoutines.h"

namespace app {

class ListState;

// A store object addressing the program's settings key (hive
// HKEY_LOCAL_MACHINE, key root SettingsKeyRoot()) and the given subkey.
RegistryRoutines SettingsStore(const QString& subkey = QString());

// The stored text of a value of the store's current subkey; the empty text
// when the value or the subkey is missing.
QString ReadStoredText(const RegistryRoutines& store, const QString& name);

// Writes a REG_SZ value into the store's current subkey; false (and nothing
// written) when the subkey does not exist or the store cannot be written.
bool WriteStoredText(RegistryRoutines& store, const QString& name, const QString& text);

// Several REG_SZ values of the program's settings key written together, with
// one write of the store: either all of them land or, when the store cannot
// be read or written, none do and the stored file stays as it was. A value
// whose subkey does not exist is left out, as WriteStoredText leaves it.
class StoredTextBatch {
public:
    void setSubkey(const QString& subkey) { m_subkey = subkey; }
    void add(const QString& name, const QString& text) { m_values.push_back({m_subkey, name, text}); }
    // False when nothing could be written; error then holds the reason.
    bool commit(QString* error) const;

private:
    struct Value {
        QString subkey;
        QString name;
        QString text;
    };
    QString m_subkey;
    std::vector<Value> m_values;
};

// One REG_SZ value written as StoredTextBatch writes it: false, with the
// reason in error (when given), when the store could not be written; the
// stored file then stays as it was.
bool StoreOneText(const QString& subkey, const QString& name, const QString& text, QString* error = nullptr);

// The message shown when the settings could not be saved, with the reason.
QString SettingsSaveFailedText(const QString& reason);
// The message shown when every setting was saved but the start-up entry could
// not be written or removed, with the reason.
QString StartUpEntryNotSavedText(const QString& reason);

// Check box: "0" cleared, "1" checked, "2" greyed; the empty text reads as 0.
bool ApplyStoredBox(const QString& text, int16_t& box);
// Colour: a 32-bit colour number as signed decimal text; empty reads as 0.
bool ApplyStoredColor(const QString& text, int32_t& color);
// List position: "0" the first entry, "-1" none; empty reads as 0; a
// position outside the list is refused.
bool ApplyStoredPosition(const QString& text, ListState& list);
// List text: the entry with exactly that text; empty or unknown is refused.
bool ApplyStoredListText(const QString& text, ListState& list);
// Option button: "True" (any case) or a non-zero number selects it, "False"
// or the empty text deselects it.
bool ApplyStoredOption(const QString& text, bool& selected);
// Slider: a whole number within lo..hi; empty reads as 0.
bool ApplyStoredSlider(const QString& text, int& value, int lo, int hi);

// The stored forms.
inline QString BoxText(int16_t box) { return QString::number(box); }
inline QString OptionText(bool selected) { return selected ? QStringLiteral("True") : QStringLiteral("False"); }
QString PositionText(const ListState& list);

// The number a text starts with (blanks in front skipped, an optional
// sign): "8 " gives 8, "44100" 44100, "" and "abc" 0.
int32_t LeadingNumber(const QString& text);

} // namespace app
