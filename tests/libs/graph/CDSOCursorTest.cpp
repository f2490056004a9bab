/*
 * Checks how a CDSOCursor keeps its place, answers hit tests and draws itself. Two coordinate
 * systems meet here: a position counts from the screen's centre with y upwards, while a logical
 * point counts from the top left corner with negative y below it, so position (x, y) is logical
 * (1600 + x, y - 800). The screen reaches 1600 to either side of the centre and 800 above and
 * below it. Hit tests follow the scale of the last drawing, so a DrawCursor call can change what
 * IsSelLine answers afterwards.
 */
#include "libs/graph/CDSOCursor.h"

#include "GraphTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CDSOCursorTest, KeepsPositionsAndPlaces) {
    CDSOCursor cursor;
    EXPECT_EQ(cursor.GetCursorType(), CURSOR_NONE);
    EXPECT_EQ(cursor.m_nChannel, 1);
    cursor.SetPos(200, 100);
    cursor.SetPrePos(1800, -700);
    cursor.SetOldPlace(-30, 40);
    long x = 0;
    long y = 0;
    cursor.GetOldPlace(x, y);
    EXPECT_EQ(cursor.GetPos(), CPoint(200, 100));
    EXPECT_EQ(cursor.GetPrePos(), CPoint(1800, -700));
    EXPECT_EQ(x, -30);
    EXPECT_EQ(y, 40);
}

TEST(CDSOCursorTest, InitCursorReturnsToTheInitialPlace) {
    CDSOCursor cursor;
    // The place given here and the style given to SetPrePenStyle are what initCursor brings back
    // after the changes below.
    cursor.InitOldPlace(500, 500);
    cursor.SetPrePenStyle(1);
    cursor.SetPos(-100, 20);
    cursor.SetDisplacement(0, 30);
    cursor.SetPenStyle(0);
    cursor.SetSelFlag(1);
    cursor.initCursor();
    EXPECT_EQ(cursor.GetPos(), CPoint(500, 500));
    // The logical form of the initial place: 1600 + 500 and -800 + 500.
    EXPECT_EQ(cursor.GetPrePos(), CPoint(2100, -300));
    EXPECT_EQ(cursor.GetPenStyle(), 1);
    EXPECT_EQ(cursor.GetSelFlag(), 0);
    // With the 30 set above still pending, this would take the cursor down to (500, 470).
    cursor.ResetDisplacement(); // nothing left to undo
    EXPECT_EQ(cursor.GetPos(), CPoint(500, 500));
}

TEST(CDSOCursorTest, DisplacementCountsFromTheTransformPoint) {
    CDSOCursor cursor;
    cursor.SetPos(100, 100);
    cursor.SetTransformPoint(cursor.GetPos());
    cursor.SetDisplacement(0, 50);
    // Displacements add up, 100 + 50 + 50 = 200, and ResetDisplacement takes back the whole sum,
    // not just the last step.
    cursor.SetDisplacement(0, 50);
    EXPECT_EQ(cursor.GetPos(), CPoint(100, 200));
    cursor.ResetDisplacement();
    EXPECT_EQ(cursor.GetPos(), CPoint(100, 100));

    // A new transform point forgets the displacement so far: a second drag does not move
    // the cursor twice.
    cursor.SetDisplacement(0, 40);
    cursor.SetTransformPoint(cursor.GetPos());
    // With the earlier 40 still counted, this would land at 140 + 40 + 10 = 190.
    cursor.SetDisplacement(0, 10);
    EXPECT_EQ(cursor.GetPos(), CPoint(100, 150));
    cursor.ResetDisplacement();
    EXPECT_EQ(cursor.GetPos(), CPoint(100, 140));
}

TEST(CDSOCursorTest, MoveCursorTakesLogicalPointsAndStaysOnTheScreen) {
    struct Case {
        CPoint logical;
        CPoint position;
    };
    // Unlimited, the third point would give (-1700, 900) and the fourth (2400, -1200); both
    // coordinates are held at the screen's edge.
    const Case cases[] = {
        {{1600, -800}, {0, 0}},
        {{1900, -500}, {300, 300}},
        {{-100, 100}, {-1600, 800}},
        {{4000, -2000}, {1600, -800}},
    };
    for (const Case& c : cases) {
        CDSOCursor cursor;
        cursor.SetDisplacement(10, 10); // a displacement still pending does not matter
        cursor.MoveCursor(c.logical);
        EXPECT_EQ(cursor.GetPos(), c.position);
    }
}

TEST(CDSOCursorTest, RatiosStretchAboutTheirCentres) {
    CDSOCursor cursor;
    cursor.SetPos(300, 250);
    cursor.SetVtRatio(2.0f, 50); // 200 above 50 becomes 400 above it
    EXPECT_EQ(cursor.GetPos(), CPoint(300, 450));
    cursor.SetHzRatio(0.5f); // about the screen's centre line
    EXPECT_EQ(cursor.GetPos(), CPoint(150, 450));
    // A zero, negative or infinite ratio must leave the position as it is. Applied, zero would
    // collapse the distance from the centre, and no later ratio could stretch it back.
    for (const float bad : {0.0f, -2.0f, std::numeric_limits<float>::infinity()}) {
        cursor.SetVtRatio(bad, 0);
        cursor.SetHzRatio(bad);
    }
    EXPECT_EQ(cursor.GetPos(), CPoint(150, 450));
}

TEST(CDSOCursorTest, SelectsOnlyNearItsLine) {
    struct Case {
        CURSOR_TYPE type;
        CPoint point; // logical
        bool onLine;
    };
    // The cursor sits at (200, 100) from the centre: logical (1800, -700). At 100 % one
    // pixel is 6.4 logical units across and 4 down.
    const Case cases[] = {
        {CURSOR_HORIZONTAL, {300, -700}, true},
        {CURSOR_HORIZONTAL, {3000, -711}, true},
        {CURSOR_HORIZONTAL, {300, -720}, false},
        {CURSOR_HORIZONTAL, {3300, -700}, false}, // beyond the screen
        {CURSOR_VERTICAL, {1800, -100}, true},
        {CURSOR_VERTICAL, {1818, -1500}, true},
        {CURSOR_VERTICAL, {1830, -100}, false},
        {CURSOR_VERTICAL, {1800, 50}, false},
        {CURSOR_NONE, {1800, -700}, false},
    };
    // The cases bracket the reach of a hit: 11 units down are 2.75 pixels and hit, 20 are 5 and
    // miss; 18 units across are about 2.8 pixels and hit, 30 are about 4.7 and miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.point.x << "," << c.point.y);
        CDSOCursor cursor;
        cursor.SetCursorType(c.type);
        cursor.SetPos(200, 100);
        EXPECT_EQ(cursor.IsSelLine(c.point) == TRUE, c.onLine);
    }
}

TEST(CDSOCursorTest, HitDistanceFollowsTheLastDrawing) {
    CDSOCursor cursor;
    cursor.SetCursorType(CURSOR_HORIZONTAL);
    // Before any drawing one pixel counts as 4 units down, so 30 units are 7.5 pixels, too far for
    // a hit. At the scale drawn below they are 1.5.
    EXPECT_FALSE(cursor.IsSelLine(CPoint(300, -800 + 30)));
    SheetPicture picture(1.0f); // 20 %: one pixel is 20 logical units down
    picture.Draw([&](CDC& dc) { cursor.DrawCursor(&dc); });
    EXPECT_TRUE(cursor.IsSelLine(CPoint(300, -800 + 30)));
}

TEST(CDSOCursorTest, DrawsItsLineInThePenColour) {
    CDSOCursor cursor;
    cursor.SetCursorType(CURSOR_HORIZONTAL);
    cursor.SetCursorColor(RGB(255, 0, 0));
    cursor.SetPos(0, 400);
    SheetPicture picture;
    picture.Draw([&](CDC& dc) { cursor.DrawCursor(&dc); });
    EXPECT_EQ(picture.At(CPoint(100, -400)), QColor(Qt::red));
    EXPECT_EQ(picture.At(CPoint(3100, -400)), QColor(Qt::red));

    // A drag draws with another pen colour; the cursor keeps its own.
    cursor.SetPenColor(RGB(255, 255, 255));
    cursor.SetCursorType(CURSOR_VERTICAL);
    picture.Draw([&](CDC& dc) { cursor.DrawCursor(&dc); });
    EXPECT_EQ(picture.At(CPoint(1600, -1500)), QColor(Qt::white));
    EXPECT_EQ(cursor.GetCursorColor(), RGB(255, 0, 0));
}

TEST(CDSOCursorTest, DrawsNothingHiddenTypelessOrOffTheScreen) {
    struct Case {
        const char* name;
        CURSOR_TYPE type;
        int visible;
        CPoint position;
    };
    // The first two stand at the centre, where a visible cursor with a type would show. The others
    // lie 100 units beyond an edge: 900 against 800 and 1700 against 1600.
    const Case cases[] = {
        {"hidden", CURSOR_HORIZONTAL, 0, {0, 0}},
        {"no type", CURSOR_NONE, 1, {0, 0}},
        {"above the screen", CURSOR_HORIZONTAL, 1, {0, 900}},
        {"right of the screen", CURSOR_VERTICAL, 1, {1700, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDSOCursor cursor;
        cursor.SetCursorType(c.type);
        cursor.SetVisible(c.visible);
        cursor.SetCursorColor(RGB(255, 0, 0));
        cursor.SetPos(c.position.x, c.position.y);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { cursor.DrawCursor(&dc); });
        EXPECT_EQ(picture.Count(picture.Image().rect(), Qt::red), 0);
    }
}

TEST(CDSOCursorTest, FocusedOrFollowingCursorIsDrawnWider) {
    for (const int flag : {0, 1, 2}) {
        SCOPED_TRACE(flag);
        CDSOCursor cursor;
        cursor.SetCursorType(CURSOR_VERTICAL);
        cursor.SetCursorColor(RGB(255, 0, 0));
        cursor.SetFocus(flag == 1 ? 1 : 0);
        cursor.SetFellowSelFlag(flag == 2 ? 1 : 0);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { cursor.DrawCursor(&dc); });
        // The strip is one pixel high and crosses the vertical line, so the number of red pixels
        // in it is the line's width.
        const int width = picture.Count(QRect(270, 200, 20, 1), Qt::red);
        EXPECT_EQ(width, flag == 0 ? 1 : 2);
    }
}

} // namespace
