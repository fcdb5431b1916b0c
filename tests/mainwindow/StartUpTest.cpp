// Start-up as the program runs it: the settings-key check, the splash texts
// and the load order, shown or in the tray.
#include <QApplication>
#include <QLabel>

#include "MainWindowFixture.h"
#include "base/common/SplashStatus.h"
#include "components/winctl/cMenu.h"
#include "gui/common/g_frmSplash.h"
#include "gui/mainwindow/StartUp.h"

using namespace app;
using namespace mainwintest;

namespace {

// Fixture that runs the program's Main with given arguments and records which windows finish
// loading; m_result keeps Main's return value for the checks that follow.
class StartUpTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The splash flag is a global, so it is lowered before the base teardown and the next test
        // starts with it down.
        g_bSplashUp = false;
        MainWindowTest::TearDown();
    }

    // Records, as each window's load ends, which window it was and what the
    // splash said meanwhile.
    QStringList runRecorded(const QString& arguments)
    {
        QStringList steps;
        // Each entry pairs the window name with the splash status label as it reads at that
        // moment, or "<no splash>" when startUpSplash returns null.
        auto note = [&steps](const char* window) {
            g_frmSplash* splash = startUpSplash();
            steps << QString::fromLatin1(window) + QStringLiteral(": ")
                    + (splash ? splash->lblStat->text() : QStringLiteral("<no splash>"));
        };
        // Connected before Main is called, so every Loaded signal emitted during the run is noted
        // in the order it arrives.
        QObject::connect(&frmOptions(), &Form::Loaded, [&] { note("frmOptions"); });
        QObject::connect(&g_frmAudioProp(), &Form::Loaded, [&] { note("g_frmAudioProp"); });
        QObject::connect(&frmMain(), &Form::Loaded, [&] { note("frmMain"); });
        m_result = Main(arguments);
        return steps;
    }

    static int visibleTopLevels()
    {
        // A hidden widget adds zero, since the bool from isVisible converts to 0 or 1.
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible();
        return n;
    }

    bool m_result = false;
};

TEST_F(StartUpTest, WithoutTheSettingsKeyOnlyTheMessageAndNoWindow)
{
    testenv::resetInstallation();   // no keys at all
    testsupport::ScriptedMessages boxes;
    // Only one answer is scripted, and the test expects exactly one box: the missing key stops
    // start-up before any window loads.
    boxes.answer(MsgResult::OK);
    const QStringList steps = runRecorded(QString());
    EXPECT_FALSE(m_result);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toUtf8(),
              QByteArray("This program cannot run, please reinstall the software or connect to the sofrware aurhor."
                         "\r\n\r\nThe main reistry key doesn't existed."));
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_EQ(boxes.last().title, "Trevanto") << "the product name without the version";
    EXPECT_TRUE(steps.isEmpty()) << "no window was loaded";
    EXPECT_FALSE(frmMain().IsLoaded());
    EXPECT_EQ(visibleTopLevels(), 0);
    EXPECT_FALSE(QFileInfo::exists(listsFolder())) << "nothing written";
}

TEST_F(StartUpTest, OtherKeysMissingStillStart)
{
    testenv::resetInstallation();
    QDir().mkpath(ProgramFolder());
    // Only the Events and Display keys exist, yet Main succeeds and all three windows still report
    // their load.
    settingstest::installKeys({QStringLiteral("Events"), QStringLiteral("Display")});
    const QStringList steps = runRecorded(QString());
    EXPECT_TRUE(m_result);
    EXPECT_EQ(steps.size(), 3);
}

TEST_F(StartUpTest, LoadsTheThreeWindowsInOrderUnderTheSplash)
{
    const QStringList steps = runRecorded(QString());
    EXPECT_TRUE(m_result);
    // The splash text changes before each window loads, so each step shows the message for its own
    // window.
    EXPECT_EQ(steps, (QStringList{"frmOptions: Loading options...", "g_frmAudioProp: Loading audio properties...",
                                  "frmMain: Loading GUI..."}));
    EXPECT_EQ(startUpSplash(), nullptr) << "the splash is gone";
    auto& w = frmMain();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.WindowState(), Form::vbNormal);
    EXPECT_FALSE(w.IsInTray());
    // Only the main window is on screen: the settings windows stay hidden.
    EXPECT_EQ(visibleTopLevels(), 1);
    EXPECT_TRUE(QFileInfo::exists(listsFolder() + "New Items List 1.flst"));
}

TEST_F(StartUpTest, CommandLineTable)
{
    cSysTray::setTrayAvailableOverride(true);
    struct Row { const char* args; bool tray; };
    // Only a lowercase "-st" on its own starts in the tray; an upper-case "-ST", or "-st" together
    // with "-addfiles", starts with the window shown.
    const Row rows[] = {{"-st", true}, {"-ST", false}, {"-st -addfiles", false}, {"", false}, {"-addfiles", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args);
        // Each row starts from discarded windows, so nothing from the previous run carries into
        // this one.
        discardWindows();
        runRecorded(QString::fromLatin1(r.args));
        ASSERT_TRUE(m_result);
        auto& w = frmMain();
        EXPECT_EQ(w.IsInTray(), r.tray);
        EXPECT_EQ(w.isHidden(), r.tray);
        EXPECT_EQ(w.WindowState(), r.tray ? Form::vbMinimized : Form::vbNormal);
        // The tray menu entry names the opposite action: "Show" while the window is in the tray,
        // "Hide" while it is on screen.
        EXPECT_EQ(w.m_cMenu->Caption(w.m_cMenu->ItemIndex("RC Open")), r.tray ? "Show" : "Hide");
        EXPECT_TRUE(w.cSysTray1->IconShown());
    }
    // One click on the tray icon brings the window back.
    discardWindows();
    runRecorded(QStringLiteral("-st"));
    // A single show/hide tray event, as one click on the icon would send.
    frmMain().cSysTray1_TrayEvent(cSysTray::TrayShowHide);
    EXPECT_TRUE(frmMain().isVisible());
    EXPECT_EQ(frmMain().WindowState(), Form::vbNormal);
}

TEST_F(StartUpTest, TrayStartWithoutATrayMinimises)
{
    // With no tray reported, "-st" cannot hide the window, so it is minimised but stays visible.
    cSysTray::setTrayAvailableOverride(false);
    runRecorded(QStringLiteral("-st"));
    auto& w = frmMain();
    EXPECT_TRUE(w.isVisible()) << "never lost: it stays on the task bar";
    EXPECT_EQ(w.WindowState(), Form::vbMinimized);
}

} // namespace
