// The two ends of the main window's life: the command line after start-up
// and the exit sequence that every way of closing the window runs.
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include "base/common/AppIdentity.h"
#include "base/common/MainWindowExit.h"
#include "base/lists/TreeNodeKey.h"
#include "base/mainwindow/CommandRules.h"
#include "base/mainwindow/WindowSize.h"
#include "base/settings/AppState.h"
#include "base/settings/ProgramOptions.h"
#include "components/cdrip/cAudioCDRipper.h"
#include "components/converter/cAudioConverter.h"
#include "components/graph/cAudioGraph.h"
#include "components/platform/Messages.h"
#include "components/player/cPlayer.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cSysTray.h"
#include "gui/common/g_frmNotes.h"
#include "gui/mainwindow/ListOperations.h"
#include "gui/mainwindow/frmMain.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"

namespace app {

void frmMain::HandleCommandLine(const QString& argumentText)
{
    switch (ParseCommandLineSwitch(argumentText)) {
    case CommandLineSwitch::AddFiles:
        RunMenuCommand(QStringLiteral("Add Files"));
        break;
    case CommandLineSwitch::AddAudioCD:
        listOperations().SelectFirstAudioCD();
        break;
    case CommandLineSwitch::None:
        break;
    }
}

bool frmMain::unloadToolWindows()
{
    // Every loaded window but this one and the two settings windows, which
    // go after the main window has decided to close. The notes window goes
    // last, once every other window has closed: text that cannot be saved
    // may be dropped only when the program really exits, never for an exit
    // that a window's running job refuses.
    QList<QPointer<Form>> windows;
    QList<QPointer<Form>> notes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<Form*>(w);
        if (!form || form == this || form == &frmOptions() || form == &g_frmAudioProp() || !form->IsLoaded())
            continue;
        (qobject_cast<g_frmNotes*>(form) ? notes : windows) << form;
    }
    const auto unloadAll = [](const QList<QPointer<Form>>& forms) {
        bool allClosed = true;
        for (const QPointer<Form>& form : forms)
            if (form && form->IsLoaded() && !form->Unload(FromOwner))
                allClosed = false;
        return allClosed;
    };
    return unloadAll(windows) && unloadAll(notes);
}

void frmMain::storeWindowSize()
{
    // The outer size: a maximised window its maximised size (the next start
    // opens a normal window that large); a minimised window, or one in the
    // tray, its normal size, so the next start never opens a minimised-size
    // window.
    const QSize size = StoredOuterSize(WindowState() == vbMaximized, frameGeometry().size(), normalGeometry().size(),
                                       geometry().size(), FrameExtra());
    m_reg.setSubkey(QStringLiteral("General"));
    m_reg.SetRegistryValue(QStringLiteral("lHeight"), RegValue(QString::number(PixelsToTwips(size.height()))), REG_SZ);
    m_reg.SetRegistryValue(QStringLiteral("lWidth"), RegValue(QString::number(PixelsToTwips(size.width()))), REG_SZ);
}

void frmMain::ReleaseControls()
{
    if (cPlayer1)
        cPlayer1->Release();
    if (cAudioGraphAmp)
        cAudioGraphAmp->Release();
    if (cAudioGraphFreq)
        cAudioGraphFreq->Release();
    if (cAudioConverter1)
        cAudioConverter1->Release();
    if (cAudioCDRipper1)
        cAudioCDRipper1->Release();
}

void frmMain::Form_Unload(int& cancel)
{
    // 1. The settings windows read this flag: they unload from now on.
    g_bAppExiting = true;

    // 2. The question; No keeps everything as it was.
    if (g_bDisplayMSGWhenExit
        && MsgBox(ExitQuestion(g_sProductName, g_sVersion), MsgButtons::YesNo, MsgIcon::Information, QString(), this)
            != MsgResult::Yes) {
        cancel = 1;
        g_bAppExiting = false;
        return;
    }

    // A tool window that refuses to close (its job runs) keeps the program
    // running: the user aborts the job first.
    if (!unloadToolWindows()) {
        cancel = 1;
        g_bAppExiting = false;
        return;
    }

    // 3. - 4. Always-on-top left, the preview stopped.
    MakeTopMost(this, false);
    ListOperations& ops = listOperations();
    ops.StopPreview();

    // 5. Clear on exit: a list node only.
    if (g_bClearOnExit && IsListNode(cTreeView1->SelectedNode().Key()))
        ops.DoClearTheList();

    // 6. The settings windows really unload now.
    for (Form* w : std::initializer_list<Form*>{&frmOptions(), &g_frmAudioProp()})
        w->Unload();

    // 7. The outside controls.
    ops.ReleaseControls();

    // 8. - 9. The window size.
    storeWindowSize();

    // 10. The tray icon.
    cSysTray1->RemoveIcon();

    if (mainWindowLink() == this)
        setMainWindowLink(nullptr);
    setMainWindowExit({});
    // Once this unload has returned and the window is hidden: a quit asked
    // for while the window is still shown would ask it to close again, which
    // an unload in progress refuses, and the run would go on.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace app
