// ITableGrid: the operations of the tabular view's grid that the frame uses to size it,
// number its rows and write its header. Rows and columns are 0-based; row 0 and column 0
// are the fixed ones. An implementation ignores cells outside its present size.
// User-interface thread only.
#pragma once

#include "platform/CString.h"

class ITableGrid {
public:
    // Cell alignments.
    static constexpr int kAlignLeftCenter = 1;
    static constexpr int kAlignCenterCenter = 4;

    virtual ~ITableGrid() = default;

    virtual void SetRows(int rows) = 0;
    virtual void SetCols(int cols) = 0;
    virtual void SetTextMatrix(int row, int col, const CString& text) = 0;
    virtual void SetCellAlignment(int row, int col, int alignment) = 0;
    virtual void SetCellPictureAlignment(int row, int col, int alignment) = 0;
    virtual void SetCellFontBold(int row, int col, bool bold) = 0;
};
