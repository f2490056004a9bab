#include "libs/grid/CFlexGrid.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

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

} // namespace
