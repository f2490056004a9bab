/*
 * Shows oscilloscope records as traces on a sheet that scrolls and zooms, and saves and loads that
 * sheet. OnWaveDataReady takes a new record and marks the traces stale; RebuildTraces later turns
 * it into points, scales and handles, and the paint draws them over a graticule background. The
 * flags m_bTracesStale, m_bShowChanged and m_bSceneStale carry postponed work, which is settled
 * before a paint or a save reads the drawing objects. One enabled move block names the trace that
 * the cursors, the rail and the scale boxes follow. Mouse work, export and printing are passed to
 * helper objects.
 */
#include "display/CYTSheetView.h"

#include "display/CWfmFile.h"
#include "display/CWfmPropertiesDlg.h"
#include "display/SheetZoom.h"
#include "display/TraceBuilding.h"
#include "framework/control/CLinkControl.h"
#include "framework/frame/CChildFrame.h"
#include "framework/frame/CPaneStatusBar.h"
#include "framework/frame/IMainFrameHost.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/MenuLayout.h"
#include "framework/resources/ResourceIds.h"
#include "libs/graph/GraphPaint.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/LinkMessages.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CShownWatch.h"
#include "platform/qt/CTurnQueue.h"
#include "platform/qt/CommandRouting.h"
#include "platform/qt/DialogCodes.h"
#include "platform/qt/DrawnIcon.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "shared/TextTables.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ResourceIds;

// Turns a zero or trigger level of the settings into logical units: a level of 25 lies at 200.
constexpr int kUnitsPerPoint = 8;
// Rows of strVtParam that hold the volts/div steps of the probe factors 1 to 1000.
constexpr int kFirstVoltRow = 3;
// Probe indexes 0 to 3 thus read rows 3 to 6.
constexpr int kVoltRows = 4;
// The spectrum's frequency/div choices run backwards from this index of the time base.
constexpr int kFftFrequencyBase = 30;
// Readout place of the trigger in the spectrum, cursor units.
constexpr long kFftTrigger = -1250;
// Where the X-Y picture puts a CH1 and a CH2 height, logical units.
constexpr long kXyOffsetX = 1600;
constexpr long kXyOffsetY = -800;
constexpr COLORREF kXyColour = RGB(255, 0, 255);
constexpr const char* kXyModeText = "X-Y Mode";
constexpr float kXyTextHeight = 500.0f;
// Scene size per zoom step (pixels) at which the client shows it whole.
constexpr int kSceneWidthPerStep = 125;
// At zoom step 5 the whole scene takes 625 by 500 pixels.
constexpr int kSceneHeightPerStep = 100;
// The point kept at the centre by zoom to fit, pixels per zoom step.
constexpr int kFitCentreX = 50;
// At zoom step 5 the point is (250, 200), two fifths of the way into the 625 by 500 scene.
constexpr int kFitCentreY = 40;

QString ToQt(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

CString FromQt(const QString& text) {
    return CString(text.toUtf8().constData());
}

QStringList ToQt(std::span<const CString> texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const CString& text : texts) {
        list.append(ToQt(text));
    }
    return list;
}

// Selects index, or nothing when the box has no such entry; a box that shows it already
// is left alone.
void SelectCombo(QComboBox* combo, int index) {
    if (combo == nullptr) {
        return;
    }
    const int selection = index >= 0 && index < combo->count() ? index : -1;
    if (combo->currentIndex() != selection) {
        combo->setCurrentIndex(selection);
    }
}

CString ComboText(const QComboBox* combo) {
    return combo != nullptr ? FromQt(combo->currentText()) : CString();
}

// A count taken from the instrument, kept within a table of `size` entries.
std::size_t Bounded(int count, std::size_t size) {
    // A negative count becomes 0 and one past the table is cut to its size: for 12 entries, -3
    // gives 0 and 40 gives 12.
    return std::min(static_cast<std::size_t>(std::max(count, 0)), size);
}

// Texts of a constant table, converted once: the boxes then compare one shared list, which
// is quick.
const QStringList& ConstantTexts(std::span<const CString> texts) {
    // The key is the table's address and length, not its texts, so this suits only tables that
    // keep their place and contents for the whole run. A map leaves its elements in place as it
    // grows, so the references handed out stay valid.
    static std::map<std::pair<const CString*, std::size_t>, QStringList> kept;
    const auto [place, added] = kept.try_emplace({texts.data(), texts.size()});
    if (added) {
        place->second = ToQt(texts);
    }
    return place->second;
}

short ToShort(long value) {
    // Limits the value where a plain cast would wrap: 40000 becomes 32767, not a negative height.
    return static_cast<short>(std::clamp<long>(value, std::numeric_limits<short>::min(),
                                               std::numeric_limits<short>::max()));
}

// The trace's frequency scales take frequencyDiv (mHz) when it is a number; one that is
// not leaves them as they are, so that the sheet's record stays loadable.
void SetFrequencyScales(CDSOWaveform& trace, float frequencyDiv) {
    if (std::isfinite(frequencyDiv)) {
        trace.SetPreHzScale(frequencyDiv);
        trace.SetOldHzScale(frequencyDiv);
    }
}

// The sheet's own icon: a small scope screen with a graticule and a sine trace.
QIcon SheetIcon() {
    constexpr int kSize = 32; // pixels
    return DrawnIcon(kSize, [](QPainter& painter) {
        painter.setPen(QPen(QColor(60, 60, 60), 1.5));
        painter.setBrush(QColor(10, 30, 20));
        painter.drawRoundedRect(QRectF(1.5, 3.5, 29, 25), 3, 3);
        painter.setPen(QPen(QColor(60, 110, 80), 0.8));
        for (int i = 1; i < 4; ++i) {
            painter.drawLine(QPointF(2 + 7.25 * i, 5), QPointF(2 + 7.25 * i, 27));
            painter.drawLine(QPointF(3, 3.5 + 6.25 * i), QPointF(29, 3.5 + 6.25 * i));
        }
        QPainterPath trace;
        for (int x = 3; x <= 29; ++x) {
            // From x 3 to 29 are 26 pixels at 13 per period, so two full periods, swinging 8
            // pixels to either side of y 16.
            const QPointF point(x, 16 - 8 * std::sin((x - 3) * 2 * 3.14159265 / 13));
            x == 3 ? trace.moveTo(point) : trace.lineTo(point);
        }
        painter.setPen(QPen(QColor(250, 220, 40), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(trace);
    });
}

// Casting a float that an integer cannot hold is undefined in C++, so the value is limited first.
// The bound lies just below 2^63 (about 9.22e18); infinities and NaN give 0.
std::int64_t ToInt64(float value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(static_cast<double>(value), -kLimit, kLimit));
}

// The trigger's place across for the readout and the pivots, from the trigger time.
long TriggerPlace(int trigTimePos, int unitsPerStep) {
    // Multiplied in 64 bits, because the product of two ints could overflow.
    return static_cast<long>(static_cast<long long>(trigTimePos) * unitsPerStep);
}

// A cursor's first place: position, kept and initial place, its pen and the previous
// position; it measures CH1.
void PlaceCursor(CDSOCursor& cursor, CPoint place, int penStyle, CPoint previous) {
    cursor.SetOldPlace(place.x, place.y);
    cursor.SetPenStyle(penStyle);
    cursor.SetPos(place.x, place.y);
    cursor.SetPrePos(previous.x, previous.y);
    cursor.InitOldPlace(place.x, place.y);
    // Reads the position back, so it must follow SetPos.
    cursor.SetTransformPoint(cursor.GetPos());
    cursor.m_nChannel = 1;
}

} // namespace

// Registers the sheet, listens to the frame's scale boxes, sets the starting state and takes the
// current settings and record length. The destructor undoes the registration, so views must
// outlive the sheet. The frame may lack either box, hence the null checks here and elsewhere.
CYTSheetView::CYTSheetView(CChildFrame& frame, CLinkControl& views, IMainFrameHost* host,
                           const CResourceLibrary& resources)
    : CMessageWindow(this), m_frame(frame), m_views(views), m_pHost(host), m_resources(resources),
      m_scroll(*this, [this] { Invalidate(); }) {
    setFocusPolicy(Qt::StrongFocus);
    // OnDraw covers the whole client area with its own picture, so Qt need not clear the viewport
    // first, which would flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    m_views.AddView(this);
    for (QComboBox* combo : {m_frame.m_pVoltCombo, m_frame.m_pTimeCombo}) {
        if (combo != nullptr) {
            // activated is emitted for a choice by the user and not for a selection made by code,
            // so the selections made while painting do not come back as choices.
            connect(combo, &QComboBox::activated, this, [this] { OnScaleBoxChosen(); });
        }
    }
    SetDefaults();
    {
        // The lock is held just for the copy, so the settings are taken as one consistent set.
        std::lock_guard lock(g_csLock);
        m_wfmParam = g_wfmParam;
    }
    // The length is shared and atomic; it is read once, and a negative value counts as an empty
    // record.
    const int length = std::max(waveDataLen.load(), 0);
    m_nPointCount = length;
    m_nCapacity = length;
    SetWaveLength(m_nCapacity);
}

CYTSheetView::~CYTSheetView() {
    // exchange returns the old value, so StopLiveView is called only if this sheet was live,
    // matching the StartLiveView of StartLiveUpdate. The view is then taken off the list before it
    // is gone.
    if (m_bLive.exchange(0) != 0) {
        m_views.StopLiveView();
    }
    m_views.RemoveView(this);
}

// CH1 starts as the current trace: its block is the one enabled and its trace has the focus. Much
// of the code below looks for the first enabled block and works on that trace, so one block should
// be enabled at a time.
void CYTSheetView::SetDefaults() {
    PlaceCursor(m_Cursor1, CPoint(200, 100), 0, CPoint(200, 100));
    PlaceCursor(m_Cursor2, CPoint(500, 500), 1, CPoint(500, 100));

    const int types[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        Block(i).SetBlockID(static_cast<unsigned>(i + 1));
        Block(i).SetBlockEnable(i == 0 ? 1 : 0);
        Block(i).SetColorMode(COLOR_MODE_RGB);
        Trace(i).m_nWfmType = types[i];
        Trace(i).SetWfmFocus(i == 0 ? 1 : 0);
        Trace(i).SetColorMode(COLOR_MODE_RGB);
    }
    m_Graticule.SetColorMode(COLOR_MODE_RGB);
    m_Rail.SetColorMode(COLOR_MODE_RGB);
}

// Index 0 is CH1 and 1 is CH2; every other value gives Math, so a wrong index is not noticed here.
// Block follows the same rule.
CDSOWaveform& CYTSheetView::Trace(int index) {
    return index == 0 ? m_WfmCH1 : index == 1 ? m_WfmCH2 : m_WfmMath;
}

CDSOMoveBlock& CYTSheetView::Block(int index) {
    return index == 0 ? m_Block1 : index == 1 ? m_Block2 : m_Block3;
}

// Two switches must agree: the trace's enable flag, set from the record's settings by
// SetEnableFlags, and the shared g_wfmShow. Points are built for a trace that passes this test.
bool CYTSheetView::IsOn(int index) {
    return Trace(index).m_bEnable != 0 && g_wfmShow[index] != 0;
}

// Adds the sheet's own choice from the Properties dialog. A trace can therefore be on, with its
// points built, and still not be drawn.
bool CYTSheetView::Drawable(int index) {
    return IsOn(index) && Trace(index).GetWfmShow() != 0;
}

QSize CYTSheetView::ClientSize() const {
    return viewport()->size();
}

void CYTSheetView::OnInitialUpdate() {
    m_scroll.SetScrollSizes(QSize(static_cast<int>(kSceneWidthPerStep * m_fZoom),
                                  static_cast<int>(kSceneHeightPerStep * m_fZoom)),
                            ClientSize());
    m_frame.setWindowIcon(SheetIcon());
}

// The .wfm record --------------------------------------------------------------------------

void CYTSheetView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        BringRecordUpToDate();
        CWfmFile::Store(*this, ar);
        return;
    }
    // Load fills a separate object and throws on a damaged record, so ApplyTo is reached only with
    // a complete one.
    CWfmFile record;
    record.Load(ar);
    record.ApplyTo(*this);
}

bool CYTSheetView::LoadWfm(const CString& path) {
    return CWfmFile::Open(*this, path);
}

void CYTSheetView::OnFileSave() {
    // The file is written from the drawing objects, so postponed work must reach them first;
    // otherwise a hidden sheet would save its previous record.
    BringRecordUpToDate();
    CWfmFile::Save(*this, false);
}

void CYTSheetView::OnFileSaveAs() {
    BringRecordUpToDate();
    CWfmFile::Save(*this, true);
}

// Brings the points up to date and then the state that drawing leaves in the objects, such as
// scale texts, visibility and the rail's ends. Without the second step a save before the first
// paint would store old values.
void CYTSheetView::BringRecordUpToDate() {
    BringTracesUpToDate();
    if (m_bSceneStale) {
        // The paint's work on the drawing objects, on a picture of one pixel.
        QImage scratch(1, 1, QImage::Format_RGB32);
        // DrawScene clears m_bSceneStale, so saving again without a change draws nothing.
        RenderScene(scratch, m_scroll.GetScrollPosition());
    }
}

// Live update ----------------------------------------------------------------------------

void CYTSheetView::StartLiveUpdate() {
    // A sheet that is already live returns here, so StartLiveView is not called twice for it.
    if (m_bLive.exchange(1) != 0) {
        return;
    }
    m_views.StartLiveView();
    // A live sheet shows the instrument's own scales, so rescaling done through the boxes is taken
    // back and the boxes are hidden. StopLiveUpdate shows them again.
    ResetZoomRatios();
    ShowScaleBoxes(false);
    Invalidate();
}

void CYTSheetView::StopLiveUpdate() {
    if (m_bLive.exchange(0) == 0) {
        return;
    }
    m_views.StopLiveView();
    ShowScaleBoxes(true);
    Invalidate();
}

void CYTSheetView::ShowScaleBoxes(bool show) {
    for (QComboBox* combo : {m_frame.m_pVoltCombo, m_frame.m_pTimeCombo}) {
        if (combo != nullptr) {
            combo->setVisible(show);
        }
    }
}

// Returns each enabled trace to ratio 1 and moves the cursors with the current one. They get the
// inverse of the trace's ratio, so a trace stretched by 2 passes 0.5; this must be read before the
// ratio is set to 1.
void CYTSheetView::ResetZoomRatios() {
    for (int i = 0; i < 3; ++i) {
        CDSOWaveform& trace = Trace(i);
        if (trace.m_bEnable == 0) {
            continue;
        }
        // Only the trace with the enabled block moves the cursors; otherwise the ratio of every
        // trace would be applied to them in turn.
        if (Block(i).GetBlockEnable() != 0) {
            // Horizontal cursors measure height, so they follow the vertical ratio about the
            // trace's own vertical position; vertical cursors follow the time ratio.
            if (m_Cursor1.GetCursorType() == CURSOR_HORIZONTAL) {
                SetCursorsVtRatio(1.0f / trace.GetVtRatio(), static_cast<int>(trace.GetVtPos().y));
            } else if (m_Cursor1.GetCursorType() == CURSOR_VERTICAL) {
                SetCursorsHzRatio(1.0f / trace.GetHzRatio());
            }
        }
        trace.SetVtRatio(1.0f);
        trace.SetHzRatio(1.0f);
    }
}

// Trace stores ---------------------------------------------------------------------------

void CYTSheetView::SetWaveLength(int n) {
    n = std::max(n, 0);
    // The counts keep the full length, but no more than kMaxStoreDepth points are reserved, so an
    // excessive length does not claim memory for itself.
    const int reserved = std::min(n, kMaxStoreDepth);
    for (int i = 0; i < 3; ++i) {
        CDSOWaveform& trace = Trace(i);
        // Each trace's store is replaced under that trace's lock, one trace at a time.
        std::lock_guard lock(trace.m_csWave);
        m_nPointCount = n;
        m_nCapacity = n;
        trace.m_vecPoint.reserve(static_cast<std::size_t>(reserved));
        trace.MallocMem(reserved);
    }
}

void CYTSheetView::ResizeWaveBuffers(int n) {
    // All three locks are taken together, which scoped_lock does without deadlock. Only the count
    // changes; the stores and m_nCapacity stay as they are.
    std::scoped_lock lock(m_WfmCH1.m_csWave, m_WfmCH2.m_csWave, m_WfmMath.m_csWave);
    m_nPointCount = std::max(n, 0);
}

// Rebuild --------------------------------------------------------------------------------

void CYTSheetView::OnWaveDataReady() {
    // Takes the record now but builds the traces later, since several records may arrive before
    // the sheet is next drawn. If memory runs out the sheet keeps the traces it has and shows a
    // message.
    try {
        m_record.Take(m_nPointCount);
    } catch (const std::bad_alloc&) {
        ShowMemoryError();
        return;
    }
    m_bTracesStale = true;
    // A sheet nobody can see does not build; the stale flag stays set and showEvent or the next
    // paint does the work.
    if (!IsShown()) {
        m_shownWatch.Arm();
        return;
    }
    // Left to a later turn of the event loop. If a second record comes first, the newer one is
    // built once and the turn left over finds the flag cleared.
    CTurnQueue::Queue(*this, [this] { ShowTakenRecord(); });
}

void CYTSheetView::ShowTakenRecord() {
    // A paint or a save may have rebuilt the traces already, so the flag is tested again; a failed
    // rebuild neither moves the progress display nor asks for a repaint.
    if (m_bTracesStale && RebuildTraces()) {
        StepProgress();
        Invalidate();
    }
}

bool CYTSheetView::IsShown() const {
    return CShownWatch::IsShown(*viewport());
}

// RebuildTraces clears both flags, because it goes by the present switches anyway. The second step
// therefore runs only when the visibility changed without a new record.
void CYTSheetView::BringTracesUpToDate() {
    if (m_bTracesStale) {
        RebuildTraces();
    }
    if (m_bShowChanged) {
        TakeChosenTraces();
    }
}

void CYTSheetView::ShowMemoryError() {
    CDialogService::Current().MessageBox(g_strMemoryErr[Language()], CString(), MB_OK);
}

bool CYTSheetView::RebuildTraces() {
    // Cleared before the work, so a build that fails for lack of memory shows its message once and
    // not at every following paint.
    m_bTracesStale = false;
    m_bShowChanged = false;
    // The order counts: the enable flags come from these settings, the points depend on the flags,
    // and the scales and the readout look for the block that the handles step has enabled.
    TakeSettings();
    SetEnableFlags();
    if (!AddChannelPoints()) {
        ShowMemoryError();
        return false;
    }
    UpdateChannelHandles();
    if (IsOn(0) || IsOn(1)) {
        UpdateChannelScales();
    }
    if (IsOn(2)) {
        BuildMathTrace();
    }
    // A trace that is off is marked as not built, so that AddShownAgainPoints can build it from
    // the same record when it is switched on.
    m_bUnbuilt[2] = !IsOn(2);
    // Goes before the readout, which is worked out for the trace with the enabled block.
    HandOnHiddenBlock();
    UpdateReadout();
    // The pivots follow the instrument's zero levels only while live; at other times a trace keeps
    // the place it has on the sheet.
    if (m_bLive != 0) {
        UpdatePivots();
    }
    m_bSceneStale = true;
    return true;
}

void CYTSheetView::TakeSettings() {
    const int count = m_record.m_nPointCount;
    // Spreads the samples over the full width of the screen. An empty record keeps the former
    // step, which also avoids dividing by zero.
    if (count > 0) {
        m_fXStep = static_cast<float>(wndWidth) / static_cast<float>(count);
    }
    m_wfmParam = m_record.m_param;
    for (int i = 0; i < 3; ++i) {
        Trace(i).SetState(m_wfmParam.strRunState);
    }
    m_Param.SetBrand(static_cast<unsigned>(m_wfmParam.nControlType));
    // Each rebuild starts in mode 0; UpdateMathScales changes it to 1 when the trace built is a
    // spectrum.
    m_frame.SetDomainMode(0);
}

void CYTSheetView::SetEnableFlags() {
    const tagWaveformParam& p = m_wfmParam;
    // A spectrum has frequency across, not time, so it is shown alone: both channels are disabled
    // even if the settings ask for them.
    if (p.nMathMode == kFftMode && p.nShow[2] == 1) {
        m_WfmCH1.m_bEnable = 0;
        m_WfmCH2.m_bEnable = 0;
    } else {
        m_WfmCH1.m_bEnable = p.nShow[0];
        m_WfmCH2.m_bEnable = p.nShow[1];
    }
    m_WfmMath.m_bEnable = p.nShow[2];
}

bool CYTSheetView::AddChannelPoints() {
    try {
        for (int channel = 0; channel < 2; ++channel) {
            if (IsOn(channel)) {
                AddChannelPoints(channel);
            } else {
                // A channel that is off loses its points, so an earlier record's trace cannot come
                // back when it is switched on.
                Trace(channel).RemoveAllPoint();
            }
            m_bUnbuilt[channel] = !IsOn(channel);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void CYTSheetView::AddChannelPoints(int channel) {
    const std::span<const std::uint8_t> samples = channel == 0 ? m_record.CH1() : m_record.CH2();
    const int offset = channel == 0 ? m_record.m_nCH1DexY : m_record.m_nCH2DexY;
    const bool scan = m_wfmParam.strRunState == "Scan";
    // The height of each byte value.
    std::array<long, 256> heights{};
    // A sample's height depends only on its byte, the offset and the scan state, so 256 heights
    // are worked out once and looked up, however long the record is.
    for (std::size_t value = 0; value < heights.size(); ++value) {
        heights[value] = ChannelSampleY(static_cast<std::uint8_t>(value), offset, scan);
    }
    // The record's count is checked against the samples really there, so a count that is too large
    // does not read past them.
    const std::size_t count = Bounded(m_record.m_nPointCount, samples.size());
    Trace(channel).SetSamples(samples.first(count), heights, m_fXStep);
}

std::span<const std::int32_t> CYTSheetView::SampleXs(std::size_t count) {
    // The list is kept between records and worked out again only when it is too short or the step
    // has changed; a shorter request gets its front part. The span returned stays valid until a
    // later call makes the list longer.
    if (m_vecSampleX.size() < count || m_fSampleXStep != m_fXStep) {
        m_vecSampleX.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // The product stays within the screen's width, so it truncates as an int.
            m_vecSampleX[i] = static_cast<std::int32_t>(CColumnSummary::XOfSample(i, m_fXStep));
        }
        m_fSampleXStep = m_fXStep;
    }
    return std::span<const std::int32_t>(m_vecSampleX).first(count);
}

// Keeps the rule of one enabled block and gives the rail that block's colour.
void CYTSheetView::EnableBlockAlone(int index) {
    for (int i = 0; i < 3; ++i) {
        Block(i).SetBlockEnable(i == index ? 1 : 0);
    }
    m_Rail.SetRailColor(Block(index).GetBlockColor());
}

void CYTSheetView::UpdateChannelHandles() {
    const bool on1 = IsOn(0);
    const bool on2 = IsOn(1);
    const bool onMath = IsOn(2);
    for (int channel = 0; channel < 2; ++channel) {
        if (!(channel == 0 ? on1 : on2)) {
            continue;
        }
        // A new record starts without leftover displacement; the cursors are reset along with the
        // trace they measure.
        Trace(channel).ResetDisplacement();
        m_Cursor1.ResetDisplacement();
        m_Cursor2.ResetDisplacement();
        if (!(channel == 0 ? on2 : on1) && !onMath) {
            EnableBlockAlone(channel);
        }
    }
    // With exactly one channel on, that channel takes the handle, even beside Math. With both on,
    // the user's choice between them stays, and CH1 takes over only if neither had it. With both
    // off nothing changes here; BuildMathTrace sees to Math.
    if (on1 != on2) {
        EnableBlockAlone(on1 ? 0 : 1);
    } else if (on1 && m_Block1.GetBlockEnable() == 0 && m_Block2.GetBlockEnable() == 0) {
        EnableBlockAlone(0);
    }
}

void CYTSheetView::UpdateChannelScales() {
    const tagWaveformParam& p = m_wfmParam;
    for (int channel = 0; channel < 2; ++channel) {
        // A fine setting lies between the fixed steps, so it gets the index of the custom entry.
        Trace(channel).SetVtScaleIndex(p.nVoltFine[channel] != 0 ? kCustomVoltIndex
                                                                 : p.nVoltIndex[channel]);
    }
    if (m_Block1.GetBlockEnable() != 0) {
        FillVoltCombo(0);
    } else if (m_Block2.GetBlockEnable() != 0) {
        FillVoltCombo(1);
    }
    FillTimeCombo();
    for (int channel = 0; channel < 2; ++channel) {
        Trace(channel).SetHzScaleIndex(p.nWinTimeBaseIndex);
        SetChannelReference(channel, Trace(channel));
    }
    // Read back after FillTimeCombo has made its selection. No box or no matching entry gives -1,
    // so CalcTimeBase gets 0.
    const int selection =
        m_frame.m_pTimeCombo != nullptr ? m_frame.m_pTimeCombo->currentIndex() : -1;
    m_Info.SetTimeBase(CalcTimeBase(selection + 1));
    // CH1 is looked at first; with neither channel's block enabled the volt base is 0.
    const int voltChannel = m_Block1.GetBlockEnable() != 0   ? 0
                            : m_Block2.GetBlockEnable() != 0 ? 1
                                                             : -1;
    m_Info.SetVoltBase(voltChannel < 0 ? 0.0f
                                       : static_cast<float>(p.llVoltDiv[voltChannel] / 1000));
    m_Info.SetShowFlag(0);
}

void CYTSheetView::FillVoltCombo(int channel) {
    QComboBox* combo = m_frame.m_pVoltCombo;
    if (combo == nullptr) {
        return;
    }
    QStringList texts;
    // The probe index chooses the row of step texts: index 2 reads row 5. An index outside 0 to 3
    // leaves the list empty.
    const int probe = m_wfmParam.nProbeIndex[channel];
    if (probe >= 0 && probe < kVoltRows) {
        const auto& rowTexts = strVtParam[static_cast<std::size_t>(kFirstVoltRow + probe)];
        texts = ConstantTexts(
            std::span(rowTexts).first(Bounded(nVtParam[kFirstVoltRow + probe], rowTexts.size())));
    }
    const bool fine = m_wfmParam.nVoltFine[channel] != 0;
    // The custom entry stands after the fixed steps. A box that already holds these steps and one
    // entry more is therefore kept, and only the custom scale is renewed below.
    if (!(fine && m_frame.HasCustomVoltScale() && m_voltChoices.Holds(combo, texts, 1))) {
        m_voltChoices.Fill(combo, texts);
    }
    if (fine) {
        m_frame.SetCustomVoltScale(channel, static_cast<float>(m_wfmParam.llVoltDiv[channel]),
                                   m_wfmParam.nVoltFine[channel]);
    }
}

void CYTSheetView::FillTimeCombo() {
    QComboBox* combo = m_frame.m_pTimeCombo;
    if (combo == nullptr) {
        return;
    }
    const std::vector<std::string>& names = g_UISysTable.GetUISysData("WINTB")->names;
    // The names are turned into Qt texts only when the table differs from the last one seen, since
    // this runs for every record built.
    if (names != m_timeNames) {
        m_timeNames = names;
        m_timeTexts.clear();
        for (const std::string& name : names) {
            m_timeTexts.append(QString::fromStdString(name));
        }
    }
    m_timeChoices.Fill(combo, m_timeTexts);
    SelectCombo(combo, m_wfmParam.nWinTimeBaseIndex);
}

void CYTSheetView::FillFftCombos() {
    const tagWaveformParam& p = m_wfmParam;
    if (QComboBox* volts = m_frame.m_pVoltCombo; volts != nullptr) {
        m_voltChoices.Fill(
            volts, ConstantTexts(
                       std::span(strDbParam).first(Bounded(nDbParam[0], std::size(strDbParam)))));
        SelectCombo(volts, p.nFFTdBIndex);
    }
    if (QComboBox* time = m_frame.m_pTimeCombo; time != nullptr) {
        const auto& texts = strFqParam[1];
        m_timeChoices.Fill(
            time, ConstantTexts(std::span(texts).first(Bounded(nFqParam[1], texts.size()))));
        // The frequency list runs against the time base: index 30 selects entry 0 and index 20
        // entry 10. Above 30 the result is negative and SelectCombo selects nothing.
        SelectCombo(time, kFftFrequencyBase - p.nWinTimeBaseIndex);
    }
}

void CYTSheetView::BuildMathTrace() {
    AddMathPoints();
    m_WfmMath.ResetDisplacement();
    m_Cursor1.ResetDisplacement();
    m_Cursor2.ResetDisplacement();
    const tagWaveformParam& p = m_wfmParam;
    // Math takes the handle only if neither channel is wanted. The settings are read here and not
    // m_bEnable, which SetEnableFlags clears for both channels when a spectrum is shown.
    if (!(p.nShow[0] != 0 && g_wfmShow[0] != 0) && !(p.nShow[1] != 0 && g_wfmShow[1] != 0)) {
        EnableBlockAlone(2);
    }
    UpdateMathScales();
}

void CYTSheetView::AddMathPoints() {
    const int mode = m_wfmParam.nMathMode;
    if (mode == kFftMode) {
        AddSpectrumPoints();
    } else if (mode >= 0 && mode < kFftMode) {
        const std::span<const std::uint8_t> ch1 = m_record.CH1();
        const std::span<const std::uint8_t> ch2 = m_record.CH2();
        // A math point needs a sample from both channels, so the shortest of the three lengths
        // counts: 1000 points with 1000 and 800 samples give 800.
        const std::size_t count = Bounded(m_record.m_nPointCount, std::min(ch1.size(), ch2.size()));
        const int offset = m_record.m_nMthDexY;
        const std::span<const std::int32_t> xs = SampleXs(count);
        m_WfmMath.SetPoints(count, [&](std::size_t i) {
            // Starts at 0, so the point has a defined height even if MathSampleY sets none.
            int y = 0;
            MathSampleY(mode, ch1[i], ch2[i], offset, y);
            return CPoint(xs[i], y);
        });
    } else {
        m_WfmMath.RemoveAllPoint();
    }
}

void CYTSheetView::AddSpectrumPoints() {
    const tagWaveformParam& p = m_wfmParam;
    std::array<std::uint8_t, kSpectrumPoints> values{};
    if (!BuildSpectrum(m_record.Source(p.nFFTSource), p.nFFTWindow, p.nFFTdBCenter, p.nFFTdBDiv,
                       values)) {
        // Without a spectrum the trace is emptied, so the previous record's spectrum is not taken
        // for this one's.
        m_WfmMath.RemoveAllPoint();
        return;
    }
    {
        // The shared buffer is tested and written under one lock, so it cannot be exchanged in
        // between by code that holds the same lock. The copy is limited by both the buffer's depth
        // and the spectrum's length.
        std::lock_guard lock(g_csLock);
        if (ADBufferMath != nullptr) {
            std::memcpy(ADBufferMath, values.data(),
                        Bounded(g_DepthSize, static_cast<std::size_t>(kSpectrumPoints)));
        }
    }
    // The spectrum has its own fixed number of points, so it has its own step across the screen
    // instead of m_fXStep.
    const double step = wndWidth / static_cast<double>(kSpectrumPoints);
    m_WfmMath.SetPoints(kSpectrumPoints, [&](std::size_t i) {
        return CPoint(static_cast<long>(static_cast<double>(i) * step), SpectrumValueY(values[i]));
    });
}

void CYTSheetView::UpdateMathScales() {
    const tagWaveformParam& p = m_wfmParam;
    if (p.nMathMode != kFftMode) {
        // A math trace other than a spectrum is drawn in a channel's scales: CH2's if only CH2's
        // block is enabled among the two channels, otherwise CH1's.
        const int channel =
            m_Block1.GetBlockEnable() == 0 && m_Block2.GetBlockEnable() != 0 ? 1 : 0;
        FillVoltCombo(channel);
        SetChannelReference(channel, m_WfmMath);
        FillTimeCombo();
        return;
    }
    m_frame.SetDomainMode(1);
    FillFftCombos();
    m_WfmMath.SetVtScaleIndex(p.nFFTdBIndex);
    m_WfmMath.SetHzScaleIndex(kFftFrequencyBase - p.nTimeBaseIndex);
    SetFrequencyScales(m_WfmMath, p.fFFTHzDiv);
    m_WfmMath.SetPreVtScale(static_cast<float>(p.nFFTdBDiv));
    m_WfmMath.SetOldVtScale(static_cast<float>(p.nFFTdBDiv));
    // A spectrum is the only trace shown, so its block is enabled whatever was chosen before.
    for (int i = 0; i < 3; ++i) {
        Block(i).SetBlockEnable(i == 2 ? 1 : 0);
    }
    // Raised to 0 first, because a negative value would turn into a huge unsigned one.
    m_Info.SetDbBase(static_cast<unsigned>(std::max(p.nFFTdBDiv, 0)));
    m_Info.SetFqBase(ToInt64(p.fFFTHzDiv));
    m_Info.SetShowFlag(3);
}

void CYTSheetView::UpdateReadout() {
    const tagWaveformParam& p = m_wfmParam;
    // A trigger position of 50 gives -500 here, in the readout's units; UpdatePivots uses 5 units
    // per step for the drawing.
    const long trigger = -TriggerPlace(p.nTrigTimePos, 10);
    for (int i = 0; i < 3; ++i) {
        if (Block(i).GetBlockEnable() == 0) {
            continue;
        }
        const bool spectrum = i == 2 && p.nMathMode == kFftMode;
        m_Info.ProcessInfo(m_Cursor1, m_Cursor2, ToShort(p.sZeroLevel[i] * kUnitsPerPoint),
                           spectrum ? kFftTrigger : trigger);
        // Only the first enabled block counts; with none enabled the readout keeps its last
        // values.
        return;
    }
}

void CYTSheetView::UpdatePivots() {
    tagWaveformParam& p = m_wfmParam;
    const long triggerX = -TriggerPlace(p.nTrigTimePos, 5);
    for (int channel = 0; channel < 2; ++channel) {
        const long zero = p.sZeroLevel[channel] * kUnitsPerPoint;
        Trace(channel).SetPivot(CPoint(0, zero));
        // The trigger level counts from the channel's zero line: level 10 on zero level 25 lies at
        // 35 * 8 = 280.
        Trace(channel).SetTrigPos(
            CPoint(triggerX, (p.sTrigLevel + p.sZeroLevel[channel]) * kUnitsPerPoint));
    }
    // CH2's zero line is the starting value, and Math keeps it when MathPivotY returns false
    // without changing y. Otherwise the new height also goes back into this sheet's settings as a
    // level, where UpdateReadout looks for it.
    int y = p.sZeroLevel[1] * kUnitsPerPoint;
    if (MathPivotY(p.nMathMode, p.sZeroLevel[0], p.sZeroLevel[1], y)) {
        p.sZeroLevel[2] = static_cast<short>(y / kUnitsPerPoint);
    }
    m_WfmMath.SetPivot(CPoint(0, y));
}

void CYTSheetView::StepProgress() {
    if (CPaneStatusBar* status = m_frame.GetStatusBar(); status != nullptr) {
        status->RunProgress();
    }
}

// Paint ----------------------------------------------------------------------------------

void CYTSheetView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // This is where a sheet that was hidden catches up with the records and visibility changes
    // that came in meanwhile.
    BringTracesUpToDate();
}

void CYTSheetView::paintEvent(QPaintEvent*) {
    BringTracesUpToDate();
    QPainter painter(viewport());
    CDC dc = CDC::ForWidget(painter, *viewport());
    OnDraw(&dc);
}

void CYTSheetView::OnDraw(CDC* pDC) {
    const QSize client = ClientSize();
    // When the window has grown to hold the whole scene, the scroll range is worked out again,
    // which also ends pan mode.
    if (client.width() >= static_cast<int>(kSceneWidthPerStep * m_fZoom) &&
        client.height() >= static_cast<int>(kSceneHeightPerStep * m_fZoom)) {
        RecalcScrollSizes();
    }
    // The screen returns to the user's mode at each paint, so a mode set for other output does not
    // stay on it.
    m_nColorMode = m_nUserColorMode;
    if (!client.isEmpty()) {
        if (m_picture.size() != client) {
            m_picture = QImage(client, QImage::Format_RGB32);
        }
        const QPoint scroll = m_scroll.GetScrollPosition();
        // Must come before the background: the graticule, with its colour mode and zoom set, is
        // part of what the kept background is compared by.
        PrepareGraticule();
        // The background depends on the graticule, the zoom step and the scroll position, which
        // are handed over with the picture so that it can be reused while they stay the same.
        // Traces and cursors change more often and are drawn over it.
        m_background.Paint(m_picture, {m_Graticule, m_fZoom, scroll},
                           [&](QImage& picture) { DrawBackground(picture, scroll); });
        DrawForeground(m_picture, scroll);
        pDC->Painter().drawImage(0, 0, m_picture);
    }
    ShowStatus();
}

// Draws the sheet on a picture other than the screen's. The background is drawn afresh, and
// m_nColorMode is used as it stands, without going back to the user's mode as OnDraw does.
void CYTSheetView::RenderScene(QImage& image, QPoint scroll) {
    BringTracesUpToDate();
    PrepareGraticule();
    DrawBackground(image, scroll);
    DrawForeground(image, scroll);
}

void CYTSheetView::PrepareGraticule() {
    m_Graticule.SetColorMode(static_cast<COLOR_MODE>(m_nColorMode == 1 ? 1 : 0));
    m_Graticule.SetZoomScale(m_fZoom);
}

void CYTSheetView::DrawBackground(QImage& image, QPoint scroll) const {
    image.fill(Qt::black);
    QPainter painter(&image);
    CDC dc = CDC::ForImage(painter, image);
    PrepareMapping(dc, m_fZoom, scroll);
    m_Graticule.DrawGraticule(&dc);
    m_Graticule.DrawCoverArea(&dc, image.width(), image.height());
}

void CYTSheetView::DrawForeground(QImage& image, QPoint scroll) {
    QPainter painter(&image);
    CDC dc = CDC::ForImage(painter, image);
    PrepareMapping(dc, m_fZoom, scroll);
    DrawScene(dc, image.width(), image.height());
}

void CYTSheetView::PrepareMapping(CDC& dc, float zoom, QPoint scroll) {
    // Maps wndWidth by wndHeight logical units onto the base size times the zoom step. The
    // negative height makes y grow upwards, and subtracting the scroll position from the origin
    // moves the scene against the scroll bars.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(wndWidth, wndHeight);
    dc.SetViewportExt(static_cast<int>(static_cast<float>(vwBaseWidth) * zoom),
                      static_cast<int>(static_cast<float>(-vwBaseHeight) * zoom));
    dc.SetViewportOrg(static_cast<int>(vwOrgX) - scroll.x(), static_cast<int>(vwOrgY) - scroll.y());
}

void CYTSheetView::DrawScene(CDC& dc, long cx, long cy) {
    const auto mode = static_cast<COLOR_MODE>(m_nColorMode == 1 ? 1 : 0);
    m_Info.SetColorMode(mode);
    m_Param.SetColorMode(mode);
    // Format 1 draws CH1 against CH2, formats 0 and 2 draw against time; another value draws no
    // traces at all.
    switch (m_wfmParam.nDisplayFormat) {
    case 1:
        DrawXY(dc);
        break;
    case 0:
    case 2:
        DrawYT(dc, cx, cy);
        break;
    default:
        break;
    }
    // Drawn last, so the zoom rectangle lies on top of everything else.
    m_mouse.DrawZoomRect(dc);
    // Drawing on any picture brings the objects up to date, so a save after this need not draw
    // again.
    m_bSceneStale = false;
}

void CYTSheetView::DrawXY(CDC& dc) {
    std::vector<QPoint> pixels;
    {
        // Both channels are locked together, so each pair of points comes from one state. The
        // locks are released before the drawing starts.
        std::scoped_lock lock(m_WfmCH1.m_csWave, m_WfmCH2.m_csWave);
        const std::vector<CPoint>& ch1 = m_WfmCH1.Points();
        const std::vector<CPoint>& ch2 = m_WfmCH2.Points();
        const std::size_t count = std::min({Bounded(m_nPointCount, ch1.size()), ch2.size()});
        pixels.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // CH1's height becomes the place across and CH2's the place upwards, both moved to the
            // middle: heights 100 and 200 give (1700, -600).
            pixels.push_back(
                graph::ToDevice(dc, CPoint(ch1[i].y + kXyOffsetX, ch2[i].y + kXyOffsetY)));
        }
    }
    const auto mode = static_cast<COLOR_MODE>(m_nColorMode == 1 ? 1 : 0);
    const QColor colour = graph::ToQColor(graph::InkColour(kXyColour, mode));
    QPainter& painter = dc.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
    painter.restore();

    m_Param.SetShowFlag(4);
    m_Param.SetParamShow(m_WfmCH1.GetWfmShow(), m_WfmCH2.GetWfmShow(), m_WfmMath.GetWfmShow());
    m_Param.SetXyScale(m_wfmParam.strVoltDiv[0], m_wfmParam.strVoltDiv[1]);
    m_Param.SetZoomScale(m_fZoom);
    m_Param.DrawInfo(&dc);
    // The time and volt boxes belong to the display against time; DrawYT shows them again.
    ShowScaleBoxes(false);

    // The text's logical width comes from the average character width in pixels.
    const QString text = QString::fromLatin1(kXyModeText);
    const QFontMetrics metrics = painter.fontMetrics();
    // At least 1, since it is a divisor below.
    const int viewportWidth = std::max(std::abs(dc.GetViewportExt().x()), 1);
    const double charWidth =
        static_cast<double>(metrics.averageCharWidth()) * dc.GetWindowExt().x() / viewportWidth;
    // Centres the eight characters, with one more for the margin, on the picture's middle: at 40
    // units a character, 9 * 40 / 2 = 180 puts the start at 1420.
    const long x = kXyOffsetX - static_cast<long>((text.size() + 1) * charWidth / 2);
    // Divided by the zoom step so that the distance in pixels stays the same: 100 units at step 5,
    // 50 at step 10.
    const long y = static_cast<long>(kXyTextHeight / m_fZoom);
    painter.save();
    painter.setPen(colour);
    const QPoint topLeft = graph::ToDevice(dc, CPoint(x, y));
    // The point worked out is the top of the text, so the ascent is added to reach the baseline.
    m_xyModeText.Draw(painter, QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    painter.restore();
}

void CYTSheetView::DrawYT(CDC& dc, long cx, long cy) {
    // With no trace to draw, the cursors, handles, readout and rail are hidden as well and the
    // graticule stands alone.
    if (!Drawable(0) && !Drawable(1) && !Drawable(2)) {
        for (CDSOItem* item : std::initializer_list<CDSOItem*>{&m_Cursor1, &m_Cursor2, &m_Block1,
                                                               &m_Block2, &m_Info, &m_Rail}) {
            item->SetVisible(0);
        }
        return;
    }
    if (m_bLive == 0) {
        ShowScaleBoxes(true);
    }
    DrawTraces(dc);

    // Cursors need a channel or a spectrum to measure; a sum or product drawn alone shows none,
    // even if a cursor type is chosen.
    const bool cursors = (Drawable(0) || Drawable(1) || m_wfmParam.nMathMode == kFftMode) &&
                         m_Cursor1.GetCursorType() != CURSOR_NONE;
    for (CDSOItem* item : std::initializer_list<CDSOItem*>{&m_Cursor1, &m_Cursor2, &m_Info}) {
        item->SetVisible(cursors ? 1 : 0);
    }
    m_Rail.SetVisible(1);
    m_Param.SetParamShow(m_WfmCH1.GetWfmShow(), m_WfmCH2.GetWfmShow(), m_WfmMath.GetWfmShow());
    // The same flag tells both text blocks which traces they describe, so it is kept for m_Info
    // below.
    const int showFlag = UpdateScaleTexts();
    UpdateScaleBoxes();

    m_Param.SetZoomScale(m_fZoom);
    m_Param.DrawInfo(&dc);
    m_Cursor1.DrawCursor(&dc);
    m_Cursor2.DrawCursor(&dc);
    m_Info.SetShowFlag(showFlag);
    m_Info.SetZoomScale(m_fZoom);
    m_Info.DrawInfo(&dc);
    // The cover was drawn with the background, but traces and cursors may run past the graticule,
    // so it is drawn again over them. The handles and the rail come afterwards, or they would be
    // covered.
    m_Graticule.DrawCoverArea(&dc, cx, cy);
    DrawBlocks(dc);
    DrawRail(dc);
}

void CYTSheetView::DrawTraces(CDC& dc) {
    const auto mode = static_cast<COLOR_MODE>(m_nColorMode == 1 ? 1 : 0);
    const bool scan = m_wfmParam.strRunState == "Scan";
    // All handles are hidden first and shown again with their trace, so a trace that is no longer
    // drawn leaves no handle.
    for (int i = 0; i < 3; ++i) {
        Block(i).SetVisible(0);
    }
    for (int i = 0; i < 3; ++i) {
        if (!Drawable(i)) {
            continue;
        }
        CDSOWaveform& trace = Trace(i);
        if (i < 2) {
            // A scan shows no trigger marker, whatever the Properties dialog says.
            trace.SetTrigVisible(scan || m_bShowTrigger == 0 ? 0 : 1);
        }
        trace.SetColorMode(mode);
        trace.DrawWaveform(&dc);
        Block(i).SetVisible(1);
    }
}

// Returns which scales the text block shows: 0 for CH1, 1 for CH2, 2 for both, 3 for a spectrum
// and -1 for none. The texts are replaced only while live, so a stopped sheet keeps those chosen
// in the boxes or loaded from a file.
int CYTSheetView::UpdateScaleTexts() {
    const tagWaveformParam& p = m_wfmParam;
    const bool ch1 = m_WfmCH1.m_bEnable != 0;
    const bool ch2 = m_WfmCH2.m_bEnable != 0;
    const bool live = m_bLive != 0;
    unsigned count = 0;
    int flag = -1;
    if (ch1 || ch2) {
        for (unsigned channel = 0; channel < 2; ++channel) {
            if ((channel == 0 ? ch1 : ch2) && live) {
                m_Param.SetVoltScale(channel, p.strVoltDiv[channel]);
                m_Param.SetTimeScale(channel, p.strWinTimeBase);
            }
        }
        count = ch1 && ch2 ? 2 : 1;
        flag = ch1 && ch2 ? 2 : ch1 ? 0 : 1;
    } else if (m_WfmMath.m_bEnable != 0 && p.nMathMode == kFftMode) {
        if (live) {
            m_Param.SetDbScale(p.strFFTdBDiv);
            m_Param.SetFrequency(p.strFFTHzDiv);
        }
        count = 1;
        flag = 3;
    }
    m_Param.SetParamCount(count);
    m_Param.SetShowFlag(flag);
    return flag;
}

void CYTSheetView::SelectChannelScales(int channel) {
    const tagWaveformParam& p = m_wfmParam;
    SelectCombo(m_frame.m_pTimeCombo, p.nWinTimeBaseIndex);
    m_frame.SetVoltBaseParam(p.nProbeFactor[channel]);
    QComboBox* volts = m_frame.m_pVoltCombo;
    if (volts != nullptr) {
        // The custom entry is the last one in the box, so a fine setting selects count - 1.
        SelectCombo(volts, p.nVoltFine[channel] != 0 ? volts->count() - 1 : p.nVoltIndex[channel]);
    }
}

// The trace is passed apart from the channel because Math takes over the scales of a channel.
void CYTSheetView::SetChannelReference(int channel, CDSOWaveform& trace) {
    const tagWaveformParam& p = m_wfmParam;
    trace.SetPreHzScale(p.fTrigTimeBase);
    trace.SetOldHzScale(p.fTrigTimeBase);
    trace.SetPreVtScale(static_cast<float>(p.llVoltDiv[channel]));
    trace.SetOldVtScale(static_cast<float>(p.llVoltDiv[channel]));
}

void CYTSheetView::UpdateScaleBoxes() {
    const tagWaveformParam& p = m_wfmParam;
    const bool live = m_bLive != 0;
    for (int channel = 0; channel < 2; ++channel) {
        if (Block(channel).GetBlockEnable() == 0 || !Drawable(channel)) {
            continue;
        }
        if (live) {
            SelectChannelScales(channel);
            SetChannelReference(channel, Trace(channel));
            // Math is worked out from the channels, so it follows the scales of the current one.
            SetChannelReference(channel, m_WfmMath);
        }
        // The first enabled and drawn channel settles the matter. A stopped sheet gets here
        // without touching the boxes, so the user's choice in them stays.
        return;
    }
    if (m_Block3.GetBlockEnable() == 0 || !Drawable(2) || !live) {
        return;
    }
    if (p.nMathMode == kFftMode) {
        SelectCombo(m_frame.m_pVoltCombo, p.nFFTdBIndex);
        SelectCombo(m_frame.m_pTimeCombo, kFftFrequencyBase - p.nWinTimeBaseIndex);
        SetFrequencyScales(m_WfmMath, p.fFFTHzDiv);
        m_WfmMath.SetPreVtScale(static_cast<float>(p.nFFTdBDiv));
        m_WfmMath.SetOldVtScale(static_cast<float>(p.nFFTdBDiv));
    } else {
        // CH2 gives the scales only when it is enabled and CH1 is not.
        const int channel = m_WfmCH1.m_bEnable == 0 && m_WfmCH2.m_bEnable != 0 ? 1 : 0;
        SelectChannelScales(channel);
        SetChannelReference(channel, m_WfmMath);
    }
}

void CYTSheetView::OnScaleBoxChosen() {
    // While live the instrument sets the scales, so a choice is ignored.
    if (m_bLive != 0) {
        return;
    }
    const CString volts = ComboText(m_frame.m_pVoltCombo);
    const CString time = ComboText(m_frame.m_pTimeCombo);
    for (int channel = 0; channel < 2; ++channel) {
        if (Block(channel).GetBlockEnable() != 0 && Drawable(channel)) {
            // The chosen texts are stored before FollowScales rescales by them. Only the current
            // trace is changed; the others keep their scales.
            m_Param.SetTimeScale(static_cast<unsigned>(channel), time);
            m_Param.SetVoltScale(static_cast<unsigned>(channel), volts);
            m_mouse.FollowScales();
            Invalidate();
            return;
        }
    }
    if (m_Block3.GetBlockEnable() != 0 && Drawable(2)) {
        m_Param.SetDbScale(volts);
        m_Param.SetFrequency(time);
        m_mouse.FollowScales();
        Invalidate();
    }
}

void CYTSheetView::DrawBlocks(CDC& dc) {
    const auto mode = static_cast<COLOR_MODE>(m_nColorMode == 1 ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        if (!Drawable(i)) {
            continue;
        }
        CDSOMoveBlock& block = Block(i);
        block.SetBlockID(static_cast<unsigned>(i + 1));
        block.SetZoomScale(m_fZoom);
        // The handle is put at the trace's pivot at each paint, so moving a trace needs no
        // separate step for its handle.
        block.SetBlockCenter(Trace(i).GetPivot());
        block.SetColorMode(mode);
        block.DrawBlock(&dc);
    }
}

int CYTSheetView::EnabledBlock() {
    for (int i = 0; i < 3; ++i) {
        if (Block(i).GetBlockEnable() != 0) {
            return i;
        }
    }
    return -1;
}

// If the enabled block's trace is hidden, passes the handle on and returns the new block's index;
// -1 means nothing changed. With Math hidden the order is CH1, then CH2.
int CYTSheetView::RepairEnabledBlock() {
    const auto shown = [this](int i) { return g_wfmShow[i] != 0 && Trace(i).GetWfmShow() != 0; };
    // For each block, the two to fall back on, in order.
    constexpr int kFallback[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        if (Block(i).GetBlockEnable() == 0) {
            continue;
        }
        if (shown(i)) {
            return -1;
        }
        Block(i).SetBlockEnable(0);
        const int first = kFallback[i][0];
        // The second choice is taken without a test, so even with all traces hidden one block
        // stays enabled.
        const int next = shown(first) ? first : kFallback[i][1];
        Block(next).SetBlockEnable(1);
        return next;
    }
    return -1;
}

// m_mouse is told only when the handle has really moved to another trace.
void CYTSheetView::HandOnHiddenBlock() {
    if (const int block = RepairEnabledBlock(); block >= 0) {
        m_mouse.TakeBlock(block);
    }
}

void CYTSheetView::ShowChosenTraces() {
    m_bShowChanged = true;
    // A hidden sheet just keeps the flag; BringTracesUpToDate does the work once it is shown.
    if (!IsShown()) {
        m_shownWatch.Arm();
        return;
    }
    // With a new record waiting, the rebuild at the next paint applies the switches too, so doing
    // it here would be double work.
    if (!m_bTracesStale) {
        TakeChosenTraces();
    }
    Invalidate();
}

void CYTSheetView::TakeChosenTraces() {
    m_bShowChanged = false;
    // Remembered because two steps below can move the handle: building Math may enable its block,
    // and the repair may pass it on. Comparing before and after catches both and tells m_mouse
    // once.
    const int before = EnabledBlock();
    if (!AddShownAgainPoints()) {
        ShowMemoryError();
    }
    RepairEnabledBlock();
    if (const int block = EnabledBlock(); block != before && block >= 0) {
        m_mouse.TakeBlock(block);
    }
    m_bSceneStale = true;
}

bool CYTSheetView::AddShownAgainPoints() {
    // The channel scales are taken with the points of either channel.
    const bool channelScales = !m_bUnbuilt[0] || !m_bUnbuilt[1];
    try {
        for (int channel = 0; channel < 2; ++channel) {
            if (m_bUnbuilt[channel] && IsOn(channel)) {
                AddChannelPoints(channel);
                Trace(channel).ResetDisplacement();
                // Cleared only after the points are in, so a channel that failed for lack of
                // memory is tried again at the next change.
                m_bUnbuilt[channel] = false;
            }
        }
    } catch (const std::exception&) {
        return false;
    }
    // The scales are taken here only if no channel had been built before and one has been now;
    // otherwise the rebuild has already done it.
    if (!channelScales && (!m_bUnbuilt[0] || !m_bUnbuilt[1])) {
        UpdateChannelScales();
    }
    // Comes after the channels, as in RebuildTraces, because Math takes its scales from the
    // current channel.
    if (m_bUnbuilt[2] && IsOn(2)) {
        BuildMathTrace();
        m_bUnbuilt[2] = false;
    }
    return true;
}

void CYTSheetView::DrawRail(CDC& dc) {
    m_Rail.SetBgColor(m_Graticule.GetBgColor());
    m_Rail.SetFrameColor(m_Graticule.GetGtColor());
    for (int n = 0; n < 3; ++n) {
        if (Block(n).GetBlockEnable() == 0) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            // The focus follows the enabled block, so that exactly the trace on the rail has it.
            Trace(i).SetWfmFocus(i == n ? 1 : 0);
        }
        CDSOWaveform& trace = Trace(n);
        m_Rail.SetRailID(static_cast<unsigned>(n + 1));
        m_Rail.SetRailColor(Block(n).GetBlockColor());
        m_Rail.SetRailStart(trace.GetWfmStart());
        m_Rail.SetRailEnd(trace.GetWfmEnd());
        // A spectrum has no trigger time, so its mark is put at the start of the trace.
        if (n < 2 || m_wfmParam.nMathMode < kFftMode) {
            m_Rail.SetRailTrig(trace.GetWfmTrig());
        } else if (m_wfmParam.nMathMode == kFftMode) {
            m_Rail.SetRailTrig(trace.GetWfmStart());
        }
        break;
    }
    m_Rail.SetZoomScale(m_fZoom);
    m_Rail.SetColorMode(static_cast<COLOR_MODE>(m_nColorMode == 1 ? 1 : 0));
    m_Rail.DrawRail(&dc);
}

void CYTSheetView::ShowStatus() {
    CPaneStatusBar* status = m_frame.GetStatusBar();
    if (status == nullptr) {
        return;
    }
    const unsigned language = Language();
    status->SetPaneText(1, "0%");
    status->SetPaneText(2, szStatus[m_bLive != 0 ? 1 : 0][language]);
    status->SetPaneText(3, szColor[m_nColorMode == 1 ? 1 : 0][language]);
    status->SetPaneText(
        4, szStyle[m_WfmCH1.GetDisplayStyle() == WFM_DISPLAY_VECTORS ? 1 : 0][language]);
}

void CYTSheetView::Invalidate() {
    viewport()->update();
}

// Zoom and scrolling ---------------------------------------------------------------------

void CYTSheetView::RecalcScrollSizes() {
    const QSize client = ClientSize();
    const SheetSize size{client.width(), client.height()};
    const SheetSize scene = ScrollSize(size, m_fZoom);
    m_bPanPossible = PanPossible(size, m_fZoom) ? 1 : 0;
    // Pan mode ends when the whole scene fits, since there is nothing left to move.
    if (m_bPanPossible == 0) {
        m_bPanMode = 0;
    }
    m_scroll.SetScrollSizes(QSize(scene.cx, scene.cy), client);
}

void CYTSheetView::ShowZoomText() {
    if (m_frame.m_pZoomCombo != nullptr) {
        m_frame.m_pZoomCombo->setEditText(ToQt(ZoomText(m_fZoom)));
    }
}

void CYTSheetView::CenterOnZoomPoint() {
    m_scroll.CenterOnPoint(
        QPoint(static_cast<int>(m_ptZoomCenter.x), static_cast<int>(m_ptZoomCenter.y)),
        ClientSize());
}

void CYTSheetView::ZoomTo(float from, float to) {
    m_fZoom = to;
    ShowZoomText();
    Invalidate();
    // The scroll range must fit the new step before the view is centred, or the old range would
    // limit the position.
    RecalcScrollSizes();
    // The centre is kept in scene pixels, which change with the step, so it is converted from the
    // old step to the new one.
    const SheetSize centre = ZoomCentre(
        {static_cast<int>(m_ptZoomCenter.x), static_cast<int>(m_ptZoomCenter.y)}, from, to);
    m_ptZoomCenter = CPoint(centre.cx, centre.cy);
    CenterOnZoomPoint();
}

void CYTSheetView::OnZoomIn() {
    ZoomTo(m_fZoom, ZoomInStep(m_fZoom));
}

void CYTSheetView::OnZoomOut() {
    // The step to go down from may differ from the present one, so the centre is converted from
    // that base too.
    const float from = ZoomOutBase(m_fZoom);
    ZoomTo(from, from - 1);
}

void CYTSheetView::OnZoomFit() {
    const QSize client = ClientSize();
    m_fZoom = ZoomFitStep({client.width(), client.height()});
    ShowZoomText();
    Invalidate();
    RecalcScrollSizes();
    // The centre is set outright and not converted, so an earlier pan or zoom does not shift the
    // fitted sheet: step 8 gives (400, 320).
    m_ptZoomCenter =
        CPoint(static_cast<long>(kFitCentreX * m_fZoom), static_cast<long>(kFitCentreY * m_fZoom));
    CenterOnZoomPoint();
}

void CYTSheetView::resizeEvent(QResizeEvent* event) {
    RecalcScrollSizes();
    QAbstractScrollArea::resizeEvent(event);
}

void CYTSheetView::wheelEvent(QWheelEvent* event) {
    // Accepted and dropped, so the wheel neither scrolls the sheet nor reaches the window around
    // it.
    event->accept();
}

// Trace scales for the frame ---------------------------------------------------------------

IScaledTrace* CYTSheetView::EnabledTrace() {
    // Returns the scale access of the current trace, CH1 first, or null when no block is enabled.
    // The object belongs to this view, so the caller must not keep it longer.
    if (m_Block1.GetBlockEnable() != 0) {
        return &m_scaleCH1;
    }
    if (m_Block2.GetBlockEnable() != 0) {
        return &m_scaleCH2;
    }
    if (m_Block3.GetBlockEnable() != 0) {
        return &m_scaleMath;
    }
    return nullptr;
}

void CYTSheetView::SetCursorsHzRatio(float ratio) {
    m_Cursor1.SetHzRatio(ratio);
    m_Cursor2.SetHzRatio(ratio);
}

void CYTSheetView::SetCursorsVtRatio(float ratio, int y) {
    m_Cursor1.SetVtRatio(ratio, y);
    m_Cursor2.SetVtRatio(ratio, y);
}

// Commands, messages and keys --------------------------------------------------------------

bool CYTSheetView::OnCommand(unsigned int id) {
    // The helpers' commands are tried first. Returning false means the command is not the sheet's,
    // so it can be offered to the next target, such as the frame.
    if (OnOutputCommand(id)) {
        return true;
    }
    switch (static_cast<int>(id)) {
    case ID_ZOOM_IN:
        OnZoomIn();
        return true;
    case ID_ZOOM_OUT:
        OnZoomOut();
        return true;
    case ID_ZOOM_FIT:
        OnZoomFit();
        return true;
    case ID_FILE_CLOSE:
        OnFileClose();
        return true;
    case ID_FILE_SAVE:
        OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    default:
        return false;
    }
}

bool CYTSheetView::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    // Must name the same commands as OnCommand: the context menu greys an entry that no target
    // answers for here.
    if (OnUpdateOutputCommand(id, ui)) {
        return true;
    }
    switch (static_cast<int>(id)) {
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT:
    case ID_ZOOM_FIT:
    case ID_FILE_CLOSE:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        ui.Enable();
        return true;
    default:
        return false;
    }
}

void CYTSheetView::OnFileClose() {
    m_frame.close();
}

bool CYTSheetView::event(QEvent* event) {
    // Posted window messages are picked out first; the rest goes on to Qt.
    return DispatchWindowMessage(event) || QAbstractScrollArea::event(event);
}

void CYTSheetView::OnWindowMessage(unsigned int message, std::uintptr_t, std::intptr_t) {
    if (message == WM_WAVE_NEWDATA) {
        OnWaveDataReady();
    } else if (message == WM_PAINT) {
        // Used as the request to show changed trace switches; Qt's own painting comes through
        // paintEvent.
        ShowChosenTraces();
    }
}

void CYTSheetView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Takes the focus back from the frame's boxes, so that keys reach the sheet again.
        setFocus();
        event->accept();
        return;
    case Qt::Key_F:
        // The key is used up even without Ctrl, so a plain F does nothing further.
        event->accept();
        if ((event->modifiers() & Qt::ControlModifier) != 0) {
            ::RouteCommand({this, &m_frame}, ID_VIEW_FULL_SCREEN);
        }
        return;
    default:
        // Keys do not scroll the sheet.
        QWidget::keyPressEvent(event);
    }
}

void CYTSheetView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened by the keyboard has no useful mouse position, so it appears near the sheet's
    // upper left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->mapToGlobal(QPoint(5, 5))
                          : event->globalPos();
    QMenu& menu = ContextMenu();
    for (QAction* action : menu.actions()) {
        CCmdUI ui(action->objectName().toUInt());
        // The menu is kept between uses, so its entries are enabled or greyed each time it opens,
        // by asking the sheet and then the frame. An entry nobody answers for is greyed.
        action->setEnabled(RouteUpdateCommand({this, &m_frame}, ui.m_nID, ui) && ui.IsEnabled());
    }
    menu.popup(at);
    event->accept();
}

QMenu& CYTSheetView::ContextMenu() {
    // Built at the first use and kept; the sheet is its parent and deletes it. If no layout is
    // found the menu stays empty.
    if (m_pContextMenu != nullptr) {
        return *m_pContextMenu;
    }
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->setObjectName(QString::number(IDR_SHEET_CONTEXT_MENU));
    if (const MenuLayout* layout = FindMenuLayout(IDR_SHEET_CONTEXT_MENU); layout != nullptr) {
        for (const MenuLayoutItem& item : layout->popups.front().items) {
            const auto id = static_cast<unsigned int>(item.commandId);
            QAction* action = m_pContextMenu->addAction(
                ToQt(m_resources.MenuText(IDR_SHEET_CONTEXT_MENU, item.commandId)));
            action->setObjectName(QString::number(id));
            // The id is captured by value, since the loop variable is gone when the entry is
            // chosen.
            connect(action, &QAction::triggered, this, [this, id] { SendMenuCommand(id); });
        }
    }
    return *m_pContextMenu;
}

void CYTSheetView::SendMenuCommand(unsigned int id) {
    // With a main frame the command takes its way through that window; without one the sheet and
    // its own frame are tried directly.
    if (m_pHost != nullptr) {
        m_pHost->ExecuteCommand(id);
    } else {
        ::RouteCommand({this, &m_frame}, id);
    }
}

// Interaction, export, printing and Properties ---------------------------------------------

bool CYTSheetView::OnOutputCommand(unsigned int id) {
    switch (static_cast<int>(id)) {
    case ID_FILE_EXPORT:
        m_export.OnExport();
        return true;
    case ID_VIEW_PROPERTIES:
        OnProperties();
        return true;
    case ID_FILE_PRINT:
        m_printer.OnFilePrint();
        return true;
    case ID_FILE_PRINT_PREVIEW:
        m_printer.OnFilePrintPreview();
        return true;
    case ID_FILE_PRINT_BW:
        m_printer.OnPrintBW();
        return true;
    default:
        // Whatever is not listed is offered to the mouse tools, whose answer decides whether the
        // command counts as handled.
        return m_mouse.OnCommand(id);
    }
}

bool CYTSheetView::OnUpdateOutputCommand(unsigned int id, CCmdUI& ui) {
    switch (static_cast<int>(id)) {
    case ID_FILE_EXPORT:
    case ID_VIEW_PROPERTIES:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
        ui.Enable();
        return true;
    case ID_FILE_PRINT_BW:
        ui.Enable();
        ui.SetCheck(m_printer.m_bPrintBW);
        return true;
    default:
        return m_mouse.OnUpdateCommand(id, ui);
    }
}

void CYTSheetView::OnProperties() {
    CWfmPropertiesDlg dialog(m_resources);
    // Must be set before FillFromView, which reads through this pointer.
    dialog.m_pView = this;
    dialog.FillFromView();
    if (dialog.DoModal() == ::IDOK) {
        dialog.ApplyToView();
    }
}

void CYTSheetView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_mouse.OnLButtonDown(event->position().toPoint());
    }
    event->accept();
}

void CYTSheetView::mouseMoveEvent(QMouseEvent* event) {
    // Moves are passed on with or without a button held; only press and release are limited to the
    // left button.
    m_mouse.OnMouseMove(event->position().toPoint());
    event->accept();
}

void CYTSheetView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_mouse.OnLButtonUp(event->position().toPoint());
    }
    event->accept();
}

void CYTSheetView::keyReleaseEvent(QKeyEvent* event) {
    // A key held down sends repeated releases; only the real one is passed on.
    if (!event->isAutoRepeat()) {
        m_mouse.OnKeyUp(event->key());
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}
