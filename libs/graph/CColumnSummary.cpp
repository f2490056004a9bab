#include "libs/graph/CColumnSummary.h"

#include "libs/graph/CTracePainter.h"

#include <algorithm>
#include <cmath>

void CColumnSummary::Begin(const Mapping& mapping, bool scanning) {
    m_vecRuns.clear();
    m_mapping = mapping;
    m_bScanning = scanning;
    m_bStale = true;
    m_bOpen = false;
    m_bGap = false;
    m_bColumnKnown = false;
}

// The loop runs once per point of a record: it finds each group of points of one x (up
// to a gap) and their extremes in a tight loop, and the summary takes the group whole.
void CColumnSummary::Add(std::span<const CPoint> points) {
    const CPoint* const p = points.data();
    const std::size_t count = points.size();
    std::size_t i = 0;
    while (i < count) {
        if (m_bScanning && p[i].y == kScanGapY) {
            Close();
            m_bGap = true;
            ++i;
            continue;
        }
        const long x = p[i].x;
        std::size_t end = i + 1;
        if (m_bScanning) {
            while (end < count && p[end].x == x && p[end].y != kScanGapY) {
                ++end;
            }
        } else {
            while (end < count && p[end].x == x) {
                ++end;
            }
        }
        long low = p[i].y;
        long high = low;
        for (std::size_t k = i + 1; k < end; ++k) {
            low = std::min(low, p[k].y);
            high = std::max(high, p[k].y);
        }
        AddGroup(x, {0, p[i].y, low, high, p[end - 1].y, false});
        i = end;
    }
}

void CColumnSummary::AddGroup(long x, const Run& group) {
    if (x != m_nLastX || !m_bColumnKnown) {
        m_nLastX = x;
        m_nColumn = ColumnOf(x);
        m_bColumnKnown = true;
    }
    if (m_bOpen && m_nColumn == m_run.column) {
        m_run.low = std::min(m_run.low, group.low);
        m_run.high = std::max(m_run.high, group.high);
        m_run.last = group.last;
        return;
    }
    Close();
    m_run = group;
    m_run.column = m_nColumn;
    m_run.afterGap = m_bGap;
    m_bOpen = true;
    m_bGap = false;
}

void CColumnSummary::Close() {
    if (m_bOpen) {
        m_vecRuns.push_back(m_run);
        m_bOpen = false;
    }
}

void CColumnSummary::End() {
    Close();
    m_bStale = false;
}

long CColumnSummary::ColumnOf(long x) const {
    return CTracePainter::ToPixel(
        std::floor(m_mapping.scale * static_cast<double>(x) + m_mapping.fraction + 0.5));
}

std::pair<std::size_t, std::size_t> CColumnSummary::Visible(long left, long right, long shift,
                                                            bool ascending) const {
    if (!ascending || m_mapping.scale <= 0.0) {
        return {0, m_vecRuns.size()};
    }
    const auto begin = m_vecRuns.cbegin();
    const auto end = m_vecRuns.cend();
    const auto from =
        std::partition_point(begin, end, [&](const Run& run) { return run.column + shift < left; });
    const auto to = std::partition_point(
        from, end, [&](const Run& run) { return run.column + shift <= right; });
    return {static_cast<std::size_t>((from == begin ? from : from - 1) - begin),
            static_cast<std::size_t>((to == end ? to : to + 1) - begin)};
}
