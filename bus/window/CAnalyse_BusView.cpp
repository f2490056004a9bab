/*
 * Joins the input pane, the analyse pane and the setup panel into one window and keeps the
 * settings they share. The constructor wires them together by window handle, and their messages
 * come back through OnWindowMessage, which updates tags, rulers or thresholds. A new record
 * arrives in two steps: CopyNewRecord takes samples and settings under g_csLock, then
 * ShowCopiedRecord analyses and draws them without that lock. FillRecord and ApplyRecord carry the
 * same state to and from a file. Saving, printing and exporting first run any refresh that still
 * waits in the analyse pane, so they never use stale results.
 */
#include "bus/window/CAnalyse_BusView.h"

#include "bus/BusMessages.h"
#include "bus/print/BusPrintDrawing.h"
#include "bus/print/BusPrintLayout.h"
#include "bus/print/BusPrinting.h"
#include "bus/setup/CAddressTypeDlg.h"
#include "bus/setup/CBusSetupDlg.h"
#include "bus/window/BusKind.h"
#include "bus/window/BusPaneDrawing.h"
#include "bus/window/BusRuler.h"
#include "bus/window/BusThreshold.h"
#include "bus/window/CAnalyseView.h"
#include "bus/window/CBusPropertyDlg.h"
#include "bus/window/CInputView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "platform/NumberText.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"

#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace {

using namespace ResourceIds;

constexpr int kStripTop = 20;        // the tag strip's origin in the form
constexpr int kFrameHeightLess = 60; // the available height is the frame's less this
constexpr int kSettingsInset = 4;
constexpr int kRulerBand = 25;

// CRect holds edges while this QRect constructor takes a size: left 10 and right 217 become x 10
// and width 207. QRect's own right() would then answer 216, so the edges used for layout are read
// from the CRect.
QRect ToQRect(const CRect& rc) {
    return {rc.left, rc.top, rc.Width(), rc.Height()};
}

// The form: it paints the view's tags and rulers and sets the status panes.
class CBusForm : public QWidget {
public:
    CBusForm(CAnalyse_BusView& view, QWidget* parent) : QWidget(parent), m_view(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view.DrawDecorations(painter);
        // The status panes are set with each paint of the form, so updating the form also brings
        // them up to date.
        m_view.ShowStatus();
    }

private:
    CAnalyse_BusView& m_view;
};

} // namespace

// The initialisers follow the member order in the class: the form must exist before its frames,
// and the frames before the panes placed in them. Qt parents own these widgets, which is why the
// destructor deletes nothing. Both panes start with buffers for the same waveDataLen.
CAnalyse_BusView::CAnalyse_BusView(CChildFrame& frame, const AnalysisContext& context)
    : CAnalysisView(kBusKind, frame, context), m_pScroll(new QScrollArea(this)),
      m_pForm(new CBusForm(*this, nullptr)), m_pInputFrame(new QFrame(m_pForm)),
      m_pAnalyseFrame(new QFrame(m_pForm)), m_pSettingsFrame(new QFrame(m_pForm)),
      m_pInput(new CInputView(waveDataLen.load(), m_pInputFrame)),
      m_pAnalyse(new CAnalyseView(waveDataLen.load(), m_pAnalyseFrame)),
      m_pPropertyDlg(new CBusPropertyDlg(context.resources, this)),
      m_pSetupDlg(new CBusSetupDlg(context.resources, m_pSettingsFrame)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pScroll);
    // The form was created without a parent; from here the scroll area owns it.
    m_pScroll->setWidget(m_pForm);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pSetupDlg->move(0, 0);
    m_pAnalyse->SetSource(&m_pInput->Data());
    m_pAnalyse->SetBusView(GetSafeHwnd());
    m_pInput->SetTargets(m_pAnalyse->GetSafeHwnd(), m_pSetupDlg->GetSafeHwnd(), GetSafeHwnd());
    m_pSetupDlg->SetTargets(GetSafeHwnd(), m_pInput->GetSafeHwnd(), m_pAnalyse->GetSafeHwnd());
    m_pSetupDlg->SetTimePerDivision(m_fTimePerDiv);
    m_pPropertyDlg->SetTargets(GetSafeHwnd(), m_pInput->GetSafeHwnd(), m_pAnalyse->GetSafeHwnd());
    // The panes get the view's default time base and volts per division here, so that all three
    // agree before a first record or file brings other values.
    m_pInput->Data().m_fTimeBase = m_fTimePerDiv;
    m_pInput->Data().m_fVoltDiv[0] = m_fVoltDiv[0];
    m_pInput->Data().m_fVoltDiv[1] = m_fVoltDiv[1];
    CBusAnalysis& analysis = m_pAnalyse->Analysis();
    analysis.m_fTimeBase = m_fTimePerDiv;
    analysis.m_fVoltDiv[0] = m_fVoltDiv[0];
    analysis.m_fVoltDiv[1] = m_fVoltDiv[1];
}

CAnalyse_BusView::~CAnalyse_BusView() = default;

// Layout and decorations -----------------------------------------------------------------

void CAnalyse_BusView::TakeAvailableSize() {
    const QWidget* client = GetParentFrame().widget();
    const QSize frame = client != nullptr ? client->size() : GetParentFrame().size();
    m_nAvailableWidth = frame.width();
    // A frame of 60 pixels or less leaves no room, so the last usable height stays. A height of
    // 754 gives 694.
    if (frame.height() > kFrameHeightLess) {
        m_nAvailableHeight = frame.height() - kFrameHeightLess;
    }
}

void CAnalyse_BusView::resizeEvent(QResizeEvent* event) {
    CAnalysisView::resizeEvent(event);
    // Only the size is noted; the panes stay where they are. The width is used at the next toggle
    // of the settings area, and both values at the next full layout.
    TakeAvailableSize();
}

void CAnalyse_BusView::OnInitialUpdate() {
    TakeAvailableSize();
    m_layout = LayOutBusWindow(m_nAvailableWidth, m_nAvailableHeight);
    m_bSettingsShown = true;
    m_pSettingsFrame->show();
    PlaceFrames();
    m_pInput->OnInitialUpdate();
    RedrawTags();
}

void CAnalyse_BusView::PlaceFrames() {
    m_pInputFrame->setGeometry(ToQRect(m_layout.rcInput));
    m_pAnalyseFrame->setGeometry(ToQRect(m_layout.rcAnalyse));
    m_pSettingsFrame->setGeometry(ToQRect(m_layout.rcSettings));
    m_pInput->setGeometry(0, 0, m_layout.rcInput.Width(), m_layout.rcInput.Height());
    m_pAnalyse->setGeometry(0, 0, m_layout.rcAnalyse.Width(), m_layout.rcAnalyse.Height());
    // The form is at least 924 x 694 and grows with its contents: an input pane ending at x = 1000
    // asks for a width of 1030. The size is fixed, so a smaller frame scrolls the form instead of
    // squeezing it.
    const int width = std::max({kFormWidth, m_layout.rcInput.right + 30,
                                m_layout.rcSettings.right + 10, m_layout.rcAnalyse.right + 30});
    const int height = std::max(kFormHeight, m_layout.rcTagStrip.bottom + kRulerBand);
    m_pForm->setFixedSize(width, height);
    m_pForm->update();
}

void CAnalyse_BusView::ToggleSettingsArea() {
    m_bSettingsShown = !m_bSettingsShown;
    m_pSettingsFrame->setVisible(m_bSettingsShown);
    // Only the analyse pane changes its frame. The result is stored back in m_layout because the
    // ruler under the pane and the next toggle both read it from there.
    const CRect rc = AnalyseFrameFor(m_layout, m_bSettingsShown, m_nAvailableWidth);
    m_layout.rcAnalyse = rc;
    m_pAnalyseFrame->setGeometry(ToQRect(rc));
    m_pAnalyse->setGeometry(0, 0, rc.Width(), rc.Height());
    m_pAnalyse->Redraw();
    m_pForm->update();
}

CString CAnalyse_BusView::BusName() const {
    return m_pSetupDlg->BusName();
}

CString CAnalyse_BusView::TagText(int tag) const {
    switch (tag) {
    case kTagCH1:
        return m_pSetupDlg->LineName(0);
    case kTagCH2:
        return m_pSetupDlg->LineName(1);
    case kTagRes1:
        return "Res1";
    default:
        return "Res2";
    }
}

void CAnalyse_BusView::BuildTag(int tag) {
    QImage image(kTagWidth, kTagHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        DrawBusTagImage(painter, 0, 0, m_crTag[tag], TagText(tag), logicalDpiY());
    }
    m_tagImage[tag] = image;
}

void CAnalyse_BusView::RedrawTags() {
    for (int tag = 0; tag < kTagCount; ++tag) {
        BuildTag(tag);
    }
    m_pForm->update();
}

void CAnalyse_BusView::DrawDecorations(QPainter& painter) const {
    // Six positions share four images, as CH1 and CH2 appear beside both panes. The order must
    // match BusTagPosition.
    constexpr int kImageOf[kTagPositions] = {kTagCH1, kTagCH2,  kTagCH1,
                                             kTagCH2, kTagRes1, kTagRes2};
    for (int position = 0; position < kTagPositions; ++position) {
        const CPoint at = m_layout.ptTag[position];
        // Tag points count from the top of the tag strip, so a tag at y = 0 is drawn at y = 20 in
        // the form.
        painter.drawImage(static_cast<int>(at.x), static_cast<int>(at.y) + kStripTop,
                          m_tagImage[kImageOf[position]]);
    }
    // Scales the size with the screen: at 96 dpi, 32 * 96 / 250 = 12.288, which rounds to 12.
    const QFont font = BusPrintFont(MulDivRound(32, logicalDpiY(), 250));
    const int inputBottom = m_layout.rcInput.bottom;
    DrawBusRuler(painter,
                 RulerTicks(RulerKind::Input, 0.0, m_fTimePerDiv, m_pInput->GridDx(),
                            m_layout.rcInput.left, inputBottom, 1.0F),
                 inputBottom, font);
    // While start lies after end there is no span to label, and the analyse ruler is left out.
    if (m_dRulerStart <= m_dRulerEnd) {
        const int analyseBottom = m_layout.rcAnalyse.bottom;
        // The ten grid columns share the width and the time span: a pane 605 pixels wide gives
        // 60.5 pixels per column, and a span from 2000 to 3000 ns gives 100 ns per column. Float
        // division keeps the half pixel that would otherwise add up across the ruler.
        const float gridDx = static_cast<float>(m_layout.rcAnalyse.Width()) / 10.0F;
        DrawBusRuler(painter,
                     RulerTicks(RulerKind::Analyse, m_dRulerStart,
                                (m_dRulerEnd - m_dRulerStart) / 10.0, gridDx,
                                m_layout.rcAnalyse.left, analyseBottom, 1.0F),
                     analyseBottom, font);
    }
}

// Messages -------------------------------------------------------------------------------

void CAnalyse_BusView::SetTagColor(COLORREF colour, const CString& name) {
    // Tag colours change only while the panel's bus is I2C or SPI; for other buses the message has
    // no effect. A name outside the four below changes nothing either.
    if (BusName() != "I2C" && BusName() != "SPI") {
        return;
    }
    constexpr const char* kNames[kTagCount] = {"CH1", "CH2", "Res1", "Res2"};
    for (int tag = 0; tag < kTagCount; ++tag) {
        if (name == kNames[tag]) {
            m_crTag[tag] = colour;
            BuildTag(tag);
            m_pForm->update();
        }
    }
}

// Each setter called on the pane schedules a refresh, but the pane merges them, so one threshold
// text costs one refresh although up to three setters run.
void CAnalyse_BusView::SetThreshold(int code, const CString& text) {
    if (code == BUS_PARAM_THRESHOLD_MODE) {
        m_nThresholdMode = AtoiC(text);
        m_pAnalyse->SetThresholdMode(m_nThresholdMode);
        return;
    }
    // Index 1 is the positive threshold and 0 the negative one, here and in the pane's sign array.
    const int index = code == BUS_PARAM_POS_THRESHOLD ? 1 : 0;
    const tagThresholdText read = ParseThresholdText(text);
    // A text without a unit leaves the sign as it was, yet its value below is still taken.
    if (read.bHasUnit) {
        m_nThresholdSign[index] = read.nSign;
        m_pAnalyse->SetThresholdSign(read.nSign, index);
    }
    if (index == 1) {
        m_dPositiveThreshold = read.dMicrovolts;
        m_pAnalyse->SetPositiveThreshold(read.dMicrovolts);
    } else {
        m_dNegativeThreshold = read.dMicrovolts;
        m_pAnalyse->SetNegativeThreshold(read.dMicrovolts);
    }
    // Entering either value switches to the custom area. To end in the default area, the mode code
    // has to come after the values.
    m_nThresholdMode = 1;
    m_pAnalyse->SetThresholdMode(1);
}

void CAnalyse_BusView::SetRuler(bool start, const CString& text) {
    (start ? m_dRulerStart : m_dRulerEnd) = AtofC(text.GetString());
    // Start and end come in separate messages, so the span can be reversed in between. Going from
    // 0..1000 to 2000..3000, the start message gives 2000 > 1000 and asks for no repaint; the end
    // message then gives 2000..3000 and repaints the band under the analyse pane.
    if (m_dRulerStart <= m_dRulerEnd) {
        m_pForm->update(0, m_layout.rcAnalyse.bottom, m_layout.rcInput.right + 20, kRulerBand);
    }
}

void CAnalyse_BusView::OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    const auto* text = reinterpret_cast<const CString*>(lParam);
    switch (message) {
    case WM_BUS_REDRAWTAGS:
        RedrawTags();
        return;
    case WM_BUS_SETTAGCOLOR:
        if (text != nullptr) {
            SetTagColor(static_cast<COLORREF>(wParam), *text);
        }
        return;
    case WM_BUS_SETRULERSTART:
    case WM_BUS_SETRULEREND:
        if (text != nullptr) {
            SetRuler(message == WM_BUS_SETRULERSTART, *text);
        }
        return;
    case WM_BUS_SETPARAM:
        // Only the threshold codes are handled; other parameter codes stop here and do not reach
        // the base class.
        if (text != nullptr && wParam >= BUS_PARAM_POS_THRESHOLD &&
            wParam <= BUS_PARAM_THRESHOLD_MODE) {
            SetThreshold(static_cast<int>(wParam), *text);
        }
        return;
    default:
        CAnalysisView::OnWindowMessage(message, wParam, lParam);
    }
}

// Records --------------------------------------------------------------------------------

void CAnalyse_BusView::CopyNewRecord() {
    CBusAnalysis& analysis = m_pAnalyse->Analysis();
    // Samples and settings are read under one lock, so they belong to the same record. Analysis
    // and drawing are left to ShowCopiedRecord, which keeps the time under the lock short.
    std::lock_guard lock(g_csLock);
    m_pInput->Data().TakeShared();
    const float timeBase = g_wfmParam.fTimeDiv;
    m_pSetupDlg->SetTimePerDivision(timeBase);
    // Compared before m_fTimePerDiv is overwritten below. The panel has its new time per division
    // by now, so the start and stop times are refreshed against it.
    if (timeBase != m_fTimePerDiv) {
        m_pSetupDlg->RefreshStartTime();
        m_pSetupDlg->RefreshStopTime();
        m_bRulersStale = true;
    }
    m_fTimePerDiv = timeBase;
    for (int ch = 0; ch < 2; ++ch) {
        m_fVoltDiv[ch] = static_cast<float>(g_wfmParam.llVoltDiv[ch]);
        analysis.m_nZero[ch] = g_wfmParam.sZeroLevel[ch];
    }
    analysis.m_bScanning = g_wfmParam.strRunState == "Scan";
    analysis.m_nWaveDots = WaveDots.load();
}

bool CAnalyse_BusView::ShowCopiedRecord() {
    CBusAnalysis& analysis = m_pAnalyse->Analysis();
    analysis.m_fTimeBase = m_fTimePerDiv;
    analysis.m_fVoltDiv[0] = m_fVoltDiv[0];
    analysis.m_fVoltDiv[1] = m_fVoltDiv[1];
    // The flag carries the changed time base over from CopyNewRecord, and survives several copies
    // before one is shown. Without it the form would keep its old ruler labels, as redrawing the
    // panes does not repaint the form.
    if (m_bRulersStale) {
        m_bRulersStale = false;
        m_pForm->update();
    }
    m_pInput->Redraw();
    // Comes after the time base and volts per division are set, because the refresh computes from
    // them. It runs at once and also settles any refresh still waiting.
    m_pAnalyse->RefreshFromInput();
    return true;
}

int CAnalyse_BusView::HeldCapacity() const {
    return m_pInput->Data().Capacity();
}

void CAnalyse_BusView::SizeBuffers(int len) {
    m_pInput->SetDataLength(len);
    // Sized from the input pane's capacity after that pane has been resized, not from len, so both
    // panes hold the same number of samples.
    m_pAnalyse->AllocSampleBuffers(m_pInput->Data().Capacity());
}

int CAnalyse_BusView::SampleCount() const {
    return m_pInput->Data().Length();
}

void CAnalyse_BusView::SetRecordLength(int) {}

// Copies the state as it stands and runs no refresh, being const; a caller that needs current
// results does that first, as StoreRecord does.
void CAnalyse_BusView::FillRecord(CBusFileRecord& record) const {
    CBusFileRecord::View& view = record.m_view;
    view.rcFrame = FrameRectForFile();
    view.fTimePerDiv = m_fTimePerDiv;
    view.fVoltsPerDiv[0] = m_fVoltDiv[0];
    view.fVoltsPerDiv[1] = m_fVoltDiv[1];
    // The file stores the opposite sense: m_bPrintBW of 0 is written as nColorPrint 1, and
    // ApplyRecord turns it back.
    view.nColorPrint = m_bPrintBW != 0 ? 0 : 1;
    view.dRulerEnd = m_dRulerEnd;
    view.dRulerStart = m_dRulerStart;
    std::copy(std::begin(m_crTag), std::end(m_crTag), std::begin(view.crTag));
    view.dPosThreshold = m_dPositiveThreshold;
    view.dNegThreshold = m_dNegativeThreshold;
    view.nThresholdMode = m_nThresholdMode;
    m_pInput->Data().ToRecord(record.m_input);
    m_pAnalyse->Analysis().ToRecord(record.m_analyse);
    m_pSetupDlg->ToRecord(record);
}

void CAnalyse_BusView::StoreRecord(CArchive& ar) {
    m_pAnalyse->TakePendingRefresh();
    CBusFileRecord record;
    FillRecord(record);
    record.Store(ar);
}

void CAnalyse_BusView::ApplyRecord(const CBusFileRecord& record) {
    TakeAvailableSize();
    m_layout = LayOutBusWindow(m_nAvailableWidth, m_nAvailableHeight);
    m_bSettingsShown = true;
    m_pSettingsFrame->show();
    PlaceFrames();
    const CBusFileRecord::View& view = record.m_view;
    m_fTimePerDiv = view.fTimePerDiv;
    m_fVoltDiv[0] = view.fVoltsPerDiv[0];
    m_fVoltDiv[1] = view.fVoltsPerDiv[1];
    m_bPrintBW = view.nColorPrint != 0 ? 0 : 1;
    m_dRulerEnd = view.dRulerEnd;
    m_dRulerStart = view.dRulerStart;
    std::copy(std::begin(view.crTag), std::end(view.crTag), std::begin(m_crTag));
    m_dPositiveThreshold = view.dPosThreshold;
    m_dNegativeThreshold = view.dNegThreshold;
    m_nThresholdMode = view.nThresholdMode;

    CBusInputData& input = m_pInput->Data();
    input.FromRecord(record.m_input);
    CBusAnalysis& analysis = m_pAnalyse->Analysis();
    // The input record is loaded first because the analysis needs its capacity here.
    analysis.FromRecord(record.m_analyse, input.Capacity());
    // Overrides the samples per division with the record's own: 4000 samples give 250.
    analysis.m_nWaveDots = input.Length() / 16;
    // Handed over after FromRecord, so the thresholds from the view part of the record are the
    // ones in force for the refresh at the end.
    analysis.m_thresholds.nMode = m_nThresholdMode;
    analysis.m_thresholds.dPositiveThreshold = m_dPositiveThreshold;
    analysis.m_thresholds.dNegativeThreshold = m_dNegativeThreshold;
    m_pSetupDlg->FromRecord(record);
    m_pSetupDlg->SetTimePerDivision(m_fTimePerDiv);

    PlaceFrame(view.rcFrame);
    m_pInput->OnInitialUpdate();
    m_pInput->TakeRecordCursors();
    RedrawTags();
    // Runs directly instead of being scheduled, now that samples, settings and thresholds are all
    // in place; the results are current when this method returns.
    m_pAnalyse->RefreshFromInput();
}

// Commands and printing ------------------------------------------------------------------

bool CAnalyse_BusView::OnKindCommand(unsigned int id) {
    switch (static_cast<int>(id)) {
    case ID_VIEW_PROPERTIES:
        m_pPropertyDlg->exec();
        return true;
    case ID_VIEW_SETTINGS_AREA:
        ToggleSettingsArea();
        return true;
    case ID_FILE_EXPORT:
        ExportBitmap();
        return true;
    default:
        return false;
    }
}

bool CAnalyse_BusView::OnUpdateKindCommand(unsigned int id, CCmdUI& ui) {
    switch (static_cast<int>(id)) {
    case ID_VIEW_PROPERTIES:
    case ID_FILE_EXPORT:
        ui.Enable();
        return true;
    case ID_VIEW_SETTINGS_AREA:
        ui.Enable();
        // The check mark follows the flag that ToggleSettingsArea flips, so the menu and the
        // window cannot disagree.
        ui.SetCheck(m_bSettingsShown ? 1 : 0);
        return true;
    default:
        return false;
    }
}

tagBusPrintSource CAnalyse_BusView::PrintSource() const {
    tagBusPrintSource source;
    // Points into the pane and copies no results, so the source is valid only while the pane
    // lives, and a later refresh changes what it shows. Run TakePendingRefresh before calling
    // this, as the two callers below do.
    source.pAnalysis = &m_pAnalyse->Analysis();
    std::copy(std::begin(m_crTag), std::end(m_crTag), std::begin(source.crTag));
    source.strLine[0] = m_pSetupDlg->LineName(0);
    source.strLine[1] = m_pSetupDlg->LineName(1);
    source.strAddressType = m_pSetupDlg->AddressPage().m_strAddrType;
    source.dRulerStart = m_dRulerStart;
    source.dRulerEnd = m_dRulerEnd;
    source.nColorPrint = m_bPrintBW != 0 ? 0 : 1;
    source.nPaneWidth = m_pAnalyse->width();
    source.nPaneHeight = m_pAnalyse->height();
    return source;
}

void CAnalyse_BusView::DrawPrintPage(CDC& dc, const CPrintInfo& info) {
    m_pAnalyse->TakePendingRefresh();
    DrawBusPrintPage(dc, info, PrintSource());
}

void CAnalyse_BusView::ExportBitmap() {
    m_pAnalyse->TakePendingRefresh();
    ExportBusBitmap(PrintSource(), depth(), logicalDpiX(), logicalDpiY());
}
