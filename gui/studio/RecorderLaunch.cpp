/*
 * Opens the Audio Recorder modally over the main window, with an hourglass only while it loads,
 * and refreshes the main window's info grid once the recorder has closed.
 */
#include "gui/studio/RecorderLaunch.h"

#include <QPointer>

#include "gui/mainwindow/frmMain.h"
#include "gui/studio/g_frmMicRecorder.h"

namespace app {

void LaunchAudioRecorder(class frmMain& main)
{
    main.setMousePointer(Form::vbHourglass);
    QPointer<g_frmMicRecorder> window = new g_frmMicRecorder(&main);
    window->setDeleteOnUnload(true);
    window->Load();
    main.setMousePointer(Form::vbDefault);
    window->ShowModal();
    if (window && window->IsLoaded())
        window->Unload();
    main.GetFileInfoToGridInfo();
}

} // namespace app
