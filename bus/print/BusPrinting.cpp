/*
 * Puts the bus analysis on a printed page or into a bitmap file, both from one tagBusPrintSource.
 * DrawBusPrintPage takes its measures from the printer's device context and draws header, plot,
 * ruler, tags, traces and settings table in turn. ExportBusBitmap asks for a path, then passes the
 * picture from BusExportImage through BusExportDIB to the file writer. Both pictures share
 * DrawAnalysisTraces and AnalyseRuler, so a change there shows on paper and in the bitmap. Later
 * drawing covers earlier drawing, so the order of the calls matters.
 */
#include "bus/print/BusPrinting.h"

#include "bus/print/BusPrintDrawing.h"
#include "bus/print/BusPrintLayout.h"
#include "bus/window/BusPaneDrawing.h"
#include "bus/window/BusRuler.h"
#include "display/SheetBitmap.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr const char* kBitmapFilter = "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*|";
constexpr const char* kWriteFileError = "Write File Error!";
constexpr int kPaperPen = 4; // dots, grid and table lines
const QColor kGridColour(93, 93, 93);
const QColor kTableColour(143, 143, 143);
const QColor kMarkerColour(0, 255, 0);
const QColor kExportBackground(236, 233, 216);

QRect ToQRect(const CRect& rc) {
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

// The tag texts: CH1 and CH2 line names, "Res1", "Res2".
std::array<CString, 4> TagLabels(const CString& line1, const CString& line2) {
    // The order matches the indices of crTag and nTagY, which the callers walk with the same k.
    return {line1, line2, "Res1", "Res2"};
}

// The pane's picture in plot: both logic traces, Res1 and Res2 at the plot's origin.
void DrawAnalysisTraces(QPainter& painter, const CBusAnalysis& analysis, const QRect& plot,
                        const std::array<QColor, 4>& colours, const QColor& back,
                        const QColor& marker) {
    // The scales come from the analysis window, so its samples span the full plot width; an empty
    // window gives scales of 0.
    const tagBusPlotScales scales =
        BusPlotScales(plot.width(), plot.height(), analysis.Start(), analysis.End());
    const tagPaneMapping map{plot.left(), plot.top(), scales.xs, scales.ys, plot};
    DrawLogicTrace(painter, analysis, 0, map, colours[0]);
    DrawLogicTrace(painter, analysis, 1, map, colours[1]);
    DrawBitTrace(painter, analysis, map, colours[2]);
    DrawFrames(painter, analysis, map, colours[3], back, marker);
}

std::vector<tagRulerTick> AnalyseRuler(const tagBusPrintSource& source, float pixelsPerDivision,
                                       int x, int y, float s) {
    return RulerTicks(RulerKind::Analyse, source.dRulerStart,
                      (source.dRulerEnd - source.dRulerStart) / 10.0, pixelsPerDivision, x, y, s);
}

void DrawHeader(QPainter& painter, const tagBusPageLayout& page, int pageNumber) {
    painter.setFont(BusPrintFont(page.nHeaderFont));
    painter.setPen(Qt::black);
    // Taken after setFont, since the metrics must describe the header font that is really used for
    // the baseline and the right alignment.
    const QFontMetrics metrics(painter.font());
    const int baseline = page.nHeaderY + metrics.ascent();
    painter.drawText(page.rcPlot.left, baseline, QString::fromUtf8(szPrintHeader));
    const QString number = QStringLiteral("Page:%1").arg(pageNumber);
    // Right-aligned by its measured width, so longer page numbers grow to the left and stay within
    // the plot's edge.
    painter.drawText(page.rcPlot.right - metrics.horizontalAdvance(number), baseline, number);
}

void DrawSettingsTable(QPainter& painter, const tagBusPageLayout& page, const QColor& lines,
                       const BusSettingsCells& cells) {
    const CRect& t = page.rcTable;
    painter.setPen(QPen(lines, kPaperPen));
    for (int i = 0; i <= 5; ++i) {
        // Multiplying before dividing keeps rounding from adding up, and the last line falls
        // exactly on the bottom: a height of 1003 gives 0, 200, 401, 601, 802 and 1003.
        const int y = t.top + i * t.Height() / 5;
        painter.drawLine(t.left, y, t.right, y);
    }
    for (int j = 0; j <= 2; ++j) {
        const int x = t.left + j * t.Width() / 2;
        painter.drawLine(x, t.top, x, t.bottom);
    }
    painter.setFont(BusPrintFont(page.nHeaderFont));
    painter.setPen(Qt::black);
    // Text gets a white box behind it. The mode is set back at the end, while the font, pen and
    // background colour stay changed until the caller restores the painter.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const QFontMetrics metrics(painter.font());
    const float s = page.fScale;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        // The row's top uses the same formula as its line above, so text and lines stay together;
        // the inset grows with the printer's resolution.
        const int y = t.top + static_cast<int>(r) * t.Height() / 5 + static_cast<int>(10.0F * s) +
                      metrics.ascent();
        for (std::size_t c = 0; c < 2; ++c) {
            // BusSettingsTable leaves cells empty where a bus has no value to show, and for an
            // unknown bus only the lines are drawn.
            if (cells[r][c].IsEmpty()) {
                continue;
            }
            // The right column starts at half the width, where the middle vertical line runs.
            const int x = t.left + static_cast<int>(8.0F * s) + (c == 1 ? t.Width() / 2 : 0);
            painter.drawText(x, y, QString::fromUtf8(cells[r][c].GetString()));
        }
    }
    painter.setBackgroundMode(Qt::TransparentMode);
}

} // namespace

// Gathers the settings for the table. Without an analysis it returns default values, for which
// BusSettingsTable fills no cell. For a bus other than I2C or SPI only the type, radix name and
// address text are set.
tagBusSettingsValues BusSettingsValues(const tagBusPrintSource& source) {
    tagBusSettingsValues values;
    if (source.pAnalysis == nullptr) {
        return values;
    }
    CBusAnalysis& analysis = *source.pAnalysis;
    values.strBusType = analysis.m_strBusType;
    values.strRadixName = analysis.m_strRadixName;
    values.strAddressType = source.strAddressType;
    const bool i2c = analysis.m_strBusType == "I2C";
    if (!i2c && !(analysis.m_strBusType == "SPI")) {
        return values;
    }
    // The two decoders are different classes, so both branches are cast to the shared base to give
    // the conditional one type.
    const CBusDecoder& decoder = i2c ? static_cast<const CBusDecoder&>(analysis.I2C())
                                     : static_cast<const CBusDecoder&>(analysis.SPI());
    values.nBits = decoder.GetBits();
    values.strHighPulseWidth = decoder.GetHighPulseWidth();
    values.strLowPulseWidth = decoder.GetLowPulseWidth();
    values.strBuildTime = decoder.GetStartBuildTime();
    values.strStopConditionTime = decoder.GetStopConditionTime();
    // These three are read from their own decoder whatever the bus is; BusSettingsTable picks the
    // ones that belong to it.
    values.strKeepTime = analysis.I2C().GetKeepTime();
    values.strCPOL = analysis.SPI().GetCPOL();
    values.strCPHA = analysis.SPI().GetCPHA();
    return values;
}

// Draws one page in printer dots and leaves the painter's state as it found it. Colour and
// black-and-white pages share the layout and differ in fills, line colours and tag style. Without
// an analysis nothing is drawn, not even the header.
void DrawBusPrintPage(CDC& dc, const CPrintInfo& info, const tagBusPrintSource& source) {
    if (source.pAnalysis == nullptr) {
        return;
    }
    const CBusAnalysis& analysis = *source.pAnalysis;
    const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    const tagBusPageLayout page =
        BusPageLayout(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES), dpiY);
    const bool colour = source.nColorPrint != 0;
    const QRect plot = ToQRect(page.rcPlot);
    QPainter& painter = dc.Painter();
    painter.save();

    DrawHeader(painter, page, info.m_nCurPage);
    const QColor back = ToQColor(analysis.m_crBack);
    // A black-and-white page keeps the bare paper, so the black traces remain readable.
    if (colour) {
        painter.fillRect(plot, back);
    }
    // Drawn after the background, which would cover it, and before the traces, which run over it.
    DrawPaneGrid(painter, plot, 8, 10, true, colour ? kGridColour : QColor(Qt::black), kPaperPen);
    DrawBusRuler(painter,
                 AnalyseRuler(source, static_cast<float>(plot.width()) / 10.0F, page.rcPlot.left,
                              page.rcPlot.bottom, page.fScale),
                 page.rcPlot.bottom, BusPrintFont(MulDivRound(32, dpiY, 250)));

    const std::array<CString, 4> labels = TagLabels(analysis.m_strLine1, analysis.m_strLine2);
    const QFont tagFont = BusPrintFont(page.nTagFont);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const int y = page.nTagY[k];
        const QColor fill = colour ? ToQColor(source.crTag[k]) : QColor(Qt::white);
        // The label's inset scales with the page: at 600 dots per inch it is 16 dots across and 6
        // down.
        const QPoint labelAt(static_cast<int>(static_cast<float>(page.nTagX) + 8.0F * page.fScale),
                             static_cast<int>(static_cast<float>(y) + 3.0F * page.fScale));
        // Passing colour as the filled flag makes black-and-white tags plain outlines, and the
        // white fill then goes unused.
        DrawBusTag(painter, page.nTagX, y, page.nTagWidth, page.nTagHeight, fill, colour, labels[k],
                   labelAt, tagFont);
    }

    // DrawHeader leaves its larger font on the painter, 96 dots against 66 here at 600 dots per
    // inch, so the trace font must be set before the traces are drawn.
    painter.setFont(BusPrintFont(page.nTraceFont));
    if (colour) {
        DrawAnalysisTraces(painter, analysis, plot,
                           {ToQColor(source.crTag[0]), ToQColor(source.crTag[1]),
                            ToQColor(source.crTag[2]), ToQColor(source.crTag[3])},
                           back, kMarkerColour);
    } else {
        const QColor black(Qt::black);
        DrawAnalysisTraces(painter, analysis, plot, {black, black, black, black}, QColor(Qt::white),
                           black);
    }

    DrawSettingsTable(painter, page, colour ? kTableColour : QColor(Qt::black),
                      BusSettingsTable(BusSettingsValues(source), Language()));
    painter.restore();
}

// Renders the pane at its own pixel size, always in colour whatever nColorPrint says. Without an
// analysis the result is still an image of the full size, filled with the background colour.
QImage BusExportImage(const tagBusPrintSource& source) {
    const tagBusExportLayout layout = BusExportLayout(source.nPaneWidth, source.nPaneHeight);
    QImage image(layout.nWidth, layout.nHeight, QImage::Format_RGB32);
    image.fill(kExportBackground);
    if (source.pAnalysis == nullptr) {
        return image;
    }
    const CBusAnalysis& analysis = *source.pAnalysis;
    const QRect plot = ToQRect(layout.rcPlot);
    QPainter painter(&image);
    const QColor back = ToQColor(analysis.m_crBack);
    painter.fillRect(plot, back);
    DrawPaneGrid(painter, plot, 8, 10, true, kGridColour, 1);
    DrawAnalysisTraces(painter, analysis, plot,
                       {ToQColor(source.crTag[0]), ToQColor(source.crTag[1]),
                        ToQColor(source.crTag[2]), ToQColor(source.crTag[3])},
                       back, kMarkerColour);
    // Label and ruler fonts follow the image's own resolution, not the dpi values that
    // BusExportDIB receives.
    const int dpiY = image.logicalDpiY();
    // The names come from the source here, while the printed page takes them from the analysis.
    const std::array<CString, 4> labels = TagLabels(source.strLine[0], source.strLine[1]);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        DrawBusTagImage(painter, 0, layout.nTagY[k], source.crTag[k], labels[k], dpiY);
    }
    DrawBusRuler(painter,
                 AnalyseRuler(source, static_cast<float>(plot.width()) / 10.0F, layout.rcPlot.left,
                              layout.nRulerY, 1.0F),
                 layout.nRulerY, BusPrintFont(MulDivRound(32, dpiY, 250)));
    return image;
}

// Converts the image into DIB bytes. The colours are handed over row by row from the top, left to
// right, and their count must equal width times height.
std::vector<std::uint8_t> BusExportDIB(const QImage& image, int depth, int dpiX, int dpiY) {
    // Fixes the pixel layout, so that each scan line can be read as an array of QRgb whatever
    // format came in.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    std::vector<COLORREF> colours;
    // Widened before multiplying, so that a large image cannot overflow an int.
    colours.reserve(static_cast<std::size_t>(pixels.width()) *
                    static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // QRgb and COLORREF hold red and blue in opposite places, so the value is rebuilt
            // channel by channel instead of copied.
            colours.push_back(RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
        }
    }
    return ColourImageDIB(colours, pixels.width(), pixels.height(),
                          std::max(CompatibleBitsPerPixel(depth), 16), dpiX, dpiY);
}

void ExportBusBitmap(const tagBusPrintSource& source, int depth, int dpiX, int dpiY) {
    CString path;
    // Cancelling ends here, before any picture is built. The source is read only after the dialog
    // closes, so its analysis must still exist then.
    if (!CDialogService::Current().GetSaveFileName(CString(), kBitmapFilter, "*.bmp", ".bmp",
                                                   OFN_OVERWRITEPROMPT, path)) {
        return;
    }
    const std::vector<std::uint8_t> dib = BusExportDIB(BusExportImage(source), depth, dpiX, dpiY);
    // A failed write is reported to the user in a message box and not to the caller, as the
    // function returns nothing.
    if (!WriteBmpFile(dib, path.str())) {
        CDialogService::Current().MessageBox(kWriteFileError, CString(), MB_OK);
    }
}
