/*
 * Passes a dragged control through Qt drag and drop. The mime data holds only a marker in a
 * private format, while the source widget sits in one static guarded pointer: it is set when the
 * data is built and cleared when StartControlDrag's blocking drag returns. ControlDropTarget
 * filters drag events on its widget and accepts only data carrying the marker. On a drop it maps
 * the point into another widget's coordinates, converts it to twips and emits DragDrop.
 */
#include "components/winctl/ControlDrag.h"

#include "components/platform/Twips.h"

#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace app {
namespace {

// Only the presence of this format marks a control drag; the payload bytes are never read.
const QString kFormat = QStringLiteral("application/x-trevanto-control-drag");

// The source of the drag in progress (one at a time: the pointer is one).
QPointer<QWidget>& dragSource()
{
    // QPointer turns null if the source widget is destroyed during the drag, so ControlDragSource
    // then returns nullptr and the drop is refused.
    static QPointer<QWidget> source;
    return source;
}

} // namespace

QMimeData* ControlDragData(QWidget* source)
{
    dragSource() = source;
    auto* mime = new QMimeData;
    mime->setData(kFormat, QByteArrayLiteral("control"));
    return mime;
}

QWidget* ControlDragSource(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(kFormat))
        return nullptr;
    return dragSource();
}

void StartControlDrag(QWidget* source)
{
    if (!source)
        return;
    auto* drag = new QDrag(source);
    drag->setMimeData(ControlDragData(source));
    // The pointer carries the source's outline.
    const QSize size = source->size().expandedTo(QSize(2, 2));
    QPixmap outline(size);
    outline.fill(Qt::transparent);
    {
        QPainter p(&outline);
        p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    }
    drag->setPixmap(outline);
    // The hot spot is the pointer's offset inside the source, so the outline stays aligned with
    // where the widget was grabbed.
    drag->setHotSpot(source->mapFromGlobal(QCursor::pos()));
    drag->exec(Qt::MoveAction);
    // exec runs a nested event loop until the drop or cancel. Clearing the pointer afterwards
    // means the marker alone no longer names a control.
    dragSource() = nullptr;
    drag->deleteLater();
}

ControlDropTarget::ControlDropTarget(QWidget* widget, QWidget* relativeTo)
    : QObject(widget), m_widget(widget), m_relativeTo(relativeTo ? relativeTo : widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool ControlDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        // Returning false leaves non-control drags to the widget's own handlers.
        if (!ControlDragSource(e->mimeData()))
            return false; // not ours: other handlers may take it
        e->setDropAction(Qt::MoveAction);
        e->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        QWidget* source = ControlDragSource(e->mimeData());
        if (!source)
            return false;
        // The drop position is in m_widget's coordinates. Going through global coordinates
        // re-bases it on m_relativeTo's top-left corner.
        const QPoint p = m_relativeTo->mapFromGlobal(m_widget->mapToGlobal(e->position().toPoint()));
        e->setDropAction(Qt::MoveAction);
        e->accept();
        emit DragDrop(source, float(PixelsToTwips(p.x())), float(PixelsToTwips(p.y())));
        return true;
    }
    default:
        return false;
    }
}

} // namespace app
