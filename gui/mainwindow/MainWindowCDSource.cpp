/*
 * Forwards the CD tools' requests to the main window's tree, its list-name label and its listing
 * count. The node calls act on the tree's selected node. The setter and the rename do nothing when
 * no node is selected. The rename passes a cancel flag of zero to the window's after-edit handler
 * and does not read the flag back.
 */
#include "gui/mainwindow/MainWindowCDSource.h"

#include <QLabel>

#include "components/platform/WindowHelpers.h"
#include "components/winctl/cTreeView.h"
#include "gui/mainwindow/frmMain.h"

namespace app {

FrmMainCDSource::FrmMainCDSource(class frmMain& main, IJobSource& jobs) : m_main(main), m_jobs(jobs) {}

quint64 FrmMainCDSource::listingSerial()
{
    return m_main.listingSerial();
}

QString FrmMainCDSource::selectedNodeText()
{
    return m_main.cTreeView1->SelectedNode().Text();
}

QString FrmMainCDSource::selectedNodeKey()
{
    return m_main.cTreeView1->SelectedNode().Key();
}

void FrmMainCDSource::setSelectedNodeText(const QString& text)
{
    cTreeNode node = m_main.cTreeView1->SelectedNode();
    if (node)
        node.setText(text);
}

void FrmMainCDSource::afterLabelEdit(const QString& text)
{
    cTreeNode node = m_main.cTreeView1->SelectedNode();
    if (!node)
        return;
    int cancel = 0;
    m_main.cTreeView1_AfterLabelEdit(node, text, cancel);
}

void FrmMainCDSource::setListName(const QString& text)
{
    m_main.lblListName->setText(text);
}

void FrmMainCDSource::leaveTopMost()
{
    MakeTopMost(&m_main, false);
}

} // namespace app
