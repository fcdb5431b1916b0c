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

class ToolWindowFactory {
public:
    virtual ~ToolWindowFactory() = default;
    // The window of the tool key, created (and for a one-instance window
    // possibly already loaded and shown), owned by owner; nullptr when this
    // build has no window for the key. Modal windows delete themselves when
    // they unload.
    virtual Form* createToolWindow(const QString& key, QWidget* owner) = 0;
};

class ProductionToolWindows final : public ToolWindowFactory {
public:
    Form* createToolWindow(const QString& key, QWidget* owner) override;
};

ToolWindowFactory& toolWindowFactory();
// Installs a factory (not owned); nullptr puts the production one back.
void setToolWindowFactory(ToolWindowFactory* factory);

} // namespace app
