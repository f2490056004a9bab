#include "display/CSheetPrinter.h"

#include "app/preview/CPreviewFrame.h"
#include "app/preview/CViewPrintPreview.h"
#include "display/CSheetExport.h"
#include "display/CYTSheetView.h"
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
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Margins of the printed page, 0.1 mm from each paper edge.
constexpr int kPageMargin = 250;
// Upper edge of the header, 0.1 mm below the paper's top edge.
constexpr int kHeaderTop = 180;
// The header and page-number font: 13 points (4.6 mm) of KaiTi, GB2312.
constexpr long kPrintFontHeight = -46;
constexpr long kPrintFontWeight = 400;
constexpr unsigned char kGb2312CharSet = 134;
constexpr const char* kPrintFontFace = "楷体_GB2312";
// When the widget knows no screen.
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;
constexpr int kDefaultScreenDpi = 96;
// The largest printed scene drawn, pixels across and down.
constexpr int kMaxSceneSide = 32768;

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

} // namespace

CSheetPrinter::CSheetPrinter(CYTSheetView& view)
    : m_lfHeader(PrintFont()), m_lfPage(PrintFont()), m_view(view) {}

CSheetPrinter::~CSheetPrinter() {
    if (m_pPreview != nullptr) {
        m_pPreview->View().m_pOwner = nullptr;
        m_pPreview->close();
    }
}

void CSheetPrinter::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(szPrintHeader));
    CPrintInfo info;
    if (!OnPreparePrinting(&info, printer)) {
        return;
    }
    if (!PrintPages(*this, printer, info)) {
        CDialogService::Current().MessageBox(szPrintErrors[Language()], CString(), MB_OK);
    }
}

void CSheetPrinter::OnFilePrintPreview() {
    if (m_pPreview != nullptr) {
        m_pPreview->activateWindow();
        return;
    }
    auto* frame = new CPreviewFrame;
    frame->setWindowTitle(QString::fromUtf8(szPrintHeader));
    // The held-back records and the preview flag end with the preview.
    QObject::connect(frame, &QObject::destroyed, [] {
        g_bPrintProcess = 0;
        g_bPreview = 0;
    });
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

bool CSheetPrinter::OnPreparePrinting(CPrintInfo* pInfo, QPrinter& printer) {
    return pInfo != nullptr && CDialogService::Current().PrintDlg(printer);
}

void CSheetPrinter::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    g_bPrintProcess = 1;
    if (pInfo->m_bPreview) {
        g_bPreview = 1;
    }
    const ScreenMetrics screen = ScreenOf(m_view);
    const SheetPageGrid grid =
        PrintPageGrid(m_view.m_fZoom, pDC->GetDeviceCaps(LOGPIXELSX) / screen.dpiX,
                      pDC->GetDeviceCaps(LOGPIXELSY) / screen.dpiY, pDC->GetDeviceCaps(HORZRES),
                      pDC->GetDeviceCaps(VERTRES));
    m_nPagesAcross = grid.across;
    m_nPagesDown = grid.down;
    const std::int64_t pages = static_cast<std::int64_t>(grid.across) * grid.down;
    pInfo->SetMaxPage(
        static_cast<int>(std::min<std::int64_t>(pages, std::numeric_limits<int>::max())));
}

void CSheetPrinter::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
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

void CSheetPrinter::DrawScene(CDC& dc, const CPrintInfo& info) {
    // One screen pixel prints at its size on the screen.
    const ScreenMetrics screen = ScreenOf(m_view);
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(screen.width, screen.height);
    dc.SetViewportExt(Scaled(screen.width, dc.GetDeviceCaps(LOGPIXELSX), screen.dpiX),
                      Scaled(screen.height, dc.GetDeviceCaps(LOGPIXELSY), screen.dpiY));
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
    if (image.isNull()) {
        return image;
    }
    const int colorMode = m_view.m_nColorMode;
    if (m_bPrintBW != 0) {
        m_view.m_nColorMode = 1;
    }
    m_view.RenderScene(image, QPoint());
    const bool monochrome = m_view.m_nColorMode == 1;
    m_view.m_nColorMode = colorMode;
    return monochrome ? CSheetExport::Monochrome(image) : image;
}
