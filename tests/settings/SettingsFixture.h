/*
 * Helpers for the settings tests, all reaching the store through SettingsStore for one subkey:
 * store writes a value as text, stored reads it back and isStored checks that it exists.
 * SettingsTest::SetUp resets the installation first, then makes the program folder and creates
 * every key in kSettingsSubkeys, so each test starts from the same empty keys. MainWindowRecorder
 * stands in for the main window while it lives and logs each request as one string in calls, for a
 * test to compare afterwards.
 */
#pragma once
// A fresh installation per test: the program's settings keys exist (as the
// installer creates them) and hold no values, and the program folder is empty.
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/RegistryRoutines.h"
#include "base/settings/IMainWindowLink.h"
#include "base/settings/StoredValues.h"
#include "support/TestEnv.h"

namespace settingstest {

// A backslash names a key nested under another, as with the six keys under Formats.
inline const QStringList kSettingsSubkeys = {
    QStringLiteral("General"),     QStringLiteral("Events"),      QStringLiteral("ID3 Tags"),
    QStringLiteral("Display"),     QStringLiteral("Formats\\WAV"), QStringLiteral("Formats\\ACM"),
    QStringLiteral("Formats\\MP3"), QStringLiteral("Formats\\WMA"), QStringLiteral("Formats\\OGG"),
    QStringLiteral("Formats\\APE"),
};

// Creates the settings keys, leaving out the ones named in missing.
inline void installKeys(const QStringList& missing = {})
{
    for (const QString& sub : kSettingsSubkeys) {
        // Lets a test start with some keys absent, for example
        // installKeys({QStringLiteral("Display")}).
        if (missing.contains(sub))
            continue;
        app::RegistryRoutines store = app::SettingsStore(sub);
        // CreateKey must return the text "0"; any other result fails the test and names the
        // subkey. Because ASSERT_EQ returns from this function, the keys after the failing one are
        // not created.
        ASSERT_EQ(store.CreateKey(), QStringLiteral("0")) << sub.toStdString();
    }
}

inline QString stored(const QString& subkey, const QString& name)
{
    // Goes through ReadStoredText, so a test checks the value exactly as the program would read
    // it.
    return app::ReadStoredText(app::SettingsStore(subkey), name);
}

inline bool isStored(const QString& subkey, const QString& name)
{
    return app::SettingsStore(subkey).valueExists(name);
}

inline void store(const QString& subkey, const QString& name, const QString& text)
{
    app::RegistryRoutines s = app::SettingsStore(subkey);
    // On failure the message names the full path, such as General\chkGoToNextItem.
    ASSERT_TRUE(app::WriteStoredText(s, name, text)) << subkey.toStdString() << "\\" << name.toStdString();
}

// Records what the settings windows ask of the main window.
class MainWindowRecorder final : public app::IMainWindowLink {
public:
    // Registers itself on construction and clears the link on destruction, so the link never
    // points at a destroyed recorder.
    MainWindowRecorder() { app::setMainWindowLink(this); }
    ~MainWindowRecorder() override { app::setMainWindowLink(nullptr); }

    void setTree() override { calls << QStringLiteral("setTree"); }
    void openFirstList() override { calls << QStringLiteral("openFirstList"); }
    void Form_Resize() override { calls << QStringLiteral("Form_Resize"); }
    void setItemsGridView(bool hotTrack, bool gridLines) override
    {
        // Booleans are logged as 0 or 1, so hotTrack true with gridLines false gives
        // "setItemsGridView 1 0".
        calls << QStringLiteral("setItemsGridView %1 %2").arg(int(hotTrack)).arg(int(gridLines));
    }
    void setAppColor(int32_t color) override { calls << QStringLiteral("setAppColor %1").arg(color); }
    void setAppTextColor(int32_t color) override { calls << QStringLiteral("setAppTextColor %1").arg(color); }

    QStringList calls;
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::InitAppIdentity();
        testenv::resetInstallation();
        QDir().mkpath(app::ProgramFolder());
        installKeys();
    }
};

} // namespace settingstest
