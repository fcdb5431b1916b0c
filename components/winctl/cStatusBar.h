#pragma once
// A status bar of keyed panels, numbered from 1 in the order of adding.
//
//   cStatusBar1->AddPanel(0, "", "", -1, 180, false, false, 0, "Items List Properties");
//   cStatusBar1->setPanelText("Main", "Ready.");
#include "components/winctl/WinControl.h"

#include <QPointer>
#include <vector>

class QStatusBar;

namespace app {

class cImageList;
class StatusPanel;

class cStatusBar : public WinControl {
    Q_OBJECT
public:
    explicit cStatusBar(QWidget* parent = nullptr);

    // style, itemData and fitContents are accepted and ignored; minWidth in
    // pixels; a spring panel takes the width left over. Returns the index.
    int AddPanel(int style, const QString& text, const QString& tip, int image, int minWidth,
                 bool spring, bool fitContents, int itemData, const QString& key);
    int PanelCount() const { return int(m_panels.size()); }
    QString PanelKey(int index) const;
    int PanelIndex(const QString& key) const; // 0 for no such key
    QString PanelText(const QString& key) const;
    void setPanelText(const QString& key, const QString& text);
    int PanelIcon(const QString& key) const;
    void setPanelIcon(const QString& key, int image);
    void setImageList(cImageList* images);
    void setBackColor(uint32_t oleColor);

    QStatusBar* statusBar() const { return m_bar; }
    // The panel widget at an index (for tests and placement).
    QWidget* panel(int index) const;

signals:
    // Panel index, then the mouse button and the point in the panel (pixels).
    void PanelClick(int panel, int button, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshIcons();
    StatusPanel* panelOf(const QString& key) const;

    QStatusBar* m_bar;
    QPointer<cImageList> m_images;
    std::vector<StatusPanel*> m_panels;
};

} // namespace app
