// CGridModel: the cells of a CFlexGrid - shape, fixed rows and columns, texts, alignments,
// pictures, fonts, merging and sizes - as a Qt item model. Rows and columns are 0-based;
// sizes are in twips (1440 per inch; the grid shows 15 twips per pixel, 96 pixels per
// inch). A call naming a cell outside the present shape does nothing (a read gives the
// empty text). Growing the row count keeps the cells of the rows that remain.
//
// A block of texts can be given as a function instead (SetTextsOnDemand): each of its
// texts is made the first time anything reads it - the paint of the rows in sight, a read
// of the text matrix, the picture - so a table of thousands of rows formats only the rows
// that are looked at.
//
// User-interface thread only.
#pragma once

#include "platform/CString.h"

#include <QAbstractTableModel>
#include <QImage>

#include <functional>
#include <vector>

// One cell's content and look.
struct GridCell {
    CString text;
    int alignment = -1;       // FlexGrid code 0..9; -1: the column's (fixed) or general
    int pictureAlignment = 4; // FlexGrid code 0..8
    QImage picture;           // null: none
    float fontSize = 0.0f;    // points; 0: the grid's font
    bool bold = false;
};

class CGridModel : public QAbstractTableModel {
public:
    // FlexGrid alignment codes: left/centre/right times top/centre/bottom, and general.
    static constexpr int kLeftTop = 0;
    static constexpr int kLeftCenter = 1;
    static constexpr int kCenterCenter = 4;
    static constexpr int kGeneral = 9;
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kDefaultRowHeight = 240; // twips
    static constexpr int kDefaultColWidth = 960;  // twips

    CGridModel() = default;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Shape. Negative counts count as 0; the fixed counts are kept within the shape.
    void SetRows(int rows);
    void SetCols(int cols);
    int Rows() const { return m_nRows; }
    int Cols() const { return m_nCols; }
    void SetFixedRows(int rows) { m_nFixedRows = rows < 0 ? 0 : rows; }
    void SetFixedCols(int cols) { m_nFixedCols = cols < 0 ? 0 : cols; }
    int FixedRows() const { return m_nFixedRows; }
    int FixedCols() const { return m_nFixedCols; }
    bool IsFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }
    bool Contains(int row, int col) const;

    // Makes the text of a cell on demand.
    using TextMaker = std::function<CString(int row, int col)>;

    // Cells. Cell() of a cell outside the shape is an empty cell.
    const GridCell& Cell(int row, int col) const;
    void SetText(int row, int col, const CString& text);
    // The texts of rows [firstRow, firstRow + rows) in columns [firstCol, firstCol + cols)
    // (clipped to the shape) become make(row, col), each made when it is first read; a
    // text written into the block before then takes its place, and a change of shape
    // makes those still waiting in the cells that remain first. Replaces the block of an earlier
    // call (its texts not yet made are not made); make must stay valid until the block is replaced
    // or wholly made.
    void SetTextsOnDemand(int firstRow, int rows, int firstCol, int cols, TextMaker make);
    const CString& Text(int row, int col) const { return Cell(row, col).text; }
    void SetAlignment(int row, int col, int alignment);
    void SetPictureAlignment(int row, int col, int alignment);
    void SetPicture(int row, int col, const QImage& picture);
    void SetFontSize(int row, int col, float points);
    void SetBold(int row, int col, bool bold);
    // Alignment of the fixed cells of a column that have none of their own.
    void SetFixedAlignment(int col, int alignment);
    // The alignment a cell is drawn with (general as left-centre).
    int EffectiveAlignment(int row, int col) const;

    // Merging: mode 0 never merges; any other mode merges neighbouring cells of equal text
    // within each row flagged with SetMergeRow.
    void SetMergeCells(int mode) { m_nMergeCells = mode; }
    void SetMergeRow(int row, bool merge);
    // The number of columns the cell at (row, col) spans: 1 when unmerged, 0 for a cell
    // covered by a merged neighbour on its left.
    int ColumnSpan(int row, int col) const;

    // Sizes in twips. SetRowHeight(-1, h) sets every row.
    void SetRowHeight(int row, int twips);
    int RowHeight(int row) const;
    void SetColWidth(int col, int twips);
    int ColWidth(int col) const;
    static int ToPixels(int twips) { return twips / kTwipsPerPixel; }

private:
    // A block of texts still to be made.
    struct TextsOnDemand {
        int firstRow = 0;
        int rows = 0;
        int firstCol = 0;
        int cols = 0;
        TextMaker make;
        std::vector<bool> waiting; // per cell of the block, row-major
        int left = 0;              // cells still waiting
    };

    GridCell* Find(int row, int col);
    void CellChanged(int row, int col);
    // Index of (row, col) in the block's waiting flags, or -1 outside the block.
    long long WaitingIndex(int row, int col) const;
    // Makes the cell's text if it waits.
    void MakeText(int row, int col) const;
    // Before the shape changes: makes the texts that wait in the first rows and cols, and
    // drops the block.
    void MakeWaitingTexts(int rows, int cols);
    // The cell no longer waits for its text.
    void Settle(int row, int col);

    int m_nRows = 0;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    int m_nMergeCells = 0;
    // Row-major, m_nRows x m_nCols; texts on demand are written in when first read.
    mutable std::vector<GridCell> m_cells;
    mutable TextsOnDemand m_onDemand;
    std::vector<int> m_fixedAlignment;
    std::vector<bool> m_mergeRow;
    int m_nDefaultRowHeight = kDefaultRowHeight;
    std::vector<int> m_rowHeights; // -1: the default
    std::vector<int> m_colWidths;  // -1: kDefaultColWidth
};
