/*
 * Draws the spectrum into the plot context and its axes into the label context, either of which
 * may be null, and supplies the axis texts that the base class places.
 */
#include "analysis/spectrum/CFFTView.h"

#include "analysis/spectrum/SpectrumPlotLabels.h"
#include "platform/qt/CDC.h"
#include "shared/TextTables.h"

#include <QPainter>
#include <QPolygonF>

namespace {

constexpr QColor kCurveColor(0, 0, 255);

} // namespace

void CFFTView::DrawSpectrum(CDC* plot, CDC* label, const CRect& rect,
                            const PlotPlace& place) const {
    const int c = place.c;
    const int d = place.d;
    if (plot != nullptr) {
        DrawGrid(*plot, 10, 8, GridSamples(m_source.GetSampleCount()), c, d);
    }
    if (label != nullptr) {
        DrawAxes(*label, TickColor(plot, label), rect, place);
    }
    // Comes after the grid so that the curve lies on top of it.
    if (plot != nullptr) {
        const SpectrumOrdinates& ordinates = m_source.GetOrdinates();
        QPolygonF curve;
        // One extra place, because position 0 is added before the loop and again inside it when it
        // holds a bin.
        curve.reserve(kSpectrumPositions + 1);
        curve.append(QPointF(c, d + ordinates[0]));
        for (int i = 0; i < kSpectrumPositions; ++i) {
            // A position without a bin adds no point, so the line runs straight between its
            // neighbours.
            if (ordinates[static_cast<std::size_t>(i)] != kNoBin) {
                curve.append(QPointF(i + c, d + ordinates[static_cast<std::size_t>(i)]));
            }
        }
        plot->Painter().setPen(QPen(kCurveColor, 0));
        Polyline(*plot, curve);
    }
}

CGraphView::AxisLabels CFFTView::Labels(const PlotPlace& place) const {
    const SpectrumScales& scales = m_source.GetSpectrumScales();
    return {FrequencyLabels(scales.timeBaseIndex, scales.mhzPerDiv),
            (35 * place.e) / 2,
            LevelLabels(scales.referenceDb, scales.dbPerDiv),
            LanguageText(szPwrSpectrum),
            LanguageText(szSigFrq),
            LanguageText(szMagnitude)};
}
