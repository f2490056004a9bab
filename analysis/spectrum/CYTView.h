// CYTView: the input plot of the power-spectrum window - the selected channel's samples
// against time, 5 divisions across and 4 down, a sample s drawn at 100 - s (plus and minus
// 100 counts, 25 counts per division). Labels: time from 0 to 5 divisions and amplitude
// from -4 to 4 divisions in steps of two, in the units the record's indices select; titles
// "Input Signal", "Time(s)", "Amplitude(v)" in the current language. Where labels' glyphs
// would meet, ticks go without them (CGraphView): on a plot much narrower than the panel's;
// at its own size every tick keeps its label.
//
// User-interface thread only.
#pragma once

#include "analysis/spectrum/CGraphView.h"

#include <QPolygonF>

#include <cstdint>

class CYTView : public CGraphView {
public:
    static constexpr int kHeight = 100; // pixels

    CYTView(const CSpectrumComputation& source, QWidget* parent)
        : CGraphView(source, kHeight, parent) {}

    // The grid and the red curve of the source's selected channel (samples beyond plus or
    // minus 100 are left out, the line running on from the last drawn one); the time and
    // amplitude ticks, labels and titles.
    void DrawSignal(CDC* plot, CDC* label, const CRect& rect, const PlotPlace& place) const;
    // The curve of n samples in plot units offset by (c, d): from (c, 100 - s0) through
    // each sample i within plus or minus 100 at (trunc(i x 2500 / n + c), 100 - s + d), with
    // the samples that share a plot x kept as their first, their lowest and highest in the
    // order the samples reach them, and their last. Drawn, the line through these points
    // is not pixel for pixel the line through every sample: the painter's stroke sets the
    // pixels at a vertex, and where a steep or flat segment changes columns or rows, by the
    // way the line moved before it, which the samples left out may change. On the plot's
    // 450 x 100 pixels and away from its top and bottom rows (where a flat stretch may fall
    // on the row inside or the one beyond), every pixel either line sets lies within one
    // column and two rows of a pixel the other sets.
    static QPolygonF Curve(const std::int8_t* samples, int n, int c, int d);
    void DrawPlot(CDC* plot, CDC* label, const CRect& rect, const PlotPlace& place) const override {
        DrawSignal(plot, label, rect, place);
    }

protected:
    AxisLabels Labels(const PlotPlace& place) const override;
};
