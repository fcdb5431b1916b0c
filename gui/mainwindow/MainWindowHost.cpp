// The main window as the tool and list windows see it (gui/common/MainWindowHost.h).
#include "gui/common/MainWindowHost.h"

#include <QLabel>

#include "base/lists/TreeNodeKey.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTreeView.h"
#include "components/winctl/cGrid.h"
#include "gui/mainwindow/frmMain.h"

namespace app {

namespace {

// Each request is answered from frmMain() at the moment of the call, so the host holds no state of
// its own.
class FrmMainHost final : public IMainWindowHost {
public:
    QWidget* window() override { return &frmMain(); }
    bool isLoaded() override { return frmMain().IsLoaded(); }
    cImageList* images() override { return frmMain().imgMenu; }
    cGrid* itemsGrid() override { return frmMain().cGrid1; }
    bool listSelected() override { return IsListNode(frmMain().cTreeView1->SelectedNode().Key()); }
    // A node counts as open when it equals the tree's selected node.
    bool isOpenNode(const cTreeNode& node) override { return frmMain().cTreeView1->SelectedNode() == node; }
    cTreeNode selectedNode() override { return frmMain().cTreeView1->SelectedNode(); }
    cTreeNode node(const QString& key) override { return frmMain().cTreeView1->Nodes().Item(key); }
    void addFilesToList(const QStringList& paths) override { frmMain().AddPathsToList(paths); }
    bool saveList(QWidget* owner) override { return frmMain().SaveGridToFile(owner); }
    // Reloads the shown list by replaying a click on the selected node.
    void reopenList() override
    {
        class frmMain& main = frmMain();
        main.cTreeView1_NodeClick(main.cTreeView1->SelectedNode());
    }
    // An empty grid only shows the empty-list message and leaves the status bar as it is.
    // Otherwise the row info is refreshed, column 2 is selected, the message is hidden, and the
    // row count and "Ready." go into the status bar.
    void rowsAdded() override
    {
        class frmMain& main = frmMain();
        if (main.cGrid1->Rows() == 0) {
            main.picEmptyMsg->show();
            return;
        }
        main.GetFileInfoToGridInfo();
        main.cGrid1->setSelectedCol(2);
        main.picEmptyMsg->hide();
        main.cStatusBar1->setPanelText(QStringLiteral("Items List Properties"),
                                       QString::number(main.cGrid1->Rows()) + QStringLiteral(" Items."));
        main.cStatusBar1->setPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
    }
    void setListName(const QString& name) override { frmMain().lblListName->setText(name); }
    void setBusy(bool busy) override { frmMain().setMousePointer(busy ? Form::vbHourglass : Form::vbDefault); }
    bool& abortedAudioEditor() override { return frmMain().g_bAbortedAudioEditor; }
};

// A function-local static, so the slot is null until a host is installed.
IMainWindowHost*& installed()
{
    static IMainWindowHost* host = nullptr;
    return host;
}

} // namespace

// An installed host takes precedence. Without one, the built-in FrmMainHost answers.
IMainWindowHost& mainWindowHost()
{
    static FrmMainHost main;
    return installed() ? *installed() : main;
}

// Passing null returns to the built-in host. The pointer is only stored: it is never deleted here,
// so the caller keeps it alive while it is installed.
void setMainWindowHost(IMainWindowHost* host)
{
    installed() = host;
}

} // namespace app
