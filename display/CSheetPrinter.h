// CSheetPrinter: printing and print preview of the waveform sheet. The scene is printed
// at its physical screen size (a screen pixel prints as large as it shows), tiled over a
// grid of pages that grows with the zoom, 25 mm inside each paper edge, each page with the
// print header at the top left and "Page: n" at the top right. With the black-and-white
// option (on at construction) the scene prints in black on white. Pages and preview show
// the newest record also when the sheet is minimised or covered (the sheet builds a record
// it took unseen before it draws the scene).
//
// While a job runs g_bPrintProcess is set (the link holds back the sheets' new records and
// the main frame leaves their buffers alone); while a preview is open g_bPreview and
// g_bPrintProcess are set, until the preview closes. The preview takes the main window's
// place as long as it is open and gives it back when it closes; one preview at a time.
//
// User-interface thread only.
#pragma once

#include "display/SheetPrintLayout.h"
#include "framework/preview/CPrintOwner.h"
#include "libs/graph/LOGFONT.h"

#include <QPointer>

class CDC;
class CPreviewFrame;
class CYTSheetView;
class QImage;
class QPrinter;
struct CPrintInfo;

class CSheetPrinter : public CPrintOwner {
public:
    // view: the sheet that prints; it must outlive the object.
    explicit CSheetPrinter(CYTSheetView& view);
    // Closes a preview that is still open.
    ~CSheetPrinter() override;
    CSheetPrinter(const CSheetPrinter&) = delete;
    CSheetPrinter& operator=(const CSheetPrinter&) = delete;

    // The Print command is OnFilePrint (CPrintOwner): the print dialog, then the pages
    // chosen. The Print Preview command (an open preview comes to the front instead):
    void OnFilePrintPreview();
    // The Print B&W command.
    void OnPrintBW() { m_bPrintBW = m_bPrintBW != 0 ? 0 : 1; }

    // The pages of the grid for the zoom on dc's printer.
    int PrintPageCount(CDC& dc) override;
    // The page grid for the zoom and the printer; the job's last page.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Page pInfo->m_nCurPage: margins, header and page number, the scene's part.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Sets the unprintable edges from the printer and narrows pInfo's print rectangle to
    // the margins (0.1 mm from the paper edges, each at least the unprintable edge).
    void SetPrintMargins(CDC& dc, CPrintInfo& info, int left, int top, int right, int bottom);

    int m_bPrintBW = 1;     // print in black and white
    int m_nPagesAcross = 1; // page grid of the job
    int m_nPagesDown = 1;
    LOGFONT m_lfHeader; // the header's font, heights in 0.1 mm
    LOGFONT m_lfPage;   // the page number's font
    // Unprintable edges of the printer's paper, 0.1 mm.
    int m_nPrnOffsetTop = 0;
    int m_nPrnOffsetBottom = 0;
    int m_nPrnOffsetLeft = 0;
    int m_nPrnOffsetRight = 0;

protected:
    void PreparePrinter(QPrinter& printer) override;

private:
    // The grid of pages the scene at the zoom is tiled over on dc's printer.
    SheetPageGrid PageGrid(CDC& dc) const;
    void DrawHeader(CDC& dc, const CPrintInfo& info) const;
    void DrawScene(CDC& dc, const CPrintInfo& info);
    // The printed scene, drawn by the sheet in the colour mode of the print.
    QImage RenderScene();

    CYTSheetView& m_view;
    QPointer<CPreviewFrame> m_pPreview;
};
