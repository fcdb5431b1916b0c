/*
 * Wraps a QTableView over a GridModel and presents both with 1-based row and column numbers.
 * Public methods subtract one before calling the model or view, and signals add one back. cCell
 * and cSortKeys are small handles that work through the grid's model and sort keys. The grid
 * filters its viewport's events itself to raise MouseUp and to follow the hovered row, which
 * GridDelegate reads through HotTrack and hoverRow. File drops arrive through a FileDropTarget,
 * and control drops through WinControl.
 */
#include "components/winctl/cGrid.h"

#include "components/platform/OleColor.h"
#include "components/platform/Twips.h"
#include "components/winctl/cImageList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace app {
namespace {

// Paints the row under the mouse lightly when hot tracking is on.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(cGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Selected rows keep the normal selection look. The tint is Highlight at alpha 40, painted
        // first so that text and icons sit on top of it.
        if (m_grid->HotTrack() && index.row() == m_grid->hoverRow()
            && !(option.state & QStyle::State_Selected)) {
            QColor hot = option.palette.color(QPalette::Highlight);
            hot.setAlpha(40);
            p->fillRect(option.rect, hot);
        }
        QStyledItemDelegate::paint(p, option, index);
    }

private:
    cGrid* m_grid;
};

} // namespace

// ---- cCell -------------------------------------------------------------

QString cCell::Text() const
{
    // Uses the same conversion the model uses, so the text matches what the cell shows.
    return GridModel::valueText(Value());
}

void cCell::setText(const QString& text)
{
    setValue(text);
}

QVariant cCell::Value() const
{
    // m_row and m_col are 1-based. A handle with no grid, or for a cell out of range, reads an
    // invalid QVariant.
    if (!m_grid || !m_grid->validCell(m_row, m_col))
        return QVariant();
    return m_grid->m_model->cell(m_row - 1, m_col - 1).value;
}

void cCell::setValue(const QVariant& value)
{
    // validCell needs an existing row, so a cell handle can never append one; writes out of range
    // are ignored.
    if (m_grid && m_grid->validCell(m_row, m_col))
        m_grid->m_model->setCell(m_row - 1, m_col - 1, &value, nullptr);
}

int cCell::IconIndex() const
{
    if (!m_grid || !m_grid->validCell(m_row, m_col))
        return -1;
    return m_grid->m_model->cell(m_row - 1, m_col - 1).icon;
}

void cCell::setIconIndex(int index)
{
    // A null value pointer leaves the value as it is; only the icon is written.
    if (m_grid && m_grid->validCell(m_row, m_col))
        m_grid->m_model->setCell(m_row - 1, m_col - 1, nullptr, &index);
}

bool cCell::Selected() const
{
    // Selection covers whole rows, so every cell of a selected row reports selected.
    return m_grid && m_grid->RowSelected(m_row);
}

// ---- cSortKeys ---------------------------------------------------------

int cSortKeys::IndexOf(int col) const
{
    // Gives the 1-based position of the first key on that column, or 0 when there is none.
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].column == col)
            return int(i) + 1;
    return 0;
}

GridSortKey* cSortKeys::at(int i)
{
    // Asking for exactly Count()+1 appends a default key, so keys are added by setting the next
    // position. Example: with 2 keys, setSortColumn(3, 4) adds a key for column 4, and
    // setSortColumn(5, 4) does nothing.
    if (i == Count() + 1)
        m_keys.emplace_back();
    if (i < 1 || i > Count())
        return nullptr;
    return &m_keys[size_t(i - 1)];
}

void cSortKeys::setSortColumn(int i, int col)
{
    if (GridSortKey* k = at(i))
        k->column = col;
}

void cSortKeys::setSortOrder(int i, int order)
{
    if (GridSortKey* k = at(i))
        k->order = order;
}

void cSortKeys::setSortType(int i, int type)
{
    if (GridSortKey* k = at(i))
        k->type = type;
}

// Reads outside 1..Count return 0.
int cSortKeys::SortColumn(int i) const { return (i >= 1 && i <= Count()) ? m_keys[size_t(i - 1)].column : 0; }
int cSortKeys::SortOrder(int i) const { return (i >= 1 && i <= Count()) ? m_keys[size_t(i - 1)].order : 0; }
int cSortKeys::SortType(int i) const { return (i >= 1 && i <= Count()) ? m_keys[size_t(i - 1)].type : 0; }

// ---- cGrid -------------------------------------------------------------

cGrid::cGrid(QWidget* parent)
    : WinControl(parent), m_view(new QTableView(this)), m_model(new GridModel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The view's selection model exists only after setModel, and the connection below depends on
    // it.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this));
    // Whole rows are selected, which lets RowSelected test column 0 alone.
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view never edits cells; values change only through this API.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setShowGrid(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without mouse tracking the viewport gets MouseMove only while a button is held, and hot
    // tracking would stall.
    m_view->setMouseTracking(true);
    m_view->setDragDropMode(QAbstractItemView::NoDragDrop);

    QHeaderView* v = m_view->verticalHeader();
    v->setVisible(false);
    // Fixed sections all take the default size that setRowHeight sets; a minimum of 1 lets small
    // heights through.
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setMinimumSectionSize(1);
    QHeaderView* h = m_view->horizontalHeader();
    // Header clicks do nothing; rows are ordered only by Sort.
    h->setSectionsClickable(false);
    h->setSectionsMovable(false);
    h->setHighlightSections(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    h->setStretchLastSection(false);
    h->setContextMenuPolicy(Qt::PreventContextMenu);

    // The grid watches the viewport to raise MouseUp and to follow the hover row.
    m_view->viewport()->installEventFilter(this);
    // Passing the grid reports drop coordinates relative to the grid, not to the viewport.
    auto* drops = new FileDropTarget(m_view->viewport(), this);
    connect(drops, &FileDropTarget::OLEDragDrop, this, &cGrid::OLEDragDrop);
    // Installed after the file target, so it sees a drag first and passes
    // the file drags on.
    acceptControlDrops(m_view->viewport());

    // Reports the current cell, not the selection; a move to no cell is not reported.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    emit SelectionChange(current.row() + 1, current.column() + 1);
            });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit DblClick(index.row() + 1, index.column() + 1);
    });
    // Default row height is 24 pixels.
    setRowHeight(24);
}

cGrid::~cGrid()
{
    // The view goes after this object's members: it must not call back.
    disconnect(m_view->selectionModel(), nullptr, this, nullptr);
    disconnect(m_view, nullptr, this, nullptr);
    m_view->viewport()->removeEventFilter(this);
}

bool cGrid::validCell(int row, int col) const
{
    // Converts to the model's 0-based indexes.
    return m_model->validCell(row - 1, col - 1);
}

void cGrid::AddColumn(const QString& key, const QString& header, int align, int iconIndex, int width,
                      bool visible)
{
    GridColumn c;
    c.key = key;
    c.header = header;
    c.align = align;
    c.icon = iconIndex;
    c.width = width;
    // A negative width hides the column whatever visible says: width -1 with visible true gives a
    // hidden column.
    c.visible = visible && width >= 0;
    m_model->addColumn(c);
    // The column just added is always the last section.
    const int section = m_model->columns() - 1;
    if (c.visible) {
        m_view->setColumnHidden(section, false);
        m_view->horizontalHeader()->resizeSection(section, width);
    } else {
        m_view->setColumnHidden(section, true);
    }
}

// columnOfKey gives -1 for an unknown key, so this returns 0.
int cGrid::ColumnIndex(const QString& key) const { return m_model->columnOfKey(key) + 1; }

QString cGrid::ColumnKey(int col) const
{
    return (col >= 1 && col <= Columns()) ? m_model->column(col - 1).key : QString();
}

QString cGrid::ColumnHeader(int col) const
{
    return (col >= 1 && col <= Columns()) ? m_model->column(col - 1).header : QString();
}

bool cGrid::ColumnVisible(int col) const
{
    // Reads the view's hidden state rather than GridColumn::visible.
    return col >= 1 && col <= Columns() && !m_view->isColumnHidden(col - 1);
}

int cGrid::Columns() const { return m_model->columns(); }
int cGrid::Rows() const { return m_model->rows(); }

void cGrid::SetCell(int row, int col, const QVariant& text, int format, std::optional<int> iconIndex)
{
    (void)format;
    const int icon = iconIndex.value_or(-1);
    // An invalid QVariant keeps the cell's value, and no iconIndex keeps its icon, so SetCell(r,
    // c, QVariant(), 0, 3) changes only the icon. Row Rows()+1 appends a row, because the model
    // appends at its 0-based rows().
    m_model->setCell(row - 1, col - 1, text.isValid() ? &text : nullptr,
                     iconIndex ? &icon : nullptr);
}

void cGrid::RemoveRow(int row) { m_model->removeRow(row - 1); }

void cGrid::Clear()
{
    m_model->clearRows();
    // The rows are gone, so the hover row is reset to none.
    m_hoverRow = -1;
}

int cGrid::SelectedRow() const
{
    const QModelIndex i = m_view->selectionModel()->currentIndex();
    // Uses the current index; 0 when there is none.
    return i.isValid() ? i.row() + 1 : 0;
}

int cGrid::SelectedCol() const
{
    const QModelIndex i = m_view->selectionModel()->currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void cGrid::setSelectedRow(int row)
{
    QItemSelectionModel* sel = m_view->selectionModel();
    // Row 0 clears the selection; other rows out of range, or a grid with no columns, leave it
    // unchanged.
    if (row == 0) {
        sel->clear();
        return;
    }
    if (row < 1 || row > Rows() || Columns() == 0)
        return;
    const QModelIndex cur = sel->currentIndex();
    // Keeps the current column, so changing the row does not move the current cell sideways.
    int col = cur.isValid() ? cur.column() : 0;
    const QModelIndex target = m_model->index(row - 1, col);
    // ClearAndSelect with Rows leaves that one row selected on its own.
    sel->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(target);
}

void cGrid::setSelectedCol(int col)
{
    QItemSelectionModel* sel = m_view->selectionModel();
    const QModelIndex cur = sel->currentIndex();
    if (!cur.isValid() || col < 1 || col > Columns())
        return;
    // NoUpdate moves only the current cell and keeps the selected rows; it needs a current cell to
    // exist.
    sel->setCurrentIndex(m_model->index(cur.row(), col - 1), QItemSelectionModel::NoUpdate);
}

bool cGrid::RowSelected(int row) const
{
    if (row < 1 || row > Rows() || Columns() == 0)
        return false;
    // Selection covers whole rows, so column 0 stands for the row.
    return m_view->selectionModel()->isSelected(m_model->index(row - 1, 0));
}

void cGrid::setRedraw(bool on)
{
    m_redraw = on;
    // Off stops painting the view; on repaints the viewport to catch up with changes made
    // meanwhile.
    m_view->setUpdatesEnabled(on);
    if (on)
        m_view->viewport()->update();
}

int cGrid::RowHeight() const { return m_view->verticalHeader()->defaultSectionSize(); }

void cGrid::setRowHeight(int pixels)
{
    // Heights of 0 or less are ignored.
    if (pixels > 0)
        m_view->verticalHeader()->setDefaultSectionSize(pixels);
}

cImageList* cGrid::ImageList() const { return m_model->imageList(); }

void cGrid::setImageList(cImageList* images)
{
    m_model->setImageList(images);
    // The icon size follows the image list; setting null keeps the previous icon size.
    if (images)
        m_view->setIconSize(images->IconSize());
}

void cGrid::setCellFont(int row, int col, const StdFont& font)
{
    m_model->setCellFont(row - 1, col - 1, font.toQFont(), false);
}

QFont cGrid::CellFont(int row, int col) const
{
    // Falls back to the view's font when the model gives no font for the cell.
    const QVariant f = m_model->data(m_model->index(row - 1, col - 1), Qt::FontRole);
    return f.isValid() ? f.value<QFont>() : m_view->font();
}

bool cGrid::GridLines() const { return m_view->showGrid(); }
void cGrid::setGridLines(bool on) { m_view->setShowGrid(on); }

void cGrid::setHotTrack(bool on)
{
    m_hotTrack = on;
    // Repaints so that the tint appears or disappears at once.
    m_view->viewport()->update();
}

void cGrid::setBackColor(uint32_t oleColor)
{
    QPalette pal = m_view->palette();
    // Base is the colour behind the cells.
    pal.setColor(QPalette::Base, OleToColor(oleColor));
    m_view->setPalette(pal);
}

void cGrid::setBackgroundPicture(const QPixmap& picture)
{
    // A null picture is ignored and keeps the current background; otherwise the pixmap becomes the
    // Base brush.
    if (picture.isNull())
        return;
    QPalette pal = m_view->palette();
    pal.setBrush(QPalette::Base, QBrush(picture));
    m_view->setPalette(pal);
}

void cGrid::setHeaderVisible(bool on) { m_view->horizontalHeader()->setVisible(on); }

int cGrid::ColumnSortOrder(int col) const
{
    return (col >= 1 && col <= Columns()) ? m_model->column(col - 1).sortOrder : 0;
}

void cGrid::setColumnSortOrder(int col, int order)
{
    // Stored in the column only; Sort passes only the keys from m_sortKeys.
    if (col >= 1 && col <= Columns())
        m_model->column(col - 1).sortOrder = order;
}

int cGrid::ColumnSortType(int col) const
{
    return (col >= 1 && col <= Columns()) ? m_model->column(col - 1).sortType : 0;
}

void cGrid::setColumnSortType(int col, int type)
{
    if (col >= 1 && col <= Columns())
        m_model->column(col - 1).sortType = type;
}

void cGrid::Sort()
{
    // Rows are ordered by the keys in m_sortKeys, in their order.
    m_model->sortRows(m_sortKeys.keys());
}

bool cGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            // The release point is mapped from the viewport into grid coordinates, so the header's
            // height is included. The code is for the button released, not for the buttons still
            // held.
            const QPoint p = mapFromGlobal(m_view->viewport()->mapToGlobal(e->position().toPoint()));
            emit MouseUp(short(MouseButtonCode(e->button())), ShiftCode(e->modifiers()),
                         float(PixelsToTwips(p.x())), float(PixelsToTwips(p.y())));
            break;
        }
        case QEvent::MouseMove: {
            if (m_hotTrack) {
                auto* e = static_cast<QMouseEvent*>(event);
                // rowAt gives -1 below the last row, which clears the tint.
                const int row = m_view->rowAt(e->position().toPoint().y());
                // Repaints only when the row changes, not on every move.
                if (row != m_hoverRow) {
                    m_hoverRow = row;
                    m_view->viewport()->update();
                }
            }
            break;
        }
        // Leaving the viewport clears the hover tint.
        case QEvent::Leave:
            if (m_hoverRow != -1) {
                m_hoverRow = -1;
                m_view->viewport()->update();
            }
            break;
        default:
            break;
        }
    }
    // Events are never consumed here, so the viewport still handles them.
    return WinControl::eventFilter(watched, event);
}

} // namespace app
