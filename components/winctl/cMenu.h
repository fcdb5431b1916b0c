#pragma once
// A popup-menu object: items numbered from 1 in the order of adding, each
// with a caption, a key, an icon and a parent (0 = top level). An item that
// is the parent of others holds their submenu; ShowPopupMenu pops up the
// submenu that holds a given item. Choosing an item raises Click with its
// index.
//
//   int tools = m_cMenu->AddItem("Tools", "", 0, 0, -1, false, true, "Tools");
//   m_cMenu->AddItem("Audio CD Maker", "", 0, tools, 12, false, true, "Audio CD Maker");
//   connect(m_cMenu, &cMenu::Click, this, &frmMain::m_cMenu_Click);
//
// Keys are exact text and need not be unique; ItemIndex gives the first item
// with the key, 0 when none has it. Popups do not block: the Click arrives
// later from the event loop.
#include "components/winctl/StdFont.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace app {

class cImageList;

class cMenu : public QObject {
    Q_OBJECT
public:
    explicit cMenu(QObject* parent = nullptr);
    ~cMenu() override;

    // The window the popups belong to; ShowPopupMenu's points are in its twips.
    void setHWndOwner(QWidget* owner);
    QWidget* hWndOwner() const { return m_owner; }
    void setFont(const StdFont& font);
    StdFont Font() const { return m_font; }
    // The drawing style: true draws the flat, framed look.
    void setXPStyle(bool on);
    bool XPStyle() const { return m_xpStyle; }
    void setImageList(cImageList* images);

    // Caption "-" adds a separator. Returns the new item's index (0 when the
    // parent index names no item).
    int AddItem(const QString& caption, const QString& helpText, int itemData, int parentIndex,
                int iconIndex, bool checked, bool enabled, const QString& key);
    int Count() const { return int(m_items.size()); }
    int ItemIndex(const QString& key) const;
    QString ItemKey(int index) const;
    int ItemParent(int index) const;
    bool IsSeparator(int index) const;
    bool Checked(int index) const;
    void setChecked(int index, bool on);
    QString Caption(int index) const;
    void setCaption(int index, const QString& caption);
    bool Visible(int index) const;
    void setVisible(int index, bool on);
    bool Enabled(int index) const;
    void setEnabled(int index, bool on);

    // Pops up the submenu that holds itemIndex at (x, y), twips in the owner
    // window. The other values are accepted for the callers' sake. Returns 0.
    int ShowPopupMenu(int x, int y, int x2, int y2, int a, int b, bool flag, int itemIndex);
    // The same at (x, y) in screen pixels (the tray menu at the cursor).
    int ShowPopupMenuAt(int x, int y, int itemIndex, bool flag);

    // The submenu that holds an item (the top-level menu for top-level items).
    QMenu* menuOf(int itemIndex) const;
    QAction* action(int index) const;
    // The menu last popped up, while it is open; nullptr otherwise.
    QMenu* activePopup() const;
    // The screen point of the last popup (pixels).
    QPoint lastPopupPoint() const { return m_lastPoint; }

signals:
    void Click(int index);

private:
    struct Item {
        QString caption;
        QString key;
        int parent = 0;
        int icon = -1;
        bool checked = false;
        bool separator = false;
        QAction* action = nullptr;
        QMenu* submenu = nullptr;
    };
    QMenu* submenuOf(int parentIndex);
    void popup(QMenu* menu, const QPoint& globalPos);
    void applyLook(QMenu* menu) const;
    void refreshIcons();
    bool valid(int index) const { return index >= 1 && index <= Count(); }

    QMenu* m_root;
    QPointer<QWidget> m_owner;
    QPointer<cImageList> m_images;
    QPointer<QMenu> m_lastPopup;
    QPoint m_lastPoint;
    StdFont m_font;
    bool m_xpStyle = false;
    std::vector<Item> m_items;
};

} // namespace app
