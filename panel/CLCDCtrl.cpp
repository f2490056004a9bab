/*
 * Keeps the instrument screen as 640 x 480 colours plus a bitmap made from them, and draws that
 * bitmap both in the window and on paper. OnLCDImage and ClearImage change the colours, rebuild
 * the bitmap and ask for a repaint; paintEvent and OnPrint meet in DrawScreenImage, which only
 * reads the bitmap. A print job needs OnBeginPrinting before OnPrint, because it sets the font and
 * the sizes from which the page layout is computed.
 */
#include "panel/CLCDCtrl.h"

#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/preview/OpenPrintPreview.h"
#include "panel/LcdPalette.h"
#include "panel/LcdPrintLayout.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/PrinterSetup.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>

#include <cstring>
#include <mutex>

namespace {

constexpr int kPrintFontHeight = 9; // logical units
constexpr int kBoldWeight = 700;
constexpr const char* kPrintFontFace = "楷体_GB2312";
constexpr const char* kDocumentName = "Sorvalis";
constexpr const char* kMeasureLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMeasureLetterCount = 52;

QRect DeviceRect(const CDC& dc, const CRect& logical) {
    const CRect device = dc.LPtoDP(logical);
    // CRect's right and bottom lie just outside the area, while a QRect built from two points
    // includes both, so 1 comes off: device edges 0 and 1280 give the pixels 0..1279.
    return QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1));
}

// The print font at the device size of its logical height.
QFont DeviceFont(const CDC& dc, const QFont& font, int weight) {
    QFont result(font);
    result.setPixelSize(std::max(1, dc.LengthToDPY(kPrintFontHeight)));
    result.setWeight(static_cast<QFont::Weight>(weight));
    return result;
}

} // namespace

CLCDCtrl::CLCDCtrl(QWidget* parent)
    : QWidget(parent), m_dwImage(static_cast<std::size_t>(kLcdPixels), RGB(0, 0, 0)) {
    // paintEvent covers the whole control with the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    RebuildBitmap();
}

CLCDCtrl::~CLCDCtrl() {
    // The QPointer is null once the preview is gone. The owner is cleared before the close so that
    // the view holds no pointer to this control while it is being destroyed.
    if (m_pPreview != nullptr) {
        m_pPreview->View().m_pOwner = nullptr;
        m_pPreview->close();
    }
}

void CLCDCtrl::OnLCDImage() {
    {
        std::lock_guard lock(g_csLock);
        // Converting and zeroing under one lock keeps the receive thread from adding bytes between
        // the two steps, which the memset would wipe unseen.
        ConvertScreenImage(ADBufferUI, m_dwImage);
        std::memset(ADBufferUI, 0, sizeof ADBufferUI);
    }
    RebuildBitmap();
    update();
}

void CLCDCtrl::ClearImage() {
    std::fill(m_dwImage.begin(), m_dwImage.end(), RGB(0, 0, 0));
    RebuildBitmap();
    update();
}

void CLCDCtrl::RebuildBitmap() {
    QImage bitmap(kLcdWidth, kLcdHeight, QImage::Format_RGB32);
    for (int y = 0; y < kLcdHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        const COLORREF* row = m_dwImage.data() + static_cast<std::size_t>(y) * kLcdWidth;
        for (int x = 0; x < kLcdWidth; ++x) {
            // COLORREF keeps red in its low byte and QRgb keeps blue there, so the rows cannot be
            // copied as they are: 0x000000FF becomes 0xFFFF0000, both pure red.
            line[x] = qRgb(GetRValue(row[x]), GetGValue(row[x]), GetBValue(row[x]));
        }
    }
    m_bitmap = bitmap;
}

void CLCDCtrl::DrawScreenImage(CDC* pDC) {
    if (pDC == nullptr) {
        return;
    }
    QPainter& painter = pDC->Painter();
    if (pDC->IsPrinting()) {
        painter.drawImage(DeviceRect(*pDC, CRect(0, 0, kLcdWidth, kLcdHeight)), m_bitmap);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_bitmap);
}

void CLCDCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CDC dc = CDC::ForWidget(painter, *this);
    DrawScreenImage(&dc);
}

void CLCDCtrl::PreparePrinter(QPrinter& printer) {
    ApplyPrinterSetup(printer);
    printer.setDocName(QString::fromUtf8(kDocumentName));
}

void CLCDCtrl::PrintPreview() {
    if (m_bPreviewOpen != 0 && m_pPreview != nullptr) {
        m_pPreview->activateWindow();
        return;
    }
    m_pPreview = OpenPrintPreview(*this, QString::fromUtf8(szPrintHeader), window());
    m_pPreview->showMaximized();
}

void CLCDCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr || pInfo == nullptr) {
        return;
    }
    m_fontPrint = QFont(QString::fromUtf8(kPrintFontFace));
    m_fontPrint.setPixelSize(kPrintFontHeight);
    const QFontMetrics metrics(m_fontPrint);
    const QString letters = QString::fromLatin1(kMeasureLetters);
    // The font is measured at its logical height, so both sizes are logical units. The integer
    // division drops the fraction: an advance of 275 over 52 letters gives 5.
    m_sizeChar = QSize(metrics.horizontalAdvance(letters) / kMeasureLetterCount, metrics.height());
    m_sizePage = QSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    m_sizeLogPage =
        ComputeLcdPrintLayout(m_sizeChar.width(), m_sizeChar.height(), m_sizePage).logicalPage;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    pInfo->m_nCurPage = 1;
}

void CLCDCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr || pInfo == nullptr) {
        return;
    }
    const LcdPrintLayout layout =
        ComputeLcdPrintLayout(m_sizeChar.width(), m_sizeChar.height(), m_sizePage);
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(layout.logicalPage.width(), layout.logicalPage.height());
    pDC->SetViewportExt(m_sizePage.width(), m_sizePage.height());
    pInfo->m_rectDraw = layout.header;
    PrintHeader(*pDC, *pInfo);
    // A negative window origin moves logical (0, 0), where DrawScreenImage draws, to the image's
    // corner: with the image at (80, 60), x 0 maps to 80. The origin goes back to 0 for the
    // footer, whose rectangle is in page coordinates.
    pDC->SetWindowOrg(-layout.image.x(), -layout.image.y());
    DrawScreenImage(pDC);
    pDC->SetWindowOrg(0, 0);
    pInfo->m_rectDraw = layout.footer;
    PrintFooter(*pDC, *pInfo);
    pDC->RestoreDC(saved);
}

void CLCDCtrl::OnEndPrinting(CDC*, CPrintInfo*) {
    m_fontPrint = QFont();
}

void CLCDCtrl::PrintHeader(CDC& dc, const CPrintInfo& info) {
    QPainter& painter = dc.Painter();
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(DeviceFont(dc, m_fontPrint, kBoldWeight));
    const QRect band = DeviceRect(dc, info.m_rectDraw);
    painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(szPrintHeader));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.restore();
}

void CLCDCtrl::PrintFooter(CDC& dc, const CPrintInfo& info) {
    QPainter& painter = dc.Painter();
    painter.save();
    painter.setPen(Qt::black);
    const QRect band = DeviceRect(dc, info.m_rectDraw);
    painter.drawLine(band.topLeft(), band.topRight());
    painter.setFont(DeviceFont(dc, m_fontPrint, kBoldWeight));
    // The text sits half a character lower than the band, away from the line at its top; a height
    // of 12 moves it by 6. TextDontClip keeps the part that then hangs out of the band.
    const CRect lowered(info.m_rectDraw.left, info.m_rectDraw.top + m_sizeChar.height() / 2,
                        info.m_rectDraw.right, info.m_rectDraw.bottom + m_sizeChar.height() / 2);
    CString page;
    page.Format("Page %d ", info.m_nCurPage);
    painter.drawText(DeviceRect(dc, lowered),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::fromUtf8(page.GetString()));
    painter.restore();
}
