#include "analysis/spectrum/CGraphView.h"

#include "platform/qt/CDC.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Room of a text placed by its top-left corner, device pixels.
constexpr int kTextRoom = 2000;

QString Q(const CString& text) {
    return QString::fromStdString(text.str());
}

// MulDiv(value, numerator, denominator), rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) {
        return 0;
    }
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

QFont ArialOfHeight(const CDC& dc, int height) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, dc.LengthToDPY(std::abs(height))));
    return font;
}

// text with its top-left corner at (x, y) in logical units; turned 90 degrees
// counter-clockwise when upward.
void TextAt(CDC& dc, int x, int y, const QString& text, bool upward) {
    QPainter& painter = dc.Painter();
    const QPoint at = dc.LPtoDP(QPoint(x, y));
    painter.save();
    painter.translate(at);
    if (upward) {
        painter.rotate(-90);
    }
    painter.drawText(QRect(0, 0, kTextRoom, kTextRoom), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

} // namespace

CGraphView::CGraphView(const CSpectrumComputation& source, int height, QWidget* parent)
    : QWidget(parent), m_source(source), m_nHeight(height) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(kWindowWidth, height);
}

CRect CGraphView::PlaceInParent() const {
    const QRect g = geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void CGraphView::Redraw() {
    if (m_bitmap.size() != size()) {
        m_bitmap = QImage(size(), QImage::Format_RGB32);
    }
    m_bitmap.fill(Qt::white);
    {
        QPainter painter(&m_bitmap);
        CDC dc = CDC::ForImage(painter, m_bitmap);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(kUnitsX, kUnitsY);
        dc.SetViewportExt(kScreenWidth, m_nHeight);
        const CRect rect = PlaceInParent();
        DrawPlot(&dc, nullptr, rect, {rect.left, rect.bottom, 0, 0, 0, 0});
    }
    update();
}

void CGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
}

void CGraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

void CGraphView::DrawAxisTitles(const CRect& rect, int x0, int y0, CDC& dc, const CString& title,
                                const CString& xTitle, const CString& yTitle, int e, int f) {
    const int width = rect.Width();
    const int height = rect.Height();
    const int fontHeight = MulDiv(e * f + 14, -dc.GetDeviceCaps(LOGPIXELSY), 100);
    QPainter& painter = dc.Painter();
    painter.save();
    painter.setFont(ArialOfHeight(dc, fontHeight));
    painter.setPen(kTitleColor);
    TextAt(dc, x0 - 60 - 48 * e, y0 - height / 2 + 30, Q(yTitle), true);
    TextAt(dc, x0 + width / 2 - 20, y0 + 30, Q(xTitle), false);
    painter.setPen(Qt::black);
    TextAt(dc, x0 + 5, y0 - height - 20 - 5 * e, Q(title), false);
    painter.restore();
}

void CGraphView::DrawGrid(CDC& plot, int columns, int rows, int n, int c, int d) {
    const double xs = static_cast<double>(kUnitsX) / n;
    plot.Painter().setPen(QPen(kGridColor, 0));
    for (int i = 0; i <= columns; ++i) {
        const int x = static_cast<int>((n / columns) * i * xs + c);
        Line(plot, x, d, x, d + kUnitsY);
    }
    for (int i = 0; i <= rows; ++i) {
        const int y = d + (i * kUnitsY) / rows;
        Line(plot, c, y, static_cast<int>(n * xs + c), y);
    }
}

void CGraphView::DrawAxes(CDC& label, const QColor& tick, const CRect& rect, const PlotPlace& place,
                          const AxisLabels& labels) {
    const auto& [a, b, c, d, e, f] = place;
    const int columns = static_cast<int>(labels.across.size()) - 1;
    const int rows = static_cast<int>(labels.down.size()) - 1;
    QPainter& painter = label.Painter();
    painter.save();
    SetLabelFont(label, e, f);
    for (int i = 0; i <= columns; ++i) {
        const int x = a + c + (rect.Width() * i) / columns;
        painter.setPen(QPen(tick, 0));
        Line(label, x, b + d, x, b + d + 5);
        painter.setPen(Qt::black);
        Label(
            label,
            CRect(x - 30 - labels.spread, b + d + 10, x + 30 + labels.spread, b + d + 24 + 14 * f),
            labels.across[static_cast<std::size_t>(i)], true);
    }
    for (int i = 0; i <= rows; ++i) {
        const int y = b + d - (rect.Height() * i) / rows;
        painter.setPen(QPen(tick, 0));
        Line(label, a + c, y, a + c - 5, y);
        painter.setPen(Qt::black);
        Label(label,
              CRect(a + c - 45 - 35 * e, y - 7 - (7 * f) / 2, a + c - 10, y + (7 * f) / 2 + 7),
              labels.down[static_cast<std::size_t>(i)], false);
    }
    painter.restore();
    DrawAxisTitles(rect, a + c, b + d, label, labels.title, labels.xTitle, labels.yTitle, e, f);
}

void CGraphView::Line(CDC& dc, int x1, int y1, int x2, int y2) {
    dc.Painter().drawLine(dc.LPtoDP(QPoint(x1, y1)), dc.LPtoDP(QPoint(x2, y2)));
}

void CGraphView::Polyline(CDC& dc, const QPolygonF& points) {
    dc.Painter().drawPolyline(dc.LPtoDPTransform().map(points));
}

void CGraphView::SetLabelFont(CDC& dc, int e, int f) {
    dc.Painter().setFont(ArialOfHeight(dc, e * f + 14));
}

void CGraphView::Label(CDC& dc, const CRect& box, const std::string& text, bool centre) {
    const CRect device = dc.LPtoDP(box);
    const QRect target(QPoint(device.left, device.top),
                       QPoint(device.right - 1, device.bottom - 1));
    const Qt::Alignment across = centre ? Qt::AlignHCenter : Qt::AlignRight;
    dc.Painter().drawText(target.normalized(), across | Qt::AlignVCenter | Qt::TextDontClip,
                          QString::fromStdString(text));
}

QColor CGraphView::TickColor(const CDC* plot, const CDC* label) {
    return plot == label ? kGridColor : QColor(Qt::black);
}
