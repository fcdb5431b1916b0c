#pragma once
// The tools of the main window, one table: each entry names its key, how its
// window is made and what its launch writes into the loaded window (the
// writes live beside each window). The dispatcher and the tests reach every
// tool through it:
//
//   app::LaunchTool("Audio Splitter", source);       // a modal job tool
//   app::Form* w = app::toolWindowFactory().createToolWindow("Save As", main);
//
// Tests install a recorder as the factory (which may hand on to the
// production one, which reads the table):
//
//   app::setToolWindowFactory(&recorder);     // nullptr: production again
#include <QList>
#include <QString>
#include <functional>

#include "gui/jobs/JobLaunch.h"

class QWidget;

namespace app {

class Form;
class ICDSource;
class frmMain;

struct ToolEntry {
    QString key;
    // The window, created over owner (a modal one deletes itself when it
    // unloads; a one-instance window may come back already loaded).
    std::function<Form*(QWidget* owner)> make;
    // The launch's writes into the loaded window; empty for a tool that
    // only opens (Notes, MP3 Tags Editor, Save As, Audio Recorder). A window
    // of another kind (a test's own) gets no writes.
    std::function<void(Form& window, const ToolLaunch& launch)> write;
};

// Every tool with a window in this build, in menu order.
const QList<ToolEntry>& ToolTable();
// The entry of key; nullptr when this build has no window for it.
const ToolEntry* FindTool(const QString& key);

// The launch protocol (RunJobLaunch) for the tool key with its table writes;
// returns when the window has closed. cd: the CD source where there is one
// (the ripper reads it; a main that is itself a CD source serves as well).
void LaunchTool(const QString& key, IJobSource& main, ICDSource* cd = nullptr);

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
    // The window of the tool key (the table's make); nullptr when this
    // build has no window for the key.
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
