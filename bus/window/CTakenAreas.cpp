/*
 * Files a copy of each rectangle under every 32-pixel band it crosses, so Meets compares a
 * question only with rectangles of its own bands.
 */
#include "bus/window/CTakenAreas.h"

#include <algorithm>

// A width of 32 gives one band, 33 gives two; an empty area gives none, and Take and Meets then
// return before looking one up.
CTakenAreas::CTakenAreas(const QRect& area)
    : m_area(area),
      m_bands(area.isEmpty() ? 0 : static_cast<std::size_t>((area.width() - 1) >> kBandShift) + 1) {
}

int CTakenAreas::FirstBand(int left) const {
    return std::max(left - m_area.left(), 0) >> kBandShift;
}

int CTakenAreas::LastBand(int right) const {
    const int last = static_cast<int>(m_bands.size()) - 1;
    return std::min((std::max(right - m_area.left(), 0) >> kBandShift), last);
}

void CTakenAreas::Take(const QRect& rc) {
    const QRect kept = rc.intersected(m_area);
    if (kept.isEmpty()) {
        return;
    }
    // Both edges are inclusive: columns 30 to 70 of the area go into bands 0, 1 and 2.
    for (int band = FirstBand(kept.left()); band <= LastBand(kept.right()); ++band) {
        m_bands[static_cast<std::size_t>(band)].push_back(kept);
    }
}

bool CTakenAreas::Meets(const QRect& rc) const {
    const QRect asked = rc.intersected(m_area);
    if (asked.isEmpty()) {
        return false;
    }
    for (int band = FirstBand(asked.left()); band <= LastBand(asked.right()); ++band) {
        const std::vector<QRect>& taken = m_bands[static_cast<std::size_t>(band)];
        if (std::any_of(taken.begin(), taken.end(),
                        [&asked](const QRect& t) { return t.intersects(asked); })) {
            return true;
        }
    }
    return false;
}
