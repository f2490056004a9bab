/*
 * Prints the sheet's scene by drawing it into one image and laying that image over a grid of
 * pages. OnBeginPrinting must run before the first OnPrint, because it sets the grid width with
 * which DrawScene finds a page's part of the scene. OnPrint then takes a page through margins,
 * header and scene, which share the print rectangle and the unprintable edges.
 */
#include "display/CSheetPrinter.h"

#include "display/CSheetExport.h"
#include "display/CYTSheetView.h"
#include "display/SheetPrintLayout.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/preview/PrintPageFrame.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Margins of the printed page, 0.1 mm from each paper edge.
constexpr int kPageMargin = 250;
// The largest printed scene drawn, pixels across and down.
constexpr int kMaxSceneSide = 32768;

} // namespace

CSheetPrinter::CSheetPrinter(CYTSheetView& view)
    : m_lfHeader(PrintHeaderFont()), m_lfPage(PrintHeaderFont()), m_view(view) {}

CSheetPrinter::~CSheetPrinter() {
    // The owner pointer is cleared before the close, so the preview's view no longer refers to
    // this object while it shuts down.
    if (m_pPreview != nullptr) {
        m_pPreview->View().m_pOwner = nullptr;
        m_pPreview->close();
    }
}

void CSheetPrinter::OnFilePrintPreview() {
    // The QPointer turns null by itself when the preview window is destroyed, so a later command
    // opens a new one.
    if (m_pPreview != nullptr) {
        m_pPreview->activateWindow();
        return;
    }
    // The held-back records and the preview flag end with the preview.
    m_pPreview = OpenPrintPreview(*this, [] {
        g_bPrintProcess = 0;
        g_bPreview = 0;
    });
}

void CSheetPrinter::PreparePrinter(QPrinter& printer) {
    printer.setDocName(QString::fromUtf8(szPrintHeader));
}

SheetPageGrid CSheetPrinter::PageGrid(CDC& dc) const {
    const PrintScreen screen = PrintScreenOf(m_view);
    // The dpi ratio is the number of printer pixels per screen pixel: 600 dpi against a 100 dpi
    // screen gives 6.
    return PrintPageGrid(m_view.m_fZoom, dc.GetDeviceCaps(LOGPIXELSX) / screen.dpiX,
                         dc.GetDeviceCaps(LOGPIXELSY) / screen.dpiY, dc.GetDeviceCaps(HORZRES),
                         dc.GetDeviceCaps(VERTRES));
}

int CSheetPrinter::PrintPageCount(CDC& dc) {
    const SheetPageGrid grid = PageGrid(dc);
    // Formed in 64 bits so that a large grid cannot overflow: 65536 by 65536 pages give
    // 4294967296, which is then capped at 2147483647.
    const std::int64_t pages = static_cast<std::int64_t>(grid.across) * grid.down;
    return static_cast<int>(std::min<std::int64_t>(pages, std::numeric_limits<int>::max()));
}

void CSheetPrinter::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    g_bPrintProcess = 1;
    if (pInfo->m_bPreview) {
        g_bPreview = 1;
    }
    const SheetPageGrid grid = PageGrid(*pDC);
    m_nPagesAcross = grid.across;
    m_nPagesDown = grid.down;
    pInfo->SetMaxPage(PrintPageCount(*pDC));
}

void CSheetPrinter::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // Has to come first: it narrows the rectangle whose corner DrawScene starts from and sets the
    // top edge that DrawHeader passes on.
    SetPrintMargins(*pDC, *pInfo, kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    DrawHeader(*pDC, *pInfo);
    DrawScene(*pDC, *pInfo);
}

void CSheetPrinter::OnEndPrinting(CDC*, CPrintInfo* pInfo) {
    // A preview keeps both flags until it closes.
    if (!pInfo->m_bPreview) {
        g_bPrintProcess = 0;
        g_bPreview = 0;
    }
}

void CSheetPrinter::SetPrintMargins(CDC& dc, CPrintInfo& info, int left, int top, int right,
                                    int bottom) {
    const PrinterPage page{dc.GetDeviceCaps(LOGPIXELSX),      dc.GetDeviceCaps(LOGPIXELSY),
                           dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY),
                           dc.GetDeviceCaps(PHYSICALWIDTH),   dc.GetDeviceCaps(PHYSICALHEIGHT)};
    const PageEdges edges = ApplyPrintMargins(page, info.m_rectDraw, {left, top, right, bottom});
    m_nPrnOffsetLeft = edges.left;
    m_nPrnOffsetTop = edges.top;
    m_nPrnOffsetRight = edges.right;
    m_nPrnOffsetBottom = edges.bottom;
}

void CSheetPrinter::DrawHeader(CDC& dc, const CPrintInfo& info) const {
    DrawPrintHeader(dc, info, m_nPrnOffsetTop, m_lfHeader, m_lfPage);
}

void CSheetPrinter::DrawScene(CDC& dc, const CPrintInfo& info) {
    // One screen pixel prints at its size on the screen.
    const int saved = dc.SaveDC();
    MapScreenPixels(dc, m_view);
    // The whole scene image is drawn for every page; the origin shifts it so that this page's part
    // falls on the paper.
    const CPoint origin = PageSceneOrigin(info.m_nCurPage, m_nPagesAcross,
                                          CPoint(info.m_rectDraw.left, info.m_rectDraw.top),
                                          dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.SetViewportOrg(static_cast<int>(origin.x), static_cast<int>(origin.y));
    const QImage scene = RenderScene();
    const QPoint topLeft = dc.LPtoDP(QPoint(0, 0));
    const QPoint bottomRight = dc.LPtoDP(QPoint(scene.width(), scene.height()));
    dc.Painter().drawImage(
        QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())), scene);
    dc.RestoreDC(saved);
}

QImage CSheetPrinter::RenderScene() {
    const SheetSize size = PrintSceneSize(m_view.m_fZoom);
    QImage image(std::clamp(size.cx, 1, kMaxSceneSide), std::clamp(size.cy, 1, kMaxSceneSide),
                 QImage::Format_RGB32);
    // QImage is null when its memory cannot be allocated; at the largest size it needs 4 GiB.
    // DrawScene then draws nothing and the page keeps its header.
    if (image.isNull()) {
        return image;
    }
    // The sheet draws in its own colour mode, so the mode is switched for this one drawing and put
    // back for the screen.
    const int colorMode = m_view.m_nColorMode;
    if (m_bPrintBW != 0) {
        m_view.m_nColorMode = 1;
    }
    m_view.RenderScene(image, QPoint());
    // Read before the mode is put back. It is also true when the sheet itself is in mode 1 and the
    // print option is off.
    const bool monochrome = m_view.m_nColorMode == 1;
    m_view.m_nColorMode = colorMode;
    return monochrome ? CSheetExport::Monochrome(image) : image;
}
