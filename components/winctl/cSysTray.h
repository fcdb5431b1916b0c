#pragma once
// The program's icon in the desktop's notification area (tray).
//
// Where the desktop offers no tray the object still works: ShowIcon,
// RemoveIcon and ShowBalloonTip keep their state and are reported by
// IconShown and BalloonShown, and IsTrayAvailable tells the window to
// minimise instead of hiding into the tray.
#include <QObject>
#include <QString>
#include <optional>

class QSystemTrayIcon;

namespace app {

class cSysTray : public QObject {
    Q_OBJECT
public:
    enum { TrayShowHide = 1, TrayMenu = 2 };
    // Balloon icons.
    enum { BalloonNone = 0, BalloonInfo = 1, BalloonWarning = 2, BalloonError = 3 };

    explicit cSysTray(QObject* parent = nullptr);
    ~cSysTray() override;

    // An icon file; one that cannot be read gives the application icon.
    void setIconFile(const QString& path);
    QString IconFile() const { return m_iconFile; }
    void setToolTipText(const QString& text);
    QString ToolTipText() const { return m_toolTip; }
    void ShowIcon();
    void RemoveIcon();
    bool IconShown() const { return m_shown; }
    // timeout in seconds.
    void ShowBalloonTip(const QString& message, const QString& title, int icon, int timeout);

    static bool IsTrayAvailable();
    // Tests: pretend a tray is there (true) or not (false); nothing = ask the desktop.
    static void setTrayAvailableOverride(std::optional<bool> available);

    QSystemTrayIcon* trayIcon() const { return m_icon; }

signals:
    // 1: the user wants the main window shown or hidden; 2: the tray menu.
    void TrayEvent(int code);
    // Every balloon asked for, whether or not a tray could show it.
    void BalloonShown(const QString& message, const QString& title, int icon, int timeout);

private:
    QSystemTrayIcon* m_icon;
    QString m_iconFile;
    QString m_toolTip;
    bool m_shown = false;
};

} // namespace app
