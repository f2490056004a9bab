// The texts around the power-spectrum window's two plots, as the panel's paint (the screen)
// and the printed page lay them out: at every time base and scale the instrument gives, in
// both languages, the glyphs of no two tick labels come within the gap, none meets a
// title's glyphs or the plot, and each label drawn names its own tick; where labels would
// meet, ticks go without them, and only there.
#include "analysis/spectrum/CFFTView.h"
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/CYTView.h"
#include "analysis/spectrum/SpectrumPlotLabels.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "tests/analysis/arithmetic/SharedRecordFixture.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The pixels two rectangles keep free between them: across where they lie side by side,
// down where one lies above the other.
struct Gaps {
    int across = 0;
    int down = 0;
};

// Whether fewer pixels than gaps lie between a and b (across beside each other, down above
// or below).
bool Meet(const QRect& a, const QRect& b, const Gaps& gaps) {
    return a.adjusted(-gaps.across, -gaps.down, gaps.across, gaps.down).intersects(b);
}

// A label keeps 2 pixels from the plot.
constexpr Gaps kPlotGaps{2, 2};

// What one axis labels: the text of each tick and where the tick lies, device pixels
// (x across, y down).
struct AxisTicks {
    std::vector<std::string> texts;
    std::vector<int> at;
};

// One plot's place on a label context.
struct Layout {
    std::string name;
    CRect rect;
    PlotPlace place;
};

// The label contexts: the panel's client area on the screen, and the printed page, 3000 x
// 810 units on 600 x 540 pixels with the labels scaled by 4 and 2.
class CLabelContext {
public:
    explicit CLabelContext(bool page) : m_image(600, 540, QImage::Format_RGB32) {
        m_image.fill(Qt::white);
        if (page) {
            m_dc.SetMapMode(MM_ANISOTROPIC);
            m_dc.SetWindowExt(3000, 810);
            m_dc.SetViewportExt(600, 540);
        }
    }
    CDC& Dc() { return m_dc; }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
    QPainter m_painter{&m_image};
    CDC m_dc = CDC::ForImage(m_painter, m_image);
};

// The ticks of one axis of layout on dc: divisions + 1 of them, across or down.
std::vector<int> TicksAt(CDC& dc, const Layout& layout, int divisions, bool across) {
    const int x0 = layout.place.a + layout.place.c;
    const int y0 = layout.place.b + layout.place.d;
    std::vector<int> at;
    for (int i = 0; i <= divisions; ++i) {
        at.push_back(across
                         ? dc.LPtoDP(QPoint(x0 + (layout.rect.Width() * i) / divisions, 0)).x()
                         : dc.LPtoDP(QPoint(0, y0 - (layout.rect.Height() * i) / divisions)).y());
    }
    return at;
}

// How far the middle of a label's glyphs may lie from its tick, pixels: the line is centred
// on the tick, but a blank unit letter and the glyphs' side bearings shift the ink a little.
constexpr double kInkOffCentre = 4.0;

// Every label of one axis names its tick: its text is the tick's, its glyphs span the tick
// (but for slack pixels: on the page, whose texts have no faint edge, the glyph of "1 " ends
// a pixel before its tick) and are centred on it, and the ticks rise.
void ExpectLabelsNameTheirTicks(const std::vector<TickLabelPlace>& labels, const AxisTicks& ticks,
                                bool across, int slack) {
    int previous = -1;
    for (const TickLabelPlace& label : labels) {
        SCOPED_TRACE(label.text);
        ASSERT_GT(label.tick, previous);
        ASSERT_LT(label.tick, static_cast<int>(ticks.texts.size()));
        previous = label.tick;
        const auto tick = static_cast<std::size_t>(label.tick);
        EXPECT_EQ(label.text, ticks.texts[tick]);
        const QRect& r = label.ink;
        const int first = across ? r.left() : r.top();
        const int last = across ? r.right() : r.bottom();
        EXPECT_LE(first, ticks.at[tick] + slack) << label.tick;
        EXPECT_GE(last, ticks.at[tick] - slack) << label.tick;
        EXPECT_LE(std::fabs((first + last) / 2.0 - ticks.at[tick]), kInkOffCentre) << label.tick;
    }
}

// Every claim of the layout of one plot's texts, which keep gaps between them and span their
// ticks but for slack pixels; returns whether the last tick of each axis is labelled.
bool ExpectTextsClear(const AxisTextPlaces& places, const Gaps& gaps, int slack,
                      const AxisTicks& across, const AxisTicks& down) {
    ExpectLabelsNameTheirTicks(places.across, across, true, slack);
    ExpectLabelsNameTheirTicks(places.down, down, false, slack);
    std::vector<TickLabelPlace> labels = places.across;
    labels.insert(labels.end(), places.down.begin(), places.down.end());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].text);
        EXPECT_FALSE(Meet(labels[i].ink, places.plot, kPlotGaps));
        for (const QRect& title : {places.title.ink, places.xTitle.ink, places.yTitle.ink}) {
            EXPECT_FALSE(Meet(labels[i].ink, title, gaps));
        }
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            EXPECT_FALSE(Meet(labels[i].ink, labels[j].ink, gaps)) << labels[j].text;
        }
    }
    const auto lastLabelled = [](const std::vector<TickLabelPlace>& drawn, const AxisTicks& all) {
        return !drawn.empty() && drawn.back().tick + 1 == static_cast<int>(all.texts.size());
    };
    return lastLabelled(places.across, across) && lastLabelled(places.down, down);
}

// A plot's places: on the screen (the panel's client area) at its own width of 455 pixels
// and narrower, between top and bottom pixels of the panel; on the printed page from
// pageTop (plot units) down, its texts drawn without anti-aliasing.
std::vector<Layout> LayoutsOf(int top, int bottom, int pageTop) {
    std::vector<Layout> layouts;
    for (const int width : {455, 300, 200, 120}) {
        layouts.push_back({"screen at " + std::to_string(width),
                           CRect(90, top, 90 + width, bottom),
                           {90, bottom, 0, 0, 0, 0}});
    }
    layouts.push_back({"page",
                       CRect(250, pageTop, 2750, pageTop + 200),
                       {0, 200, 250, pageTop, 4, 2, TextEdges::Aliased}});
    return layouts;
}
const std::vector<Layout> kSpectrumLayouts = LayoutsOf(206, 326, 400);
const std::vector<Layout> kInputLayouts = LayoutsOf(36, 136, 100);

bool IsPage(const Layout& layout) {
    return layout.place.e != 0;
}

// How far a label's glyphs may end short of its tick, pixels: on the page a glyph without
// faint edges ("1 ") ends a pixel before it; on the screen every label spans its tick.
int TickSlack(const Layout& layout) {
    return IsPage(layout) ? 1 : 0;
}

// The width of the digit "0" in the tick label font of layout on dc (Arial, 14 + e x f
// units high, aliased where the layout's texts are), pixels.
int ZeroWidth(CDC& dc, const Layout& layout) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(dc.LengthToDPY(14 + layout.place.e * layout.place.f));
    if (layout.place.edges == TextEdges::Aliased) {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
}

// What two texts keep between their ink so that each reads as a word of its own: side by
// side the width of the label font's "0"; one above the other 2 pixels on the screen, 3 on
// the printed page (2 scaled as the page scales its label font, 22 units for 14).
Gaps TextGaps(CDC& dc, const Layout& layout) {
    return {ZeroWidth(dc, layout), IsPage(layout) ? 3 : 2};
}

// Each of layouts in both languages, on its own label context, checked by check.
void ForEachLayout(const std::vector<Layout>& layouts,
                   const std::function<void(const Layout&, CLabelContext&)>& check) {
    for (const unsigned int language : {0u, 1u}) {
        SCOPED_TRACE(language);
        g_nLanguage = language;
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(layout.name);
            CLabelContext context(IsPage(layout));
            check(layout, context);
        }
    }
    g_nLanguage = 0;
}

class CGraphViewTest : public ::testing::Test {
protected:
    // The spectrum plot's places at the frequency scale (time-base index, mHz per
    // division) and level scale.
    AxisTextPlaces SpectrumPlaces(CDC& dc, const Layout& layout, const SpectrumScales& scales) {
        m_computation.SetSpectrumScales(scales);
        return m_spectrum.TextPlaces(dc, layout.rect, layout.place);
    }

    static AxisTicks FrequencyTicks(CDC& dc, const Layout& layout, const SpectrumScales& s) {
        return {FrequencyLabels(s.timeBaseIndex, s.mhzPerDiv), TicksAt(dc, layout, 10, true)};
    }
    static AxisTicks LevelTicks(CDC& dc, const Layout& layout, const SpectrumScales& s) {
        return {LevelLabels(s.referenceDb, s.dbPerDiv), TicksAt(dc, layout, 8, false)};
    }
    static AxisTicks TimeTicks(CDC& dc, const Layout& layout, const SignalScales& s) {
        return {TimeLabels(s.timeBaseIndex, s.nsPerDiv), TicksAt(dc, layout, 5, true)};
    }
    static AxisTicks AmplitudeTicks(CDC& dc, const Layout& layout, const SignalScales& s) {
        return {AmplitudeLabels(s.probeIndex, s.voltIndex, s.mvPerDiv),
                TicksAt(dc, layout, 4, false)};
    }

    CSpectrumComputation m_computation{3200};
    CFFTView m_spectrum{m_computation, nullptr};
    CYTView m_input{m_computation, nullptr};
};

// 125 kHz per division shown in megahertz (the time-base index 10): "0M", "0.125M", ...,
// "1.125M", "1.25M", the longest frequency labels.
const SpectrumScales kLongFrequencies{10, 10, 125'000'000.0F, 0, 2};

TEST_F(CGraphViewTest, FrequencyLabelsNeverMeetAtAnyTimeBaseAndFrequencyPerDivision) {
    ForEachLayout(kSpectrumLayouts, [&](const Layout& layout, CLabelContext& context) {
        CDC& dc = context.Dc();
        for (int timeBase = 0; timeBase <= 30; ++timeBase) {
            for (int step = 1; step <= 31; ++step) {
                SCOPED_TRACE(testing::Message() << "time base " << timeBase << ", step " << step);
                const SpectrumScales scales{timeBase, 10, static_cast<float>(CalcFqBase(step)), -20,
                                            2};
                const bool ends = ExpectTextsClear(
                    SpectrumPlaces(dc, layout, scales), TextGaps(dc, layout), TickSlack(layout),
                    FrequencyTicks(dc, layout, scales), LevelTicks(dc, layout, scales));
                // At the plot's own size the last tick of each axis keeps its label.
                EXPECT_TRUE(ends || layout.rect.Width() < 455);
                if (HasFailure()) {
                    return;
                }
            }
        }
    });
}

TEST_F(CGraphViewTest, LevelLabelsNeverMeetAtAnyReferenceLevelAndDecibelsPerDivision) {
    const int references[] = {-75, -41, -7, 0, 25, 53};
    ForEachLayout(kSpectrumLayouts, [&](const Layout& layout, CLabelContext& context) {
        CDC& dc = context.Dc();
        for (const int reference : references) {
            for (int step = 1; step <= 5; ++step) {
                SCOPED_TRACE(testing::Message() << reference << " dB, step " << step);
                const SpectrumScales scales{10, static_cast<int>(CalcDbBase(step)), 125'000'000.0F,
                                            reference, 2};
                const AxisTextPlaces places = SpectrumPlaces(dc, layout, scales);
                const bool ends = ExpectTextsClear(places, TextGaps(dc, layout), TickSlack(layout),
                                                   FrequencyTicks(dc, layout, scales),
                                                   LevelTicks(dc, layout, scales));
                EXPECT_TRUE(ends || layout.rect.Width() < 455);
                // The level labels' digits fit between their ticks at every width.
                EXPECT_EQ(places.down.size(), 9U);
            }
        }
    });
}

TEST_F(CGraphViewTest, InputPlotLabelsNeverMeetAtAnyTimeBaseOrVoltsPerDivision) {
    const int probes[] = {1, 10, 100, 1000};
    ForEachLayout(kInputLayouts, [&](const Layout& layout, CLabelContext& context) {
        CDC& dc = context.Dc();
        const auto check = [&](const SignalScales& scales) {
            m_computation.SetSignalScales(scales);
            const AxisTextPlaces places = m_input.TextPlaces(dc, layout.rect, layout.place);
            const bool ends =
                ExpectTextsClear(places, TextGaps(dc, layout), TickSlack(layout),
                                 TimeTicks(dc, layout, scales), AmplitudeTicks(dc, layout, scales));
            EXPECT_TRUE(ends || layout.rect.Width() < 455);
            // Every amplitude tick keeps its label; at the plot's own size every time tick.
            EXPECT_EQ(places.down.size(), 5U);
            EXPECT_TRUE(places.across.size() == 6 || layout.rect.Width() < 455);
        };
        for (int timeBase = 0; timeBase <= 30; ++timeBase) {
            for (int step = 1; step <= 31; ++step) {
                SCOPED_TRACE(testing::Message() << "time base " << timeBase << ", step " << step);
                check({timeBase, static_cast<float>(CalcTimeBase(step)), 2, 0, 200});
            }
        }
        for (int probe = 0; probe <= 3; ++probe) {
            for (int volts = 0; volts <= 10; ++volts) {
                SCOPED_TRACE(testing::Message() << "probe " << probe << ", volts " << volts);
                check({17, 250'000'000.0F, probe, volts,
                       static_cast<int>(CalcVoltBase(volts + 1, probes[probe]))});
            }
        }
    });
}

// The ticks that keep their labels.
std::vector<int> Ticks(const std::vector<TickLabelPlace>& labels) {
    std::vector<int> ticks;
    for (const TickLabelPlace& label : labels) {
        ticks.push_back(label.tick);
    }
    return ticks;
}

TEST_F(CGraphViewTest, EverySecondTickIsLabelledWhereTheLabelsWouldMeet) {
    // "1.125M" is wider than the 45 pixels between two frequency ticks on the screen and the
    // 50 on the printed page: the frequency labels go by twos from "0M". The level labels,
    // whose digits are shorter than the 15 pixels (17 on the page) between two level ticks,
    // keep every tick.
    const std::vector<int> byTwos = {0, 2, 4, 6, 8, 10};
    const std::vector<int> levels = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ForEachLayout(kSpectrumLayouts, [&](const Layout& layout, CLabelContext& context) {
        if (layout.rect.Width() < 455) {
            return;
        }
        const AxisTextPlaces places = SpectrumPlaces(context.Dc(), layout, kLongFrequencies);
        EXPECT_EQ(Ticks(places.across), byTwos);
        EXPECT_EQ(Ticks(places.down), levels);
        EXPECT_EQ(places.across.back().text, "1.25M");
    });

    // Labels that fit keep every tick: 500 ns per division reads 0n, 500n, 1u, 1.5u, 2u,
    // 2.5u; the amplitude labels, 25 pixels apart, all five.
    ForEachLayout(kInputLayouts, [&](const Layout& layout, CLabelContext& context) {
        if (layout.rect.Width() < 455) {
            return;
        }
        m_computation.SetSignalScales({6, 500.0F, 0, 8, 500});
        const AxisTextPlaces places = m_input.TextPlaces(context.Dc(), layout.rect, layout.place);
        EXPECT_EQ(Ticks(places.across), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(Ticks(places.down), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(places.across.back().text, "2.5u");
        EXPECT_EQ(places.down.front().text, "-2 "); // the blank unit letter of volts
    });
}

// The texts of labels.
std::vector<std::string> Texts(const std::vector<TickLabelPlace>& labels) {
    std::vector<std::string> texts;
    for (const TickLabelPlace& label : labels) {
        texts.push_back(label.text);
    }
    return texts;
}

TEST_F(CGraphViewTest, FrequencyLabelsAt800And40NanosecondsPerDivisionReadAsWordsOfTheirOwn) {
    // 800 ns per division gives 12.5 MHz per frequency division: "100M112.5M125M" read as
    // one word, 2 or 3 pixels apart, and go by twos. 40 ns gives 250 MHz per division, whose
    // float makes four divisions 999.999996 MHz: they read "1G", not "1000M" beside "1.25G";
    // on the screen the labels go by twos, on the page, 50 pixels a tick, every tick keeps
    // its label.
    const struct {
        int timeBaseIndex;
        std::int64_t mhzPerDiv;
        std::vector<std::string> screen;
        std::vector<std::string> page;
    } cases[] = {
        {7,
         12'500'000'000,
         {"0M", "25M", "50M", "75M", "100M", "125M"},
         {"0M", "25M", "50M", "75M", "100M", "125M"}},
        {3,
         250'000'000'000,
         {"0M", "500M", "1G", "1.5G", "2G", "2.5G"},
         FrequencyLabels(3, 2.5e11F)},
    };
    EXPECT_EQ(CalcFqBase(24), cases[0].mhzPerDiv); // the instrument's steps at 800 and 40 ns
    EXPECT_EQ(CalcFqBase(28), cases[1].mhzPerDiv);
    EXPECT_EQ(cases[1].page[4], "1G");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeBaseIndex);
        const SpectrumScales scales{c.timeBaseIndex, 10, static_cast<float>(c.mhzPerDiv), -40, 2};
        ForEachLayout(kSpectrumLayouts, [&](const Layout& layout, CLabelContext& context) {
            if (layout.rect.Width() < 455) {
                return;
            }
            const AxisTextPlaces places = SpectrumPlaces(context.Dc(), layout, scales);
            EXPECT_EQ(Texts(places.across), IsPage(layout) ? c.page : c.screen);
            const int zero = ZeroWidth(context.Dc(), layout);
            for (std::size_t i = 1; i < places.across.size(); ++i) {
                const TickLabelPlace& left = places.across[i - 1];
                const TickLabelPlace& right = places.across[i];
                EXPECT_GE(right.ink.left() - left.ink.right() - 1, zero)
                    << left.text << " " << right.text;
            }
        });
    }
}

TEST_F(CGraphViewTest, TypicalSettingsDrawEveryLevelLabelAndTheFirstLabelAcross) {
    // The plots' settings at construction, the level scale of the reference level -20 at 5
    // dB per division, 10 dB per division at 2.5 MHz per division; 500 ns and 500 mV per
    // division on the input plot.
    const SpectrumScales spectrumScales[] = {
        {}, {10, 5, 1'250'000'000.0F, -20, 2}, {10, 10, 2'500'000'000.0F, 0, 2}};
    const SignalScales signalScales[] = {{}, {6, 500.0F, 0, 8, 500}};
    ForEachLayout(kSpectrumLayouts, [&](const Layout& layout, CLabelContext& context) {
        for (const SpectrumScales& scales : spectrumScales) {
            SCOPED_TRACE(scales.referenceDb);
            const AxisTextPlaces places = SpectrumPlaces(context.Dc(), layout, scales);
            EXPECT_EQ(Ticks(places.down), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
            ASSERT_FALSE(places.across.empty());
            EXPECT_EQ(places.across.front().tick, 0);
        }
    });
    ForEachLayout(kInputLayouts, [&](const Layout& layout, CLabelContext& context) {
        for (const SignalScales& scales : signalScales) {
            SCOPED_TRACE(scales.timeBaseIndex);
            m_computation.SetSignalScales(scales);
            const AxisTextPlaces places =
                m_input.TextPlaces(context.Dc(), layout.rect, layout.place);
            EXPECT_EQ(Ticks(places.down), (std::vector<int>{0, 1, 2, 3, 4}));
            ASSERT_FALSE(places.across.empty());
            EXPECT_EQ(places.across.front().tick, 0);
        }
    });
}

// Whether box of picture holds a pixel of colour.
bool Holds(const QImage& picture, const QRect& box, const QColor& colour) {
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (picture.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(CGraphViewTest, TheScreenAndThePageDrawTheLabelsTheLayoutKeeps) {
    CSharedRecordFixture record(3200, 3200);
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam.nTimeBaseIndex = 10;
        g_wfmParam.fFFTHzDiv = 2.5e9F; // 2.5 MHz per division: "0M", "2.5M", ..., "25M"
        g_wfmParam.nFFTdBDiv = 10;
        g_wfmParam.nFFTdBCenter = 0;
    }
    CPowerSpectrumPanelDlg panel(3200, nullptr);
    panel.show();
    const auto takeRecord = [&panel] {
        panel.CopyRecord();
        panel.ShowRecord();
        QApplication::processEvents();
    };
    takeRecord();
    // Below the spectrum plot (bottom 326): the label boxes of ticks 1 and 2, 45 and 91
    // pixels right of its left edge (90).
    const QRect tick1(120, 336, 30, 14);
    const QRect tick2(166, 336, 30, 14);
    QImage screen = panel.grab().toImage();
    EXPECT_TRUE(Holds(screen, tick1, Qt::black));
    EXPECT_TRUE(Holds(screen, tick2, Qt::black));

    // 125 kHz per division: the labels of odd ticks go; the paint lays them out afresh.
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam.fFFTHzDiv = 125'000'000.0F;
    }
    takeRecord();
    screen = panel.grab().toImage();
    EXPECT_FALSE(Holds(screen, tick1, Qt::black));
    EXPECT_TRUE(Holds(screen, tick2, Qt::black));

    // The printed page: ticks 1 and 2 at 100 and 150 pixels, the labels below 406.
    const QImage page = panel.PageImage(false);
    EXPECT_FALSE(Holds(page, QRect(88, 410, 24, 20), Qt::black));
    EXPECT_TRUE(Holds(page, QRect(138, 410, 24, 20), Qt::black));
}

// The bounds of the pixels of picture within box darker than the grid's grey: the glyphs
// of black text.
QRect DarkBounds(const QImage& picture, const QRect& box) {
    QRect bounds;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (qGray(picture.pixel(x, y)) < 160) {
                bounds = bounds.united(QRect(x, y, 1, 1));
            }
        }
    }
    return bounds;
}

TEST_F(CGraphViewTest, TheLabelsGlyphsLieInTheirInkRectanglesOnTheScreenAndThePage) {
    // The longest frequency labels, and kilovolts ("-20k", ..., "20k") and 250 ms per
    // division ("0m", ..., "1.25 ") on the input plot.
    m_computation.SetSpectrumScales(kLongFrequencies);
    m_computation.SetSignalScales({17, 250'000'000.0F, 3, 10, 10'000'000});
    for (const auto& [layouts, plot] :
         {std::pair<const std::vector<Layout>&, const CGraphView&>{kSpectrumLayouts, m_spectrum},
          {kInputLayouts, m_input}}) {
        ForEachLayout(layouts, [&](const Layout& layout, CLabelContext& context) {
            CDC& dc = context.Dc();
            // The printed page draws the ticks in the grid's grey, lighter than the glyphs.
            plot.DrawPlot(IsPage(layout) ? &dc : nullptr, &dc, layout.rect, layout.place);
            const AxisTextPlaces places = plot.TextPlaces(dc, layout.rect, layout.place);
            for (const auto* axis : {&places.across, &places.down}) {
                for (const TickLabelPlace& label : *axis) {
                    SCOPED_TRACE(label.text);
                    // The glyphs' dark pixels lie inside the ink and reach each of its sides
                    // but for a pixel of faint edge.
                    const QRect dark =
                        DarkBounds(context.Image(), label.ink.adjusted(-1, -1, 1, 1));
                    EXPECT_TRUE(label.ink.contains(dark));
                    EXPECT_TRUE(dark.adjusted(-1, -1, 1, 1).contains(label.ink));
                }
            }
        });
    }
}

// The texts of places that lie off the page: their ink beyond the page's pixels.
std::vector<std::string> OffThePage(const AxisTextPlaces& places, const QRect& page) {
    std::vector<std::string> off;
    for (const auto* axis : {&places.across, &places.down}) {
        for (const TickLabelPlace& label : *axis) {
            if (!page.contains(label.ink)) {
                off.push_back(label.text);
            }
        }
    }
    const std::pair<const char*, const TitlePlace*> titles[] = {{"title", &places.title},
                                                                {"x-axis title", &places.xTitle},
                                                                {"y-axis title", &places.yTitle}};
    for (const auto& [name, title] : titles) {
        if (!title->box.isEmpty() && !page.contains(title->ink)) {
            off.push_back(name);
        }
    }
    return off;
}

TEST_F(CGraphViewTest, EveryTextOfBothPlotsLiesOnThePrintedPage) {
    // At the input plot's start-up settings the labels "-800m" and "-400m" are wider than
    // their boxes and reached a pixel past the page's left edge, and "Amplitude(v)", moved
    // left of them, lay wholly off the page.
    const int probes[] = {1, 10, 100, 1000};
    std::vector<SignalScales> signalScales = {{}};
    std::vector<SpectrumScales> spectrumScales = {{}};
    for (int timeBase = 0; timeBase <= 30; ++timeBase) {
        for (int step = 1; step <= 31; ++step) {
            signalScales.push_back({timeBase, static_cast<float>(CalcTimeBase(step)), 2, 0, 200});
            spectrumScales.push_back({timeBase, 10, static_cast<float>(CalcFqBase(step)), -20, 2});
        }
    }
    for (int probe = 0; probe <= 3; ++probe) {
        for (int volts = 0; volts <= 10; ++volts) {
            signalScales.push_back({17, 250'000'000.0F, probe, volts,
                                    static_cast<int>(CalcVoltBase(volts + 1, probes[probe]))});
        }
    }
    for (const int reference : {-75, -41, -7, 0, 25, 53}) {
        for (int step = 1; step <= 5; ++step) {
            spectrumScales.push_back(
                {10, static_cast<int>(CalcDbBase(step)), 125'000'000.0F, reference, 2});
        }
    }
    const auto expectOnThePage = [](CLabelContext& context, const Layout& layout,
                                    const CGraphView& plot) {
        const AxisTextPlaces places = plot.TextPlaces(context.Dc(), layout.rect, layout.place);
        EXPECT_EQ(OffThePage(places, context.Image().rect()), std::vector<std::string>{});
        // The title and the x-axis title are always drawn.
        EXPECT_FALSE(places.title.box.isEmpty());
        EXPECT_FALSE(places.xTitle.box.isEmpty());
    };
    ForEachLayout({kInputLayouts.back()}, [&](const Layout& layout, CLabelContext& context) {
        for (const SignalScales& s : signalScales) {
            SCOPED_TRACE(testing::Message()
                         << "time base " << s.timeBaseIndex << ", " << s.nsPerDiv << " ns, probe "
                         << s.probeIndex << ", volts " << s.voltIndex);
            m_computation.SetSignalScales(s);
            expectOnThePage(context, layout, m_input);
        }
    });
    ForEachLayout({kSpectrumLayouts.back()}, [&](const Layout& layout, CLabelContext& context) {
        for (const SpectrumScales& s : spectrumScales) {
            SCOPED_TRACE(testing::Message()
                         << "time base " << s.timeBaseIndex << ", " << s.mhzPerDiv << " mHz, "
                         << s.referenceDb << " dB, " << s.dbPerDiv << " dB/div");
            m_computation.SetSpectrumScales(s);
            expectOnThePage(context, layout, m_spectrum);
        }
    });
}

TEST_F(CGraphViewTest, TheWidestAmplitudeLabelsAreHeldAtThePagesEdge) {
    // At start-up "-800m" and "-400m" start at the page's left edge, every amplitude label is
    // drawn, and the glyphs drawn lie in their ink. "Amplitude(v)" finds no place on the
    // page beside them that keeps the gaps between texts: it is left out. The shorter
    // Chinese title, drawn without anti-aliasing, fits at the page's edge beside "0m", 3
    // pixels below "400m" and above "-400m".
    ForEachLayout({kInputLayouts.back()}, [&](const Layout& layout, CLabelContext& context) {
        CDC& dc = context.Dc();
        m_input.DrawPlot(&dc, &dc, layout.rect, layout.place);
        const AxisTextPlaces places = m_input.TextPlaces(dc, layout.rect, layout.place);
        ASSERT_EQ(places.down.size(), 5U);
        for (const std::size_t i : {0U, 1U}) {
            EXPECT_EQ(places.down[i].ink.left(), 0) << places.down[i].text;
            const QRect dark =
                DarkBounds(context.Image(),
                           places.down[i].ink.adjusted(-1, -1, 1, 1) & context.Image().rect());
            EXPECT_TRUE(places.down[i].ink.contains(dark)) << places.down[i].text;
            EXPECT_LE(dark.left(), 1) << places.down[i].text; // but for a faint edge
        }
        if (g_nLanguage == 0) {
            EXPECT_TRUE(places.yTitle.box.isEmpty());
        } else {
            ASSERT_FALSE(places.yTitle.box.isEmpty());
            EXPECT_EQ(places.yTitle.box.left(), 0);
            for (const TickLabelPlace& label : places.down) {
                EXPECT_FALSE(Meet(places.yTitle.ink, label.ink, TextGaps(dc, layout)))
                    << label.text;
            }
        }
    });
}

} // namespace
