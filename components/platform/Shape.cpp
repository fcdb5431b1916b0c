/*
 * Draws a one-pixel outline in the border colour, resolving the colour number on every paint so a
 * system-colour code follows the current palette.
 */
#include "components/platform/Shape.h"

#include <QPainter>

#include "components/platform/OleColor.h"

namespace app {

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void Shape::setBorderColor(uint32_t ole)
{
    m_borderColor = ole;
    update();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(OleToColor(m_borderColor));
    p.setBrush(Qt::NoBrush);
    // Shrunk by one pixel because a one-pixel pen's drawRect covers one extra column and row,
    // which would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace app
