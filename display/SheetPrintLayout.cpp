/*
 * Lays the sheet out over printer pages, moving between screen pixels, printer pixels and 0.1 mm.
 * PrintPageGrid counts pages through PagesToCover, PageSceneOrigin shifts the scene for one page,
 * and ApplyPrintMargins takes the drawing rectangle to 0.1 mm, insets it and converts it back.
 * Floating-point results become int through ToInt.
 */
#include "display/SheetPrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Printed scene: pixels per zoom step and the border around the screen.
constexpr int kPrintWidthPerStep = 100;
constexpr int kPrintHeightPerStep = 80;
constexpr int kPrintBorder = 60;
// The page grid counts with a narrower scene, enlarged by a fifth.
constexpr int kGridWidthPerStep = 87;
constexpr int kGridHeightPerStep = 72;
constexpr double kGridAllowance = 1.2;
// 0.1 mm per inch.
constexpr double kLometricPerInch = 254.0;

int ToInt(double value) {
    constexpr double kMax = std::numeric_limits<int>::max();
    // Casting a double outside int's range is undefined, hence the clamp; NaN and infinities
    // become 0.
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, -kMax, kMax)) : 0;
}

int Pages(float zoom, int perStep, int ratio, int resolution) {
    return PagesToCover(ToInt(perStep * static_cast<double>(zoom) + kPrintBorder), ratio,
                        resolution);
}

int ToLometric(int device, int dpi) {
    return ToInt(std::lround(device * kLometricPerInch / dpi));
}

int ToDevice(int lometric, int dpi) {
    return ToInt(std::lround(lometric * dpi / kLometricPerInch));
}

} // namespace

int PagesToCover(int pixels, int ratio, int resolution) {
    if (resolution <= 0) {
        return 1;
    }
    // The double factor comes early, so the product can't overflow int. 495 pixels at ratio 6 over
    // 2400: 594 * 6 / 2400 + 1 = 2.485, so 2 pages. A quotient of exactly 2 gives 3.
    return std::max(ToInt(pixels * kGridAllowance * ratio / resolution + 1), 1);
}

SheetSize PrintSceneSize(float zoom) {
    return {ToInt(kPrintWidthPerStep * static_cast<double>(zoom) + kPrintBorder),
            ToInt(kPrintHeightPerStep * static_cast<double>(zoom) + kPrintBorder)};
}

SheetPageGrid PrintPageGrid(float zoom, int ratioX, int ratioY, int horzRes, int vertRes) {
    return {Pages(zoom, kGridWidthPerStep, ratioX, horzRes),
            Pages(zoom, kGridHeightPerStep, ratioY, vertRes)};
}

CPoint PageSceneOrigin(int page, int across, CPoint drawTopLeft, int horzRes, int vertRes) {
    // Zero-based from here on: page 5 with 3 across is index 4, so row 1, column 1. Pages below 1
    // count as page 1.
    const long index = std::max(page, 1) - 1;
    const long columns = std::max(across, 1);
    const long row = index / columns;
    const long column = index % columns;
    return {drawTopLeft.x - column * horzRes, drawTopLeft.y - row * vertRes};
}

PageEdges ApplyPrintMargins(const PrinterPage& page, CRect& rectDraw, PageEdges margins) {
    if (page.dpiX <= 0 || page.dpiY <= 0) {
        return {};
    }
    const int pageWidth = ToInt(page.width * kLometricPerInch / page.dpiX + 0.5);
    const int pageHeight = ToInt(page.height * kLometricPerInch / page.dpiY + 0.5);
    PageEdges edges;
    edges.left = ToInt(kLometricPerInch / page.dpiX * page.offsetX + 0.5);
    edges.top = ToInt(kLometricPerInch / page.dpiY * page.offsetY + 0.5);

    // The rectangle in 0.1 mm with y growing upward, as the page sees it.
    int left = ToLometric(rectDraw.left, page.dpiX);
    int top = -ToLometric(rectDraw.top, page.dpiY);
    int right = ToLometric(rectDraw.right, page.dpiX);
    int bottom = -ToLometric(rectDraw.bottom, page.dpiY);
    // What remains of the paper after the rectangle and the left edge, so rectDraw must come in as
    // the full printable area: 2100 - 2016 - 42 leaves 42.
    edges.right = pageWidth - std::abs(right - left) - edges.left;
    edges.bottom = pageHeight - std::abs(top - bottom) - edges.top;

    // Once raised, no margin is smaller than its edge, so the differences below can only move a
    // side inward.
    margins.left = std::max(margins.left, edges.left);
    margins.top = std::max(margins.top, edges.top);
    margins.right = std::max(margins.right, edges.right);
    margins.bottom = std::max(margins.bottom, edges.bottom);
    // Left and top are set afresh, measured from the printable corner at (0, 0); right and bottom
    // move from where they were. A margin of 100 over an edge of 42 puts left at 58, or 137 pixels
    // at 600 dpi.
    left = margins.left - edges.left;
    top = edges.top - margins.top;
    right += edges.right - margins.right;
    bottom += margins.bottom - edges.bottom;

    rectDraw = CRect(ToDevice(left, page.dpiX), ToDevice(-top, page.dpiY),
                     ToDevice(right, page.dpiX), ToDevice(-bottom, page.dpiY));
    return edges;
}
