// The tray icon, with and without a tray on the desktop.
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cSysTray.h"
#include "support/ScriptedMessages.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace app;

// Runs during static initialisation, before any test in this file.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// Forces the answer of IsTrayAvailable for one test scope. The destructor resets it to nullopt so
// later tests see the real desktop again.
struct TrayOverride {
    explicit TrayOverride(std::optional<bool> v) { cSysTray::setTrayAvailableOverride(v); }
    ~TrayOverride() { cSysTray::setTrayAvailableOverride(std::nullopt); }
};

// With no tray, every call still succeeds and keeps its state. IconShown reports true while the
// QSystemTrayIcon itself stays hidden.
TEST(SysTrayTest, WithoutATrayTheObjectWorksAndSaysSo)
{
    // The offscreen desktop of the tests has no tray.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_FALSE(cSysTray::IsTrayAvailable());
    cSysTray tray;
    QSignalSpy balloons(&tray, &cSysTray::BalloonShown);
    tray.ShowIcon();
    tray.setToolTipText(QStringLiteral("Trevanto 1.1"));
    tray.setIconFile(QStringLiteral("/no/such/SysIcon/systrayicon.ico"));
    EXPECT_TRUE(tray.IconShown());
    EXPECT_EQ(tray.ToolTipText(), QStringLiteral("Trevanto 1.1"));
    EXPECT_FALSE(tray.trayIcon()->isVisible()); // nothing to show it in
    // An unreadable icon file gives the application icon.
    EXPECT_EQ(tray.trayIcon()->icon().pixmap(32).toImage(), ApplicationIcon().pixmap(32).toImage());
    tray.ShowBalloonTip(QStringLiteral("Done."), QStringLiteral("Trevanto 1.1"), cSysTray::BalloonInfo, 30);
    ASSERT_EQ(balloons.count(), 1);
    // BalloonShown carries the message, the title, the icon kind as an int (BalloonInfo is 1) and
    // the timeout, 30.
    EXPECT_EQ(balloons[0], (QList<QVariant>{"Done.", "Trevanto 1.1", 1, 30}));
    tray.RemoveIcon();
    EXPECT_FALSE(tray.IconShown());
}

TEST(SysTrayTest, ClicksOnTheIconBecomeTrayEvents)
{
    // Availability is forced on, and the QSystemTrayIcon activated signal is emitted directly in
    // place of real clicks. Trigger maps to TrayShowHide and Context to TrayMenu. DoubleClick and
    // MiddleClick raise no TrayEvent, so only two arrive.
    TrayOverride available(true);
    cSysTray tray;
    tray.ShowIcon();
    QSignalSpy events(&tray, &cSysTray::TrayEvent);
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    emit tray.trayIcon()->activated(QSystemTrayIcon::Context);
    emit tray.trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    emit tray.trayIcon()->activated(QSystemTrayIcon::MiddleClick);
    ASSERT_EQ(events.count(), 2);
    EXPECT_EQ(events[0][0].toInt(), cSysTray::TrayShowHide);
    EXPECT_EQ(events[1][0].toInt(), cSysTray::TrayMenu);
}

TEST(SysTrayTest, AReadableIconFileIsUsed)
{
    // A Qt resource path is readable, so its icon is used. QIcon has no equality operator, so the
    // icons are compared as 32 px images.
    const QString file = QStringLiteral(":/trevanto/icons/cd_music.png");
    cSysTray tray;
    tray.setIconFile(file);
    EXPECT_EQ(tray.IconFile(), file);
    // The icon must match what ProgramIcon gives for the bare name "cd_music".
    EXPECT_EQ(tray.trayIcon()->icon().pixmap(32).toImage(), ProgramIcon(QStringLiteral("cd_music")).pixmap(32).toImage());
}

} // namespace
