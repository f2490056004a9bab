// CGraphView: the base of the power-spectrum window's two plots, the input plot (CYTView)
// and the spectrum plot (CFFTView). A plot shows what a CSpectrumComputation holds. Its
// grid and curve are drawn into an off-screen picture of the plot's size whenever the
// record, a setting or the size changes (Redraw); a paint copies the picture in one step
// and erases nothing. Its tick marks, tick labels and axis titles lie outside its own
// window: the panel that holds it draws them from its own paint (DrawScreenAxes). The
// printed page draws them through DrawPlot with one context for both.
//
// Plot geometry: the plot area is 2500 x 200 plot units, y downward, 0 at the top; on the
// screen it maps onto 450 pixels across and the plot's height down.
//
// Two texts around a plot meet where their ink - the pixels their glyphs cover where they
// are drawn (each text drawn once on a scratch picture in its box, with its alignment), not
// the taller line the font gives them - comes too close for each to read as a word of its
// own: side by side, closer than the width of the label font's digit "0"; one above the
// other, closer than kTextGap pixels at the screen's label font, scaled as the printed page
// scales that font (22 units for 14: 3 pixels). Two pixels either way let "100M112.5M125M"
// (12.5 MHz per division) read as one word and "2.4u" touch "Time(s)" on the page. A text
// and the plot meet where fewer than kTextGap pixels lie between them, on the page too.
//
// The axis titles keep their places (each by its top-left corner) wherever they clear the
// tick labels. Where one would run into them - on the printed page, whose label font is
// larger, "Time(s)" and "Frequency(Hz)" crossed the labels below the plot - it moves just
// clear: the x-axis title below the labels, the y-axis title left of them.
//
// No text starts left of its context's left edge, where it would be cut off. On the printed
// page the amplitude labels "-800m" and "-400m" of the input plot's start-up settings are
// wider than their boxes and reached a pixel past the page's edge; a label that would is
// drawn from the edge instead (TickLabelPlace::shift), still clear of the plot. A y-axis
// title that would start left of the edge - "Amplitude(v)", moved left of those labels, lay
// wholly off the page - is held at the edge; where it would meet the labels even there
// ("Amplitude(v)" beside the input plot's wider amplitude labels on the printed page, such
// as "-20m", "-800m", "-200 " or "-20k": the 50 pixels left of the plot hold the labels but
// not the title a digit's width beside them), it is left out, as it was lost off the page
// before. The shorter Chinese title fits there beside "-800m" and "-20k", 3 pixels clear
// of the labels above and below it.
//
// The texts are drawn as PlotPlace::edges says, and measured as drawn: anti-aliased on the
// screen; without anti-aliasing on the printed page (TextEdges::Aliased), the colour page
// and the black-and-white page alike, so that the page's 1-bit picture holds exactly the
// glyphs of the colour one. Its threshold blackens every pixel that is not white, and the
// grey edge pixels of anti-aliased glyphs smeared the small Chinese captions (能量频谱,
// 频率(Hz)) into blobs; aliased glyphs have no grey edge, so no stroke is lost or added.
// Without faint edge pixels the page's ink is a little smaller; that is what gives the
// Chinese y-axis title its place beside the labels.
//
// Every tick gets its tick mark, but not always its label. The plain design labels every
// tick whatever the label's size, and the spectrum plot's frequency labels ran together:
// its ticks lie a tenth of the plot apart (45 pixels on the screen, 50 on the printed page)
// and six-character labels such as "1.125M" are wider than that. So where the labels of an
// axis would meet each other or the plot, only every n-th tick is labelled, for the smallest
// n that divides the axis's divisions (every second tick, then every fourth or fifth, ...)
// and keeps them apart, so that the last tick keeps its label; where not even the first and
// the last fit (a plot far narrower than the panel's), the first alone. A label across that
// meets a label down, in the corner below and left of the plot, is left out too (with the
// fonts here none does). The level and amplitude labels, whose digits are shorter than the
// 15 pixels (17 on the page) between their ticks, keep every tick at every setting, and so
// do the labels across wherever they fit; with 125 kHz per division in megahertz ("1.125M")
// and with 12.5 MHz ("112.5M") the frequency labels go by twos from "0M". The labels drawn
// keep their places and their font.
// The screen's places are worked out again only when a label text or the plot's place
// changes, not on every paint; the printed page works them out afresh.
//
// User-interface thread only.
#pragma once

#include "analysis/spectrum/CSpectrumComputation.h"
#include "platform/CRect.h"
#include "platform/qt/TextEdges.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

class CDC;
class QPaintEvent;
class QPolygonF;
class QResizeEvent;

// Where DrawPlot puts one plot: the label context's rectangle has its left edge at a + c
// and its bottom edge at b + d; the plot context receives plot units offset by (c, d); e
// and f scale the label fonts and boxes (0 on the screen); edges is how the labels and
// titles are drawn (and measured).
struct PlotPlace {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    int e = 0;
    int f = 0;
    TextEdges edges = TextEdges::Smooth;
};

// One tick label as it is drawn.
struct TickLabelPlace {
    int tick = 0; // 0 at the plot's left (across) or bottom (down)
    std::string text;
    QRect ink;     // the pixels its glyphs cover, device pixels of the label context
    int shift = 0; // device pixels right of its box it is drawn, to keep it on the context
};

// Where one title is drawn, device pixels of the label context.
struct TitlePlace {
    QRect box; // the rectangle of its line, placed by its top-left corner
    QRect ink; // the pixels its glyphs cover
};

// Where the texts around one plot lie, in device pixels of the label context.
struct AxisTextPlaces {
    std::vector<TickLabelPlace> across; // the labels drawn below the plot, left to right
    std::vector<TickLabelPlace> down;   // the labels drawn left of it, bottom to top
    QRect plot;                         // the plot's rectangle
    TitlePlace title;
    TitlePlace xTitle;
    TitlePlace yTitle; // as it lies: the text runs upwards from the box's bottom-left corner;
                       // empty where it is left out
};

class CGraphView : public QWidget {
public:
    static constexpr int kUnitsX = 2500;     // plot units across
    static constexpr int kUnitsY = 200;      // plot units down
    static constexpr int kScreenWidth = 450; // pixels the plot units map onto
    static constexpr int kWindowWidth = 455; // the plot window's width, pixels
    static inline const QColor kGridColor{192, 192, 192};
    static inline const QColor kTitleColor{155, 110, 110};
    // Pixels left free between the ink of two texts one above the other at the screen's
    // label font, and between a text and the plot.
    static constexpr int kTextGap = 2;

    // source: what the plot shows (it must outlive the plot); height: the plot's height in
    // pixels, onto which the 200 plot units map.
    CGraphView(const CSpectrumComputation& source, int height, QWidget* parent);

    // Draws the grid and curve into plot (when not null) and the ticks, labels and titles
    // into label (when not null) around rect.
    virtual void DrawPlot(CDC* plot, CDC* label, const CRect& rect,
                          const PlotPlace& place) const = 0;
    // Where DrawPlot puts the tick labels and titles into label around rect.
    AxisTextPlaces TextPlaces(CDC& label, const CRect& rect, const PlotPlace& place) const {
        return PlaceAxisTexts(label, rect, place, Labels(place));
    }
    // Draws the ticks, tick labels and titles around the plot's window onto label, the
    // context of the parent's client area, as DrawPlot does; their places are worked out
    // again only when a label text or the window's place has changed since the last call.
    void DrawScreenAxes(CDC& label) const;
    // Draws the picture again from the source and repaints the plot.
    void Redraw();
    const QImage& Bitmap() const { return m_bitmap; }
    // The plot window's rectangle in its parent's coordinates, right and bottom exclusive.
    CRect PlaceInParent() const;

protected:
    // The labels of one plot's axes: the texts across (left to right), their boxes' extra
    // half width beyond 30 units, the texts down (bottom to top) and the three titles.
    struct AxisLabels {
        std::vector<std::string> across;
        int spread = 0;
        std::vector<std::string> down;
        std::string title;
        std::string xTitle;
        std::string yTitle;
        bool operator==(const AxisLabels&) const = default;
    };

    // The labels of this plot's axes for place.
    virtual AxisLabels Labels(const PlotPlace& place) const = 0;

    // Where the tick labels and titles go (see AxisTextPlaces): the labels that are drawn
    // (see the header) in their boxes, the three titles around rect - the y-axis title
    // turned to run upwards, starting at (x0 - 60 - 48e, y0 - H/2 + 30), the x-axis title at
    // (x0 + W/2 - 20, y0 + 30), the title at (x0 + 5, y0 - H - 20 - 5e), each by its top-left
    // corner - except that an axis title that meets a label of its axis moves just clear of
    // that axis's labels, and that a label or the y-axis title that would start left of the
    // context's edge is held at it, the y-axis title left out where it then meets the labels.
    // Texts meet where their ink comes closer than the gaps of the header.
    static AxisTextPlaces PlaceAxisTexts(CDC& dc, const CRect& rect, const PlotPlace& place,
                                         const AxisLabels& labels);

    // The grid of columns x rows divisions over the first n samples (GridSamples) in plot
    // units offset by (c, d), in the grid's grey.
    static void DrawGrid(CDC& plot, int columns, int rows, int n, int c, int d);
    // The ticks, tick labels and titles of a plot around rect, ticks in the pen TickColor
    // gives, labels in black: a tick below the plot for each text across and one left of it
    // for each text down; the labels of places, centred below their ticks or right-aligned
    // beside them; the titles where places puts them, the axis titles in the title colour,
    // the title in black.
    static void DrawAxes(CDC& label, const QColor& tick, const CRect& rect, const PlotPlace& place,
                         const AxisLabels& labels, const AxisTextPlaces& places);
    // The same with this plot's labels for place, laid out afresh (the printed page).
    void DrawAxes(CDC& label, const QColor& tick, const CRect& rect, const PlotPlace& place) const;
    // Pieces of the drawing routines, all in the context's logical units.
    static void Line(CDC& dc, int x1, int y1, int x2, int y2);
    static void Polyline(CDC& dc, const QPolygonF& points);
    // The tick label font: Arial, e x f + 14 units high, with place's text edges.
    static void SetLabelFont(CDC& dc, const PlotPlace& place);
    // The label's text inside box moved right by its shift, centred across (centre) or
    // right-aligned, centred down.
    static void Label(CDC& dc, const CRect& box, const TickLabelPlace& label, bool centre);
    // The boxes of the labels across and down, logical units.
    static CRect AcrossBox(const CRect& rect, const PlotPlace& place, int spread, int i,
                           int columns);
    static CRect DownBox(const CRect& rect, const PlotPlace& place, int i, int rows);
    // The pen of the ticks: black on the screen; the grid's grey where one context takes
    // both the plot and its labels (the printed page).
    static QColor TickColor(const CDC* plot, const CDC* label);
    // The sample count the grid is laid out for: n, or 2500 when there are no samples.
    static int GridSamples(int n) { return n > 0 ? n : kUnitsX; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    const CSpectrumComputation& m_source;

private:
    int m_nHeight;
    QImage m_bitmap;
    // What DrawScreenAxes drew last: the labels, the window's place and the texts' places.
    mutable AxisLabels m_screenLabels;
    mutable CRect m_screenRect;
    mutable AxisTextPlaces m_screenPlaces;
};
