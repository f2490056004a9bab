/*
 * Checks the zoom arithmetic on plain numbers, without a sheet window. Sizes grow in proportion to
 * the step: 100 x 80 pixels a step for the fit and 125 x 100 for the scroll area, while the centre
 * is scaled about the fixed point (30, 30).
 */
#include "display/SheetZoom.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetZoomTest, TextsAreThePercentagesOfTheSteps) {
    EXPECT_STREQ(ZoomText(1).GetString(), "20%");
    EXPECT_STREQ(ZoomText(5).GetString(), "100%");
    EXPECT_STREQ(ZoomText(7.5f).GetString(), "150%");
    EXPECT_STREQ(ZoomText(36).GetString(), "720%");
}

TEST(SheetZoomTest, ZoomInAndOutStopAtTheEnds) {
    const struct {
        float from;
        float in;
        float out;
    } cases[] = {{1, 2, 1}, {2, 3, 1}, {5, 6, 4}, {35, 36, 34}, {36, 36, 35}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomInStep(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOutStep(c.from), c.out) << c.from;
    }
    // Never below 2, so that zooming out at step 1 still has a ratio of 1 / 2.
    EXPECT_EQ(ZoomOutBase(1), 2);
    EXPECT_EQ(ZoomOutBase(2), 2);
    EXPECT_EQ(ZoomOutBase(3), 3);
}

TEST(SheetZoomTest, FitTakesTheLargestStepUpToNormalThatFits) {
    // The tighter side decides: 350 / 80 = 4.4 gives 4. Larger clients stop at 5, smaller ones at
    // 1.
    EXPECT_EQ(ZoomFitStep({450, 350}), 4);
    EXPECT_EQ(ZoomFitStep({500, 400}), 5);
    EXPECT_EQ(ZoomFitStep({5000, 4000}), 5);
    EXPECT_EQ(ZoomFitStep({99, 79}), 1);
    EXPECT_EQ(ZoomFitStep({0, 0}), 1);
}

TEST(SheetZoomTest, CentreKeepsItsPlaceRelativeToTheSceneOrigin) {
    // (130 - 30) x 6 / 5 + 30 = 150 and (70 - 30) x 6 / 5 + 30 = 78.
    EXPECT_EQ(ZoomCentre({130, 70}, 5, 6), (SheetSize{150, 78}));
    EXPECT_EQ(ZoomCentre({130, 70}, 36, 36), (SheetSize{130, 70}));
    // Zoom out at step 1 counts from 2: the centre moves halfway toward the origin.
    EXPECT_EQ(ZoomCentre({130, 70}, ZoomOutBase(1), ZoomOutStep(1)), (SheetSize{80, 50}));
    // A step of 0 to scale from gives no ratio, so the centre stays.
    EXPECT_EQ(ZoomCentre({130, 70}, 0, 3), (SheetSize{130, 70}));
}

TEST(SheetZoomTest, ScrollSizeCoversClientAndScene) {
    EXPECT_EQ(ScrollSize({400, 300}, 5), (SheetSize{625, 500}));
    EXPECT_EQ(ScrollSize({1000, 800}, 5), (SheetSize{1000, 800}));
    // Each side takes the larger value by itself: the width from the scene, the height from the
    // client.
    EXPECT_EQ(ScrollSize({100, 900}, 1), (SheetSize{125, 900}));
    EXPECT_TRUE(PanPossible({400, 300}, 5));
    // One side larger than the client is enough for panning; an equal size is not.
    EXPECT_TRUE(PanPossible({1000, 300}, 5));
    EXPECT_FALSE(PanPossible({625, 500}, 5));
}

} // namespace
