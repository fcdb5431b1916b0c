/*
 * Tests of ShowShutDownCountdown and its g_frmTurnOff window. The countdown runs in a modal loop:
 * ModalDriver runs each test's action inside it, and the timer ticks only when the test fires it.
 * The fixture writes the calls of the main-window exit hook and of the recording shut-down service
 * into events, in order. The tests check that the exit sequence runs before the shut-down is
 * requested, and that a refused exit or a stopped countdown makes no request. ShutdownSystem's
 * checking of its flags is tested separately.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "components/platform/ShutDown.h"
#include "base/common/AppIdentity.h"
#include "base/common/MainWindowExit.h"
#include "gui/common/g_frmTurnOff.h"
#include "support/ModalDriver.h"
#include "support/RecordingShutDown.h"
#include "support/ScriptedMessages.h"

using namespace app;

namespace {

class TurnOff : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitAppIdentity();
        shutDown.onRequest([this] { events << QStringLiteral("shutdown"); });
        // The hook returns exitGoesThrough, so a test can make the exit be refused by clearing
        // that flag first.
        setMainWindowExit([this] {
            events << QStringLiteral("exit");
            return exitGoesThrough;
        });
    }
    // The hook captures this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override { setMainWindowExit({}); }

    // Runs ShowShutDownCountdown(seconds) with the action inside its modal loop.
    void runCountdown(int32_t seconds, std::function<void(g_frmTurnOff&)> action)
    {
        // The action runs once the countdown window is modal. The cast fails the test if the form
        // is not a turn-off window; the ASSERT leaves only the lambda.
        modal.then([action](Form& f) {
            auto* w = dynamic_cast<g_frmTurnOff*>(&f);
            ASSERT_NE(w, nullptr);
            action(*w);
        });
        // Returns only after the modal loop has ended.
        ShowShutDownCountdown(seconds);
    }

    testsupport::ModalDriver modal;
    testenv::RecordingShutDown shutDown;
    testsupport::ScriptedMessages boxes;
    QStringList events;
    bool exitGoesThrough = true;
};

TEST_F(TurnOff, CountsDownFromThirtyAndThenEndsTheProgramBeforeTurningOff)
{
    QStringList shown;
    runCountdown(30, [&](g_frmTurnOff& w) {
        // The first tick ran before the window showed.
        EXPECT_EQ(w.lblSecToShutDown->text(), QStringLiteral("30"));
        // The label already shows 30 while the counter is 29: each tick shows the current count
        // and then counts down. From 30, the first tick shows 30; 29 more ticks show 29 down to 1
        // and bring the counter to 0; the next tick shows 0 and ends the countdown.
        EXPECT_EQ(w.lNumOfSecToShutDown, 29);
        EXPECT_TRUE(w.Timer1.Enabled());
        EXPECT_EQ(w.Timer1.Interval(), 1000);
        EXPECT_EQ(w.Caption(), QStringLiteral("Turn Off Computer"));
        EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Computer will shutdown in"));
        EXPECT_EQ(w.lblSeconds->text(), QStringLiteral("Seconds"));
        EXPECT_EQ(w.lblApplInfo->text(), QStringLiteral("Trevanto 1.1"));
        EXPECT_EQ(w.cmdTurnOffNow->text(), QStringLiteral("Shutdown Now"));
        EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("Cancel"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);

        for (int i = 0; i < 29; ++i) {
            ASSERT_TRUE(w.Timer1.fire());
            shown << w.lblSecToShutDown->text();
        }
        EXPECT_EQ(w.lNumOfSecToShutDown, 0);
        EXPECT_TRUE(events.isEmpty()) << "nothing happens before the count shows 0";
        EXPECT_TRUE(w.IsLoaded());

        // The tick that shows 0 also stops the timer and unloads the window.
        ASSERT_TRUE(w.Timer1.fire()); // the tick that shows 0
        EXPECT_EQ(w.lblSecToShutDown->text(), QStringLiteral("0"));
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_FALSE(w.IsLoaded());
    });

    QStringList expected;
    for (int s = 29; s >= 1; --s)
        expected << QString::number(s);
    EXPECT_EQ(shown, expected);
    // The program's exit sequence ran to its end before the shut-down was asked for.
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit"), QStringLiteral("shutdown")}));
    EXPECT_EQ(shutDown.requests(), 1);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(LastShutDownError().number, 0u);
}

TEST_F(TurnOff, ShutdownNowOneSecondInShowsZeroAndTurnsOffAtOnce)
{
    runCountdown(30, [&](g_frmTurnOff& w) {
        ASSERT_TRUE(w.Timer1.fire());
        EXPECT_EQ(w.lblSecToShutDown->text(), QStringLiteral("29"));
        // Shutdown Now shows 0 at once and ends the countdown the same way the last tick does.
        QTest::mouseClick(w.cmdTurnOffNow, Qt::LeftButton);
        EXPECT_EQ(w.lblSecToShutDown->text(), QStringLiteral("0"));
        EXPECT_EQ(w.lNumOfSecToShutDown, 0);
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit"), QStringLiteral("shutdown")}));
}

TEST_F(TurnOff, CancelCloseBoxAndEnterEndTheCountWithoutAnyRequest)
{
    const std::vector<std::pair<const char*, std::function<void(g_frmTurnOff&)>>> ways = {
        {"Cancel", [](g_frmTurnOff& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {"close box", [](g_frmTurnOff& w) { w.close(); }},
        {"Enter", [](g_frmTurnOff& w) { QTest::keyClick(&w, Qt::Key_Return); }},
        {"Enter on Cancel", [](g_frmTurnOff& w) { QTest::keyClick(w.cmdCancel, Qt::Key_Enter); }},
    };
    for (const auto& [name, stop] : ways) {
        SCOPED_TRACE(name);
        cTimer* timer = nullptr;
        // The init-capture copies stop into the lambda, because a structured binding cannot be
        // captured directly before C++20.
        runCountdown(30, [&, stop = stop](g_frmTurnOff& w) {
            timer = &w.Timer1;
            ASSERT_TRUE(w.Timer1.fire());
            ASSERT_TRUE(w.Timer1.fire());
            stop(w);
            EXPECT_FALSE(w.IsLoaded());
            EXPECT_FALSE(w.Timer1.Enabled());
            EXPECT_FALSE(w.Timer1.fire()) << "no tick after the countdown stopped";
        });
        // Shows that the action ran at all for this way of stopping.
        EXPECT_NE(timer, nullptr);
        EXPECT_TRUE(events.isEmpty());
        EXPECT_EQ(shutDown.requests(), 0);
    }
    // A later job can start a new countdown, and it runs to its end.
    runCountdown(1, [](g_frmTurnOff& w) {
        EXPECT_EQ(w.lblSecToShutDown->text(), QStringLiteral("1"));
        ASSERT_TRUE(w.Timer1.fire());
    });
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit"), QStringLiteral("shutdown")}));
}

TEST_F(TurnOff, RefusedExitKeepsTheComputerRunning)
{
    exitGoesThrough = false; // the user answered No to the exit question
    runCountdown(30, [](g_frmTurnOff& w) { QTest::mouseClick(w.cmdTurnOffNow, Qt::LeftButton); });
    // The refused exit ends the sequence: no shut-down request and no box.
    EXPECT_EQ(events, QStringList{QStringLiteral("exit")});
    EXPECT_EQ(shutDown.requests(), 0);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(TurnOff, RefusedShutDownIsReportedWithTheSystemsText)
{
    shutDown.refuseWith(QStringLiteral("Interactive authentication required."));
    boxes.answer(MsgResult::OK);
    runCountdown(30, [](g_frmTurnOff& w) { QTest::mouseClick(w.cmdTurnOffNow, Qt::LeftButton); });
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit"), QStringLiteral("shutdown")}));
    ASSERT_EQ(boxes.count(), 1);
    // The box text adds a fixed line and a blank line before the description kept in
    // LastShutDownError.
    EXPECT_EQ(boxes.last().text, QStringLiteral("The computer could not be turned off.\r\n\r\n"
                                                 "ShutdownSystem failed: Interactive authentication required."));
    EXPECT_EQ(boxes.last().buttons, MsgButtons::OK);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
    EXPECT_EQ(boxes.last().title, g_sAppTitle);
    const ShutDownError e = LastShutDownError();
    EXPECT_EQ(e.number, kErrShutdownFailed);
    EXPECT_EQ(e.description, QStringLiteral("ShutdownSystem failed: Interactive authentication required."));
    EXPECT_TRUE(e.source.endsWith(QStringLiteral(".mShutDown")));
}

TEST_F(TurnOff, CountOfZeroEndsAtOnceWithoutShowingTheWindow)
{
    // With zero seconds no window is shown and no modal action is set; the exit and the shut-down
    // happen at once.
    ShowShutDownCountdown(0);
    EXPECT_EQ(events, (QStringList{QStringLiteral("exit"), QStringLiteral("shutdown")}));
}

TEST(ShutdownSystemFlags, OutOfRangeFlagsMakeNoRequest)
{
    testenv::RecordingShutDown shutDown;
    // Each out-of-range value fails with the invalid-parameter error, and the description ends
    // with the value itself.
    for (int32_t flags : {32, -1, 1000}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(ShutdownSystem(flags));
        EXPECT_EQ(LastShutDownError().number, kErrShutdownInvalidParameter);
        EXPECT_EQ(LastShutDownError().description,
                  QStringLiteral("Invalid parameter to ShutdownSystem: ") + QString::number(flags));
    }
    // Log off and restart alone are not offered.
    EXPECT_FALSE(ShutdownSystem(0));
    // 0 and 2 fail too, and neither reaches the service.
    EXPECT_FALSE(ShutdownSystem(2));
    EXPECT_EQ(shutDown.requests(), 0);

    EXPECT_TRUE(ShutdownSystem(kShutDownFlag));
    EXPECT_TRUE(ShutdownSystem(kPowerOffFlag | 4));
    EXPECT_EQ(shutDown.requests(), 2);
    // A successful call resets the error number to 0.
    EXPECT_EQ(LastShutDownError().number, 0u);
}

} // namespace
