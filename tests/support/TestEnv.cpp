#include "support/TestEnv.h"

#include <QDir>
#include <atomic>
#include <ctime>

#include "base/ripping/DiscDatabaseSettings.h"

namespace testenv {
namespace {
QString g_root;
std::atomic<int> g_counter{0};
}

void setRoot(const QString& root)
{
    g_root = root;
    resetInstallation();
}

QString root() { return g_root; }

QString freshDir(const QString& hint)
{
    const QString path = QStringLiteral("%1/%2-%3").arg(g_root, hint).arg(++g_counter);
    QDir().mkpath(path);
    return path;
}

QString resetInstallation()
{
    const QString config = freshDir(QStringLiteral("config"));
    const QString home = freshDir(QStringLiteral("home"));
    const QString xdg = freshDir(QStringLiteral("xdg"));
    qputenv("TREVANTO_CONFIG_DIR", config.toLocal8Bit());
    qputenv("TREVANTO_HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());
    return config;
}

void pointDiscDatabaseAtAClosedPort()
{
    // Port 1 is a privileged port no service of a desktop listens on; a
    // port freed by a probe could be taken by another test's server meanwhile.
    app::SetUnstoredDiscDatabaseServer(QStringLiteral("127.0.0.1"), 1);
}

void pinLocaleAndTimeZone()
{
    qunsetenv("LANGUAGE");
    qunsetenv("LANG");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("TZ", "UTC");
    tzset();
}

} // namespace testenv
