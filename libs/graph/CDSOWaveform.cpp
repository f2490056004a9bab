/*
 * Keeps a trace either as a point list or as sample bytes with a height table, and turns it into
 * device pixels. PointCount and PointOf hide which form is in use. The methods here that change
 * the points mark the column summary stale; DrawPoints joins the trace's own mapping with the
 * device's, has UpdateSummary remake the summary if needed, and passes the visible runs to
 * CTracePainter. The methods that touch the points take m_csWave, which is re-entrant, so they can
 * call each other. Serialize reads a record into a separate trace and moves it in at the end.
 */
#include "libs/graph/CDSOWaveform.h"

#include "libs/graph/CTracePainter.h"
#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphPaint.h"
#include "libs/graph/GraphRecord.h"
#include "platform/CArchiveException.h"
#include "platform/qt/CDC.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// Trace types of the sheet's CH1, CH2 and Math traces.
constexpr int kTypeCh1 = 1;
constexpr int kTypeCh2 = 2;
constexpr int kTypeMath = 5;

// The result of lround is unspecified for a value that does not fit a long, so far-off positions
// are pinned at 1e12 either way first.
long RoundToLong(double value) {
    return std::lround(std::clamp(value, -1.0e12, 1.0e12));
}

// Gives the 0-based channel used to pick a default colour. The -1 for other types also serves
// Serialize as its check of a loaded type.
int ChannelOfType(int type) {
    switch (type) {
    case kTypeCh1:
        return 0;
    case kTypeCh2:
        return 1;
    case kTypeMath:
        return 2;
    default:
        return -1;
    }
}

// The largest horizontal shift a summary's columns are kept apart from, device pixels.
constexpr double kMaxShift = 10'000'000.0;

// Bytes of one recorded point.
constexpr std::size_t kPointBytes = 8;

} // namespace

// The members are copied by hand, and Serialize puts a loaded trace in place through here, so a
// new state member that is not added to this list would be lost on loading. The self test comes
// first because moving a vector onto itself may leave it empty.
CDSOWaveform& CDSOWaveform::operator=(CDSOWaveform&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    // Taking both locks in one step avoids a deadlock when two threads assign the same two traces
    // in opposite directions.
    std::scoped_lock lock(m_csWave, other.m_csWave);
    m_vecPoint = std::move(other.m_vecPoint);
    m_bSampleForm = other.m_bSampleForm;
    m_bPointsMade = other.m_bPointsMade;
    m_vecSample = std::move(other.m_vecSample);
    m_heights = other.m_heights;
    m_fSampleXStep = other.m_fSampleXStep;
    m_bEnable = other.m_bEnable;
    m_bShow = other.m_bShow;
    m_nWfmType = other.m_nWfmType;
    m_nVtScaleIndex = other.m_nVtScaleIndex;
    m_nHzScaleIndex = other.m_nHzScaleIndex;
    m_fPreVtScale = other.m_fPreVtScale;
    m_fPreHzScale = other.m_fPreHzScale;
    m_fOldVtScale = other.m_fOldVtScale;
    m_fOldHzScale = other.m_fOldHzScale;
    m_fVtRatio = other.m_fVtRatio;
    m_fHzRatio = other.m_fHzRatio;
    m_ptPivot = other.m_ptPivot;
    m_ptTrigger = other.m_ptTrigger;
    m_ptDisplacement = other.m_ptDisplacement;
    m_ptOffset = other.m_ptOffset;
    m_nDisplayStyle = other.m_nDisplayStyle;
    m_crWave = other.m_crWave;
    m_bFocus = other.m_bFocus;
    m_bTrigVisible = other.m_bTrigVisible;
    m_nColorMode = other.m_nColorMode;
    m_bScanning = other.m_bScanning;
    m_bAscending = other.m_bAscending;
    // The summary is not taken from the other trace; this trace's own still describes the old
    // points.
    PointsChanged();
    return *this;
}

void CDSOWaveform::RemoveAllPoint() {
    std::lock_guard lock(m_csWave);
    LeaveSampleForm();
    m_vecPoint.clear();
    // An empty list counts as ascending. AddPoint only ever clears the flag, so it has to be set
    // again here.
    m_bAscending = true;
    PointsChanged();
}

void CDSOWaveform::AddPoint(CPoint point) {
    std::lock_guard lock(m_csWave);
    if (m_bSampleForm) {
        // Points() must run while the trace is still in sample form, as it makes the list from the
        // samples. It takes the lock a second time, which the recursive mutex allows.
        Points();
        m_bPointsMade = false; // the list stays: it is the trace's own from now on
        m_bSampleForm = false;
        m_vecSample.clear();
    }
    // Comparing with the last point is enough, and equal x values keep the order: x of 5, 5, 4
    // clears the flag at the third point.
    if (!m_vecPoint.empty() && point.x < m_vecPoint.back().x) {
        m_bAscending = false;
    }
    m_vecPoint.push_back(point);
    PointsChanged();
}

void CDSOWaveform::PointsChanged() {
    m_summary.MarkStale();
}

void CDSOWaveform::SetSamples(std::span<const std::uint8_t> samples,
                              const std::array<long, 256>& heights, float xStep) {
    std::lock_guard lock(m_csWave);
    m_vecPoint.clear();
    // clear() alone keeps the capacity, so the memory of an earlier point list would stay beside
    // the samples.
    m_vecPoint.shrink_to_fit();
    m_vecSample.assign(samples.begin(), samples.end());
    m_heights = heights;
    m_fSampleXStep = xStep;
    m_bSampleForm = true;
    m_bPointsMade = false;
    // With a step of 0 or more, x cannot fall from one sample to the next, so the order is known
    // without visiting the points.
    m_bAscending = xStep >= 0.0f;
    PointsChanged();
    // The summary for the columns of the last paint is made now, once per record.
    if (m_summary.HasMapping()) {
        UpdateSummary(m_summary.GetMapping());
    }
}

// Makes the list on the first call after SetSamples and returns it unchanged on later ones. The
// lock ends with the call but the reference does not: a caller that reads the list while another
// thread may change the trace has to hold m_csWave itself.
const std::vector<CPoint>& CDSOWaveform::Points() {
    std::lock_guard lock(m_csWave);
    if (m_bSampleForm && !m_bPointsMade) {
        m_vecPoint.resize(m_vecSample.size());
        for (std::size_t i = 0; i < m_vecPoint.size(); ++i) {
            m_vecPoint[i] = PointOf(i);
        }
        m_bPointsMade = true;
    }
    return m_vecPoint;
}

// Drops the samples and the list made from them. In point form it does nothing, so a caller that
// wants an empty list must clear it itself. Callers hold m_csWave.
void CDSOWaveform::LeaveSampleForm() {
    if (m_bSampleForm) {
        m_bSampleForm = false;
        m_bPointsMade = false;
        m_vecSample.clear();
        m_vecPoint.clear();
    }
}

std::size_t CDSOWaveform::PointCount() const {
    return m_bSampleForm ? m_vecSample.size() : m_vecPoint.size();
}

// Callers hold m_csWave and keep the index below PointCount(); it is not checked here. In sample
// form, index 3 at a step of 2.5 gives x = 7 (7.5 truncated), and y is the table entry for the
// sample, which a byte cannot index out of range.
CPoint CDSOWaveform::PointOf(std::size_t index) const {
    if (m_bSampleForm) {
        return {CColumnSummary::XOfSample(index, m_fSampleXStep), m_heights[m_vecSample[index]]};
    }
    return m_vecPoint[index];
}

void CDSOWaveform::MallocMem(int n) {
    std::lock_guard lock(m_csWave);
    // Negative counts are raised to 0 before the cast, since -1 as a size would be huge and end up
    // at the cap. So -5 gives 0 points and 5000 gives 1024.
    m_arrPoint.resize(std::min(static_cast<std::size_t>(std::max(n, 0)), CTracePainter::kMinStore));
}

CPoint CDSOWaveform::GetPoint(int index) const {
    std::lock_guard lock(m_csWave);
    if (index < 0 || static_cast<std::size_t>(index) >= PointCount()) {
        return {};
    }
    return PointOf(static_cast<std::size_t>(index));
}

void CDSOWaveform::SetState(const CString& runState) {
    std::lock_guard lock(m_csWave);
    // The summary needs no stale mark here: UpdateSummary compares the run state too, so the next
    // paint remakes it after a change.
    m_bScanning = runState == "Scan";
}

void CDSOWaveform::SetVtRatio(float ratio) {
    if (graph::IsUsableScale(ratio)) {
        m_fVtRatio = ratio;
    }
}

void CDSOWaveform::SetHzRatio(float ratio) {
    if (graph::IsUsableScale(ratio)) {
        m_fHzRatio = ratio;
    }
}

CPoint CDSOWaveform::GetPivot() const {
    return m_ptPivot + m_ptOffset + m_ptDisplacement;
}

CPoint CDSOWaveform::GetVtPos() const {
    const CPoint pivot = GetPivot();
    // Only x moves its origin, from the screen's left edge to its centre; the pivot's y already
    // counts from the centre line.
    return {pivot.x - graph::kScreenCentreX, pivot.y};
}

void CDSOWaveform::SetDisplacement(long dx, long dy) {
    m_ptDisplacement += CPoint(dx, dy);
}

void CDSOWaveform::ResetDisplacement() {
    m_ptDisplacement = CPoint();
}

void CDSOWaveform::SetOffSet(long dx, long dy) {
    m_ptOffset = CPoint(dx, dy);
}

void CDSOWaveform::GetOffSet(long& dx, long& dy) const {
    dx = m_ptOffset.x;
    dy = m_ptOffset.y;
}

COLORREF CDSOWaveform::GetWfmColor() const {
    return m_crWave.value_or(graph::DefaultChannelColour(ChannelOfType(m_nWfmType)));
}

int CDSOWaveform::GetVisible() const {
    return m_bEnable != 0 && m_bShow != 0 ? 1 : 0;
}

CDSOWaveform::Mapping CDSOWaveform::TraceToLogical() const {
    const CPoint shift = m_ptOffset + m_ptDisplacement;
    const double centreX = graph::kScreenCentreX;
    const double pivotY = static_cast<double>(m_ptPivot.y);
    // Each axis is stretched about a fixed point, c + (v - c) * ratio, written as a scale and an
    // offset. With a pivot at y = 100 and a ratio of 2, the offset is -100 and y = 150 goes to
    // 200, twice as far from the pivot. The shift is added after the stretch, so the ratios do not
    // enlarge it.
    return {m_fHzRatio, centreX - centreX * m_fHzRatio + static_cast<double>(shift.x), m_fVtRatio,
            pivotY - pivotY * m_fVtRatio + static_cast<double>(shift.y) + graph::kScreenCentreY};
}

CPoint CDSOWaveform::MapToLogical(CPoint trace) const {
    const Mapping mapping = TraceToLogical();
    return {RoundToLong(mapping.X(trace.x)), RoundToLong(mapping.Y(trace.y))};
}

CPoint CDSOWaveform::GetWfmStart() const {
    std::lock_guard lock(m_csWave);
    return MapToLogical(PointCount() == 0 ? CPoint(0, m_ptPivot.y) : PointOf(0));
}

CPoint CDSOWaveform::GetWfmEnd() const {
    std::lock_guard lock(m_csWave);
    const std::size_t count = PointCount();
    // The empty case has to be split off, as count - 1 would wrap around at 0.
    return MapToLogical(count == 0 ? CPoint(graph::kScreenWidth, m_ptPivot.y) : PointOf(count - 1));
}

CPoint CDSOWaveform::GetWfmTrig() const {
    return MapToLogical(m_ptTrigger);
}

void CDSOWaveform::DrawWaveform(CDC* pDC) {
    if (pDC == nullptr || GetVisible() == 0) {
        return;
    }
    QPainter& painter = pDC->Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Stretched or shifted points can fall outside the screen, so drawing is clipped to it;
    // restore() at the end lifts the clip again.
    painter.setClipRect(graph::ToDevice(*pDC, graph::ScreenRect()));
    QPen pen(graph::ToQColor(graph::InkColour(GetWfmColor(), m_nColorMode)));
    pen.setCosmetic(true);
    painter.setPen(pen);
    DrawPoints(*pDC);
    if (m_bFocus != 0 && m_bTrigVisible != 0) {
        DrawTriggerMark(*pDC);
    }
    painter.restore();
}

void CDSOWaveform::DrawPoints(CDC& dc) {
    // Held until the paint is done, because the runs and the drawing store are in use throughout
    // and another thread may change the points.
    std::lock_guard lock(m_csWave);
    if (PointCount() == 0) {
        return;
    }
    // Trace units straight to device pixels.
    const Mapping logical = TraceToLogical();
    const QTransform device = dc.LPtoDPTransform();
    // The device step is applied to both scale and offset. With scale 2 and offset 100, then 0.2
    // and 10 for the device, this gives 0.4 and 30: x = 50 lands on pixel 50, as it does by way of
    // logical 200. Only the diagonal terms are used, so the device mapping must not rotate or
    // shear.
    const Mapping mapping{
        logical.scaleX * device.m11(), logical.offsetX * device.m11() + device.dx(),
        logical.scaleY * device.m22(), logical.offsetY * device.m22() + device.dy()};

    // Scrolling moves the picture by whole pixels: the summary leaves them out.
    const double shift = std::isfinite(mapping.offsetX)
                             ? std::floor(std::clamp(mapping.offsetX, -kMaxShift, kMaxShift))
                             : 0.0;
    // An offset of 37.6 splits into a shift of 37 and a rest of 0.6. Only the rest goes into the
    // summary, so scrolling on by 5 pixels still finds it current.
    UpdateSummary({mapping.scaleX, mapping.offsetX - shift});
    const auto whole = static_cast<long>(shift);
    const QRect screen = graph::ToDevice(dc, graph::ScreenRect());
    const auto [first, last] =
        m_summary.Visible(screen.left(), screen.right(), whole, m_bAscending);

    CTracePainter tracePainter(dc.Painter(), m_arrPoint, m_nDisplayStyle, mapping.scaleY,
                               mapping.offsetY);
    for (std::size_t i = first; i < last; ++i) {
        const CColumnSummary::Run& run = m_summary.Runs()[i];
        if (run.afterGap) {
            tracePainter.Break();
        }
        // The run's column was counted without the whole-pixel shift, which is added back here.
        tracePainter.AddColumn(run.column + whole, run.first, run.low, run.high, run.last);
    }
    tracePainter.Finish();
}

// Callers hold m_csWave. Samples are summarised directly, without making the point list; a point
// list goes through the same Begin, Add, End sequence that SetPoints uses block by block.
void CDSOWaveform::UpdateSummary(const CColumnSummary::Mapping& columns) {
    if (m_summary.IsCurrent(columns, m_bScanning)) {
        return;
    }
    if (m_bSampleForm) {
        m_summary.Make(columns, m_bScanning, {m_vecSample, &m_heights, m_fSampleXStep});
        return;
    }
    m_summary.Begin(columns, m_bScanning);
    m_summary.Add(m_vecPoint);
    m_summary.End();
}

QRect CDSOWaveform::TriggerMarkBox(const QPainter& painter) {
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 0;
    // The null box forces the first measure. A painter without a device counts as 0 dots per inch.
    if (m_rcMarkBox.isNull() || painter.font() != m_markFont || dpi != m_nMarkDpi) {
        m_markFont = painter.font();
        m_nMarkDpi = dpi;
        m_rcMarkBox = painter.fontMetrics().boundingRect(QStringLiteral("T"));
    }
    return m_rcMarkBox;
}

void CDSOWaveform::DrawTriggerMark(CDC& dc) {
    const QRect screen = graph::ToDevice(dc, graph::ScreenRect());
    const QPoint trigger = graph::ToDevice(dc, GetWfmTrig());
    QPainter& painter = dc.Painter();
    // Set before TriggerMarkBox, which measures in whatever font the painter has.
    painter.setFont(graph::LabelFont());
    const QRect box = TriggerMarkBox(painter);
    // The mark's left end and baseline, kept on the screen (its left and bottom edges win
    // when the screen is smaller than the mark).
    const int x = std::max(screen.left(),
                           std::min(trigger.x() - box.width() / 2, screen.right() - box.width()));
    // On a screen starting at row 0, a trigger at row 2 with a letter 10 high would have its
    // baseline at 7; it is lowered to 10 so that the letter is not cut off at the top.
    const int y = std::min(screen.bottom(),
                           std::max(trigger.y() + box.height() / 2, screen.top() + box.height()));
    m_markText.Draw(painter, QPoint(x, y), QStringLiteral("T"));
}

// Record --------------------------------------------------------------------------------

void CDSOWaveform::Serialize(CArchive& ar) {
    // Both branches list the fields in the same order, which is the record's format, so a field
    // added to one must be added at the same place in the other.
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nWfmType);
        graph::StoreFlag(ar, m_bEnable);
        graph::StoreFlag(ar, m_bShow);
        graph::StoreFlag(ar, m_bFocus);
        graph::StoreFlag(ar, m_bTrigVisible);
        graph::StoreEnum(ar, m_nColorMode);
        graph::StoreEnum(ar, m_nDisplayStyle);
        graph::StoreOptionalColour(ar, m_crWave);
        ar << static_cast<std::int32_t>(m_nVtScaleIndex)
           << static_cast<std::int32_t>(m_nHzScaleIndex);
        ar << m_fPreVtScale << m_fPreHzScale << m_fOldVtScale << m_fOldHzScale;
        ar << m_fVtRatio << m_fHzRatio;
        graph::StorePoint(ar, m_ptPivot);
        graph::StorePoint(ar, m_ptTrigger);
        graph::StorePoint(ar, m_ptDisplacement);
        graph::StorePoint(ar, m_ptOffset);
        StorePoints(ar);
        return;
    }
    // The load helpers may throw at any field. Until the move at the end only this local trace has
    // changed.
    CDSOWaveform loaded;
    std::int32_t type = 0;
    ar >> type;
    if (ChannelOfType(type) < 0) {
        graph::ThrowDamaged("trace type other than 1, 2 or 5");
    }
    loaded.m_nWfmType = type;
    loaded.m_bEnable = graph::LoadFlag(ar);
    loaded.m_bShow = graph::LoadFlag(ar);
    loaded.m_bFocus = graph::LoadFlag(ar);
    loaded.m_bTrigVisible = graph::LoadFlag(ar);
    loaded.m_nColorMode = graph::LoadEnum(ar, COLOR_MODE_RGB, COLOR_MODE_BW);
    loaded.m_nDisplayStyle = graph::LoadEnum(ar, WFM_DISPLAY_DOTS, WFM_DISPLAY_VECTORS);
    loaded.m_crWave = graph::LoadOptionalColour(ar);
    std::int32_t vtIndex = 0;
    std::int32_t hzIndex = 0;
    ar >> vtIndex >> hzIndex;
    loaded.m_nVtScaleIndex = vtIndex;
    loaded.m_nHzScaleIndex = hzIndex;
    loaded.m_fPreVtScale = graph::LoadScale(ar);
    loaded.m_fPreHzScale = graph::LoadScale(ar);
    loaded.m_fOldVtScale = graph::LoadScale(ar);
    loaded.m_fOldHzScale = graph::LoadScale(ar);
    loaded.m_fVtRatio = graph::LoadRatio(ar);
    loaded.m_fHzRatio = graph::LoadRatio(ar);
    loaded.m_ptPivot = graph::LoadPoint(ar);
    loaded.m_ptTrigger = graph::LoadPoint(ar);
    loaded.m_ptDisplacement = graph::LoadPoint(ar);
    loaded.m_ptOffset = graph::LoadPoint(ar);
    loaded.LoadPoints(ar);
    // The run state is not in the record; without this line the move would reset it to not
    // scanning.
    loaded.m_bScanning = m_bScanning;
    *this = std::move(loaded);
}

void CDSOWaveform::StorePoints(CArchive& ar) const {
    // Held over count and points together, so the count written matches the points that follow.
    std::lock_guard lock(m_csWave);
    const std::size_t count = PointCount();
    ar << static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Samples are written out as points, so a trace saved in sample form comes back as a point
        // list.
        graph::StorePoint(ar, PointOf(i));
    }
}

void CDSOWaveform::LoadPoints(CArchive& ar) {
    std::int32_t count = 0;
    ar >> count;
    if (count < 0) {
        graph::ThrowDamaged("negative point count");
    }
    // Checked before reserve, so a damaged count cannot ask for gigabytes. Dividing the bytes left
    // avoids an overflow: 100 bytes hold 12 points, and a count of 13 is refused.
    if (static_cast<std::size_t>(count) > ar.GetRemaining() / kPointBytes) {
        throw CArchiveException(CArchiveException::endOfFile,
                                "trace of " + std::to_string(count) + " points, " +
                                    std::to_string(ar.GetRemaining()) + " bytes left");
    }
    // Read into a local list before the lock is taken: a failed read leaves the trace's points
    // alone, and other threads do not wait for the archive.
    std::vector<CPoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        points.push_back(graph::LoadPoint(ar));
    }
    std::lock_guard lock(m_csWave);
    LeaveSampleForm();
    // The same rule as in AddPoint: equal x values still count as ascending.
    m_bAscending = std::is_sorted(points.begin(), points.end(),
                                  [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
    m_vecPoint = std::move(points);
    PointsChanged();
}
