// The main window's tray modes, always-on-top and transparency, the command
// line, the exit sequence and the services the tool windows use.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <cerrno>
#include <cstring>

#include "MainWindowFixture.h"
#include "base/common/NotesFile.h"
#include "gui/common/g_frmNotes.h"
#include "support/CappedChild.h"
#include "Recorders.h"
#include "components/converter/ConvertWorker.h"
#include "gui/jobs/g_frmConverter.h"
#include "jobs/JobFixture.h"
#include "support/AudioFixtures.h"
#include "base/common/RegistryRoutines.h"
#include "base/mainwindow/CommandRules.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cSysTray.h"
#include "support/RecordingShell.h"
#include "support/TestEnv.h"

using namespace app;
using namespace mainwintest;

namespace {

// Tests drive a loaded main window through its tray and window-mode menu items, its command line,
// its exit sequence and the helpers the tool windows call. They check menu captions, window flags,
// message boxes, registry values and the list calls logged by RecordingListOperations. Each test
// loads the window through the fixture's load(), which attaches a fresh recorder, so ops() is
// usable only after load(). Tests that exit reset g_bAppExiting themselves, and the notes tests
// cap the file size while the exit runs so that saving fails with EFBIG. readFile returns a file's
// bytes, or a marker when it cannot be opened, so a missing file fails a comparison instead of
// reading as empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Builds on MainWindowTest: each test starts with two list files, A and B, and with the exit
// question and the clearing on exit both off.
class LifeCycleTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the two list files then give the tree the nodes that the
        // tests click.
        MainWindowTest::SetUp();
        makeFile(listsFolder() + "A.flst");
        makeFile(listsFolder() + "B.flst");
        // Both exit options start false, so no test meets an exit question or a clearing unless it
        // turns them on.
        g_bDisplayMSGWhenExit = false;
        g_bClearOnExit = false;
    }
    void TearDown() override
    {
        // The recorder was built on the window, so it is dropped before the base teardown runs.
        m_ops.reset();
        g_bDisplayMSGWhenExit = false;
        g_bClearOnExit = false;
        MainWindowTest::TearDown();
    }
    // Loads the main window and attaches a new recorder to it, so a test that discards its windows
    // and loads again gets a fresh recorder with no old calls.
    class app::frmMain& load()
    {
        auto& w = loadMain();
        m_ops = std::make_unique<RecordingListOperations>(w);
        return w;
    }
    // Precondition: load() has run, since m_ops stays empty until then.
    RecordingListOperations& ops() { return *m_ops; }
    // Points at the General subkey of the settings root, where the exit stores lWidth and lHeight;
    // the exit tests read the stored size back from it.
    static RegistryRoutines generalKey()
    {
        RegistryRoutines store;
        store.setHkey(HKEY_LOCAL_MACHINE);
        store.setKeyRoot(SettingsKeyRoot());
        store.setSubkey("General");
        return store;
    }
    // Queued answers for the message boxes, with a record of each box that was shown: its text,
    // buttons, icon and default button.
    testsupport::ScriptedMessages boxes;

private:
    std::unique_ptr<RecordingListOperations> m_ops;
};

// --- tray, on top, transparency ------------------------------------------------------

TEST_F(LifeCycleTest, TrayToggleStateMachine)
{
    // The tray is forced available, so hiding can go to the tray whatever the platform offers.
    cSysTray::setTrayAvailableOverride(true);
    auto& w = load();
    w.Show();
    // The RC Open item's caption follows the mode: Show while in the tray, Hide otherwise.
    const int open = w.m_cMenu->ItemIndex("RC Open");
    struct Mode {
        bool hidden;
        int state;
        bool inTray;
        const char* caption;
    };
    auto expect = [&](const Mode& m, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(w.isHidden(), m.hidden);
        EXPECT_EQ(w.WindowState(), m.state);
        EXPECT_EQ(w.IsInTray(), m.inTray);
        EXPECT_EQ(w.m_cMenu->Caption(open), m.caption);
    };
    // The four states the window passes through; a minimized window counts as in the tray only
    // when it is also hidden.
    const Mode shown{false, Form::vbNormal, false, "Hide"};
    const Mode inTray{true, Form::vbMinimized, true, "Show"};
    const Mode onTaskBar{false, Form::vbMinimized, false, "Hide"};
    const Mode maximised{false, Form::vbMaximized, false, "Hide"};

    w.cSysTray1_TrayEvent(cSysTray::TrayShowHide);
    expect(inTray, "shown -> toggle");
    w.cSysTray1_TrayEvent(cSysTray::TrayShowHide);
    expect(shown, "tray -> toggle");
    w.m_cMenu_Click("Minimize");
    expect(onTaskBar, "Minimize");
    w.m_cMenu_Click("RC Open");
    expect(inTray, "task bar -> RC Open");
    w.m_cMenu_Click("RC Open");
    expect(shown, "tray -> RC Open");
    // From the maximised state the tray toggle leaves everything as it is.
    w.setWindowState(Form::vbMaximized);
    w.cSysTray1_TrayEvent(cSysTray::TrayShowHide);
    expect(maximised, "maximised -> toggle changes nothing");
    // Any event code other than TrayShowHide is ignored.
    w.cSysTray1_TrayEvent(7);
    expect(maximised, "another code does nothing");
    // The log is cleared so that the count below sees only what GoSysTray itself triggers.
    ops().calls.clear();
    w.m_cMenu_Click("GoSysTray");
    expect(inTray, "maximised -> GoSysTray");
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 0) << "GoSysTray ends without the tail";
    w.cSysTray1_TrayEvent(cSysTray::TrayShowHide);
    expect(shown, "back in the normal state");
}

TEST_F(LifeCycleTest, OnTopAndTransparentToggleWithTheirMarks)
{
    auto& w = load();
    w.Show();
    const int top = w.m_cMenu->ItemIndex("On Top");
    const int transparent = w.m_cMenu->ItemIndex("Transparent");
    // Each item toggles its own window property and its own check mark, and leaves the other's
    // alone.
    w.m_cMenu_Click("On Top");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.m_cMenu->Checked(top));
    w.m_cMenu_Click("Transparent");
    // Transparency sets the opacity to 90 of 255, about 0.353, checked within 0.01.
    EXPECT_NEAR(w.windowOpacity(), 90.0 / 255.0, 0.01);
    EXPECT_TRUE(w.m_cMenu->Checked(transparent));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "independent of each other";
    w.m_cMenu_Click("On Top");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.m_cMenu->Checked(top));
    w.m_cMenu_Click("Transparent");
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_FALSE(w.m_cMenu->Checked(transparent));
}

// --- command line -------------------------------------------------------------------------

TEST_F(LifeCycleTest, CommandLineSwitches)
{
    auto& w = load();
    // A list node is clicked first, so every command runs with a list selected.
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + "A.flst"));
    const struct {
        const char* text;
        const char* call;
    } cases[] = {
        {"-addfiles", "AddFiles"},     {"-ADDFILES", "AddFiles"},     {"-AddFiles", "AddFiles"},
        {"-addaudiocd", "SelectFirstAudioCD"}, {"-AddAudioCD", "SelectFirstAudioCD"},
        {"-addfiles x", nullptr},      {"-addfiles -st", nullptr},    {" -addfiles", nullptr},
        {"", nullptr},                 {"-st", nullptr},
    };
    // Only a text that is exactly a known switch, in any letter case, runs its command. Extra
    // words, a second switch, a leading space, an empty line or an unknown switch run nothing.
    for (const auto& c : cases) {
        // The log is cleared for each case, so commands() holds only what this text started.
        ops().calls.clear();
        w.HandleCommandLine(c.text);
        EXPECT_EQ(ops().commands(), c.call ? QStringList{c.call} : QStringList{}) << c.text;
    }
}

// --- exit ------------------------------------------------------------------------------------

TEST_F(LifeCycleTest, ExitAnsweredNoKeepsEverything)
{
    cSysTray::setTrayAvailableOverride(true);
    auto& w = load();
    // After the load, which reads the options.
    g_bDisplayMSGWhenExit = true;
    g_bClearOnExit = true;
    // Selecting list A gives the clearing on exit a list to act on, had the exit gone ahead.
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + "A.flst"));
    boxes.answer(MsgResult::No);
    w.m_cMenu_Click("Exit");
    ASSERT_EQ(boxes.count(), 1);
    // The question names the product and its version.
    EXPECT_EQ(boxes.last().text, "Are you sure you want to exit '" + g_sProductName + " " + g_sVersion + "' ?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_FALSE(g_bAppExiting);
    EXPECT_TRUE(w.cSysTray1->IconShown());
    EXPECT_EQ(ops().commands(), QStringList{}) << "no clearing, no release";
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1) << "the window stays: the tail runs";
    // The Options window still only hides when it is closed.
    frmOptions().Show();
    // Unload() returns false here and the window stays loaded.
    EXPECT_FALSE(frmOptions().Unload());
    EXPECT_TRUE(frmOptions().IsLoaded());
}

TEST_F(LifeCycleTest, ExitYesRunsTheSequenceAndStoresTheNormalSize)
{
    cSysTray::setTrayAvailableOverride(true);
    auto& w = load();
    // After the load, which reads the options.
    g_bDisplayMSGWhenExit = true;
    g_bClearOnExit = true;
    w.Show();
    // The window is moved and sized, then the resulting size is read after the events are
    // processed; that normal size is what the exit must store.
    w.Move(1500, 1500, 9000, 6000);
    QApplication::processEvents();
    const int width = w.Width();
    const int height = w.Height();
    // The window is minimized before the exit; the stored size must still be the normal one read
    // above.
    w.setWindowState(Form::vbMinimized);
    QApplication::processEvents();
    w.cTreeView1_NodeClick(w.cTreeView1->Nodes().Item(listsFolder() + "A.flst"));
    boxes.answer(MsgResult::Yes);
    w.m_cMenu_Click("Exit");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(g_bAppExiting);
    EXPECT_EQ(ops().calls, (QStringList{"StopPreview", "StopPreview", "DoClearTheList", "ReleaseControls"}))
        << "the dispatcher's stop, the sequence's stop, the clearing, the release; no tail";
    EXPECT_FALSE(frmOptions().IsLoaded());
    EXPECT_FALSE(g_frmAudioProp().IsLoaded());
    EXPECT_FALSE(w.cSysTray1->IconShown());
    // The stored values are read back as text and compared with the normal size, not with the
    // minimized one.
    const RegistryRoutines store = generalKey();
    EXPECT_EQ(store.GetRegistryValue("lWidth").toText(), QString::number(width));
    EXPECT_EQ(store.GetRegistryValue("lHeight").toText(), QString::number(height));
    // The exit set this global; it is reset so later tests do not start out exiting.
    g_bAppExiting = false;
}

TEST_F(LifeCycleTest, ExitWhileMaximisedStoresTheMaximisedSize)
{
    auto& w = load();
    w.Show();
    w.Move(1500, 1500, 9000, 6000);
    QApplication::processEvents();
    const int width = w.Width();
    w.setWindowState(Form::vbMaximized);
    QApplication::processEvents();
    const int maxWidth = w.Width();
    const int maxHeight = w.Height();
    // If the window manager does not enlarge the maximised window, the size comparison below would
    // prove nothing, so the test stops here.
    ASSERT_GT(maxWidth, width) << "the maximised window is larger";
    // Unloading directly asks nothing, since the exit question is off from the setup.
    ASSERT_TRUE(w.Unload());
    const RegistryRoutines store = generalKey();
    EXPECT_EQ(store.GetRegistryValue("lWidth").toText(), QString::number(maxWidth));
    EXPECT_EQ(store.GetRegistryValue("lHeight").toText(), QString::number(maxHeight));
    g_bAppExiting = false;
    // The next start's normal window of that size: ProgramTest, under a window manager.
}

TEST_F(LifeCycleTest, ExitWithoutQuestionClearsOnlyAList)
{
    auto& w = load();
    g_bClearOnExit = true;
    // The lists root is selected rather than a list file, so the clearing on exit has no list to
    // clear. Only ReleaseControls is logged, and no box appears.
    w.listsRoot().setSelected(true);
    w.cTreeView1_NodeClick(w.listsRoot());
    ASSERT_TRUE(w.Unload());
    EXPECT_EQ(ops().commands(), QStringList{"ReleaseControls"});
    EXPECT_EQ(boxes.count(), 0);
    g_bAppExiting = false;
}

// A form whose QueryUnload sets cancel to 1 while refuse is true, so any exit that asks it to
// close is refused.
class RefusingTool : public Form {
public:
    using Form::Form;
    bool refuse = true;

protected:
    // A nonzero cancel refuses the unload; the second argument is ignored.
    void Form_QueryUnload(int& cancel, int) override { cancel = refuse ? 1 : 0; }
};

TEST_F(LifeCycleTest, ExitIsRefusedWhileAToolWindowRefusesToClose)
{
    auto& w = load();
    auto* tool = new RefusingTool(&w);
    tool->Show();
    // The refusal stops the whole exit: the main window, the tool window and Options stay loaded,
    // nothing is cleared or released, and the tail runs once, as after a No.
    w.m_cMenu_Click("Exit");
    EXPECT_TRUE(w.IsLoaded());
    EXPECT_TRUE(tool->IsLoaded());
    EXPECT_FALSE(g_bAppExiting);
    EXPECT_TRUE(frmOptions().IsLoaded());
    EXPECT_EQ(ops().commands(), QStringList{});
    EXPECT_EQ(ops().count("GetFileInfoToGridInfo"), 1);

    // Once the job is over the exit closes the tool window too.
    tool->refuse = false;
    w.m_cMenu_Click("Exit");
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_FALSE(tool->IsLoaded());
    g_bAppExiting = false;
    // The tool window was created with new and is deleted here explicitly.
    delete tool;
}

// The disk fills up (a file-size cap in a child process) while the exit
// closes the notes window: the user is asked before the typed text is
// dropped. No keeps the program running with the notes window and its text,
// and the next exit, with room, saves them; Yes exits and the notes file
// keeps what it held.
TEST_F(LifeCycleTest, ExitAsksBeforeDroppingNotesThatCannotBeSaved)
{
    // When runInCappedChildren returns true, the test body does not run in this process.
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    // This cap is applied only while the first exit runs, so that saving the notes fails.
    const rlim_t cap = testenv::childFileSizeCap();
    makeFile(NotesFilePath(), "old notes\r\n");
    // The expected question gives the path, then the system text for EFBIG, the error a write gets
    // when it passes the size cap.
    const QString question = "The notes could not be saved to " + NotesFilePath() + ".\r\n\r\n"
        + QString::fromLocal8Bit(std::strerror(EFBIG)) + "\r\n\r\nExit anyway and lose the text typed in the notes?";
    struct Run {
        MsgResult answer;
        QString typed;
        QByteArray fileAfter; // after an exit with room
    };
    const QString kept = "kept " + QString(6000, 'k');
    // The runs depend on their order. The No run's second exit saves kept, and the Yes run drops
    // its own text, so afterwards the file still holds kept plus CRLF from the No run.
    const Run runs[] = {
        {MsgResult::No, kept, (kept + "\r\n").toUtf8()},
        {MsgResult::Yes, "dropped " + QString(6000, 'd'), (kept + "\r\n").toUtf8()},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.answer == MsgResult::Yes ? "Yes" : "No");
        // The previous run's windows are discarded before a fresh load.
        discardWindows();
        auto& w = load();
        QPointer<g_frmNotes> notes = new g_frmNotes(&w);
        // The notes window deletes itself when it unloads; the QPointer then reads as null instead
        // of dangling.
        notes->setDeleteOnUnload(true);
        notes->Show();
        notes->setNotesText(run.typed);
        boxes.answer(run.answer);
        {
            // The cap holds only inside this scope, so the second exit in the No branch has room.
            testenv::FileSizeCap full(cap);
            w.m_cMenu_Click("Exit");
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, question);
        EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
        EXPECT_EQ(boxes.last().defaultButton, MsgResult::No) << "Enter keeps the text";
        // The record of shown boxes is reset, so the No branch can check that its second exit asks
        // nothing.
        boxes.clearShown();
        if (run.answer == MsgResult::No) {
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_FALSE(g_bAppExiting);
            ASSERT_FALSE(notes.isNull());
            EXPECT_TRUE(notes->IsLoaded());
            EXPECT_EQ(notes->NotesText(), run.typed);
            EXPECT_EQ(ops().commands(), QStringList{}) << "nothing of the exit ran";
            EXPECT_EQ(readFile(NotesFilePath()), QByteArray("old notes\r\n"));
            // Without the cap the save succeeds, so this exit asks nothing and goes through.
            w.m_cMenu_Click("Exit");
            EXPECT_EQ(boxes.count(), 0);
        }
        EXPECT_FALSE(w.IsLoaded());
        // The notes window is either deleted or at least unloaded.
        EXPECT_TRUE(notes.isNull() || !notes->IsLoaded());
        EXPECT_EQ(readFile(NotesFilePath()), run.fileAfter);
        g_bAppExiting = false;
    }
}

// A tool window refuses the exit (its job runs) while the notes cannot be
// saved: the exit stops there, whatever order the windows stand in, and the
// notes are not asked about, so no Yes can drop them for an exit that does
// not happen. Once the tool lets go and there is room, the exit saves them.
TEST_F(LifeCycleTest, ARefusedExitKeepsTheNotesWindowWithItsText)
{
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const rlim_t cap = testenv::childFileSizeCap();
    makeFile(NotesFilePath(), "old notes\r\n");
    const QString typed = "typed " + QString(6000, 't');
    // Both opening orders are tried, so the refusal must stop the exit before any notes question,
    // whichever window the exit reaches first.
    for (const bool notesFirst : {true, false}) {
        SCOPED_TRACE(notesFirst ? "the notes window opened first" : "the tool window opened first");
        discardWindows();
        auto& w = load();
        // The exit question is turned on, so the single box counted below is that question.
        g_bDisplayMSGWhenExit = true;
        QPointer<RefusingTool> tool;
        QPointer<g_frmNotes> notes;
        for (int i = 0; i < 2; ++i) {
            // The first pass opens the notes when notesFirst is true and the tool window
            // otherwise; the second pass opens the other one.
            if ((i == 0) == notesFirst) {
                notes = new g_frmNotes(&w);
                notes->setDeleteOnUnload(true);
                notes->Show();
                notes->setNotesText(typed);
            } else {
                tool = new RefusingTool(&w);
                tool->Show();
            }
        }
        // Yes to every question there may be.
        boxes.answer(MsgResult::Yes).answer(MsgResult::Yes);
        {
            testenv::FileSizeCap full(cap);
            w.m_cMenu_Click("Exit");
        }
        ASSERT_EQ(boxes.count(), 1) << "only the exit question: " << boxes.last().text.toStdString();
        EXPECT_FALSE(boxes.last().text.contains("notes"));
        // The unused Yes is removed so that it cannot answer a later box.
        boxes.dropAnswers();
        boxes.clearShown();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(g_bAppExiting);
        ASSERT_FALSE(tool.isNull());
        EXPECT_TRUE(tool->IsLoaded());
        ASSERT_FALSE(notes.isNull());
        EXPECT_TRUE(notes->IsLoaded());
        EXPECT_EQ(notes->NotesText(), typed);
        EXPECT_EQ(readFile(NotesFilePath()), QByteArray("old notes\r\n"));

        // The tool now lets go and the cap is gone. The one Yes answers the exit question, and the
        // notes are saved as typed plus CRLF.
        tool->refuse = false;
        boxes.answer(MsgResult::Yes);
        w.m_cMenu_Click("Exit");
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_TRUE(notes.isNull() || !notes->IsLoaded());
        EXPECT_EQ(readFile(NotesFilePath()), (typed + "\r\n").toUtf8());
        boxes.clearShown();
        g_bAppExiting = false;
        // The tool window is deleted and the notes file is restored for the other order.
        delete tool.data();
        makeFile(NotesFilePath(), "old notes\r\n");
    }
}

// The real Audio Converter window, its real control held inside a
// conversion: Exit is refused and the conversion, once let go, writes its
// whole file; then Exit closes the main window and the converter with it.
TEST_F(LifeCycleTest, ExitIsRefusedWhileTheAudioConverterConvertsAndNothingIsLost)
{
    auto& w = load();
    const QString src = testenv::freshDir(QStringLiteral("src"));
    const QString dest = testenv::freshDir(QStringLiteral("dest"));
    fixtures::WavSpec spec;
    spec.seconds = 2;
    spec.noise = true;
    const QString wav = fixtures::makeWav(src, "a.wav", spec);
    ASSERT_FALSE(wav.isEmpty());

    std::atomic<bool> held{false};
    std::atomic<bool> letGo{false};
    // The gate holds the conversion thread until letGo is set, an abort comes or 60 seconds pass.
    // It sets held, so the test knows the job is inside a conversion.
    conv::setConversionGate([&](const std::atomic<bool>& abort) {
        held = true;
        QDeadlineTimer deadline(60000);
        while (!letGo.load() && !abort.load() && !deadline.hasExpired())
            QThread::msleep(1);
    });
    QPointer<g_frmConverter> converter = new g_frmConverter(&w);
    converter->setDeleteOnUnload(true);
    converter->Load();
    converter->txtToPath->setEditText(dest);
    converter->cboTargetFormat->setCurrentIndex(0); // WAV
    converter->cboFileName->setCurrentIndex(0);     // [file_name].[dest_extension]
    // These options are turned off, so the finished job does not shut down, open a folder, play a
    // sound or start a notice program.
    for (QCheckBox* b : {converter->chkTurnOffComputer, converter->chkOpenDestFolder, converter->chkPlaySound,
                         converter->chkNoticeApp})
        b->setChecked(false);
    jobstest::ItemSpec item;
    item.name = "a.wav";
    item.file = wav;
    item.time = "00:00:02";
    jobstest::addItem(*converter->cGrid1, item);
    converter->Show();
    converter->cmdConvert_Click();
    // waitFor polls until the gate is reached, so the exit below meets a job that is still
    // running.
    ASSERT_TRUE(jobstest::waitFor([&] { return held.load(); }));

    // The running converter refuses the exit: nothing is cleared or released, and the app does not
    // start exiting.
    w.m_cMenu_Click("Exit");
    EXPECT_TRUE(w.IsLoaded());
    ASSERT_FALSE(converter.isNull());
    EXPECT_TRUE(converter->IsLoaded());
    EXPECT_TRUE(converter->IsJobRunning());
    EXPECT_FALSE(g_bAppExiting);
    EXPECT_EQ(ops().commands(), QStringList{});

    letGo = true;
    ASSERT_TRUE(jobstest::waitFor([&] { return !converter->IsJobRunning(); }));
    // The gate is removed so that later conversions run without being held.
    conv::setConversionGate({});
    EXPECT_FALSE(converter->run().hadErrors()) << converter->logText().toStdString();
    // The whole two seconds, in the WAV format of the settings.
    const fixtures::Probe out = fixtures::probe(dest + "/a.wav");
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_NEAR(out.duration, 2.0, 0.05);

    w.m_cMenu_Click("Exit");
    EXPECT_FALSE(w.IsLoaded());
    // Deferred deletions are delivered, so a converter that deleted itself on unload is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(converter.isNull() || !converter->IsLoaded());
    g_bAppExiting = false;
}

// --- services ----------------------------------------------------------------------------------

void setLastRows(cGrid& grid, const QList<QStringList>& rows)
{
    // Clears the grid, then fills rows from 1 with one value per column, in the order Item Name,
    // Size, Time, Created. value(k) gives an empty string for a short row.
    grid.Clear();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList keys{"Item Name", "Size", "Time", "Created"};
        for (int k = 0; k < keys.size(); ++k)
            grid.SetCell(r + 1, grid.ColumnIndex(keys[k]), rows[r].value(k));
    }
}

TEST_F(LifeCycleTest, NoticeProgramTable)
{
    auto& w = load();
    const QString app = g_sProductName;
    const QStringList row1{"first.mp3", "1.00 MB", "00:01:00", "2026-01-02 10:00"};
    const QStringList row2{"second.mp3", "2.50 MB", "00:02:30", "2026-01-03 11:00"};
    struct Case {
        const char* name;
        QString notice;
        QList<QStringList> rows;
        QString program;
        QStringList arguments;
    };
    // The notice line splits into a program and its arguments. Each upper-case placeholder is
    // replaced inside its own argument, from the grid's last row or from the product name and
    // version. Lower-case tags stay, file tags stay when the grid is empty, and inserted values
    // are never scanned again. For example, "prog [FILE_SIZE] x[FILE_SIZE]" with row1 gives the
    // arguments "1.00 MB" and "x1.00 MB": the space in the size does not split the argument.
    const Case cases[] = {
        {"no placeholder", "notify-send \"job over\"", {row1}, "notify-send", {"job over"}},
        {"twice, one argument each", "prog [FILE_SIZE] x[FILE_SIZE]", {row1}, "prog", {"1.00 MB", "x1.00 MB"}},
        {"lower case untouched", "prog [file_size] [PROG_NAME]", {row1}, "prog", {"[file_size]", app}},
        {"the last row", "prog [FILE_RECORDED] [FILE_TIME_LENGTH] [FILE_CREATED]", {row1, row2}, "prog",
         {"second.mp3", "00:02:30", "2026-01-03 11:00"}},
        {"empty grid", "prog [PROG_NAME] [PROG_VERSION] [FILE_RECORDED] [FILE_SIZE]", {}, "prog",
         {app, g_sVersion, "[FILE_RECORDED]", "[FILE_SIZE]"}},
        {"a value is never expanded again", "prog [FILE_RECORDED]", {{"x [FILE_SIZE]", "9 KB"}}, "prog",
         {"x [FILE_SIZE]"}},
        {"empty", "", {row1}, "", {}},
    };
    for (const Case& c : cases) {
        // The global notice line is set for each case and cleared afterwards, so other tests see
        // no notice program.
        g_sAppNotice = c.notice;
        setLastRows(*w.cGrid1, c.rows);
        const CommandLine cmd = w.GetNoticAppParameters();
        EXPECT_EQ(cmd.program, c.program) << c.name;
        EXPECT_EQ(cmd.arguments, c.arguments) << c.name;
    }
    g_sAppNotice.clear();
}

TEST_F(LifeCycleTest, NoticeProgramGetsAHostileItemNameAsOneArgument)
{
    auto& w = load();
    const QString dir = testenv::freshDir("notice");
    const QString out = dir + "/argv.txt";
    const QString script = dir + "/record-args";
    // The script writes each argument on its own line to a temporary file, then renames it, so
    // once the output file exists the full list is in it.
    makeFile(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                         .arg(out)
                         .toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The name holds spaces, a semicolon, quotes and a placeholder; it must reach the program
    // unchanged, as a single argument.
    const QString hostile = "a b;rm x \"[FILE_SIZE]\"";
    setLastRows(*w.cGrid1, {{hostile, "5 KB", "00:00:05", "today"}});
    g_sAppNotice = script + " [FILE_RECORDED] [FILE_SIZE]";

    ASSERT_TRUE(StartCommandLine(w.GetNoticAppParameters()));
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 60 seconds for the script's output.
    while (!QFileInfo::exists(out) && waited.elapsed() < 60000)
        QThread::msleep(20);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two lines are expected: the item name exactly as given, then the size.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), hostile + "\n5 KB\n");
    g_sAppNotice.clear();
}

TEST_F(LifeCycleTest, SpeechFileNameAndExtension)
{
    const struct {
        const char* format;
        const char* ext;
    } formats[] = {
        {"WAV - Waveform Audio Format (*.wav)", "wav"},
        {"ACM - Compressed WAV (*.wav)", "wav"},
        {"MP3 - MPEG-1 Audio Layer 3 (*.mp3)", "mp3"},
        {"WMA - Windows Media Audio files (*.wma)", "wma"},
        {"ogg - Ogg Vorbis (*.ogg)", "ogg"},
        {"APE - Monkey's Audio (*.ape)", "ape"},
        {"FLAC", ""},
        {"", ""},
    };
    // The extension comes from the "(*.ext)" part of the format text; a text without that pattern
    // gives an empty extension.
    for (const auto& f : formats)
        EXPECT_EQ(SpeechFormatExtension(f.format), f.ext) << f.format;

    // A valid time gives a name that starts with the time as HH-MM-SS and an underscore and ends
    // with the given extension. The name has no slash, colon or space.
    const QString name = SpeechFileName(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)), "mp3", "x.wav");
    EXPECT_TRUE(name.startsWith("14-05-09_")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".mp3")) << name.toStdString();
    EXPECT_FALSE(name.contains('/') || name.contains(':') || name.contains(' '));
    // With an invalid date and time, the given name is used with its space turned into a dash.
    // "speech 1.wav" becomes "speech-1.wav", and the mp3 extension is not applied.
    EXPECT_EQ(SpeechFileName(QDateTime(), "mp3", "speech 1.wav"), "speech-1.wav");

    auto& w = load();
    // With the default format source, GetExt gives an empty extension.
    EXPECT_EQ(w.GetExt(), "");
    // setSpeechFormatSource replaces where GetExt reads the format; it is reset to the default at
    // the end.
    frmMain::setSpeechFormatSource([] { return QStringLiteral("MP3 - MPEG-1 Audio Layer 3 (*.mp3)"); });
    EXPECT_EQ(w.GetExt(), "mp3");
    EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d_.+\\.mp3$").match(w.CreateFileName("x")).hasMatch())
        << w.CreateFileName("x").toStdString();
    frmMain::setSpeechFormatSource({});
}

TEST_F(LifeCycleTest, OpenDestFolderAsksBeforeCreating)
{
    auto& w = load();
    // Folder opens are recorded instead of launched, so the targets can be compared.
    testenv::RecordingShell shell;
    const QString dir = testenv::freshDir("dest");

    // An existing folder opens without a question.
    w.OpenDestFolder(dir);
    // The folder is opened with a trailing slash added.
    EXPECT_EQ(shell.openedTargets(), QStringList{dir + "/"});
    EXPECT_EQ(boxes.count(), 0);

    // Missing: No opens nothing, Yes creates and opens.
    const QString missing = dir + "/new/deeper/";
    boxes.answer(MsgResult::No);
    w.OpenDestFolder(missing);
    ASSERT_EQ(boxes.count(), 1);
    // The message pads the path line with 44 spaces before the question.
    EXPECT_EQ(boxes.last().text, "The folder " + missing + " does not exist." + QString(44, ' ')
                                     + "\r\n\r\nWould you like to create it?");
    EXPECT_EQ(boxes.last().buttons, MsgButtons::YesNo);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // After a No, nothing new is opened: only the first folder is in the record.
    EXPECT_EQ(shell.opened().size(), 1u);
    boxes.answer(MsgResult::Yes);
    w.OpenDestFolder(missing);
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_EQ(shell.openedTargets().value(1), missing);

    // A file in the way: the failure is shown, the folder asked for all the same.
    makeFile(dir + "/file");
    const QString blocked = dir + "/file/sub/";
    // Yes answers the creation question and OK the failure message; the folder is opened
    // afterwards all the same.
    boxes.answer(MsgResult::Yes).answer(MsgResult::OK);
    w.OpenDestFolder(blocked);
    EXPECT_EQ(boxes.last().text, "The path: " + blocked + " cannot be created.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(shell.openedTargets().value(2), blocked);
}

TEST_F(LifeCycleTest, JobBalloonOnTheTrayIcon)
{
    auto& w = load();
    QSignalSpy balloons(w.cSysTray1, &cSysTray::BalloonShown);
    w.ShowJobBalloon("Done.");
    w.ShowJobBalloon("Aborted.");
    ASSERT_EQ(balloons.count(), 2);
    // Each balloon carries the text, the product name and version as its title, then the values 1
    // and 30 as passed.
    EXPECT_EQ(balloons.at(0), (QList<QVariant>{"Done.", g_sProductName + " " + g_sVersion, 1, 30}));
    EXPECT_EQ(balloons.at(1).at(0).toString(), "Aborted.");
}

} // namespace
