#include "analysis/frame/CAnalysisPrinter.h"

#include "analysis/frame/CAnalysisView.h"
#include "app/preview/CPreviewFrame.h"
#include "app/preview/CViewPrintPreview.h"
#include "display/SheetPrintLayout.h"
#include "libs/graph/GraphPaint.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/PrintPages.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// The header and page-number font: 13 points (4.6 mm) of KaiTi, GB2312.
constexpr long kPrintFontHeight = -46;
constexpr long kPrintFontWeight = 400;
constexpr unsigned char kGb2312CharSet = 134;
constexpr const char* kPrintFontFace = "楷体_GB2312";
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;
constexpr int kDefaultScreenDpi = 96;

LOGFONT PrintFont() {
    LOGFONT font;
    font.lfHeight = kPrintFontHeight;
    font.lfWeight = kPrintFontWeight;
    font.lfCharSet = kGb2312CharSet;
    font.lfFaceName = kPrintFontFace;
    return font;
}

QFont FontOn(const CDC& dc, const LOGFONT& font) {
    return graph::MakeFont(font, dc.LengthToDPY(static_cast<int>(std::labs(font.lfHeight))));
}

struct ScreenMetrics {
    int width = kDefaultScreenWidth; // pixels
    int height = kDefaultScreenHeight;
    int dpiX = kDefaultScreenDpi; // pixels per inch
    int dpiY = kDefaultScreenDpi;
};

ScreenMetrics ScreenOf(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    ScreenMetrics metrics;
    if (screen != nullptr) {
        metrics.width = std::max(screen->size().width(), 1);
        metrics.height = std::max(screen->size().height(), 1);
        metrics.dpiX = std::max(static_cast<int>(std::lround(screen->logicalDotsPerInchX())), 1);
        metrics.dpiY = std::max(static_cast<int>(std::lround(screen->logicalDotsPerInchY())), 1);
    }
    return metrics;
}

int Scaled(int value, int numerator, int denominator) {
    const std::int64_t scaled = static_cast<std::int64_t>(value) * numerator / denominator;
    return static_cast<int>(std::clamp<std::int64_t>(scaled, 1, std::numeric_limits<int>::max()));
}

} // namespace

CAnalysisPrinter::CAnalysisPrinter(CAnalysisView& view)
    : m_lfHeader(PrintFont()), m_lfPage(PrintFont()), m_view(view) {}

CAnalysisPrinter::~CAnalysisPrinter() {
    if (m_pPreview != nullptr) {
        m_pPreview->View().m_pOwner = nullptr;
        m_pPreview->close();
    }
}

void CAnalysisPrinter::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(szPrintHeader));
    CPrintInfo info;
    if (!CDialogService::Current().PrintDlg(printer)) {
        return;
    }
    if (!PrintPages(*this, printer, info)) {
        ClearFlags();
        CDialogService::Current().MessageBox(szPrintErrors[Language()], CString(), MB_OK);
    }
}

void CAnalysisPrinter::OnFilePrintPreview() {
    if (m_pPreview != nullptr) {
        m_pPreview->activateWindow();
        return;
    }
    auto* frame = new CPreviewFrame;
    frame->setWindowTitle(QString::fromUtf8(szPrintHeader));
    // The held-back records and the preview flag end with the preview.
    QObject::connect(frame, &QObject::destroyed, [this] { ClearFlags(); });
    m_pPreview = frame;
    m_bPreviewOpen = 1;
    CViewPrintPreview& preview = frame->View();
    preview.m_pOwner = this;
    QWidget* mainWindow = GetAppMainWindow();
    preview.m_pOldMainWnd = mainWindow;
    SetAppMainWindow(frame);
    if (mainWindow != nullptr) {
        mainWindow->hide();
    }
    preview.OnFilePrintPreview();
}

void CAnalysisPrinter::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    const AnalysisKind& kind = m_view.GetKind();
    if (kind.setsPrintFlag) {
        g_bPrintProcess = 1;
    }
    if (kind.setsPreviewFlag && pInfo->m_bPreview) {
        g_bPreview = 1;
    }
    pInfo->SetMaxPage(std::max(m_view.PrintPageCount(*pDC), 1));
}

void CAnalysisPrinter::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (m_view.OwnsPrintedPage()) {
        m_view.DrawPrintPage(*pDC, *pInfo);
        return;
    }
    SetPrintMargins(*pDC, *pInfo);
    DrawHeader(*pDC, *pInfo);
    DrawBody(*pDC, *pInfo);
}

void CAnalysisPrinter::OnEndPrinting(CDC*, CPrintInfo* pInfo) {
    // A preview keeps its flags until it closes.
    if (!pInfo->m_bPreview) {
        ClearFlags();
    }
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
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_LOMETRIC);
    const CRect rect = dc.DPtoLP(info.m_rectDraw);
    const QRect area =
        graph::ToDevice(dc, CRect(rect.left, m_nPrnOffsetTop - kHeaderTop, rect.right, rect.top));
    QPainter& painter = dc.Painter();
    painter.setPen(Qt::black);
    painter.setFont(FontOn(dc, m_lfHeader));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(szPrintHeader));
    CString page;
    page.Format("Page: %d", info.m_nCurPage);
    painter.setFont(FontOn(dc, m_lfPage));
    painter.drawText(area, Qt::AlignRight | Qt::AlignTop, QString::fromUtf8(page.GetString()));
    dc.RestoreDC(saved);
}

void CAnalysisPrinter::DrawBody(CDC& dc, const CPrintInfo& info) {
    const ScreenMetrics screen = ScreenOf(m_view);
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(screen.width, screen.height);
    dc.SetViewportExt(Scaled(screen.width, dc.GetDeviceCaps(LOGPIXELSX), screen.dpiX),
                      Scaled(screen.height, dc.GetDeviceCaps(LOGPIXELSY), screen.dpiY));
    dc.SetViewportOrg(static_cast<int>(info.m_rectDraw.left),
                      static_cast<int>(info.m_rectDraw.top));
    m_view.DrawPrintPage(dc, info);
    dc.RestoreDC(saved);
}
