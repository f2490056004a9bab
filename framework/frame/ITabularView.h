// ITabularView: what the frame's source buttons and page controls need of the tabular
// view. User-interface thread only.
#pragma once

class ITableGrid;

class ITabularView {
public:
    virtual ~ITabularView() = default;

    // The table's source: 0 CH1, 1 CH2, 2 FFT.
    virtual void SetSource(int source) = 0;
    // Empties the time and value columns of the rows the table shows.
    virtual void ClearTable() = 0;
    // The page shown (1-based) and the number of pages.
    virtual void SetCurPage(int page) = 0;
    virtual void SetPageCount(int count) = 0;
    // Rows of one page of this table (each table keeps its own page size).
    virtual int RowsPerPage() const = 0;
    // Refills the rows of the current page from the last record.
    virtual void FillTable() = 0;
    virtual ITableGrid& Grid() = 0;
};
