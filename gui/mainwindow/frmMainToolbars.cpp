// The five button bars, their strips and band, and the clicks on the bars and
// on the status-bar panels.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "base/common/AppIdentity.h"
#include "base/mainwindow/ToolbarModel.h"
#include "components/platform/Twips.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cReBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cToolbar.h"
#include "components/winctl/cToolbarHost.h"
#include "gui/mainwindow/frmMain.h"

namespace app {

// Separators are added as separator-style buttons with no image (-1). `afterEach` runs after every
// entry, separators included.
void frmMain::addButtons(cToolbar* bar, const QVector<ToolbarButton>& buttons,
                         const std::function<void(const ToolbarButton&)>& afterEach)
{
    for (const ToolbarButton& b : buttons) {
        if (b.isSeparator())
            bar->AddButton(QString(), -1, QString(), 0, QString(), StyleSeparator);
        else
            bar->AddButton(b.tip, b.image, QString(), 0, b.caption, b.style, b.key);
        if (afterEach)
            afterEach(b);
    }
}

// The strip's width starts at the design width and grows by each button's `widen`. The host is
// resized after every button, so its width always matches the buttons added so far.
void frmMain::BuildToolsToolbar()
{
    tlbrRecorder->SetImageList(imgGeneral[0]);
    tlbrRecorder->CreateToolbar(26, false, true, true);
    int width = kToolsStripDesignWidth;
    cToolbarHostRecorder->setWidth(width);
    addButtons(tlbrRecorder, ToolsToolbarButtons(ToolSwitches::current()), [&](const ToolbarButton& b) {
        width += b.widen;
        cToolbarHostRecorder->setWidth(width);
    });
    // The big tool pictures carry their captions underneath, so the buttons
    // fit the strip's width.
    for (int i = 1; i <= tlbrRecorder->ButtonCount(); ++i)
        if (QToolButton* b = tlbrRecorder->button(i))
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar is attached only after its buttons and styles are set.
    cToolbarHostRecorder->AttachToolbar(tlbrRecorder);
    cToolbarHostRecorder->setHeight(760);
}

void frmMain::BuildTopToolbar()
{
    tlbrTop->SetImageList(imgMenu);
    tlbrTop->CreateToolbar(16, false, true, true);
    // The buttons of the top bar depend both on the tool switches and on g_sFeaturedTool.
    addButtons(tlbrTop, TopToolbarButtons(ToolSwitches::current(), g_sFeaturedTool));
    applyToolbarPicture(cToolbarHost1);
    cToolbarHost1->AttachToolbar(tlbrTop);
    cToolbarHost1->setHeight(740);
}

void frmMain::BuildProjectsToolbar()
{
    tlbrProjects->SetImageList(imgMenu);
    tlbrProjects->CreateToolbar(16, false, true, true);
    addButtons(tlbrProjects, ProjectsToolbarButtons());
    applyToolbarPicture(tlbrProjectsHost);
    tlbrProjectsHost->AttachToolbar(tlbrProjects);
}

void frmMain::BuildListToolbar()
{
    tlbrList->SetImageList(imgMenu);
    tlbrList->CreateToolbar(16, false, true, true);
    addButtons(tlbrList, ListToolbarButtons(ToolSwitches::current()));
    // The list bar is placed as a band of a rebar created inside picList, not in a toolbar host
    // like the other bars.
    rbrList->Create(picList);
    rbrList->AddBand(tlbrList->hWnd(), QString(), false, false, QStringLiteral("Toolbar1"));
}

void frmMain::BuildPlayButtons()
{
    tlbrPlayButtons->SetImageList(imgPlayer);
    tlbrPlayButtons->CreateToolbar(24, false, false, true);
    addButtons(tlbrPlayButtons, PlayButtons());
    cToolbarHostPlayer->AttachToolbar(tlbrPlayButtons);
    cToolbarHostPlayer->setHeight(500);
}

// --- clicks -------------------------------------------------------------------------

void frmMain::popupUnder(cToolbar* bar, int index, const QString& memberKey)
{
    // Without the menu there is nothing to pop up, so the click does nothing.
    if (!m_cMenu)
        return;
    int x = 0;
    int y = 0;
    // Already in this window's twips.
    bar->GetDropDownPosition(index, x, y);
    // The popup opens at the menu entry whose key the caller gives, placed at the button's
    // drop-down position.
    m_cMenu->ShowPopupMenu(x, y, 0, 0, 0, 0, true, m_cMenu->ItemIndex(memberKey));
    // The popup takes the mouse, so the button never sees it leave: once the
    // menu closes it is drawn at rest again.
    QMenu* menu = m_cMenu->activePopup();
    // The button is held weakly, so a button destroyed while the menu is open is not touched.
    QPointer<QToolButton> button = bar->button(index);
    // The reset runs once and disconnects itself, so repeated popups do not pile up handlers on
    // the button.
    if (menu && button)
        connect(
            menu, &QMenu::aboutToHide, button,
            [button] {
                // Releasing the pressed state, clearing the under-mouse flag and sending a Leave
                // event together return the button to its resting look.
                button->setDown(false);
                button->setAttribute(Qt::WA_UnderMouse, false);
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(button, &leave);
                button->update();
            },
            Qt::SingleShotConnection);
}

void frmMain::tlbrTop_ButtonClick(int index)
{
    // No button of this bar carries "On Top", so the bar's always-on-top test
    // never applies; it is left out.
    const TopToolbarAction action = TopToolbarClick(tlbrTop->ButtonKey(index));
    // Actions other than RunCommand and PopupMenu are ignored.
    if (action.kind == TopToolbarAction::RunCommand)
        RunMenuCommand(action.key);
    else if (action.kind == TopToolbarAction::PopupMenu)
        popupUnder(tlbrTop, index, action.key);
}

void frmMain::tlbrTop_DropDownClick(int index)
{
    // A drop-down arrow only ever opens a popup; any other action is ignored.
    const TopToolbarAction action = TopToolbarDropDown(tlbrTop->ButtonKey(index));
    if (action.kind == TopToolbarAction::PopupMenu)
        popupUnder(tlbrTop, index, action.key);
}

void frmMain::tlbrProjects_ButtonClick(int index)
{
    // SetOnTop(false) also unchecks the "On Top" menu item before the command runs.
    SetOnTop(false);
    RunMenuCommand(tlbrProjects->ButtonKey(index));
}

void frmMain::tlbrList_ButtonClick(int index)
{
    SetOnTop(false);
    RunMenuCommand(tlbrList->ButtonKey(index));
}

void frmMain::tlbrRecorder_ButtonClick(int index)
{
    const QString key = tlbrRecorder->ButtonKey(index);
    // Keys that IsToolKey rejects do nothing.
    if (IsToolKey(key))
        RunMenuCommand(key);
}

void frmMain::cStatusBar1_PanelClick(int panel, int button, int x, int y)
{
    (void)button;
    (void)x;
    (void)y;
    const QString key = cStatusBar1->PanelKey(panel);
    // A panel without a key does nothing. Any other key runs the menu command of the same name.
    if (key.isEmpty())
        return;
    RunMenuCommand(key);
}

} // namespace app
