/*
 * Drives a trace through its setters and point lists and checks both the positions it reports and
 * the pixels it paints. Points are in trace units, x from 0 to 3200 and heights counted up from
 * the centre line. Painting stretches x about 1600 and heights about the pivot, adds offset and
 * displacement, subtracts 800 from the height and maps the result to pixels. Dense traces are
 * painted from a summary by pixel column, so several tests also draw every point the plain way and
 * compare. The summary has to follow new points, zoom, scroll, stretch and run state, and a second
 * thread changes the points only while it holds m_csWave.
 */
#include "libs/graph/CDSOWaveform.h"

#include "EveryPointLine.h"
#include "GraphTestSupport.h"
#include "libs/graph/CTracePainter.h"
#include "libs/graph/GraphGeometry.h"
#include "libs/graph/GraphPaint.h"
#include "platform/CArchive.h"

#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const QColor kTrace(255, 0, 255);

// A trace drawn in magenta.
struct MagentaTrace : CDSOWaveform {
    // A colour set by hand no longer follows the trace type. Magenta is in neither the black nor
    // the white background, so counting kTrace pixels counts the trace alone.
    MagentaTrace() { SetWfmColor(RGB(255, 0, 255)); }
};

// A flat trace across the whole screen at height y (trace units), 3200 points.
void AddFlat(CDSOWaveform& trace, long y) {
    // One point per unit is 3200 / 500 = 6.4 points for each pixel column at zoom step 5.
    for (long x = 0; x < 3200; ++x) {
        trace.AddPoint(CPoint(x, y));
    }
}

TEST(CDSOWaveformTest, KeepsDisplayAndAcquisitionScalesApart) {
    CDSOWaveform trace;
    // The four scales get four different values, so a setter writing to another one's field would
    // show. The values are exact in a float, which allows EXPECT_EQ.
    trace.SetPreVtScale(500000.0f);
    trace.SetOldVtScale(1000000.0f);
    trace.SetPreHzScale(2000.0f);
    trace.SetOldHzScale(1000.0f);
    trace.SetVtScaleIndex(11);
    trace.SetHzScaleIndex(17);
    EXPECT_EQ(trace.GetPreVtScale(), 500000.0f);
    EXPECT_EQ(trace.GetOldVtScale(), 1000000.0f);
    EXPECT_EQ(trace.GetPreHzScale(), 2000.0f);
    EXPECT_EQ(trace.GetOldHzScale(), 1000.0f);
    EXPECT_EQ(trace.GetVtScaleIndex(), 11);
    EXPECT_EQ(trace.GetHzScaleIndex(), 17);
}

TEST(CDSOWaveformTest, RefusesRatiosThatCannotStretch) {
    CDSOWaveform trace;
    EXPECT_EQ(trace.GetVtRatio(), 1.0f);
    trace.SetVtRatio(2.5f);
    trace.SetHzRatio(0.5f);
    // Zero would flatten the trace, a negative ratio would mirror it, and infinity or NaN gives no
    // usable coordinate. The setters keep the last good value instead.
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        trace.SetVtRatio(bad);
        trace.SetHzRatio(bad);
    }
    EXPECT_EQ(trace.GetVtRatio(), 2.5f);
    EXPECT_EQ(trace.GetHzRatio(), 0.5f);
}

TEST(CDSOWaveformTest, PointListOperations) {
    CDSOWaveform trace;
    trace.AddPoint(CPoint(0, 10));
    trace.AddPoint(CPoint(5, -20));
    EXPECT_EQ(trace.GetPoint(1), CPoint(5, -20));
    // An index past the end or below zero yields a default point rather than an error, and so does
    // 0 once the list is empty.
    EXPECT_EQ(trace.GetPoint(2), CPoint());
    EXPECT_EQ(trace.GetPoint(-1), CPoint());
    trace.RemoveAllPoint();
    EXPECT_TRUE(trace.m_vecPoint.empty());
    EXPECT_EQ(trace.GetPoint(0), CPoint());

    trace.MallocMem(700);
    EXPECT_EQ(trace.m_arrPoint.size(), 700u);
    // The store holds at most what the painter takes at a time, whatever the record.
    trace.MallocMem(640000);
    EXPECT_EQ(trace.m_arrPoint.size(), 1024u);
    // A negative size empties the store.
    trace.MallocMem(-5);
    EXPECT_TRUE(trace.m_arrPoint.empty());
}

TEST(CDSOWaveformTest, ColourFollowsTheTraceTypeUntilSet) {
    CDSOWaveform trace;
    EXPECT_EQ(trace.GetWfmColor(), RGB(255, 255, 0));
    // The type is a plain field written directly, so the colour has to be worked out when it is
    // asked for. Once a colour is set, a later type no longer matters.
    trace.m_nWfmType = 2;
    EXPECT_EQ(trace.GetWfmColor(), RGB(0, 255, 255));
    trace.m_nWfmType = 5;
    EXPECT_EQ(trace.GetWfmColor(), RGB(128, 128, 255));
    trace.SetWfmColor(RGB(1, 2, 3));
    trace.m_nWfmType = 1;
    EXPECT_EQ(trace.GetWfmColor(), RGB(1, 2, 3));
}

TEST(CDSOWaveformTest, VisibleWhenEnabledAndShown) {
    CDSOWaveform trace;
    EXPECT_EQ(trace.GetVisible(), 1);
    trace.SetWfmShow(0);
    EXPECT_EQ(trace.m_bShow, 0);
    EXPECT_EQ(trace.GetVisible(), 0);
    trace.SetWfmShow(1);
    // Show is on again here, so the enable flag alone hides the trace: both switches have to be
    // on.
    trace.m_bEnable = 0;
    EXPECT_EQ(trace.GetVisible(), 0);
}

TEST(CDSOWaveformTest, DisplacementAddsUpAndOffsetIsSetWhole) {
    CDSOWaveform trace;
    trace.SetPivot(CPoint(0, 160));
    trace.SetDisplacement(0, 100);
    trace.SetDisplacement(50, -20);
    trace.SetOffSet(10, 10);
    trace.SetOffSet(30, 5);
    long dx = 0;
    long dy = 0;
    trace.GetOffSet(dx, dy);
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(dy, 5);
    // Displacements add up to (50, 80), while the second offset (30, 5) replaces the first. The
    // pivot is therefore 0 + 50 + 30 = 80 across and 160 + 80 + 5 = 245 up.
    EXPECT_EQ(trace.GetPivot(), CPoint(80, 245));
    // The same place with x counted from the screen's centre at 1600 instead of its left edge.
    EXPECT_EQ(trace.GetVtPos(), CPoint(80 - 1600, 245));
    trace.ResetDisplacement();
    // The reset clears the displacement only; the offset (30, 5) stays on the pivot (0, 160).
    EXPECT_EQ(trace.GetPivot(), CPoint(30, 165));
}

TEST(CDSOWaveformTest, StartEndAndTriggerAreWhereTheyAreDrawn) {
    CDSOWaveform trace;
    trace.AddPoint(CPoint(0, 100));
    trace.AddPoint(CPoint(3199, -100));
    trace.SetPivot(CPoint(0, 0));
    trace.SetTrigPos(CPoint(1000, 40));
    // These are logical positions: 100 above the centre line is 100 - 800 = -700, and the trigger
    // at 40 is -760.
    EXPECT_EQ(trace.GetWfmStart(), CPoint(0, -700));
    EXPECT_EQ(trace.GetWfmEnd(), CPoint(3199, -900));
    EXPECT_EQ(trace.GetWfmTrig(), CPoint(1000, -760));

    trace.SetHzRatio(2.0f); // across, about the screen's centre
    trace.SetVtRatio(2.0f); // up and down, about the pivot
    trace.SetDisplacement(100, 0);
    // Across, 1600 + (0 - 1600) * 2 = -1600, then the displacement of 100 is added. Up, 100
    // doubled about the pivot at 0 is 200, and 200 - 800 = -600. The trigger goes the same way:
    // 1600 + (1000 - 1600) * 2 = 400, and 80 - 800 = -720.
    EXPECT_EQ(trace.GetWfmStart(), CPoint(-1600 + 100, -600));
    EXPECT_EQ(trace.GetWfmTrig(), CPoint(400 + 100, -720));

    trace.RemoveAllPoint();
    // Without points the start lies on the centre line and the end is taken at x = 3200, which the
    // ratio stretches to 1600 + 1600 * 2 = 4800 before the 100 is added.
    EXPECT_EQ(trace.GetWfmStart().y, -800);
    EXPECT_EQ(trace.GetWfmEnd().x, 1600 + 3200 + 100);
}

// The stretched case tells the pivot from the centre line: 40 + (100 - 40) * 2 = 160 gives -640,
// whereas doubling about the centre line would give -600. In the last case 100 - 100 + 200 = 200
// gives -600.
TEST(CDSOWaveformTest, DrawsAtThePivotScaledAndShifted) {
    struct Case {
        const char* name;
        float vtRatio;
        long offsetY;
        long displacementY;
        long drawnY; // logical
    };
    // A flat trace 100 above the centre line, pivot 40 above it.
    const Case cases[] = {
        {"as acquired", 1.0f, 0, 0, -700},
        {"stretched about the pivot", 2.0f, 0, 0, -640},
        {"displaced", 1.0f, 0, 200, -500},
        {"offset and displaced", 1.0f, -100, 200, -600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MagentaTrace trace;
        AddFlat(trace, 100);
        trace.SetPivot(CPoint(0, 40));
        trace.SetVtRatio(c.vtRatio);
        trace.SetOffSet(0, c.offsetY);
        trace.SetDisplacement(0, c.displacementY);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        EXPECT_EQ(picture.At(CPoint(1000, c.drawnY)), kTrace);
        // 40 units further down is 10 rows, well clear of the line.
        EXPECT_EQ(picture.At(CPoint(1000, c.drawnY - 40)), QColor(Qt::black));
    }
}

TEST(CDSOWaveformTest, TimeRatioStretchesAboutTheScreenCentre) {
    MagentaTrace trace;
    // The points cover 1600 to 1999. Doubled about 1600 they reach 1600 + 399 * 2 = 2398, so 2300
    // is on the trace, while 2500 and 1500 are not.
    for (long x = 1600; x < 2000; ++x) {
        trace.AddPoint(CPoint(x, 0));
    }
    trace.SetHzRatio(2.0f);
    SheetPicture picture;
    picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
    EXPECT_EQ(picture.At(CPoint(2300, -800)), kTrace);
    EXPECT_EQ(picture.At(CPoint(2500, -800)), QColor(Qt::black));
    EXPECT_EQ(picture.At(CPoint(1500, -800)), QColor(Qt::black));
}

TEST(CDSOWaveformTest, VectorsJoinPointsAndDotsDoNot) {
    for (const WFM_DISPLAY_STYLE style : {WFM_DISPLAY_VECTORS, WFM_DISPLAY_DOTS}) {
        SCOPED_TRACE(style);
        MagentaTrace trace;
        trace.AddPoint(CPoint(800, 0));
        trace.AddPoint(CPoint(2400, 0));
        trace.SetDisplayStyle(style);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        EXPECT_EQ(picture.At(CPoint(800, -800)), kTrace);
        EXPECT_EQ(picture.At(CPoint(2400, -800)), kTrace);
        // x = 1600 is midway between the two points, 125 pixels from either, so only a joining
        // line can reach it.
        EXPECT_EQ(picture.At(CPoint(1600, -800)) == kTrace, style == WFM_DISPLAY_VECTORS);
    }
}

TEST(CDSOWaveformTest, ScanGapsStayEmptyOnlyWhileScanning) {
    for (const char* state : {"Scan", "STOP"}) {
        SCOPED_TRACE(state);
        MagentaTrace trace;
        for (long x = 0; x < 3200; ++x) {
            // The height -1550 stands for a gap in a scan. It is far below the screen, whose lower
            // edge is 800 under the centre line, so a line drawn to it runs down through the lower
            // half at x = 2000.
            trace.AddPoint(CPoint(x, x < 2000 ? 0 : -1550));
        }
        trace.SetState(state);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        EXPECT_EQ(picture.At(CPoint(1000, -800)), kTrace);
        // The line down to the gap crosses the lower half of the screen.
        const QPoint down = picture.Device(CPoint(2000, -1200));
        EXPECT_EQ(picture.Count(QRect(down - QPoint(3, 3), QSize(7, 7)), kTrace) > 0,
                  std::string(state) != "Scan");
    }
}

TEST(CDSOWaveformTest, DrawsOnlyTheScreen) {
    MagentaTrace trace;
    AddFlat(trace, 0);
    // Tripled about 1600, the trace runs from -3200 to 6397 and would spill over both side edges
    // without a clip. The 700 up puts it at logical -100.
    trace.SetHzRatio(3.0f);
    trace.SetDisplacement(0, 700);
    SheetPicture picture;
    picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
    EXPECT_EQ(picture.At(CPoint(3000, -100)), kTrace);
    // Column 530 is the screen's right edge and still belongs to it; the two margins checked are
    // columns 531 to 624 and 0 to 29.
    EXPECT_EQ(picture.Count(QRect(531, 0, 94, 500), kTrace), 0);
    EXPECT_EQ(picture.Count(QRect(0, 0, 30, 500), kTrace), 0);
}

TEST(CDSOWaveformTest, HiddenOrDisabledTracesDrawNothing) {
    for (const bool enabled : {false, true}) {
        MagentaTrace trace;
        AddFlat(trace, 0);
        // Exactly one switch is off in each round: first the trace is disabled but shown, then
        // enabled but hidden.
        trace.m_bEnable = enabled ? 1 : 0;
        trace.SetWfmShow(enabled ? 0 : 1);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        EXPECT_EQ(picture.Count(picture.Image().rect(), kTrace), 0);
    }
}

TEST(CDSOWaveformTest, BlackAndWhiteDrawsBlack) {
    MagentaTrace trace;
    AddFlat(trace, 0);
    trace.SetColorMode(COLOR_MODE_BW);
    SheetPicture picture(5.0f, Qt::white);
    picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
    EXPECT_EQ(picture.At(CPoint(1000, -800)), QColor(Qt::black));
    EXPECT_EQ(picture.Count(picture.Image().rect(), kTrace), 0);
}

TEST(CDSOWaveformTest, FocusedTraceMarksItsTrigger) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        MagentaTrace trace;
        trace.AddPoint(CPoint(0, -700)); // a point far from the mark
        trace.SetTrigPos(CPoint(1600, 400));
        trace.SetWfmFocus(focused ? 1 : 0);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        // The mark is at 400 - 800 = -400, row 130. The trace's only point is at row 405, outside
        // the 17 by 17 box, so magenta in the box can come from the mark alone.
        const QPoint mark = picture.Device(CPoint(1600, -400));
        EXPECT_EQ(picture.Count(QRect(mark - QPoint(8, 8), QSize(17, 17)), kTrace) > 0, focused);
    }
}

// The mark keeps the measure of its letter while the font stays: drawn again, at another
// zoom step or in another application font, it is where a trace drawing it for the first
// time puts it.
TEST(CDSOWaveformTest, AKeptTriggerMarkDrawsAsAFreshOne) {
    // Each call gives a trace that has not been painted, the reference for the one that keeps its
    // measure.
    const auto focusedTrace = [] {
        auto trace = std::make_unique<MagentaTrace>();
        trace->AddPoint(CPoint(0, -700));
        trace->SetTrigPos(CPoint(1600, 400));
        trace->SetWfmFocus(1);
        return trace;
    };
    const auto draw = [](CDSOWaveform& trace, float zoom) {
        SheetPicture picture(zoom);
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        return picture.Image();
    };
    const std::unique_ptr<MagentaTrace> kept = focusedTrace();
    const QImage first = draw(*kept, 5.0f);
    EXPECT_EQ(draw(*kept, 5.0f), first);
    // The kept trace has already drawn its mark at step 5, so a measure held in pixels of that
    // step would put it elsewhere at step 7.
    EXPECT_EQ(draw(*kept, 7.0f), draw(*focusedTrace(), 7.0f));

    // The label font takes the application font's family; this one is taller.
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    EXPECT_EQ(draw(*kept, 5.0f), draw(*focusedTrace(), 5.0f));
    // The application font is shared by the whole process, so it has to be put back for the tests
    // that follow. The check above is an EXPECT, which lets the test reach this line when it
    // fails.
    QGuiApplication::setFont(applicationFont);
}

// The lowest and highest row the picture has in the trace's colour in column x, or
// (-1, -1).
std::pair<int, int> ColumnExtent(const QImage& image, int x) {
    int low = -1;
    int high = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == kTrace) {
            // Rows count downwards, so low keeps the first match, the topmost pixel, and high ends
            // up at the bottom one. Gaps in between are not noticed.
            low = low < 0 ? y : low;
            high = y;
        }
    }
    return {low, high};
}

TEST(CDSOWaveformTest, DenseTraceLooksAsEveryPointDrawn) {
    std::mt19937 generator(11);
    std::normal_distribution<double> noise(0.0, 60.0);
    MagentaTrace trace;
    const int count = 200000;
    for (int i = 0; i < count; ++i) {
        // 200000 points over 500 pixel columns are 400 per column. The cast drops the fraction of
        // x, so about 62 points in a row share one x and form a vertical run.
        const double x = i * 3200.0 / count;
        const double y = 400.0 * std::sin(x / 200.0) + noise(generator);
        trace.AddPoint(CPoint(static_cast<long>(x), std::lround(y)));
    }
    SheetPicture drawn;
    drawn.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
    // The plain way: one line from each point to the next.
    SheetPicture plain;
    plain.Draw([&](CDC& dc) {
        dc.Painter().setPen(kTrace);
        // The clip holds columns 30 to 530 and rows 30 to 430, both edges of the screen included.
        dc.Painter().setClipRect(QRect(30, 30, 501, 401));
        for (int i = 1; i < count; ++i) {
            const CPoint a = trace.GetPoint(i - 1);
            const CPoint b = trace.GetPoint(i);
            dc.Painter().drawLine(dc.LPtoDP(QPoint(a.x, a.y - 800)),
                                  dc.LPtoDP(QPoint(b.x, b.y - 800)));
        }
    });
    for (int x = 31; x < 530; ++x) {
        const auto [lowDrawn, highDrawn] = ColumnExtent(drawn.Image(), x);
        const auto [lowPlain, highPlain] = ColumnExtent(plain.Image(), x);
        // A column empty in one picture only fails as well: its -1 is at least 31 away from a row
        // on the screen.
        ASSERT_LE(std::abs(lowDrawn - lowPlain), 1) << "column " << x;
        ASSERT_LE(std::abs(highDrawn - highPlain), 1) << "column " << x;
    }
}

// One trace drawn again and again as the sheet is zoomed, scrolled and stretched: each
// picture is the picture of every point drawn (the column extents agree to a pixel).
TEST(CDSOWaveformTest, SummaryFollowsZoomScrollAndStretch) {
    struct Case {
        float zoom;
        QPoint scroll; // device pixels
        float stretch; // time ratio
        WFM_DISPLAY_STYLE style;
    };
    // One trace goes through the cases in this order, so each paint starts from what the previous
    // zoom, scroll or stretch left behind. The step from scroll 640 to 641 moves the sheet by a
    // single pixel, and the last case returns to the first mapping with dots.
    const Case cases[] = {
        {5.0f, {0, 0}, 1.0f, WFM_DISPLAY_VECTORS},
        {5.0f, {120, 40}, 1.0f, WFM_DISPLAY_VECTORS},
        {13.0f, {0, 0}, 1.0f, WFM_DISPLAY_VECTORS},
        {13.0f, {640, 300}, 1.0f, WFM_DISPLAY_VECTORS},
        {13.0f, {641, 300}, 1.0f, WFM_DISPLAY_DOTS},
        {1.0f, {0, 0}, 1.0f, WFM_DISPLAY_VECTORS},
        {36.0f, {1777, 900}, 1.0f, WFM_DISPLAY_DOTS},
        {5.0f, {60, 0}, 7.0f, WFM_DISPLAY_VECTORS},
        {5.0f, {0, 0}, 1.0f, WFM_DISPLAY_DOTS},
    };
    std::mt19937 generator(17);
    std::normal_distribution<double> noise(0.0, 60.0);
    MagentaTrace trace;
    const int count = 150000;
    // The noise comes from a generator that moves on with each call, so a height cannot be
    // computed a second time. The plain picture reads the stored points back with GetPoint.
    trace.SetPoints(count, [&](std::size_t i) {
        const double x = static_cast<double>(i) * 3200.0 / count;
        return CPoint(static_cast<long>(x),
                      std::lround(400.0 * std::sin(x / 150.0) + noise(generator)));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " scroll " << c.scroll.x() << ","
                                        << c.scroll.y() << " stretch " << c.stretch);
        trace.SetHzRatio(c.stretch);
        trace.SetDisplayStyle(c.style);
        const auto draw = [&](QImage& image, const std::function<void(CDC&)>& paint) {
            image.fill(Qt::black);
            QPainter painter(&image);
            CDC dc = CDC::ForImage(painter, image);
            // As in Win32, the window and viewport extents count only in a mapping mode that
            // allows them, so the mode is set first. The negative viewport height makes logical y
            // grow upwards.
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(3200, 1600);
            dc.SetViewportExt(static_cast<int>(100 * c.zoom), -static_cast<int>(80 * c.zoom));
            dc.SetViewportOrg(30 - c.scroll.x(), 30 - c.scroll.y());
            paint(dc);
        };
        QImage drawn(400, 300, QImage::Format_RGB32);
        draw(drawn, [&](CDC& dc) { trace.DrawWaveform(&dc); });
        QImage plain(400, 300, QImage::Format_RGB32);
        draw(plain, [&](CDC& dc) {
            QPainter& painter = dc.Painter();
            painter.setPen(kTrace);
            const QPoint origin = dc.LPtoDP(QPoint(0, 0));
            const QPoint end = dc.LPtoDP(QPoint(3200, -1600));
            // QRect takes both corners as inside, so the edge pixels of the screen are part of the
            // clip.
            painter.setClipRect(QRect(origin, end));
            const auto device = [&](int i) {
                const CPoint p = trace.GetPoint(i);
                // Repeats the trace's own stretch about the screen's centre. The point stays in
                // floating point through the mapping and is rounded to a pixel only when it is
                // drawn.
                const double x = 1600.0 + (p.x - 1600.0) * c.stretch;
                return dc.LPtoDPTransform().map(QPointF(x, p.y - 800));
            };
            for (int i = 0; i < count; ++i) {
                if (c.style == WFM_DISPLAY_DOTS) {
                    painter.drawPoint(device(i).toPoint());
                } else if (i > 0) {
                    painter.drawLine(QLineF(device(i - 1), device(i)).toLine());
                }
            }
        });
        // The screen's edge columns aside.
        const int left = std::max(30 - c.scroll.x() + 1, 0);
        // The image is 400 pixels wide. At zoom 5 without scroll the range is therefore columns 31
        // to 399, and at zoom 1 it ends at column 128.
        const int right =
            std::min(30 - c.scroll.x() + static_cast<int>(100 * c.zoom) - 1, drawn.width());
        for (int x = left; x < right; ++x) {
            const auto [lowDrawn, highDrawn] = ColumnExtent(drawn, x);
            const auto [lowPlain, highPlain] = ColumnExtent(plain, x);
            // Checked before the extents are compared: a column must be empty in both pictures or
            // in neither.
            ASSERT_EQ(lowDrawn < 0, lowPlain < 0) << "column " << x;
            // An end cut off by the picture's top or bottom row compares nothing.
            if (lowDrawn > 0 && lowPlain > 0) {
                ASSERT_LE(std::abs(lowDrawn - lowPlain), 1) << "column " << x;
            }
            if (highDrawn < drawn.height() - 1 && highPlain < drawn.height() - 1) {
                ASSERT_LE(std::abs(highDrawn - highPlain), 1) << "column " << x;
            }
        }
        // The same points written again: the summary made on the way for this paint's
        // columns draws the same picture.
        std::vector<CPoint> points;
        // The points are copied out first because SetPoints below rewrites the very list that
        // GetPoint reads.
        for (int i = 0; i < count; ++i) {
            points.push_back(trace.GetPoint(i));
        }
        trace.SetPoints(points.size(), [&](std::size_t i) { return points[i]; });
        QImage again(400, 300, QImage::Format_RGB32);
        draw(again, [&](CDC& dc) { trace.DrawWaveform(&dc); });
        // Unlike the comparison with the plain picture, this one allows no difference at all.
        ASSERT_EQ(again, drawn);
    }
}

// A trace given samples is the trace of their points: the same points one by one, in the
// list and in the record, the same picture, and points added after them join the list.
TEST(CDSOWaveformTest, SamplesAreTheTraceOfTheirPoints) {
    std::mt19937 generator(23);
    std::uniform_int_distribution<int> any(0, 255);
    std::vector<std::uint8_t> samples(200000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The sum runs from -70 to 78 and wraps into a byte, so -70 is stored as 186.
        samples[i] =
            static_cast<std::uint8_t>(std::lround(70 * std::sin(i / 3000.0)) + any(generator) % 9);
    }
    std::array<long, 256> heights{};
    for (std::size_t value = 0; value < heights.size(); ++value) {
        // The table undoes the wrap after a shift of 40: 186 + 40 = 226 is -30 as a signed byte,
        // and times 8 gives -240. The largest sample, 78, becomes 118 * 8 = 944, above the
        // screen's top at 800.
        heights[value] = static_cast<std::int8_t>(static_cast<std::uint8_t>(value + 40)) * 8;
    }
    const float xStep = 3200.0f / static_cast<float>(samples.size());
    MagentaTrace fromSamples;
    MagentaTrace fromPoints;
    const auto pointOf = [&](std::size_t i) {
        // The float product and the cut to a whole number decide which x a sample gets, so this
        // has to be the same arithmetic as for the samples. With a step of 0.016, sample 123457 is
        // at 1975.3 and becomes 1975.
        return CPoint(static_cast<std::int32_t>(static_cast<float>(i) * xStep),
                      heights[samples[i]]);
    };
    for (const bool painted : {false, true}) {
        // The first round sets the samples before there has been a paint, and the second after
        // one, when the columns to summarise are already known.
        SCOPED_TRACE(painted ? "summary made with the samples" : "summary made by the paint");
        fromSamples.SetSamples(samples, heights, xStep);
        fromPoints.SetPoints(samples.size(), pointOf);
        EXPECT_EQ(fromSamples.GetPoint(0), pointOf(0));
        EXPECT_EQ(fromSamples.GetPoint(123457), pointOf(123457));
        // One past the last sample gives the default point, as it does for a list of points.
        EXPECT_EQ(fromSamples.GetPoint(200000), CPoint());
        EXPECT_EQ(fromSamples.GetWfmStart(), fromPoints.GetWfmStart());
        EXPECT_EQ(fromSamples.GetWfmEnd(), fromPoints.GetWfmEnd());
        CArchive a;
        fromSamples.Serialize(a);
        CArchive b;
        fromPoints.Serialize(b);
        // The records are compared byte by byte, so nothing in them may tell samples from points.
        EXPECT_EQ(a.GetData(), b.GetData());
        SheetPicture drawn;
        drawn.Draw([&](CDC& dc) { fromSamples.DrawWaveform(&dc); });
        SheetPicture plain;
        plain.Draw([&](CDC& dc) { fromPoints.DrawWaveform(&dc); });
        EXPECT_EQ(drawn.Image(), plain.Image());
        // The list is asked for last, after the trace has been read, stored and painted.
        EXPECT_EQ(fromSamples.Points(), fromPoints.m_vecPoint);
    }
    fromSamples.AddPoint(CPoint(3200, 0));
    // The added point follows the 200000 points of the samples, which keep their places: index 5
    // is unchanged and the new one is at 200000.
    ASSERT_EQ(fromSamples.Points().size(), samples.size() + 1);
    EXPECT_EQ(fromSamples.GetPoint(5), pointOf(5));
    EXPECT_EQ(fromSamples.GetPoint(200000), CPoint(3200, 0));
}

// A paint after the points or the run state changed shows the change, not the summary of
// the picture before.
TEST(CDSOWaveformTest, PictureFollowsNewPointsAndRunState) {
    MagentaTrace trace;
    const auto flatAt = [&](long y) {
        trace.SetPoints(3200, [y](std::size_t i) { return CPoint(static_cast<long>(i), y); });
    };
    // Paints into a new picture on each call, so a line left from an earlier height can only come
    // from the trace itself.
    const auto shows = [&](long y) {
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        return picture.At(CPoint(1600, y - 800)) == kTrace;
    };
    flatAt(0);
    EXPECT_TRUE(shows(0));
    flatAt(400);
    EXPECT_TRUE(shows(400));
    EXPECT_FALSE(shows(0));
    EXPECT_EQ(trace.GetPoint(3199), CPoint(3199, 400));

    // From x = 2000 on the scan-gap height: the line goes down to it only when the run
    // state is not "Scan".
    trace.SetPoints(
        3200, [](std::size_t i) { return CPoint(static_cast<long>(i), i < 2000 ? 0 : -1550); });
    // The points are not set again in this loop, so the change of state alone has to make the next
    // paint draw or drop the line. Going back to STOP checks both directions.
    for (const char* state : {"STOP", "Scan", "STOP"}) {
        SCOPED_TRACE(state);
        trace.SetState(state);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
        const QPoint down = picture.Device(CPoint(2000, -1200));
        EXPECT_EQ(picture.Count(QRect(down - QPoint(3, 3), QSize(7, 7)), kTrace) > 0,
                  std::string(state) != "Scan");
    }
}

TEST(CDSOWaveformTest, PointsMayChangeUnderTheLockWhileDrawing) {
    MagentaTrace trace;
    AddFlat(trace, 0);
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        for (int round = 0; round < 200; ++round) {
            {
                // One lock spans emptying and refilling, so whoever takes it next finds a complete
                // trace, not a half-filled one. The calls inside rely on the caller holding the
                // lock.
                std::lock_guard lock(trace.m_csWave);
                // The sizes 1000, 1010 and 1020 are under the store's limit of 1024, and from the
                // fourth round on the limit applies, so the store changes size while paints are
                // going on.
                trace.MallocMem(1000 + round * 10);
                trace.RemoveAllPoint();
                AddFlat(trace, round % 100);
            }
            std::this_thread::yield();
        }
        done = true;
    });
    SheetPicture picture;
    do {
        // DrawWaveform is called without the lock. The loop paints at least once, even if the
        // receiver has already finished.
        picture.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });
    } while (!done);
    // The thread uses the trace and the flag by reference and must have ended before they go out
    // of scope.
    receiver.join();
    // A flat line across the screen colours about 500 columns, so a broken or half-filled trace
    // would fall short of 400.
    EXPECT_GT(picture.Count(picture.Image().rect(), kTrace), 400);
}

// A trace given samples against one line through all of its points, in the sheet's
// mapping, clipped to the screen: every pixel where they differ lies between the highest
// and the lowest row of the points of its column and the columns beside it, one row more
// either way, for random walks, noise and square
// waves moved so that they run beyond the screen's left or right edge and its top or
// bottom (the edge columns compared too).
TEST(CDSOWaveformTest, SamplesDifferFromTheLineThroughEveryPointOnlyWithinTheColumnsRows) {
    std::mt19937 generator(47);
    std::uniform_int_distribution<int> step(-4, 4);
    std::uniform_int_distribution<int> any(0, 255);
    std::uniform_int_distribution<long> moveX(-500, 500);
    std::uniform_int_distribution<long> moveY(-900, 900);
    std::array<long, 256> heights{};
    for (std::size_t value = 0; value < heights.size(); ++value) {
        // Sample 128 is height 0, 255 is 127 * 8 = 1016 and 0 is -128 * 8 = -1024. Full-range
        // noise thus passes the screen's top and bottom at 800 either way even before the trace is
        // moved.
        heights[value] = static_cast<std::int8_t>(static_cast<std::uint8_t>(value + 128)) * 8;
    }
    for (int record = 0; record < 60; ++record) {
        const int kind = record % 3;
        const std::size_t count = std::uniform_int_distribution<std::size_t>(500, 80000)(generator);
        std::vector<std::uint8_t> samples(count);
        int walk = 128;
        for (std::size_t i = 0; i < count; ++i) {
            // The walk starts at 128, the centre line, and moves at most 4 per sample, clamped to
            // a byte.
            walk = std::clamp(walk + step(generator), 0, 255);
            // The level changes every 1500 samples between 70 and 180, heights -464 and 416, which
            // gives long vertical edges between flat stretches.
            const int square = (i / 1500) % 2 == 0 ? 70 : 180;
            samples[i] = static_cast<std::uint8_t>(kind == 0   ? walk
                                                   : kind == 1 ? any(generator)
                                                               : square + step(generator));
        }
        const CPoint move(moveX(generator), moveY(generator));
        SCOPED_TRACE(testing::Message() << "record " << record << ", " << count
                                        << " samples, moved " << move.x << "," << move.y);
        MagentaTrace trace;
        // The step spreads any number of samples over the full 3200 units, so it is the random
        // move that pushes the trace beyond a side edge.
        const float xStep = 3200.0f / static_cast<float>(count);
        trace.SetSamples(samples, heights, xStep);
        trace.SetOffSet(move.x, move.y);
        SheetPicture drawn;
        drawn.Draw([&](CDC& dc) { trace.DrawWaveform(&dc); });

        // The trace's mapping: trace units to logical ones, then to device pixels.
        SheetPicture plain;
        EveryPointLine everyPoint(plain.Image().width());
        plain.Draw([&](CDC& dc) {
            const QTransform device = dc.LPtoDPTransform();
            const double offsetX = static_cast<double>(move.x) * device.m11() + device.dx();
            // Splits the offset into whole pixels and a fraction from 0 up to 1. A move of -500
            // gives -78.125 + 30 = -48.125, split into -49 and 0.875; cutting towards zero would
            // leave a negative fraction.
            const double shift = std::floor(offsetX);
            const double offsetY =
                static_cast<double>(move.y + graph::kScreenCentreY) * device.m22() + device.dy();
            for (std::size_t i = 0; i < count; ++i) {
                const double x = static_cast<double>(CColumnSummary::XOfSample(i, xStep));
                // The x is rounded to the nearest column together with the fraction, and the whole
                // pixels are added afterwards. For a move of 100 the offset is 45.625, so x = 1000
                // gives floor(156.25 + 0.625 + 0.5) = 157, plus 45 is column 202.
                everyPoint.Add(
                    {static_cast<int>(std::floor(device.m11() * x + (offsetX - shift) + 0.5) +
                                      shift),
                     static_cast<int>(CTracePainter::ToPixel(
                         device.m22() * static_cast<double>(heights[samples[i]]) + offsetY))});
            }
            QPainter& painter = dc.Painter();
            // The points may lie far outside the screen, so the reference is cut to the same
            // rectangle as the trace.
            painter.setClipRect(graph::ToDevice(dc, graph::ScreenRect()));
            QPen pen(kTrace);
            // A cosmetic pen keeps its width in pixels whatever transform the painter has.
            pen.setCosmetic(true);
            painter.setPen(pen);
            everyPoint.Draw(painter);
        });
        std::string where;
        // Stray gives the number of pixels outside the permitted rows and describes them in where,
        // which the failure message prints.
        ASSERT_EQ(everyPoint.Stray(drawn.Image(), plain.Image(), where), 0) << where;
    }
}

} // namespace
