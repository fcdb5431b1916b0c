#pragma once
// Small helpers over the desktop's window manager, shared by several windows.
// Window handles are the windows themselves (QWidget*); a null handle is a
// failed step.
#include <QIcon>
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace app {

// Sets or clears always-on-top, keeping the window's place and size; the
// window is shown when it was hidden, without being activated.
void MakeTopMost(QWidget* window, bool on);

// Makes the window see-through: 0 fully transparent .. 255 opaque.
// Returns 0 done, 1 alpha outside 0..255 (nothing changed), 2 a step failed.
int32_t MakeTransparent(QWidget* window, int alpha);

// Draws the window fully opaque again. Returns 0 done, 2 a step failed.
int32_t MakeOpaque(QWidget* window);

// Gives the window the program's icon of that name (case does not matter).
// A name the program has no icon for gives the application icon, so a
// window never ends up without one. With includeOwner, the windows that own
// this one (its parent windows) keep their own icons: each top-level window
// has its own entry in the task bar, so no owner needs the tool's icon.
void SetFormIcon(QWidget* window, const QString& iconName, bool includeOwner);

// The icon of that name from the program's icon resources; the application
// icon for a name without one.
QIcon ProgramIcon(const QString& iconName);

// The application icon ("AAA").
QIcon ApplicationIcon();

// The names of the program's icons, in lower case.
QStringList ProgramIconNames();

// Whether the program has an icon of that name (case does not matter).
bool HasProgramIcon(const QString& iconName);

// The system folders, without a trailing "/": "/usr" and "/usr/lib".
QString GetWindowsFolder();
QString GetSystemFolder();

// The mouse cursor's screen position in pixels.
void GetCursorPosition(int32_t& x, int32_t& y);

// The system's large and small icon sizes in pixels.
int SystemIconSize();
int SystemSmallIconSize();

} // namespace app
