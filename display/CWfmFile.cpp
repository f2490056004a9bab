/*
 * Writes a sheet to a waveform file and brings one back, either into an existing sheet or into a
 * new window. Store and Load walk the same sequence of fields, and both leave the drawing objects
 * to ForEachObject, so a change to one side needs the same change on the other. Load fills a
 * separate CWfmFile and checks its values before ApplyTo touches the sheet. ApplyTo then hands
 * over settings and objects, refills the scale boxes from them and finally places the window.
 */
#include "display/CWfmFile.h"

#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/frame/IMainFrameHost.h"
#include "framework/resources/ResourceIds.h"
#include "libs/graph/GraphRecord.h"
#include "platform/CArchiveException.h"
#include "platform/FileBytes.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Pairs of label and pattern, separated by bars.
constexpr const char* kSaveFilter = "Wfm File(*.wfm)|*.wfm|All Files(*.*)|*.*|";
constexpr const char* kInitialName = "*.wfm";
constexpr const char* kExtension = ".wfm";

// Show commands of a window placement.
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
// The highest show command that Load accepts. Accepted commands without a case of their own in
// Place show the window normally.
constexpr int SW_MAX = 11;

// The last time/div (or frequency/div) choice.
constexpr int kLastTimeIndex =
    static_cast<int>(std::tuple_size_v<std::remove_cvref_t<decltype(strHzParam[0])>>) - 1;
// Rows of strVtParam with the volts/div steps of the probe factors 1 to 1000.
constexpr int kFirstVoltRow = 3;
// With the first row at 3, the rows used are 3 to 6.
constexpr int kVoltRows = 4;
// The largest volts/div in millivolts whose microvolts fit in 64 bits.
constexpr double kMaxVoltsMv = 9.0e12;
// The volts/div index of a fine setting below the first step.
constexpr int kBelowFirstVoltIndex = -1;
// The probe factors: 0 before the instrument's settings first arrived, then 1 to 1000.
constexpr int kProbeFactors[] = {0, 1, 10, 100, 1000};

// The order must match the rows of kWfmMessages, since the id is the row index. MSG_COUNT stays
// last; the static_assert compares the number of rows with it, but cannot notice swapped rows.
enum WfmMessageId { MSG_UNREADABLE, MSG_DAMAGED, MSG_WRITE_FAILED, MSG_COUNT };

// [message][language]: English, Chinese.
constexpr const char* kWfmMessages[][2] = {
    {"Cannot read the waveform file.", "无法读取波形文件。"},
    {"This is not a waveform file, or the file is damaged.", "这不是波形文件，或文件已损坏。"},
    {"Cannot write the waveform file.", "无法写入波形文件。"},
};
static_assert(std::size(kWfmMessages) == MSG_COUNT);

void ShowWfmMessage(WfmMessageId id) {
    CDialogService::Current().MessageBox(kWfmMessages[id][Language()], CString(), MB_OK);
}

// The order left, top, right, bottom is part of the file format; LoadRect reads the same one.
void StoreRect(CArchive& ar, const CRect& rc) {
    for (const int value : {rc.left, rc.top, rc.right, rc.bottom}) {
        graph::StoreCoordinate(ar, value);
    }
}

CRect LoadRect(CArchive& ar) {
    CRect rc;
    for (int* value : {&rc.left, &rc.top, &rc.right, &rc.bottom}) {
        *value = static_cast<int>(graph::LoadCoordinate(ar));
    }
    return rc;
}

// Writes 32 bits per value, the width that LoadInt and graph::LoadInt are used to read back.
void StoreInts(CArchive& ar, std::initializer_list<int> values) {
    for (const int value : values) {
        ar << static_cast<std::int32_t>(value);
    }
}

// Takes the number as it stands, for fields without a range check; fields that serve as table
// indexes go through graph::LoadInt with bounds.
int LoadInt(CArchive& ar) {
    std::int32_t value = 0;
    ar >> value;
    return value;
}

short LoadShort(CArchive& ar) {
    std::int16_t value = 0;
    ar >> value;
    return value;
}

// A volts/div in millivolts, as microvolts. A fine setting below the first step can make
// it negative.
std::int64_t LoadVoltDiv(CArchive& ar) {
    const float millivolts = graph::LoadScale(ar);
    // Must be tested before the cast below, because converting a floating value that does not fit
    // the integer type is undefined. The absolute value covers negative settings too.
    if (std::abs(millivolts) > kMaxVoltsMv) {
        graph::ThrowDamaged("volts/div outside its range");
    }
    return static_cast<std::int64_t>(static_cast<double>(millivolts) * 1000.0);
}

int LoadProbeFactor(CArchive& ar) {
    const int factor = LoadInt(ar);
    if (std::find(std::begin(kProbeFactors), std::end(kProbeFactors), factor) ==
        std::end(kProbeFactors)) {
        // An unlisted factor counts as damage; 5, for example, ends the load here.
        graph::ThrowDamaged("probe factor other than 0, 1, 10, 100 or 1000");
    }
    return factor;
}

// A trace's scale indexes must name choices of the scale boxes, or, for volts/div, the
// step below the first one (a fine setting there).
void CheckScaleIndexes(const CDSOWaveform& trace) {
    const int volts = trace.GetVtScaleIndex();
    const int time = trace.GetHzScaleIndex();
    if (volts < kBelowFirstVoltIndex || volts > CYTSheetView::kCustomVoltIndex || time < 0 ||
        time > kLastTimeIndex) {
        graph::ThrowDamaged("trace scale index outside its table");
    }
}

// A count of table entries, kept within the table's size.
std::size_t Bounded(int count, std::size_t size) {
    // The negative case is removed before the conversion, which would otherwise turn -1 into a
    // huge count. With a table of 10 entries, -1 gives 0, 7 gives 7 and 12 gives 10.
    return std::min(static_cast<std::size_t>(std::max(count, 0)), size);
}

void FillCombo(QComboBox* combo, std::span<const CString> texts) {
    // A frame may have no such box; then there is nothing to fill.
    if (combo == nullptr) {
        return;
    }
    combo->clear();
    for (const CString& text : texts) {
        combo->addItem(QString::fromUtf8(text.GetString()));
    }
}

// Selects index, or nothing when the box has no such entry.
void SelectCombo(QComboBox* combo, int index) {
    if (combo != nullptr) {
        // The valid positions end at count - 1: in a box of 12 entries, 11 is selected, while 12
        // becomes -1, which Qt takes as no selection.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

} // namespace

// The order of these calls is the order of the objects in the file, so moving, adding or removing
// one changes the format. It is a template because the sheet (when storing) and the CWfmFile (when
// loading) are different types with members of the same names.
template <typename Owner, typename Action>
void CWfmFile::ForEachObject(Owner& owner, Action action) {
    action(owner.m_Graticule);
    action(owner.m_WfmCH1);
    action(owner.m_WfmCH2);
    action(owner.m_WfmMath);
    action(owner.m_Block1);
    action(owner.m_Block2);
    action(owner.m_Block3);
    action(owner.m_Rail);
    action(owner.m_Cursor1);
    action(owner.m_Cursor2);
    action(owner.m_Info);
    action(owner.m_Param);
}

// Storing --------------------------------------------------------------------------------

void CWfmFile::Store(CYTSheetView& view, CArchive& ar) {
    ar.WriteClass(kClassName, kSchema);
    ar << static_cast<std::int32_t>(view.m_nColorMode) << view.m_fZoom;
    graph::StorePoint(ar, view.m_ptZoomCenter);
    const QPoint scroll = view.m_scroll.GetScrollPosition();
    graph::StorePoint(ar, CPoint(scroll.x(), scroll.y()));
    // Stored with its corner at 0, 0: the size is what Place needs to find the middle of the
    // stored view.
    const QSize client = view.ClientSize();
    StoreRect(ar, CRect(0, 0, client.width(), client.height()));
    const CChildFrame& frame = view.m_frame;
    // The geometry does not count the space taken by the host's work bar and tool bar, so their
    // edges are added. Without a host it is stored unshifted.
    QRect placed = frame.geometry();
    if (view.m_pHost != nullptr) {
        placed.translate(view.m_pHost->GetWorkBarRight(), view.m_pHost->GetToolBarBottom());
    }
    // Right and bottom are computed because QRect::right() is one less than left plus width: left
    // 10 and width 200 store 210, not 209.
    StoreRect(ar, CRect(placed.left(), placed.top(), placed.left() + placed.width(),
                        placed.top() + placed.height()));
    // Maximised is tested first, so it wins if a frame reports both states.
    ar << static_cast<std::int32_t>(frame.isMaximized()   ? SW_SHOWMAXIMIZED
                                    : frame.isMinimized() ? SW_SHOWMINIMIZED
                                                          : SW_SHOWNORMAL);
    StoreSettings(view.m_wfmParam, ar);
    ForEachObject(view, [&ar](auto& object) { object.Serialize(ar); });
}

// The order and width of these writes are the file format. LoadSettings has to mirror them, and
// CopyRecordedSettings has to carry over any field added here.
void CWfmFile::StoreSettings(const tagWaveformParam& p, CArchive& ar) {
    for (const std::int64_t volts : p.llVoltDiv) {
        // Microvolts become millivolts, 2500 being stored as 2.5; LoadVoltDiv multiplies by 1000
        // again.
        ar << static_cast<float>(static_cast<double>(volts) / 1000.0);
    }
    ar << static_cast<std::int16_t>(p.sZeroLevel[0]) << static_cast<std::int16_t>(p.sZeroLevel[1]);
    ar << p.strVoltDiv[0] << p.strVoltDiv[1];
    ar << static_cast<std::int32_t>(p.nTrigTimePos) << p.fTrigTime << p.fTimeDiv;
    ar << p.strWinTimeBase;
    StoreInts(ar, {p.nFFTdBIndex, p.nFFTdBDiv});
    ar << p.strFFTdBDiv << p.fFFTHzDiv << p.strFFTHzDiv;
    ar << static_cast<std::int16_t>(p.sTrigLevel);
    // Eleven values in the order in which LoadSettings reads them, from the volts/div indexes to
    // the display format.
    StoreInts(ar, {p.nVoltIndex[0], p.nVoltIndex[1], p.nTimeBaseIndex, p.nMathMode,
                   p.nProbeFactor[0], p.nProbeFactor[1], p.nProbeIndex[0], p.nProbeIndex[1],
                   p.nVoltFine[0], p.nVoltFine[1], p.nDisplayFormat});
}

// Loading --------------------------------------------------------------------------------

void CWfmFile::Load(CArchive& ar) {
    // The schema is kept until ApplyTo publishes it in g_nSchema, so a file that fails to load
    // does not change the global.
    m_nSchema = ar.ReadClass(kClassName);
    m_nColorMode = graph::LoadInt(ar, 0, 1);
    ar >> m_fZoom;
    // Written as a negated range test so that NaN is rejected as well: comparisons with NaN are
    // false, and a plain test for too small or too large would let it pass.
    if (!(m_fZoom >= graph::kMinZoomStep && m_fZoom <= graph::kMaxZoomStep)) {
        graph::ThrowDamaged("zoom step outside 1 to 36");
    }
    m_ptZoomCenter = graph::LoadPoint(ar);
    m_placement.scroll = graph::LoadPoint(ar);
    m_placement.client = LoadRect(ar);
    m_placement.frame = LoadRect(ar);
    m_placement.showCommand = graph::LoadInt(ar, 0, SW_MAX);
    LoadSettings(ar);
    ForEachObject(*this, [&ar](auto& object) { object.Serialize(ar); });
    // The indexes come out of the objects' own Serialize, so they can be checked only after the
    // objects have been read.
    for (const CDSOWaveform* trace : {&m_WfmCH1, &m_WfmCH2, &m_WfmMath}) {
        CheckScaleIndexes(*trace);
    }
}

// Reads the fields in the order of StoreSettings; a skipped or swapped read would shift everything
// after it. Numbers that later select a table row or a box entry are range-checked here.
void CWfmFile::LoadSettings(CArchive& ar) {
    tagWaveformParam& p = m_param;
    for (std::int64_t& volts : p.llVoltDiv) {
        volts = LoadVoltDiv(ar);
    }
    p.sZeroLevel[0] = LoadShort(ar);
    p.sZeroLevel[1] = LoadShort(ar);
    ar >> p.strVoltDiv[0] >> p.strVoltDiv[1];
    p.nTrigTimePos = LoadInt(ar);
    p.fTrigTime = graph::LoadScale(ar);
    p.fTimeDiv = graph::LoadScale(ar);
    ar >> p.strWinTimeBase;
    // The last valid index is one less than the number of dB steps in the table.
    p.nFFTdBIndex = graph::LoadInt(ar, 0, static_cast<int>(std::size(strDbParam)) - 1);
    p.nFFTdBDiv = LoadInt(ar);
    ar >> p.strFFTdBDiv;
    ar >> p.fFFTHzDiv;
    ar >> p.strFFTHzDiv;
    p.sTrigLevel = LoadShort(ar);
    for (int& index : p.nVoltIndex) {
        index = graph::LoadInt(ar, kBelowFirstVoltIndex, CYTSheetView::kCustomVoltIndex);
    }
    p.nTimeBaseIndex = graph::LoadInt(ar, 0, kLastTimeIndex);
    p.nMathMode = LoadInt(ar);
    for (int& factor : p.nProbeFactor) {
        factor = LoadProbeFactor(ar);
    }
    for (int& row : p.nProbeIndex) {
        // Accepts 0 to 3. ShowChannelScales adds kFirstVoltRow to it and indexes strVtParam with
        // the sum, so this check keeps that access within rows 3 to 6.
        row = graph::LoadInt(ar, 0, kVoltRows - 1);
    }
    p.nVoltFine[0] = LoadInt(ar);
    p.nVoltFine[1] = LoadInt(ar);
    p.nDisplayFormat = LoadInt(ar);
}

// Copies field by field instead of assigning the whole structure, so that settings the file does
// not hold, such as strRunState, keep the sheet's own values.
void CWfmFile::CopyRecordedSettings(const tagWaveformParam& from, tagWaveformParam& to) {
    for (int c = 0; c < 2; ++c) {
        to.llVoltDiv[c] = from.llVoltDiv[c];
        to.sZeroLevel[c] = from.sZeroLevel[c];
        to.strVoltDiv[c] = from.strVoltDiv[c];
        to.nVoltIndex[c] = from.nVoltIndex[c];
        to.nProbeFactor[c] = from.nProbeFactor[c];
        to.nProbeIndex[c] = from.nProbeIndex[c];
        to.nVoltFine[c] = from.nVoltFine[c];
    }
    to.nTrigTimePos = from.nTrigTimePos;
    to.fTrigTime = from.fTrigTime;
    to.fTimeDiv = from.fTimeDiv;
    to.strWinTimeBase = from.strWinTimeBase;
    to.nFFTdBIndex = from.nFFTdBIndex;
    to.nFFTdBDiv = from.nFFTdBDiv;
    to.strFFTdBDiv = from.strFFTdBDiv;
    to.fFFTHzDiv = from.fFFTHzDiv;
    to.strFFTHzDiv = from.strFFTHzDiv;
    to.sTrigLevel = from.sTrigLevel;
    to.nTimeBaseIndex = from.nTimeBaseIndex;
    to.nMathMode = from.nMathMode;
    to.nDisplayFormat = from.nDisplayFormat;
}

// Showing --------------------------------------------------------------------------------

void CWfmFile::ApplyTo(CYTSheetView& view) {
    g_nSchema = m_nSchema;
    view.m_nColorMode = m_nColorMode;
    view.m_fZoom = m_fZoom;
    view.m_ptZoomCenter = m_ptZoomCenter;
    CopyRecordedSettings(m_param, view.m_wfmParam);
    view.m_Graticule = m_Graticule;
    // The traces are moved out, so a loaded CWfmFile can be applied once; the smaller objects
    // around them are copied.
    view.m_WfmCH1 = std::move(m_WfmCH1);
    view.m_WfmCH2 = std::move(m_WfmCH2);
    view.m_WfmMath = std::move(m_WfmMath);
    view.m_Block1 = m_Block1;
    view.m_Block2 = m_Block2;
    view.m_Block3 = m_Block3;
    view.m_Rail = m_Rail;
    view.m_Cursor1 = m_Cursor1;
    view.m_Cursor2 = m_Cursor2;
    view.m_Info = m_Info;
    view.m_Param = m_Param;
    // The run state is not among the settings in the file, so the loaded traces take the one the
    // sheet already has.
    for (CDSOWaveform* trace : {&view.m_WfmCH1, &view.m_WfmCH2, &view.m_WfmMath}) {
        trace->SetState(view.m_wfmParam.strRunState);
    }
    view.m_bUnbuilt = {};
    // Needs the settings and objects to be in the sheet already, since it reads them from there
    // and not from this object.
    RebuildScales(view);
    view.HandOnHiddenBlock();
    view.ShowZoomText();
    view.Invalidate();
    // A frame that is already in the MDI area can be placed at once. One fresh from CreateWindow
    // is not in it yet, so its placement waits for the event loop.
    if (view.m_frame.mdiArea() != nullptr) {
        Place(view, m_placement);
        return;
    }
    // The placement is captured by value because this object may be gone when the call runs. With
    // the view as context object, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        &view, [&view, placement = m_placement] { Place(view, placement); }, Qt::QueuedConnection);
}

void CWfmFile::RebuildScales(CYTSheetView& view) {
    const tagWaveformParam& p = view.m_wfmParam;
    const auto& times = strHzParam[1];
    // Filled with time steps for the channel cases; ShowSpectrumScales replaces them with
    // frequency steps.
    FillCombo(view.m_frame.m_pTimeCombo,
              std::span(times).first(Bounded(nHzParam[1], times.size())));
    // The first enabled block decides, CH1 before CH2 and both before the third one. If none is
    // enabled, the volts box stays as it is.
    if (view.m_Block1.GetBlockEnable() != 0 || view.m_Block2.GetBlockEnable() != 0) {
        ShowChannelScales(view, view.m_Block1.GetBlockEnable() != 0 ? 0 : 1);
    } else if (view.m_Block3.GetBlockEnable() != 0 && p.nMathMode == CYTSheetView::kFftMode) {
        ShowSpectrumScales(view);
    } else if (view.m_Block3.GetBlockEnable() != 0) {
        // Math other than the spectrum borrows a channel's steps: those of CH2 if it alone is
        // enabled, otherwise those of CH1.
        ShowChannelScales(view,
                          view.m_WfmCH1.m_bEnable == 0 && view.m_WfmCH2.m_bEnable != 0 ? 1 : 0);
    }
}

void CWfmFile::ShowChannelScales(CYTSheetView& view, int c) {
    const tagWaveformParam& p = view.m_wfmParam;
    CChildFrame& frame = view.m_frame;
    const CDSOWaveform& trace = view.Trace(c);
    // Probe index 2, for example, selects row 5.
    const int row = kFirstVoltRow + p.nProbeIndex[c];
    const auto& volts = strVtParam[static_cast<std::size_t>(row)];
    FillCombo(frame.m_pVoltCombo, std::span(volts).first(Bounded(nVtParam[row], volts.size())));
    const bool custom = trace.GetVtScaleIndex() == CYTSheetView::kCustomVoltIndex;
    // Comes after FillCombo, which clears the box, so that the custom scale is set on the freshly
    // filled one.
    if (custom) {
        frame.SetCustomVoltScale(c, static_cast<float>(p.llVoltDiv[c]), p.nVoltFine[c]);
    }
    frame.SetVoltBaseParam(p.nProbeFactor[c]);
    QComboBox* voltCombo = frame.m_pVoltCombo;
    if (voltCombo != nullptr) {
        // With a custom scale and a fine setting the last entry of the box is selected, as the
        // custom index is not used as a position there. Otherwise the trace's index is the
        // position, and -1 selects nothing.
        SelectCombo(voltCombo, custom && p.nVoltFine[c] != 0 ? voltCombo->count() - 1
                                                             : trace.GetVtScaleIndex());
    }
    SelectCombo(frame.m_pTimeCombo, trace.GetHzScaleIndex());
}

void CWfmFile::ShowSpectrumScales(CYTSheetView& view) {
    CChildFrame& frame = view.m_frame;
    const CDSOWaveform& math = view.m_WfmMath;
    // The domain is switched before the boxes are filled, so they receive dB and frequency steps
    // in the matching mode.
    frame.SetDomainMode(1);
    FillCombo(frame.m_pVoltCombo,
              std::span(strDbParam).first(Bounded(nDbParam[0], std::size(strDbParam))));
    SelectCombo(frame.m_pVoltCombo, math.GetVtScaleIndex());
    const auto& frequencies = strFqParam[1];
    FillCombo(frame.m_pTimeCombo,
              std::span(frequencies).first(Bounded(nFqParam[1], frequencies.size())));
    SelectCombo(frame.m_pTimeCombo, math.GetHzScaleIndex());
}

void CWfmFile::Place(CYTSheetView& view, const Placement& placement) {
    CChildFrame& frame = view.m_frame;
    CRect rc = placement.frame;
    frame.MoveToClientRect(rc);
    // Show commands 2, 6 and 7 all minimise. Commands without a case, 0 among them, fall to the
    // normal window.
    switch (placement.showCommand) {
    case SW_SHOWMAXIMIZED:
        frame.showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        frame.showMinimized();
        break;
    default:
        frame.showNormal();
        break;
    }
    // The view takes its new size now, so that the scroll ranges are those of the frame's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    view.RecalcScrollSizes();
    // The stored view comes back where it was; the zoom centre stays the stored one.
    const CRect& client = placement.client;
    // Scrolls by the middle of the stored view and not by its corner, so that a window of another
    // size still shows the same centre. A scroll position of 100, 50 with a client area of 800 by
    // 600 gives the point 500, 350.
    view.m_scroll.CenterOnPoint(
        QPoint(static_cast<int>(placement.scroll.x + (client.left + client.right) / 2),
               static_cast<int>(placement.scroll.y + (client.top + client.bottom) / 2)),
        view.ClientSize());
}

std::unique_ptr<QWidget> CWfmFile::CreateWindow(const CResourceLibrary& resources,
                                                CLinkControl& views, IMainFrameHost* host,
                                                const CString& title) {
    auto frame = std::make_unique<CChildFrame>(resources, ResourceIds::IDR_YT_SHEET, host);
    auto view = std::make_unique<CYTSheetView>(*frame, views, host, resources);
    // Taken before the move below, after which the view belongs to the frame and the local pointer
    // is null.
    CYTSheetView& sheet = *view;
    frame->SetView(std::move(view));
    // Runs before ApplyTo, so that the loaded settings and objects go into a sheet whose initial
    // set-up is done and are not followed by it.
    sheet.OnInitialUpdate();
    sheet.GetDocument().SetTitle(title);
    // The frame has not been handed to the caller yet, so the window is normally placed later,
    // through the queued call in ApplyTo.
    ApplyTo(sheet);
    return frame;
}

// Files ----------------------------------------------------------------------------------

bool CWfmFile::Open(CYTSheetView& view, const CString& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path.str(), kReadLimit);
    if (!bytes) {
        ShowWfmMessage(MSG_UNREADABLE);
        return false;
    }
    // Loading into a separate object leaves the sheet untouched when the file turns out to be
    // damaged halfway.
    CWfmFile file;
    try {
        CArchive ar(*bytes);
        file.Load(ar);
        // Bytes left over after the last object mean that the content does not match the format,
        // so the file is refused even though all fields could be read.
        if (ar.GetRemaining() != 0) {
            ShowWfmMessage(MSG_DAMAGED);
            return false;
        }
    } catch (const CArchiveException&) {
        ShowWfmMessage(MSG_DAMAGED);
        return false;
    }
    file.ApplyTo(view);
    // Set after success, so a failed open keeps the former path. A later Save without askName
    // writes to this one.
    view.m_strWfmPath = path;
    return true;
}

void CWfmFile::Save(CYTSheetView& view, bool askName) {
    CString path = view.m_strWfmPath;
    // A path of a single space stands for a sheet without a file name, which makes the dialog
    // appear even when askName is false. If the dialog returns false, nothing is written.
    if ((askName || path == " ") &&
        !CDialogService::ChooseSaveName(kSaveFilter, kInitialName, kExtension, g_bFileProcess,
                                        path)) {
        return;
    }
    // The sheet is stored into the archive first and goes to the path with Flush, whose result
    // tells whether the write succeeded.
    CArchive ar;
    Store(view, ar);
    if (!ar.Flush(path.str())) {
        ShowWfmMessage(MSG_WRITE_FAILED);
    }
}
