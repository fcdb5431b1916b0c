/*
 * Converts between 32-bit colour numbers and QColor. A number with the high bit set picks a colour
 * from the application palette by its low byte; otherwise its three low bytes are red, green and
 * blue. Decimal text is parsed into such a number first.
 */
#include "components/platform/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace app {

QColor OleToColor(uint32_t ole)
{
    if (ole & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        // Only the low byte selects the palette role; codes not listed fall back to the button
        // colour, just as 0x0F does.
        switch (ole & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);            // window background
        case 0x08: return pal.color(QPalette::Text);            // window text
        case 0x0B: return pal.color(QPalette::Inactive, QPalette::Mid); // inactive window border
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x11: return pal.color(QPalette::PlaceholderText); // grey text
        case 0x0F:                                             // button face
        default: return pal.color(QPalette::Button);
        }
    }
    // Example: 255 gives (255, 0, 0), and 16711680 gives (0, 0, 255).
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

uint32_t ColorToOle(const QColor& color)
{
    // The high bit is never set here, so the result is never read back as a system-colour code.
    return uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
}

std::optional<QColor> ColorFromDecimalText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    // Both signed and unsigned 32-bit texts fit: -2147483643 and 2147483653 both become
    // 0x80000005, the window colour code.
    if (!ok || v < -0x80000000ll || v > 0xFFFFFFFFll)
        return std::nullopt;
    return OleToColor(uint32_t(v)); // negative texts are system-colour codes as signed numbers
}

} // namespace app
