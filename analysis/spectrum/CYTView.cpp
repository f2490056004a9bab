#include "analysis/spectrum/CYTView.h"

#include "analysis/ColumnRuns.h"
#include "analysis/spectrum/SpectrumPlotLabels.h"
#include "platform/qt/CDC.h"
#include "shared/TextTables.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr QColor kCurveColor(255, 0, 0);
constexpr int kMiddle = CGraphView::kUnitsY / 2;
constexpr int kMaxSample = 100;

// The place of the first sample of value among count samples that hold it.
int FirstAt(const std::int8_t* samples, std::size_t count, int value) {
    const void* at = std::memchr(samples, value, count);
    return static_cast<int>(static_cast<const std::int8_t*>(at) - samples);
}

// The points of the curve at one plot x, in their order: the line through them covers
// the span from the lowest to the highest and leaves from the last, so the first, the
// lowest and highest in their order, and the last draw the same.
struct CColumnRun {
    CColumnRun(int column, int y) : x(column), first(y), last(y), low(y), high(y) {}

    // The run of a whole column of samples at y = middle - s, all drawn, taken at once:
    // the same as the first sample's run with each later one added.
    static CColumnRun Whole(int column, int middle, const std::int8_t* samples, std::size_t count,
                            SampleRange range) {
        CColumnRun run(column, middle - samples[0]);
        run.count = static_cast<int>(count) - 1;
        run.last = middle - samples[count - 1];
        run.low = middle - range.highest;
        run.high = middle - range.lowest;
        run.lowAt = FirstAt(samples, count, range.highest);
        run.highAt = FirstAt(samples, count, range.lowest);
        return run;
    }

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
        DrawAxes(*label, TickColor(plot, label), rect, place);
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
    const auto columnOf = [&](std::size_t i) {
        return static_cast<int>(static_cast<double>(i) * xs + c);
    };
    const auto count = static_cast<std::size_t>(n);
    ForEachColumnRun(
        0, count, count / kUnitsX, columnOf, [&](std::size_t first, std::size_t end, int x) {
            const SampleRange range = LowestAndHighest(samples + first, end - first);
            if (x != run.x && range.lowest >= -kMaxSample && range.highest <= kMaxSample) {
                run.AppendTo(curve);
                run = CColumnRun::Whole(x, middle, samples + first, end - first, range);
                return;
            }
            for (std::size_t i = first; i < end; ++i) {
                const int s = samples[i];
                if (s < -kMaxSample || s > kMaxSample) {
                    continue;
                }
                if (x != run.x) {
                    run.AppendTo(curve);
                    run = CColumnRun(x, middle - s);
                } else {
                    run.Add(middle - s);
                }
            }
        });
    run.AppendTo(curve);
    return curve;
}
