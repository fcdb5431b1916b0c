#pragma once
// The main window on a fresh installation per test: the settings keys exist
// and hold no values, the program folder is empty, the settings windows and
// the main window are made anew, message boxes answer from a script.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/lists/CDDriveInventory.h"
#include "base/settings/AppState.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/Form.h"
#include "components/winctl/cSysTray.h"
#include "gui/mainwindow/frmMain.h"
#include "settings/SettingsFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"

namespace mainwintest {

inline const bool kStrictMessages = testsupport::InstallStrictMessagesForAllTests();

// Deletes the long-lived windows so the next use makes new ones.
inline void discardWindows()
{
    const bool exiting = app::g_bAppExiting;
    app::discardMainWindow();
    app::g_bAppExiting = true;
    for (app::Form* w : std::initializer_list<app::Form*>{&app::frmOptions(), &app::g_frmAudioProp()}) {
        w->Unload();
        delete w;
    }
    app::g_bAppExiting = exiting;
}

// A fake CD control inventory.
class FakeDrives final : public app::CDDriveInventory {
public:
    explicit FakeDrives(QStringList names) : m_names(std::move(names)) { app::setCDDriveInventory(this); }
    ~FakeDrives() override { app::setCDDriveInventory(nullptr); }
    int GetDeviceCount() const override { return int(m_names.size()); }
    QString GetDeviceName(int i) const override { return m_names.value(i); }

private:
    QStringList m_names;
};

class MainWindowTest : public settingstest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();  // shipped identity, fresh installation with its keys
        app::g_bAppExiting = false;
        discardWindows();
        app::cSysTray::setTrayAvailableOverride(std::nullopt);
        app::setCDDriveInventory(nullptr);
        app::frmMain::setListPropertiesWindow({});
    }
    void TearDown() override
    {
        discardWindows();
        app::cSysTray::setTrayAvailableOverride(std::nullopt);
        app::frmMain::setListPropertiesWindow({});
        app::InitAppIdentity();
    }

    // The lists folder the Options window's load uses (program folder + "/Main/").
    static QString listsFolder() { return app::ProgramFolder() + QStringLiteral("/Main/"); }

    static void makeFile(const QString& path, const QByteArray& bytes = {})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Loads the windows as start-up does, without the splash.
    static class app::frmMain& loadMain()
    {
        app::frmOptions().Load();
        app::g_frmAudioProp().Load();
        app::frmMain().Load();
        return app::frmMain();
    }

    // The children of a node as "caption|key" texts, in order.
    static QStringList children(const app::cTreeNode& node)
    {
        QStringList out;
        const app::cTreeNodes kids = node.Children();
        for (int i = 1; i <= kids.Count(); ++i)
            out << kids.Item(i).Text() + QLatin1Char('|') + kids.Item(i).Key();
        return out;
    }
};

} // namespace mainwintest
