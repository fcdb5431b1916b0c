/*
 * Table model storing cells row by row in m_rows, with each row kept as wide as m_columns.
 * addColumn widens every existing row. Rows grow only when setCell writes one past the last row,
 * and removeRow and clearRows shrink them. Fonts are interned in m_fonts and cells store a slot,
 * with slot 0 meaning no font of their own. data serves text, icons from an optional image list,
 * fonts and per-column alignment; sortRows reorders rows with a stable multi-key sort and moves
 * persistent indexes to follow.
 */
#include "components/winctl/GridModel.h"

#include "components/winctl/cImageList.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace app {
namespace {

// Codes: 1 is right, 2 is centred, anything else is left; all are vertically centred.
Qt::Alignment alignmentOf(int align)
{
    switch (align) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Text that does not parse as a number, including empty text, counts as 0, so "abc" sorts equal to
// "0".
double numberOf(const QVariant& v)
{
    bool ok = false;
    const double d = GridModel::valueText(v).trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

// Tries the fixed format that valueText writes first, then ISO. The result may be invalid.
QDateTime dateOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString t = GridModel::valueText(v).trimmed();
    QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    return d;
}

// <0, 0, >0 as a is before, equal to, after b for the sort type.
int compareCells(const GridCell& a, const GridCell& b, int type)
{
    // Sort types: 1 case-sensitive text, 2 numeric, 3 date, 4 icon index, and any other value
    // case-insensitive text.
    switch (type) {
    case 1: return GridModel::valueText(a.value).compare(GridModel::valueText(b.value), Qt::CaseSensitive);
    case 2: {
        const double x = numberOf(a.value), y = numberOf(b.value);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 3: {
        const QDateTime x = dateOf(a.value), y = dateOf(b.value);
        if (!x.isValid() || !y.isValid())
            return int(x.isValid()) - int(y.isValid());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 4: return a.icon - b.icon;
    default:
        return GridModel::valueText(a.value).compare(GridModel::valueText(b.value), Qt::CaseInsensitive);
    }
}

} // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QString GridModel::valueText(const QVariant& value)
{
    // Uses the same fixed format that dateOf parses, so dates shown as text still sort as dates.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: no valid index has children.
    return parent.isValid() ? 0 : rows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validCell(index.row(), index.column()))
        return QVariant();
    const GridCell& c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return valueText(c.value);
    case Qt::DecorationRole:
        // An icon is shown only when its index is non-negative and the image list holds it.
        if (c.icon >= 0 && m_images && m_images->HasImage(c.icon))
            return m_images->Icon(c.icon);
        return QVariant();
    case Qt::FontRole:
        // Slot 0 and out-of-range slots return no font, so the view's default applies.
        if (c.font > 0 && size_t(c.font) < m_fonts.size())
            return m_fonts[size_t(c.font)];
        return QVariant();
    case Qt::TextAlignmentRole:
        // Alignment is set per column, not per cell.
        return QVariant::fromValue(alignmentOf(m_columns[size_t(index.column())].align));
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return QVariant();
    const GridColumn& col = m_columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole: return col.header;
    case Qt::DecorationRole:
        if (col.icon >= 0 && m_images && m_images->HasImage(col.icon))
            return m_images->Icon(col.icon);
        return QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(col.align));
    default: return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the root, so drops are accepted on the view outside any cell.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::addColumn(const GridColumn& column)
{
    const int c = columns();
    beginInsertColumns(QModelIndex(), c, c);
    m_columns.push_back(column);
    // Each existing row gets a default cell, keeping rows as wide as m_columns.
    for (auto& row : m_rows)
        row.emplace_back();
    // The first column with a key keeps it; a later duplicate key still maps to the earlier
    // column.
    if (!column.key.isEmpty() && !m_keys.contains(column.key))
        m_keys.insert(column.key, c);
    endInsertColumns();
}

int GridModel::columnOfKey(const QString& key) const
{
    return m_keys.value(key, -1);
}

bool GridModel::setCell(int r, int c, const QVariant* value, const int* icon)
{
    // r may equal rows(), which appends a row; any r past that is rejected.
    if (c < 0 || c >= columns() || r < 0 || r > rows())
        return false;
    if (r == rows()) {
        beginInsertRows(QModelIndex(), r, r);
        // The new row is built full width with default cells and only column c is filled.
        // setCell(rows(), 2, &v, nullptr) on a 4-column grid adds a row holding v in column 2.
        m_rows.emplace_back(size_t(columns()));
        GridCell& cell = m_rows.back()[size_t(c)];
        // A null pointer leaves that part untouched, so value and icon can be set in separate
        // calls.
        if (value)
            cell.value = *value;
        if (icon)
            cell.icon = *icon;
        endInsertRows();
        return true;
    }
    GridCell& cell = m_rows[size_t(r)][size_t(c)];
    if (value)
        cell.value = *value;
    if (icon)
        cell.icon = *icon;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
    return true;
}

void GridModel::setCellFont(int r, int c, const QFont& font, bool isDefault)
{
    if (!validCell(r, c))
        return;
    int slot = 0;
    if (!isDefault) {
        // The search starts at slot 1, relying on slot 0 existing. An equal font reuses its slot,
        // so m_fonts grows only with distinct fonts.
        auto it = std::find(m_fonts.begin() + 1, m_fonts.end(), font);
        if (it == m_fonts.end()) {
            m_fonts.push_back(font);
            slot = int(m_fonts.size()) - 1;
        } else {
            slot = int(it - m_fonts.begin());
        }
    }
    m_rows[size_t(r)][size_t(c)].font = slot;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i, {Qt::FontRole});
}

void GridModel::removeRow(int r)
{
    if (r < 0 || r >= rows())
        return;
    beginRemoveRows(QModelIndex(), r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
}

void GridModel::clearRows()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    // Keeps only slot 0; the interned fonts go, since no cell refers to them any more.
    m_fonts.resize(1);
    endResetModel();
}

void GridModel::sortRows(const std::vector<GridSortKey>& keys)
{
    // With under two rows or no keys there is nothing to reorder, and no layout signals are sent.
    if (m_rows.size() < 2 || keys.empty())
        return;
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort of row indices keeps rows that are equal on every key in their current order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const GridSortKey& k : keys) {
            // Key columns are 1-based; keys naming no column are skipped.
            const int c = k.column - 1;
            if (c < 0 || c >= columns())
                continue;
            int cmp = compareCells(m_rows[size_t(a)][size_t(c)], m_rows[size_t(b)][size_t(c)], k.type);
            // Order 2 means descending.
            if (k.order == 2)
                cmp = -cmp;
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    // newRowOf inverts the permutation: order [2,0,1] gives newRowOf [1,2,0], so old row 2 is now
    // row 0.
    for (size_t i = 0; i < order.size(); ++i)
        newRowOf[size_t(order[i])] = int(i);
    std::vector<std::vector<GridCell>> sorted;
    sorted.reserve(m_rows.size());
    for (int old : order)
        sorted.push_back(std::move(m_rows[size_t(old)]));
    m_rows.swap(sorted);

    // Persistent indexes, such as the selection and current cell, move to their rows' new
    // positions between the layout signals.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRowOf[size_t(i.row())], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::setImageList(cImageList* images)
{
    // Disconnecting the old list stops its Changed signals from reaching this model.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (images) {
        // Whenever the list changes, every cell decoration and header is refreshed.
        connect(images, &cImageList::Changed, this, [this] {
            if (rows() > 0)
                emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::DecorationRole});
            if (columns() > 0)
                emit headerDataChanged(Qt::Horizontal, 0, columns() - 1);
        });
    }
    // Refreshes decorations once for the newly set list.
    if (rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::DecorationRole});
}

} // namespace app
