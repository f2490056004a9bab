/*
 * Connects the analysis frame to the arithmetic dialog and its printer. A new record passes
 * through CopyNewRecord into the dialog's snapshot, and ShowCopiedRecord displays it later. For
 * printing, PrintPageCount must come before DrawPrintPage, because it prepares the layout the page
 * is drawn with.
 */
#include "analysis/arithmetic/CArithmeticView.h"

#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"

#include <QFrame>

namespace {

constexpr int kTabLeft = 10;
constexpr int kTabTop = 10;
constexpr int kTabWidth = 522;
constexpr int kTabHeight = 473;

} // namespace

// The dialog needs the tab as its parent and the printer needs the dialog, so the three members
// must stay declared in this order. The current record length is the dialog's first capacity.
CArithmeticView::CArithmeticView(CChildFrame& frame, const AnalysisContext& context)
    : CAnalysisView(kArithmeticKind, frame, context), m_pTab(new QFrame(this)),
      m_pDlg(new CArithmeticDlg(waveDataLen.load(), m_pTab)), m_printer(*m_pDlg) {
    m_pTab->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_pTab->setGeometry(kTabLeft, kTabTop, kTabWidth, kTabHeight);
    m_pDlg->move(4, 4);
    // Leaves a margin of 10 on each side: 542 by 493.
    setMinimumSize(kTabLeft + kTabWidth + 10, kTabTop + kTabHeight + 10);
}

CArithmeticView::~CArithmeticView() = default;

void CArithmeticView::ApplyRecord(const CMthRecord& record) {
    m_pDlg->ApplyRecord(record);
    PlaceFrame(record.m_rcFrame);
}

void CArithmeticView::StoreRecord(CArchive& ar) {
    CMthRecord record;
    // The rectangle is set here because the snapshot does not know the frame and Fill leaves that
    // field alone.
    record.m_rcFrame = FrameRectForFile();
    m_pDlg->Snapshot().Fill(record);
    record.Store(ar);
}

int CArithmeticView::HeldCapacity() const {
    return m_pDlg->Snapshot().Capacity();
}

void CArithmeticView::SizeBuffers(int len) {
    m_pDlg->AllocBuffers(len);
}

int CArithmeticView::SampleCount() const {
    return m_pDlg->Snapshot().Length();
}

void CArithmeticView::CopyNewRecord() {
    m_pDlg->TakeSnapshot();
}

bool CArithmeticView::ShowCopiedRecord() {
    m_pDlg->ShowSnapshot();
    return true;
}

int CArithmeticView::PrintPageCount(CDC& dc) {
    // The two flags have opposite senses: a nonzero m_bPrintBW turns colour off.
    m_printer.m_bColorPrint = m_bPrintBW != 0 ? 0 : 1;
    CPrintInfo info;
    m_printer.OnBeginPrinting(&dc, &info);
    return 1;
}

void CArithmeticView::DrawPrintPage(CDC& dc, const CPrintInfo& info) {
    // OnPrint takes a pointer to a modifiable object, so it gets a copy.
    CPrintInfo page = info;
    m_printer.OnPrint(&dc, &page);
}
