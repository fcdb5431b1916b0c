/*
 * Builds the table of tool windows once and serves it to the launch path. LaunchTool finds a key's
 * entry, leaves window creation to the current factory through RunJobLaunch, then applies the
 * entry's write to the loaded window. The factory is the production one, which reads the table's
 * make, unless another was installed with setToolWindowFactory. A function-local static pointer
 * holds that installed factory. Audio Analyser and Text To Speech have no table entry; they run
 * their own launch through runOwnLaunch.
 */
#include "gui/mainwindow/ToolWindows.h"

#include <QPointer>

#include "gui/burning/DataCDLaunch.h"
#include "gui/burning/g_frmCDBurner.h"
#include "gui/burning/g_frmDataBurner3.h"
#include "gui/common/g_frmFileCopy.h"
#include "gui/common/MainWindowHost.h"
#include "gui/common/g_frmNotes.h"
#include "gui/jobs/g_frmACMConverter.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/ripping/CDLaunch.h"
#include "gui/ripping/g_frmCDRipper.h"
#include "gui/splitjoin/g_frmJoiner.h"
#include "gui/splitjoin/g_frmSplitter.h"
#include "gui/studio/StudioToolsLaunch.h"
#include "gui/studio/g_frmMicRecorder.h"
#include "gui/tags/g_frmMP3TagsEditor.h"

namespace app {
namespace {

ToolWindowFactory*& installed()
{
    // Not owned; nullptr makes toolWindowFactory fall back to the production factory.
    static ToolWindowFactory* factory = nullptr;
    return factory;
}

// A new modal window that deletes itself when it unloads.
template <class Window>
std::function<Form*(QWidget*)> modal()
{
    return [](QWidget* owner) -> Form* {
        auto* window = new Window(owner);
        window->setDeleteOnUnload(true);
        return window;
    };
}

// The writes of Window's launch, for a window of that kind only.
template <class Window>
std::function<void(Form&, const ToolLaunch&)> writes(std::function<void(Window&, const ToolLaunch&)> write)
{
    // qobject_cast checks the window's real class, so a window of another class, such as one made
    // by an installed test factory, gets no writes instead of being miscast.
    return [write = std::move(write)](Form& form, const ToolLaunch& launch) {
        if (auto* window = qobject_cast<Window*>(&form))
            write(*window, launch);
    };
}

Form* notesWindow(QWidget* owner)
{
    // One notes window: one left open beside the main window is reused.
    static QPointer<g_frmNotes> notes;
    // A deleted window (the QPointer is then null) or an unloaded one is replaced. A window still
    // loaded is returned as it is, so a second launch reuses it.
    if (!notes || !notes->IsLoaded()) {
        if (notes)
            notes->deleteLater();
        notes = new g_frmNotes(owner);
        notes->setDeleteOnUnload(true);
    }
    return notes;
}

void writeDataCDMaker(g_frmDataBurner3& w, const ToolLaunch& l)
{
    WriteDataCDMakerLaunch(w, l.main, l.key);
}

QList<ToolEntry> makeTable()
{
    QList<ToolEntry> t;
    t << ToolEntry{QStringLiteral("Audio Converter"), modal<g_frmConverter>(),
                   writes<g_frmConverter>([](g_frmConverter& w, const ToolLaunch& l) {
                       WriteAudioConverterLaunch(w, l.main);
                   })};
    t << ToolEntry{QStringLiteral("ACM Converter"), modal<g_frmACMConverter>(),
                   writes<g_frmACMConverter>([](g_frmACMConverter& w, const ToolLaunch& l) {
                       WriteACMConverterLaunch(w, l.main);
                   })};
    t << ToolEntry{QStringLiteral("Audio CD Ripper"), modal<g_frmCDRipper>(),
                   writes<g_frmCDRipper>([](g_frmCDRipper& w, const ToolLaunch& l) {
                       // An explicit CD source wins; otherwise main is used if it also implements
                       // ICDSource. With neither, the ripper window opens without writes.
                       ICDSource* cd = l.cd ? l.cd : dynamic_cast<ICDSource*>(&l.main);
                       if (cd)
                           WriteCDRipperLaunch(w, *cd);
                   })};
    t << ToolEntry{QStringLiteral("Audio CD Maker"), modal<g_frmCDBurner>(),
                   writes<g_frmCDBurner>([](g_frmCDBurner& w, const ToolLaunch& l) {
                       WriteAudioCDMakerLaunch(w, l.main);
                   })};
    // Both data CD makers share the window class and the writer. The launch's key, passed on by
    // writeDataCDMaker, is what tells the two apart.
    t << ToolEntry{QStringLiteral("MP3 CD Maker"), modal<g_frmDataBurner3>(), writes<g_frmDataBurner3>(writeDataCDMaker)};
    t << ToolEntry{QStringLiteral("WMA CD Maker"), modal<g_frmDataBurner3>(), writes<g_frmDataBurner3>(writeDataCDMaker)};
    t << ToolEntry{QStringLiteral("Audio Joiner"), modal<g_frmJoiner>(),
                   writes<g_frmJoiner>([](g_frmJoiner& w, const ToolLaunch& l) { WriteAudioJoinerLaunch(w, l.main); })};
    t << ToolEntry{QStringLiteral("Audio Splitter"), modal<g_frmSplitter>(),
                   writes<g_frmSplitter>([](g_frmSplitter& w, const ToolLaunch& l) {
                       WriteAudioSplitterLaunch(w, l.main);
                   })};
    // The recorder also takes the main window host in its constructor, so modal<> cannot build it,
    // since that passes the owner alone.
    t << ToolEntry{QStringLiteral("Audio Recorder"),
                   [](QWidget* owner) -> Form* {
                       auto* recorder = new g_frmMicRecorder(&mainWindowHost(), owner);
                       recorder->setDeleteOnUnload(true);
                       return recorder;
                   },
                   {}};
    t << ToolEntry{QStringLiteral("Notes"), notesWindow, {}};
    t << ToolEntry{QStringLiteral("MP3 Tags Editor"), [](QWidget* owner) -> Form* { return ShowMP3TagsEditor(owner); },
                   {}};
    t << ToolEntry{QStringLiteral("Save As"), modal<g_frmFileCopy>(), {}};
    return t;
}

} // namespace

const QList<ToolEntry>& ToolTable()
{
    // Built on the first call and kept for the run. FindTool searches it in order, so the first
    // entry with a matching key wins.
    static const QList<ToolEntry> table = makeTable();
    return table;
}

const ToolEntry* FindTool(const QString& key)
{
    for (const ToolEntry& e : ToolTable())
        if (e.key == key)
            return &e;
    return nullptr;
}

void LaunchTool(const QString& key, IJobSource& main, ICDSource* cd)
{
    const ToolEntry* tool = FindTool(key);
    // Both lambdas capture launch, main and key by reference. They are only valid while this call
    // is still running.
    const ToolLaunch launch{main, cd, key};
    RunJobLaunch(
        main, [&main, &key] { return toolWindowFactory().createToolWindow(key, main.ownerWindow()); },
        [tool, &launch](Form& window) {
            // A key with no entry, or an entry with no write, still opens whatever window the
            // factory makes; only the writes are skipped.
            if (tool && tool->write)
                tool->write(window, launch);
        });
}

bool LaunchesItself(const QString& key)
{
    return key == QLatin1String("Audio Analyser") || key == QLatin1String("Text To Speech");
}

bool ProductionToolWindows::runOwnLaunch(const QString& key, class frmMain& main)
{
    (void)main; // the launches reach the main window through its host
    if (!LaunchesItself(key))
        return false;
    if (key == QLatin1String("Audio Analyser"))
        LaunchAudioAnalyser(mainWindowHost());
    else
        LaunchTextToSpeech(mainWindowHost());
    return true;
}

Form* ProductionToolWindows::createToolWindow(const QString& key, QWidget* owner)
{
    const ToolEntry* tool = FindTool(key);
    // nullptr both for an unknown key and for an entry without make.
    return tool && tool->make ? tool->make(owner) : nullptr;
}

ToolWindowFactory& toolWindowFactory()
{
    static ProductionToolWindows production;
    // An installed factory takes precedence whenever one is set. The production factory is a
    // function-local static that lives for the run.
    return installed() ? *installed() : production;
}

void setToolWindowFactory(ToolWindowFactory* factory)
{
    installed() = factory;
}

} // namespace app
