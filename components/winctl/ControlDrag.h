#pragma once
// Dragging one control onto another, as the main window's splitter strip is
// dragged over its panes. The source starts the drag from its mouse press
// (StartControlDrag); the control under the pointer when the button is let go
// raises DragDrop with the source and the drop point in twips from its own
// top-left corner. Every WinControl raises DragDrop; ControlDropTarget gives
// the same event to any other widget (a picture box, a label, a frame).
//
//   connect(picResizer, ..., [this] { StartControlDrag(picResizer); });   // on press
//   connect(cGrid1, &cGrid::DragDrop, this, &frmMain::cGrid1_DragDrop);
#include <QObject>

class QMimeData;
class QWidget;

namespace app {

// The drag's data: it names the source control (within this program only).
QMimeData* ControlDragData(QWidget* source);
// The control a drag carries; nullptr for any other data (files, text).
QWidget* ControlDragSource(const QMimeData* mime);

// Drags the source's outline with the pointer until the button is let go;
// returns then. Nothing happens without a source.
void StartControlDrag(QWidget* source);

class ControlDropTarget : public QObject {
    Q_OBJECT
public:
    // Takes control drops on widget (it then accepts drops); coordinates are
    // twips relative to relativeTo (the widget itself when none is given).
    // Drops of other data are left to the widget's other handlers.
    explicit ControlDropTarget(QWidget* widget, QWidget* relativeTo = nullptr);

signals:
    void DragDrop(QWidget* source, float x, float y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    QWidget* m_relativeTo;
};

} // namespace app
