/*
 * Wraps one QSystemTrayIcon, owned as a child, and turns its activation reasons into TrayEvent
 * codes. It maps balloon icon numbers onto the tray's message icons. The shown flag, tooltip and
 * icon file are kept as plain state, so callers can read them back whether or not a desktop tray
 * exists. Every ShowBalloonTip is first reported through BalloonShown, and is only displayed when
 * the icon is shown and a tray is present. IsTrayAvailable reads a process-wide override before
 * asking the desktop.
 */
#include "components/winctl/cSysTray.h"

#include "components/platform/WindowHelpers.h"

#include <QSystemTrayIcon>

namespace app {
namespace {
// Shared by every cSysTray in the process; empty means the desktop is asked, and only
// setTrayAvailableOverride sets it.
std::optional<bool> g_trayOverride;
}

cSysTray::cSysTray(QObject* parent)
    : QObject(parent), m_icon(new QSystemTrayIcon(this))
{
    m_icon->setIcon(ApplicationIcon());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        switch (r) {
        case QSystemTrayIcon::Trigger: emit TrayEvent(TrayShowHide); break;
        case QSystemTrayIcon::Context: emit TrayEvent(TrayMenu); break;
        default: break; // a double click also triggers once
        }
    });
}

cSysTray::~cSysTray()
{
    // Hides the icon before the child QSystemTrayIcon is destroyed along with this object.
    m_icon->hide();
}

bool cSysTray::IsTrayAvailable()
{
    if (g_trayOverride)
        return *g_trayOverride;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void cSysTray::setTrayAvailableOverride(std::optional<bool> available)
{
    g_trayOverride = available;
}

void cSysTray::setIconFile(const QString& path)
{
    m_iconFile = path;
    const QIcon icon(path);
    // A path that yields no icon sizes (missing or unreadable) falls back to the application icon,
    // while m_iconFile still keeps the path given.
    m_icon->setIcon(icon.availableSizes().isEmpty() ? ApplicationIcon() : icon);
}

void cSysTray::setToolTipText(const QString& text)
{
    m_toolTip = text;
    m_icon->setToolTip(text);
}

void cSysTray::ShowIcon()
{
    m_shown = true;
    // The flag is set even without a tray so IconShown reports the request; the check here asks
    // the desktop directly and ignores the test override.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_icon->show();
}

void cSysTray::RemoveIcon()
{
    m_shown = false;
    m_icon->hide();
}

void cSysTray::ShowBalloonTip(const QString& message, const QString& title, int icon, int timeout)
{
    emit BalloonShown(message, title, icon, timeout);
    if (!m_shown || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    QSystemTrayIcon::MessageIcon qi = QSystemTrayIcon::NoIcon;
    switch (icon) {
    case BalloonInfo: qi = QSystemTrayIcon::Information; break;
    case BalloonWarning: qi = QSystemTrayIcon::Warning; break;
    case BalloonError: qi = QSystemTrayIcon::Critical; break;
    default: break;
    }
    // The timeout is in seconds and becomes milliseconds with a floor of one second: 0 or -3 gives
    // 1000 ms, 5 gives 5000 ms.
    m_icon->showMessage(title, message, qi, qMax(1, timeout) * 1000);
}

} // namespace app
