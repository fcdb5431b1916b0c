/*
 * Turns a target text into a URL and hands it to the installed shell service, or else to a
 * function-local DesktopShellService that passes it to QDesktopServices. ShellTargetUrl keeps text
 * with a listed address scheme as it stands. It turns anything else into a local file URL,
 * resolving relative paths inside ProgramFolder(). ShellOpen stops on an invalid URL, so a service
 * called through it only sees valid ones.
 */
#include "components/platform/ShellOpen.h"

#include "base/common/AppPaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>

namespace app {
namespace {

ShellService* g_service = nullptr;

DesktopShellService& productionService()
{
    static DesktopShellService service;
    return service;
}

// The scheme is compared in lower case, so "HTTP" counts as well.
bool isAddressScheme(const QString& scheme)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                     QStringLiteral("mailto"), QStringLiteral("file")};
    return schemes.contains(scheme.toLower());
}

} // namespace

bool DesktopShellService::openTarget(const QUrl& url, const QString& workingFolder, QWidget* owner)
{
    (void)workingFolder;
    (void)owner;
    if (!url.isValid())
        return false;
    // An offscreen platform named either in the environment variable or by the running application
    // makes this return false without contacting the desktop.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").trimmed().startsWith(QLatin1String("offscreen"))
        || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    return QDesktopServices::openUrl(url);
}

ShellService& shellService()
{
    return g_service ? *g_service : productionService();
}

ShellService* setShellService(ShellService* service)
{
    ShellService* previous = g_service;
    g_service = service;
    return previous;
}

QUrl ShellTargetUrl(const QString& target)
{
    if (target.isEmpty())
        return QUrl();
    // Text starting with a slash is always taken as a path and never read as an address.
    if (!target.startsWith(QLatin1Char('/'))) {
        const QUrl asAddress(target);
        // Text that parses with no scheme or an unlisted one falls through to the path case, so
        // "readme.txt" becomes a file URL inside the program folder.
        if (asAddress.isValid() && isAddressScheme(asAddress.scheme()))
            return asAddress;
    }
    const QString path = QDir::isAbsolutePath(target) ? target : QDir(ProgramFolder()).filePath(target);
    return QUrl::fromLocalFile(path);
}

bool ShellOpen(QWidget* owner, const QString& target)
{
    const QUrl url = ShellTargetUrl(target);
    if (!url.isValid())
        return false;
    return shellService().openTarget(url, ProgramFolder(), owner);
}

} // namespace app
