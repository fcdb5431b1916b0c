/*
 * Turns drag-and-drop events into the OLEDragDrop signal. FileDropTarget filters the drag and drop
 * events of one widget and accepts any drag that carries URLs as a copy. On a drop it emits the
 * local file paths in a cDataObject, with button and shift codes and the drop point in twips
 * relative to a second widget. MouseButtonCode and ShiftCode pack Qt flags into small bitmasks.
 */
#include "components/winctl/cDataObject.h"

#include "components/platform/Twips.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace app {

cDataObject cDataObject::fromMimeData(const QMimeData* mime)
{
    QStringList files;
    // Non-local URLs are skipped; a null mime, or one with no URLs, gives an empty list.
    if (mime && mime->hasUrls()) {
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    }
    return cDataObject(files);
}

QString cDataObject::File(int index) const
{
    // 1-based: with two files, File(1) is the first one, and File(0) and File(3) return an empty
    // string.
    return (index >= 1 && index <= m_files.size()) ? m_files[index - 1] : QString();
}

int MouseButtonCode(Qt::MouseButtons buttons)
{
    // Left 1, right 2, middle 4; left plus right gives 3.
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    // Shift 1, Control 2, Alt 4; Shift plus Alt gives 5.
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

FileDropTarget::FileDropTarget(QWidget* widget, QWidget* relativeTo)
    : QObject(widget), m_widget(widget), m_relativeTo(relativeTo ? relativeTo : widget)
{
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects pass through untouched.
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (e->mimeData() && e->mimeData()->hasUrls()) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        // Returning true keeps the drag from the widget's own handling, whether it was accepted or
        // ignored.
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // Maps from m_widget to global and then into m_relativeTo, so a drop on a viewport is
        // reported in the enclosing control's coordinates.
        const QPoint p = m_relativeTo->mapFromGlobal(m_widget->mapToGlobal(e->position().toPoint()));
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // The effect reported is always copy; a URL drag with no local files drops with an empty
        // list.
        emit OLEDragDrop(cDataObject::fromMimeData(e->mimeData()), vbDropEffectCopy,
                         MouseButtonCode(e->buttons()), ShiftCode(e->modifiers()),
                         float(PixelsToTwips(p.x())), float(PixelsToTwips(p.y())));
        return true;
    }
    default:
        return false;
    }
}

} // namespace app
