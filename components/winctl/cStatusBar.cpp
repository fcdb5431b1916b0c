/*
 * Stacks StatusPanel frames in a QStatusBar, each panel drawing its own icon and elided text.
 * Panels are numbered from 1 in adding order, and text and icon changes find them by key. Icons
 * come from an attached image list and are read into every panel by refreshIcons whenever the
 * list, a panel's image index or the list's contents change. An event filter on each panel turns
 * mouse releases into PanelClick with that panel's index.
 */
#include "components/winctl/cStatusBar.h"

#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/winctl/cDataObject.h"
#include "components/winctl/cImageList.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace app {

// One panel: an optional icon and a line of text, elided when too long.
class StatusPanel : public QFrame {
public:
    StatusPanel(QWidget* parent, QString key) : QFrame(parent), key(std::move(key))
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }

    QString key;
    QString text;
    QIcon icon;
    int image = -1;

    QSize sizeHint() const override
    {
        // 20 pixels leave room for the icon of up to 16 pixels and the 4-pixel gap that paintEvent
        // puts after it.
        const int iconW = icon.isNull() ? 0 : 20;
        // The width is the text plus the icon room plus 12 pixels of padding. For example, text 80
        // pixels wide with an icon asks for 112, and the height is at least 20.
        return QSize(fontMetrics().horizontalAdvance(text) + iconW + 12,
                     qMax(fontMetrics().height() + 6, 20));
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        QRect r = contentsRect().adjusted(3, 0, -3, 0);
        if (!icon.isNull()) {
            // The icon is at most 16 pixels square, smaller in a shorter panel, and centred
            // vertically.
            const int s = qMin(16, r.height());
            icon.paint(&p, QRect(r.left(), r.top() + (r.height() - s) / 2, s, s));
            r.setLeft(r.left() + s + 4);
        }
        p.setPen(palette().color(QPalette::WindowText));
        // Text that does not fit the width left after the icon is cut with an ellipsis on the
        // right.
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    }
};

cStatusBar::cStatusBar(QWidget* parent)
    : WinControl(parent), m_bar(new QStatusBar(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setSizeGripEnabled(false);
}

int cStatusBar::AddPanel(int style, const QString& text, const QString& tip, int image, int minWidth,
                         bool spring, bool fitContents, int itemData, const QString& key)
{
    (void)style;
    (void)fitContents;
    (void)itemData;
    auto* panel = new StatusPanel(m_bar, key);
    panel->text = text;
    panel->image = image;
    panel->setToolTip(tip);
    // A negative minimum width becomes 0.
    panel->setMinimumWidth(qMax(0, minWidth));
    // This lets eventFilter see this panel's mouse releases.
    panel->installEventFilter(this);
    // A spring panel takes stretch 1 and shares the spare width; other panels keep their size
    // hint.
    m_bar->addWidget(panel, spring ? 1 : 0);
    m_panels.push_back(panel);
    // This sets the new panel's icon from the current list.
    refreshIcons();
    // The new panel is last, so its 1-based index is the count.
    return int(m_panels.size());
}

QWidget* cStatusBar::panel(int index) const
{
    return (index >= 1 && index <= PanelCount()) ? m_panels[size_t(index - 1)] : nullptr;
}

QString cStatusBar::PanelKey(int index) const
{
    return (index >= 1 && index <= PanelCount()) ? m_panels[size_t(index - 1)]->key : QString();
}

int cStatusBar::PanelIndex(const QString& key) const
{
    // The first panel with the key wins. The 0 returned when none has it makes each key-based
    // member do nothing.
    for (size_t i = 0; i < m_panels.size(); ++i)
        if (m_panels[i]->key == key)
            return int(i) + 1;
    return 0;
}

StatusPanel* cStatusBar::panelOf(const QString& key) const
{
    const int i = PanelIndex(key);
    return i ? m_panels[size_t(i - 1)] : nullptr;
}

QString cStatusBar::PanelText(const QString& key) const
{
    StatusPanel* p = panelOf(key);
    return p ? p->text : QString();
}

void cStatusBar::setPanelText(const QString& key, const QString& text)
{
    if (StatusPanel* p = panelOf(key)) {
        p->text = text;
        // The size hint depends on the text, so the layout is asked to recompute it.
        p->updateGeometry();
        p->update();
    }
}

int cStatusBar::PanelIcon(const QString& key) const
{
    StatusPanel* p = panelOf(key);
    return p ? p->image : -1;
}

void cStatusBar::setPanelIcon(const QString& key, int image)
{
    if (StatusPanel* p = panelOf(key)) {
        p->image = image;
        refreshIcons();
    }
}

void cStatusBar::setImageList(cImageList* images)
{
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images)
        connect(images, &cImageList::Changed, this, &cStatusBar::refreshIcons);
    refreshIcons();
}

void cStatusBar::refreshIcons()
{
    for (StatusPanel* p : m_panels) {
        // Without a list, every panel shows no icon but keeps its image index for a later list.
        p->icon = m_images ? m_images->Icon(p->image) : QIcon();
        p->updateGeometry();
        p->update();
    }
}

void cStatusBar::setBackColor(uint32_t oleColor)
{
    SetBackColor(m_bar, OleToColor(oleColor));
}

bool cStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < m_panels.size(); ++i) {
            // The watched object is matched against the panels to find the clicked one's index;
            // the position passed on is in that panel's pixels.
            if (m_panels[i] == watched) {
                auto* e = static_cast<QMouseEvent*>(event);
                const QPoint p = e->position().toPoint();
                emit PanelClick(int(i) + 1, MouseButtonCode(e->button()), p.x(), p.y());
                break;
            }
        }
    }
    return WinControl::eventFilter(watched, event);
}

} // namespace app
