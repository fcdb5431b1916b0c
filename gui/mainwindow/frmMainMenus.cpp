// The popup menus, the dispatcher's entry and the tray.
#include "base/mainwindow/MenuModel.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cMenu.h"
#include "components/winctl/cSysTray.h"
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
    m_cMenu_Click(m_cMenu ? m_cMenu->ItemKey(index) : QString());
}

void frmMain::RunMenuCommand(const QString& key)
{
    if (!m_cMenu)
        return;
    m_cMenu_ClickIndex(m_cMenu->ItemIndex(key));
}

void frmMain::m_cMenu_Click(const QString& key)
{
    emit CommandDispatched(key);
    // The commands this window needs from its first moment on; the others
    // are carried out by the command handlers as they come.
    if (key == QLatin1String("New Items List"))
        cmdNewItemsList();
    else if (key == QLatin1String("GoSysTray"))
        HideToTray();
    else if (key == QLatin1String("RC Open"))
        cmdTrayOpen();
    else if (key == QLatin1String("Remove Items List") || key == QLatin1String("Items List Properties")
             || key == QLatin1String("Rename Items List")) {
        const cTreeNode node = cTreeView1->SelectedNode();
        const QString nodeKey = node.Key();
        if (!node || nodeKey.startsWith(QLatin1String("##MAIN")) || nodeKey.startsWith(QLatin1String("##CD")))
            return;
        if (key == QLatin1String("Remove Items List"))
            RemoveItemsList();
        else if (key == QLatin1String("Rename Items List") && node.Text() == QLatin1String("Items Lists"))
            return;
        else
            ShowListProperties(node);
    }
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

} // namespace app
