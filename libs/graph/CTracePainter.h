// CTracePainter: draws a stream of points as dots or as a line, at most a few points per
// device column: the points that fall into one column in a row are merged into that
// column's first, lowest, highest and last point (dots: its lowest and highest), so a
// trace of a million points costs a few thousand drawing operations and keeps its look.
// Each point comes as its device column and its height in the caller's units; heights are
// mapped to device pixels (an affine map) only for the points a column keeps.
// The points gather in a store that the caller lends (at least kMinStore points are
// needed; a smaller store is enlarged) and go to the painter whenever it is full and at
// Finish.
// A line sets the pixels of the polyline through the kept points from gap to gap, as the
// painter strokes it. Where the painter draws on a 32-bit image through a whole-pixel
// shift with an opaque one-pixel cosmetic pen and at most a rectangular clip (the sheet's
// picture), CRunLine writes the long vertical runs inside columns straight into the image
// and strokes only the rest, pixel for pixel the same; there a line that runs on beyond one
// edge of the image hands over only the points where it turns back towards the image, as
// the stroke cuts the rest away whole. Elsewhere (printers, previews,
// scaled or blended drawing) the line goes to the painter as polylines of up to 512
// points, each starting at the last point of the one before; there a line of more than
// 512 points may differ from the single polyline by a pixel where two parts meet.
// User-interface thread only; one trace per painter object, the painter's state left
// unchanged until Finish.
#pragma once

#include "libs/graph/CRunLine.h"
#include "libs/graph/GraphTypes.h"
#include "platform/CPoint.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

class QPainter;

class CTracePainter {
public:
    static constexpr std::size_t kMinStore = 1024;
    static constexpr double kMaxDevice = 10'000'000.0;

    // Heights map to device rows as scaleY * y + offsetY.
    CTracePainter(QPainter& painter, std::vector<CPoint>& store, WFM_DISPLAY_STYLE style,
                  double scaleY, double offsetY);

    // A device coordinate rounded to a pixel, halves away from 0 (as std::lround); values
    // beyond ten million are clamped, NaN gives 0. Inline: it runs for every point.
    static long ToPixel(double value) {
        if (std::isnan(value)) {
            return 0;
        }
        const double clamped = std::clamp(value, -kMaxDevice, kMaxDevice);
        // The fraction left by truncation is exact at these magnitudes.
        const auto whole = static_cast<long>(clamped);
        const double fraction = clamped - static_cast<double>(whole);
        return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
    }

    // The next point: its device column and its height.
    void Add(long column, long y);
    // The next points of one column at once, as Add of first, low, high and last in turn.
    void AddColumn(long column, long first, long low, long high, long last);
    // A gap: the line does not join the points on either side of it.
    void Break();
    // Draws what is still gathered. Call once after the last point.
    void Finish();

private:
    void CloseColumn();
    bool GoesOnBeyond();
    long Row(long height) const;
    void Emit(long x, long row);
    // The edges of the image the point lies beyond, as bits: left, right, top, bottom.
    // Inline: it runs for every point.
    unsigned Beyond(const CPoint& point) const {
        return (point.x < m_rcKept.left() ? 1U : 0U) | (point.x > m_rcKept.right() ? 2U : 0U) |
               (point.y < m_rcKept.top() ? 4U : 0U) | (point.y > m_rcKept.bottom() ? 8U : 0U);
    }
    // Draws the store and empties it; a line that goes on keeps its last point as the
    // first of the next part.
    void DrawStore(bool lineGoesOn);
    void DrawLine();
    void DrawDots();

    QPainter& m_painter;
    std::vector<CPoint>& m_store;
    WFM_DISPLAY_STYLE m_style;
    double m_dScaleY;
    double m_dOffsetY;
    std::size_t m_nStored = 0;

    // The column being gathered: its x and its first, lowest, highest and last height.
    bool m_bColumnOpen = false;
    long m_nColumnX = 0;
    long m_nFirstY = 0;
    long m_nMinY = 0;
    long m_nMaxY = 0;
    long m_nLastY = 0;

    std::optional<CRunLine> m_line; // lines drawn with runs written into the image
    // With m_line: the image and the band around it where the stroke still draws; a line
    // that goes on beyond it keeps only the points it needs.
    QRect m_rcKept;
    // What Beyond gives the last stored point and the one before it (0 for none).
    unsigned m_nLastBeyond = 0;
    unsigned m_nBeforeBeyond = 0;
};
