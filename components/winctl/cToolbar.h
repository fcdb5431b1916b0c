#pragma once
// A bar of buttons numbered from 1 in the order of adding (separators count),
// each with an optional key. Styles: 0 normal, 1 separator, 2 check button,
// 8 button with a drop-down arrow.
//
//   tlbrTop->CreateToolbar(16, false, true, true);
//   tlbrTop->SetImageList(imgGeneral);
//   tlbrTop->AddButton("Tools", 5, QString(), 0, "Tools", cToolbar::tbrDropDown, "Tools");
//   connect(tlbrTop, &cToolbar::ButtonClick, this, &frmMain::tlbrTop_ButtonClick);
#include "components/winctl/WinControl.h"

#include <QPointer>
#include <vector>

class QAction;
class QToolBar;
class QToolButton;

namespace app {

class cImageList;

class cToolbar : public WinControl {
    Q_OBJECT
public:
    enum { tbrNormal = 0, tbrSeparator = 1, tbrCheck = 2, tbrDropDown = 8 };

    explicit cToolbar(QWidget* parent = nullptr);

    // Button size in pixels; the three flags are accepted for the callers'
    // sake and change nothing.
    void CreateToolbar(int buttonSize, bool flag1, bool flag2, bool flag3);
    void SetImageList(cImageList* images);

    // keyBefore empty: the button goes last; else before the button with
    // that key. width 0: as wide as its content.
    void AddButton(const QString& tip, int image, const QString& keyBefore, int width,
                   const QString& caption, int style, const QString& key = QString());

    int ButtonCount() const { return int(m_buttons.size()); }
    QString ButtonKey(int index) const;       // empty for no such button
    int ButtonIndex(const QString& key) const; // 0 for no such key
    bool ButtonChecked(const QString& key) const;
    void setButtonChecked(const QString& key, bool on);
    bool ButtonEnabled(const QString& key) const;
    void setButtonEnabled(const QString& key, bool on);
    int ButtonStyle(int index) const;
    QString ButtonCaption(int index) const;

    // The point at which the button's drop-down menu opens: under its arrow
    // (under the button when it has none), in twips relative to the
    // toolbar's window (what cMenu::ShowPopupMenu takes).
    void GetDropDownPosition(int index, int& x, int& y) const;

    QToolBar* toolBar() const { return m_bar; }
    // The button widget at an index; nullptr for a separator or no button.
    QToolButton* button(int index) const;

signals:
    void ButtonClick(int index);
    void DropDownClick(int index);

private:
    struct Entry {
        QAction* action = nullptr;
        QToolButton* button = nullptr;
        QString key;
        int image = -1;
        int style = 0;
    };
    int indexOfButton(const QToolButton* button) const;
    void refreshIcons();

    QToolBar* m_bar;
    QPointer<cImageList> m_images;
    std::vector<Entry> m_buttons;
};

} // namespace app
