// Timers a test can tick at will.
#include "components/platform/Timer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using app::cTimer;

namespace {

// Turns manual mode on for one scope and back off when it ends, even if an assertion returns
// early.
struct ManualTimers {
    ManualTimers() { cTimer::setManualMode(true); }
    ~ManualTimers() { cTimer::setManualMode(false); }
};

TEST(TimerTest, FireTicksOnlyAnEnabledTimerWithAnInterval)
{
    cTimer t;
    QSignalSpy ticks(&t, &cTimer::Timer);
    // fire() emits Timer and returns true only when the timer is enabled and its interval is above
    // zero.
    EXPECT_FALSE(t.fire()); // off, no interval
    t.setInterval(1000);
    EXPECT_FALSE(t.fire()); // still off
    t.setEnabled(true);
    EXPECT_TRUE(t.fire());
    t.setInterval(0);
    EXPECT_FALSE(t.fire());
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_TRUE(t.Enabled());
    EXPECT_EQ(t.Interval(), 0);
}

TEST(TimerTest, ACountdownRunsOnFiredTicksWithoutWaiting)
{
    ManualTimers manual;
    cTimer tick(1000, true);
    int secondsLeft = 30;
    QObject::connect(&tick, &cTimer::Timer, [&] {
        if (--secondsLeft == 0)
            tick.setEnabled(false);
    });
    int fired = 0;
    // The handler disables the timer on the 30th tick, so the 31st fire() returns false and the
    // loop ends after 30.
    while (tick.fire())
        ++fired;
    EXPECT_EQ(fired, 30);
    EXPECT_EQ(secondsLeft, 0);
    EXPECT_FALSE(tick.Enabled());
}

TEST(TimerTest, ManualModeStopsRealTicksAndLeavingItStartsThemAgain)
{
    cTimer t(5, true);
    QSignalSpy ticks(&t, &cTimer::Timer);
    // ticking() tells whether a real timer is scheduled; entering manual mode cancels it.
    EXPECT_TRUE(t.ticking());
    cTimer::setManualMode(true);
    // No real tick is scheduled any more, so none can come.
    EXPECT_FALSE(t.ticking());
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks.count(), 0);
    t.setInterval(7);
    t.setEnabled(true);
    // Setting an interval and enabling while manual starts no real timer; leaving manual mode
    // starts one with the new 7 interval.
    EXPECT_FALSE(t.ticking());
    cTimer::setManualMode(false);
    EXPECT_TRUE(t.ticking());
    EXPECT_TRUE(ticks.wait(60000));
}

} // namespace
