// Drawing of grid cells, shared by the grid on the screen and its picture for printing.
// User-interface thread only (fonts).
#pragma once

#include "libs/grid/CGridModel.h"

#include <QFont>

class QPainter;
class QRect;

// Paints the cell at (row, col) of model into rect: background (grey for fixed cells),
// picture, text and the grid lines on its right and bottom edges. font: the grid's font.
void PaintGridCell(QPainter& painter, const QRect& rect, const CGridModel& model, int row, int col,
                   const QFont& font);
