#pragma once
// The list grid: keyed columns (hidden ones hold data and are never shown),
// rows of cells with a value and an icon, whole-row selection.
// Rows and columns are numbered from 1; column numbers come from
// ColumnIndex(key). Writing a cell of row Rows() + 1 appends that row.
//
//   cGrid1->AddColumn("Inc", "Inc", 0, -1, 26);
//   cGrid1->AddColumn("COL_FILE", "COL_FILE", 0, -1, -1, false);
//   cGrid1->SetCell(cGrid1->Rows() + 1, cGrid1->ColumnIndex("COL_FILE"), path);
//   connect(cGrid1, &cGrid::DblClick, this, &frmMain::cGrid1_DblClick);
//
// Every member is best-effort: a row or column out of range is skipped.
#include "components/winctl/GridModel.h"
#include "components/winctl/StdFont.h"
#include "components/winctl/WinControl.h"
#include "components/winctl/cDataObject.h"

#include <QPointer>
#include <QVariant>
#include <optional>
#include <vector>

class QTableView;

namespace app {

class cGrid;
class cImageList;

// One cell of a grid, found by cGrid::Cell(row, col).
class cCell {
public:
    cCell() = default;
    cCell(cGrid* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    // The value as text; empty for a new cell.
    QString Text() const;
    void setText(const QString& text);
    // The value as stored (text, number or date-time).
    QVariant Value() const;
    void setValue(const QVariant& value);
    int IconIndex() const;
    void setIconIndex(int index);
    // A row counts as selected when its first cell is.
    bool Selected() const;

    int Row() const { return m_row; }
    int Col() const { return m_col; }

private:
    QPointer<cGrid> m_grid;
    int m_row = 0;
    int m_col = 0;
};

// The keys a grid sorts by, in order. Positions are 1-based; setting a key at
// position Count() + 1 adds one.
class cSortKeys {
public:
    void Clear() { m_keys.clear(); }
    int Count() const { return int(m_keys.size()); }
    // Position of the key on a column; 0 when the column is no key.
    int IndexOf(int col) const;
    void setSortColumn(int i, int col);
    void setSortOrder(int i, int order);
    void setSortType(int i, int type);
    int SortColumn(int i) const;
    int SortOrder(int i) const;
    int SortType(int i) const;
    const std::vector<GridSortKey>& keys() const { return m_keys; }

private:
    GridSortKey* at(int i);
    std::vector<GridSortKey> m_keys;
};

class cGrid : public WinControl {
    Q_OBJECT
public:
    // Sort orders and types.
    enum { SortNone = 0, SortAscending = 1, SortDescending = 2 };
    enum { SortTextNoCase = 0, SortText = 1, SortNumeric = 2, SortDateTime = 3, SortIcon = 4 };
    // Cell text format: single line, ellipsis at a word.
    static constexpr int kSingleLineEllipsis = 0x40020;

    explicit cGrid(QWidget* parent = nullptr);
    ~cGrid() override;

    // Columns. align 0 left, 1 right, 2 centre; width in pixels; -1 width
    // or visible false makes a hidden data column.
    void AddColumn(const QString& key, const QString& header, int align = 0, int iconIndex = -1,
                   int width = -1, bool visible = true);
    int ColumnIndex(const QString& key) const; // 0 when no column has the key
    QString ColumnKey(int col) const;
    QString ColumnHeader(int col) const;
    bool ColumnVisible(int col) const;
    int Columns() const;
    int Rows() const;

    // Cells.
    cCell Cell(int row, int col) { return cCell(this, row, col); }
    // An invalid text leaves the text as it is (to set only the icon); no
    // icon leaves the icon as it is. format is accepted for the caller's
    // sake: every cell shows one line with an ellipsis.
    void SetCell(int row, int col, const QVariant& text = QVariant(), int format = 0,
                 std::optional<int> iconIndex = std::nullopt);
    void RemoveRow(int row);
    void Clear(); // rows only; the columns stay

    // Current cell (0 when none).
    int SelectedRow() const;
    int SelectedCol() const;
    void setSelectedRow(int row);
    void setSelectedCol(int col);
    bool RowSelected(int row) const;

    // Look.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    int RowHeight() const;
    void setRowHeight(int pixels);
    cImageList* ImageList() const;
    void setImageList(cImageList* images);
    void setCellFont(int row, int col, const StdFont& font);
    QFont CellFont(int row, int col) const;
    bool GridLines() const;
    void setGridLines(bool on);
    bool HotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);
    void setBackColor(uint32_t oleColor);
    void setBackgroundPicture(const QPixmap& picture);
    void setHeaderVisible(bool on);

    // Sorting by the keys of SortKeys().
    cSortKeys& SortKeys() { return m_sortKeys; }
    int ColumnSortOrder(int col) const;
    void setColumnSortOrder(int col, int order);
    int ColumnSortType(int col) const;
    void setColumnSortType(int col, int type);
    void Sort();

    QTableView* view() const { return m_view; }
    GridModel* model() const { return m_model; }
    int hoverRow() const { return m_hoverRow; }

signals:
    void SelectionChange(int row, int col);
    void MouseUp(short button, int shift, float x, float y);
    void DblClick(int row, int col);
    void OLEDragDrop(const app::cDataObject& data, int effect, int button, int shift, float x, float y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class cCell;
    bool validCell(int row, int col) const;

    QTableView* m_view;
    GridModel* m_model;
    cSortKeys m_sortKeys;
    bool m_redraw = true;
    bool m_hotTrack = false;
    int m_hoverRow = -1;
};

} // namespace app
