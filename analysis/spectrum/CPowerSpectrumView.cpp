/*
 * Puts the panel into a framed form inside a scroll area and passes record, buffer and file
 * requests on to it, adding only the frame's position. Printing spreads the panel's page over a
 * grid of sheets: the page count is worked out first, and the column count it stores then tells
 * each sheet which part to show.
 */
#include "analysis/spectrum/CPowerSpectrumView.h"

#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/PowerSpectrumKind.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The form scrolls inside the view when the window is smaller. The frame around the
// panel: the panel lies 30 pixels below its top edge and 4 inside its other edges.
constexpr int kTabLeft = 10;
constexpr int kTabTop = 10;
constexpr int kPanelTop = 30;
constexpr int kPanelSide = 4;

} // namespace

CPowerSpectrumView::CPowerSpectrumView(CChildFrame& frame, const AnalysisContext& context)
    : CAnalysisView(kPowerSpectrumKind, frame, context), m_pScroll(new QScrollArea(this)),
      m_pTab(new QFrame), m_pPanel(new CPowerSpectrumPanelDlg(waveDataLen.load(), m_pTab)) {
    auto* form = new QWidget;
    // The frame was created without a parent and joins the form here; setWidget below hands the
    // form, with everything in it, to the scroll area.
    m_pTab->setParent(form);
    m_pTab->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // 600 + 2 x 4 = 608 wide and 540 + 30 + 4 = 574 high; with 10 pixels around it the form is 628
    // x 594.
    m_pTab->setGeometry(kTabLeft, kTabTop, CPowerSpectrumPanelDlg::kWidth + 2 * kPanelSide,
                        CPowerSpectrumPanelDlg::kHeight + kPanelTop + kPanelSide);
    m_pPanel->move(kPanelSide, kPanelTop);
    form->setFixedSize(kTabLeft + m_pTab->width() + 10, kTabTop + m_pTab->height() + 10);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setWidget(form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pScroll);
}

CPowerSpectrumView::~CPowerSpectrumView() = default;

void CPowerSpectrumView::ApplyRecord(const CPsmRecord& record) {
    m_pPanel->ApplyRecord(record);
    PlaceFrame(record.m_rcFrame);
}

void CPowerSpectrumView::StoreRecord(CArchive& ar) {
    m_pPanel->Record(FrameRectForFile()).Store(ar);
}

int CPowerSpectrumView::HeldCapacity() const {
    return m_pPanel->GetBufferLength();
}

void CPowerSpectrumView::SizeBuffers(int len) {
    m_pPanel->AllocBuffers(len);
}

int CPowerSpectrumView::SampleCount() const {
    return m_pPanel->SampleCount();
}

void CPowerSpectrumView::CopyNewRecord() {
    m_pPanel->CopyRecord();
}

bool CPowerSpectrumView::ShowCopiedRecord() {
    m_pPanel->ShowRecord();
    return true;
}

int CPowerSpectrumView::PrintPageCount(CDC& dc) {
    const SheetPageGrid grid =
        PageGridFor(dc, CPowerSpectrumPanelDlg::kWidth, CPowerSpectrumPanelDlg::kHeight);
    // Kept for DrawPrintPage, which needs the column count to find a sheet's tile, so this must
    // run before any page is drawn. A grid of 2 across and 1 down gives 2 pages.
    m_nColumns = grid.across;
    m_nRows = grid.down;
    return m_nColumns * m_nRows;
}

void CPowerSpectrumView::DrawPrintPage(CDC& dc, const CPrintInfo& info) {
    const QPoint origin = dc.GetViewportOrg();
    const CPoint tile = PageSceneOrigin(info.m_nCurPage, m_nColumns, CPoint(origin.x(), origin.y()),
                                        dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // Print draws the whole page from logical (0, 0) for every sheet; moving the viewport origin
    // decides which part of it lands on this one.
    dc.SetViewportOrg(static_cast<int>(tile.x), static_cast<int>(tile.y));
    m_pPanel->Print(dc, m_bPrintBW != 0);
}
