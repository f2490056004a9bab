/*
 * Checks the rail above the screen, which shows a span of the time axis with a marker at the
 * trigger and can be dragged sideways. SetRailStart and SetRailEnd place the span by their x.
 * While the rail is selected, MoveRail shifts the span and those setters are ignored, so repaints
 * cannot undo a drag; clearing the flag lets them count again.
 */
#include "libs/graph/CDSOMoveRail.h"

#include "GraphTestSupport.h"

#include <gtest/gtest.h>

namespace {

CDSOMoveRail MakeRail() {
    CDSOMoveRail rail;
    rail.SetRailStart(CPoint(800, -800));
    rail.SetRailEnd(CPoint(2400, -800));
    rail.SetRailTrig(CPoint(1200, -700));
    rail.SetRailColor(RGB(255, 0, 0));
    rail.SetBgColor(RGB(0, 0, 0));
    rail.SetFrameColor(RGB(0, 255, 0));
    return rail;
}

TEST(CDSOMoveRailTest, HitsItsSpanAboveTheScreen) {
    const CDSOMoveRail rail = MakeRail();
    // Heights above the screen are positive. 50 falls inside the track's band, 20 is row 25,
    // between the track and the screen and still a hit, and 120 is row 0, above the track.
    EXPECT_EQ(rail.IsSelRect(CPoint(1600, 50)), TRUE);
    EXPECT_EQ(rail.IsSelRect(CPoint(800, 20)), TRUE);
    EXPECT_EQ(rail.IsSelRect(CPoint(1600, -10)), FALSE); // on the screen
    EXPECT_EQ(rail.IsSelRect(CPoint(1600, 120)), FALSE); // above the track
    EXPECT_EQ(rail.IsSelRect(CPoint(600, 50)), FALSE);
    EXPECT_EQ(rail.IsSelRect(CPoint(2600, 50)), FALSE);
}

TEST(CDSOMoveRailTest, EndsOffTheScreenAreKeptAtItsEdges) {
    CDSOMoveRail rail = MakeRail();
    // The ends are kept at 0 and 3200, so 10 and 3190 hit just inside the edges and 3300 misses.
    rail.SetRailStart(CPoint(-1000, 0));
    rail.SetRailEnd(CPoint(5000, 0));
    EXPECT_EQ(rail.IsSelRect(CPoint(10, 50)), TRUE);
    EXPECT_EQ(rail.IsSelRect(CPoint(3190, 50)), TRUE);
    EXPECT_EQ(rail.IsSelRect(CPoint(3300, 50)), FALSE);
}

TEST(CDSOMoveRailTest, MovesAcrossOnlyAndFollowsTheMouseWhileSelected) {
    CDSOMoveRail rail = MakeRail();
    rail.SetSelFlag(1);
    rail.SetMoveStart(1000);
    // The span 800 to 2400 becomes 1200 to 2800. The 999 upwards is dropped, so height 50 still
    // hits.
    rail.MoveRail(400, 999);
    rail.SetRailStart(CPoint(800, 0)); // a repaint during the drag
    rail.SetRailEnd(CPoint(2400, 0));
    EXPECT_EQ(rail.IsSelRect(CPoint(2700, 50)), TRUE);
    EXPECT_EQ(rail.IsSelRect(CPoint(1000, 50)), FALSE);
    rail.SetMoveEnd(1400);
    EXPECT_EQ(rail.GetMoveDistance(), 400);

    // After the release the setters put the span back at 800 to 2400, which holds 1000 again.
    rail.SetSelFlag(0);
    rail.SetRailStart(CPoint(800, 0));
    rail.SetRailEnd(CPoint(2400, 0));
    rail.SetRailTrig(CPoint(1200, 0));
    EXPECT_EQ(rail.IsSelRect(CPoint(1000, 50)), TRUE);
}

TEST(CDSOMoveRailTest, KeepsTheTriggerLock) {
    CDSOMoveRail rail;
    EXPECT_EQ(rail.GetTrigLockFlag(), 0);
    rail.SetTrigLockFlag(1);
    EXPECT_EQ(rail.GetTrigLockFlag(), 1);
}

TEST(CDSOMoveRailTest, DrawsTrackSpanAndTriggerMarker) {
    const CDSOMoveRail rail = MakeRail();
    // Grey is none of the rail's colours, so the black track can be told from untouched pixels.
    SheetPicture picture(5.0f, Qt::gray);
    picture.Draw([&](CDC& dc) { rail.DrawRail(&dc); });
    // The track's band runs 22 to 10 pixels above the screen (rows 8 to 20).
    EXPECT_EQ(picture.At(CPoint(2000, 64)), QColor(Qt::red));  // span
    // Height 64 is row 14, the middle of the band. Height 24, probed further down, is row 24,
    // between the track and the screen, where the marker stands.
    EXPECT_EQ(picture.At(CPoint(400, 64)), QColor(Qt::black)); // track beyond the span
    EXPECT_EQ(picture.AtPixel(30, 14), QColor(Qt::green));     // track outline
    EXPECT_EQ(picture.At(CPoint(1200, 24)), QColor(Qt::red));  // marker at the trigger
    EXPECT_EQ(picture.At(CPoint(2000, 24)), QColor(Qt::gray)); // nothing else below
    EXPECT_EQ(picture.AtPixel(300, 100), QColor(Qt::gray));    // nothing on the screen
}

TEST(CDSOMoveRailTest, BlackAndWhiteAndHidden) {
    CDSOMoveRail rail = MakeRail();
    rail.SetColorMode(COLOR_MODE_BW);
    SheetPicture picture(5.0f, Qt::gray);
    picture.Draw([&](CDC& dc) { rail.DrawRail(&dc); });
    // The red span and the black track set in MakeRail give way to black on white.
    EXPECT_EQ(picture.At(CPoint(2000, 64)), QColor(Qt::black));
    EXPECT_EQ(picture.At(CPoint(400, 64)), QColor(Qt::white));

    rail.SetVisible(0);
    SheetPicture hidden(5.0f, Qt::gray);
    hidden.Draw([&](CDC& dc) { rail.DrawRail(&dc); });
    EXPECT_EQ(hidden.Count(hidden.Image().rect(), Qt::gray), 625 * 500);
}

} // namespace
