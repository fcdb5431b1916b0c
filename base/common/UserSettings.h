#pragma once
// The per-user store of a few named texts that windows remember between runs.
// An entry (application, section, key) is the REG_SZ value key of the key
// HKEY_CURRENT_USER\SOFTWARE\<application>\<section> of the settings store;
// save creates that key when it is missing.
#include <QString>

namespace app {

// The application name under which the Open dialog keeps its last folder.
inline const QString kDialogSettingsApp = QStringLiteral("TrevantoDialogs");

class UserSettings {
public:
    // The stored text (also an empty one), or defaultText when the entry does not exist.
    static QString get(const QString& application, const QString& section, const QString& key,
                       const QString& defaultText);
    // The same with the entry's own default (defaultFor).
    static QString get(const QString& application, const QString& section, const QString& key);
    // Stores the text; false (and the old text kept) when it cannot be stored.
    static bool save(const QString& application, const QString& section, const QString& key, const QString& text);

    // The default of the program's entries: "0" for General/chkOpenCDdrive and
    // BurnerEngine/cmbEngine, "SAFT22kHz16BitMono" for TTS/Format, the empty
    // text for TTS/Voice (all under g_sProductName) and the home folder with a
    // trailing "/" for kDialogSettingsApp path/last_path; the empty text for
    // any other entry.
    static QString defaultFor(const QString& application, const QString& section, const QString& key);
};

} // namespace app
