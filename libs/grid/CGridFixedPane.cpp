/*
 * Draws the fixed cells of a CFlexGrid on a widget laid over its viewport. LayOut fits the widget
 * to the grid's present sizes and must run again when they change; painting then asks the grid's
 * CellRect for places in viewport coordinates and shifts them into the pane.
 */
#include "libs/grid/CGridFixedPane.h"

#include "libs/grid/CFlexGrid.h"
#include "libs/grid/GridPaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRect>

#include <algorithm>

CGridFixedPane::CGridFixedPane(CFlexGrid& grid, Part part)
    : QWidget(&grid), m_grid(grid), m_part(part) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void CGridFixedPane::LayOut() {
    const QRect area = m_grid.viewport()->geometry();
    const int rowsHeight = std::min(m_grid.FixedRowsHeight(), area.height());
    QRect placed;
    if (m_part == kFixedRows) {
        placed = QRect(area.left(), area.top(), area.width(), rowsHeight);
    } else {
        // The columns pane starts where the rows pane ends, so the corner cells belong to the rows
        // pane alone.
        placed = QRect(area.left(), area.top() + rowsHeight,
                       std::min(m_grid.FixedColsWidth(), area.width()), area.height() - rowsHeight);
    }
    if (placed.isEmpty()) {
        hide();
        return;
    }
    setGeometry(placed);
    raise();
    show();
    update();
}

void CGridFixedPane::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // With WA_OpaquePaintEvent Qt clears nothing beforehand, so this fill has to cover the parts
    // that no cell reaches.
    painter.fillRect(event->rect(), m_grid.viewport()->palette().color(QPalette::Base));
    // Cells are placed in viewport coordinates.
    const QPoint offset = pos() - m_grid.viewport()->pos();
    // A columns pane 32 pixels below the viewport's top draws a cell of viewport y 48 at its own y
    // 16.
    painter.translate(-offset);
    const QRect visible = event->rect().translated(offset);
    const int rows = static_cast<int>(m_grid.GetRows());
    const int cols = static_cast<int>(m_grid.GetCols());
    const int fixedRows = std::min(static_cast<int>(m_grid.GetFixedRows()), rows);
    const int fixedCols = std::min(static_cast<int>(m_grid.GetFixedCols()), cols);
    if (m_part == kFixedRows) {
        // The scrolled columns first, so that the fixed ones lie on top of them.
        PaintCells(painter, visible, 0, fixedRows, fixedCols, cols);
        PaintCells(painter, visible, 0, fixedRows, 0, fixedCols);
        return;
    }
    // rowAt limits the work to the rows in sight. It gives -1 below the last row: for the top edge
    // nothing is left to draw, for the bottom edge the range runs to the last row.
    const int top = m_grid.rowAt(visible.top());
    const int bottom = m_grid.rowAt(visible.bottom());
    if (top < 0) {
        return;
    }
    PaintCells(painter, visible, std::max(top, fixedRows), bottom < 0 ? rows : bottom + 1, 0,
               fixedCols);
}

void CGridFixedPane::PaintCells(QPainter& painter, const QRect& visible, int firstRow, int lastRow,
                                int firstCol, int lastCol) const {
    const QFont font = m_grid.font();
    for (int r = firstRow; r < lastRow; ++r) {
        for (int c = firstCol; c < lastCol; ++c) {
            const QRect cell = m_grid.CellRect(r, c);
            if (!cell.isEmpty() && cell.intersects(visible)) {
                PaintGridCell(painter, cell, m_grid.Model(), r, c, font);
            }
        }
    }
}
