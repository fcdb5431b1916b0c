#pragma once
// The Audio Analyser and Text To Speech on the real main window: a fresh
// installation, the settings windows and the main window loaded as start-up
// loads them, the first items list open, message boxes and file dialogs
// answering from a script.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

#include "components/platform/Form.h"
#include "components/winctl/cGrid.h"
#include "gui/jobs/g_frmAudioEditorProc.h"
#include "mainwindow/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace studiotest {

inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class StudioTest : public mainwintest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        app::Form::clearModalActions();
        // A modal window that waits for nothing ends the test instead of hanging it.
        app::Form::setModalWatchdog(90000, [](app::Form& f) {
            ADD_FAILURE() << "modal window left open: " << f.objectName().toStdString();
        });
        dir = testenv::freshDir(QStringLiteral("studio"));
    }
    void TearDown() override
    {
        EXPECT_EQ(app::Form::pendingModalActions(), 0) << "a modal window expected by the test never opened";
        app::Form::clearModalActions();
        app::Form::setModalWatchdog(0, {});
        app::g_frmAudioEditorProc::setConverterFactory(nullptr);
        MainWindowTest::TearDown();
    }

    // The main window with the first list open, holding the files given.
    class app::frmMain& mainWithFiles(const QStringList& files)
    {
        class app::frmMain& main = loadMain();
        if (!files.isEmpty())
            main.AddPathsToList(files);
        return main;
    }
    static QString cell(class app::frmMain& main, int row, const char* key)
    {
        return main.cGrid1->Cell(row, main.cGrid1->ColumnIndex(QLatin1String(key))).Text();
    }
    // The text of the selected list's file.
    static QString listFileText(class app::frmMain& main)
    {
        QFile f(main.cTreeView1->SelectedNode().Key());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    testenv::ScriptedDialogs dialogs;
    QString dir;
};

} // namespace studiotest
