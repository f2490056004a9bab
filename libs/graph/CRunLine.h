// CRunLine: draws a line through device points with the painter's pen, setting exactly
// the pixels the painter sets for the polyline through them, where CPixelRuns may write
// into the painter's image. A dense trace is mostly vertical runs inside columns, which
// the raster engine strokes pixel by pixel. Of each run of 16 pixels or more whose ends
// lie in the image, the rows strictly between its ends are written into the image; the
// rest of the line is stroked in parts, each from the last two pixels of one run to the
// first two of the next, so that the stroke decides the run's end pixels as it does for
// the whole polyline (its decisions at a vertex depend only on the segment before it,
// which the part begins with). Parts other than the line's first and last are stroked
// without caps, as the polyline's inner segments are; a turn between two runs of one
// column is written (the stroke always sets it). A part joining the runs of two
// neighbouring columns is left out when the rows written in both columns hold every pixel
// its stroke can set (the rows of its points and one more on either side). A part that
// would end where it starts (which the stroke takes for a closed outline) is not cut
// there. A line that goes 4096 points without such a run is drawn up to there and goes on
// as a new line, whose meeting may differ from the single polyline by a pixel, as the
// parts of 512 points drawn before did. Points that go on along one row inside the image
// (a flat stretch of a trace) are stroked as one segment, with the same pixels: outside
// the image, where the stroke is clipped, the pieces stay as they are. Each part is stroked
// by CCosmeticStroke as a polyline of its own, as the painter would stroke it.
// Coordinates are the painter's, in pixels. User-interface thread only, while the painter
// is active and its state unchanged.
#pragma once

#include "libs/graph/CCosmeticStroke.h"
#include "libs/graph/CPixelRuns.h"
#include "platform/CPoint.h"

#include <QPoint>

#include <array>
#include <cstddef>
#include <span>
#include <vector>

class CRunLine {
public:
    // caps: the pen's cap style is not flat.
    CRunLine(const CPixelRuns& runs, bool caps);

    // The next points of the line. When the line went on at the last call, the first point
    // is the last one of that call. lineGoesOn: more points follow; otherwise the line ends
    // here and the next call starts a new one.
    void Draw(std::span<const CPoint> points, bool lineGoesOn);

private:
    // Rows of one column written into the image so far: one interval of them (a run that
    // overlaps it writes only the rows outside it).
    struct Written {
        int x = 0;
        int top = 0;
        int bottom = -1;
    };

    // Adds the next point to the part. One that goes on along the row of the part's last
    // two, the same way, inside the image, moves the last one instead: a flat stretch is
    // stroked as one segment, which sets the same pixels as its pieces.
    void Extend(QPoint to);
    // Cuts the line at a vertical run from `from` to `to` of kMinRun pixels or more:
    // false when it must stay in the part.
    bool CutAt(QPoint from, QPoint to);
    void Write(int x, int top, int bottom);
    bool IsWritten(int x, int top, int bottom) const;
    void EndPart(bool lineEnds);
    // lineEnd: the part is one of the line's ends, stroked with the pen's caps.
    void DrawPart(bool lineEnd);
    void SettleJoin();

    CPixelRuns m_runs;
    CCosmeticStroke m_stroke;
    bool m_bCaps; // the pen's caps are not flat: the line's own ends have them
    bool m_bLineStarts = true;
    std::vector<QPoint> m_part;       // the part being gathered
    std::array<Written, 2> m_written; // the last two columns written into, the last first
    // A part joining two columns, kept until the second column's runs are written.
    std::array<QPoint, 4> m_join{};
    bool m_bJoin = false;
};
