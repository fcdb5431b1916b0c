#pragma once
// Window places and sizes are kept in twips by the windows of the system;
// the screen works in pixels. 15 twips make one pixel.
#include <cmath>
#include <cstdint>

namespace app {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest whole pixel, halves to the even
// neighbour (1500 twips -> 100 px, 22.5 px -> 22, 37.5 px -> 38).
inline int TwipsToPixels(double twips)
{
    const double px = twips / kTwipsPerPixel;
    const double lo = std::floor(px);
    const double frac = px - lo;
    if (frac > 0.5)
        return static_cast<int>(lo) + 1;
    if (frac < 0.5)
        return static_cast<int>(lo);
    return (static_cast<int64_t>(lo) % 2 == 0) ? static_cast<int>(lo) : static_cast<int>(lo) + 1;
}

inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline int TwipsPerPixelX() { return kTwipsPerPixel; }
inline int TwipsPerPixelY() { return kTwipsPerPixel; }

} // namespace app
