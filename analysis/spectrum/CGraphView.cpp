#include "analysis/spectrum/CGraphView.h"

#include "platform/qt/CDC.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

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

// Pixels between a moved axis title and the labels it clears.
constexpr int kTitleGap = 2;

constexpr Qt::Alignment kAcrossAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kDownAlignment = Qt::AlignRight | Qt::AlignVCenter;

// The tick label font: e x f + 14 logical units high.
QFont LabelFont(const CDC& dc, const PlotPlace& place) {
    return ArialOfHeight(dc, place.e * place.f + 14);
}

// The titles' font: (e x f + 14) / 100 of an inch high.
QFont TitleFont(const CDC& dc, const PlotPlace& place) {
    return ArialOfHeight(dc, MulDiv(place.e * place.f + 14, -dc.GetDeviceCaps(LOGPIXELSY), 100));
}

// A box of logical units as the device pixels it covers.
QRect DeviceBox(const CDC& dc, const CRect& box) {
    const CRect device = dc.LPtoDP(box);
    return QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1))
        .normalized();
}

// The rectangle of a text placed by its top-left corner at (x, y), logical units.
QRect TextRect(const CDC& dc, const QFontMetrics& metrics, int x, int y, const char* text) {
    return QRect(dc.LPtoDP(QPoint(x, y)), metrics.size(0, QString::fromUtf8(text)));
}

bool MeetsAny(const QRect& text, const std::vector<QRect>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&text](const QRect& other) { return text.intersects(other); });
}

QRect United(const std::vector<QRect>& rects) {
    QRect all;
    for (const QRect& rect : rects) {
        all = all.united(rect);
    }
    return all;
}

// text in place, upright or running upwards from its bottom-left corner.
void DrawTitle(QPainter& painter, const QRect& place, const char* text, bool upward) {
    painter.save();
    if (upward) {
        painter.translate(place.left(), place.top() + place.height());
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, place.height(), place.width()), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromUtf8(text));
    } else {
        painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(text));
    }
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

AxisTextPlaces CGraphView::PlaceAxisTexts(CDC& dc, const CRect& rect, const PlotPlace& place,
                                          const AxisLabels& labels) {
    AxisTextPlaces places;
    QPaintDevice* device = dc.Painter().device();
    const QFontMetrics labelMetrics(LabelFont(dc, place), device);
    const int columns = static_cast<int>(labels.across.size()) - 1;
    for (int i = 0; i <= columns; ++i) {
        places.across.push_back(labelMetrics.boundingRect(
            DeviceBox(dc, AcrossBox(rect, place, labels.spread, i, columns)), kAcrossAlignment,
            QString::fromStdString(labels.across[static_cast<std::size_t>(i)])));
    }
    const int rows = static_cast<int>(labels.down.size()) - 1;
    for (int i = 0; i <= rows; ++i) {
        places.down.push_back(labelMetrics.boundingRect(
            DeviceBox(dc, DownBox(rect, place, i, rows)), kDownAlignment,
            QString::fromStdString(labels.down[static_cast<std::size_t>(i)])));
    }

    const QFontMetrics titleMetrics(TitleFont(dc, place), device);
    const int x0 = place.a + place.c;
    const int y0 = place.b + place.d;
    const int e = place.e;
    places.title =
        TextRect(dc, titleMetrics, x0 + 5, y0 - rect.Height() - 20 - 5 * e, labels.title);
    places.xTitle = TextRect(dc, titleMetrics, x0 + rect.Width() / 2 - 20, y0 + 30, labels.xTitle);
    const QRect upright =
        TextRect(dc, titleMetrics, x0 - 60 - 48 * e, y0 - rect.Height() / 2 + 30, labels.yTitle);
    places.yTitle =
        QRect(upright.left(), upright.top() - upright.width(), upright.height(), upright.width());
    if (MeetsAny(places.xTitle, places.across)) {
        places.xTitle.moveTop(United(places.across).bottom() + 1 + kTitleGap);
    }
    if (MeetsAny(places.yTitle, places.down)) {
        places.yTitle.moveRight(United(places.down).left() - 1 - kTitleGap);
    }
    return places;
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
        Label(label, AcrossBox(rect, place, labels.spread, i, columns),
              labels.across[static_cast<std::size_t>(i)], true);
    }
    for (int i = 0; i <= rows; ++i) {
        const int y = b + d - (rect.Height() * i) / rows;
        painter.setPen(QPen(tick, 0));
        Line(label, a + c, y, a + c - 5, y);
        painter.setPen(Qt::black);
        Label(label, DownBox(rect, place, i, rows), labels.down[static_cast<std::size_t>(i)],
              false);
    }
    const AxisTextPlaces places = PlaceAxisTexts(label, rect, place, labels);
    painter.setFont(TitleFont(label, place));
    painter.setPen(kTitleColor);
    DrawTitle(painter, places.yTitle, labels.yTitle, true);
    DrawTitle(painter, places.xTitle, labels.xTitle, false);
    painter.setPen(Qt::black);
    DrawTitle(painter, places.title, labels.title, false);
    painter.restore();
}

CRect CGraphView::AcrossBox(const CRect& rect, const PlotPlace& place, int spread, int i,
                            int columns) {
    const int x = place.a + place.c + (rect.Width() * i) / columns;
    const int y0 = place.b + place.d;
    return CRect(x - 30 - spread, y0 + 10, x + 30 + spread, y0 + 24 + 14 * place.f);
}

CRect CGraphView::DownBox(const CRect& rect, const PlotPlace& place, int i, int rows) {
    const int x0 = place.a + place.c;
    const int y = place.b + place.d - (rect.Height() * i) / rows;
    const int half = (7 * place.f) / 2;
    return CRect(x0 - 45 - 35 * place.e, y - 7 - half, x0 - 10, y + half + 7);
}

void CGraphView::Line(CDC& dc, int x1, int y1, int x2, int y2) {
    dc.Painter().drawLine(dc.LPtoDP(QPoint(x1, y1)), dc.LPtoDP(QPoint(x2, y2)));
}

void CGraphView::Polyline(CDC& dc, const QPolygonF& points) {
    dc.Painter().drawPolyline(dc.LPtoDPTransform().map(points));
}

void CGraphView::SetLabelFont(CDC& dc, int e, int f) {
    dc.Painter().setFont(LabelFont(dc, {0, 0, 0, 0, e, f}));
}

void CGraphView::Label(CDC& dc, const CRect& box, const std::string& text, bool centre) {
    dc.Painter().drawText(DeviceBox(dc, box),
                          (centre ? kAcrossAlignment : kDownAlignment) | Qt::TextDontClip,
                          QString::fromStdString(text));
}

QColor CGraphView::TickColor(const CDC* plot, const CDC* label) {
    return plot == label ? kGridColor : QColor(Qt::black);
}
