// CFlexTableGrid: the tabular window's grid as the child frame sees it (ITableGrid): each
// operation goes to the grid control, the cell operations through its current cell, as
// the grid control's own callers do. Cells outside the grid's present shape are ignored.
//
// User-interface thread only.
#pragma once

#include "framework/frame/ITableGrid.h"

class CFlexGrid;

class CFlexTableGrid : public ITableGrid {
public:
    // grid must outlive the object.
    explicit CFlexTableGrid(CFlexGrid& grid) : m_grid(grid) {}

    void SetRows(int rows) override;
    void SetCols(int cols) override;
    void SetTextMatrix(int row, int col, const CString& text) override;
    void SetCellAlignment(int row, int col, int alignment) override;
    void SetCellPictureAlignment(int row, int col, int alignment) override;
    void SetCellFontBold(int row, int col, bool bold) override;

private:
    // Makes (row, col) the current cell.
    void Select(int row, int col);

    CFlexGrid& m_grid;
};
