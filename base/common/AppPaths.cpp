/*
 * Resolves the program's folders from environment variables, with home-relative defaults, and
 * finds the running program's own file path.
 */
#include "base/common/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace app {
namespace {

QString envOr(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    // A variable set to an empty value counts as unset.
    return v.isEmpty() ? fallback : v;
}

QString stripSlash(QString p)
{
    // A lone "/" is kept.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString xdgConfigHome()
{
    return stripSlash(envOr("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")));
}

} // namespace

QString ProgramFolder()
{
    const QString dataHome = envOr("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    // The override variable wins outright. Otherwise, XDG_DATA_HOME="/d/" gives "/d" with the
    // program's sub-folder appended.
    return stripSlash(envOr("TREVANTO_HOME", stripSlash(dataHome) + QStringLiteral("/trevanto")));
}

QString ConfigFolder()
{
    return stripSlash(envOr("TREVANTO_CONFIG_DIR", xdgConfigHome() + QStringLiteral("/trevanto")));
}

QString AutostartFolder()
{
    return xdgConfigHome() + QStringLiteral("/autostart");
}

QString ProgramFilePath()
{
    QString p = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (p.isEmpty())
        p = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return p;
}

} // namespace app
