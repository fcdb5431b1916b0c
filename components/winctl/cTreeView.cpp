/*
 * Wraps a single-column QTreeWidget and hands out cTreeNode and cTreeNodes as light handles that
 * hold the tree and a numeric id rather than item pointers. The tree keeps id→item, item→id and
 * key→id maps, plus m_order listing ids in the order they were added. add fills these maps, and
 * forget empties them for a whole subtree before its items are deleted, so a handle to a removed
 * node reads as invalid. Mouse clicks are tracked by an event filter on the viewport so that one
 * press and release yields one NodeClick, while other current-item changes emit SelectionChange.
 * In-place edits go through TreeLabelDelegate, which lets AfterLabelEdit refuse a new caption.
 */
#include "components/winctl/cTreeView.h"

#include "components/winctl/cImageList.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace app {

namespace {
// Per-item data roles on column 0; the id role is what links a model index back to the tree's
// maps.
constexpr int kIdRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelImageRole = Qt::UserRole + 2;
constexpr int kKeyRole = Qt::UserRole + 3;
} // namespace

// Fixed item height, and the end of an in-place edit, which the tree
// offers to its AfterLabelEdit handler before the caption changes.
class TreeLabelDelegate : public QStyledItemDelegate {
public:
    explicit TreeLabelDelegate(cTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Every row takes the tree's ItemHeight, in line with the uniform row heights the view is
        // set to.
        s.setHeight(m_tree->ItemHeight());
        return s;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        const QString text = line->text();
        // The item is found through its stored id, so an edit whose item is no longer mapped ends
        // without changing anything.
        QTreeWidgetItem* item = m_tree->itemOf(index.data(kIdRole).toLongLong());
        if (!item)
            return;
        // The handler may change the tree; the persistent index follows the row or turns invalid
        // if it goes, and only a still-valid index receives the text.
        const QPersistentModelIndex keep(index);
        if (m_tree->finishLabelEdit(item, text) && keep.isValid())
            model->setData(keep, text, Qt::EditRole);
    }

private:
    cTreeView* m_tree;
};

// ---- cTreeNode ---------------------------------------------------------

QTreeWidgetItem* cTreeNode::item() const
{
    // Resolved by id on each call, so once the node is removed or the tree is cleared every
    // accessor returns its empty value.
    return m_tree ? m_tree->itemOf(m_id) : nullptr;
}

bool cTreeNode::isValid() const { return item() != nullptr; }

QString cTreeNode::Key() const
{
    QTreeWidgetItem* i = item();
    return i ? i->data(0, kKeyRole).toString() : QString();
}

void cTreeNode::setKey(const QString& key)
{
    if (!item())
        return;
    // A key held by another node leaves everything unchanged; re-setting the node's own key is
    // allowed, and an empty key clears it.
    const qint64 owner = m_tree->m_keys.value(key, 0);
    if (!key.isEmpty() && owner != 0 && owner != m_id)
        return; // another node carries that key
    QTreeWidgetItem* i = item();
    const QString old = i->data(0, kKeyRole).toString();
    // The old key leaves the map before the new one enters, so the map never holds two keys for
    // this node.
    if (!old.isEmpty())
        m_tree->m_keys.remove(old);
    if (!key.isEmpty())
        m_tree->m_keys.insert(key, m_id);
    i->setData(0, kKeyRole, key);
}

QString cTreeNode::Text() const
{
    QTreeWidgetItem* i = item();
    return i ? i->text(0) : QString();
}

void cTreeNode::setText(const QString& text)
{
    if (QTreeWidgetItem* i = item())
        i->setText(0, text);
}

bool cTreeNode::Selected() const
{
    QTreeWidgetItem* i = item();
    return i && i->isSelected();
}

void cTreeNode::setSelected(bool on)
{
    QTreeWidgetItem* i = item();
    if (!i)
        return;
    QTreeWidget* view = m_tree->m_view;
    if (on) {
        // Making it current emits currentItemChanged, so SelectionChange fires here unless a mouse
        // button is down over the view.
        view->setCurrentItem(i);
        i->setSelected(true);
        view->scrollToItem(i);
    } else {
        // Only the highlight goes: the node stays the current one, so
        // SelectedNode still reports it to the code that runs next (a
        // rename reads the node it has just unmarked).
        i->setSelected(false);
    }
}

cTreeNodes cTreeNode::Children() const
{
    return item() ? cTreeNodes(m_tree, m_id) : cTreeNodes();
}

cTreeNode cTreeNode::Parent() const
{
    QTreeWidgetItem* i = item();
    if (!i || !i->parent())
        return cTreeNode();
    return cTreeNode(m_tree, m_tree->idOf(i->parent()));
}

bool cTreeNode::Expanded() const
{
    QTreeWidgetItem* i = item();
    return i && i->isExpanded();
}

void cTreeNode::setExpanded(bool on)
{
    if (QTreeWidgetItem* i = item())
        i->setExpanded(on);
}

bool cTreeNode::Bold() const
{
    QTreeWidgetItem* i = item();
    return i && i->font(0).bold();
}

void cTreeNode::setBold(bool on)
{
    if (QTreeWidgetItem* i = item()) {
        // Starts from the view's font so only the weight differs from other rows.
        QFont f = m_tree->m_view->font();
        f.setBold(on);
        i->setFont(0, f);
    }
}

int cTreeNode::Image() const
{
    QTreeWidgetItem* i = item();
    return i ? i->data(0, kImageRole).toInt() : -1;
}

int cTreeNode::SelectedImage() const
{
    QTreeWidgetItem* i = item();
    return i ? i->data(0, kSelImageRole).toInt() : -1;
}

void cTreeNode::StartLabelEdit()
{
    if (QTreeWidgetItem* i = item())
        m_tree->startEdit(i);
}

void cTreeNode::Remove()
{
    if (QTreeWidgetItem* i = item())
        m_tree->removeItem(i);
}

// ---- cTreeNodes --------------------------------------------------------

cTreeNode cTreeNodes::Add(const cTreeNode& relative, int relationship, const QString& key,
                          const QString& text, int image, int selectedImage)
{
    if (!m_tree)
        return cTreeNode();
    // A dead handle or a node from another tree counts as no relative.
    qint64 rel = relative.item() && relative.m_tree == m_tree ? relative.m_id : 0;
    int how = relationship;
    // e.g. Children() of a node, called with no relative, adds as that node's last child; a valid
    // relative overrides the collection's parent.
    if (rel == 0 && m_parent != 0) {
        // Adding to a node's children collection.
        rel = m_parent;
        how = cTreeView::tvwChild;
    }
    return m_tree->add(rel, how, key, text, image, selectedImage);
}

cTreeNode cTreeNodes::Item(int index) const
{
    if (!m_tree || index < 1)
        return cTreeNode();
    if (m_parent == 0) {
        // The root collection indexes m_order, which lists every node in adding order, not just
        // top-level ones: after adding A at the top and B under A, Item(2) is B.
        if (index > m_tree->m_order.size())
            return cTreeNode();
        return cTreeNode(m_tree, m_tree->m_order[index - 1]);
    }
    QTreeWidgetItem* p = m_tree->itemOf(m_parent);
    if (!p || index > p->childCount())
        return cTreeNode();
    return cTreeNode(m_tree, m_tree->idOf(p->child(index - 1)));
}

cTreeNode cTreeNodes::Item(const QString& key) const
{
    if (!m_tree || key.isEmpty())
        return cTreeNode();
    const qint64 id = m_tree->m_keys.value(key, 0);
    QTreeWidgetItem* i = m_tree->itemOf(id);
    if (!i)
        return cTreeNode();
    // A child collection finds only keys of its direct children.
    if (m_parent != 0 && (!i->parent() || m_tree->idOf(i->parent()) != m_parent))
        return cTreeNode();
    return cTreeNode(m_tree, id);
}

int cTreeNodes::Count() const
{
    if (!m_tree)
        return 0;
    if (m_parent == 0)
        return int(m_tree->m_order.size());
    QTreeWidgetItem* p = m_tree->itemOf(m_parent);
    return p ? p->childCount() : 0;
}

void cTreeNodes::Clear()
{
    if (!m_tree)
        return;
    if (m_parent == 0) {
        m_tree->clearAll();
        return;
    }
    // Removes from the last child back, so the indexes of the children still to go stay valid.
    if (QTreeWidgetItem* p = m_tree->itemOf(m_parent))
        while (p->childCount() > 0)
            m_tree->removeItem(p->child(p->childCount() - 1));
}

// ---- cTreeView ---------------------------------------------------------

cTreeView::cTreeView(QWidget* parent)
    : WinControl(parent), m_view(new QTreeWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setColumnCount(1);
    m_view->header()->setVisible(false);
    // Captions are drawn whole: the column is as wide as the widest caption
    // and the tree scrolls sideways when it is narrower.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->setTextElideMode(Qt::ElideNone);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setRootIsDecorated(true);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing stays off until setLabelEdit turns it on.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setItemDelegate(new TreeLabelDelegate(this));
    // The viewport filter supplies m_mousePressing and resets m_pressedId on each press.
    m_view->viewport()->installEventFilter(this);

    connect(m_view, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item, int) { m_pressedId = idOf(item); });
    connect(m_view, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // Clearing here stops the queued finishPress from reporting the same click a second time.
        m_pressedId = 0;
        const cTreeNode node = nodeOf(item);
        if (node)
            emit NodeClick(node);
    });
    connect(m_view, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                if (m_mousePressing)
                    return; // a click: NodeClick follows
                emit SelectionChange(nodeOf(previous), nodeOf(current));
            });
}

cTreeView::~cTreeView()
{
    // The view is destroyed after this body runs; disconnecting first keeps its signals during
    // that teardown away from the handlers of this partly destroyed object.
    disconnect(m_view, nullptr, this, nullptr);
    m_view->viewport()->removeEventFilter(this);
    m_items.clear();
    m_ids.clear();
    m_keys.clear();
    m_order.clear();
}

// By address only: an item that is being deleted is never read.
qint64 cTreeView::idOf(QTreeWidgetItem* item) const
{
    return item ? m_ids.value(item, 0) : 0;
}

cTreeNode cTreeView::nodeOf(QTreeWidgetItem* item) const
{
    const qint64 id = idOf(item);
    return id ? cTreeNode(const_cast<cTreeView*>(this), id) : cTreeNode();
}

cTreeNode cTreeView::SelectedNode() const
{
    return nodeOf(m_view->currentItem());
}

cTreeNode cTreeView::add(qint64 relativeId, int relationship, const QString& key, const QString& text,
                         int image, int selectedImage)
{
    // A duplicate key adds nothing and returns an invalid node.
    if (!key.isEmpty() && m_keys.contains(key))
        return cTreeNode(); // keys are unique
    QTreeWidgetItem* relative = itemOf(relativeId);
    auto* item = new QTreeWidgetItem(QStringList{text});
    // With no relative the node goes last at the top level, whatever the relationship.
    if (!relative) {
        m_view->addTopLevelItem(item);
    } else {
        QTreeWidgetItem* parent = relative->parent();
        auto siblingsInsert = [&](int pos) {
            if (parent)
                parent->insertChild(pos, item);
            else
                m_view->insertTopLevelItem(pos, item);
        };
        // e.g. a relative third among five siblings has relPos 2: tvwNext inserts at 3,
        // tvwPrevious at 2 (just before it), tvwFirst at 0, tvwLast at 5.
        const int relPos = parent ? parent->indexOfChild(relative) : m_view->indexOfTopLevelItem(relative);
        const int count = parent ? parent->childCount() : m_view->topLevelItemCount();
        switch (relationship) {
        case tvwFirst: siblingsInsert(0); break;
        case tvwNext: siblingsInsert(relPos + 1); break;
        case tvwPrevious: siblingsInsert(relPos); break;
        case tvwChild: relative->addChild(item); break;
        case tvwLast:
        default: siblingsInsert(count); break;
        }
    }
    // Ids only grow and clearAll does not reset the counter, so a removed node's id is not handed
    // out again and an old handle cannot reach a newer node.
    const qint64 id = m_nextId++;
    item->setData(0, kIdRole, id);
    item->setData(0, kImageRole, image);
    item->setData(0, kSelImageRole, selectedImage);
    item->setData(0, kKeyRole, key);
    m_items.insert(id, item);
    m_ids.insert(item, id);
    if (!key.isEmpty())
        m_keys.insert(key, id);
    m_order.append(id);
    // New items follow the current LabelEdit setting; setLabelEdit reapplies it to existing ones.
    applyEditFlags(item);
    refreshIcon(item);
    return cTreeNode(this, id);
}

void cTreeView::forget(QTreeWidgetItem* item)
{
    // Children are unmapped first; an item missing from the maps stops after its children.
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    const qint64 id = idOf(item);
    if (id == 0)
        return;
    m_items.remove(id);
    m_ids.remove(item);
    const QString key = item->data(0, kKeyRole).toString();
    if (!key.isEmpty())
        m_keys.remove(key);
    m_order.removeOne(id);
}

void cTreeView::removeItem(QTreeWidgetItem* item)
{
    forget(item);
    // Deleting a QTreeWidgetItem also deletes its children, whose entries forget has already
    // removed.
    delete item;
}

void cTreeView::clearAll()
{
    // The maps are emptied before the view, so any signal raised while the items go finds no node
    // for them.
    m_items.clear();
    m_ids.clear();
    m_keys.clear();
    m_order.clear();
    m_view->clear();
}

void cTreeView::setImageList(cImageList* images)
{
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images) {
        connect(images, &cImageList::Changed, this, &cTreeView::refreshAllIcons);
        m_view->setIconSize(images->IconSize());
    }
    refreshAllIcons();
}

void cTreeView::refreshIcon(QTreeWidgetItem* item)
{
    const int image = item->data(0, kImageRole).toInt();
    const int selImage = item->data(0, kSelImageRole).toInt();
    // Without a valid normal image the item shows no icon at all, even if its selected image
    // exists.
    if (!m_images || !m_images->HasImage(image)) {
        item->setIcon(0, QIcon());
        return;
    }
    QIcon icon;
    const QSize size = m_images->IconSize();
    icon.addPixmap(m_images->Icon(image).pixmap(size), QIcon::Normal);
    // The selected state falls back to the normal image when selImage is negative or not in the
    // list.
    const int shownSelected = (selImage >= 0 && m_images->HasImage(selImage)) ? selImage : image;
    icon.addPixmap(m_images->Icon(shownSelected).pixmap(size), QIcon::Selected);
    item->setIcon(0, icon);
}

void cTreeView::refreshAllIcons()
{
    for (QTreeWidgetItem* item : std::as_const(m_items))
        refreshIcon(item);
}

void cTreeView::applyEditFlags(QTreeWidgetItem* item)
{
    Qt::ItemFlags f = item->flags();
    f.setFlag(Qt::ItemIsEditable, m_labelEdit);
    item->setFlags(f);
}

void cTreeView::setLabelEdit(bool on)
{
    m_labelEdit = on;
    // Once on, a click on the already selected node or the platform edit key opens the editor.
    m_view->setEditTriggers(on ? (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed)
                               : QAbstractItemView::NoEditTriggers);
    for (QTreeWidgetItem* item : std::as_const(m_items))
        applyEditFlags(item);
}

void cTreeView::setItemHeight(int pixels)
{
    // Zero or negative heights are ignored; doItemsLayout makes the rows take the delegate's new
    // height.
    if (pixels <= 0)
        return;
    m_itemHeight = pixels;
    m_view->doItemsLayout();
}

void cTreeView::startEdit(QTreeWidgetItem* item)
{
    if (!m_labelEdit)
        return;
    if (m_inAfterLabelEdit) {
        // The editor that is closing now must be gone before a new one opens.
        const qint64 id = idOf(item);
        // The request is queued with the id, not the item, so a node removed in the meantime is
        // simply not edited.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (QTreeWidgetItem* i = itemOf(id))
                    startEdit(i);
            },
            Qt::QueuedConnection);
        return;
    }
    m_view->setCurrentItem(item);
    m_view->editItem(item, 0);
}

bool cTreeView::finishLabelEdit(QTreeWidgetItem* item, const QString& newText)
{
    const qint64 id = idOf(item);
    if (id == 0)
        return false;
    // The handler sets cancel to a nonzero value to refuse; the caption changes only if it did not
    // and the node still exists afterwards.
    int cancel = 0;
    // While this is set, startEdit calls made from the handler are deferred.
    m_inAfterLabelEdit = true;
    emit AfterLabelEdit(cTreeNode(this, id), newText, cancel);
    m_inAfterLabelEdit = false;
    return cancel == 0 && itemOf(id) != nullptr;
}

void cTreeView::finishPress()
{
    // Runs after the view has handled the release: a click on the same node was already reported
    // by itemClicked, which cleared m_pressedId; a press whose node became current but whose
    // release ended elsewhere is reported here.
    QTreeWidgetItem* pressed = itemOf(m_pressedId);
    m_pressedId = 0;
    if (pressed && m_view->currentItem() == pressed)
        emit NodeClick(nodeOf(pressed));
}

bool cTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The filter sees the event before the view does, so this reset comes before
            // itemPressed records the node under the new press.
            m_mousePressing = true;
            m_pressedId = 0;
            break;
        case QEvent::MouseMove:
            // Moving with a button down selects nothing: the node pressed
            // stays the one the click is about.
            if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            m_mousePressing = false; // the press made the node current already
            // The view reports its click while it handles this release; a
            // press that ends elsewhere is reported right after.
            QMetaObject::invokeMethod(this, &cTreeView::finishPress, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    // All other events, and those of other objects, go on to the base filter.
    return WinControl::eventFilter(watched, event);
}

} // namespace app
