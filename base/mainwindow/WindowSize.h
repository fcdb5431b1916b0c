#pragma once
// The main window's size as it is restored at load from the values lWidth
// and lHeight under General (twips, stored as text).
#include <QSize>

#include "base/common/RegistryValue.h"

namespace app {

class RegistryRoutines;

struct WindowSizeTwips {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSizeTwips&) const = default;
};

inline constexpr int kDefaultWindowWidth = 13140;   // lWidth missing
inline constexpr int kDefaultWindowHeight = 7440;   // lHeight missing
inline constexpr int kMinWindowWidth = 3000;
inline constexpr int kMinWindowHeight = 1000;
inline constexpr int kSmallWindowWidth = 13740;     // replaces a width below the bound
inline constexpr int kSmallWindowHeight = 7440;

// The size from the two values as the store gave them (a missing value
// already replaced by its default): a value that is not a 32-bit whole number
// counts as 0; a width below 3000 becomes 13740, a height below 1000 7440.
WindowSizeTwips RestoredWindowSize(const RegValue& width, const RegValue& height);

// Reads lWidth (default 13140) and lHeight (default 7440) through the store
// object, which must address the key General, and applies the rule above.
WindowSizeTwips ReadWindowSize(const RegistryRoutines& store);

// The outer size (pixels) the exit stores: a maximised window its frame as it
// stands; any other its normal inside size (the current one when the normal
// geometry is unknown) plus the frame's extra.
QSize StoredOuterSize(bool maximised, QSize frame, QSize normalInside, QSize inside, QSize frameExtra);

} // namespace app
