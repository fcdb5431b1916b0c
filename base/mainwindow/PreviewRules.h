#pragma once
// The rules of the main window's preview player that need no window: the
// clock texts, the slider's range and value, what the Play button does in
// each state, and where the preview goes when a file has ended. The window
// reads its controls into the small records below, asks the rule, and does
// what the answer says; so every branch is tested without a window.
#include <QString>
#include <cstdint>
#include <functional>

namespace app::preview {

// The "Main" status panel while a file plays and otherwise (texts and
// status-bar icon numbers).
inline constexpr const char* kMainPanelPlaying = "Playing";
inline constexpr int kMainPanelPlayingIcon = 38;
inline constexpr const char* kMainPanelReady = "Ready.";
inline constexpr int kMainPanelReadyIcon = 47;

// The message shown when the selected row's file is gone: the path
// followed by " is not existed.".
QString MissingFileMessage(const QString& path);

// The clock text of the two time labels: hours, then minutes and seconds
// with two digits each ("0:00:00", "1:02:03", "100:00:00"). A negative
// number of seconds shows as "0:00:00".
QString FormatClockTime(int32_t seconds);

// A length in seconds rounded to the nearest whole second (halves up);
// 0 for a length that is not a positive finite number.
int32_t RoundedSeconds(double seconds);

// The slider's maximum for a file of that length: the rounded length, but
// at least 1, so the slider always has a range.
int32_t SliderMaxForLength(double seconds);

// The slider's value for a playback position: the position kept within
// 0 .. max.
int32_t SliderValueForPosition(int32_t positionSeconds, int32_t sliderMax);

// What the window sees when Play is clicked (or its restart timer fires).
struct StartPlayState {
    int32_t rows = 0;            // rows of the items grid
    bool paused = false;         // the player holds a playback
    bool playing = false;        // the player plays (held or not)
    bool restartPending = false; // the one-shot restart timer is on
};

enum class StartPlayAction {
    Nothing,         // the grid has no row
    Resume,          // resume the held file and release the Pause button
    StopAndRestart,  // stop the player and switch the restart timer on
    PlaySelected,    // play the selected row's file from its beginning
};

StartPlayAction DecideStartPlay(const StartPlayState& s);

// What the end-of-playback handler sees after it has reset the display
// (its steps 9 to 13).
struct PlayDoneState {
    bool hadPlayingNode = false; // a tree node was remembered for the playback
    bool goToNextItem = false;   // the "go to next item" option
    bool restartPending = false; // the one-shot restart timer is on
    int32_t selectedRow = 0;     // the items grid's selected row, from 1 (0: none)
    int32_t rows = 0;            // rows of the items grid
    // Whether a row (1 .. rows) is marked: its mark icon index is 1.
    std::function<bool(int32_t row)> isMarked;
};

// The row to play next when a playback has ended: the first marked row
// below the selected row, searching down to the last row and never
// wrapping to the top; 0 when the preview stays idle (no remembered node,
// the option off, a restart pending, the selected row the last one, or no
// marked row below it).
int32_t NextRowAfterPlayDone(const PlayDoneState& s);

} // namespace app::preview
