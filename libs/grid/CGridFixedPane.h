// CGridFixedPane: one of the two panes that keep a CFlexGrid's fixed cells in place while
// its body scrolls beneath them. The rows pane lies over the top of the grid's viewport and
// shows the fixed rows: their fixed columns stay put, their other columns follow the
// horizontal scroll. The columns pane lies over the left edge below it and shows the fixed
// columns of the body rows, following the vertical scroll. Each draws the same cells, in
// the same places and with the same painting, as the body would draw there unscrolled;
// mouse and wheel input pass through to the body.
//
// User-interface thread only.
#pragma once

#include <QWidget>

class CFlexGrid;
class QPaintEvent;
class QPainter;
class QRect;

class CGridFixedPane : public QWidget {
public:
    enum Part { kFixedRows, kFixedColumns };

    // A pane of grid (its parent) showing part.
    CGridFixedPane(CFlexGrid& grid, Part part);

    // Places the pane over the grid's viewport as its part and the present sizes say;
    // hidden while the grid has no fixed rows (or columns).
    void LayOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Paints the cells of rows [firstRow, lastRow) in columns [firstCol, lastCol) that meet
    // visible (viewport coordinates).
    void PaintCells(QPainter& painter, const QRect& visible, int firstRow, int lastRow,
                    int firstCol, int lastCol) const;

    CFlexGrid& m_grid;
    Part m_part;
};
