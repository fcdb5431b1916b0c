// The popup menus, the dispatcher's entry and the tray.
#include "base/mainwindow/MenuModel.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cSysTray.h"
#include "gui/mainwindow/ListOperations.h"
#include "gui/mainwindow/frmMain.h"

namespace app {

void frmMain::BuildMenus()
{
    delete m_cMenu;
    m_cMenu = new cMenu(this);
    connect(m_cMenu, &cMenu::Click, this, &frmMain::m_cMenu_ClickIndex);
    m_cMenu->setHWndOwner(this);
    m_cMenu->setXPStyle(false);
    m_cMenu->setFont(StdFont(QStringLiteral("Tahoma")));
    m_cMenu->setXPStyle(g_bMenuXPStyle);
    m_cMenu->setImageList(imgMenu);

    // The model numbers holders by their position; cMenu hands out its own
    // indexes, which are the same as long as every item is added.
    const QVector<MenuEntry> model = BuildMenuModel(ToolSwitches::current());
    QVector<int> indexOf(model.size() + 1, 0);
    for (int i = 0; i < model.size(); ++i) {
        const MenuEntry& e = model[i];
        const int parent = e.parent == 0 ? 0 : indexOf[e.parent];
        indexOf[i + 1] = m_cMenu->AddItem(e.caption, QString(), 0, parent, e.icon, false, true, e.key);
    }
    for (int i = 0; i < model.size(); ++i)
        if (model[i].hidden)
            m_cMenu->setVisible(m_cMenu->ItemIndex(model[i].key), false);
}

void frmMain::m_cMenu_ClickIndex(int index)
{
    // Item 0 names no command: the preview stops and nothing else runs.
    if (index == 0) {
        listOperations().StopPreview();
        return;
    }
    m_cMenu_Click(m_cMenu ? m_cMenu->ItemKey(index) : QString());
}

void frmMain::RunMenuCommand(const QString& key)
{
    m_cMenu_ClickIndex(m_cMenu ? m_cMenu->ItemIndex(key) : 0);
}

void frmMain::HideToTray()
{
    if (m_cMenu)
        m_cMenu->setCaption(m_cMenu->ItemIndex(QStringLiteral("RC Open")), QStringLiteral("Show"));
    setWindowState(vbMinimized);
    // Without a tray there is no icon to bring the window back: it stays
    // minimised on the task bar instead of disappearing.
    if (cSysTray::IsTrayAvailable())
        hide();
    m_bInTray = true;
}

void frmMain::cmdTrayOpen()
{
    const int state = WindowState();
    auto caption = [this](const char* text) {
        if (m_cMenu)
            m_cMenu->setCaption(m_cMenu->ItemIndex(QStringLiteral("RC Open")), QString::fromLatin1(text));
    };
    if (state == vbMinimized && m_bInTray) {
        show();
        setWindowState(vbNormal);
        caption("Hide");
        m_bInTray = false;
    } else if (state == vbNormal) {
        HideToTray();
    } else if (state == vbMinimized) {
        if (cSysTray::IsTrayAvailable())
            hide();
        caption("Show");
        m_bInTray = true;
    }
}

void frmMain::cSysTray1_TrayEvent(int code)
{
    if (code == cSysTray::TrayShowHide) {
        cmdTrayOpen();
    } else if (code == cSysTray::TrayMenu && m_cMenu) {
        activateWindow();
        int x = 0;
        int y = 0;
        GetCursorPosition(x, y);
        m_cMenu->ShowPopupMenuAt(x, y, m_cMenu->ItemIndex(QStringLiteral("RC Open")), true);
    }
}

void frmMain::SetOnTop(bool on)
{
    MakeTopMost(this, on);
    if (m_cMenu)
        m_cMenu->setChecked(m_cMenu->ItemIndex(QStringLiteral("On Top")), on);
}

void frmMain::SetTransparent(bool on)
{
    if (on)
        MakeTransparent(this, 90);
    else
        MakeOpaque(this);
    if (m_cMenu)
        m_cMenu->setChecked(m_cMenu->ItemIndex(QStringLiteral("Transparent")), on);
}

} // namespace app
