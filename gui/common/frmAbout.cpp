/*
 * Builds and runs the about window. The constructor creates every widget at a fixed pixel size
 * derived from twips and places the title strip, the tab strip and the bottom band with OK.
 * Form_Load then fills the texts from the program's identity globals and gives the tab its image
 * list. Because the page's position depends on the tab control's client area, it places the page
 * only after the tab is added, and then stacks the labels on it. Each link label calls one of the
 * window's Click handlers, which opens a web page through ShellOpen; OK unloads the window.
 */
#include "gui/common/frmAbout.h"

#include "components/platform/OleColor.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cTabControl.h"
#include "base/common/AppIdentity.h"
#include "base/settings/TitleColours.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

namespace app {
namespace {

// The picture index the single tab shows. The fallback image list stores the program icon under
// this same index, so AddTab uses 18 whether or not imgMenu was set.
constexpr int kAboutImage = 18;

// A label that looks and acts like a link: blue, underlined, a hand cursor,
// and a click handler.
class LinkLabel : public QLabel {
public:
    // onClick may be empty, in which case a click only reaches the base label.
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        SetForeColor(this, QColor(0, 0, 255));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click fires only on a left-button release inside the label while it is enabled, so
        // pressing and then dragging off the label cancels it. The base handler runs in every case
        // afterwards.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled()
            && m_onClick)
            m_onClick();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

QLabel* makeLabel(const QString& text, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QRect px(int left, int top, int width, int height) { return QRect(left, top, width, height); }

} // namespace

QString AboutDeveloperAddress() { return QStringLiteral("https://components.orlunde.example.com/"); }

QString AboutBrandAddress() { return QStringLiteral("https://www.orlunde.example.com"); }

frmAbout::frmAbout(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Fixed border and no buttons on the title bar: "OK" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCaption(QStringLiteral("About"));
    setStartCentredOnScreen(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // The client size in pixels is the twips size less a fixed pixel margin. setFixedSize stops
    // the user from resizing, so all geometry below can use w and h as constants.
    const int w = TwipsToPixels(5820) - 6;
    const int h = TwipsToPixels(5055) - 28;
    setFixedSize(w, h);

    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setGeometry(0, 0, w, TwipsToPixels(375));
    picTitle->setAutoFillBackground(true);
    lblTitle = makeLabel(QString(), picTitle, QStringLiteral("lblTitle"));
    lblTitle->setFont(titleFont);
    lblTitle->setGeometry(8, 0, w - 16, picTitle->height());

    cTabControl1 = new cTabControl(this);
    cTabControl1->setObjectName(QStringLiteral("cTabControl1"));
    // The tab strip fills the space from 8 pixels below the title strip down to 52 pixels above
    // the bottom, leaving that band for the brand lines and OK.
    cTabControl1->setGeometry(px(8, picTitle->height() + 8, w - 16, h - picTitle->height() - 8 - 52));

    picAbout = new QWidget(this);
    picAbout->setObjectName(QStringLiteral("picAbout"));
    SetBackColor(picAbout, QColor(Qt::white));

    lblAppName = makeLabel(QString(), picAbout, QStringLiteral("lblAppName"));
    lblAppName->setFont(titleFont);
    lblDesc = makeLabel(QString(), picAbout, QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSite = new LinkLabel(QString(), picAbout, [this] { lblSite_Click(); });
    lblSite->setObjectName(QStringLiteral("lblSite"));
    lblHomePage = new LinkLabel(QString(), picAbout, [this] { lblHomePage_Click(); });
    lblHomePage->setObjectName(QStringLiteral("lblHomePage"));
    lblSupport = new LinkLabel(QStringLiteral("Support"), picAbout, [this] { lblSupport_Click(); });
    lblSupport->setObjectName(QStringLiteral("lblSupport"));
    lblDeveloper = new LinkLabel(QStringLiteral("Developer? - Click here for this product ActiveX"), picAbout,
                                 [this] { lblDeveloper_Click(); });
    lblDeveloper->setObjectName(QStringLiteral("lblDeveloper"));
    lblProducts = new LinkLabel(QStringLiteral("More Products..."), picAbout, [this] { lblProducts_Click(); });
    lblProducts->setObjectName(QStringLiteral("lblProducts"));
    lblVersionInside = makeLabel(QStringLiteral("Inside version:"), picAbout, QStringLiteral("lblVersionInside"));
    QFont bold = font;
    bold.setBold(true);
    lblVersionInside->setFont(bold);
    SetForeColor(lblVersionInside, QColor(192, 192, 192));

    lblOrlunde = makeLabel(QStringLiteral("Trevanto is a product of Orlunde"), this, QStringLiteral("lblOrlunde"));
    QFont boldItalic = bold;
    boldItalic.setItalic(true);
    lblOrlunde->setFont(boldItalic);
    lblOrlundeAddress = makeLabel(AboutBrandAddress(), this, QStringLiteral("lblOrlundeAddress"));
    lblOrlundeAddress->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);

    // The brand lines at the left of the bottom band, OK at its right.
    const int okWidth = TwipsToPixels(1215);
    // The brand lines end at w - 24 - okWidth and OK starts at w - 8 - okWidth, so a 16-pixel gap
    // separates them. OK sits 8 pixels from the right and bottom edges.
    lblOrlunde->setGeometry(12, h - 44, w - 36 - okWidth, 18);
    lblOrlundeAddress->setGeometry(12, h - 26, w - 36 - okWidth, 18);
    cmdOK->setGeometry(w - 8 - okWidth, h - 8 - 28, okWidth, 28);

    connect(cTabControl1, &cTabControl::TabClick, this, &frmAbout::cTabControl1_TabClick);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
}

void frmAbout::Form_Load()
{
    SetFormIcon(this, QStringLiteral("AAA"), true);
    CentreOnScreen();
    ApplySkin();
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(AppTitleColor()), uint32_t(AppTitleTextColor()));

    // The same name-and-version text feeds the page heading, the title strip and the home-page
    // link.
    const QString nameAndVersion = g_sProductName + QStringLiteral(" ") + g_sVersion;
    lblAppName->setText(nameAndVersion);
    lblTitle->setText(nameAndVersion);
    lblHomePage->setText(nameAndVersion + QStringLiteral(" - Home Page"));
    lblSite->setText(g_sWebSite);
    lblVersionInside->setText(QStringLiteral("Inside version:") + QStringLiteral(" ") + g_sFullVersion);
    lblDesc->setText(g_sDescription);

    // imgMenu is a QPointer, so it reads null when it was never set or its list has been
    // destroyed. In that case the window makes its own list, parented to itself, holding only the
    // program icon.
    cImageList* images = imgMenu.data();
    if (!images) {
        m_ownImages = new cImageList(this);
        m_ownImages->SetImage(kAboutImage, ApplicationIcon());
        images = m_ownImages;
    }
    cTabControl1->setImageList(images);
    // Clearing first keeps a repeated load from adding a second About tab.
    cTabControl1->ClearTabs();
    cTabControl1->AddTab(QStringLiteral("About   "), kAboutImage, -1, QStringLiteral("About"));

    // The page over the tab strip's page area.
    picAbout->setGeometry(TwipsToPixels(cTabControl1->ClientLeft() - 50), TwipsToPixels(cTabControl1->ClientTop()),
                          TwipsToPixels(cTabControl1->ClientWidth() + 50),
                          TwipsToPixels(cTabControl1->ClientHeight()));
    // The client values are twips and are converted here. The page starts 50 twips left of the
    // client area and is 50 twips wider, then is raised above the tab control so it covers it.
    picAbout->raise();

    // The labels one below the other.
    const int pageWidth = picAbout->width();
    const int fullWidth = pageWidth - 24;
    int y = 8;
    // Each call puts the label at the running y, 12 pixels from the left, and advances y by its
    // height plus the gap. For example, lblAppName lands at y = 8, lblDesc at 8 + 20 + 2 = 30, and
    // lblSite at 30 + 34 + 8 = 72.
    auto stack = [&](QLabel* label, int height, int gapAfter) {
        label->setGeometry(12, y, fullWidth, height);
        y += height + gapAfter;
    };
    stack(lblAppName, 20, 2);
    stack(lblDesc, 34, 8);
    stack(lblSite, 17, 1);
    stack(lblHomePage, 17, 1);
    stack(lblSupport, 17, 1);
    stack(lblDeveloper, 17, 1);
    stack(lblProducts, 17, 8);
    stack(lblVersionInside, 17, 0);
    // A link reacts on its text only, not on the blank beside it.
    for (QLabel* link : {lblSite, lblHomePage, lblSupport, lblDeveloper, lblProducts})
        link->setFixedWidth(qMin(link->sizeHint().width(), fullWidth));

    // The pages are hidden, then the About page shown.
    picAbout->setVisible(false);
    picAbout->setVisible(true);
}

// The index is ignored; the selected tab's key decides. The page is hidden first and shown again
// only when that key is "About", so any other tab leaves it hidden.
void frmAbout::cTabControl1_TabClick(int lTab)
{
    (void)lTab;
    picAbout->setVisible(false);
    if (cTabControl1->TabKey(cTabControl1->SelectedTab()) == QLatin1String("About"))
        picAbout->setVisible(true);
}

void frmAbout::lblSite_Click() { ShellOpen(this, g_sWebSite); }
void frmAbout::lblHomePage_Click() { ShellOpen(this, g_sHomePage); }
void frmAbout::lblSupport_Click() { ShellOpen(this, g_sSupportPage); }
void frmAbout::lblDeveloper_Click() { ShellOpen(this, AboutDeveloperAddress()); }
// The products page is the web-site address with "/products.html" appended, so it follows whatever
// g_sWebSite holds.
void frmAbout::lblProducts_Click() { ShellOpen(this, g_sWebSite + QStringLiteral("/products.html")); }

void frmAbout::cmdOK_Click() { Unload(); }

} // namespace app
