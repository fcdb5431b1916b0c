/*
 * Applies the skin to widgets through their palettes. The back colour is g_sAppBackColor parsed as
 * a decimal colour number. Pictures are loaded from the "View" folder under ProgramFolder(), and
 * the title strip takes colour numbers from the caller. Each setter edits a copy of the widget's
 * palette and sets it back. Each one skips a null widget, an invalid colour or a null picture, so
 * a missing skin setting leaves the widget as it was.
 */
#include "components/platform/Skin.h"

#include "components/platform/OleColor.h"
#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"

#include <QPalette>
#include <QWidget>

namespace app {

std::optional<QColor> SkinBackColor()
{
    return ColorFromDecimalText(g_sAppBackColor);
}

QString SkinPicturePath(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // The name is appended as it stands; "back.png" gives the program folder followed by
    // "/View/back.png".
    return ProgramFolder() + QStringLiteral("/View/") + name;
}

QPixmap SkinPicture(const QString& name)
{
    const QString path = SkinPicturePath(name);
    // A missing or unreadable file yields a null pixmap, which SetBackPicture ignores.
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

void SetBackColor(QWidget* widget, const QColor& color)
{
    if (!widget || !color.isValid())
        return;
    QPalette pal = widget->palette();
    // Window, Base and Button all get the colour so window backgrounds, input fields and buttons
    // match.
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Button, color);
    widget->setPalette(pal);
    // Child widgets do not paint the Window role unless auto-fill is on; without it they would
    // show their parent's background.
    widget->setAutoFillBackground(true);
}

void SetForeColor(QWidget* widget, const QColor& color)
{
    if (!widget || !color.isValid())
        return;
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    widget->setPalette(pal);
}

void SetBackPicture(QWidget* widget, const QPixmap& picture)
{
    if (!widget || picture.isNull())
        return;
    QPalette pal = widget->palette();
    // A pixmap brush tiles the picture over the background and replaces the Window colour set
    // before it.
    pal.setBrush(QPalette::Window, QBrush(picture));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void ApplySkinBack(const QList<QWidget*>& widgets)
{
    const std::optional<QColor> back = SkinBackColor();
    const QPixmap picture = SkinPicture(g_sSkinBackPicture);
    for (QWidget* w : widgets) {
        // The colour is set first, so a picture, when the skin has one, goes over it; without a
        // picture the colour stays.
        if (back)
            SetBackColor(w, *back);
        SetBackPicture(w, picture);
    }
}

void ApplyTitleStrip(QWidget* picTitle, QWidget* lblTitle, uint32_t appColor, uint32_t textColor)
{
    // The application colour is applied even without a skin; a system-colour code is resolved
    // against the palette.
    SetBackColor(picTitle, OleToColor(appColor));
    SetBackPicture(picTitle, SkinPicture(g_sSkinTitlePicture));
    SetForeColor(lblTitle, OleToColor(textColor));
}

} // namespace app
