/*
 * Draws the graticule through a CDC into an off-screen picture and compares single pixels with the
 * colours it was given. The screen is 3200 logical units wide and 1600 high, with (0, 0) at its
 * top left and y negative downwards. In a SheetPicture made without arguments its edges fall on
 * columns 30 and 530 and rows 30 and 430, so x maps to 30 + x * 500 / 3200 and y to 30 - y / 4.
 * The setters come first, then DrawGraticule inside picture.Draw; DrawCoverArea follows whatever
 * may have spilled over the edges.
 */
#include "libs/graph/CDSOGraticule.h"

#include "GraphTestSupport.h"
#include "libs/graph/GraphPaint.h"

#include <gtest/gtest.h>

namespace {

// These two differ from each other and from the black of untouched pixels, so a probe can tell the
// three apart. MakeGraticule repeats the numbers as RGB values; change both places together.
const QColor kGrid(10, 200, 30);
const QColor kBackground(0, 0, 90);

CDSOGraticule MakeGraticule(GRATICULE_TYPE type) {
    CDSOGraticule graticule;
    graticule.SetGraticuleType(type);
    graticule.SetGtColor(RGB(10, 200, 30));
    graticule.SetBgColor(RGB(0, 0, 90));
    return graticule;
}

// A pixel just above the horizontal centre axis at a minor tick (one fifth of a division
// right of the centre): only a tick across the axis reaches it.
QColor AboveCentreTick(const SheetPicture& picture) {
    // A minor tick is 40 units and a division 200, so 1640 is one tick right of the centre at
    // 1600. That is column 286, row 230, and the probe reads row 228.
    const QPoint tick = picture.Device(CPoint(1640, -800));
    return picture.AtPixel(tick.x(), tick.y() - 2);
}

TEST(CDSOGraticuleTest, KeepsTypeAndColours) {
    CDSOGraticule graticule;
    EXPECT_EQ(graticule.GetGraticuleType(), GRATICULE_FULL);
    graticule.SetGraticuleType(GRATICULE_CROSSHAIR);
    graticule.SetGtColor(RGB(1, 2, 3));
    graticule.SetBgColor(RGB(4, 5, 6));
    EXPECT_EQ(graticule.GetGraticuleType(), GRATICULE_CROSSHAIR);
    EXPECT_EQ(graticule.GetGtColor(), RGB(1, 2, 3));
    EXPECT_EQ(graticule.GetBgColor(), RGB(4, 5, 6));
}

TEST(CDSOGraticuleTest, FillsTheScreenAndFramesIt) {
    SheetPicture picture;
    const CDSOGraticule graticule = MakeGraticule(GRATICULE_FRAME);
    picture.Draw([&](CDC& dc) { graticule.DrawGraticule(&dc); });
    EXPECT_EQ(picture.At(CPoint(1000, -500)), kBackground);
    EXPECT_EQ(picture.AtPixel(30, 200), kGrid);             // left edge
    EXPECT_EQ(picture.AtPixel(530, 200), kGrid);            // right edge
    EXPECT_EQ(picture.AtPixel(200, 30), kGrid);             // top edge
    EXPECT_EQ(picture.AtPixel(200, 430), kGrid);            // bottom edge
    EXPECT_EQ(picture.AtPixel(20, 200), QColor(Qt::black)); // outside: untouched
}

TEST(CDSOGraticuleTest, EachTypeDrawsItsParts) {
    struct Case {
        GRATICULE_TYPE type;
        bool divisionDots; // a dot where two division lines off the centre cross
        bool centreDots;   // dots along the centre axes
        bool ticks;        // minor ticks across the centre axes
    };
    const Case cases[] = {
        {GRATICULE_FULL, true, true, true},
        {GRATICULE_GRID, true, true, false},
        {GRATICULE_CROSSHAIR, false, true, true},
        {GRATICULE_FRAME, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SheetPicture picture;
        const CDSOGraticule graticule = MakeGraticule(c.type);
        picture.Draw([&](CDC& dc) { graticule.DrawGraticule(&dc); });
        // (400, -400) is two divisions from the left and top edges and off both centre axes,
        // (1600, -400) is on the vertical centre axis, and (300, -300) lies midway between
        // division lines, so it stays background for every type.
        EXPECT_EQ(picture.At(CPoint(400, -400)) == kGrid, c.divisionDots);
        EXPECT_EQ(picture.At(CPoint(1600, -400)) == kGrid, c.centreDots);
        EXPECT_EQ(AboveCentreTick(picture) == kGrid, c.ticks);
        EXPECT_EQ(picture.At(CPoint(300, -300)), kBackground);
    }
}

TEST(CDSOGraticuleTest, BelowStepThreeDotsOnlyAtCrossings) {
    for (const float zoom : {2.0f, 5.0f}) {
        SCOPED_TRACE(zoom);
        SheetPicture picture(zoom);
        CDSOGraticule graticule = MakeGraticule(GRATICULE_GRID);
        graticule.SetZoomScale(zoom);
        picture.Draw([&](CDC& dc) { graticule.DrawGraticule(&dc); });
        // The crossing keeps its dot at both steps. A minor tick of 40 units is 2.5 pixels across
        // at step 2 and 6.25 at step 5.
        EXPECT_EQ(picture.At(CPoint(400, -400)), kGrid);
        // Two minor ticks along a division line.
        EXPECT_EQ(picture.At(CPoint(400, -480)) == kGrid, zoom >= 3.0f);
    }
}

TEST(CDSOGraticuleTest, BlackAndWhiteDrawsBlackOnWhite) {
    SheetPicture picture;
    CDSOGraticule graticule = MakeGraticule(GRATICULE_FULL);
    graticule.SetColorMode(COLOR_MODE_BW);
    picture.Draw([&](CDC& dc) { graticule.DrawGraticule(&dc); });
    EXPECT_EQ(picture.At(CPoint(300, -300)), QColor(Qt::white));
    EXPECT_EQ(picture.At(CPoint(400, -400)), QColor(Qt::black));
    EXPECT_EQ(picture.AtPixel(30, 200), QColor(Qt::black));
    // Covers the pixels inside the frame. A blended grey or a remnant of the colours set in
    // MakeGraticule fails, and ASSERT stops at the first such pixel.
    for (int y = 31; y < 430; ++y) {
        for (int x = 31; x < 530; ++x) {
            const QColor c = picture.AtPixel(x, y);
            ASSERT_TRUE(c == QColor(Qt::white) || c == QColor(Qt::black)) << x << "," << y;
        }
    }
}

TEST(CDSOGraticuleTest, CoverAreaHidesWhatSpillsOutOfTheScreen) {
    SheetPicture picture;
    const CDSOGraticule graticule = MakeGraticule(GRATICULE_FRAME);
    picture.Draw([&](CDC& dc) {
        graticule.DrawGraticule(&dc);
        dc.Painter().fillRect(QRect(0, 100, 625, 20), Qt::red); // across the whole width
        // Has to come after the band: it paints the margins over with the background colour and
        // restores the frame where the band crossed it. It is given the size of the whole picture,
        // 625 by 500, so the margin below the screen is covered too.
        graticule.DrawCoverArea(&dc, 625, 500);
    });
    EXPECT_EQ(picture.AtPixel(10, 110), kBackground);
    EXPECT_EQ(picture.AtPixel(600, 110), kBackground);
    EXPECT_EQ(picture.AtPixel(10, 480), kBackground);
    EXPECT_EQ(picture.AtPixel(30, 110), kGrid);            // the frame is drawn again
    EXPECT_EQ(picture.AtPixel(300, 110), QColor(Qt::red)); // inside: kept
}

} // namespace
