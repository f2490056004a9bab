// CAnalysisPrinter: printing and print preview of an analysis window (the common print
// frame). Each page: margins of 25.0 mm from every paper edge (more where the printer
// cannot print), the header - the print header at the left and "Page: n" at the right,
// 18.0 mm below the paper's top edge - and the page body that the view draws under a
// mapping in which one screen pixel prints at its size on the screen, with the origin at
// the page's top-left corner inside the margins. The page count is the view's. A view that
// owns its printed page (OwnsPrintedPage) draws the whole page itself.
//
// While a job runs g_bPrintProcess is set where the kind says so (the link holds back the
// new records of the measurement, tabular, power-spectrum windows and waveform sheets, and
// the shell leaves their buffers alone), and g_bPreview while a preview of such a kind is
// open; both are cleared when the job ends or the preview closes. One preview at a time
// per window; it takes the main window's place while it is open.
//
// User-interface thread only.
#pragma once

#include "framework/preview/CPrintOwner.h"
#include "libs/graph/LOGFONT.h"

#include <QPointer>

class CAnalysisView;
class CDC;
class CPreviewFrame;
class QPrinter;
struct CPrintInfo;

class CAnalysisPrinter : public CPrintOwner {
public:
    // Margins of the printed page, 0.1 mm from each paper edge.
    static constexpr int kPageMargin = 250;

    // view: the window that prints; it must outlive the object.
    explicit CAnalysisPrinter(CAnalysisView& view);
    // Closes a preview that is still open.
    ~CAnalysisPrinter() override;
    CAnalysisPrinter(const CAnalysisPrinter&) = delete;
    CAnalysisPrinter& operator=(const CAnalysisPrinter&) = delete;

    // The Print command is OnFilePrint (CPrintOwner): the print dialog, then the pages
    // chosen. The Print Preview command (an open preview comes to the front instead):
    void OnFilePrintPreview();

    // The view's page count on dc's printer (1 at least), and the printing steps.
    int PrintPageCount(CDC& dc) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    LOGFONT m_lfHeader; // the header's font, heights in 0.1 mm
    LOGFONT m_lfPage;   // the page number's font
    // Unprintable edges of the printer's paper as the last page found them, 0.1 mm.
    int m_nPrnOffsetTop = 0;
    int m_nPrnOffsetBottom = 0;
    int m_nPrnOffsetLeft = 0;
    int m_nPrnOffsetRight = 0;

protected:
    void PreparePrinter(QPrinter& printer) override;

private:
    void SetPrintMargins(CDC& dc, CPrintInfo& info);
    void DrawHeader(CDC& dc, const CPrintInfo& info) const;
    void DrawBody(CDC& dc, const CPrintInfo& info);
    void ClearFlags() const;

    CAnalysisView& m_view;
    QPointer<CPreviewFrame> m_pPreview;
};
