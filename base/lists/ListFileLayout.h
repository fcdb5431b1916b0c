#pragma once
// The open list file beyond its shown rows: which record each row came from,
// the records that are not shown and where they stand, and the file's
// encoding. The main window fills it while it opens a list, tells it of every
// removal and exchange of rows, and asks it for the file's bytes at each save.
//
//   ListFileLayout layout(parsed.encoding);
//   layout.addShown(record);   // became the next row
//   layout.addHidden(record);  // not shown: stays behind the rows shown so far
//   layout.swapRows(1, 3);
//   QByteArray bytes = layout.fileBytes(recordsOfTheRows);
//
// A hidden record keeps its place among the rows: it stands behind the same
// number of rows whatever the rows do (an exchange of two rows leaves it
// where it is; a removal of a row in front of it moves it up with the rest).
// A row whose stored fields are still those it was read with is written back
// with the bytes it came with; a hidden record always is. New text goes into
// the file's own encoding; when the file is Windows-1252 and a new text has
// no bytes there (or the bytes would read back as UTF-8), the whole file
// becomes UTF-8, every kept record transcoded from its decoded text, and it
// stays UTF-8 from then on.
#include <QByteArray>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/lists/ItemsListFile.h"

namespace app {

class ListFileLayout {
public:
    explicit ListFileLayout(ListEncoding encoding = ListEncoding::Utf8) : m_encoding(encoding) {}

    void addShown(const StoredRecord& record);
    void addHidden(const StoredRecord& record);

    // Rows are numbered from 1 as in the grid; a row past the ones read (an
    // added file) has no record of its own.
    void swapRows(int a, int b);
    void removeRow(int row);

    // The file for these rows (in grid order): the rows' records and the
    // hidden records in their places, then CR LF.
    QByteArray fileBytes(const QVector<ListRecord>& rows);

    ListEncoding encoding() const { return m_encoding; }
    // The decoded texts of the hidden records as the file holds them, in file order.
    QStringList hiddenTexts() const;

private:
    struct Kept {
        QByteArray bytes;
        QString text;
    };
    struct Hidden {
        int after = 0; // rows in front of it
        Kept record;
    };
    struct Origin {
        Kept record;
        QString fields; // BuildListRecord of its stored fields: what "unchanged" compares
    };
    void toUtf8();

    ListEncoding m_encoding;
    QVector<Hidden> m_hidden;
    QVector<std::optional<Origin>> m_rows;
};

} // namespace app
