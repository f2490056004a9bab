// CFlexGrid: the grid of the measurement and tabular windows, a table view with the
// operations and results those windows rely on: rows, columns, fixed rows and columns
// (grey; they stay in place while the body scrolls beneath them, the fixed rows following
// only the horizontal scroll and the fixed columns only the vertical), the current cell and its
// properties, a text matrix that reads back exactly what was written, alignments, pictures, bold
// and sized fonts, merged cells of equal text within flagged rows, row heights and column widths in
// twips, and a picture of all rows and columns as they are drawn, for printing. Rows and columns
// are 0-based. A cell outside the present shape is ignored (its text reads empty). Writing a cell
// with SetTextMatrix leaves the current cell as it is. The grid takes no input: it only shows.
//
// User-interface thread only.
#pragma once

#include "libs/grid/CGridModel.h"
#include "platform/CString.h"
#include "platform/qt/TextEdges.h"

#include <QImage>
#include <QTableView>

class CGridFixedPane;
class QPainter;

class CFlexGrid : public QTableView {
public:
    explicit CFlexGrid(QWidget* parent = nullptr);

    // Shape.
    void SetRows(long rows);
    long GetRows() const { return m_model.Rows(); }
    void SetCols(long cols);
    long GetCols() const { return m_model.Cols(); }
    void SetFixedRows(long rows);
    long GetFixedRows() const { return m_model.FixedRows(); }
    void SetFixedCols(long cols);
    long GetFixedCols() const { return m_model.FixedCols(); }

    // The current cell and its properties.
    void SetRow(long row) { m_nRow = row; }
    long GetRow() const { return m_nRow; }
    void SetCol(long col) { m_nCol = col; }
    long GetCol() const { return m_nCol; }
    void SetText(const CString& text) { SetTextMatrix(m_nRow, m_nCol, text); }
    CString GetText() const { return GetTextMatrix(m_nRow, m_nCol); }
    void SetCellAlignment(short alignment);
    void SetCellPictureAlignment(short alignment);
    void SetCellPicture(const QImage& picture);
    void SetCellFontSize(float points);
    void SetCellFontBold(bool bold);

    // Any cell, the current cell unchanged.
    void SetTextMatrix(long row, long col, const CString& text);
    CString GetTextMatrix(long row, long col) const;
    // A block of texts made when first read (CGridModel::SetTextsOnDemand): rows
    // [firstRow, firstRow + rows) of columns [firstCol, firstCol + cols). For rows that do
    // not merge their cells (the merging does not follow texts made on demand).
    void SetTextMatrixOnDemand(long firstRow, long rows, long firstCol, long cols,
                               CGridModel::TextMaker make);
    // The alignment of the fixed cells of column col (FlexGrid codes, 4 centre-centre).
    void SetFixedAlignment(long col, short alignment);

    // Merging (mode 1 free; 0 none) and the rows that may merge.
    void SetMergeCells(long mode);
    void SetMergeRow(long row, bool merge);

    // Sizes in twips; row -1 sets every row. The values read back are those in force.
    void SetRowHeight(long row, long twips);
    long GetRowHeight(long row) const { return m_model.RowHeight(static_cast<int>(row)); }
    void SetColWidth(long col, long twips);
    long GetColWidth(long col) const { return m_model.ColWidth(static_cast<int>(col)); }

    // The scrollable row shown first below the fixed rows (a fixed row scrolls to the top).
    void SetTopRow(long row);
    // All rows and columns as drawn, one pixel per 15 twips, the texts with edges.
    QImage Picture(TextEdges edges = TextEdges::Smooth) const;
    void Refresh();

    const CGridModel& Model() const { return m_model; }

    // Pixels taken by the fixed rows (from the top) and the fixed columns (from the left).
    int FixedRowsHeight() const;
    int FixedColsWidth() const;
    // Where the cell at (row, col) lies in the viewport, as wide as the columns it spans:
    // fixed rows and columns in place, the others as the body scrolls. Empty for a cell
    // outside the shape or covered by a merged neighbour.
    QRect CellRect(int row, int col) const;

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Draws rows [firstRow, firstRow + rowCount) of every column with the top-left corner
    // of firstRow at the painter's origin, the texts in font (the grid's, or one made from
    // it) at the cells' sizes and weights.
    void PaintRows(QPainter& painter, int firstRow, int rowCount, const QFont& font) const;
    // Applies the model's sizes and spans to the view.
    void ApplySizes();
    void ApplySpans(int row);
    int Row(long row) const { return static_cast<int>(row); }
    // The fixed panes follow a change of sizes or of the fixed counts.
    void LayOutFixedPanes();
    // Repaints the body and the fixed panes.
    void Repaint();

    CGridModel m_model;
    long m_nRow = 0;
    long m_nCol = 0;
    CGridFixedPane* m_pFixedRows;    // child: the fixed rows over the viewport's top
    CGridFixedPane* m_pFixedColumns; // child: the fixed columns below them
};
