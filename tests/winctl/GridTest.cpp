// The list grid: keyed columns, hidden data columns, appending rows through
// SetCell, icons, current cell and selection, sorting, events.
#include "components/winctl/cGrid.h"
#include "components/winctl/cImageList.h"
#include "support/ScriptedMessages.h"

#include <QDateTime>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace app;

// Runs during static initialisation, so the helper is installed before any test in this file
// starts; the stored value itself is never read.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

// The first columns of an items grid: shown ones, then hidden data columns.
void addItemColumns(cGrid& g)
{
    // Arguments are key, header text, two values left at 0 and -1, width in pixels, and an
    // optional shown flag; the first three columns keep the default and are shown, and their
    // 1-based indices follow the order of adding (Inc 1, Type 2, Item Name 3).
    g.AddColumn(QStringLiteral("Inc"), QStringLiteral("Inc"), 0, -1, 26);
    g.AddColumn(QStringLiteral("Type"), QStringLiteral("Type"), 0, -1, 40);
    g.AddColumn(QStringLiteral("Item Name"), QStringLiteral("Item Name"), 0, -1, 200);
    // Passing false hides Size even though it names a width of 80; the hidden-column test expects
    // column 4 hidden with a view width of 0.
    g.AddColumn(QStringLiteral("Size"), QStringLiteral("Size"), 0, -1, 80, false);
    // The two data columns take width -1 and are hidden; they become columns 5 and 6 and only
    // carry values for the code to read.
    g.AddColumn(QStringLiteral("COL_FILE"), QStringLiteral("COL_FILE"), 0, -1, -1, false);
    g.AddColumn(QStringLiteral("COL_BYTES_SIZE"), QStringLiteral("COL_BYTES_SIZE"), 0, -1, -1, false);
}

// Appends one row the way the items list does: a row only comes into being when a cell of row
// Rows()+1 is written, so every cell of the new row is written with that same index.
void addRow(cGrid& g, const QString& name, const QString& file, qint64 bytes, int mark = 1)
{
    // r is taken once, before any write: the first SetCell appends the row and raises Rows(), so
    // recomputing it would aim the later writes at a row that does not exist yet.
    const int r = g.Rows() + 1;
    // Column 1 gets no text, only the mark icon index (1 by default); being the first write to row
    // Rows()+1, this call is the one that appends the row.
    g.SetCell(r, 1, QString(), cGrid::kSingleLineEllipsis, mark);
    // Icon 3 goes to Type by its key; the icon test relies on this 3 and on 3 not being in its
    // image list.
    g.SetCell(r, g.ColumnIndex(QStringLiteral("Type")), QString(), cGrid::kSingleLineEllipsis, 3);
    g.SetCell(r, g.ColumnIndex(QStringLiteral("Item Name")), name);
    g.SetCell(r, g.ColumnIndex(QStringLiteral("COL_FILE")), file);
    // The qint64 is stored as a value, not as text; the hidden-column test reads it back both as
    // 1234 and as the text "1234".
    g.SetCell(r, g.ColumnIndex(QStringLiteral("COL_BYTES_SIZE")), bytes);
}

// gtest builds a fresh fixture for each test, so every test starts with a 500x300 grid holding the
// six item columns and no rows.
struct GridFixture : ::testing::Test {
    cGrid g;
    void SetUp() override
    {
        g.resize(500, 300);
        addItemColumns(g);
    }
    // Turns 1-based grid coordinates into the 0-based model index and returns the centre of that
    // cell in viewport coordinates, which is where the mouse events below are sent; the rectangle
    // is only meaningful once the grid is shown and laid out.
    QPoint cellCentre(int row, int col) const
    {
        return g.view()->visualRect(g.model()->index(row - 1, col - 1)).center();
    }
};

TEST_F(GridFixture, ColumnsAreFoundByKeyAndKeepTheOrderOfAdding)
{
    EXPECT_EQ(g.Columns(), 6);
    EXPECT_EQ(g.ColumnIndex(QStringLiteral("Inc")), 1);
    EXPECT_EQ(g.ColumnIndex(QStringLiteral("Item Name")), 3);
    EXPECT_EQ(g.ColumnIndex(QStringLiteral("COL_BYTES_SIZE")), 6);
    // Key lookup is case-sensitive, and 0 means no match, since valid column indices start at 1.
    EXPECT_EQ(g.ColumnIndex(QStringLiteral("item name")), 0); // exact text
    EXPECT_EQ(g.ColumnIndex(QStringLiteral("Missing")), 0);
    EXPECT_EQ(g.ColumnKey(5), QStringLiteral("COL_FILE"));
    // Header sections are 0-based, so section 2 is Item Name with the width of 200 given when it
    // was added.
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(2), 200);
}

TEST_F(GridFixture, HiddenColumnsHoldDataButAreNeverShown)
{
    // Shown first so the view has applied its column widths before they are read.
    g.show();
    addRow(g, QStringLiteral("a.mp3"), QStringLiteral("/music/a.mp3"), 1234);
    // cGrid columns are 1-based and the view's are 0-based, hence c - 1.
    for (int c : {4, 5, 6}) {
        EXPECT_FALSE(g.ColumnVisible(c)) << c;
        EXPECT_TRUE(g.view()->isColumnHidden(c - 1)) << c;
        EXPECT_EQ(g.view()->columnWidth(c - 1), 0) << c;
    }
    for (int c : {1, 2, 3})
        EXPECT_TRUE(g.ColumnVisible(c)) << c;
    // Hidden columns still store and return their cells' data.
    EXPECT_EQ(g.Cell(1, 5).Text(), QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(g.Cell(1, 6).Value().toLongLong(), 1234);
    EXPECT_EQ(g.Cell(1, 6).Text(), QStringLiteral("1234"));
    // The user cannot widen a hidden column back into view.
    g.view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    EXPECT_TRUE(g.view()->isColumnHidden(4));
}

TEST_F(GridFixture, WritingRowRowsPlusOneAppendsAndFurtherRowsAreSkipped)
{
    EXPECT_EQ(g.Rows(), 0);
    // Reading a cell of a row that does not exist returns empty text and does not append; Rows()
    // is still 0 until the write on the next line.
    EXPECT_EQ(g.Cell(1, 3).Text(), QString());
    // Row 1 equals Rows()+1 on an empty grid, so this write appends it.
    g.SetCell(1, 3, QStringLiteral("first"));
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cell(1, 1).Text(), QString()); // new cells are empty
    // A cell that was never given an icon reports index -1.
    EXPECT_EQ(g.Cell(1, 1).IconIndex(), -1);
    g.SetCell(3, 3, QStringLiteral("gap")); // row 3 of a 1-row grid: skipped
    // Column 7 is past the six columns and row 0 is below the first row; neither write changes
    // anything.
    g.SetCell(1, 7, QStringLiteral("no column"));
    g.SetCell(0, 3, QStringLiteral("row zero"));
    EXPECT_EQ(g.Rows(), 1);
    // Row 2 is now Rows()+1 and appends, even though it writes column 4 rather than column 3.
    g.SetCell(2, 4, QStringLiteral("second"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cell(2, 4).Text(), QStringLiteral("second"));
    // Cell() returns a handle that writes through to the grid: the change is seen by the next
    // Cell() call.
    g.Cell(2, 4).setText(QStringLiteral("changed"));
    EXPECT_EQ(g.Cell(2, 4).Text(), QStringLiteral("changed"));
}

TEST_F(GridFixture, CellIconsAreSetAloneAndShownFromTheImageList)
{
    cImageList images;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // Only index 1 is filled; the test later checks that indices missing from the list draw
    // nothing.
    images.SetImage(1, QIcon(red));
    g.setImageList(&images);
    addRow(g, QStringLiteral("a"), QStringLiteral("/a"), 1, 1);
    g.SetCell(1, 3, QStringLiteral("with text"));
    // Only the icon: the text stays.
    g.SetCell(1, 3, QVariant(), cGrid::kSingleLineEllipsis, 1);
    EXPECT_EQ(g.Cell(1, 3).Text(), QStringLiteral("with text"));
    EXPECT_EQ(g.Cell(1, 3).IconIndex(), 1);
    EXPECT_EQ(g.Cell(1, 2).IconIndex(), 3);
    // Index 0 is not in the image list either; the stored index is still returned as set.
    g.Cell(1, 1).setIconIndex(0);
    EXPECT_EQ(g.Cell(1, 1).IconIndex(), 0);
    // Model row 0, column 2 is grid cell (1, 3), whose icon 1 is the red pixmap.
    const QVariant shown = g.model()->index(0, 2).data(Qt::DecorationRole);
    ASSERT_TRUE(shown.canConvert<QIcon>());
    EXPECT_EQ(shown.value<QIcon>().pixmap(16).toImage().pixelColor(4, 4), QColor(Qt::red));
    // Icon 3 is not in the list: nothing is drawn, the index is kept.
    EXPECT_FALSE(g.model()->index(0, 1).data(Qt::DecorationRole).isValid());
}

TEST_F(GridFixture, ClearRemovesTheRowsAndKeepsTheColumns)
{
    for (int i = 0; i < 5; ++i)
        addRow(g, QStringLiteral("n%1").arg(i), QStringLiteral("/f%1").arg(i), i);
    // A selection is set so the test can check that Clear resets it to 0.
    g.setSelectedRow(3);
    g.Clear();
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.SelectedRow(), 0);
    EXPECT_EQ(g.Columns(), 6);
    // Clear keeps the column keys, so lookups by key still give the same indices.
    EXPECT_EQ(g.ColumnIndex(QStringLiteral("COL_FILE")), 5);
    // After Clear, Rows() is 0 again, so addRow appends at row 1.
    addRow(g, QStringLiteral("again"), QStringLiteral("/again"), 9);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cell(1, 5).Text(), QStringLiteral("/again"));
}

TEST_F(GridFixture, RemoveRowAndSelectedRowsAsTheRemovalLoopUsesThem)
{
    for (int i = 1; i <= 6; ++i)
        addRow(g, QStringLiteral("n%1").arg(i), QString(), i);
    auto* sel = g.view()->selectionModel();
    // Whole rows are selected through the view's selection model, as the user would select them,
    // bypassing cGrid's own setters.
    for (int r : {2, 3, 6})
        sel->select(g.model()->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(g.Cell(2, 1).Selected());
    EXPECT_TRUE(g.Cell(6, 4).Selected()); // the row's first cell decides
    EXPECT_FALSE(g.Cell(1, 1).Selected());
    // One pass over the rows, as the list's removal does.
    const int count = g.Rows();
    int removed = 0;
    for (int i = 1; i <= count; ++i) {
        // i - removed maps the original row number to its current position, since each removal
        // shifts the later rows up by one. Rows 2, 3 and 6 selected: i=2 removes row 2; i=3 checks
        // row 2 (originally 3) and removes it; i=4 and i=5 check rows 2 and 3 (originally 4 and 5)
        // and keep them; i=6 checks row 4 (originally 6) and removes it, leaving n1, n4, n5.
        if (g.Cell(i - removed, 1).Selected()) {
            g.RemoveRow(i - removed);
            ++removed;
        }
    }
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cell(1, 3).Text(), QStringLiteral("n1"));
    EXPECT_EQ(g.Cell(2, 3).Text(), QStringLiteral("n4"));
    EXPECT_EQ(g.Cell(3, 3).Text(), QStringLiteral("n5"));
}

TEST_F(GridFixture, SortByOneColumnKeepsTheCurrentItemAndIsStable)
{
    const QStringList names{"delta", "Alpha", "charlie", "bravo", "alpha"};
    const QList<qint64> sizes{40, 5, 300, 20, 5};
    for (int i = 0; i < names.size(); ++i)
        addRow(g, names[i], QStringLiteral("/%1").arg(i), sizes[i]);
    // Row 3 holds "charlie" before sorting; the sort must keep that item current while its row
    // number changes.
    g.setSelectedRow(3); // charlie
    const int nameCol = g.ColumnIndex(QStringLiteral("Item Name"));
    // The column's own sort type and order are stored first, then a single key (key 1) is built
    // from them; clearing the keys first is what makes Count() 1 after the second sort.
    auto sortBy = [&](int col, int order, int type) {
        g.setColumnSortType(col, type);
        g.setColumnSortOrder(col, order);
        g.SortKeys().Clear();
        g.SortKeys().setSortColumn(1, col);
        g.SortKeys().setSortOrder(1, g.ColumnSortOrder(col));
        g.SortKeys().setSortType(1, g.ColumnSortType(col));
        g.Sort();
    };
    // Collects the texts of one column from top to bottom, to compare whole orders.
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r <= g.Rows(); ++r)
            out << g.Cell(r, col).Text();
        return out;
    };

    // Case-insensitive: "Alpha" (row 2) and "alpha" (row 5) compare equal and keep their input
    // order, which shows the sort is stable.
    sortBy(nameCol, cGrid::SortAscending, cGrid::SortTextNoCase);
    EXPECT_EQ(column(nameCol), (QStringList{"Alpha", "alpha", "bravo", "charlie", "delta"}));
    // The current row moved from 3 to 4 with "charlie".
    EXPECT_EQ(g.Cell(g.SelectedRow(), nameCol).Text(), QStringLiteral("charlie"));
    // The rows moved whole: the hidden columns followed their names.
    EXPECT_EQ(g.Cell(5, 5).Text(), QStringLiteral("/0"));

    // A numeric sort on the byte sizes; a descending text sort would give "5", "5", "40", "300",
    // "20", so this order shows the numeric type was used.
    sortBy(6, cGrid::SortDescending, cGrid::SortNumeric);
    EXPECT_EQ(column(6), (QStringList{"300", "40", "20", "5", "5"}));
    // Rows 4 and 5 both hold size 5, and they keep the Alpha-before-alpha order left by the
    // previous sort.
    EXPECT_EQ(column(nameCol).mid(3), (QStringList{"Alpha", "alpha"})); // equal sizes keep their order

    EXPECT_EQ(g.SortKeys().Count(), 1);
    EXPECT_EQ(g.SortKeys().IndexOf(6), 1);
    // After Clear, the name column is no longer a key, so IndexOf gives 0 or less.
    EXPECT_LE(g.SortKeys().IndexOf(nameCol), 0);
    EXPECT_EQ(g.SortKeys().SortOrder(1), cGrid::SortDescending);
    EXPECT_EQ(g.ColumnSortType(6), cGrid::SortNumeric);
}

TEST_F(GridFixture, DateTimeCellsReadAsTextAndSwapByTextAsTheRowMovesDo)
{
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 5, 7));
    addRow(g, QStringLiteral("a"), QStringLiteral("/a"), 1);
    addRow(g, QStringLiteral("b"), QStringLiteral("/b"), 2);
    // The datetime is written into column 4 (Size), which holds it as a value.
    g.SetCell(1, 4, when);
    // Read as text, a datetime cell is formatted as year-month-day and 24-hour time with seconds.
    EXPECT_EQ(g.Cell(1, 4).Text(), QStringLiteral("2024-03-09 14:05:07"));
    // Row swap: keep t as text, copy s's value, write the kept text back.
    const QString kept = g.Cell(2, 4).Text();
    g.Cell(2, 4).setValue(g.Cell(1, 4).Value());
    g.Cell(1, 4).setText(kept);
    // setValue keeps the QDateTime as a datetime instead of turning it into text.
    EXPECT_EQ(g.Cell(2, 4).Value().toDateTime(), when);
}

TEST_F(GridFixture, SelectionChangeAndDblClickCarryRowAndColumn)
{
    g.show();
    // Waits until the window is on screen so the cell rectangles are laid out and the clicks land
    // on cells.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    for (int i = 1; i <= 3; ++i)
        addRow(g, QStringLiteral("n%1").arg(i), QString(), i);
    QSignalSpy changes(&g, &cGrid::SelectionChange);
    QSignalSpy doubles(&g, &cGrid::DblClick);

    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
    ASSERT_EQ(changes.count(), 1);
    // Both arguments are 1-based: row 2 and column 3, the clicked cell.
    EXPECT_EQ(changes.last(), (QList<QVariant>{2, 3}));
    EXPECT_EQ(g.SelectedRow(), 2);
    EXPECT_EQ(g.SelectedCol(), 3);
    // A click selects the whole row: its first cell reports selected, though column 3 was clicked.
    EXPECT_TRUE(g.Cell(2, 1).Selected());

    // A double click is a click followed by the double-click event.
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cellCentre(3, 1));
    QTest::mouseDClick(g.view()->viewport(), Qt::LeftButton, {}, cellCentre(3, 1));
    // Two presses, but only the double-click event raises DblClick, once, with the cell's row and
    // column.
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.last(), (QList<QVariant>{3, 1}));
    // The click before the double click already moved the current cell to (3, 1).
    EXPECT_EQ(changes.last(), (QList<QVariant>{3, 1}));

    // Setting the row in code raises SelectionChange just as a click does.
    g.setSelectedRow(1);
    EXPECT_EQ(changes.last(), (QList<QVariant>{1, 1}));
    EXPECT_TRUE(g.Cell(1, 1).Selected());
    // Row 3 is no longer selected: the new row replaces the old selection.
    EXPECT_FALSE(g.Cell(3, 1).Selected());
    // Only the column changes; the current row stays 1.
    g.setSelectedCol(3);
    EXPECT_EQ(g.SelectedCol(), 3);
    EXPECT_EQ(g.SelectedRow(), 1);
    g.setSelectedRow(9); // no such row: nothing changes
    EXPECT_EQ(g.SelectedRow(), 1);
}

TEST_F(GridFixture, MouseUpReportsButtonAndTwipsFromTheGridsCorner)
{
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    addRow(g, QStringLiteral("n"), QString(), 1);
    QSignalSpy ups(&g, &cGrid::MouseUp);
    // The point is in viewport coordinates; the header sits above the viewport, so the grid's own
    // coordinates differ.
    const QPoint at = cellCentre(1, 1);
    QTest::mouseClick(g.view()->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    ASSERT_EQ(ups.count(), 1);
    // The viewport point is mapped through screen coordinates into the grid widget, because
    // MouseUp measures from the grid's corner, not the viewport's.
    const QPoint inGrid = g.mapFromGlobal(g.view()->viewport()->mapToGlobal(at));
    // Arguments are button, shift state, x and y: the right button reports 2 and Shift reports 1.
    EXPECT_EQ(ups.last()[0].value<short>(), 2);
    EXPECT_EQ(ups.last()[1].toInt(), 1);
    // Positions are in twips, 15 per pixel, so a point 30 pixels in reads as 450.
    EXPECT_FLOAT_EQ(ups.last()[2].toFloat(), float(inGrid.x() * 15));
    EXPECT_FLOAT_EQ(ups.last()[3].toFloat(), float(inGrid.y() * 15));
    // 600 twips is 40 pixels from the grid's left edge.
    EXPECT_LT(ups.last()[2].toFloat(), 300.0f * 2); // the mark column is near the left edge
}

TEST_F(GridFixture, DroppedFilesArriveInDropOrder)
{
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy drops(&g, &cGrid::OLEDragDrop);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/b.wav")),
                  QUrl::fromLocalFile(QStringLiteral("/music/a.mp3"))});
    // The drag-enter event must be accepted, or the view would not take the drop that follows;
    // both events go straight to the viewport.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.view()->viewport(), &drop);
    ASSERT_EQ(drops.count(), 1);
    // The dropped URLs arrive as one cDataObject argument, with the files in the order they were
    // dropped.
    const auto data = drops.last()[0].value<cDataObject>();
    EXPECT_EQ(data.Files(), (QStringList{"/music/b.wav", "/music/a.mp3"}));
    // File() is 1-based, and an index past the last file (3 of 2) gives an empty string.
    EXPECT_EQ(data.File(1), QStringLiteral("/music/b.wav"));
    EXPECT_EQ(data.File(3), QString());
}

TEST_F(GridFixture, LookMembersTakeTheirValues)
{
    addRow(g, QStringLiteral("n"), QString(), 1);
    g.setRowHeight(20);
    EXPECT_EQ(g.RowHeight(), 20);
    // The height set on the grid applies to the row that already exists.
    EXPECT_EQ(g.view()->rowHeight(0), 20);
    g.setGridLines(true);
    EXPECT_TRUE(g.view()->showGrid());
    // StdFont takes name, point size and bold; a font set on one cell reads back from that cell.
    g.setCellFont(1, 3, StdFont(QStringLiteral("Tahoma"), 8.25, true));
    EXPECT_TRUE(g.CellFont(1, 3).bold());
    g.setCellFont(1, 3, StdFont(QStringLiteral("Tahoma"), 8.25, false));
    EXPECT_FALSE(g.CellFont(1, 3).bold());
    // With redraw off the view stops updating, but rows can still be added; both rows are there
    // once it is back on.
    g.setRedraw(false);
    EXPECT_FALSE(g.view()->updatesEnabled());
    addRow(g, QStringLiteral("while off"), QString(), 2);
    g.setRedraw(true);
    EXPECT_TRUE(g.view()->updatesEnabled());
    EXPECT_EQ(g.Rows(), 2);
    // The colour value's low byte is red: 0x0000FF comes out as QColor(255, 0, 0).
    g.setBackColor(0x0000FF);
    EXPECT_EQ(g.view()->palette().color(QPalette::Base), QColor(255, 0, 0));
}

} // namespace
