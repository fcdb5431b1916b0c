#pragma once
// The one place the main window's tool launches get their windows from.
// Tests install a recorder (which may hand on to the production factory):
//
//   app::setToolWindowFactory(&recorder);     // nullptr: production again
//   app::Form* w = app::toolWindowFactory().createToolWindow("Save As", main);
//
// The production factory makes the windows that exist in this build and
// returns nullptr for a tool whose window is not part of it; the launch then
// opens nothing.
#include <QString>

class QWidget;

namespace app {

class Form;
class frmMain;

class ToolWindowFactory {
public:
    virtual ~ToolWindowFactory() = default;
    // A tool whose launch is more than opening a window (the analyser first
    // converts the item): runs the whole launch and returns true; false for
    // every other key, which then gets its window from createToolWindow.
    virtual bool runOwnLaunch(const QString& key, class frmMain& main)
    {
        (void)key;
        (void)main;
        return false;
    }
    // The window of the tool key, created (and for a one-instance window
    // possibly already loaded and shown), owned by owner; nullptr when this
    // build has no window for the key. Modal windows delete themselves when
    // they unload.
    virtual Form* createToolWindow(const QString& key, QWidget* owner) = 0;
};

class ProductionToolWindows final : public ToolWindowFactory {
public:
    bool runOwnLaunch(const QString& key, class frmMain& main) override;
    Form* createToolWindow(const QString& key, QWidget* owner) override;
};

// Whether the key names a tool that runs its own launch (runOwnLaunch).
bool LaunchesItself(const QString& key);

ToolWindowFactory& toolWindowFactory();
// Installs a factory (not owned); nullptr puts the production one back.
void setToolWindowFactory(ToolWindowFactory* factory);

} // namespace app
