#include "analysis/spectrum/CGraphView.h"

#include "platform/qt/CDC.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// MulDiv(value, numerator, denominator), rounded half away from zero.
int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) {
        return 0;
    }
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

QFont ArialOfHeight(const CDC& dc, int height, TextEdges edges) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, dc.LengthToDPY(std::abs(height))));
    return WithTextEdges(font, edges);
}

constexpr Qt::Alignment kAcrossAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kDownAlignment = Qt::AlignRight | Qt::AlignVCenter;

// The label font's height on the screen (e = f = 0), logical units.
constexpr int kScreenLabelHeight = 14;

// The pixels two texts keep free between their ink: across, where they lie side by side;
// down, where one lies above the other.
struct TextGaps {
    int across = 0;
    int down = 0;
};

// The gaps around the labels in labelFont: the width of its digit "0" across, so that
// neighbours read as words of their own; kTextGap pixels down, scaled as place scales the
// label font (3 pixels on the printed page, whose font is 22 units high for 14).
TextGaps GapsOf(const QFont& labelFont, const PlotPlace& place) {
    const double scale =
        static_cast<double>(place.e * place.f + kScreenLabelHeight) / kScreenLabelHeight;
    return {QFontMetrics(labelFont).horizontalAdvance(QLatin1Char('0')),
            static_cast<int>(std::lround(CGraphView::kTextGap * scale))};
}

// The tick label font: e x f + 14 logical units high, with place's text edges.
QFont LabelFont(const CDC& dc, const PlotPlace& place) {
    return ArialOfHeight(dc, place.e * place.f + kScreenLabelHeight, place.edges);
}

// The gaps between a text and the plot, on the screen and the page alike.
constexpr TextGaps kPlotGaps{CGraphView::kTextGap, CGraphView::kTextGap};

// The titles' font: (e x f + 14) / 100 of an inch high, with place's text edges.
QFont TitleFont(const CDC& dc, const PlotPlace& place) {
    return ArialOfHeight(dc, MulDiv(place.e * place.f + 14, -dc.GetDeviceCaps(LOGPIXELSY), 100),
                         place.edges);
}

// A box of logical units as the device pixels it covers.
QRect DeviceBox(const CDC& dc, const CRect& box) {
    const CRect device = dc.LPtoDP(box);
    return QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1))
        .normalized();
}

// The pixels the glyphs of text cover when it is drawn in box with alignment and font, as
// Label and DrawTitle draw it (its line may run beyond the box): found by drawing it on a
// scratch picture, the same whole pixels from the box as on the context.
QRect Ink(const QFont& font, const QRect& box, Qt::Alignment alignment, const std::string& text) {
    const QString string = QString::fromStdString(text);
    const QFontMetrics metrics(font);
    const int margin = metrics.height();
    const QRect area = box.united(metrics.boundingRect(box, alignment, string))
                           .adjusted(-margin, -margin, margin, margin);
    QImage scratch(area.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box.translated(-area.topLeft()), alignment | Qt::TextDontClip, string);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink.translated(area.topLeft());
}

// A title placed by its top-left corner at (x, y), logical units.
TitlePlace UprightTitle(const CDC& dc, const QFont& font, int x, int y, const std::string& text) {
    const QRect box(dc.LPtoDP(QPoint(x, y)),
                    QFontMetrics(font).size(0, QString::fromStdString(text)));
    return {box, Ink(font, box, Qt::AlignLeft | Qt::AlignTop, text)};
}

// The upright title turned a quarter to run upwards from the bottom-left corner of its box,
// which keeps the upright box's top-left corner.
TitlePlace UpwardTitle(const TitlePlace& upright) {
    const QRect& box = upright.box;
    const QRect& ink = upright.ink;
    const int x = box.left();
    const int y = box.top();
    // A point right of and below the upright box's corner by (u, v) turns to (v, -u) of it.
    return {QRect(x, y - box.width(), box.height(), box.width()),
            QRect(x + ink.top() - y, y - (ink.right() + 1 - x), ink.height(), ink.width())};
}

void Move(TitlePlace& title, int dx, int dy) {
    title.box.translate(dx, dy);
    title.ink.translate(dx, dy);
}

// How far right a text whose ink is ink must move for its ink to start at the context's
// left edge: 0 where it starts there or right of it.
int ShiftOntoArea(const QRect& ink) {
    return std::max(0, -ink.left());
}

// Whether fewer pixels than gaps lie between a and b: fewer than gaps.across beside each
// other, fewer than gaps.down above or below.
bool Meet(const QRect& a, const QRect& b, const TextGaps& gaps) {
    return a.adjusted(-gaps.across, -gaps.down, gaps.across, gaps.down).intersects(b);
}

bool MeetsAny(const QRect& text, const std::vector<TickLabelPlace>& labels, const TextGaps& gaps) {
    return std::any_of(labels.begin(), labels.end(),
                       [&](const TickLabelPlace& label) { return Meet(text, label.ink, gaps); });
}

QRect United(const std::vector<TickLabelPlace>& labels) {
    QRect all;
    for (const TickLabelPlace& label : labels) {
        all = all.united(label.ink);
    }
    return all;
}

// Whether none of labels (in the order of their ticks) meets the next one or the plot.
bool Clear(const std::vector<TickLabelPlace>& labels, const QRect& plot, const TextGaps& gaps) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (Meet(labels[i].ink, plot, kPlotGaps) ||
            (i > 0 && Meet(labels[i - 1].ink, labels[i].ink, gaps))) {
            return false;
        }
    }
    return true;
}

// The labels of every tick of an axis thinned to those at every n-th tick, for the smallest
// n that divides the axis's divisions and leaves them clear of each other and the plot; the
// first label alone where none does, and none where that meets the plot.
std::vector<TickLabelPlace> Thinned(const std::vector<TickLabelPlace>& all, const QRect& plot,
                                    const TextGaps& gaps) {
    const int divisions = static_cast<int>(all.size()) - 1;
    for (int step = 1; step <= divisions; ++step) {
        if (divisions % step != 0) {
            continue;
        }
        std::vector<TickLabelPlace> kept;
        for (int tick = 0; tick <= divisions; tick += step) {
            kept.push_back(all[static_cast<std::size_t>(tick)]);
        }
        if (Clear(kept, plot, gaps)) {
            return kept;
        }
    }
    if (all.empty() || !Clear({all.front()}, plot, gaps)) {
        return {};
    }
    return {all.front()};
}

// text in place, upright or running upwards from its bottom-left corner.
void DrawTitle(QPainter& painter, const QRect& place, const std::string& text, bool upward) {
    painter.save();
    if (upward) {
        painter.translate(place.left(), place.top() + place.height());
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, place.height(), place.width()), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(text));
    } else {
        painter.drawText(place, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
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

void CGraphView::DrawScreenAxes(CDC& label) const {
    const CRect rect = PlaceInParent();
    const PlotPlace place{rect.left, rect.bottom, 0, 0, 0, 0};
    AxisLabels labels = Labels(place);
    // A plot always has labels across, so the first call finds them changed.
    if (!(labels == m_screenLabels) || !(rect == m_screenRect)) {
        m_screenPlaces = PlaceAxisTexts(label, rect, place, labels);
        m_screenLabels = std::move(labels);
        m_screenRect = rect;
    }
    DrawAxes(label, TickColor(nullptr, &label), rect, place, m_screenLabels, m_screenPlaces);
}

AxisTextPlaces CGraphView::PlaceAxisTexts(CDC& dc, const CRect& rect, const PlotPlace& place,
                                          const AxisLabels& labels) {
    AxisTextPlaces places;
    places.plot = DeviceBox(dc, rect);
    const QFont labelFont = LabelFont(dc, place);
    const TextGaps gaps = GapsOf(labelFont, place);
    const auto measured = [&](const std::vector<std::string>& texts, Qt::Alignment alignment,
                              const auto& box) {
        std::vector<TickLabelPlace> all;
        const int divisions = static_cast<int>(texts.size()) - 1;
        for (int tick = 0; tick <= divisions; ++tick) {
            const std::string& text = texts[static_cast<std::size_t>(tick)];
            const QRect ink = Ink(labelFont, DeviceBox(dc, box(tick, divisions)), alignment, text);
            const int shift = ShiftOntoArea(ink);
            all.push_back({tick, text, ink.translated(shift, 0), shift});
        }
        return Thinned(all, places.plot, gaps);
    };
    places.down = measured(labels.down, kDownAlignment,
                           [&](int tick, int rows) { return DownBox(rect, place, tick, rows); });
    places.across = measured(labels.across, kAcrossAlignment, [&](int tick, int columns) {
        return AcrossBox(rect, place, labels.spread, tick, columns);
    });
    std::erase_if(places.across, [&](const TickLabelPlace& across) {
        return MeetsAny(across.ink, places.down, gaps);
    });

    const QFont titleFont = TitleFont(dc, place);
    const int x0 = place.a + place.c;
    const int y0 = place.b + place.d;
    const int e = place.e;
    places.title =
        UprightTitle(dc, titleFont, x0 + 5, y0 - rect.Height() - 20 - 5 * e, labels.title);
    places.xTitle = UprightTitle(dc, titleFont, x0 + rect.Width() / 2 - 20, y0 + 30, labels.xTitle);
    places.yTitle = UpwardTitle(
        UprightTitle(dc, titleFont, x0 - 60 - 48 * e, y0 - rect.Height() / 2 + 30, labels.yTitle));
    if (MeetsAny(places.xTitle.ink, places.across, gaps)) {
        Move(places.xTitle, 0,
             United(places.across).bottom() + 1 + gaps.down - places.xTitle.ink.top());
    }
    if (MeetsAny(places.yTitle.ink, places.down, gaps)) {
        Move(places.yTitle,
             United(places.down).left() - 1 - gaps.across - places.yTitle.ink.right(), 0);
    }
    Move(places.yTitle, ShiftOntoArea(places.yTitle.ink), 0);
    if (MeetsAny(places.yTitle.ink, places.down, gaps)) {
        places.yTitle = {};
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
                          const AxisLabels& labels, const AxisTextPlaces& places) {
    const int x0 = place.a + place.c;
    const int y0 = place.b + place.d;
    const int columns = static_cast<int>(labels.across.size()) - 1;
    const int rows = static_cast<int>(labels.down.size()) - 1;
    QPainter& painter = label.Painter();
    painter.save();
    painter.setPen(QPen(tick, 0));
    for (int i = 0; i <= columns; ++i) {
        const int x = x0 + (rect.Width() * i) / columns;
        Line(label, x, y0, x, y0 + 5);
    }
    for (int i = 0; i <= rows; ++i) {
        const int y = y0 - (rect.Height() * i) / rows;
        Line(label, x0, y, x0 - 5, y);
    }
    SetLabelFont(label, place);
    painter.setPen(Qt::black);
    for (const TickLabelPlace& across : places.across) {
        Label(label, AcrossBox(rect, place, labels.spread, across.tick, columns), across, true);
    }
    for (const TickLabelPlace& down : places.down) {
        Label(label, DownBox(rect, place, down.tick, rows), down, false);
    }
    painter.setFont(TitleFont(label, place));
    painter.setPen(kTitleColor);
    if (!places.yTitle.box.isEmpty()) {
        DrawTitle(painter, places.yTitle.box, labels.yTitle, true);
    }
    DrawTitle(painter, places.xTitle.box, labels.xTitle, false);
    painter.setPen(Qt::black);
    DrawTitle(painter, places.title.box, labels.title, false);
    painter.restore();
}

void CGraphView::DrawAxes(CDC& label, const QColor& tick, const CRect& rect,
                          const PlotPlace& place) const {
    const AxisLabels labels = Labels(place);
    DrawAxes(label, tick, rect, place, labels, PlaceAxisTexts(label, rect, place, labels));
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

void CGraphView::SetLabelFont(CDC& dc, const PlotPlace& place) {
    dc.Painter().setFont(LabelFont(dc, place));
}

void CGraphView::Label(CDC& dc, const CRect& box, const TickLabelPlace& label, bool centre) {
    dc.Painter().drawText(DeviceBox(dc, box).translated(label.shift, 0),
                          (centre ? kAcrossAlignment : kDownAlignment) | Qt::TextDontClip,
                          QString::fromStdString(label.text));
}

QColor CGraphView::TickColor(const CDC* plot, const CDC* label) {
    return plot == label ? kGridColor : QColor(Qt::black);
}
