#pragma once
// The buttons of the main window's five bars, in the order they are added,
// chosen by the tool switches and the featured tool; the click rules of the
// top and tools toolbars; the width of the tools strip.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/mainwindow/ToolSwitches.h"

namespace app {

// Button styles of cToolbar.
enum ButtonStyle { StyleNormal = 0, StyleSeparator = 1, StyleCheck = 2, StyleDropDown = 8 };

struct ToolbarButton {
    QString key;       // empty for a separator
    QString caption;
    QString tip;
    int image = -1;
    int style = StyleNormal;
    int widen = 0;     // tools toolbar: twips its strip grows by after this entry

    bool isSeparator() const { return style == StyleSeparator; }
};

// The tools strip's width before any button (twips).
inline constexpr int kToolsStripDesignWidth = 30;

// The featured button for a g_sFeaturedTool text (exact, case-sensitive);
// nothing for any text that is not one of the eleven keys.
std::optional<ToolbarButton> FeaturedToolButton(const QString& featuredTool);

QVector<ToolbarButton> TopToolbarButtons(const ToolSwitches& s, const QString& featuredTool);
QVector<ToolbarButton> ProjectsToolbarButtons();
QVector<ToolbarButton> ListToolbarButtons(const ToolSwitches& s);
QVector<ToolbarButton> ToolsToolbarButtons(const ToolSwitches& s);
QVector<ToolbarButton> PlayButtons();

// The tools strip's width after BuildToolsToolbar: the design width plus the
// widening of every entry added.
int ToolsStripWidth(const ToolSwitches& s);

// The eleven tool keys ("Audio Converter" ... "Text To Speech").
const QStringList& ToolKeys();
bool IsToolKey(const QString& key);

// What a click on a top-toolbar button (or on its arrow) does.
struct TopToolbarAction {
    enum Kind { Nothing, RunCommand, PopupMenu } kind = Nothing;
    QString key; // the command to run, or the member key of the submenu to pop up
};
TopToolbarAction TopToolbarClick(const QString& buttonKey);
TopToolbarAction TopToolbarDropDown(const QString& buttonKey);

// Keys only: the order of the buttons with "|" for a separator.
QStringList ButtonKeySequence(const QVector<ToolbarButton>& buttons);

} // namespace app
