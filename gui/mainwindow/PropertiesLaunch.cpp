/*
 * Supplies the main window's two properties windows. registerPropertiesWindows hands
 * ShowItemProperties and ShowDirProperties to frmMain as callbacks. Each callback reads the main
 * window's current selection before opening its window.
 */
#include "gui/mainwindow/PropertiesLaunch.h"

#include <memory>

#include "components/winctl/cGrid.h"
#include "gui/lists/g_frmDirProperties.h"
#include "gui/lists/g_frmItem.h"

namespace app {

void registerPropertiesWindows()
{
    frmMain::setItemEditor(&ShowItemProperties);
    frmMain::setListPropertiesWindow(&ShowDirProperties);
}

void ShowItemProperties()
{
    class frmMain& main = frmMain();
    const int row = main.cGrid1->SelectedRow();
    // Any row outside 1 to Rows(), including no selection, opens nothing.
    if (row < 1 || row > main.cGrid1->Rows())
        return;
    main.setMousePointer(Form::vbHourglass);
    auto window = std::make_unique<g_frmItem>(&main);
    window->Load();
    main.setMousePointer(Form::vbDefault);
    window->ShowModal();
    if (window->IsLoaded())
        window->Unload();
}

void ShowDirProperties(const ListPropertiesRequest& request)
{
    class frmMain& main = frmMain();
    cTreeNode node = main.cTreeView1->SelectedNode();
    // The selected node is used only when its key equals the request's path; otherwise the node is
    // looked up by that key.
    if (!node || node.Key() != request.txtPath)
        node = main.cTreeView1->Nodes().Item(request.txtPath);
    if (!node)
        return;
    g_frmDirProperties().Open(node, request.lblContain);
}

} // namespace app
