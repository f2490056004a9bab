/*
 * Forwards each grid operation to the control it holds. The cell operations first move the
 * control's current cell, because its alignment, picture and bold setters take no row or column;
 * that cell then stays where the last call left it.
 */
#include "analysis/tabular/CFlexTableGrid.h"

#include "libs/grid/CFlexGrid.h"

void CFlexTableGrid::SetRows(int rows) {
    m_grid.SetRows(rows);
}

void CFlexTableGrid::SetCols(int cols) {
    m_grid.SetCols(cols);
}

void CFlexTableGrid::SetTextMatrix(int row, int col, const CString& text) {
    m_grid.SetTextMatrix(row, col, text);
}

void CFlexTableGrid::SetCellAlignment(int row, int col, int alignment) {
    Select(row, col);
    m_grid.SetCellAlignment(static_cast<short>(alignment));
}

void CFlexTableGrid::SetCellPictureAlignment(int row, int col, int alignment) {
    Select(row, col);
    m_grid.SetCellPictureAlignment(static_cast<short>(alignment));
}

void CFlexTableGrid::SetCellFontBold(int row, int col, bool bold) {
    Select(row, col);
    m_grid.SetCellFontBold(bold);
}

void CFlexTableGrid::Select(int row, int col) {
    m_grid.SetRow(row);
    m_grid.SetCol(col);
}
