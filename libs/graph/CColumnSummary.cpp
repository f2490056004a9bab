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

void CColumnSummary::Make(const Mapping& mapping, bool scanning, const Samples& samples) {
    Begin(mapping, scanning);
    const std::span<const std::uint8_t> bytes = samples.bytes;
    const std::array<long, 256>& heights = *samples.heights;
    // While scanning, gaps break the runs: the points go through Add, a block at a time.
    if (scanning || !(samples.xStep > 0.0f) || !(mapping.scale > 0.0)) {
        constexpr std::size_t kBlock = 2048;
        std::array<CPoint, kBlock> block;
        for (std::size_t from = 0; from < bytes.size(); from += kBlock) {
            const std::size_t count = std::min(kBlock, bytes.size() - from);
            for (std::size_t k = 0; k < count; ++k) {
                block[k] = CPoint(XOfSample(from + k, samples.xStep), heights[bytes[from + k]]);
            }
            Add(std::span<const CPoint>(block.data(), count));
        }
        End();
        return;
    }
    // Byte values ranked by their heights: a run's lowest and highest point are those of
    // its lowest and highest rank. Where the ranks are the byte values turned by a fixed
    // step (a channel's samples with its offset), the pass needs no table.
    std::array<std::uint8_t, 256> byRank{};
    for (std::size_t value = 0; value < byRank.size(); ++value) {
        byRank[value] = static_cast<std::uint8_t>(value);
    }
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return heights[a] < heights[b]; });
    std::array<std::uint8_t, 256> rank{};
    bool turned = true;
    const auto turn = static_cast<std::uint8_t>(256 - byRank[0]);
    for (std::size_t r = 0; r < byRank.size(); ++r) {
        rank[byRank[r]] = static_cast<std::uint8_t>(r);
        turned = turned && static_cast<std::uint8_t>(byRank[r] + turn) == r;
    }
    std::size_t first = 0;
    while (first < bytes.size()) {
        const long column = ColumnOf(XOfSample(first, samples.xStep));
        const std::size_t end = RunEnd(samples, first, column);
        const auto [low, high] = turned ? TurnedExtremes(bytes.subspan(first, end - first), turn)
                                        : RankExtremes(bytes.subspan(first, end - first), rank);
        m_vecRuns.push_back({column, heights[bytes[first]], heights[byRank[low]],
                             heights[byRank[high]], heights[bytes[end - 1]], false});
        first = end;
    }
    End();
}

std::pair<std::uint8_t, std::uint8_t>
CColumnSummary::TurnedExtremes(std::span<const std::uint8_t> bytes, std::uint8_t turn) {
    // Lanes of a fixed width, which the compiler keeps in vector registers.
    constexpr std::size_t kLanes = 32;
    std::array<std::uint8_t, kLanes> lows;
    std::array<std::uint8_t, kLanes> highs;
    lows.fill(255);
    highs.fill(0);
    const std::uint8_t* const p = bytes.data();
    std::size_t i = 0;
    for (; i + kLanes <= bytes.size(); i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            const auto r = static_cast<std::uint8_t>(p[i + k] + turn);
            lows[k] = std::min(lows[k], r);
            highs[k] = std::max(highs[k], r);
        }
    }
    std::uint8_t low = *std::min_element(lows.begin(), lows.end());
    std::uint8_t high = *std::max_element(highs.begin(), highs.end());
    for (; i < bytes.size(); ++i) {
        const auto r = static_cast<std::uint8_t>(p[i] + turn);
        low = std::min(low, r);
        high = std::max(high, r);
    }
    return {low, high};
}

std::pair<std::uint8_t, std::uint8_t>
CColumnSummary::RankExtremes(std::span<const std::uint8_t> bytes,
                             const std::array<std::uint8_t, 256>& rank) {
    std::uint8_t low = 255;
    std::uint8_t high = 0;
    for (const std::uint8_t value : bytes) {
        low = std::min(low, rank[value]);
        high = std::max(high, rank[value]);
    }
    return {low, high};
}

std::size_t CColumnSummary::RunEnd(const Samples& samples, std::size_t first, long column) const {
    const std::size_t count = samples.bytes.size();
    const auto inRun = [&](std::size_t i) {
        return ColumnOf(XOfSample(i, samples.xStep)) == column;
    };
    // The columns grow with the index: gallop past the run, then halve back to its end.
    std::size_t inside = first;
    std::size_t step = 1;
    while (step < count - inside && inRun(inside + step)) {
        inside += step;
        step *= 2;
    }
    std::size_t outside = std::min(inside + step, count);
    while (outside - inside > 1) {
        const std::size_t middle = inside + (outside - inside) / 2;
        (inRun(middle) ? inside : outside) = middle;
    }
    return inside + 1;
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
