// The tree of items lists and CD drives: building it, the first list, the
// in-place rename of a list, removing a list and its properties.
#include <QDir>
#include <QFile>
#include <QLabel>

#include "base/common/AppIdentity.h"
#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/TextFiles.h"
#include "base/lists/CDDriveInventory.h"
#include "base/lists/ListFileNames.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/Messages.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "gui/mainwindow/frmMain.h"

namespace app {
namespace {

std::function<void(const ListPropertiesRequest&)>& listPropertiesWindow()
{
    static std::function<void(const ListPropertiesRequest&)> window;
    return window;
}

} // namespace

void frmMain::setListPropertiesWindow(std::function<void(const ListPropertiesRequest&)> window)
{
    listPropertiesWindow() = std::move(window);
}

// Rebuilds the whole tree, so every earlier node is gone. The lists part is added only when
// g_lAppIncItemsLists is 1, and the CD part only when g_lAppIncCDRipper is 1. A part that is
// switched off leaves its root handle empty, and openFirstNode, openFirstList, cmdNewItemsList and
// RemoveItemsList test that handle.
void frmMain::setTree()
{
    // 1. Empty the tree.
    cTreeView1->Nodes().Clear();
    // Both handles are reset before anything is added, so a root left from an earlier build cannot
    // pass the root tests once its part is switched off.
    m_nodeListsRoot = cTreeNode();
    m_nodeCDRoot = cTreeNode();

    // 2. A lists folder without any file gets an empty first list.
    const QString folder = g_sMainDir;
    // An empty g_sMainDir skips this step. Otherwise a zero-length file named by
    // GetNewListFileName is created, so the loop below finds at least one list. If the open fails,
    // nothing is reported and the root simply gets no child.
    if (!folder.isEmpty() && NormalFilesOf(folder).isEmpty()) {
        CreateFolderPath(folder);
        QFile file(folder + GetNewListFileName(folder));
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }

    // 3. Images.
    cTreeView1->setImageList(imgMenu);

    // 4. The lists root and one node per list file.
    if (g_lAppIncItemsLists == 1) {
        // Each list node's key is the full file path (folder plus name). The rename and remove
        // handlers use that key as the file to act on.
        m_nodeListsRoot = cTreeView1->Nodes().Add(cTreeNode(), cTreeView::tvwLast, ListsRootKey(folder),
                                                  QLatin1String(kListsRootCaption), kListsRootImage,
                                                  kListsRootImage);
        for (const QString& name : NormalFilesOf(folder)) {
            // Files whose names fail IsListFileName get no node.
            if (!IsListFileName(name))
                continue;
            cTreeView1->Nodes().Add(m_nodeListsRoot, cTreeView::tvwChild, folder + name, ListCaption(name),
                                    kListImage, kListSelectedImage);
        }
        // With no list under the root, label edit is switched on for the tree; with at least one,
        // the root is expanded instead.
        if (m_nodeListsRoot.Children().Count() == 0)
            cTreeView1->setLabelEdit(true);
        else
            m_nodeListsRoot.setExpanded(true);
    }

    // 5. The CD root and one node per drive of the CD control.
    if (g_lAppIncCDRipper == 1) {
        m_nodeCDRoot = cTreeView1->Nodes().Add(cTreeNode(), cTreeView::tvwLast, CDRootKey(),
                                               QLatin1String(kCDRootCaption), kCDRootImage, kCDRootImage);
        // Each device index from 0 to count-1 gets one drive node. With a count of 0, the CD root
        // has no children and openFirstNode opens nothing on it.
        const CDDriveInventory& drives = cdDriveInventory();
        const int count = drives.GetDeviceCount();
        for (int i = 0; i < count; ++i) {
            const QString name = drives.GetDeviceName(i);
            cTreeView1->Nodes().Add(m_nodeCDRoot, cTreeView::tvwChild, DriveNodeKey(name), DriveCaption(name),
                                    kDriveImage, kDriveImage);
        }
        m_nodeCDRoot.setExpanded(true);
    }
}

// Prefers the lists part: it opens the first list (children are 1-based, so Item(1) is the first).
// When the lists root exists but has no child, it creates a list, passing fromLoad as true to skip
// the selected-list check. The CD root's first drive is opened only when the lists part is
// switched off.
void frmMain::openFirstNode()
{
    if (g_lAppIncItemsLists == 1) {
        if (m_nodeListsRoot && m_nodeListsRoot.Children().Count() > 0)
            cTreeView1_NodeClick(m_nodeListsRoot.Children().Item(1));
        else if (m_nodeListsRoot)
            cmdNewItemsList(true);
    } else if (m_nodeCDRoot && m_nodeCDRoot.Children().Count() > 0) {
        cTreeView1_NodeClick(m_nodeCDRoot.Children().Item(1));
    }
}

// With no lists root or no list, the grid and caption label are emptied and the empty-list message
// is shown, and no node is opened.
void frmMain::openFirstList()
{
    if (m_nodeListsRoot && m_nodeListsRoot.Children().Count() > 0) {
        cTreeView1_NodeClick(m_nodeListsRoot.Children().Item(1));
    } else {
        cGrid1->Clear();
        lblListName->clear();
        picEmptyMsg->show();
    }
}

// A null node is ignored. NodeOpened is emitted last, so its receivers find the node already
// selected and the label already showing its caption.
void frmMain::cTreeView1_NodeClick(cTreeNode node)
{
    if (!node)
        return;
    node.setSelected(true);
    lblListName->setText(node.Text());
    // The rows of the node are read by the list model when it opens the node;
    // until it has, the grid shows the node's list as empty.
    cGrid1->Clear();
    picEmptyMsg->setVisible(cGrid1->Rows() == 0);
    emit NodeOpened(node);
}

// The file is created before its node is added, so the node's key always names an existing file.
// If the open fails, the error text is shown and the tree is left unchanged. On success the new
// node is opened and its caption edit started; the edit ends in cTreeView1_AfterLabelEdit, which
// renames the file.
void frmMain::cmdNewItemsList(bool fromLoad)
{
    // Refused unless a list is selected; the load creates the first list
    // while no list can be selected yet.
    const QString selected = cTreeView1->SelectedNode().Key();
    if (!fromLoad && !IsListNode(selected))
        return;
    if (!m_nodeListsRoot)
        return;
    const QString folder = g_sMainDir;
    const QString name = GetNewListFileName(folder);
    QFile file(folder + name);
    if (!file.open(QIODevice::WriteOnly)) {
        MsgBox(file.errorString(), MsgButtons::OK, MsgIcon::Information, QString(), this);
        return;
    }
    file.close();
    const cTreeNode node = cTreeView1->Nodes().Add(m_nodeListsRoot, cTreeView::tvwChild, folder + name,
                                                   ListCaption(name), kListImage, kListSelectedImage);
    m_nodeListsRoot.setExpanded(true);
    cTreeView1_NodeClick(node);
    cTreeView1->setLabelEdit(true);
    cTreeNode(node).StartLabelEdit();
}

// Setting cancel to 1 rejects the typed caption. CD nodes return without setting it and keep any
// text, root nodes always reject it, and list nodes go through CheckListRename.
void frmMain::cTreeView1_AfterLabelEdit(cTreeNode node, const QString& newText, int& cancel)
{
    cTreeNode selected = cTreeView1->SelectedNode();
    if (selected)
        selected.setSelected(false);
    const QString key = node.Key();
    if (IsCDNode(key))
        return;
    if (IsMainNode(key)) {
        // A root names no file: its caption stays.
        cancel = 1;
        return;
    }
    const ListRenameCheck check = CheckListRename(key, node.Text(), newText);
    switch (check.outcome) {
    case ListRenameCheck::Unchanged:
        return;
    // EditAgain and Exists both restart the edit on the same node, so the user stays in the
    // caption until a name is accepted or left unchanged. Only Exists shows the check's message.
    case ListRenameCheck::EditAgain:
        node.StartLabelEdit();
        cancel = 1;
        return;
    case ListRenameCheck::Exists:
        MsgBox(check.message, MsgButtons::OK, MsgIcon::Information, QString(), this);
        node.StartLabelEdit();
        cancel = 1;
        return;
    case ListRenameCheck::Rename:
        break;
    }
    lblListName->setText(newText);
    QFile file(key);
    if (!file.rename(check.newPath)) {
        // The message is the error text, then the numeric QFileDevice error in parentheses, then
        // 28 spaces. The node keeps its old key and caption.
        MsgBox(file.errorString() + QStringLiteral(" (") + QString::number(int(file.error()))
                   + QStringLiteral(").") + QString(28, QLatin1Char(' ')),
               MsgButtons::OK, MsgIcon::Information, QString(), this);
        cancel = 1;
        return;
    }
    // The key is updated only after the file was renamed, so later renames and removals act on the
    // new path.
    node.setKey(check.newPath);
    node.setText(newText);
    cTreeView1_NodeClick(node);
}

void frmMain::RemoveItemsList()
{
    // The last remaining list cannot be removed: with fewer than two lists, nothing happens.
    if (!m_nodeListsRoot || m_nodeListsRoot.Children().Count() < 2)
        return;
    cTreeNode node = cTreeView1->SelectedNode();
    if (!node || !IsListNode(node.Key()))
        return;
    const QString path = node.Key();
    const QString text = ReadTextFile(path);
    // The user is asked only when the file holds "<ITEM>". A list without items is deleted without
    // a question.
    if (text.contains(QLatin1String("<ITEM>"))) {
        const QString question = QStringLiteral("This operation will erase all the items under the '")
            + GetFileName(path) + QStringLiteral("', are you sure?");
        if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
            return;
    }
    KillFile(path);
    node.Remove();
    // Reopens the last remaining list. For example, with 3 lists, removing one leaves 2, so
    // Item(2) is opened.
    const int left = m_nodeListsRoot.Children().Count();
    if (left > 0)
        cTreeView1_NodeClick(m_nodeListsRoot.Children().Item(left));
    else
        cTreeView1_NodeClick(cTreeView1->SelectedNode());
}

// The request is built from the given node, but the check below looks at the selected node: when
// that node's caption is the lists root caption, nothing is shown. Nothing is shown either when no
// callback was set.
void frmMain::ShowListProperties(cTreeNode node)
{
    ListPropertiesRequest request;
    request.txtFolderName = node.Text();
    request.lblContain = cStatusBar1->PanelText(QStringLiteral("Items List Properties"));
    request.txtPath = node.Key();
    if (cTreeView1->SelectedNode().Text() == QLatin1String(kListsRootCaption))
        return;
    if (listPropertiesWindow())
        listPropertiesWindow()(request);
}

// Shows the text with the code in parentheses, with no icon.
void frmMain::cAudioCDRipper1_Error(int code, const QString& text)
{
    MsgBox(text + QStringLiteral(" (") + QString::number(code) + QStringLiteral(")"), MsgButtons::OK, MsgIcon::None,
           QString(), this);
}

} // namespace app
