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

} // namespace

void CYTView::DrawSignal(CDC* plot, CDC* label, const CRect& rect, const PlotPlace& place) const {
    const int n = m_source.GetSampleCount();
    const int c = place.c;
    const int d = place.d;
    if (plot != nullptr) {
        DrawGrid(*plot, 5, 4, GridSamples(n), c, d);
    }
    if (label != nullptr) {
        const SignalScales& scales = m_source.GetSignalScales();
        DrawAxes(*label, TickColor(plot, label), rect, place,
                 {TimeLabels(scales.timeBaseIndex, scales.nsPerDiv), 15 * place.e,
                  AmplitudeLabels(scales.probeIndex, scales.voltIndex, scales.mvPerDiv),
                  LanguageText(szSignal), LanguageText(szSigTime), LanguageText(szAmplitude)});
    }
    if (plot != nullptr && n > 0) {
        const double xs = static_cast<double>(kUnitsX) / n;
        const std::int8_t* samples = m_source.GetInputSamples();
        const int middle = d + kMiddle;
        QPolygonF curve;
        curve.reserve(n + 1);
        curve.append(QPointF(c, middle - samples[0]));
        for (int i = 0; i < n; ++i) {
            const int s = samples[i];
            if (s >= -kMaxSample && s <= kMaxSample) {
                curve.append(QPointF(static_cast<int>(i * xs + c), middle - s));
            }
        }
        plot->Painter().setPen(QPen(kCurveColor, 0));
        Polyline(*plot, curve);
    }
}
