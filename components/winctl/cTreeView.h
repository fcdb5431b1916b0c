#pragma once
// The tree of keyed nodes. Nodes are handed out as cTreeNode handles: a
// handle stays safe to use after its node was removed (every call on it is
// then skipped, and reads give empty values), so a window may keep one.
//
//   cTreeNode root = cTreeView1->Nodes().Add(cTreeNode(), cTreeView::tvwLast,
//                                            "##MAINITEMS" + folder, "Items Lists", 17, -1);
//   cTreeView1->Nodes().Add(root, cTreeView::tvwChild, path, caption, 42, 43);
//   connect(cTreeView1, &cTreeView::NodeClick, this, &frmMain::cTreeView1_NodeClick);
//
// Keys are exact text and unique within a tree; an empty key is no key.
#include "components/winctl/WinControl.h"
#include "components/winctl/cImageList.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

namespace app {

class cImageList;
class cTreeView;
class cTreeNodes;

class cTreeNode {
public:
    cTreeNode() = default;

    // False for a handle without a node (a missing key, a removed node).
    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool operator==(const cTreeNode& other) const { return m_tree == other.m_tree && m_id == other.m_id; }

    QString Key() const;
    // A key another node carries is refused.
    void setKey(const QString& key);
    QString Text() const;
    void setText(const QString& text);
    // Whether the node is highlighted as selected.
    bool Selected() const;
    // True makes the node the selected node (SelectedNode). False takes the
    // highlight away but leaves SelectedNode as it is.
    void setSelected(bool on);
    cTreeNodes Children() const;
    cTreeNode Parent() const;
    bool Expanded() const;
    void setExpanded(bool on);
    bool Bold() const;
    void setBold(bool on);
    int Image() const;
    int SelectedImage() const;
    // In-place editing of the caption begins (when the tree's LabelEdit is on).
    void StartLabelEdit();
    // Removes the node with its children.
    void Remove();

    QTreeWidgetItem* item() const;

private:
    friend class cTreeView;
    friend class cTreeNodes;
    cTreeNode(cTreeView* tree, qint64 id) : m_tree(tree), m_id(id) {}
    QPointer<cTreeView> m_tree;
    qint64 m_id = 0;
};

// A collection of nodes: all nodes of a tree (in the order of adding), or the
// children of one node (in their order on screen). Indexes are 1-based.
class cTreeNodes {
public:
    cTreeNodes() = default;

    // relative none: a top-level node, after the others. With a relative:
    // tvwFirst/tvwLast = first/last sibling of the relative, tvwNext/
    // tvwPrevious = right after/before it, tvwChild = its last child.
    // selectedImage -1: the node shows image when selected too.
    cTreeNode Add(const cTreeNode& relative, int relationship, const QString& key,
                  const QString& text, int image = -1, int selectedImage = -1);
    cTreeNode Item(int index) const;
    cTreeNode Item(const QString& key) const; // an invalid handle when missing
    int Count() const;
    void Clear();

private:
    friend class cTreeView;
    friend class cTreeNode;
    cTreeNodes(cTreeView* tree, qint64 parentId) : m_tree(tree), m_parent(parentId) {}
    QPointer<cTreeView> m_tree;
    qint64 m_parent = 0; // 0: all nodes of the tree
};

class cTreeView : public WinControl {
    Q_OBJECT
public:
    enum { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

    explicit cTreeView(QWidget* parent = nullptr);
    ~cTreeView() override;

    cTreeNodes Nodes() { return cTreeNodes(this, 0); }
    cTreeNode SelectedNode() const;
    cImageList* ImageList() const { return m_images; }
    void setImageList(cImageList* images);
    bool LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(bool on);
    void setItemHeight(int pixels);
    int ItemHeight() const { return m_itemHeight; }

    QTreeWidget* view() const { return m_view; }
    // The node of a tree item; invalid for none.
    cTreeNode nodeOf(QTreeWidgetItem* item) const;

signals:
    void NodeClick(app::cTreeNode node);
    // The user ended editing a caption; a handler sets cancel to non-zero to
    // keep the old caption.
    void AfterLabelEdit(app::cTreeNode node, const QString& newText, int& cancel);
    // The selected node changed without a click (keys, code).
    void SelectionChange(app::cTreeNode previous, app::cTreeNode current);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class cTreeNode;
    friend class cTreeNodes;
    friend class TreeLabelDelegate;

    QTreeWidgetItem* itemOf(qint64 id) const { return m_items.value(id, nullptr); }
    qint64 idOf(QTreeWidgetItem* item) const;
    cTreeNode add(qint64 relativeId, int relationship, const QString& key, const QString& text,
                  int image, int selectedImage);
    void forget(QTreeWidgetItem* item);
    void removeItem(QTreeWidgetItem* item);
    void clearAll();
    void refreshIcon(QTreeWidgetItem* item);
    void refreshAllIcons();
    void applyEditFlags(QTreeWidgetItem* item);
    // A mouse press made a node current but no click followed (the button
    // was let go elsewhere): that node is reported as clicked.
    void finishPress();
    // Called by the editor when the user ends an edit; returns whether to
    // take the new caption.
    bool finishLabelEdit(QTreeWidgetItem* item, const QString& newText);
    void startEdit(QTreeWidgetItem* item);

    QTreeWidget* m_view;
    QPointer<cImageList> m_images;
    QHash<qint64, QTreeWidgetItem*> m_items;
    QHash<QTreeWidgetItem*, qint64> m_ids;
    QHash<QString, qint64> m_keys;
    QList<qint64> m_order;
    qint64 m_nextId = 1;
    bool m_labelEdit = false;
    bool m_mousePressing = false;
    qint64 m_pressedId = 0; // node under the last press, until its click is reported
    bool m_inAfterLabelEdit = false;
    int m_itemHeight = 18;
};

} // namespace app
