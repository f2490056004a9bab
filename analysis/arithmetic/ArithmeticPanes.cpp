/*
 * Each pane redraws its whole bitmap from the dialog's snapshot and then asks for a repaint, which
 * only copies the bitmap. The grid comes before the traces because drawing it erases the previous
 * picture. The output pane must compute first, since its trace is built from the results and
 * markers that its computation object keeps.
 */
#include "analysis/arithmetic/ArithmeticPanes.h"

#include "analysis/arithmetic/ArithmeticTraces.h"
#include "analysis/arithmetic/CArithmeticDlg.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

void DrawTraceSegments(QPainter& painter, const std::vector<TraceSegment>& segments,
                       const QColor& color) {
    painter.setPen(QPen(color, 1));
    for (const TraceSegment& s : segments) {
        if (s.x1 == s.x2) {
            // Both end points belong to the segment, hence the added 1: y from 7 to 3 fills 5
            // pixels starting at 3.
            painter.fillRect(s.x1, std::min(s.y1, s.y2), 1, std::abs(s.y2 - s.y1) + 1, color);
        } else {
            painter.drawLine(s.x1, s.y1, s.x2, s.y2);
        }
    }
}

CArithmeticPane::CArithmeticPane(CArithmeticDlg& dlg, QSize size, QWidget* parent)
    : QWidget(parent), m_dlg(dlg), m_bitmap(size, QImage::Format_RGB32) {
    setFixedSize(size);
    // Qt then skips erasing the background, which works because the bitmap covers the whole
    // fixed-size widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A new QImage holds undefined pixels, so the grid is drawn before any paint can show them.
    DrawGrid();
}

void CArithmeticPane::DrawGrid() {
    m_bitmap.fill(Qt::white);
    QPainter painter(&m_bitmap);
    painter.setPen(QPen(kPaneGridColor, 1));
    const float w = static_cast<float>(m_bitmap.width());
    const float h = static_cast<float>(m_bitmap.height());
    for (int i = 0; i < 4; ++i) {
        // Positions are truncated: a height of 250 puts the lines at 0, 62, 125 and 187.
        const int y = static_cast<int>(static_cast<float>(i) * h / 4);
        painter.drawLine(0, y, m_bitmap.width(), y);
    }
    for (int j = 0; j < 10; ++j) {
        const int x = static_cast<int>(static_cast<float>(j) * w / 10);
        painter.drawLine(x, 0, x, m_bitmap.height());
    }
}

void CArithmeticPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
}

void CMyView::OnRedrawInputs() {
    DrawGrid();
    const CArithmeticSnapshot& snapshot = m_dlg.Snapshot();
    const ArithmeticInputs in = snapshot.Inputs();
    const CommonScale scale = CommonScaleOf(in.scale[0], in.scale[1]);
    const CRect box(0, 0, m_bitmap.width(), m_bitmap.height());
    // This painter is opened after DrawGrid has closed its own, as an image can have only one
    // active painter.
    QPainter painter(&m_bitmap);
    // The scale factors are indexed by channel, not by input position, so selecting one channel
    // twice gives both traces the same factor and the second covers the first.
    DrawTraceSegments(
        painter,
        InputTrace(snapshot.Channel(in.input1), scale.factor[in.input1], box, TraceBounds::Omit),
        kInput1Color);
    DrawTraceSegments(
        painter,
        InputTrace(snapshot.Channel(in.input2), scale.factor[in.input2], box, TraceBounds::Omit),
        kInput2Color);
    update();
}

void COutputView::OnRedrawOutput() {
    const CArithmeticSnapshot& snapshot = m_dlg.Snapshot();
    const ArithmeticInputs in = snapshot.Inputs();
    // This maximum feeds both the scale text and the trace, which keeps the axis labels in step
    // with the drawn heights.
    const double max = m_computation.Compute(in);
    DrawGrid();
    m_dlg.OnOutputScale(
        CArithmeticComputation::OutputScaleText(max, in.op, in.scale[0], in.scale[1]));
    const CRect box(0, 0, m_bitmap.width(), m_bitmap.height());
    QPainter painter(&m_bitmap);
    // Since y grows downward, the negated spike lies above the top edge, at -10, where the bitmap
    // clips it.
    DrawTraceSegments(
        painter,
        OutputTrace(m_computation.Output(), m_computation.Markers(), max, box, -kMarkerSpike),
        kOutputColor);
    update();
}
