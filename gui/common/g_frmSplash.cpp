/*
 * Shows a borderless, initially invisible splash window with the product title, full version and
 * one status line. Form_Load fills the texts, sets opacity 0, applies g_sAppBackColor when it
 * parses, and registers a status sink that forwards SetSplashStatus text to setStatus through a
 * QPointer. Form_Unload and the destructor both clear the sink, so status calls after the window
 * is gone reach nothing. FadeIn raises the opacity while running events, and a double-click
 * unloads the window, which ends FadeIn at its next check.
 */
#include "gui/common/g_frmSplash.h"

#include "components/platform/OleColor.h"
#include "components/platform/Shape.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "base/common/AppIdentity.h"
#include "base/common/SplashStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>

namespace app {
namespace {

// The fore colour of all three labels, in the form OleToColor converts.
constexpr uint32_t kLabelColor = 0x404040;

// Labels are sized to their text once here; any later text change needs adjustSize again, as
// Form_Load and setStatus do. A translucent, unfilled background lets the window's colour show
// through.
QLabel* makeLabel(QWidget* parent, const QString& text, const QString& family, double points, bool bold)
{
    auto* label = new QLabel(text, parent);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    SetForeColor(label, OleToColor(kLabelColor));
    label->adjustSize();
    return label;
}

void place(QWidget* w, int leftTwips, int topTwips)
{
    w->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

} // namespace

g_frmSplash::g_frmSplash(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("g_frmSplash"));
    // No border, no title bar, not in the task bar, not movable.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Same twips as Shape1's geometry, so the outline runs along the window's edge.
    setFixedSize(TwipsToPixels(4020), TwipsToPixels(1245));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    SetBackColor(this, QColor(Qt::white));

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    place(picTitle, 120, 120);
    picTitle->resize(TwipsToPixels(3735), TwipsToPixels(255));
    // The system window colour, kept unless Form_Load finds a back colour.
    SetBackColor(picTitle, OleToColor(kSysColorWindow));

    lblAppTitle = makeLabel(picTitle, QString(), QStringLiteral("Tahoma"), 9.75, true);
    lblAppTitle->setObjectName(QStringLiteral("lblAppTitle"));
    lblAppTitle->move(0, 0);

    lblVersion = makeLabel(this, QString(), QStringLiteral("Verdana"), 8.25, true);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    place(lblVersion, 120, 480);

    lblStat = makeLabel(this, QStringLiteral("Loading..."), QStringLiteral("Tahoma"), 8.25, false);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    place(lblStat, 120, 840);

    // The labels let a double-click through to the window.
    for (QLabel* l : {lblAppTitle, lblVersion, lblStat})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // picTitle too, so a double-click on the title area reaches mouseDoubleClickEvent.
    picTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    Shape1 = new Shape(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(0, 0, TwipsToPixels(4020), TwipsToPixels(1245));
    Shape1->setBorderColor(kSysColorInactiveBorder);
    Shape1->raise();
}

g_frmSplash::~g_frmSplash()
{
    // Clears the sink even when Form_Unload never ran.
    setSplashStatusSink({});
}

void g_frmSplash::Form_Load()
{
    SetFormIcon(this, QStringLiteral("AAA"), true);
    lblAppTitle->setText(g_sProductName + QStringLiteral(" ") + g_sVersion);
    lblAppTitle->adjustSize();
    lblVersion->setText(QStringLiteral("Version ") + g_sFullVersion);
    lblVersion->adjustSize();

    // Invisible until the fade-in gives the first opacity.
    MakeTransparent(this, 0);

    // An empty or unparsable value leaves the white window and the system-coloured title strip.
    if (!g_sAppBackColor.isEmpty()) {
        if (const auto back = ColorFromDecimalText(g_sAppBackColor)) {
            SetBackColor(this, *back);
            SetBackColor(picTitle, *back);
        }
    }

    // A status call arriving after the window is deleted finds self null and is dropped.
    QPointer<g_frmSplash> self(this);
    setSplashStatusSink([self](const QString& text) {
        if (self)
            self->setStatus(text);
    });

    // Centred on the screen, topmost, shown without taking the focus.
    CentreOnOwner();
    MakeTopMost(this, true);
}

void g_frmSplash::Form_Unload(int& cancel)
{
    (void)cancel;
    setSplashStatusSink({});
}

void g_frmSplash::setStatus(const QString& text)
{
    lblStat->setText(text);
    lblStat->adjustSize();
}

void g_frmSplash::FadeIn()
{
    // 26 steps, 0, 10, ..., 250; each lasts until more than 5 ms have passed, so the fade takes at
    // least about 130 ms.
    for (int alpha = 0; alpha <= 250; alpha += 10) {
        if (!IsLoaded() || isHidden())
            return;
        MakeTransparent(this, alpha);
        QElapsedTimer noted;
        noted.start();
        do {
            // Lets the new opacity paint and lets a double-click be handled during the fade.
            QCoreApplication::processEvents();
            if (!IsLoaded() || isHidden())
                return; // closed by a double-click meanwhile
            // Sleeps 1 ms instead of spinning while time remains in the step.
            if (noted.elapsed() <= 5)
                QThread::msleep(1);
        } while (noted.elapsed() <= 5);
    }
    MakeTransparent(this, 255);
}

void g_frmSplash::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // Unloads with the FromControlMenu mode; FadeIn's IsLoaded checks then stop the fade.
    Unload(FromControlMenu);
}

} // namespace app
