// The printed form of a grid window's page body (measurement and tabular data): the
// grid's picture at the page's top-left corner, one screen pixel to one unit of the page
// mapping, 1 bit per pixel when printing in black and white, and a black 1-pixel outline
// of the given size (screen pixels) around it without fill.
//
// User-interface thread only.
#pragma once

#include <QImage>
#include <QSize>

class CDC;

void DrawPrintedGrid(CDC& dc, QImage picture, bool blackAndWhite, QSize outline);
