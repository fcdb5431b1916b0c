#pragma once
// A tab strip over a page area. Tabs are numbered from 1 and carry keys;
// windows lay their page panels over the page area (ClientLeft .. 
// ClientHeight, twips in the tab control's parent) and show the page of the
// selected key in their TabClick handler.
//
//   cTabControl1->AddTab("Events        ", -1, -1, "Events");
//   cTabControl1->SelectTab("Log");
//   cTabControl1_TabClick(cTabControl1->TabIndex("Log"));
#include "components/winctl/WinControl.h"

#include <QPointer>
#include <QStringList>

class QTabBar;

namespace app {

class cImageList;

class cTabControl : public WinControl {
    Q_OBJECT
public:
    explicit cTabControl(QWidget* parent = nullptr);

    // image -1 for none; the third value is accepted and ignored.
    void AddTab(const QString& caption, int image = -1, int third = -1, const QString& key = QString());
    void ClearTabs();
    // Selects the tab of the key without raising TabClick.
    void SelectTab(const QString& key);
    int TabIndex(const QString& key) const; // 0 for no such key
    QString TabKey(int index) const;
    QString TabCaption(int index) const;
    int SelectedTab() const;                // 0 when there is no tab
    int TabCount() const;

    // The page area in twips, relative to the tab control's parent.
    int ClientLeft() const;
    int ClientTop() const;
    int ClientWidth() const;
    int ClientHeight() const;
    QRect clientRect() const; // the same in pixels

    void setImageList(cImageList* images);
    QTabBar* tabBar() const { return m_bar; }

signals:
    // The user selected a tab (mouse or keys).
    void TabClick(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshIcons();
    QRect paneRect() const;

    QTabBar* m_bar;
    QStringList m_keys;
    QList<int> m_images;
    QPointer<cImageList> m_imageList;
    bool m_quiet = false;
};

} // namespace app
