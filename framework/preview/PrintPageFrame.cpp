/*
 * Supplies the shared pieces of a printed page: the header font, the header drawing, the mapping
 * from screen pixels to printer dots and a short form of OpenPrintPreview. The header is laid out
 * in 0.1 mm and converted to device units for QPainter, while the pixel mapping takes its scale
 * from PrintScreenOf.
 */
#include "framework/preview/PrintPageFrame.h"

#include "framework/preview/OpenPrintPreview.h"
#include "libs/graph/GraphPaint.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/TextTables.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr long kPrintFontHeight = -46; // 0.1 mm: 13 points
constexpr long kPrintFontWeight = 400;
constexpr unsigned char kGb2312CharSet = 134;
constexpr const char* kPrintFontFace = "楷体_GB2312";

// The sign of lfHeight is dropped before the conversion. DrawPrintHeader selects MM_LOMETRIC
// first, so 46 stands for 4.6 mm, about 109 dots at 600 dpi.
QFont FontOn(const CDC& dc, const LOGFONT& font) {
    return graph::MakeFont(font, dc.LengthToDPY(static_cast<int>(std::labs(font.lfHeight))));
}

// The product is formed in 64 bits so that it can't overflow an int. Fractions are cut off, and a
// result of 0 becomes 1, which keeps the extent usable.
int Scaled(int value, int numerator, int denominator) {
    const std::int64_t scaled = static_cast<std::int64_t>(value) * numerator / denominator;
    return static_cast<int>(std::clamp<std::int64_t>(scaled, 1, std::numeric_limits<int>::max()));
}

} // namespace

PrintScreen PrintScreenOf(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    PrintScreen metrics;
    // Each value is held to at least 1, since MapScreenPixels divides by the dpi and uses the
    // sizes as extents.
    if (screen != nullptr) {
        metrics.width = std::max(screen->size().width(), 1);
        metrics.height = std::max(screen->size().height(), 1);
        metrics.dpiX = std::max(static_cast<int>(std::lround(screen->logicalDotsPerInchX())), 1);
        metrics.dpiY = std::max(static_cast<int>(std::lround(screen->logicalDotsPerInchY())), 1);
    }
    return metrics;
}

LOGFONT PrintHeaderFont() {
    LOGFONT font;
    font.lfHeight = kPrintFontHeight;
    font.lfWeight = kPrintFontWeight;
    font.lfCharSet = kGb2312CharSet;
    font.lfFaceName = kPrintFontFace;
    return font;
}

void DrawPrintHeader(CDC& dc, const CPrintInfo& info, int topEdge, const LOGFONT& header,
                     const LOGFONT& page) {
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_LOMETRIC);
    const CRect rect = dc.DPtoLP(info.m_rectDraw);
    // In MM_LOMETRIC y grows upwards, so lower positions are negative. With topEdge 42 the upper
    // edge is 42 - 180 = -138: 13.8 mm below the printable top, 18 mm below the paper's edge.
    const QRect area =
        graph::ToDevice(dc, CRect(rect.left, topEdge - kPrintHeaderTop, rect.right, rect.top));
    QPainter& painter = dc.Painter();
    painter.setPen(Qt::black);
    painter.setFont(FontOn(dc, header));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(szPrintHeader));
    CString number;
    number.Format("Page: %d", info.m_nCurPage);
    painter.setFont(FontOn(dc, page));
    painter.drawText(area, Qt::AlignRight | Qt::AlignTop, QString::fromUtf8(number.GetString()));
    dc.RestoreDC(saved);
}

void MapScreenPixels(CDC& dc, const QWidget& widget) {
    const PrintScreen screen = PrintScreenOf(widget);
    // The mode comes first, because GDI ignores extents in fixed mapping modes. A 1024-pixel
    // screen at 96 dpi on a 600 dpi printer gives 1024 * 600 / 96 = 6400 dots, so one pixel takes
    // 6.25.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(screen.width, screen.height);
    dc.SetViewportExt(Scaled(screen.width, dc.GetDeviceCaps(LOGPIXELSX), screen.dpiX),
                      Scaled(screen.height, dc.GetDeviceCaps(LOGPIXELSY), screen.dpiY));
}

CPreviewFrame* OpenPrintPreview(CPrintOwner& owner, std::function<void()> closed) {
    return OpenPrintPreview(owner, QString::fromUtf8(szPrintHeader), nullptr, std::move(closed));
}
