/*
 * Holds the preview player's decisions as pure functions of plain values. The window fills
 * StartPlayState or PlayDoneState from its controls and acts on the returned action or row. The
 * slider functions use RoundedSeconds, so the range and value of the slider follow the same
 * rounding.
 */
#include "base/mainwindow/PreviewRules.h"

#include "base/common/TimeSizeHelpers.h"

#include <cmath>
#include <limits>

namespace app::preview {

QString MissingFileMessage(const QString& path)
{
    return path + QStringLiteral(" is not existed.");
}

QString FormatClockTime(int32_t seconds)
{
    return SecondsToTime(seconds < 0 ? 0 : seconds);
}

int32_t RoundedSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // Rounds halves up. For example, 2.5 becomes 3, and 0.4 becomes 0, which SliderMaxForLength
    // then raises to 1.
    const double r = std::floor(seconds + 0.5);
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

int32_t SliderMaxForLength(double seconds)
{
    const int32_t r = RoundedSeconds(seconds);
    return r < 1 ? 1 : r;
}

int32_t SliderValueForPosition(int32_t positionSeconds, int32_t sliderMax)
{
    if (positionSeconds < 0)
        return 0;
    return positionSeconds > sliderMax ? sliderMax : positionSeconds;
}

StartPlayAction DecideStartPlay(const StartPlayState& s)
{
    if (s.rows <= 0)
        return StartPlayAction::Nothing;
    if (s.paused)
        return StartPlayAction::Resume;
    // Checks run in order. A pending restart skips the stop, so the timer's own call reaches
    // PlaySelected even while the player still plays.
    if (!s.restartPending && s.playing)
        return StartPlayAction::StopAndRestart;
    return StartPlayAction::PlaySelected;
}

int32_t NextRowAfterPlayDone(const PlayDoneState& s)
{
    if (!s.hadPlayingNode || !s.goToNextItem || s.restartPending)
        return 0;
    if (s.selectedRow >= s.rows)
        return 0;
    // Searching starts below the selection, or at row 1 when nothing is selected. For example,
    // selected row 3 of 5 checks rows 4 and 5 only. Without an isMarked function the result is 0.
    for (int32_t row = (s.selectedRow < 1 ? 1 : s.selectedRow + 1); row <= s.rows; ++row) {
        if (s.isMarked && s.isMarked(row))
            return row;
    }
    return 0;
}

} // namespace app::preview
