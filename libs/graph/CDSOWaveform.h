// CDSOWaveform: one trace of the waveform sheet (CH1, CH2 or Math): its point list, the
// scales it was acquired at and is shown at, and how it is drawn.
//
// Points, pivot and trigger point are in trace units (GraphGeometry.h): x from the
// screen's left edge, y above its centre line. A trace is drawn stretched by its ratios
// (time ratio about the screen's centre, volts ratio about its pivot), then shifted by
// its offset and its displacement. Start, end and trigger points come back in logical
// units, where the rail's ends and trigger marker belong.
//
// A paint draws from a per-column summary of the points (CColumnSummary), whose line sets
// the pixels of the line through every point but for a few at a column's turns, each
// within the rows the points of its column and the columns beside it span, one row more
// either way. SetPoints makes it on the way for the columns of
// the last paint, and SetSamples straight from the samples; a paint makes it again only
// when the points, the zoom, the time ratio, the horizontal shift (less whole pixels:
// scrolling keeps it) or the run state changed. A trace given samples keeps them rather
// than a list of 16-byte points, and works points out only where they are asked for.
//
// The drawing store is capped at what the painter takes at a time (1024 points) where the
// plain design sizes it to the whole record: a deep record's three traces would hold 30 MB
// of store a paint never fills.
//
// Threads: the point stores (m_vecPoint, m_arrPoint) and the summary may be changed from
// the receive thread; every operation on them takes m_csWave, which callers may also hold
// around a series of changes (it is re-entrant). Everything else is user-interface
// thread only.
#pragma once

#include "libs/graph/CColumnSummary.h"
#include "libs/graph/CShapedText.h"
#include "libs/graph/GraphTypes.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"

#include <QFont>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

class CDC;
class QPainter;

class CDSOWaveform {
public:
    CDSOWaveform() = default;
    // Takes other's state - points, scales, ratios, places, style, colour and flags - but
    // keeps this trace's drawing store (m_arrPoint) and lock. Both traces' locks are held
    // meanwhile.
    CDSOWaveform& operator=(CDSOWaveform&& other) noexcept;

    // The point list.
    void RemoveAllPoint();
    void AddPoint(CPoint point);
    // Replaces the point list by `count` points, point i being pointAt(i) (0-based, asked
    // once each, in order): one lock for the whole list, and the store of the last list
    // is reused.
    template <typename PointAt> void SetPoints(std::size_t count, PointAt pointAt);
    // Replaces the point list by the points of samples: point i (0-based) is
    // (i * xStep in float arithmetic, truncated; heights[samples[i]]). The trace keeps the
    // samples, one byte each, makes the paint's summary straight from them and works a
    // point out only when it is asked for (GetPoint, Points, the record). xStep: trace
    // units per sample, above 0.
    void SetSamples(std::span<const std::uint8_t> samples, const std::array<long, 256>& heights,
                    float xStep);
    // The point list, made from the samples when the trace holds samples (and kept until
    // the points change).
    const std::vector<CPoint>& Points();
    // Sizes the drawing store (m_arrPoint) for n points (n below 0 counts as 0), at most
    // the 1024 a paint hands the painter at a time (CTracePainter::kMinStore): the paint
    // draws from the per-column summary in parts of that size, so a deeper store would only
    // hold memory. A paint enlarges a smaller store to 1024.
    void MallocMem(int n);
    // Point `index` (0-based); (0, 0) outside the list.
    CPoint GetPoint(int index) const;

    // The instrument's run state ("STOP", "Scan", ...). While it is "Scan", points at the
    // scan-gap height (y = -1550: not acquired yet) are left out of the picture.
    void SetState(const CString& runState);

    // 0-based indexes of the volts/div and time/div choices the trace is shown at.
    void SetVtScaleIndex(int index) { m_nVtScaleIndex = index; }
    int GetVtScaleIndex() const { return m_nVtScaleIndex; }
    void SetHzScaleIndex(int index) { m_nHzScaleIndex = index; }
    int GetHzScaleIndex() const { return m_nHzScaleIndex; }
    // Display (Pre) and acquisition (Old) scales per division: volts in microvolts (dB in
    // the frequency domain), time in nanoseconds (millihertz); kept as given.
    void SetPreVtScale(float scale) { m_fPreVtScale = scale; }
    float GetPreVtScale() const { return m_fPreVtScale; }
    void SetPreHzScale(float scale) { m_fPreHzScale = scale; }
    float GetPreHzScale() const { return m_fPreHzScale; }
    void SetOldVtScale(float scale) { m_fOldVtScale = scale; }
    float GetOldVtScale() const { return m_fOldVtScale; }
    void SetOldHzScale(float scale) { m_fOldHzScale = scale; }
    float GetOldHzScale() const { return m_fOldHzScale; }
    // How far the trace is stretched (1: as acquired). A ratio that is not finite or not
    // above 0 is refused.
    void SetVtRatio(float ratio);
    float GetVtRatio() const { return m_fVtRatio; }
    void SetHzRatio(float ratio);
    float GetHzRatio() const { return m_fHzRatio; }

    void SetPivot(CPoint pivot) { m_ptPivot = pivot; }
    // The pivot where it is drawn now: moved by the offset and the displacement.
    CPoint GetPivot() const;
    // The point the volts scale stretches around, in cursor units: the drawn pivot.
    CPoint GetVtPos() const;
    void SetTrigPos(CPoint trigger) { m_ptTrigger = trigger; }
    // Displacements add up until ResetDisplacement; the offset is set whole.
    void SetDisplacement(long dx, long dy);
    void ResetDisplacement();
    void SetOffSet(long dx, long dy);
    void GetOffSet(long& dx, long& dy) const;

    void SetDisplayStyle(WFM_DISPLAY_STYLE style) { m_nDisplayStyle = style; }
    WFM_DISPLAY_STYLE GetDisplayStyle() const { return m_nDisplayStyle; }
    // Until a colour is set, the trace takes the default colour of its trace type.
    void SetWfmColor(COLORREF colour) { m_crWave = colour; }
    COLORREF GetWfmColor() const;
    void SetWfmShow(int show) { m_bShow = show; }
    int GetWfmShow() const { return m_bShow; }
    // The focused trace draws its trigger mark (when that is visible).
    void SetWfmFocus(int focus) { m_bFocus = focus; }
    void SetTrigVisible(int visible) { m_bTrigVisible = visible; }
    int GetTrigVisible() const { return m_bTrigVisible; }
    void SetColorMode(COLOR_MODE mode) { m_nColorMode = mode; }
    // 1 when the trace takes part and is shown (enable and show flags both set).
    int GetVisible() const;

    // The drawn first and last point (with no points: the screen's left and right edges
    // at the pivot's height) and the drawn trigger point, logical units.
    CPoint GetWfmStart() const;
    CPoint GetWfmEnd() const;
    CPoint GetWfmTrig() const;

    // Draws the trace inside the screen when it is visible; only the points within the
    // screen's width are visited when the points run left to right.
    void DrawWaveform(CDC* pDC);

    // Writes or reads the trace's record (docs/graph-records.md): everything but the
    // drawing store and the run state. Loading changes nothing unless the whole record is
    // sound; it throws CArchiveException otherwise.
    void Serialize(CArchive& ar);

    // The drawing store, sized by MallocMem (and by the sheet) to the point count, at most
    // 1024 points.
    std::vector<CPoint> m_arrPoint;
    // The point list; the sheet reserves it before filling it through AddPoint. While the
    // trace holds samples (SetSamples) it is made only by Points(): read it through
    // Points() or GetPoint.
    std::vector<CPoint> m_vecPoint;
    // The trace takes part (written by the sheet).
    int m_bEnable = 1;
    // The user shows the trace (SetWfmShow).
    int m_bShow = 1;
    // 1 CH1, 2 CH2, 5 Math.
    int m_nWfmType = 1;
    // Guards m_vecPoint, m_arrPoint and the summary.
    mutable std::recursive_mutex m_csWave;

private:
    struct Mapping {
        double scaleX, offsetX, scaleY, offsetY;
        double X(long x) const { return scaleX * static_cast<double>(x) + offsetX; }
        double Y(long y) const { return scaleY * static_cast<double>(y) + offsetY; }
    };

    // The points, whichever way the trace holds them.
    std::size_t PointCount() const;
    CPoint PointOf(std::size_t index) const;
    // The point list is m_vecPoint from now on; the samples go.
    void LeaveSampleForm();
    // Trace units to logical units, ratios and shifts included.
    Mapping TraceToLogical() const;
    CPoint MapToLogical(CPoint trace) const;
    void DrawPoints(CDC& dc);
    // Makes the summary for columns unless it is current.
    void UpdateSummary(const CColumnSummary::Mapping& columns);
    void PointsChanged();
    void DrawTriggerMark(CDC& dc);
    // The box of the mark's letter in the painter's font on its device, measured again
    // only when the font or the device's resolution changes.
    QRect TriggerMarkBox(const QPainter& painter);
    void StorePoints(CArchive& ar) const;
    void LoadPoints(CArchive& ar);

    int m_nVtScaleIndex = 0;
    int m_nHzScaleIndex = 0;
    float m_fPreVtScale = 0.0f;
    float m_fPreHzScale = 0.0f;
    float m_fOldVtScale = 0.0f;
    float m_fOldHzScale = 0.0f;
    float m_fVtRatio = 1.0f;
    float m_fHzRatio = 1.0f;
    CPoint m_ptPivot;
    CPoint m_ptTrigger;
    CPoint m_ptDisplacement;
    CPoint m_ptOffset;
    WFM_DISPLAY_STYLE m_nDisplayStyle = WFM_DISPLAY_VECTORS;
    std::optional<COLORREF> m_crWave;
    int m_bFocus = 0;
    int m_bTrigVisible = 1;
    COLOR_MODE m_nColorMode = COLOR_MODE_RGB;
    bool m_bScanning = false;
    // The points run left to right (each x at least the one before).
    bool m_bAscending = true;
    // The points for the paint, per device column.
    CColumnSummary m_summary;
    // The trace holds samples (SetSamples): its points are worked out from them.
    bool m_bSampleForm = false;
    // m_vecPoint holds the samples' points (Points() made them).
    bool m_bPointsMade = false;
    std::vector<std::uint8_t> m_vecSample;
    std::array<long, 256> m_heights{};
    float m_fSampleXStep = 0.0f;
    // TriggerMarkBox's last measure: the font, the device's dots per inch, the box.
    QFont m_markFont;
    int m_nMarkDpi = 0;
    QRect m_rcMarkBox;
    CShapedText m_markText; // the mark's letter as last drawn
};

template <typename PointAt> void CDSOWaveform::SetPoints(std::size_t count, PointAt pointAt) {
    std::lock_guard lock(m_csWave);
    LeaveSampleForm();
    m_vecPoint.resize(count);
    CPoint* const points = m_vecPoint.data();
    // The summary for the columns of the last paint is made on the way.
    const bool summarise = m_summary.HasMapping();
    if (summarise) {
        m_summary.Begin(m_summary.GetMapping(), m_bScanning);
    } else {
        m_summary.MarkStale();
    }
    bool ascending = true;
    long lastX = std::numeric_limits<long>::min();
    // In blocks that stay in the cache until the summary has read them.
    constexpr std::size_t kBlock = 2048;
    for (std::size_t from = 0; from < count; from += kBlock) {
        const std::size_t to = std::min(count, from + kBlock);
        for (std::size_t i = from; i < to; ++i) {
            const CPoint point = pointAt(i);
            ascending = ascending && point.x >= lastX;
            lastX = point.x;
            points[i] = point;
        }
        if (summarise) {
            m_summary.Add(std::span<const CPoint>(points + from, to - from));
        }
    }
    m_bAscending = ascending;
    if (summarise) {
        m_summary.End();
    }
}
