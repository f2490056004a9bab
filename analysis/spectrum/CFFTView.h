// CFFTView: the spectrum plot of the power-spectrum window - the power of the 1024 bins of
// the selected channel's spectrum in dB against frequency, 10 divisions across and 8 down
// (25 plot units per division), the reference level on the middle line. The ordinates are
// the source's, computed once per record or setting change; the plot only draws them.
// Labels: frequency from 0 to 10 divisions and the level from four divisions below the
// reference level to four above; titles "Power Spectrum", "Frequency(Hz)",
// "Magnitude(Db)" in the current language. Where labels' glyphs would meet, ticks go
// without them (CGraphView): with 125 kHz per division in megahertz ("1.125M" beside
// "1.25M") and with 12.5 MHz ("112.5M" beside "125M") every second frequency tick is
// labelled; every level tick keeps its label.
//
// User-interface thread only.
#pragma once

#include "analysis/spectrum/CGraphView.h"

class CFFTView : public CGraphView {
public:
    static constexpr int kHeight = 120; // pixels

    CFFTView(const CSpectrumComputation& source, QWidget* parent)
        : CGraphView(source, kHeight, parent) {}

    // The grid and the blue curve through the positions that take a bin; the frequency and
    // level ticks, labels and titles.
    void DrawSpectrum(CDC* plot, CDC* label, const CRect& rect, const PlotPlace& place) const;
    void DrawPlot(CDC* plot, CDC* label, const CRect& rect, const PlotPlace& place) const override {
        DrawSpectrum(plot, label, rect, place);
    }

protected:
    AxisLabels Labels(const PlotPlace& place) const override;
};
