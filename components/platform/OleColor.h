#pragma once
// Colour numbers as the system stores and passes them: a 32-bit value with
// red in the low byte, green in the next and blue in the third
// (16777215 is white), or a system-colour code (high bit set, the colour's
// index in the low byte).
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

namespace app {

// System-colour codes used by the windows.
inline constexpr uint32_t kSysColorButtonFace = 0x8000000F;
inline constexpr uint32_t kSysColorWindow = 0x80000005;
inline constexpr uint32_t kSysColorWindowText = 0x80000008;
inline constexpr uint32_t kSysColorInactiveBorder = 0x8000000B;
inline constexpr uint32_t kSysColorHighlight = 0x8000000D;
inline constexpr uint32_t kSysColorHighlightText = 0x8000000E;

// The colour of a colour number; a system-colour code maps onto the
// application palette.
QColor OleToColor(uint32_t ole);

// The colour number of a colour (alpha is dropped).
uint32_t ColorToOle(const QColor& color);

// A decimal colour text such as "16777215"; nothing when the text is empty
// or not a whole number that fits 32 bits (signed or not) (leading and trailing blanks are
// allowed, as the stored settings may carry them).
std::optional<QColor> ColorFromDecimalText(const QString& text);

} // namespace app
