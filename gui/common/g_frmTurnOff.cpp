/*
 * Counts down to a computer shut-down in an always-on-top window. StartShutDown sets
 * lNumOfSecToShutDown, enables the one-second Timer1 and runs a tick at once; each tick shows the
 * count and lowers it, and the tick that finds zero calls ShutDown. ShutDown unloads the window,
 * runs the program's exit sequence and only then asks the system to shut down. Cancel, Enter and
 * any unload switch Timer1 off, and Shutdown Now skips straight to ShutDown.
 */
#include "gui/common/g_frmTurnOff.h"

#include "components/platform/Messages.h"
#include "components/platform/ShutDown.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "base/common/AppIdentity.h"
#include "base/common/MainWindowExit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {
namespace {

// A power button: a ring open at the top with a bar through the gap.
QPixmap powerPicture(int size)
{
    // Drawn at twice the pixel size with a device pixel ratio of 2, so the picture stays sharp on
    // scaled screens.
    const qreal dpr = 2.0;
    QPixmap pm(int(size * dpr), int(size * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the antialiased rim is not clipped.
    const QRectF tile(1, 1, size - 2, size - 2);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, QColor(0xef, 0x44, 0x44));
    g.setColorAt(1, QColor(0xb9, 0x1c, 0x1c));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(tile);
    // A white stroke a tenth of the picture wide with round ends, for both the ring and the bar.
    QPen pen(Qt::white, size / 10.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The ring is the tile shrunk by a quarter of the size on every side: for size 32 the tile is
    // 30x30 at (1,1) and the ring 14x14 at (9,9).
    const QRectF ring = tile.adjusted(size * 0.25, size * 0.25, -size * 0.25, -size * 0.25);
    // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock: starting at
    // 120 degrees and sweeping 300 ends at 60, leaving a 60-degree gap centred on the top.
    p.drawArc(ring, 120 * 16, 300 * 16);
    // The bar runs down the centre from 18% to 48% of the size, through the gap; for size 32 from
    // y 5.76 to 15.36.
    p.drawLine(QPointF(size / 2.0, size * 0.18), QPointF(size / 2.0, size * 0.48));
    return pm;
}

} // namespace

g_frmTurnOff::g_frmTurnOff(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("g_frmTurnOff"));
    // Fixed border, close box only, and above every other window (the
    // countdown must not hide behind the job window).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setCaption(QStringLiteral("Turn Off Computer"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    lblStatus = new QLabel(QStringLiteral("Computer will shutdown in"), this);
    // A placeholder; StartShutDown writes the real count.
    lblSecToShutDown = new QLabel(QStringLiteral("100"), this);
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(12);
    lblSecToShutDown->setFont(bold);
    lblSecToShutDown->setAlignment(Qt::AlignCenter);
    // A minimum width so a count losing a digit does not shift the labels around it.
    lblSecToShutDown->setMinimumWidth(TwipsToPixels(600));
    lblSeconds = new QLabel(QStringLiteral("Seconds"), this);
    lblApplInfo = new QLabel(this);
    QFont small = font;
    small.setPointSizeF(6.75);
    lblApplInfo->setFont(small);
    lblApplInfo->setEnabled(false);
    Image1 = new QLabel(this);
    Image1->setFixedSize(TwipsToPixels(480), TwipsToPixels(480));
    Image1->setPixmap(powerPicture(TwipsToPixels(480)));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdTurnOffNow = new QPushButton(QStringLiteral("Shutdown Now"), this);
    // The focused button takes Enter; Cancel is the default.
    cmdCancel->setAutoDefault(true);
    cmdCancel->setDefault(true);
    cmdTurnOffNow->setAutoDefault(true);
    // Focus given to the window goes to Cancel.
    setFocusProxy(cmdCancel);

    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblSecToShutDown->setObjectName(QStringLiteral("lblSecToShutDown"));
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    lblApplInfo->setObjectName(QStringLiteral("lblApplInfo"));
    Image1->setObjectName(QStringLiteral("Image1"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdTurnOffNow->setObjectName(QStringLiteral("cmdTurnOffNow"));

    auto* count = new QHBoxLayout;
    count->addWidget(lblStatus);
    count->addWidget(lblSecToShutDown);
    count->addWidget(lblSeconds);
    count->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblApplInfo, 0, Qt::AlignBottom);
    buttons->addStretch();
    buttons->addWidget(cmdTurnOffNow);
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addLayout(count);
    right->addStretch();
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(10);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(right, 1);
    setFixedSize(TwipsToPixels(5235) - 6, TwipsToPixels(1560) - 28);

    connect(cmdCancel, &QPushButton::clicked, this, &g_frmTurnOff::cmdCancel_Click);
    connect(cmdTurnOffNow, &QPushButton::clicked, this, &g_frmTurnOff::cmdTurnOffNow_Click);
    // Timer1 is created disabled; only StartShutDown switches it on.
    connect(&Timer1, &cTimer::Timer, this, &g_frmTurnOff::Timer1_Timer);
}

void g_frmTurnOff::Form_Load()
{
    SetFormIcon(this, QStringLiteral("AAA"), true);
    lblApplInfo->setText(g_sProductName + QStringLiteral(" ") + g_sVersion);
    CentreOnOwner();
}

void g_frmTurnOff::Form_Unload(int& cancel)
{
    (void)cancel;
    // Any unload stops the count, so no tick reaches an unloaded window.
    Timer1.setEnabled(false);
}

void g_frmTurnOff::StartShutDown(int32_t seconds)
{
    // For 3 seconds: the tick run here shows 3 and leaves 2; ticks after one, two and three
    // seconds show 2, 1 and 0, and the last calls ShutDown. A count of 0 or less shuts down inside
    // this call, before ShowModal.
    lNumOfSecToShutDown = seconds;
    lblSecToShutDown->setText(QString::number(seconds));
    Timer1.setEnabled(true);
    Timer1_Timer();
}

void g_frmTurnOff::Timer1_Timer()
{
    lblSecToShutDown->setText(QString::number(lNumOfSecToShutDown));
    // A tick shows the count before lowering it, so each number stays up for one second; the zero
    // tick stops the timer before ShutDown so no later tick enters it again.
    if (lNumOfSecToShutDown > 0) {
        --lNumOfSecToShutDown;
        return;
    }
    Timer1.setEnabled(false);
    ShutDown();
}

void g_frmTurnOff::ShutDown()
{
    // ShutDown is public and also reached from Shutdown Now, so it stops the timer itself; the
    // window is unloaded before the exit sequence runs.
    Timer1.setEnabled(false);
    Unload();
    // The program closes its windows (and stores what it keeps) before the
    // system is asked to go down; a refused exit keeps both running.
    if (!RunMainWindowExit())
        return;
    // True when the system accepted the request; nothing more is done here then.
    if (ShutdownSystem(kShutDownFlag))
        return;
    // No owner is given, since the countdown window is already unloaded.
    MsgBox(QStringLiteral("The computer could not be turned off.") + QStringLiteral("\r\n\r\n")
               + LastShutDownError().description,
           MsgButtons::OK, MsgIcon::Information);
}

void g_frmTurnOff::cmdTurnOffNow_Click()
{
    Timer1.setEnabled(false);
    // The count and label read zero to match the immediate shut-down.
    lNumOfSecToShutDown = 0;
    lblSecToShutDown->setText(QStringLiteral("0"));
    ShutDown();
}

void g_frmTurnOff::cmdCancel_Click()
{
    Timer1.setEnabled(false);
    Unload();
}

void g_frmTurnOff::keyPressEvent(QKeyEvent* event)
{
    // Enter anywhere but on a button is the default button's: Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // click() emits clicked, so cmdCancel_Click stops the timer and unloads.
        cmdCancel->click();
        return;
    }
    Form::keyPressEvent(event);
}

void ShowShutDownCountdown(int32_t seconds)
{
    // Centred on the screen and owned by no window: the exit sequence may
    // close the window that asked for the countdown while it runs.
    g_frmTurnOff window;
    // Loaded before the start, because a count of 0 unloads the window inside StartShutDown; the
    // window lives on this stack until ShowModal returns.
    window.Load();
    window.StartShutDown(seconds);
    if (window.IsLoaded()) // a count of 0 has already run to its end
        window.ShowModal();
}

} // namespace app
