#include "libs/graph/CCosmeticStroke.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Directions of a segment; the two of one axis differ only in the axis' bits.
enum Direction : unsigned {
    kDown = 0x1,
    kUp = 0x2,
    kRight = 0x4,
    kLeft = 0x8,
    kVerticalBits = 0x3,
    kHorizontalBits = 0xc,
};

// Half-pixel caps at a segment's start and end, in the order it is given.
enum Caps : unsigned {
    kNoCaps = 0,
    kCapBegin = 0x1,
    kCapEnd = 0x2,
};

constexpr std::int64_t kOne = 64;  // one pixel in 26.6 fixed point
constexpr std::int64_t kHalf = 32; // half a pixel in 26.6
// Below a quarter pixel of drift per step a segment counts as lying along its axis (16.16).
constexpr std::int64_t kAlignedDrift = 1 << 14;

unsigned SwapCaps(unsigned caps) {
    return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1);
}

// A coordinate in 26.6 fixed point, truncated as the engine does.
std::int64_t ToFixed(double value) {
    return static_cast<int>(value * 64.);
}

// The 16.16 step across per whole pixel along (in 32 bits where they hold it: the same
// value, sooner; none for a segment along the axis).
std::int64_t Step(std::int64_t across, std::int64_t along) {
    if (across == 0) {
        return 0; // a segment along the axis: no division
    }
    if (std::abs(across) <= 0x7fff && along <= INT32_MAX) {
        return static_cast<std::int32_t>(across) * 65536 / static_cast<std::int32_t>(along);
    }
    return across * 65536 / along;
}

} // namespace

CCosmeticStroke::CCosmeticStroke(const CPixelRuns& runs) : m_runs(runs), m_ptShift(runs.Shift()) {
    const QRect device = runs.Image().translated(m_ptShift);
    m_dMinX = device.left() - 1;
    m_dMaxX = device.right() + 2;
    m_dMinY = device.top() - 1;
    m_dMaxY = device.bottom() + 2;
}

// Each call starts afresh: no last pixel, no direction.
void CCosmeticStroke::Polyline(std::span<const QPoint> points, bool caps) {
    m_last = Pixel();
    m_nDir = 0;
    m_bAligned = false;
    const std::size_t count = points.size();
    if (count < 2) {
        return;
    }
    const bool closed = points.front() == points.back();
    if (closed) {
        CloseWith(points[count - 2], points[count - 1]);
    }
    const bool capped = caps && !closed;
    for (std::size_t i = 1; i < count; ++i) {
        unsigned segmentCaps = capped && i == 1 ? kCapBegin : kNoCaps;
        if (capped && i + 1 == count) {
            segmentCaps |= kCapEnd;
        }
        Segment(points[i - 1], points[i], segmentCaps);
    }
}

CCosmeticStroke::Line CCosmeticStroke::InDevice(QPoint from, QPoint to) const {
    const QPoint a = from + m_ptShift;
    const QPoint b = to + m_ptShift;
    return {static_cast<double>(a.x()), static_cast<double>(a.y()), static_cast<double>(b.x()),
            static_cast<double>(b.y())};
}

// The engine's cut, step for step (the same operations give the same roundings): first at
// the left and right, then at the top and bottom.
bool CCosmeticStroke::Clip(Line& l) {
    return Cut(l.x1, l.y1, l.x2, l.y2, m_dMinX, m_dMaxX) ||
           Cut(l.y1, l.x1, l.y2, l.x2, m_dMinY, m_dMaxY);
}

// Cuts the line where `along` leaves [min, max], moving `across` with it. A cut end leaves no
// last pixel.
bool CCosmeticStroke::Cut(double& along1, double& across1, double& along2, double& across2,
                          double min, double max) {
    if (along1 < min || along1 > max) {
        const double edge = along1 < min ? min : max;
        if (along1 < min ? along2 <= min : along2 >= max) {
            m_last.x = INT_MIN;
            return true;
        }
        across1 += (across2 - across1) / (along2 - along1) * (edge - along1);
        along1 = edge;
    }
    if (along2 < min || along2 > max) {
        const double edge = along2 < min ? min : max;
        m_last.x = INT_MIN;
        across2 += (across2 - across1) / (along2 - along1) * (edge - along2);
        along2 = edge;
    }
    return false;
}

std::optional<CCosmeticStroke::FixedLine> CCosmeticStroke::Fixed(QPoint from, QPoint to) {
    if (m_runs.InImage(from) && m_runs.InImage(to)) {
        // Nothing to cut, and whole pixels are exact in 26.6.
        return FixedLine{(from.x() + m_ptShift.x()) * kOne, (from.y() + m_ptShift.y()) * kOne,
                         (to.x() + m_ptShift.x()) * kOne, (to.y() + m_ptShift.y()) * kOne};
    }
    Line line = InDevice(from, to);
    if (Clip(line)) {
        return std::nullopt;
    }
    return FixedLine{ToFixed(line.x1), ToFixed(line.y1), ToFixed(line.x2), ToFixed(line.y2)};
}

void CCosmeticStroke::Segment(QPoint from, QPoint to, unsigned caps) {
    const std::optional<FixedLine> l = Fixed(from, to);
    if (!l) {
        return;
    }
    if (std::abs(l->x2 - l->x1) < std::abs(l->y2 - l->y1)) {
        Walk<true>(l->y1, l->x1, l->y2, l->x2, caps);
    } else if (l->x2 != l->x1) {
        Walk<false>(l->x1, l->y1, l->x2, l->y2, caps);
    }
}

template <bool vertical>
void CCosmeticStroke::Walk(std::int64_t along1, std::int64_t across1, std::int64_t along2,
                           std::int64_t across2, unsigned caps) {
    const auto pixel = [](std::int64_t along, std::int64_t across) {
        return vertical ? Pixel{across, along} : Pixel{along, across};
    };
    const std::int64_t lastAlong = vertical ? m_last.y : m_last.x;
    unsigned dir = vertical ? kDown : kRight;
    const bool backwards = along1 > along2;
    if (backwards) {
        std::swap(along1, along2);
        std::swap(across1, across2);
        caps = SwapCaps(caps);
        dir = vertical ? kUp : kLeft;
    }
    const std::int64_t step = Step(across2 - across1, along2 - along1);
    std::int64_t across = across1 * 1024;
    if ((m_nDir ^ (vertical ? kVerticalBits : kHorizontalBits)) == dir) {
        caps |= backwards ? kCapEnd : kCapBegin; // turns straight back
    }
    if ((caps & kCapBegin) != 0) {
        along1 -= kHalf;
        across -= step >> 1;
    }
    if ((caps & kCapEnd) != 0) {
        along2 += kHalf;
    }
    std::int64_t along = (along1 + kHalf) >> 6;
    std::int64_t end = (along2 + kHalf) >> 6;
    if ((caps & kCapBegin) != 0 && lastAlong == along + 1) {
        ++along;
    }
    if (along == end) {
        return;
    }
    across += (along * kOne + (step > 0 ? kHalf : 0) - along1) * step >> 6;
    Pixel first = pixel(along, across >> 16);
    Pixel last = pixel(end - 1, (across + (end - along - 1) * step) >> 16);
    if (backwards) {
        std::swap(first, last);
    }
    const bool aligned = std::abs(step) < kAlignedDrift;
    if (m_last.x > INT_MIN) {
        const std::int64_t apartX = std::abs(m_last.x - first.x);
        const std::int64_t apartY = std::abs(m_last.y - first.y);
        if (first == m_last) {
            // The pixel the segment before ended on is set once.
            if (backwards) {
                --end;
            } else {
                ++along;
                across += step;
            }
        } else if (m_nDir != dir && ((aligned && m_bAligned && apartX != 0 && apartY != 0) ||
                                     apartX > 1 || apartY > 1)) {
            // The turn would leave a pixel out: one more.
            if (backwards) {
                ++end;
            } else {
                --along;
                across -= step;
            }
        } else if (m_nDir == dir && apartX <= 1 && apartY > 1) {
            across += step >> 1;
            const std::int64_t lastAcross =
                backwards ? across >> 16 : (across + (end - along - 1) * step) >> 16;
            (vertical ? last.x : last.y) = lastAcross;
        }
    }
    m_nDir = dir;
    m_bAligned = aligned;
    do {
        Set(pixel(along, across >> 16));
        across += step;
    } while (++along < end);
    m_last = last;
}

void CCosmeticStroke::CloseWith(QPoint from, QPoint to) {
    const std::optional<FixedLine> l = Fixed(from, to);
    if (!l) {
        return;
    }
    if (std::abs(l->x2 - l->x1) < std::abs(l->y2 - l->y1)) {
        CloseAlong<true>(l->y1, l->x1, l->y2, l->x2);
    } else if (l->x2 != l->x1) {
        CloseAlong<false>(l->x1, l->y1, l->x2, l->y2);
    }
}

template <bool vertical>
void CCosmeticStroke::CloseAlong(std::int64_t along1, std::int64_t across1, std::int64_t along2,
                                 std::int64_t across2) {
    const bool backwards = along1 > along2;
    if (backwards) {
        std::swap(along1, along2);
        std::swap(across1, across2);
    }
    const std::int64_t step = Step(across2 - across1, along2 - along1);
    const std::int64_t along = (along1 + kHalf) >> 6;
    const std::int64_t end = (along2 + kHalf) >> 6;
    if (along == end) {
        return;
    }
    const std::int64_t across =
        across1 * 1024 + ((along * kOne + (step > 0 ? kHalf : 0) - along1) * step >> 6);
    const std::int64_t lastAlong = backwards ? along : end - 1;
    const std::int64_t lastAcross = (backwards ? across : across + (end - along - 1) * step) >> 16;
    m_last = vertical ? Pixel{lastAcross, lastAlong} : Pixel{lastAlong, lastAcross};
    m_nDir = vertical ? (backwards ? kUp : kDown) : (backwards ? kLeft : kRight);
    m_bAligned = std::abs(step) < kAlignedDrift;
}
