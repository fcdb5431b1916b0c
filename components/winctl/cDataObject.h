#pragma once
// What a drop on a control carries: the dropped files, in drop order.
// FileDropTarget gives any widget the OLEDragDrop event of the controls, so
// a panel or label can hand a drop on to the grid's handler unchanged.
#include <QObject>
#include <QStringList>

class QWidget;
class QMimeData;

namespace app {

class cDataObject {
public:
    cDataObject() = default;
    explicit cDataObject(QStringList files) : m_files(std::move(files)) {}
    static cDataObject fromMimeData(const QMimeData* mime);

    // The dropped files' full paths, in drop order.
    const QStringList& Files() const { return m_files; }
    int FileCount() const { return int(m_files.size()); }
    // 1-based; empty outside 1..FileCount.
    QString File(int index) const;

private:
    QStringList m_files;
};

// Drop effects.
enum { vbDropEffectNone = 0, vbDropEffectCopy = 1 };

class FileDropTarget : public QObject {
    Q_OBJECT
public:
    // Watches drops of files on widget (it must be a widget that gets the
    // drop events: a view's viewport, a label, a panel).
    // Coordinates of the event are twips relative to relativeTo (the widget
    // itself when none is given).
    explicit FileDropTarget(QWidget* widget, QWidget* relativeTo = nullptr);

signals:
    void OLEDragDrop(const app::cDataObject& data, int effect, int button, int shift, float x, float y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    QWidget* m_relativeTo;
};

// Mouse button and shift codes of the mouse events.
int MouseButtonCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);

} // namespace app
