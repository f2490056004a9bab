// CColumnSummary: a trace's points as a paint needs them: for each device column that
// points fall into in a row, their first, lowest, highest and last height. A trace of a
// million points becomes a few thousand runs (CTracePainter merges the points of a column
// the same way). Drawn as a line, the runs are not pixel for pixel the line through every
// point: the stroke sets the pixels at a vertex by the way the line moved before it (a
// turn straight back at a column's bottom row sets that row's pixel; a join that goes on
// the way the line went is shifted by half a step), and the way the line through every
// point moves into, within and out of a column follows the rows and the order of all the
// column's points, which four heights do not keep. Every pixel where the two lines differ
// lies between the highest and the lowest row of the points of its column and of the
// columns beside it, one row more either way (mostly it is a column's bottom row or the
// row below it), edge columns and clipped lines included. Drawing those pixels alike
// would take the rows (the summary is made once per column mapping, for every vertical
// scale and shift) and another pass over each column's points, on the paint's hottest path.
//
// A summary is made for one column mapping (device x = scale * x + shift, rounded, with
// the shift's whole pixels left out, so that scrolling keeps it) and one run state (while
// scanning, points at the scan-gap height are gaps the line does not cross). It is made
// part by part (Begin, Add, End) while the points are written or afterwards from the
// whole list, and stays good until the points change (MarkStale) or the mapping does.
//
// Not thread-safe: the owning trace guards it with its own lock.
#pragma once

#include "libs/graph/CTracePainter.h"
#include "platform/CPoint.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CColumnSummary {
public:
    // Height of a scan-mode sample not acquired yet, trace units.
    static constexpr long kScanGapY = -1550;

    // The points that fall into one device column in a row, heights in trace units.
    struct Run {
        long column; // device column, less the whole pixels of the shift
        long first;
        long low;
        long high;
        long last;
        bool afterGap; // a scan gap lies between this run and the one before
    };
    // x maps to column floor(scale * x + fraction + 0.5); fraction is in [0, 1).
    struct Mapping {
        double scale = 0.0;
        double fraction = 0.0;
        bool operator==(const Mapping&) const = default;
    };

    // The summary is good for mapping and the run state.
    bool IsCurrent(const Mapping& mapping, bool scanning) const {
        return !m_bStale && mapping == m_mapping && scanning == m_bScanning;
    }
    // The points changed: the next paint makes the summary again.
    void MarkStale() { m_bStale = true; }
    // A mapping has been used (a paint happened): Begin may use it for the next points.
    bool HasMapping() const { return m_mapping.scale > 0.0; }
    const Mapping& GetMapping() const { return m_mapping; }

    // A trace held as samples: point i is (XOfSample(i, xStep), heights[bytes[i]]).
    struct Samples {
        std::span<const std::uint8_t> bytes;
        const std::array<long, 256>* heights = nullptr;
        float xStep = 0.0f; // trace units per sample, above 0
    };
    // The x of sample i (0-based): i * xStep in float arithmetic, truncated.
    static long XOfSample(std::size_t i, float xStep) {
        return static_cast<long>(static_cast<std::int32_t>(static_cast<float>(i) * xStep));
    }

    // Starts a new summary.
    void Begin(const Mapping& mapping, bool scanning);
    // The next points, in the order of the point list.
    void Add(std::span<const CPoint> points);
    // Ends the summary: it is current from now on.
    void End();
    // The whole summary of samples, made straight from them: the same runs as Begin, Add
    // of every point and End, without the points being written. Each run's sample range
    // is found by a search over the sample indexes that starts where the mapping puts the
    // column's end (kept for the next samples of the same length, step and mapping), and
    // its extremes by a pass over its bytes.
    void Make(const Mapping& mapping, bool scanning, const Samples& samples);

    // The runs a screen from device column left to right shows, with one more on either
    // side (lines reach the screen's edges): [first, last) of Runs(). shift: the whole
    // pixels left out of the columns. Every run when the points do not run left to right.
    std::pair<std::size_t, std::size_t> Visible(long left, long right, long shift,
                                                bool ascending) const;
    const std::vector<Run>& Runs() const { return m_vecRuns; }

private:
    // Byte values in the order of their heights (ties in byte order), and each value's
    // rank; turned: the ranks are the values plus turn (modulo 256), and rank is unused.
    struct Ranks {
        std::array<std::uint8_t, 256> byRank{};
        std::array<std::uint8_t, 256> rank{};
        bool turned = false;
        std::uint8_t turn = 0;
    };
    // Where the mapping puts the end of a column's samples, for the run search's start.
    struct Guide {
        double unitsPerColumn; // trace units
        double samplesPerUnit;
        double columnStart; // of column 0, in columns: 0.5 - the mapping's fraction
        // The index, as a real number, of the first sample past column.
        double Expected(long column) const;
    };

    // floor(scale * x + fraction + 0.5) as a device pixel (CTracePainter::ToPixel). Inline:
    // it runs for every run and, from points, for every x.
    long ColumnOf(long x) const {
        const double at = m_mapping.scale * static_cast<double>(x) + m_mapping.fraction + 0.5;
        if (at > -CTracePainter::kMaxDevice && at < CTracePainter::kMaxDevice) {
            const auto whole = static_cast<long>(at);
            return whole - (static_cast<double>(whole) > at ? 1 : 0);
        }
        return CTracePainter::ToPixel(std::floor(at));
    }
    static Ranks RankBytes(const std::array<long, 256>& heights);
    static Guide GuideOf(const Mapping& mapping, float xStep);
    // The lowest and highest rank of bytes: each byte value plus turn (modulo 256), or
    // each byte's rank from the table.
    static std::pair<std::uint8_t, std::uint8_t> TurnedExtremes(std::span<const std::uint8_t> bytes,
                                                                std::uint8_t turn);
    static std::pair<std::uint8_t, std::uint8_t>
    RankExtremes(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, 256>& rank);
    // Where a run of samples starts and its column; the last entry ends the samples.
    struct RunStart {
        std::size_t first;
        long column;
    };
    // The runs' starts for samples of this length and step under mapping, kept while they
    // stay the same.
    const std::vector<RunStart>& RunStarts(const Mapping& mapping, const Samples& samples);
    // The run of samples that starts at first: its end (one past its last index) and the
    // column of the sample at the end (0 at the end of the samples).
    struct RunSpan {
        std::size_t end;
        long nextColumn;
    };
    // expected: where the guide puts the run's end (any value: only the search's start).
    RunSpan RunEnd(const Samples& samples, std::size_t first, long column, double expected) const;
    // Points of one x in a row, no gap among them: their first, lowest, highest and last
    // height (the group's column and gap flag are not used).
    void AddGroup(long x, const Run& group);
    void Close();
    std::vector<Run> m_vecRuns;
    // The run starts last worked out, and what they were worked out for.
    struct Layout {
        Mapping mapping;
        float xStep = 0.0f;
        std::size_t count = 0;
        std::vector<RunStart> starts;
    };
    Layout m_layout;
    Mapping m_mapping;
    bool m_bScanning = false;
    bool m_bStale = true;
    // While a summary is made: the run being gathered and the column of the last x.
    Run m_run{};
    bool m_bOpen = false;
    bool m_bGap = false;
    bool m_bColumnKnown = false;
    long m_nLastX = 0;
    long m_nColumn = 0;
};
