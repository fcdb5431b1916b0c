#pragma once
// The about window: product name and version, the one-line description,
// the full version and links to the maker's web pages, opened through the
// desktop (ShellOpen, components/platform/ShellOpen.h). It opens in the
// centre of the screen, also when it has an owner.
//
//   frmAbout about(mainWindow);
//   about.imgMenu = mainWindowMenuImages;   // optional: the tab's picture
//   about.ShowModal();                      // "OK" closes it
#include "components/platform/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace app {

class cImageList;
class cTabControl;

// The fixed addresses of the about window.
QString AboutDeveloperAddress();   // the maker's component site (lblDeveloper)
QString AboutBrandAddress();       // the brand's address shown greyed (lblOrlundeAddress)

class frmAbout : public Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    // The menu image list of the main window, whose picture 18 the tab
    // shows; set before the window loads. Without it the tab shows the
    // program's icon.
    QPointer<cImageList> imgMenu;

    void cTabControl1_TabClick(int lTab);

    QWidget* picTitle;
    QLabel* lblTitle;
    cTabControl* cTabControl1;
    QWidget* picAbout;
    QLabel* lblAppName;
    QLabel* lblDesc;
    QLabel* lblSite;
    QLabel* lblHomePage;
    QLabel* lblSupport;
    QLabel* lblDeveloper;
    QLabel* lblProducts;
    QLabel* lblVersionInside;
    QLabel* lblOrlunde;
    QLabel* lblOrlundeAddress;
    QPushButton* cmdOK;

    void lblSite_Click();
    void lblHomePage_Click();
    void lblSupport_Click();
    void lblDeveloper_Click();
    void lblProducts_Click();
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    cImageList* m_ownImages = nullptr;
};

} // namespace app
