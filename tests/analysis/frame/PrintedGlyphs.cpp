/*
 * Draws a view's printed page into an image and picks pixels out of it by colour. Both drawing
 * functions go through DrawnWithFlag and differ in the context they make and the print calls they
 * run on it. Glyph positions found on a colour image can then be looked up in a second image of
 * the same page, which works only if both share size and layout.
 */
#include "tests/analysis/frame/PrintedGlyphs.h"

#include "analysis/frame/CAnalysisPrinter.h"
#include "analysis/frame/CAnalysisView.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// The colours of a grid that are not text: the body cells, the fixed cells, the body's
// and the fixed cells' lines.
constexpr std::array<QRgb, 4> kCellColours = {qRgb(255, 255, 255), qRgb(212, 208, 200),
                                              qRgb(192, 192, 192), qRgb(128, 128, 128)};

} // namespace

namespace {

// Draws on a white picture of size through a context made by makeDc with the view's
// black-and-white flag set to blackAndWhite (restored after).
template <typename MakeDc, typename Draw>
QImage DrawnWithFlag(CAnalysisView& view, QSize size, bool blackAndWhite, MakeDc makeDc,
                     Draw draw) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int flag = view.m_bPrintBW;
    view.m_bPrintBW = blackAndWhite ? 1 : 0;
    {
        // The inner scope ends the painter before the picture is returned, and destroys dc before
        // the painter it draws with.
        QPainter painter(&picture);
        CDC dc = makeDc(painter, picture);
        draw(dc);
    }
    view.m_bPrintBW = flag;
    return picture;
}

} // namespace

QImage PrintedBody(CAnalysisView& view, int page, QSize size, bool blackAndWhite) {
    return DrawnWithFlag(
        view, size, blackAndWhite,
        [](QPainter& painter, const QImage& picture) { return CDC::ForImage(painter, picture); },
        [&](CDC& dc) {
            CPrintInfo info;
            info.m_nCurPage = page;
            view.DrawPrintPage(dc, info);
        });
}

QImage PrintedPage(CAnalysisView& view, int page, bool blackAndWhite) {
    // A4 is 210 by 297 mm, so 210 / 25.4 * 300 gives 2480 pixels and 297 / 25.4 * 300 gives 3508.
    const CDeviceCaps caps{2480, 3508, 300, 300, 2480, 3508, 0, 0};
    return DrawnWithFlag(
        view, QSize(caps.horzRes, caps.vertRes), blackAndWhite,
        [&](QPainter& painter, const QImage&) { return CDC(painter, caps, true); },
        [&](CDC& dc) {
            CPrintInfo info;
            view.Printer().OnBeginPrinting(&dc, &info);
            // Set after OnBeginPrinting, so the requested page holds whatever that call leaves in
            // info.
            info.m_nCurPage = page;
            view.Printer().OnPrint(&dc, &info);
            view.Printer().OnEndPrinting(&dc, &info);
        });
}

std::vector<QPoint> GlyphPixels(const QImage& colour, const QRect& area) {
    std::vector<QPoint> glyphs;
    // Clipping keeps pixel() within the image; an area wholly outside gives an empty rectangle and
    // no points.
    const QRect inside = area.intersected(colour.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = colour.pixel(x, y) | ~RGB_MASK; // opaque
            // The match is exact, so a blended pixel at a glyph's edge counts as glyph too.
            if (std::find(kCellColours.begin(), kCellColours.end(), pixel) == kCellColours.end()) {
                glyphs.emplace_back(x, y);
            }
        }
    }
    return glyphs;
}

std::vector<QPoint> NotBlack(const QImage& page, const std::vector<QPoint>& points) {
    std::vector<QPoint> notBlack;
    for (const QPoint& point : points) {
        // The mask drops alpha: 0xff000000 is black, 0xff010101 is not. Points must lie inside
        // page.
        if ((page.pixel(point) & RGB_MASK) != 0) {
            notBlack.push_back(point);
        }
    }
    return notBlack;
}
