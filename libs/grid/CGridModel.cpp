/*
 * Stores the cells in one row-major vector, with row and column settings in vectors beside it.
 * Outside reads of a cell go through Cell, which first makes a text still waiting in the block
 * given to SetTextsOnDemand; this is why const calls can write to the cells. A change of shape
 * makes the surviving texts before anything moves, since the block is addressed in the old shape.
 * Setters of a cell's content announce the change, while those for sizes, merging and fixed
 * alignment send no signal, so their caller must refresh the view.
 */
#include "libs/grid/CGridModel.h"

#include <algorithm>

namespace {

const GridCell kEmptyCell;

} // namespace

int CGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nRows;
}

int CGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_nCols;
}

QVariant CGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !Contains(index.row(), index.column())) {
        return {};
    }
    return QString::fromUtf8(Text(index.row(), index.column()).GetString());
}

bool CGridModel::Contains(int row, int col) const {
    return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols;
}

void CGridModel::SetRows(int rows) {
    rows = std::max(rows, 0);
    if (rows == m_nRows) {
        return;
    }
    // Must run while m_nRows still has the old value. Going from 1000 rows to 100 makes the texts
    // waiting in rows 0 to 99 and drops the rest; growing makes all that wait.
    MakeWaitingTexts(std::min(rows, m_nRows), m_nCols);
    beginResetModel();
    m_nRows = rows;
    m_cells.resize(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nCols));
    m_mergeRow.resize(static_cast<std::size_t>(m_nRows), false);
    m_rowHeights.resize(static_cast<std::size_t>(m_nRows), -1);
    endResetModel();
}

void CGridModel::SetCols(int cols) {
    cols = std::max(cols, 0);
    if (cols == m_nCols) {
        return;
    }
    MakeWaitingTexts(m_nRows, std::min(cols, m_nCols));
    beginResetModel();
    // A cell's index depends on the column count, so the cells have to move: when 3 columns become
    // 5, cell (1, 0) goes from index 3 to index 5.
    std::vector<GridCell> cells(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(cols));
    const int kept = std::min(cols, m_nCols);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < kept; ++c) {
            cells[static_cast<std::size_t>(r) * cols + c] =
                std::move(m_cells[static_cast<std::size_t>(r) * m_nCols + c]);
        }
    }
    m_cells = std::move(cells);
    m_nCols = cols;
    m_fixedAlignment.resize(static_cast<std::size_t>(m_nCols), -1);
    m_colWidths.resize(static_cast<std::size_t>(m_nCols), -1);
    endResetModel();
}

// The reference points into m_cells and does not survive a change of shape.
const GridCell& CGridModel::Cell(int row, int col) const {
    if (!Contains(row, col)) {
        return kEmptyCell;
    }
    MakeText(row, col);
    return m_cells[static_cast<std::size_t>(row) * m_nCols + col];
}

void CGridModel::SetTextsOnDemand(int firstRow, int rows, int firstCol, int cols, TextMaker make) {
    const int top = std::clamp(firstRow, 0, m_nRows);
    const int bottom = std::clamp(firstRow + std::max(rows, 0), top, m_nRows);
    const int left = std::clamp(firstCol, 0, m_nCols);
    const int right = std::clamp(firstCol + std::max(cols, 0), left, m_nCols);
    const int count = (bottom - top) * (right - left);
    m_onDemand = {
        top,          bottom - top,    left,
        right - left, std::move(make), std::vector<bool>(static_cast<std::size_t>(count), true),
        count};
    if (count > 0) {
        emit dataChanged(index(top, left), index(bottom - 1, right - 1));
    }
}

// For a block from row 2 and column 1 with 3 columns, cell (4, 2) has index (4 - 2) * 3 + (2 - 1)
// = 7.
long long CGridModel::WaitingIndex(int row, int col) const {
    const TextsOnDemand& block = m_onDemand;
    if (block.left == 0 || row < block.firstRow || row >= block.firstRow + block.rows ||
        col < block.firstCol || col >= block.firstCol + block.cols) {
        return -1;
    }
    return static_cast<long long>(row - block.firstRow) * block.cols + (col - block.firstCol);
}

void CGridModel::MakeText(int row, int col) const {
    const long long at = WaitingIndex(row, col);
    if (at < 0 || !m_onDemand.waiting[static_cast<std::size_t>(at)]) {
        return;
    }
    // Cleared before the call, so a make that reads this same cell gets the stored text instead of
    // calling itself without end.
    m_onDemand.waiting[static_cast<std::size_t>(at)] = false;
    m_cells[static_cast<std::size_t>(row) * m_nCols + col].text = m_onDemand.make(row, col);
    if (--m_onDemand.left == 0) {
        // After the last text the function is released, along with whatever it holds.
        m_onDemand = {};
    }
}

void CGridModel::MakeWaitingTexts(int rows, int cols) {
    const TextsOnDemand& block = m_onDemand;
    const int bottom = std::min(block.firstRow + block.rows, rows);
    const int right = std::min(block.firstCol + block.cols, cols);
    // block refers to m_onDemand itself, which MakeText empties after the last text; the tests of
    // left then stop both loops.
    for (int r = block.firstRow; block.left > 0 && r < bottom; ++r) {
        for (int c = block.firstCol; block.left > 0 && c < right; ++c) {
            MakeText(r, c);
        }
    }
    m_onDemand = {};
}

// Cancels a waiting text when one is written; otherwise the next read would replace the written
// text with the made one.
void CGridModel::Settle(int row, int col) {
    const long long at = WaitingIndex(row, col);
    if (at >= 0 && m_onDemand.waiting[static_cast<std::size_t>(at)]) {
        m_onDemand.waiting[static_cast<std::size_t>(at)] = false;
        if (--m_onDemand.left == 0) {
            m_onDemand = {};
        }
    }
}

// Unlike Cell, this leaves a waiting text unmade, so setting a font or a picture does not call
// make.
GridCell* CGridModel::Find(int row, int col) {
    return Contains(row, col) ? &m_cells[static_cast<std::size_t>(row) * m_nCols + col] : nullptr;
}

void CGridModel::CellChanged(int row, int col) {
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

void CGridModel::SetText(int row, int col, const CString& text) {
    GridCell* cell = Find(row, col);
    if (cell == nullptr) {
        return;
    }
    Settle(row, col);
    if (cell->text != text) {
        cell->text = text;
        CellChanged(row, col);
    }
}

void CGridModel::SetAlignment(int row, int col, int alignment) {
    if (GridCell* cell = Find(row, col); cell != nullptr) {
        // Negative codes become 0, so a cell cannot be set back to -1 here. A fixed cell given 9
        // no longer takes its column's alignment and is drawn left-centre.
        cell->alignment = std::clamp(alignment, 0, kGeneral);
        CellChanged(row, col);
    }
}

void CGridModel::SetPictureAlignment(int row, int col, int alignment) {
    if (GridCell* cell = Find(row, col); cell != nullptr) {
        cell->pictureAlignment = std::clamp(alignment, 0, kGeneral - 1);
        CellChanged(row, col);
    }
}

void CGridModel::SetPicture(int row, int col, const QImage& picture) {
    if (GridCell* cell = Find(row, col); cell != nullptr) {
        cell->picture = picture;
        CellChanged(row, col);
    }
}

void CGridModel::SetFontSize(int row, int col, float points) {
    if (GridCell* cell = Find(row, col); cell != nullptr) {
        cell->fontSize = std::max(points, 0.0f);
        CellChanged(row, col);
    }
}

void CGridModel::SetBold(int row, int col, bool bold) {
    if (GridCell* cell = Find(row, col); cell != nullptr) {
        cell->bold = bold;
        CellChanged(row, col);
    }
}

void CGridModel::SetFixedAlignment(int col, int alignment) {
    if (col >= 0 && col < m_nCols) {
        m_fixedAlignment[static_cast<std::size_t>(col)] = std::clamp(alignment, 0, kGeneral);
    }
}

int CGridModel::EffectiveAlignment(int row, int col) const {
    int alignment = Cell(row, col).alignment;
    if (alignment < 0 && IsFixed(row, col) && col >= 0 && col < m_nCols) {
        alignment = m_fixedAlignment[static_cast<std::size_t>(col)];
    }
    return alignment < 0 || alignment == kGeneral ? kLeftCenter : alignment;
}

void CGridModel::SetMergeRow(int row, bool merge) {
    if (row >= 0 && row < m_nRows) {
        m_mergeRow[static_cast<std::size_t>(row)] = merge;
    }
}

// Texts A A B A give 2, 0, 1, 1: only direct neighbours merge. Empty texts are equal too, so blank
// neighbours in a flagged row become one cell. The flag is tested before a text is read, so rows
// that do not merge keep their texts waiting.
int CGridModel::ColumnSpan(int row, int col) const {
    if (!Contains(row, col)) {
        return 0;
    }
    if (m_nMergeCells == 0 || !m_mergeRow[static_cast<std::size_t>(row)]) {
        return 1;
    }
    const CString& text = Text(row, col);
    if (col > 0 && Text(row, col - 1) == text) {
        return 0;
    }
    int span = 1;
    while (col + span < m_nCols && Text(row, col + span) == text) {
        ++span;
    }
    return span;
}

void CGridModel::SetRowHeight(int row, int twips) {
    twips = std::max(twips, 0);
    if (row == -1) {
        m_nDefaultRowHeight = twips;
        // Clears the heights of single rows, so they follow the new default; rows added later
        // start at -1 and follow it too.
        std::fill(m_rowHeights.begin(), m_rowHeights.end(), -1);
    } else if (row >= 0 && row < m_nRows) {
        m_rowHeights[static_cast<std::size_t>(row)] = twips;
    }
}

int CGridModel::RowHeight(int row) const {
    // A stored 0 is a real height; only negative entries mean the default. Row -1 also ends here,
    // which is how the grid reads the default.
    if (row < 0 || row >= m_nRows || m_rowHeights[static_cast<std::size_t>(row)] < 0) {
        return m_nDefaultRowHeight;
    }
    return m_rowHeights[static_cast<std::size_t>(row)];
}

void CGridModel::SetColWidth(int col, int twips) {
    if (col >= 0 && col < m_nCols) {
        m_colWidths[static_cast<std::size_t>(col)] = std::max(twips, 0);
    }
}

int CGridModel::ColWidth(int col) const {
    if (col < 0 || col >= m_nCols || m_colWidths[static_cast<std::size_t>(col)] < 0) {
        return kDefaultColWidth;
    }
    return m_colWidths[static_cast<std::size_t>(col)];
}
