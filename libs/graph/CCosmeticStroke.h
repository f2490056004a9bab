// CCosmeticStroke: strokes polylines through whole-pixel points with an opaque cosmetic pen
// one pixel wide, without antialiasing, setting exactly the pixels the raster engine sets for
// the same drawPolyline call, at a fraction of its cost. The engine cuts each
// segment at a pixel beyond the image's edges (in floating point, in the image's own
// coordinates) and walks what is left along its longer axis in 16.16 fixed point from pixel
// centres; where two segments meet it sets the shared pixel once, adds the pixel a turn
// would leave out, shifts a segment that goes on the same way after a jump by half a step,
// and gives a segment that turns straight back a half-pixel cap; a polyline that ends where
// it starts takes its last segment as the one before its first; the pen's caps (any style
// but flat) add half a pixel at a polyline's two ends. This keeps those rules, one polyline
// at a time, and writes through CPixelRuns, so it exists only where that does.
// Coordinates are the painter's, in pixels. User-interface thread only, while the painter
// is active and its state unchanged.
#pragma once

#include "libs/graph/CPixelRuns.h"

#include <QPoint>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class CCosmeticStroke {
public:
    explicit CCosmeticStroke(const CPixelRuns& runs);

    // One polyline, as drawPolyline strokes it. caps: the pen's cap style is not flat.
    void Polyline(std::span<const QPoint> points, bool caps);

private:
    struct Pixel {
        std::int64_t x = INT_MIN;
        std::int64_t y = INT_MIN;
        bool operator==(const Pixel&) const = default;
    };
    // A segment in the image's coordinates, pixels.
    struct Line {
        double x1, y1, x2, y2;
    };
    // A segment in the image's coordinates, 26.6 fixed point.
    struct FixedLine {
        std::int64_t x1, y1, x2, y2;
    };

    Line InDevice(QPoint from, QPoint to) const;
    // Cuts the line a pixel beyond the image's edges: true when nothing of it is left.
    bool Clip(Line& line);
    bool Cut(double& along1, double& across1, double& along2, double& across2, double min,
             double max);
    // The segment as the engine walks it, cut at the image's edges: none when nothing of it
    // is left.
    std::optional<FixedLine> Fixed(QPoint from, QPoint to);
    void Segment(QPoint from, QPoint to, unsigned caps);
    // One segment along its longer axis, `along` that axis and `across` the other, 26.6
    // fixed point: vertical when the longer axis is y.
    template <bool vertical>
    void Walk(std::int64_t along1, std::int64_t across1, std::int64_t along2, std::int64_t across2,
              unsigned caps);
    // The last pixel and direction of the segment that closes a subpath, before its first.
    void CloseWith(QPoint from, QPoint to);
    template <bool vertical>
    void CloseAlong(std::int64_t along1, std::int64_t across1, std::int64_t along2,
                    std::int64_t across2);
    void Set(const Pixel& pixel) const {
        m_runs.Set(static_cast<int>(pixel.x) - m_ptShift.x(),
                   static_cast<int>(pixel.y) - m_ptShift.y());
    }

    CPixelRuns m_runs;
    QPoint m_ptShift; // the painter's coordinates to the image's
    // The image's edges a pixel out (two beyond the last pixel), where lines are cut.
    double m_dMinX, m_dMaxX, m_dMinY, m_dMaxY;
    // Kept from one segment to the next, in the image's coordinates.
    Pixel m_last;            // the last pixel of the segment before; x INT_MIN: none
    unsigned m_nDir = 0;     // that segment's direction (a Direction), 0 before any
    bool m_bAligned = false; // that segment ran within a quarter pixel per step of its axis
};
