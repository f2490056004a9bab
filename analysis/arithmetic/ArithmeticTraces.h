// The line segments of the arithmetic window's traces inside a box, in device pixels, for
// the screen panes and for the printed page alike.
//
// Input traces: a sample v (common counts, the channel's samples times its factor) lies at
// level 100 - v, level 0 on the box's top edge (+100 counts, four divisions of the larger
// scale) and 200 on the bottom edge. On the screen a level is truncated toward zero and a
// segment that touches a level outside 0..200 is left out; on paper the point is held on
// the nearer edge.
// Output trace: +MAX on the top edge, 0 in the middle, -MAX on the bottom edge; a divide
// marker lies at markerY (a spike). MAX of 0 draws nothing.
//
// The segments draw the same pixels as one segment from every sample to the next, each
// drawn on its own with a one-pixel pen, at about two segments per column of the box:
// the joined samples that share a column become one vertical segment from the lowest to
// the highest of them, and only the segment from a column's last sample to the next
// column's first is kept as it is. A column's samples are read together: where all of them
// are kept, the column's span comes from its lowest and highest value, and each sample's
// column is not worked out on its own.
//
// Any thread (pure functions).
#pragma once

#include "platform/CRect.h"

#include <cstdint>
#include <span>
#include <vector>

struct TraceSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const TraceSegment&, const TraceSegment&) = default;
};

enum class TraceBounds { Omit, Clamp };

// samples: one channel of the snapshot; factor: what its samples are multiplied by.
std::vector<TraceSegment> InputTrace(std::span<const std::int8_t> samples, double factor,
                                     const CRect& box, TraceBounds bounds);

// output and markers: the last computation's results and marker flags (same length).
std::vector<TraceSegment> OutputTrace(std::span<const double> output,
                                      std::span<const std::uint8_t> markers, double max,
                                      const CRect& box, int markerY);
