// The printed form of a grid window's page body (measurement and tabular data): the
// grid's picture at the page's top-left corner, one screen pixel to one unit of the page
// mapping, 1 bit per pixel when printing in black and white, and a black 1-pixel outline
// of the given size (screen pixels) around it without fill.
//
// The picture is the grid's picture for printing, its texts drawn without anti-aliasing
// (CFlexGrid::Picture with TextEdges::Aliased), on the colour page as on the black-and-white
// one: the 1-bit page keeps every pixel of each glyph of the colour page black, where the
// grey edge pixels of anti-aliased thin strokes fell below the threshold and Chinese
// characters lost strokes (a stroke of 正 went, leaving 工).
//
// User-interface thread only.
#pragma once

#include <QImage>
#include <QSize>

class CDC;

void DrawPrintedGrid(CDC& dc, QImage picture, bool blackAndWhite, QSize outline);
