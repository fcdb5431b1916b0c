/*
 * Builds popup menus from QActions held in a flat item vector, whose 1-based positions are the
 * indexes callers use. Each item records its parent index. The first child added under an item
 * makes submenuOf create a QMenu for it and attach that menu to the parent's action, so a holder
 * opens its submenu instead of raising Click. The font, the flat style sheet and the image-list
 * icons are pushed onto the root and each submenu whenever they change. Popups go through popup,
 * which hides a different menu still open and remembers the menu and point for activePopup and
 * lastPopupPoint.
 */
#include "components/winctl/cMenu.h"

#include "components/platform/Twips.h"
#include "components/winctl/cImageList.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace app {
namespace {

// This sheet is used while XPStyle is on; the palette roles make it follow the current colours.
const char* kXPSheet =
    "QMenu { background: palette(base); border: 1px solid palette(mid); padding: 2px; }"
    "QMenu::item { padding: 4px 24px 4px 28px; }"
    "QMenu::item:selected { background: palette(highlight); color: palette(highlighted-text);"
    " border: 1px solid palette(dark); }"
    "QMenu::separator { height: 1px; background: palette(mid); margin: 3px 6px; }";

} // namespace

cMenu::cMenu(QObject* parent)
    : QObject(parent), m_root(new QMenu)
{
    // m_root has no Qt parent, so it lives exactly as long as this object through the destructor.
    applyLook(m_root);
}

cMenu::~cMenu()
{
    delete m_root; // the submenus are its children
}

void cMenu::setHWndOwner(QWidget* owner) { m_owner = owner; }

void cMenu::applyLook(QMenu* menu) const
{
    menu->setFont(m_font.toQFont());
    // An empty sheet drops the flat look and returns the menu to the platform style.
    menu->setStyleSheet(m_xpStyle ? QString::fromLatin1(kXPSheet) : QString());
}

void cMenu::setFont(const StdFont& font)
{
    m_font = font;
    applyLook(m_root);
    // Only items that hold children have a submenu, so only those need the new look.
    for (const Item& i : m_items)
        if (i.submenu)
            applyLook(i.submenu);
}

void cMenu::setXPStyle(bool on)
{
    if (on == m_xpStyle)
        return;
    m_xpStyle = on;
    // This reapplies font and sheet together, since applyLook sets both.
    setFont(m_font);
}

void cMenu::setImageList(cImageList* images)
{
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images)
        connect(images, &cImageList::Changed, this, &cMenu::refreshIcons);
    refreshIcons();
}

void cMenu::refreshIcons()
{
    for (const Item& i : m_items)
        if (!i.separator)
            i.action->setIcon(m_images ? m_images->Icon(i.icon) : QIcon());
}

QMenu* cMenu::submenuOf(int parentIndex)
{
    // Parent index 0 means the top-level menu.
    if (parentIndex == 0)
        return m_root;
    Item& p = m_items[size_t(parentIndex - 1)];
    if (!p.submenu) {
        // Parenting to m_root means deleting the root in the destructor also removes this submenu.
        p.submenu = new QMenu(m_root);
        applyLook(p.submenu);
        p.action->setMenu(p.submenu);
    }
    return p.submenu;
}

int cMenu::AddItem(const QString& caption, const QString& helpText, int itemData, int parentIndex,
                   int iconIndex, bool checked, bool enabled, const QString& key)
{
    (void)itemData;
    // A parent that names no item, or names a separator, is rejected: nothing is added and 0 is
    // returned.
    if (parentIndex != 0 && (!valid(parentIndex) || m_items[size_t(parentIndex - 1)].separator))
        return 0;
    QMenu* menu = submenuOf(parentIndex);
    Item item;
    item.caption = caption;
    item.key = key;
    item.parent = parentIndex;
    item.icon = iconIndex;
    item.checked = checked;
    item.separator = caption == QLatin1String("-");
    // A separator draws no text (a style would show "-" beside its line).
    item.action = new QAction(item.separator ? QString() : caption, menu);
    item.action->setStatusTip(helpText);
    if (item.separator) {
        item.action->setSeparator(true);
    } else {
        // Only items added checked are checkable; setChecked makes other items checkable the first
        // time they are checked.
        item.action->setCheckable(checked);
        item.action->setChecked(checked);
        item.action->setEnabled(enabled);
        if (m_images)
            item.action->setIcon(m_images->Icon(iconIndex));
    }
    menu->addAction(item.action);
    m_items.push_back(item);
    // The new item is last, so its index equals the new count. The lambda captures this number
    // rather than a reference, because later push_backs can move the items.
    const int index = Count();
    if (!item.separator) {
        connect(item.action, &QAction::triggered, this, [this, index] {
            Item& it = m_items[size_t(index - 1)];
            if (it.submenu)
                return; // a holder opens its submenu
            // The check mark is the handler's business, not the click's.
            it.action->setChecked(it.checked);
            emit Click(index);
        });
    }
    return index;
}

int cMenu::ItemIndex(const QString& key) const
{
    // This is a linear scan, so with duplicate keys the earliest item wins.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].key == key)
            return int(i) + 1;
    return 0;
}

QString cMenu::ItemKey(int index) const
{
    return valid(index) ? m_items[size_t(index - 1)].key : QString();
}

int cMenu::ItemParent(int index) const
{
    return valid(index) ? m_items[size_t(index - 1)].parent : 0;
}

bool cMenu::IsSeparator(int index) const
{
    return valid(index) && m_items[size_t(index - 1)].separator;
}

bool cMenu::Checked(int index) const
{
    return valid(index) && m_items[size_t(index - 1)].checked;
}

void cMenu::setChecked(int index, bool on)
{
    if (!valid(index) || m_items[size_t(index - 1)].separator)
        return;
    Item& it = m_items[size_t(index - 1)];
    it.checked = on;
    // Turning a check off leaves the action checkable but unchecked.
    if (on)
        it.action->setCheckable(true);
    it.action->setChecked(on);
}

QString cMenu::Caption(int index) const
{
    return valid(index) ? m_items[size_t(index - 1)].caption : QString();
}

void cMenu::setCaption(int index, const QString& caption)
{
    if (!valid(index))
        return;
    Item& it = m_items[size_t(index - 1)];
    it.caption = caption;
    it.action->setText(caption);
}

bool cMenu::Visible(int index) const
{
    return valid(index) && m_items[size_t(index - 1)].action->isVisible();
}

void cMenu::setVisible(int index, bool on)
{
    if (valid(index))
        m_items[size_t(index - 1)].action->setVisible(on);
}

bool cMenu::Enabled(int index) const
{
    return valid(index) && m_items[size_t(index - 1)].action->isEnabled();
}

void cMenu::setEnabled(int index, bool on)
{
    if (valid(index))
        m_items[size_t(index - 1)].action->setEnabled(on);
}

QMenu* cMenu::menuOf(int itemIndex) const
{
    if (!valid(itemIndex))
        return nullptr;
    const int parent = m_items[size_t(itemIndex - 1)].parent;
    // An item with a nonzero parent always has a submenu to return, since submenuOf created it
    // when the first child was added.
    return parent == 0 ? m_root : m_items[size_t(parent - 1)].submenu;
}

QAction* cMenu::action(int index) const
{
    return valid(index) ? m_items[size_t(index - 1)].action : nullptr;
}

QMenu* cMenu::activePopup() const
{
    // The QPointer clears itself if the menu is deleted, and a hidden menu counts as closed.
    return (m_lastPopup && m_lastPopup->isVisible()) ? m_lastPopup.data() : nullptr;
}

void cMenu::popup(QMenu* menu, const QPoint& globalPos)
{
    if (!menu)
        return;
    // Only one popup stays open at a time; popping up the same menu again skips the hide.
    if (m_lastPopup && m_lastPopup != menu)
        m_lastPopup->hide();
    m_lastPopup = menu;
    m_lastPoint = globalPos;
    menu->popup(globalPos);
}

int cMenu::ShowPopupMenu(int x, int y, int x2, int y2, int a, int b, bool flag, int itemIndex)
{
    (void)x2;
    (void)y2;
    (void)a;
    (void)b;
    (void)flag;
    const QPoint local(TwipsToPixels(x), TwipsToPixels(y));
    // x and y arrive in twips and become pixels relative to the owner's top-level window, then
    // screen points. With no owner, the pixels are taken as screen coordinates.
    const QPoint global = m_owner ? m_owner->window()->mapToGlobal(local) : local;
    // An invalid itemIndex gives a null menu, which popup ignores.
    popup(menuOf(itemIndex), global);
    return 0;
}

int cMenu::ShowPopupMenuAt(int x, int y, int itemIndex, bool flag)
{
    (void)flag;
    // The point is already in screen pixels, so it is used as it is.
    popup(menuOf(itemIndex), QPoint(x, y));
    return 0;
}

} // namespace app
