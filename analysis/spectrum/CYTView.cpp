#include "analysis/spectrum/CYTView.h"

#include "analysis/spectrum/SpectrumPlotLabels.h"
#include "platform/qt/CDC.h"
#include "shared/TextTables.h"

#include <QPainter>
#include <QPolygonF>

namespace {

constexpr QColor kCurveColor(255, 0, 0);
constexpr int kMiddle = CGraphView::kUnitsY / 2;
constexpr int kMaxSample = 100;

// The points of the curve at one plot x, in their order: the line through them covers
// the span from the lowest to the highest and leaves from the last, so the first, the
// lowest and highest in their order, and the last draw the same.
struct CColumnRun {
    CColumnRun(int column, int y) : x(column), first(y), last(y), low(y), high(y) {}

    void Add(int y) {
        ++count;
        last = y;
        if (y < low) {
            low = y;
            lowAt = count;
        }
        if (y > high) {
            high = y;
            highAt = count;
        }
    }
    void AppendTo(QPolygonF& curve) const {
        curve.append(QPointF(x, first));
        if (count == 0) {
            return;
        }
        const bool lowFirst = lowAt <= highAt;
        curve.append(QPointF(x, lowFirst ? low : high));
        curve.append(QPointF(x, lowFirst ? high : low));
        curve.append(QPointF(x, last));
    }

    int x;
    int first;
    int last;
    int low;
    int high;
    int count = 0; // points after the first
    int lowAt = 0; // the low point's place, 0 for the first
    int highAt = 0;
};

} // namespace

void CYTView::DrawSignal(CDC* plot, CDC* label, const CRect& rect, const PlotPlace& place) const {
    const int n = m_source.GetSampleCount();
    const int c = place.c;
    const int d = place.d;
    if (plot != nullptr) {
        DrawGrid(*plot, 5, 4, GridSamples(n), c, d);
    }
    if (label != nullptr) {
        DrawAxes(*label, TickColor(plot, label), rect, place, Labels(place));
    }
    if (plot != nullptr && n > 0) {
        plot->Painter().setPen(QPen(kCurveColor, 0));
        Polyline(*plot, Curve(m_source.GetInputSamples(), n, c, d));
    }
}

CGraphView::AxisLabels CYTView::Labels(const PlotPlace& place) const {
    const SignalScales& scales = m_source.GetSignalScales();
    return {TimeLabels(scales.timeBaseIndex, scales.nsPerDiv),
            15 * place.e,
            AmplitudeLabels(scales.probeIndex, scales.voltIndex, scales.mvPerDiv),
            LanguageText(szSignal),
            LanguageText(szSigTime),
            LanguageText(szAmplitude)};
}

QPolygonF CYTView::Curve(const std::int8_t* samples, int n, int c, int d) {
    QPolygonF curve;
    if (n <= 0) {
        return curve;
    }
    const double xs = static_cast<double>(kUnitsX) / n;
    const int middle = d + kMiddle;
    CColumnRun run(c, middle - samples[0]);
    for (int i = 0; i < n; ++i) {
        const int s = samples[i];
        if (s < -kMaxSample || s > kMaxSample) {
            continue;
        }
        const int x = static_cast<int>(i * xs + c);
        if (x != run.x) {
            run.AppendTo(curve);
            run = CColumnRun(x, middle - s);
        } else {
            run.Add(middle - s);
        }
    }
    run.AppendTo(curve);
    return curve;
}
