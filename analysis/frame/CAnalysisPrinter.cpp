/*
 * Carries the print framework's calls over to the analysis view. OnBeginPrinting raises the shared
 * flags and sets the page count, OnPrint draws one page, and OnEndPrinting ends the job. A preview
 * keeps the flags raised between its drawing runs, and its closing callback clears them instead.
 */
#include "analysis/frame/CAnalysisPrinter.h"

#include "analysis/frame/CAnalysisView.h"
#include "display/SheetPrintLayout.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/preview/PrintPageFrame.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QPrinter>

#include <algorithm>

CAnalysisPrinter::CAnalysisPrinter(CAnalysisView& view)
    : m_lfHeader(PrintHeaderFont()), m_lfPage(PrintHeaderFont()), m_view(view) {}

CAnalysisPrinter::~CAnalysisPrinter() {
    if (m_pPreview != nullptr) {
        // The preview's view must not keep a pointer to this object, which is going away, so it is
        // cut off before the close.
        m_pPreview->View().m_pOwner = nullptr;
        m_pPreview->close();
    }
}

void CAnalysisPrinter::PreparePrinter(QPrinter& printer) {
    printer.setDocName(QString::fromUtf8(szPrintHeader));
}

void CAnalysisPrinter::OnFilePrintPreview() {
    if (m_pPreview != nullptr) {
        m_pPreview->activateWindow();
        return;
    }
    // The held-back records and the preview flag end with the preview.
    m_pPreview = OpenPrintPreview(*this, [this] { ClearFlags(); });
}

void CAnalysisPrinter::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    const AnalysisKind& kind = m_view.GetKind();
    if (kind.setsPrintFlag) {
        g_bPrintProcess = 1;
    }
    if (kind.setsPreviewFlag && pInfo->m_bPreview) {
        g_bPreview = 1;
    }
    // The count is taken for the device of this job, so the same window may give a preview and a
    // printer different numbers of pages.
    pInfo->SetMaxPage(PrintPageCount(*pDC));
}

int CAnalysisPrinter::PrintPageCount(CDC& dc) {
    // A view that answers 0 still prints one page.
    return std::max(m_view.PrintPageCount(dc), 1);
}

void CAnalysisPrinter::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // On this path the margins are not worked out, so the offset members keep their earlier
    // values.
    if (m_view.OwnsPrintedPage()) {
        m_view.DrawPrintPage(*pDC, *pInfo);
        return;
    }
    // Margins come first: DrawHeader needs the top offset found here, and DrawBody takes its
    // origin from m_rectDraw.
    SetPrintMargins(*pDC, *pInfo);
    DrawHeader(*pDC, *pInfo);
    DrawBody(*pDC, *pInfo);
}

void CAnalysisPrinter::OnEndPrinting(CDC*, CPrintInfo* pInfo) {
    // A preview keeps its flags until it closes.
    if (!pInfo->m_bPreview) {
        ClearFlags();
    }
    // The view is told after a preview's run as well as after a print job.
    m_view.OnPrintingEnded();
}

void CAnalysisPrinter::ClearFlags() const {
    const AnalysisKind& kind = m_view.GetKind();
    if (kind.setsPrintFlag) {
        g_bPrintProcess = 0;
    }
    if (kind.setsPreviewFlag) {
        g_bPreview = 0;
    }
}

void CAnalysisPrinter::SetPrintMargins(CDC& dc, CPrintInfo& info) {
    const PrinterPage page{dc.GetDeviceCaps(LOGPIXELSX),      dc.GetDeviceCaps(LOGPIXELSY),
                           dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY),
                           dc.GetDeviceCaps(PHYSICALWIDTH),   dc.GetDeviceCaps(PHYSICALHEIGHT)};
    const PageEdges edges = ApplyPrintMargins(page, info.m_rectDraw,
                                              {kPageMargin, kPageMargin, kPageMargin, kPageMargin});
    m_nPrnOffsetLeft = edges.left;
    m_nPrnOffsetTop = edges.top;
    m_nPrnOffsetRight = edges.right;
    m_nPrnOffsetBottom = edges.bottom;
}

void CAnalysisPrinter::DrawHeader(CDC& dc, const CPrintInfo& info) const {
    DrawPrintHeader(dc, info, m_nPrnOffsetTop, m_lfHeader, m_lfPage);
}

void CAnalysisPrinter::DrawBody(CDC& dc, const CPrintInfo& info) {
    // The saved state keeps the body's mapping and origin from reaching the header of the next
    // page.
    const int saved = dc.SaveDC();
    MapScreenPixels(dc, m_view);
    dc.SetViewportOrg(static_cast<int>(info.m_rectDraw.left),
                      static_cast<int>(info.m_rectDraw.top));
    m_view.DrawPrintPage(dc, info);
    dc.RestoreDC(saved);
}
