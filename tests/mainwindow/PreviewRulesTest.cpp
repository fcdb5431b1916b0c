// The window-free rules of the preview player: clock texts, the slider's
// range, what Play does in each state and where the preview goes next.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "base/mainwindow/PreviewRules.h"

using namespace app::preview;

namespace {

// Hours are not wrapped at 24, so 360000 s reads "100:00:00". Minutes and seconds always take two
// digits, and a negative count reads as zero.
TEST(PreviewRulesTest, ClockTexts)
{
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {60, "0:01:00"}, {3599, "0:59:59"},
        {3723, "1:02:03"}, {360000, "100:00:00"}, {-5, "0:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatClockTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(PreviewRulesTest, MissingFileMessage)
{
    EXPECT_EQ(MissingFileMessage(QStringLiteral("/music/gone.mp3")), QStringLiteral("/music/gone.mp3 is not existed."));
}

// Rounding is half up: 0.4 gives 0, 0.5 gives 1, 1.49 gives 1 and 1.5 gives 2. The slider's
// maximum never drops below 1, so a zero, negative or NaN length, which all round to 0, still
// leaves a range of 0..1.
TEST(PreviewRulesTest, SliderRangeAndValue)
{
    const struct {
        double length;
        int32_t rounded;
        int32_t max;
    } cases[] = {
        {0.0, 0, 1}, {0.4, 0, 1}, {0.5, 1, 1}, {1.49, 1, 1}, {1.5, 2, 2},
        {60.0, 60, 60}, {299.7, 300, 300}, {-3.0, 0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedSeconds(c.length), c.rounded) << c.length;
        EXPECT_EQ(SliderMaxForLength(c.length), c.max) << c.length;
    }
    // The position is clamped into 0..max, so 3 stays 3, 12 becomes 10 and -1 becomes 0.
    EXPECT_EQ(SliderValueForPosition(3, 10), 3);
    EXPECT_EQ(SliderValueForPosition(12, 10), 10); // the device's position may run past a rounded-down length
    EXPECT_EQ(SliderValueForPosition(-1, 10), 0);
}

// The first field is the grid's row count, and zero rows give Nothing whatever the flags say. A
// pause wins over a pending restart. The restart timer's tick, which is playing with a restart
// pending, plays the selection instead of stopping again, so a restart does not lead into another
// restart.
TEST(PreviewRulesTest, WhatPlayDoesInEachState)
{
    const struct {
        StartPlayState state;
        StartPlayAction action;
        const char* what;
    } cases[] = {
        {{0, false, false, false}, StartPlayAction::Nothing, "empty grid"},
        {{0, true, true, false}, StartPlayAction::Nothing, "empty grid while paused"},
        {{3, false, false, false}, StartPlayAction::PlaySelected, "idle"},
        {{3, true, true, false}, StartPlayAction::Resume, "paused"},
        {{3, true, true, true}, StartPlayAction::Resume, "paused beats a pending restart"},
        {{3, false, true, false}, StartPlayAction::StopAndRestart, "playing"},
        {{3, false, true, true}, StartPlayAction::PlaySelected, "the restart timer's tick"},
        {{3, false, false, true}, StartPlayAction::PlaySelected, "restart pending, player stopped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideStartPlay(c.state), c.action) << c.what;
}

TEST(PreviewRulesTest, GoesToTheNextMarkedRowBelowAndNeverWraps)
{
    // Rows 1..6; marks on 2 and 5.
    const std::set<int32_t> marked{2, 5};
    // Builds a state in which every precondition for moving on holds, so each case below changes
    // only the selected row, and each guard further down changes only one field.
    auto state = [&](int32_t selected) {
        PlayDoneState s;
        s.hadPlayingNode = true;
        s.goToNextItem = true;
        s.selectedRow = selected;
        s.rows = 6;
        s.isMarked = [&](int32_t row) { return marked.count(row) > 0; };
        return s;
    };
    const struct {
        int32_t selected;
        int32_t next;
    } table[] = {
        {1, 2}, {2, 5}, {3, 5}, {4, 5},
        {5, 0}, // no marked row below: idle, row 2 above is never taken
        {6, 0}, // the last row
        {0, 2}, // nothing selected: the search starts at the first row
    };
    for (const auto& c : table)
        EXPECT_EQ(NextRowAfterPlayDone(state(c.selected)), c.next) << "selected " << c.selected;

    // Each guard starts again from state(1), which on its own would give row 2. A result of 0
    // therefore comes from that one changed field alone.
    PlayDoneState s = state(1);
    s.goToNextItem = false;
    EXPECT_EQ(NextRowAfterPlayDone(s), 0) << "option off";
    s = state(1);
    s.restartPending = true;
    EXPECT_EQ(NextRowAfterPlayDone(s), 0) << "a restart is pending";
    s = state(1);
    s.hadPlayingNode = false;
    EXPECT_EQ(NextRowAfterPlayDone(s), 0) << "the playback was stopped (node forgotten)";
    s = state(1);
    s.isMarked = nullptr;
    EXPECT_EQ(NextRowAfterPlayDone(s), 0) << "no mark lookup";
}

} // namespace
