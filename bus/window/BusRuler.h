// The time rulers under the bus window's panes: 51 ticks over ten divisions, a major tick
// with its time label at every division. Plain computation; the window draws the result.
//
// Units: times in ns; positions in the drawing surface's pixels. Any thread.
#pragma once

#include "platform/CString.h"

#include <vector>

// One tick of a ruler. A major tick carries its label, written right-aligned so that its
// right end lies at textRight and its top at textTop.
struct tagRulerTick {
    int x = 0;
    int length = 0; // pixels down from the ruler's origin line
    bool major = false;
    CString text;
    int textRight = 0;
    int textTop = 0;
};

// The label of a time of ns: in ns, us, ms or s (stepping up while the value is at least
// 1000 and the unit is below s), two decimals with trailing zeros and a trailing point
// removed: 2500 gives "2.5us", 3000000000 gives "3s".
CString RulerLabel(double ns);

// The ruler whose origin is (x, y): divisionValue ns and pixelsPerDivision pixels per
// division, labels from first (ns) on, drawn at scale s (1 on the screen). An input
// ruler puts its labels 10 s right of their ticks, an analyse ruler 20 s.
enum class RulerKind { Input, Analyse };
std::vector<tagRulerTick> RulerTicks(RulerKind kind, double first, double divisionValue,
                                     float pixelsPerDivision, int x, int y, float s);
