#include "libs/grid/CFlexGrid.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A grid of rows x cols with the text "r,c" in every cell.
void FillGrid(CFlexGrid& grid, int rows, int cols) {
    grid.SetRows(rows);
    grid.SetCols(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            CString text;
            text.Format("%d,%d", r, c);
            grid.SetTextMatrix(r, c, text);
        }
    }
}

TEST(CFlexGridTest, GrowingRowsKeepsTextsAndNewCellsAreEmpty) {
    CFlexGrid grid;
    FillGrid(grid, 4, 3);
    grid.SetRows(10);
    EXPECT_EQ(grid.GetTextMatrix(3, 2), "3,2");
    EXPECT_EQ(grid.GetTextMatrix(9, 1), "");
    grid.SetRows(2);
    EXPECT_EQ(grid.GetTextMatrix(1, 1), "1,1");
    EXPECT_EQ(grid.GetTextMatrix(3, 1), "");
    grid.SetCols(4);
    EXPECT_EQ(grid.GetTextMatrix(1, 2), "1,2");
    EXPECT_EQ(grid.GetTextMatrix(1, 3), "");
}

TEST(CFlexGridTest, TextMatrixReadsBackExactlyAndLeavesTheCurrentCell) {
    CFlexGrid grid;
    grid.SetRows(52);
    grid.SetCols(3);
    grid.SetRow(1);
    grid.SetCol(2);
    const CString texts[] = {"5.00 v", " 50 %", "?", "", "频率", "1.0000 kHz"};
    for (int i = 0; i < 6; ++i) {
        grid.SetTextMatrix(i + 2, 2, texts[i]);
        EXPECT_EQ(grid.GetTextMatrix(i + 2, 2), texts[i]);
    }
    EXPECT_EQ(grid.GetRow(), 1);
    EXPECT_EQ(grid.GetCol(), 2);
    grid.SetText("Value");
    EXPECT_EQ(grid.GetTextMatrix(1, 2), "Value");
}

TEST(CFlexGridTest, CellsOutsideTheShapeAreIgnored) {
    CFlexGrid grid;
    FillGrid(grid, 2, 2);
    for (const auto& [row, col] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1000000, 5}}) {
        grid.SetTextMatrix(row, col, "x");
        EXPECT_EQ(grid.GetTextMatrix(row, col), "");
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetCellFontBold(true);
        grid.SetCellPicture(QImage(4, 4, QImage::Format_RGB32));
    }
    grid.SetRows(-5);
    EXPECT_EQ(grid.GetRows(), 0);
}

TEST(CFlexGridTest, SizesInTwipsReadBackAsSet) {
    CFlexGrid grid;
    FillGrid(grid, 52, 3);
    EXPECT_EQ(grid.GetColWidth(0), CGridModel::kDefaultColWidth);
    grid.SetRowHeight(-1, 300);
    grid.SetColWidth(1, 2880);
    grid.SetColWidth(2, 2880);
    for (const int row : {0, 1, 26, 51}) {
        EXPECT_EQ(grid.GetRowHeight(row), 300);
    }
    EXPECT_EQ(grid.GetColWidth(1), 2880);
    EXPECT_EQ(grid.rowHeight(10), 20);
    EXPECT_EQ(grid.columnWidth(2), 192);
    grid.SetRowHeight(5, 600);
    EXPECT_EQ(grid.GetRowHeight(5), 600);
    EXPECT_EQ(grid.rowHeight(5), 40);
    grid.SetRows(60);
    EXPECT_EQ(grid.GetRowHeight(59), 300);
}

TEST(CFlexGridTest, MergedRowJoinsNeighboursOfEqualText) {
    CFlexGrid grid;
    grid.SetRows(3);
    grid.SetCols(3);
    grid.SetTextMatrix(0, 1, "Vorlen Roroz");
    grid.SetTextMatrix(0, 2, "Vorlen Roroz");
    grid.SetTextMatrix(1, 1, "same");
    grid.SetTextMatrix(1, 2, "same");
    grid.SetMergeRow(0, true);
    grid.SetMergeCells(1);
    const CGridModel& model = grid.Model();
    EXPECT_EQ(model.ColumnSpan(0, 0), 1);
    EXPECT_EQ(model.ColumnSpan(0, 1), 2);
    EXPECT_EQ(model.ColumnSpan(0, 2), 0);
    EXPECT_EQ(grid.columnSpan(0, 1), 2);
    EXPECT_EQ(model.ColumnSpan(1, 1), 1); // row 1 may not merge
    grid.SetTextMatrix(0, 2, "other");
    EXPECT_EQ(model.ColumnSpan(0, 1), 1);
    EXPECT_EQ(grid.columnSpan(0, 1), 1);
}

TEST(CFlexGridTest, FixedCellsTakeTheColumnsAlignmentUnlessTheirOwnIsSet) {
    CFlexGrid grid;
    grid.SetRows(4);
    grid.SetCols(3);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    grid.SetFixedAlignment(1, 4);
    const CGridModel& model = grid.Model();
    EXPECT_EQ(model.EffectiveAlignment(1, 1), 4);
    EXPECT_EQ(model.EffectiveAlignment(3, 1), CGridModel::kLeftCenter);
    grid.SetRow(1);
    grid.SetCol(1);
    grid.SetCellAlignment(1);
    EXPECT_EQ(model.EffectiveAlignment(1, 1), 1);
}

TEST(CFlexGridTest, PictureHoldsEveryRowAndColumnAsDrawn) {
    CFlexGrid grid;
    FillGrid(grid, 52, 3);
    grid.SetFixedRows(2);
    grid.SetRowHeight(-1, 300);
    grid.SetColWidth(1, 2880);
    grid.SetColWidth(2, 2880);
    QImage pictogram(54, 18, QImage::Format_RGB32);
    pictogram.fill(QColor(255, 0, 0));
    grid.SetRow(30);
    grid.SetCol(0);
    grid.SetCellPictureAlignment(4);
    grid.SetCellPicture(pictogram);

    const QImage picture = grid.Picture();
    EXPECT_EQ(picture.width(), 64 + 192 + 192);
    EXPECT_EQ(picture.height(), 52 * 20);
    // The pictogram, centred in its cell of row 30, far below what the view shows.
    EXPECT_EQ(picture.pixelColor(32, 30 * 20 + 10), QColor(255, 0, 0));
    // A fixed cell is grey, a body cell white away from its text.
    EXPECT_NE(picture.pixelColor(300, 5), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(440, 45 * 20 + 10), QColor(255, 255, 255));
}

// A shown grid of 52 rows of 20 pixels and columns of 64, 192 and 192 pixels, smaller than
// its cells: 2 fixed rows (the first merged, bold headings in the second) and 1 fixed
// column with a pictogram in row 30.
class CFlexGridScrollTest : public ::testing::Test {
protected:
    CFlexGridScrollTest() {
        FillGrid(m_grid, 52, 3);
        m_grid.SetFixedRows(2);
        m_grid.SetFixedCols(1);
        m_grid.SetRowHeight(-1, 300);
        m_grid.SetColWidth(1, 2880);
        m_grid.SetColWidth(2, 2880);
        m_grid.SetTextMatrix(0, 1, "Title");
        m_grid.SetTextMatrix(0, 2, "Title");
        m_grid.SetMergeRow(0, true);
        m_grid.SetMergeCells(1);
        m_grid.SetRow(1);
        m_grid.SetCol(2);
        m_grid.SetCellFontBold(true);
        QImage pictogram(54, 18, QImage::Format_RGB32);
        pictogram.fill(QColor(255, 0, 0));
        m_grid.SetRow(30);
        m_grid.SetCol(0);
        m_grid.SetCellPicture(pictogram);
        m_grid.resize(300, 200);
        m_grid.show();
        QApplication::processEvents();
        m_viewport = m_grid.viewport()->geometry();
    }

    // The grid as shown, and all its cells as drawn for printing.
    QImage Shown() { return m_grid.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Cells() const { return m_grid.Picture(); }
    // Part of the viewport (viewport coordinates) as shown.
    static QImage Part(const QImage& shown, const QRect& viewport, const QRect& part) {
        return shown.copy(part.translated(viewport.topLeft()));
    }

    static constexpr int kRow = 20;      // pixels
    static constexpr int kFixedCol = 64; // pixels
    CFlexGrid m_grid;
    QRect m_viewport;
};

TEST_F(CFlexGridScrollTest, FixedRowsStayInPlaceWhileTheBodyScrollsDown) {
    ASSERT_EQ(m_grid.FixedRowsHeight(), 2 * kRow);
    ASSERT_EQ(m_grid.FixedColsWidth(), kFixedCol);
    ASSERT_LT(m_viewport.height(), 52 * kRow);
    const QRect fixedRows(0, 0, m_viewport.width(), 2 * kRow);
    const QImage before = Shown();
    // Unscrolled, the grid shows its cells as the printed picture draws them.
    EXPECT_EQ(Part(before, m_viewport, fixedRows), Cells().copy(fixedRows));

    // The body moves on by 5 rows (and later to row 30); the fixed rows stay, and the
    // first row below them is the 6th scrollable one, with its fixed column.
    for (const int top : {7, 30}) {
        m_grid.verticalScrollBar()->setValue((top - 2) * kRow);
        const QImage after = Shown();
        EXPECT_EQ(Part(after, m_viewport, fixedRows), Part(before, m_viewport, fixedRows));
        const QRect below(0, 2 * kRow, m_viewport.width(), 3 * kRow);
        EXPECT_EQ(Part(after, m_viewport, below),
                  Cells().copy(below.translated(0, (top - 2) * kRow)))
            << top;
        EXPECT_NE(Part(after, m_viewport, below), Part(before, m_viewport, below));
        EXPECT_EQ(m_grid.rowAt(2 * kRow), top);
    }
    // Row 30's pictogram lies right below the fixed rows, in the fixed column.
    EXPECT_EQ(Shown().pixelColor(m_viewport.topLeft() + QPoint(kFixedCol / 2, 2 * kRow + kRow / 2)),
              QColor(255, 0, 0));
}

TEST_F(CFlexGridScrollTest, FixedColumnsStayInPlaceWhileTheBodyScrollsAcross) {
    m_grid.verticalScrollBar()->setValue(3 * kRow);
    const QImage before = Shown();
    m_grid.horizontalScrollBar()->setValue(50);
    ASSERT_EQ(m_grid.horizontalScrollBar()->value(), 50);
    const QImage after = Shown();
    const QRect fixedCol(0, 0, kFixedCol, m_viewport.height());
    EXPECT_EQ(Part(after, m_viewport, fixedCol), Part(before, m_viewport, fixedCol));
    // The fixed rows' other columns move with the body: the merged title and the bold
    // heading as drawn 50 pixels further right.
    const QRect scrolled(kFixedCol, 0, m_viewport.width() - kFixedCol, 2 * kRow);
    EXPECT_EQ(Part(after, m_viewport, scrolled), Cells().copy(scrolled.translated(50, 0)));
    EXPECT_NE(Part(after, m_viewport, scrolled), Part(before, m_viewport, scrolled));
}

TEST_F(CFlexGridScrollTest, TopRowIsTheFirstRowBelowTheFixedOnes) {
    m_grid.SetTopRow(10);
    EXPECT_EQ(m_grid.verticalScrollBar()->value(), 8 * kRow);
    EXPECT_EQ(m_grid.rowAt(2 * kRow), 10);
    m_grid.SetTopRow(1); // a fixed row: back to the top
    EXPECT_EQ(m_grid.verticalScrollBar()->value(), 0);
    EXPECT_EQ(m_grid.rowAt(2 * kRow), 2);
    m_grid.SetTopRow(52); // outside the shape: nothing
    EXPECT_EQ(m_grid.verticalScrollBar()->value(), 0);
}

TEST_F(CFlexGridScrollTest, WithoutFixedRowsAndColumnsEverythingScrolls) {
    m_grid.SetFixedRows(0);
    m_grid.SetFixedCols(0);
    QApplication::processEvents();
    m_grid.verticalScrollBar()->setValue(5 * kRow);
    const QRect top(0, 0, m_viewport.width(), 2 * kRow);
    const QImage shown = Shown();
    EXPECT_EQ(Part(shown, m_viewport, top), Cells().copy(top.translated(0, 5 * kRow)));
    EXPECT_EQ(m_grid.rowAt(0), 5);
}

} // namespace

// Texts given on demand are made for the rows in sight when they are painted, for any
// row read, and for all of them when the picture is drawn; a written text takes the place
// of one still to be made, and a change of shape makes those waiting first.
TEST_F(CFlexGridScrollTest, TextsOnDemandAreMadeWhenShownOrRead) {
    std::vector<std::pair<int, int>> made;
    auto maker = [&made](const char* tag) {
        return [&made, tag](int row, int col) {
            made.emplace_back(row, col);
            CString text;
            text.Format("%s %d,%d", tag, row, col);
            return text;
        };
    };
    m_grid.SetTextMatrixOnDemand(2, 50, 1, 2, maker("a"));
    const QImage top = Shown();
    ASSERT_FALSE(made.empty());
    EXPECT_LE(made.size(), 2u * 10); // the rows in sight: at most 10 of 20 pixels
    for (const auto& [row, col] : made) {
        EXPECT_LT(row, 12);
    }
    m_grid.verticalScrollBar()->setValue(28 * kRow);
    const QImage scrolled = Shown();
    EXPECT_LE(made.size(), 2u * 20);
    EXPECT_EQ(m_grid.GetTextMatrix(31, 2), "a 31,2");
    EXPECT_EQ(std::count(made.begin(), made.end(), std::pair(31, 2)), 1);
    EXPECT_EQ(m_grid.GetTextMatrix(31, 0), "31,0"); // outside the block
    EXPECT_EQ(m_grid.GetTextMatrix(45, 1), "a 45,1");

    m_grid.SetTextMatrix(47, 1, "written");
    EXPECT_EQ(m_grid.GetTextMatrix(47, 1), "written");
    const QImage picture = Cells();
    EXPECT_EQ(made.size(), 2u * 50 - 1);
    EXPECT_EQ(m_grid.GetTextMatrix(51, 2), "a 51,2");
    // The shown rows were drawn with the texts the picture holds.
    EXPECT_EQ(Part(scrolled, m_viewport, QRect(0, 2 * kRow, m_viewport.width(), 3 * kRow)),
              picture.copy(QRect(0, 30 * kRow, m_viewport.width(), 3 * kRow)));

    made.clear();
    m_grid.SetTextMatrixOnDemand(2, 50, 1, 2, maker("b"));
    m_grid.SetRows(20);
    EXPECT_EQ(made.size(), 2u * 50 - 2u * 32); // the rows that remain, before they go
    EXPECT_EQ(m_grid.GetTextMatrix(19, 1), "b 19,1");
    m_grid.SetRows(52);
    EXPECT_EQ(m_grid.GetTextMatrix(30, 1), "");
    EXPECT_EQ(made.size(), 2u * 18);
}
