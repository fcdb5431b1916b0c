#pragma once
// The list-properties window "Items List Properties": the name, contents and
// path of a node of the main tree, and the rename of an items list (its
// ".flst" file, the node's key and caption, the main window's list-name
// label). On a CD drive it changes only the caption and the label. It does
// not block the main window and has no owner.
//
// The window keeps the node it was opened for: OK renames that node, whatever
// is selected in the tree by then, and does nothing once the node is gone.
//
//   auto& w = app::g_frmDirProperties();
//   w.Open(node, summary);   // loads, fills, bEditFolderName = true, shows
#include "components/platform/Form.h"
#include "components/winctl/cTreeView.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class cTabControl;
class LinkLabel;

class g_frmDirProperties : public Form {
    Q_OBJECT
public:
    explicit g_frmDirProperties(QWidget* owner = nullptr);
    ~g_frmDirProperties() override;

    // ShowListProperties: loads the window, fills it from the node (caption,
    // the summary text, key), enables the name box and shows it modeless.
    void Open(const cTreeNode& node, const QString& contains);
    // The node the window works on.
    cTreeNode Node() const { return m_node; }

    // When false, OK only closes the window.
    bool bEditFolderName = false;

    void cmdOk_Click();
    void cmdCancel_Click();
    void lblOpenDestinationDestinationFolder_Click();

    QWidget* picTitle;
    QLabel* lblTitle;
    cTabControl* cTabControl1;
    QWidget* TabGeneral;
    QLabel* lblFolderName;
    QLineEdit* txtFolderName;
    QLabel* lblThisFolderContain;
    QLabel* lblContain;
    QLabel* lblPath;
    QLabel* imgOpenDestFolder;
    LinkLabel* lblOpenDestinationDestinationFolder;
    QPlainTextEdit* txtPath;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    cTreeNode m_node;
};

// The one list-properties window (created on first use, not loaded).
class g_frmDirProperties& g_frmDirProperties();

} // namespace app
