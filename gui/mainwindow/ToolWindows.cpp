#include "gui/mainwindow/ToolWindows.h"

#include "gui/burning/g_frmCDBurner.h"
#include "gui/burning/g_frmDataBurner3.h"
#include "gui/jobs/g_frmACMConverter.h"
#include "gui/ripping/g_frmCDRipper.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/studio/StudioToolsLaunch.h"
#include "gui/studio/g_frmMicRecorder.h"
#include "gui/splitjoin/g_frmJoiner.h"
#include "gui/splitjoin/g_frmSplitter.h"

#include <QPointer>

#include "gui/common/g_frmFileCopy.h"
#include "gui/common/g_frmNotes.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/tags/g_frmMP3TagsEditor.h"

namespace app {
namespace {

ToolWindowFactory*& installed()
{
    static ToolWindowFactory* factory = nullptr;
    return factory;
}

} // namespace

bool LaunchesItself(const QString& key)
{
    return key == QLatin1String("Audio Analyser") || key == QLatin1String("Text To Speech");
}

bool ProductionToolWindows::runOwnLaunch(const QString& key, class frmMain& main)
{
    if (!LaunchesItself(key))
        return false;
    if (key == QLatin1String("Audio Analyser"))
        LaunchAudioAnalyser(main);
    else
        LaunchTextToSpeech(main);
    return true;
}

Form* ProductionToolWindows::createToolWindow(const QString& key, QWidget* owner)
{
    if (key == QLatin1String("Notes")) {
        // One notes window: one left open beside the main window is reused.
        static QPointer<g_frmNotes> notes;
        if (!notes || !notes->IsLoaded()) {
            if (notes)
                notes->deleteLater();
            notes = new g_frmNotes(owner);
            notes->setDeleteOnUnload(true);
        }
        return notes;
    }
    if (key == QLatin1String("MP3 Tags Editor"))
        return ShowMP3TagsEditor(owner);
    if (key == QLatin1String("Audio Converter")) {
        auto* converter = new g_frmConverter(owner);
        converter->setDeleteOnUnload(true);
        return converter;
    }
    Form* job = nullptr;
    if (key == QLatin1String("ACM Converter"))
        job = new g_frmACMConverter(owner);
    else if (key == QLatin1String("Audio CD Maker"))
        job = new g_frmCDBurner(owner);
    else if (key == QLatin1String("Audio Joiner"))
        job = new g_frmJoiner(owner);
    else if (key == QLatin1String("Audio Splitter"))
        job = new g_frmSplitter(owner);
    else if (key == QLatin1String("MP3 CD Maker") || key == QLatin1String("WMA CD Maker"))
        job = new g_frmDataBurner3(owner);
    else if (key == QLatin1String("Audio CD Ripper"))
        job = new g_frmCDRipper(owner);
    else if (key == QLatin1String("Audio Recorder"))
        job = new g_frmMicRecorder(qobject_cast<class frmMain*>(owner), owner);
    if (job) {
        job->setDeleteOnUnload(true);
        return job;
    }
    if (key == QLatin1String("Save As")) {
        auto* copy = new g_frmFileCopy(owner);
        copy->setDeleteOnUnload(true);
        return copy;
    }
    return nullptr;
}

ToolWindowFactory& toolWindowFactory()
{
    static ProductionToolWindows production;
    return installed() ? *installed() : production;
}

void setToolWindowFactory(ToolWindowFactory* factory)
{
    installed() = factory;
}

} // namespace app
