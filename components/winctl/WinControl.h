#pragma once
// What every control of the window-control library offers besides its own
// members: placement in twips relative to its parent (Left, Top, Width,
// Height), Visible, its window handle (the widget itself), and the DragDrop
// event of a control dragged onto it (StartControlDrag, ControlDrag.h).
// Controls are ordinary widgets: they may sit in a layout or be placed by
// these members.
#include <QWidget>

namespace app {

class WinControl : public QWidget {
    Q_OBJECT
public:
    explicit WinControl(QWidget* parent = nullptr);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    // Width and height are kept when left out (-1).
    void Move(int left, int top, int width = -1, int height = -1);

    bool Visible() const { return !isHidden(); }
    QWidget* hWnd() { return this; }

signals:
    // A control dragged with StartControlDrag was dropped here; x and y in
    // twips from this control's top-left corner.
    void DragDrop(QWidget* source, float x, float y);

protected:
    // Also takes control drops on an inner widget that takes drops of its
    // own (a view's viewport), reporting them in this control's twips.
    void acceptControlDrops(QWidget* inner);
};

} // namespace app
