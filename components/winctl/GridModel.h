#pragma once
// The data behind a cGrid: keyed columns and rows of cells, each cell a
// value (text, number or date-time) and an icon index. Rows are stored
// contiguously, so appending, reading and writing a cell cost O(1).
#include "components/winctl/cImageList.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace app {



struct GridCell {
    QVariant value;
    int icon = -1;
    int font = 0; // index into the model's font table; 0 = the grid's font
};

struct GridColumn {
    QString key;
    QString header;
    int align = 0;
    int icon = -1;
    int width = -1;
    bool visible = true;
    int sortType = 0;
    int sortOrder = 0;
};

struct GridSortKey {
    int column = 0;    // 1-based
    int order = 1;     // 1 ascending, 2 descending
    int type = 0;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // All indexes below are 0-based.
    int rows() const { return int(m_rows.size()); }
    int columns() const { return int(m_columns.size()); }
    void addColumn(const GridColumn& column);
    const GridColumn& column(int c) const { return m_columns[size_t(c)]; }
    GridColumn& column(int c) { return m_columns[size_t(c)]; }
    int columnOfKey(const QString& key) const; // -1 when missing

    bool validCell(int r, int c) const { return r >= 0 && c >= 0 && r < rows() && c < columns(); }
    const GridCell& cell(int r, int c) const { return m_rows[size_t(r)][size_t(c)]; }
    // Writes a cell; r == rows() appends a row first. Returns false when
    // the cell is out of reach.
    bool setCell(int r, int c, const QVariant* value, const int* icon);
    void setCellFont(int r, int c, const QFont& font, bool isDefault);
    void removeRow(int r);
    void clearRows();
    void sortRows(const std::vector<GridSortKey>& keys);

    void setImageList(cImageList* images);
    cImageList* imageList() const { return m_images; }

    // The text a cell value shows and reads as.
    static QString valueText(const QVariant& value);

private:
    std::vector<GridColumn> m_columns;
    std::vector<std::vector<GridCell>> m_rows;
    QHash<QString, int> m_keys;
    std::vector<QFont> m_fonts{QFont()};
    QPointer<cImageList> m_images;
};

} // namespace app
