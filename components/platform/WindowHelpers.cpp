/*
 * Icon and window helpers over Qt. Icons come from a resource tree under ":/trevanto/icons" that
 * is compiled into this library, and each icon function registers that tree before it reads from
 * it. Each window function acts on the top-level window of the widget it is given, so a child
 * widget can be passed as well as a window.
 */
#include "components/platform/WindowHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QWidget>

// The resource initialiser lives in this static library; pull it in by name
// (outside any namespace, as the macro needs).
static void initPlatformResources()
{
    // The function-local static runs the lambda once, even if several threads arrive first
    // together, so the resource is registered a single time however often the helpers call this.
    static const bool done = [] {
        Q_INIT_RESOURCE(trevanto_platform);
        return true;
    }();
    (void)done;
}

namespace app {
namespace {

QString iconPath(const QString& lowerName)
{
    // Callers pass the name already trimmed and lowercased, so "save" gives
    // ":/trevanto/icons/save.png".
    return QStringLiteral(":/trevanto/icons/%1.png").arg(lowerName);
}

} // namespace

QStringList ProgramIconNames()
{
    initPlatformResources();
    QStringList names;
    const QDir dir(QStringLiteral(":/trevanto/icons"));
    // Only files are listed, sorted by name. chopped(4) strips ".png", so "save.png" is listed as
    // "save"; no lowercasing happens here.
    for (const QString& f : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        names << f.chopped(4);
    return names;
}

bool HasProgramIcon(const QString& iconName)
{
    initPlatformResources();
    const QString lower = iconName.trimmed().toLower();
    // A blank name is refused before any lookup, and refusing '/' stops a name from reaching into
    // another folder of the resource tree.
    return !lower.isEmpty() && !lower.contains(QLatin1Char('/')) && QFile::exists(iconPath(lower));
}

QIcon ApplicationIcon()
{
    initPlatformResources();
    return QIcon(iconPath(QStringLiteral("aaa")));
}

QIcon ProgramIcon(const QString& iconName)
{
    if (!HasProgramIcon(iconName))
        return ApplicationIcon();
    // Uses the same trimming and lowercasing as HasProgramIcon, so " Save " and "save" open the
    // same file.
    return QIcon(iconPath(iconName.trimmed().toLower()));
}

void SetFormIcon(QWidget* window, const QString& iconName, bool includeOwner)
{
    (void)includeOwner; // owners keep their own icons (see the header)
    if (!window)
        return;
    // window() climbs to the top-level window, so passing any child widget sets its window's icon.
    window->window()->setWindowIcon(ProgramIcon(iconName));
}

void MakeTopMost(QWidget* window, bool on)
{
    if (!window)
        return;
    QWidget* w = window->window();
    // The geometry and the no-activate attribute are taken before the flag change, so both can be
    // put back afterwards.
    const QRect geometry = w->geometry();
    const bool noActivate = w->testAttribute(Qt::WA_ShowWithoutActivating);
    // Changing the flags hides a shown window; it comes back at its place
    // without taking the focus.
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // This is set for the show() below only, so the window does not take focus; it is cleared
    // again only if it was not set before.
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->setGeometry(geometry);
    w->show();
    if (!noActivate)
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

int32_t MakeTransparent(QWidget* window, int alpha)
{
    // The range is checked before the pointer, so a bad alpha with a null window returns 1.
    if (alpha < 0 || alpha > 255)
        return 1;
    if (!window)
        return 2;
    // The alpha maps linearly onto opacity: 255 gives 1.0 and 128 gives about 0.502.
    window->window()->setWindowOpacity(alpha / 255.0);
    return 0;
}

int32_t MakeOpaque(QWidget* window)
{
    if (!window)
        return 2;
    window->window()->setWindowOpacity(1.0);
    return 0;
}

QString GetWindowsFolder() { return QStringLiteral("/usr"); }

QString GetSystemFolder() { return QStringLiteral("/usr/lib"); }

void GetCursorPosition(int32_t& x, int32_t& y)
{
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
}

int SystemIconSize()
{
    // The size comes from the application's current style, so it follows whatever style is in use.
    return QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
}

int SystemSmallIconSize()
{
    return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
}

} // namespace app
