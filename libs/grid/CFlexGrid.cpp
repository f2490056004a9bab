/*
 * Shows a CGridModel through a QTableView and draws its cells in three places: the scrolling body,
 * two panes over the fixed cells, and an image for printing. A setter changes the model first,
 * then carries the result to the view: sizes into header sections, merges into view spans, looks
 * into a repaint. The headers are hidden, yet their sections place the cells on screen, while the
 * image works from the model's twips alone. Whatever changes sizes, fixed counts or the viewport
 * must lay the panes out again.
 */
#include "libs/grid/CFlexGrid.h"

#include "libs/grid/CGridFixedPane.h"
#include "libs/grid/GridPaint.h"

#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Paints every cell of the view through PaintGridCell.
class CGridDelegate : public QStyledItemDelegate {
public:
    CGridDelegate(const CGridModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        PaintGridCell(*painter, option.rect, m_model, index.row(), index.column(), option.font);
    }

private:
    const CGridModel& m_model;
};

int ClampToInt(long value) {
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

} // namespace

CFlexGrid::CFlexGrid(QWidget* parent)
    : QTableView(parent), m_pFixedRows(new CGridFixedPane(*this, CGridFixedPane::kFixedRows)),
      m_pFixedColumns(new CGridFixedPane(*this, CGridFixedPane::kFixedColumns)) {
    setModel(&m_model);
    // Pixel steps, so that the rows below the fixed ones scroll on from the first of them.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The panes are separate widgets that the view does not repaint when a cell changes, so they
    // are updated with the body. update() only schedules, so a run of writes can end in one paint.
    connect(&m_model, &QAbstractItemModel::dataChanged, this, [this] { Repaint(); });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { LayOutFixedPanes(); });
    setItemDelegate(new CGridDelegate(m_model, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With Qt's grid lines on, the delegate would get rectangles smaller than the section sizes
    // CellRect uses, and body and panes would no longer match.
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    ApplySizes();
}

void CFlexGrid::SetRows(long rows) {
    m_model.SetRows(ClampToInt(rows));
    ApplySizes();
    for (int r = 0; r < m_model.Rows() && r < m_model.FixedRows() + 1; ++r) {
        ApplySpans(r);
    }
}

void CFlexGrid::SetCols(long cols) {
    m_model.SetCols(ClampToInt(cols));
    ApplySizes();
}

void CFlexGrid::SetFixedRows(long rows) {
    m_model.SetFixedRows(ClampToInt(rows));
    LayOutFixedPanes();
}

void CFlexGrid::SetFixedCols(long cols) {
    m_model.SetFixedCols(ClampToInt(cols));
    LayOutFixedPanes();
}

void CFlexGrid::SetCellAlignment(short alignment) {
    m_model.SetAlignment(Row(m_nRow), Row(m_nCol), alignment);
}

void CFlexGrid::SetCellPictureAlignment(short alignment) {
    m_model.SetPictureAlignment(Row(m_nRow), Row(m_nCol), alignment);
}

void CFlexGrid::SetCellPicture(const QImage& picture) {
    m_model.SetPicture(Row(m_nRow), Row(m_nCol), picture);
}

void CFlexGrid::SetCellFontSize(float points) {
    m_model.SetFontSize(Row(m_nRow), Row(m_nCol), points);
}

void CFlexGrid::SetCellFontBold(bool bold) {
    m_model.SetBold(Row(m_nRow), Row(m_nCol), bold);
}

void CFlexGrid::SetTextMatrix(long row, long col, const CString& text) {
    if (!m_model.Contains(Row(row), Row(col))) {
        return;
    }
    m_model.SetText(Row(row), Row(col), text);
    ApplySpans(Row(row));
}

void CFlexGrid::SetTextMatrixOnDemand(long firstRow, long rows, long firstCol, long cols,
                                      CGridModel::TextMaker make) {
    m_model.SetTextsOnDemand(ClampToInt(firstRow), ClampToInt(rows), ClampToInt(firstCol),
                             ClampToInt(cols), std::move(make));
}

CString CFlexGrid::GetTextMatrix(long row, long col) const {
    return m_model.Text(Row(row), Row(col));
}

void CFlexGrid::SetFixedAlignment(long col, short alignment) {
    m_model.SetFixedAlignment(Row(col), alignment);
    // The model sends no signal for this setting, so the redraw has to be asked for here.
    Repaint();
}

void CFlexGrid::SetMergeCells(long mode) {
    m_model.SetMergeCells(ClampToInt(mode));
    for (int r = 0; r < m_model.Rows(); ++r) {
        ApplySpans(r);
    }
    Repaint();
}

void CFlexGrid::SetMergeRow(long row, bool merge) {
    m_model.SetMergeRow(Row(row), merge);
    ApplySpans(Row(row));
    Repaint();
}

// Carries the model's merges for one row into the view. Texts A A B have spans 2, 0, 1: column 0
// gets setSpan and the covered column 1 is skipped. If column 1 then becomes B, the spans are 1,
// 2, 0, and the second half of the test sets column 0 back to 1 because the view still holds 2
// there.
void CFlexGrid::ApplySpans(int row) {
    if (row < 0 || row >= m_model.Rows()) {
        return;
    }
    for (int c = 0; c < m_model.Cols(); ++c) {
        const int span = m_model.ColumnSpan(row, c);
        if (span > 0 && (span > 1 || columnSpan(row, c) > 1)) {
            setSpan(row, c, 1, span);
        }
    }
}

void CFlexGrid::SetRowHeight(long row, long twips) {
    m_model.SetRowHeight(Row(row), ClampToInt(twips));
    if (row == -1) {
        verticalHeader()->setDefaultSectionSize(CGridModel::ToPixels(m_model.RowHeight(-1)));
        ApplySizes();
    } else if (m_model.Contains(Row(row), 0)) {
        verticalHeader()->resizeSection(Row(row),
                                        CGridModel::ToPixels(m_model.RowHeight(Row(row))));
        LayOutFixedPanes();
    }
}

void CFlexGrid::SetColWidth(long col, long twips) {
    m_model.SetColWidth(Row(col), ClampToInt(twips));
    if (col >= 0 && col < m_model.Cols()) {
        setColumnWidth(Row(col), CGridModel::ToPixels(m_model.ColWidth(Row(col))));
        LayOutFixedPanes();
    }
}

// The default comes first because Qt applies it to the rows already there; the loop then restores
// the rows that have a height of their own.
void CFlexGrid::ApplySizes() {
    verticalHeader()->setDefaultSectionSize(CGridModel::ToPixels(m_model.RowHeight(-1)));
    for (int r = 0; r < m_model.Rows(); ++r) {
        const int height = CGridModel::ToPixels(m_model.RowHeight(r));
        if (verticalHeader()->sectionSize(r) != height) {
            verticalHeader()->resizeSection(r, height);
        }
    }
    for (int c = 0; c < m_model.Cols(); ++c) {
        setColumnWidth(c, CGridModel::ToPixels(m_model.ColWidth(c)));
    }
    LayOutFixedPanes();
}

void CFlexGrid::SetTopRow(long row) {
    if (!m_model.Contains(Row(row), 0)) {
        return;
    }
    // Qt puts off its layout after a change of rows or sizes. Until that is done the scroll bar
    // has its old range and would cut the new value down to it.
    executeDelayedItemsLayout();
    updateGeometries();
    // The value is in pixels because of ScrollPerPixel. With 16-pixel rows and 2 fixed rows, row
    // 10 lies at 160, so 160 - 32 = 128 puts it just under the rows pane. A fixed row gives 0 or
    // less and ends at 0.
    verticalScrollBar()->setValue(
        std::max(verticalHeader()->sectionPosition(Row(row)) - FixedRowsHeight(), 0));
}

int CFlexGrid::FixedRowsHeight() const {
    int height = 0;
    // The model does not limit the fixed count to the row count, so the loop has to.
    for (int r = 0; r < std::min(m_model.FixedRows(), m_model.Rows()); ++r) {
        height += verticalHeader()->sectionSize(r);
    }
    return height;
}

int CFlexGrid::FixedColsWidth() const {
    int width = 0;
    for (int c = 0; c < std::min(m_model.FixedCols(), m_model.Cols()); ++c) {
        width += horizontalHeader()->sectionSize(c);
    }
    return width;
}

QRect CFlexGrid::CellRect(int row, int col) const {
    const int span = std::min(m_model.ColumnSpan(row, col), m_model.Cols() - col);
    if (!m_model.Contains(row, col) || span <= 0) {
        return {};
    }
    // sectionPosition ignores scrolling and columnViewportPosition subtracts it: a body column at
    // 192 in a view scrolled by 64 lies at x 128, while a fixed column keeps its place.
    const int x = col < m_model.FixedCols() ? horizontalHeader()->sectionPosition(col)
                                            : columnViewportPosition(col);
    const int y = row < m_model.FixedRows() ? verticalHeader()->sectionPosition(row)
                                            : rowViewportPosition(row);
    int width = 0;
    for (int c = col; c < col + span; ++c) {
        width += horizontalHeader()->sectionSize(c);
    }
    return {x, y, width, verticalHeader()->sectionSize(row)};
}

void CFlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    LayOutFixedPanes();
}

void CFlexGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The panes are children of the grid, not of the viewport, so the base class does not scroll
    // them. Each redraws for the one direction its cells follow.
    if (dx != 0) {
        m_pFixedRows->update();
    }
    if (dy != 0) {
        m_pFixedColumns->update();
    }
}

void CFlexGrid::LayOutFixedPanes() {
    m_pFixedRows->LayOut();
    m_pFixedColumns->LayOut();
}

void CFlexGrid::Repaint() {
    viewport()->update();
    m_pFixedRows->update();
    m_pFixedColumns->update();
}

void CFlexGrid::PaintRows(QPainter& painter, int firstRow, int rowCount, const QFont& font) const {
    const int last = std::min(firstRow + std::max(rowCount, 0), m_model.Rows());
    int y = 0;
    for (int r = std::max(firstRow, 0); r < last; ++r) {
        const int height = CGridModel::ToPixels(m_model.RowHeight(r));
        int x = 0;
        for (int c = 0; c < m_model.Cols(); ++c) {
            const int width = CGridModel::ToPixels(m_model.ColWidth(c));
            const int span = m_model.ColumnSpan(r, c);
            if (span > 0) {
                int spanWidth = 0;
                for (int s = c; s < c + span; ++s) {
                    spanWidth += CGridModel::ToPixels(m_model.ColWidth(s));
                }
                PaintGridCell(painter, QRect(x, y, spanWidth, height), m_model, r, c, font);
            }
            // x moves past covered columns too, one column at a time: with 64-pixel columns and
            // spans 2, 0, 1, cells are drawn at 0 (128 wide) and at 128.
            x += width;
        }
        y += height;
    }
}

QImage CFlexGrid::Picture(TextEdges edges) const {
    int width = 0;
    for (int c = 0; c < m_model.Cols(); ++c) {
        // Each column is rounded down to pixels before adding, as in PaintRows: three columns of
        // 20 twips take 3 pixels, not 60 / 15 = 4.
        width += CGridModel::ToPixels(m_model.ColWidth(c));
    }
    int height = 0;
    for (int r = 0; r < m_model.Rows(); ++r) {
        height += CGridModel::ToPixels(m_model.RowHeight(r));
    }
    // An empty grid gives a 1 x 1 picture, since a QImage of size 0 would be null and look like a
    // failed allocation.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintRows(painter, 0, m_model.Rows(), WithTextEdges(font(), edges));
    return image;
}

void CFlexGrid::Refresh() {
    Repaint();
}
