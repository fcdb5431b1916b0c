/*
 * Turns the font fields into a QFont; the default constructor takes the application font's family.
 */
#include "components/winctl/StdFont.h"

#include <QGuiApplication>

namespace app {

StdFont::StdFont()
    : Name(QGuiApplication::font().family())
{
}

StdFont::StdFont(const QString& name, double size, bool bold)
    : Name(name), Size(size), Bold(bold)
{
}

QFont StdFont::toQFont() const
{
    QFont f(Name);
    // A size of 0 or less keeps QFont's default size.
    if (Size > 0)
        f.setPointSizeF(Size);
    f.setBold(Bold);
    f.setItalic(Italic);
    return f;
}

} // namespace app
