#include "gui/mainwindow/StartUp.h"

#include <QTimer>
#include <exception>
#include <memory>

#include "base/common/AppIdentity.h"
#include "base/common/SplashStatus.h"
#include "base/mainwindow/StartUpRules.h"
#include "components/platform/Messages.h"
#include "gui/common/g_frmSplash.h"
#include "gui/mainwindow/PropertiesLaunch.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"

namespace app {
namespace {

g_frmSplash* g_splash = nullptr;

} // namespace

g_frmSplash* startUpSplash() { return g_splash; }

bool Main(const QString& argumentText)
{
    // 1. Identity and build configuration.
    InitAppIdentity();

    // 2. The settings key: installation creates it, start-up never does.
    if (!SettingsKeyExists()) {
        MsgBox(SettingsKeyMissingText(), MsgButtons::OK, MsgIcon::Information, g_sProductName);
        return false;
    }

    try {
        // 4. The splash.
        g_bSplashUp = true;
        auto splash = std::make_unique<g_frmSplash>();
        g_splash = splash.get();
        splash->Load();
        splash->setCaption(g_sProductName + QLatin1Char(' ') + g_sVersion);
        splash->Show();
        splash->repaint();
        splash->FadeIn();

        // 5 - 7. The three windows that live for the whole run, in this order.
        SetSplashStatus(QLatin1String(kSplashLoadingOptions));
        frmOptions().Load();
        SetSplashStatus(QLatin1String(kSplashLoadingAudioProperties));
        g_frmAudioProp().Load();
        SetSplashStatus(QLatin1String(kSplashLoadingGui));
        registerPropertiesWindows();
        frmMain().Load();

        // 8. The splash goes.
        if (g_bSplashUp) {
            splash->Hide();
            splash->Unload();
        }
        g_splash = nullptr;
        splash.reset();

        // 9. Shown, or straight into the tray.
        // The window opens in the centre of the screen with its restored size.
        class frmMain& main = frmMain();
        main.CentreOnScreen();
        main.Show();
        if (IsTrayStart(argumentText))
            main.HideToTray();
        else
            main.setWindowState(Form::vbNormal);
        // The switches that run a command on the open window, once start-up
        // has returned to the event loop.
        QTimer::singleShot(0, &main, [window = &main, argumentText] { window->HandleCommandLine(argumentText); });
    } catch (const std::exception& e) {
        g_splash = nullptr;
        MsgBox(QString::fromLocal8Bit(e.what()), MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    return true;
}

} // namespace app
