// The page layout of a printed waveform sheet: the scene's size on paper, the grid of
// pages it is tiled over, where each page puts the scene, and the printable rectangle
// inside the page margins. Device units are printer pixels with (0, 0) at the printable
// area's top-left corner; page edges and margins are in 0.1 mm. Pure functions; any
// thread.
#pragma once

#include "display/SheetZoom.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"

// The printed scene at zoom step `zoom`: (100 x zoom + 60) x (80 x zoom + 60) screen
// pixels.
SheetSize PrintSceneSize(float zoom);

struct SheetPageGrid {
    int across = 1;
    int down = 1;
    friend bool operator==(const SheetPageGrid&, const SheetPageGrid&) = default;
};

// The pages across and down for zoom step `zoom`. ratioX, ratioY: the printer's pixels
// per inch over the screen's (whole numbers); horzRes, vertRes: the printable area in
// printer pixels. At least one page each way; one when the printable area is empty.
SheetPageGrid PrintPageGrid(float zoom, int ratioX, int ratioY, int horzRes, int vertRes);

// The pages one way that a picture of `pixels` screen pixels is tiled over: the picture
// enlarged by a fifth at `ratio` printer pixels per screen pixel, over the printable
// `resolution` in printer pixels, plus one, truncated. At least one; one when the printable
// size is not positive.
int PagesToCover(int pixels, int ratio, int resolution);

// Where page `page` (1-based, row by row) puts the scene's top-left corner: the print
// rectangle's top-left corner moved one printable width left per page column and one
// printable height up per page row.
CPoint PageSceneOrigin(int page, int across, CPoint drawTopLeft, int horzRes, int vertRes);

// The printer's page in its own pixels.
struct PrinterPage {
    int dpiX = 0;    // pixels per inch across
    int dpiY = 0;    // pixels per inch down
    int offsetX = 0; // unprintable left edge
    int offsetY = 0; // unprintable top edge
    int width = 0;   // the paper's width
    int height = 0;  // the paper's height
};

// The four edges of a page, 0.1 mm.
struct PageEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PageEdges&, const PageEdges&) = default;
};

// Applies margins (each raised to at least the unprintable edge on its side) to the
// printable rectangle rectDraw (device units) and returns the unprintable edges. With a
// resolution that is not positive nothing changes and the edges are 0.
PageEdges ApplyPrintMargins(const PrinterPage& page, CRect& rectDraw, PageEdges margins);
