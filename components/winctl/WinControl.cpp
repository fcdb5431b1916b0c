/*
 * Presents a widget's geometry in twips: reads convert pixels with PixelsToTwips, writes convert
 * back with TwipsToPixels. Control drops reach the DragDrop signal through ControlDropTarget
 * objects, one for the control itself and one for each inner widget a subclass passes in.
 */
#include "components/winctl/WinControl.h"

#include "components/platform/Twips.h"
#include "components/winctl/ControlDrag.h"

namespace app {

WinControl::WinControl(QWidget* parent)
    : QWidget(parent)
{
    // Subclasses whose drops land on an inner widget add it with acceptControlDrops.
    acceptControlDrops(this);
}

void WinControl::acceptControlDrops(QWidget* inner)
{
    auto* target = new ControlDropTarget(inner, this);
    connect(target, &ControlDropTarget::DragDrop, this, &WinControl::DragDrop);
}

int WinControl::Left() const { return PixelsToTwips(x()); }
int WinControl::Top() const { return PixelsToTwips(y()); }
int WinControl::Width() const { return PixelsToTwips(width()); }
int WinControl::Height() const { return PixelsToTwips(height()); }

void WinControl::setLeft(int twips) { move(TwipsToPixels(twips), y()); }
void WinControl::setTop(int twips) { move(x(), TwipsToPixels(twips)); }
// A negative size becomes 0 pixels.
void WinControl::setWidth(int twips) { resize(qMax(0, TwipsToPixels(twips)), height()); }
void WinControl::setHeight(int twips) { resize(width(), qMax(0, TwipsToPixels(twips))); }

void WinControl::Move(int left, int top, int width, int height)
{
    // A negative width or height keeps the current pixel size; left and top are always converted
    // from twips.
    const int w = width >= 0 ? TwipsToPixels(width) : QWidget::width();
    const int h = height >= 0 ? TwipsToPixels(height) : QWidget::height();
    setGeometry(TwipsToPixels(left), TwipsToPixels(top), w, h);
}

} // namespace app
