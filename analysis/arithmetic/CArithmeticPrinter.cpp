/*
 * Draws the arithmetic page in device pixels. OnBeginPrinting has to run before OnPrint, since it
 * stores the resolution, layout, time base and channel scales that the drawing methods read.
 * OnPrint then draws the input box, the output box, the settings and the header in turn; each part
 * sets its own pen and font, so none depends on what the previous one left. Samples, texts and the
 * output full scale are read from the dialog only while the page is drawn.
 */
#include "analysis/arithmetic/CArithmeticPrinter.h"

#include "analysis/arithmetic/ArithmeticAxis.h"
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/ArithmeticTraces.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kPenWidth = 4;
constexpr int kTextRoom = 4000; // room of a text box around its reference point, pixels

QString Q(const CString& text) {
    return QString::fromStdString(text.str());
}

// Cuts toward zero, so 12.9 gives 12 and -0.5 gives 0.
int Trunc(double value) {
    return static_cast<int>(value);
}

// A print font: a character cell of 32 points at dpi over d, of weight.
QFont PrintFont(int dpi, int d, QFont::Weight weight) {
    QFont font("SimSun");
    font.setStyleHint(QFont::SansSerif);
    // Adding d / 2 before the integer division rounds to the nearest pixel: at 300 dpi and d =
    // 250, 9725 / 250 gives 38. The floor of 1 is there because Qt accepts only pixel sizes above
    // zero.
    font.setPixelSize(std::max(1, (32 * dpi + d / 2) / d));
    font.setWeight(weight);
    return font;
}

// The text box ends at x, so a longer text grows to the left and its right edge stays put; y is
// the top of the text.
void TextRightOf(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QRect(x - kTextRoom, y, kTextRoom, kTextRoom), Qt::AlignRight | Qt::AlignTop,
                     text);
}

// Half of the room lies on each side of x, which puts the middle of the text at x.
void TextCentredAt(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(QRect(x - kTextRoom / 2, y, kTextRoom, kTextRoom),
                     Qt::AlignHCenter | Qt::AlignTop, text);
}

void TextAt(QPainter& painter, const CPoint& at, const QString& text) {
    painter.drawText(QRect(static_cast<int>(at.x), static_cast<int>(at.y), kTextRoom, kTextRoom),
                     Qt::AlignLeft | Qt::AlignTop, text);
}

void DrawSegments(QPainter& painter, const std::vector<TraceSegment>& segments) {
    for (const TraceSegment& s : segments) {
        painter.drawLine(s.x1, s.y1, s.x2, s.y2);
    }
}

} // namespace

void CArithmeticPrinter::OnBeginPrinting(CDC* pDC, CPrintInfo*) {
    m_nDpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    m_layout =
        LayOutArithmeticPage(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES), m_nDpiY);
    const CArithmeticSnapshot& snapshot = m_dlg.Snapshot();
    // These are copies because the snapshot may take another record before the page is drawn; the
    // time labels and the scaling of the input traces keep the values noted here.
    m_dPrintTimeBase = snapshot.GetTimeBase();
    m_dPrintScale[0] = snapshot.GetScale(0);
    m_dPrintScale[1] = snapshot.GetScale(1);
}

void CArithmeticPrinter::OnPrint(CDC* pDC, CPrintInfo*) {
    QPainter& painter = pDC->Painter();
    painter.save();
    // The layout is in device pixels, so a transform left on the painter would move or scale the
    // page. The save and restore around the drawing give the caller back its transform, pen and
    // font.
    painter.resetTransform();
    PrintInputs(painter);
    PrintOutput(painter);
    PrintSettings(painter);
    PrintHeader(painter);
    painter.restore();
}

// Draws 5 horizontal and 11 vertical lines, borders included, which makes 4 rows and 10 columns.
// The pen stays set to the grid colour, so callers choose their own before drawing a trace.
void CArithmeticPrinter::PrintGrid(QPainter& painter, const CRect& box) const {
    painter.setPen(QPen(m_bColorPrint ? kPaneGridColor : Qt::black, kPenWidth));
    const float w = static_cast<float>(box.Width());
    const float b = static_cast<float>(box.Height());
    for (int i = 0; i <= 4; ++i) {
        // Each position comes from the index rather than from a running sum, so rounding does not
        // build up: a height of 403 gives offsets 0, 100, 201, 302 and 403, the last exactly on
        // the bottom edge.
        const int y = box.top + static_cast<int>(static_cast<float>(i) * b / 4);
        painter.drawLine(box.left, y, box.right, y);
    }
    for (int j = 0; j <= 10; ++j) {
        const int x = box.left + static_cast<int>(static_cast<float>(j) * w / 10);
        painter.drawLine(x, box.top, x, box.bottom);
    }
}

// Ticks and labels lie outside the box, to its left and below it. Lengths multiplied by k follow
// the scale of the layout.
void CArithmeticPrinter::PrintAxes(QPainter& painter, const CRect& box, double fullScale) const {
    const double k = m_layout.k;
    painter.setPen(QPen(Qt::black, kPenWidth));
    painter.setFont(PrintFont(m_nDpiY, 250, QFont::Normal));
    const std::array<CString, 5> volts = VoltAxisLabels(fullScale);
    const int step = box.Height() / 20;
    for (int i = 0; i <= 20; ++i) {
        const int y = box.top + i * step;
        // Every fifth of the 21 ticks is long and labelled: i = 0, 5, 10, 15 and 20 take volts[0]
        // to volts[4], from the top edge downwards.
        const bool major = i % 5 == 0;
        painter.drawLine(Trunc(box.left - (major ? 20 : 5) * k), y, box.left, y);
        if (major) {
            TextRightOf(painter, Trunc(box.left - 20 * k), Trunc(box.top + i * step - 20 * k),
                        Q(volts[static_cast<std::size_t>(i / 5)]));
        }
    }
    // Width of a fifth of a grid column. It stays a float and is truncated per tick, so with a
    // width of 1000 it is 20 and tick 5 falls at 100, on the grid's second vertical line.
    const float x5 = static_cast<float>(box.Width()) / 10 / 5;
    const int labelY = Trunc(box.bottom + 20 * k);
    for (int m = 0; m <= 50; ++m) {
        const float fx = static_cast<float>(box.left) + static_cast<float>(m) * x5;
        const int x = static_cast<int>(fx);
        if (m % 5 != 0) {
            painter.drawLine(x, box.bottom, x, Trunc(box.bottom + 10 * k));
            continue;
        }
        painter.drawLine(x, box.bottom, x, labelY);
        // The zero label is left until m is 5, because its unit is taken from the first nonzero
        // time.
        if (m == 0) {
            continue;
        }
        // Only multiples of 5 get here, so the integer division is exact: m = 5 gives one time
        // base and m = 50 gives ten.
        const double t = (m / 5) * m_dPrintTimeBase;
        TextCentredAt(painter, Trunc(fx + 20 * k), labelY, Q(TimeAxisLabel(t)));
        // Here t is one time base, so the zero at the left edge carries the same unit as the label
        // one column to its right.
        if (m == 5) {
            TextCentredAt(painter, Trunc(box.left + 20 * k), labelY,
                          Q(CString("0") + TimeAxisUnit(t)));
        }
    }
}

// The order is grid, input 1, input 2, axes, and later strokes cover earlier ones. If both inputs
// select the same channel, the second trace lies on the first and its colour shows.
void CArithmeticPrinter::PrintInputs(QPainter& painter) const {
    const CRect& box = m_layout.input;
    PrintGrid(painter, box);
    const CArithmeticSnapshot& snapshot = m_dlg.Snapshot();
    const ArithmeticInputs in = snapshot.Inputs();
    // The factors are indexed by channel, not by input, so the channel number picks both the
    // samples and their factor. They bring both traces to one common axis.
    const CommonScale scale = CommonScaleOf(m_dPrintScale[0], m_dPrintScale[1]);
    painter.setPen(QPen(m_bColorPrint ? kInput1Color : Qt::black, kPenWidth));
    DrawSegments(painter, InputTrace(snapshot.Channel(in.input1), scale.factor[in.input1], box,
                                     TraceBounds::Clamp));
    painter.setPen(QPen(m_bColorPrint ? kInput2Color : Qt::black, kPenWidth));
    DrawSegments(painter, InputTrace(snapshot.Channel(in.input2), scale.factor[in.input2], box,
                                     TraceBounds::Clamp));
    // The grid has four rows, so full scale is four divisions of the larger scale: 50 mV per
    // division gives 200 mV.
    PrintAxes(painter, box, 4 * snapshot.MaxScale());
}

void CArithmeticPrinter::PrintOutput(QPainter& painter) const {
    const CRect& box = m_layout.output;
    PrintGrid(painter, box);
    const CArithmeticComputation& result = m_dlg.Result();
    painter.setPen(QPen(m_bColorPrint ? kOutputColor : Qt::black, kPenWidth));
    // The trace is fitted to the box by the result's own maximum, while the axis below takes its
    // full scale from the snapshot.
    DrawSegments(painter,
                 OutputTrace(result.Output(), result.Markers(), result.Max(), box, box.top));
    PrintAxes(painter, box, m_dlg.Snapshot().m_dOutScale);
}

void CArithmeticPrinter::PrintSettings(QPainter& painter) const {
    painter.setPen(Qt::black);
    painter.setFont(PrintFont(m_nDpiY, 220, QFont::Black));
    const CArithmeticSnapshot& snapshot = m_dlg.Snapshot();
    // The values are references into the snapshot, which outlives this loop. The order of the rows
    // must match settingTop, where row i takes its height.
    const struct {
        const char* name;
        const CString& value;
    } lines[3] = {{LanguageText(szInputSignal1), snapshot.m_strInput1},
                  {LanguageText(szInputSignal2), snapshot.m_strInput2},
                  {LanguageText(szOperation), snapshot.m_strOperation}};
    for (int i = 0; i < 3; ++i) {
        TextAt(painter, CPoint(m_layout.output.left, m_layout.settingTop[i]),
               QString::fromUtf8(lines[i].name) + ": " + Q(lines[i].value));
    }
}

void CArithmeticPrinter::PrintHeader(QPainter& painter) const {
    painter.setPen(Qt::black);
    QFont plain;
    // A point is 1/72 inch, so 300 dpi gives 3000 / 72, cut to 41 pixels.
    plain.setPixelSize(std::max(1, 10 * m_nDpiY / 72)); // 10 points
    painter.setFont(plain);
    TextAt(painter, m_layout.header, QString::fromUtf8(szPrintHeader));
    TextAt(painter, m_layout.pageNumber, QStringLiteral("Page: 1"));
    painter.setFont(PrintFont(m_nDpiY, 200, QFont::Black));
    TextAt(painter, m_layout.inputCaption, QString::fromUtf8(LanguageText(szInputSignals)));
    TextAt(painter, m_layout.outputCaption, QString::fromUtf8(LanguageText(szOutputSignal)));
}
