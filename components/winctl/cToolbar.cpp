/*
 * Builds the toolbar from QToolBar actions and keeps m_buttons in the same order as the bar, so an
 * entry's position plus one is its public index. Each non-separator entry owns a ToolbarButton.
 * Its clicks are mapped back to an index by searching m_buttons at click time, so indexes stay
 * right after later insertions. Icons come from the image list and are reapplied whenever it
 * changes, which also picks each button's text/icon layout. Key-based getters and setters go
 * through ButtonIndex and then button, so a missing key or a separator's key reads as unchecked
 * and disabled and ignores setters.
 */
#include "components/winctl/cToolbar.h"

#include "components/platform/Twips.h"
#include "components/winctl/cImageList.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace app {
namespace {

// A tool button whose arrow part reports a drop-down click instead of
// opening a menu of its own.
class ToolbarButton : public QToolButton {
public:
    ToolbarButton(QWidget* parent, bool dropDown)
        : QToolButton(parent)
    {
        if (dropDown) {
            // An empty menu makes the style draw the arrow part.
            setMenu(new QMenu(this));
            // This mode splits the button into a main part and an arrow part; arrowRect asks the
            // style where that arrow part is.
            setPopupMode(QToolButton::MenuButtonPopup);
        }
    }

    void setOnDropDown(std::function<void()> f) { m_onDropDown = std::move(f); }

    QRect arrowRect() const
    {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        return style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a left press inside the arrow part is taken over; it is accepted and not passed on,
        // so the empty menu never opens and the main part does not press.
        if (menu() && e->button() == Qt::LeftButton && arrowRect().contains(e->position().toPoint())) {
            e->accept();
            if (m_onDropDown)
                m_onDropDown();
            return;
        }
        QToolButton::mousePressEvent(e);
    }

private:
    std::function<void()> m_onDropDown;
};

} // namespace

cToolbar::cToolbar(QWidget* parent)
    : WinControl(parent), m_bar(new QToolBar(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setIconSize(QSize(16, 16));
}

void cToolbar::CreateToolbar(int buttonSize, bool flag1, bool flag2, bool flag3)
{
    (void)flag1;
    (void)flag2;
    (void)flag3;
    // Zero or a negative size keeps the current icon size.
    if (buttonSize > 0)
        m_bar->setIconSize(QSize(buttonSize, buttonSize));
}

void cToolbar::SetImageList(cImageList* images)
{
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images)
        connect(images, &cImageList::Changed, this, &cToolbar::refreshIcons);
    refreshIcons();
}

void cToolbar::AddButton(const QString& tip, int image, const QString& keyBefore, int width,
                         const QString& caption, int style, const QString& key)
{
    // Appends by default; a keyBefore that matches no button also appends.
    size_t pos = m_buttons.size();
    if (!keyBefore.isEmpty()) {
        const int before = ButtonIndex(keyBefore);
        if (before > 0)
            pos = size_t(before - 1);
    }
    // Null when appending, which selects addSeparator/addWidget below.
    QAction* beforeAction = pos < m_buttons.size() ? m_buttons[pos].action : nullptr;

    Entry e;
    e.key = key;
    e.image = image;
    e.style = style;
    // Separators get no button, so button() returns nullptr for them and refreshIcons skips them.
    if (style == tbrSeparator) {
        e.action = beforeAction ? m_bar->insertSeparator(beforeAction) : m_bar->addSeparator();
    } else {
        auto* b = new ToolbarButton(m_bar, style == tbrDropDown);
        e.button = b;
        b->setToolTip(tip);
        b->setText(caption);
        b->setAutoRaise(true);
        b->setCheckable(style == tbrCheck);
        b->setIconSize(m_bar->iconSize());
        if (width > 0)
            b->setFixedWidth(width);
        // Keeps this button's icon size in step with later CreateToolbar calls.
        connect(m_bar, &QToolBar::iconSizeChanged, b, &QToolButton::setIconSize);
        connect(b, &QToolButton::clicked, this, [this, b] {
            // The index is looked up at click time rather than captured, because an insertion
            // before this button shifts its number.
            const int index = indexOfButton(b);
            if (index > 0)
                emit ButtonClick(index);
        });
        b->setOnDropDown([this, b] {
            const int index = indexOfButton(b);
            if (index > 0)
                emit DropDownClick(index);
        });
        e.action = beforeAction ? m_bar->insertWidget(beforeAction, b) : m_bar->addWidget(b);
    }
    // The entry goes at the same position as its action in the bar; e.g. with three buttons and
    // keyBefore naming the second, pos is 1 and the new button becomes index 2.
    m_buttons.insert(m_buttons.begin() + std::ptrdiff_t(pos), e);
    refreshIcons();
}

int cToolbar::indexOfButton(const QToolButton* button) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].button == button)
            return int(i) + 1;
    return 0;
}

void cToolbar::refreshIcons()
{
    for (Entry& e : m_buttons) {
        if (!e.button)
            continue;
        // An image number the list does not hold is treated like no image.
        const bool hasIcon = m_images && m_images->HasImage(e.image);
        e.button->setIcon(hasIcon ? m_images->Icon(e.image) : QIcon());
        // With no icon the caption is all that shows; an icon with an empty caption shows alone;
        // otherwise both appear side by side.
        if (!hasIcon)
            e.button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else if (e.button->text().isEmpty())
            e.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else
            e.button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
}

QString cToolbar::ButtonKey(int index) const
{
    return (index >= 1 && index <= ButtonCount()) ? m_buttons[size_t(index - 1)].key : QString();
}

int cToolbar::ButtonIndex(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    // With duplicate keys the first in bar order wins.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].key == key)
            return int(i) + 1;
    return 0;
}

QToolButton* cToolbar::button(int index) const
{
    return (index >= 1 && index <= ButtonCount()) ? m_buttons[size_t(index - 1)].button : nullptr;
}

bool cToolbar::ButtonChecked(const QString& key) const
{
    QToolButton* b = button(ButtonIndex(key));
    return b && b->isChecked();
}

void cToolbar::setButtonChecked(const QString& key, bool on)
{
    // Only check-style buttons accept a checked state; others ignore the call.
    if (QToolButton* b = button(ButtonIndex(key)); b && b->isCheckable())
        b->setChecked(on);
}

bool cToolbar::ButtonEnabled(const QString& key) const
{
    QToolButton* b = button(ButtonIndex(key));
    return b && b->isEnabled();
}

void cToolbar::setButtonEnabled(const QString& key, bool on)
{
    if (QToolButton* b = button(ButtonIndex(key)))
        b->setEnabled(on);
}

int cToolbar::ButtonStyle(int index) const
{
    // -1 for an index out of range; a separator reports its style like any button.
    return (index >= 1 && index <= ButtonCount()) ? m_buttons[size_t(index - 1)].style : -1;
}

QString cToolbar::ButtonCaption(int index) const
{
    QToolButton* b = button(index);
    return b ? b->text() : QString();
}

void cToolbar::GetDropDownPosition(int index, int& x, int& y) const
{
    QToolButton* b = button(index);
    // For a bad index or a separator, x and y are left as the caller passed them.
    if (!b)
        return;
    // Under the arrow of a drop-down button, else under the button.
    int left = 0;
    // Only drop-down buttons have a menu set, so x starts at the arrow's left edge for them and at
    // the button's left edge otherwise.
    if (const auto* drop = dynamic_cast<const ToolbarButton*>(b); drop && drop->menu())
        left = drop->arrowRect().left();
    // The button's height puts the point at its bottom edge, then it is mapped into the top-level
    // window's coordinates.
    const QPoint p = b->mapTo(b->window(), QPoint(left, b->height()));
    x = PixelsToTwips(p.x());
    y = PixelsToTwips(p.y());
}

} // namespace app
