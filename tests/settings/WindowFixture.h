#pragma once
// Driving the settings windows headless: fresh windows on a fresh
// installation per test, scripted message boxes, dialogs and modal loops,
// and a recorder of what the main window is asked to do.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "SettingsFixture.h"
#include "components/platform/Form.h"
#include "components/platform/Messages.h"
#include "base/common/SupportedFormats.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedMessages.h"

namespace settingstest {

// Deletes both long-lived settings windows, so the next use makes new ones
// that load from the store: what a restart of the program does.
inline void discardSettingsWindows()
{
    const bool exiting = app::g_bAppExiting;
    app::g_bAppExiting = true;
    for (app::Form* w : std::initializer_list<app::Form*>{&app::frmOptions(), &app::g_frmAudioProp()}) {
        w->Unload();
        delete w;
    }
    app::g_bAppExiting = exiting;
}

// Any message box that a test did not script fails that test.
inline const bool kStrictMessages = testsupport::InstallStrictMessagesForAllTests();

class WindowTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        app::g_bAppExiting = false;
        app::g_lAppIncCDRipper = 0;
        discardSettingsWindows();
        app::Form::clearModalActions();
        app::Form::setModalWatchdog(60000, [](app::Form& f) {
            ADD_FAILURE() << "modal window left open: " << f.objectName().toStdString();
        });
    }
    void TearDown() override
    {
        EXPECT_EQ(app::Form::pendingModalActions(), 0) << "modal actions never used";
        app::Form::clearModalActions();
        app::Form::setModalWatchdog(0, nullptr);
        discardSettingsWindows();
    }

    // Loads the windows as start-up does: options first, then formats.
    static void startUp()
    {
        app::frmOptions().Load();
        app::g_frmAudioProp().Load();
    }
};

} // namespace settingstest
