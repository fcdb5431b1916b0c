/*
 * Lays a QTabBar across the top of the widget and paints a tab-widget frame below it as the page
 * area. The inner rectangle of that frame is reported in twips relative to the parent. Tab keys
 * and image numbers sit in two lists parallel to the bar's tabs, so list entry i belongs to tab
 * i+1. m_quiet is raised around every change made by code, so only a user's selection emits
 * TabClick.
 */
#include "components/winctl/cTabControl.h"

#include "components/platform/Twips.h"
#include "components/winctl/cImageList.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace app {

cTabControl::cTabControl(QWidget* parent)
    : WinControl(parent), m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // The bar reports -1 when no tab is current; otherwise its 0-based index becomes the
        // 1-based tab number.
        if (!m_quiet && index >= 0)
            emit TabClick(index + 1);
    });
}

void cTabControl::AddTab(const QString& caption, int image, int third, const QString& key)
{
    (void)third;
    // Adding the first tab makes it current, which would otherwise be reported as a TabClick.
    m_quiet = true;
    m_bar->addTab(caption);
    m_quiet = false;
    m_keys << key;
    m_images << image;
    refreshIcons();
    // A null event only re-lays the bar to its new size hint, without passing anything to the base
    // class.
    resizeEvent(nullptr);
}

void cTabControl::ClearTabs()
{
    m_quiet = true;
    while (m_bar->count() > 0)
        m_bar->removeTab(m_bar->count() - 1);
    m_quiet = false;
    m_keys.clear();
    m_images.clear();
}

void cTabControl::SelectTab(const QString& key)
{
    const int index = TabIndex(key);
    if (index == 0)
        return;
    m_quiet = true;
    m_bar->setCurrentIndex(index - 1);
    m_quiet = false;
}

int cTabControl::TabIndex(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    // A missing key gives indexOf -1 and so 0; with duplicate keys the first tab wins.
    return int(m_keys.indexOf(key)) + 1;
}

QString cTabControl::TabKey(int index) const
{
    return (index >= 1 && index <= m_keys.size()) ? m_keys[index - 1] : QString();
}

QString cTabControl::TabCaption(int index) const
{
    return (index >= 1 && index <= m_bar->count()) ? m_bar->tabText(index - 1) : QString();
}

int cTabControl::SelectedTab() const { return m_bar->currentIndex() + 1; }

int cTabControl::TabCount() const { return m_bar->count(); }

QRect cTabControl::paneRect() const
{
    const int top = m_bar->sizeHint().height();
    // The pane starts one pixel above the bar's bottom so the frame meets the tabs; its height
    // clamps to 0 when the control is shorter than the bar.
    return QRect(0, top - 1, width(), qMax(0, height() - top + 1));
}

QRect cTabControl::clientRect() const
{
    // Inset 3 pixels inside the frame, then moved from this widget's coordinates into the
    // parent's.
    const QRect pane = paneRect().adjusted(3, 3, -3, -3);
    return QRect(mapToParent(pane.topLeft()), pane.size());
}

int cTabControl::ClientLeft() const { return PixelsToTwips(clientRect().x()); }
int cTabControl::ClientTop() const { return PixelsToTwips(clientRect().y()); }
int cTabControl::ClientWidth() const { return PixelsToTwips(clientRect().width()); }
int cTabControl::ClientHeight() const { return PixelsToTwips(clientRect().height()); }

void cTabControl::setImageList(cImageList* images)
{
    if (m_imageList)
        disconnect(m_imageList, nullptr, this, nullptr);
    m_imageList = images;
    if (images) {
        connect(images, &cImageList::Changed, this, &cTabControl::refreshIcons);
        m_bar->setIconSize(images->IconSize());
    }
    refreshIcons();
}

void cTabControl::refreshIcons()
{
    // Stops at the shorter of the tab count and image list; with no image list every tab's icon is
    // cleared.
    for (int i = 0; i < m_bar->count() && i < m_images.size(); ++i)
        m_bar->setTabIcon(i, m_imageList ? m_imageList->Icon(m_images[i]) : QIcon());
}

void cTabControl::resizeEvent(QResizeEvent* event)
{
    if (event)
        WinControl::resizeEvent(event);
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void cTabControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = paneRect();
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_bar->sizeHint();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

} // namespace app
