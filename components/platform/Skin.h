#pragma once
// The look every window applies when it loads: the skin's back colour and
// pictures (SkinSettings in base/common/AppIdentity.h, pictures from the "View"
// folder of the program folder) and the title-strip colours of the program
// options (passed in by the window, as colour numbers).
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace app {

// g_sAppBackColor as a colour; nothing when it is empty or not a number
// (the windows then keep their design colours).
std::optional<QColor> SkinBackColor();

// The program folder's "View" folder followed by the name; empty for an
// empty name.
QString SkinPicturePath(const QString& name);

// The picture of that name in the "View" folder; a null pixmap when the
// name is empty or the file cannot be read.
QPixmap SkinPicture(const QString& name);

// Back colour, text colour and background picture of any widget (window,
// panel, frame, check box, label).
void SetBackColor(QWidget* widget, const QColor& color);
void SetForeColor(QWidget* widget, const QColor& color);
void SetBackPicture(QWidget* widget, const QPixmap& picture);

// The skin's back colour, then its back picture (g_sSkinBackPicture), on
// each widget; each only when the skin gives one.
void ApplySkinBack(const QList<QWidget*>& widgets);

// A title strip: back colour = the application colour, the title label's
// text colour = the title-text colour (both colour numbers), and the skin's
// title picture (g_sSkinTitlePicture) on the strip when the skin gives one.
void ApplyTitleStrip(QWidget* picTitle, QWidget* lblTitle, uint32_t appColor, uint32_t textColor);

} // namespace app
