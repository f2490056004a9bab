#include "libs/graph/CColumnSummary.h"

#include "libs/graph/CTracePainter.h"

#include <algorithm>
#include <cmath>

namespace {

// The lowest and highest rank of bytes, each byte's rank given by rankOf.
template <typename RankOf>
std::pair<std::uint8_t, std::uint8_t> ExtremeRanks(std::span<const std::uint8_t> bytes,
                                                   RankOf rankOf) {
    std::uint8_t low = 255;
    std::uint8_t high = 0;
    for (const std::uint8_t value : bytes) {
        const std::uint8_t rank = rankOf(value);
        low = std::min(low, rank);
        high = std::max(high, rank);
    }
    return {low, high};
}

} // namespace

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
    const Ranks ranks = RankBytes(heights);
    const std::vector<RunStart>& starts = RunStarts(mapping, samples);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::size_t first = starts[k].first;
        const std::size_t end = starts[k + 1].first;
        const std::span<const std::uint8_t> run = bytes.subspan(first, end - first);
        const auto [low, high] =
            ranks.turned ? TurnedExtremes(run, ranks.turn) : RankExtremes(run, ranks.rank);
        m_vecRuns.push_back({starts[k].column, heights[bytes[first]], heights[ranks.byRank[low]],
                             heights[ranks.byRank[high]], heights[bytes[end - 1]], false});
    }
    End();
}

// A sample's column depends on its index alone: the runs' ranges hold for every record of
// the same length, step and mapping.
const std::vector<CColumnSummary::RunStart>& CColumnSummary::RunStarts(const Mapping& mapping,
                                                                       const Samples& samples) {
    const std::size_t count = samples.bytes.size();
    if (m_layout.mapping == mapping && m_layout.xStep == samples.xStep && m_layout.count == count &&
        !m_layout.starts.empty()) {
        return m_layout.starts;
    }
    m_layout = {mapping, samples.xStep, count, {}};
    const Guide guide = GuideOf(mapping, samples.xStep);
    std::size_t first = 0;
    long column = count == 0 ? 0 : ColumnOf(XOfSample(0, samples.xStep));
    while (first < count) {
        const RunSpan span = RunEnd(samples, first, column, guide.Expected(column));
        m_layout.starts.push_back({first, column});
        first = span.end;
        column = span.nextColumn;
    }
    m_layout.starts.push_back({count, 0});
    return m_layout.starts;
}

// The common table (heights rising with the byte value turned by the channel's offset) is
// recognised in one pass; any other is sorted, ties in byte order.
CColumnSummary::Ranks CColumnSummary::RankBytes(const std::array<long, 256>& heights) {
    Ranks ranks;
    const auto lowest = static_cast<std::uint8_t>(std::min_element(heights.begin(), heights.end()) -
                                                  heights.begin());
    ranks.turned = true;
    for (std::size_t r = 0; r + 1 < heights.size() && ranks.turned; ++r) {
        ranks.turned = heights[static_cast<std::uint8_t>(lowest + r)] <
                       heights[static_cast<std::uint8_t>(lowest + r + 1)];
    }
    if (ranks.turned) {
        for (std::size_t r = 0; r < heights.size(); ++r) {
            ranks.byRank[r] = static_cast<std::uint8_t>(lowest + r);
        }
        ranks.turn = static_cast<std::uint8_t>(256 - lowest);
        return ranks;
    }
    for (std::size_t value = 0; value < ranks.byRank.size(); ++value) {
        ranks.byRank[value] = static_cast<std::uint8_t>(value);
    }
    std::stable_sort(ranks.byRank.begin(), ranks.byRank.end(),
                     [&](std::uint8_t a, std::uint8_t b) { return heights[a] < heights[b]; });
    for (std::size_t r = 0; r < ranks.byRank.size(); ++r) {
        ranks.rank[ranks.byRank[r]] = static_cast<std::uint8_t>(r);
    }
    return ranks;
}

std::pair<std::uint8_t, std::uint8_t>
CColumnSummary::TurnedExtremes(std::span<const std::uint8_t> bytes, std::uint8_t turn) {
    const auto turned = [turn](std::uint8_t value) {
        return static_cast<std::uint8_t>(value + turn);
    };
    // Lanes of a fixed width, which the compiler keeps in vector registers; a short run
    // costs less in one.
    constexpr std::size_t kLanes = 32;
    if (bytes.size() < 2 * kLanes) {
        return ExtremeRanks(bytes, turned);
    }
    std::array<std::uint8_t, kLanes> lows;
    std::array<std::uint8_t, kLanes> highs;
    lows.fill(255);
    highs.fill(0);
    const std::uint8_t* const p = bytes.data();
    std::size_t i = 0;
    for (; i + kLanes <= bytes.size(); i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
            const std::uint8_t r = turned(p[i + k]);
            lows[k] = std::min(lows[k], r);
            highs[k] = std::max(highs[k], r);
        }
    }
    const auto [tailLow, tailHigh] = ExtremeRanks(bytes.subspan(i), turned);
    return {std::min(tailLow, *std::min_element(lows.begin(), lows.end())),
            std::max(tailHigh, *std::max_element(highs.begin(), highs.end()))};
}

std::pair<std::uint8_t, std::uint8_t>
CColumnSummary::RankExtremes(std::span<const std::uint8_t> bytes,
                             const std::array<std::uint8_t, 256>& rank) {
    return ExtremeRanks(bytes, [&rank](std::uint8_t value) { return rank[value]; });
}

CColumnSummary::Guide CColumnSummary::GuideOf(const Mapping& mapping, float xStep) {
    return {1.0 / mapping.scale, 1.0 / static_cast<double>(xStep), 0.5 - mapping.fraction};
}

double CColumnSummary::Guide::Expected(long column) const {
    // The first whole x of the next column, then the first sample that reaches it.
    return std::ceil((static_cast<double>(column) + columnStart) * unitsPerColumn) * samplesPerUnit;
}

CColumnSummary::RunSpan CColumnSummary::RunEnd(const Samples& samples, std::size_t first,
                                               long column, double expected) const {
    const std::size_t count = samples.bytes.size();
    // The first sample past the run is always one looked at: its column is the next run's.
    RunSpan span{count, 0};
    const auto inRun = [&](std::size_t i) {
        const long at = ColumnOf(XOfSample(i, samples.xStep));
        if (at != column && i < span.end) {
            span = {i, at};
        }
        return at == column;
    };
    // The columns grow with the index. From the last sample the mapping puts in the column,
    // gallop to the run's end, forwards or back, then halve to it: two looks where the
    // guess is right, as it mostly is.
    const double last = std::ceil(expected) - 1.0;
    std::size_t inside = first;
    if (last > static_cast<double>(first) && last < static_cast<double>(count)) {
        inside = static_cast<std::size_t>(last);
    }
    std::size_t step = 1;
    std::size_t outside = inside;
    if (inRun(inside)) {
        while (step < count - inside && inRun(inside + step)) {
            inside += step;
            step *= 2;
        }
        outside = std::min(inside + step, count);
    } else {
        while (step < outside - first && !inRun(outside - step)) {
            outside -= step;
            step *= 2;
        }
        inside = step < outside - first ? outside - step : first;
    }
    while (outside - inside > 1) {
        const std::size_t middle = inside + (outside - inside) / 2;
        (inRun(middle) ? inside : outside) = middle;
    }
    return span;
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
