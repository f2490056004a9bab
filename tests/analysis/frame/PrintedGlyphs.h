// The printed page body of a grid window (measurement, tabular data) in colour and in black
// and white, and the pixels of its glyphs: what the tests of the black-and-white page compare.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class CAnalysisView;

// The body view prints for the 1-based page, drawn at one pixel per screen pixel on a
// white picture of size, with the view's black-and-white flag set to blackAndWhite for the
// drawing (restored after).
QImage PrintedBody(CAnalysisView& view, int page, QSize size, bool blackAndWhite);

// The 1-based page of view printed through its print frame on an A4 page at 300 dpi, with
// the view's black-and-white flag set to blackAndWhite for the job (restored after). The
// body starts 25 mm (296 pixels) from the top and left edges, below the page header.
QImage PrintedPage(CAnalysisView& view, int page, bool blackAndWhite);

// The pixels of the colour page inside area that belong to glyphs: neither white nor the
// grey of the grid's fixed cells and lines.
std::vector<QPoint> GlyphPixels(const QImage& colour, const QRect& area);

// Of points, those that are not black on page.
std::vector<QPoint> NotBlack(const QImage& page, const std::vector<QPoint>& points);
