/*
 * Checks the block in the left margin that marks a pivot's height and can be dragged up and down.
 * SetBlockCenter takes trace units counted up from the centre line, while IsSelRect takes logical
 * ones, so 200 becomes 200 - 800 = -600. While the selection flag is 1 the height comes from
 * MoveBlock and a new centre is ignored; once it is 0 the centre counts again.
 */
#include "libs/graph/CDSOMoveBlock.h"

#include "GraphTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A block at 200 trace units above the centre line: logical height -600.
CDSOMoveBlock MakeBlock() {
    CDSOMoveBlock block;
    block.SetBlockID(2);
    block.SetBlockCenter(CPoint(0, 200));
    return block;
}

TEST(CDSOMoveBlockTest, ColourFollowsTheIdUntilSet) {
    CDSOMoveBlock block;
    block.SetBlockID(1);
    EXPECT_EQ(block.GetBlockColor(), RGB(255, 255, 0));
    block.SetBlockID(3);
    EXPECT_EQ(block.GetBlockColor(), RGB(128, 128, 255));
    // From here on the set colour wins, and the new id no longer picks one.
    block.SetBlockColor(RGB(9, 9, 9));
    block.SetBlockID(2);
    EXPECT_EQ(block.GetBlockColor(), RGB(9, 9, 9));
    EXPECT_EQ(block.GetBlockEnable(), 0);
    block.SetBlockEnable(1);
    EXPECT_EQ(block.GetBlockEnable(), 1);
}

TEST(CDSOMoveBlockTest, SitsInTheLeftMarginAtThePivotsHeight) {
    const CDSOMoveBlock block = MakeBlock();
    // The block is centred on row 180 and covers rows 173 to 187 and columns 5 to 27. Height -640
    // is row 190, just below it.
    EXPECT_EQ(block.IsSelRect(CPoint(-80, -600)), TRUE);
    EXPECT_EQ(block.IsSelRect(CPoint(-80, -640)), FALSE);
    EXPECT_EQ(block.IsSelRect(CPoint(100, -600)), FALSE); // on the screen
    EXPECT_EQ(block.IsSelRect(CPoint(-400, -600)), FALSE);

    CDSOMoveBlock off = MakeBlock();
    off.SetBlockCenter(CPoint(0, 2000)); // above the screen: kept at its top edge
    EXPECT_EQ(off.IsSelRect(CPoint(-80, -10)), TRUE);
}

TEST(CDSOMoveBlockTest, KeepsItsPixelSizeAtEveryZoom) {
    CDSOMoveBlock block = MakeBlock();
    // The block's left edge is 25 pixels left of the screen. That is 160 units at step 5 (6.4 per
    // pixel) but 80 at step 10 (3.2 per pixel), so -150 drops out of the block while -70 stays in.
    EXPECT_EQ(block.IsSelRect(CPoint(-150, -600)), TRUE);
    block.SetZoomScale(10.0f);
    EXPECT_EQ(block.IsSelRect(CPoint(-150, -600)), FALSE);
    EXPECT_EQ(block.IsSelRect(CPoint(-70, -600)), TRUE);
    block.SetZoomScale(0.0f); // refused
    EXPECT_EQ(block.IsSelRect(CPoint(-70, -600)), TRUE);
}

TEST(CDSOMoveBlockTest, MovesUpAndDownOnly) {
    CDSOMoveBlock block = MakeBlock();
    // The 500 across is dropped: the block is still hit at x = -80, now 100 units higher.
    block.MoveBlock(500, 100);
    EXPECT_EQ(block.IsSelRect(CPoint(-80, -500)), TRUE);
    EXPECT_EQ(block.IsSelRect(CPoint(-80, -600)), FALSE);
}

TEST(CDSOMoveBlockTest, FollowsTheMouseWhileSelected) {
    CDSOMoveBlock block = MakeBlock();
    block.SetSelFlag(1);
    block.SetMoveStart(-600);
    block.MoveBlock(0, 100);
    block.SetBlockCenter(CPoint(0, 200)); // a repaint during the drag
    EXPECT_EQ(block.IsSelRect(CPoint(-80, -500)), TRUE);
    block.SetMoveEnd(-500);
    // End minus start, -500 - (-600) = 100; a positive distance is upwards.
    EXPECT_EQ(block.GetMoveDistance(), 100);

    block.SetSelFlag(0);
    // With the flag cleared the centre is taken again: 300 - 800 = -500, the height the drag had
    // reached.
    block.SetBlockCenter(CPoint(0, 300)); // the trace moved after the release
    EXPECT_EQ(block.IsSelRect(CPoint(-80, -500)), TRUE);
}

TEST(CDSOMoveBlockTest, EnabledBlockIsFilled) {
    struct Case {
        int enable;
        COLOR_MODE mode;
        QColor background;
        QColor body;
    };
    // Id 2 is cyan in colour mode. A disabled block is only an outline, so its body shows the
    // background; black and white mode fills an enabled one with black.
    const Case cases[] = {
        {1, COLOR_MODE_RGB, Qt::black, QColor(0, 255, 255)},
        {0, COLOR_MODE_RGB, Qt::black, Qt::black},
        {1, COLOR_MODE_BW, Qt::white, Qt::black},
        {0, COLOR_MODE_BW, Qt::white, Qt::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enable << " " << c.mode);
        CDSOMoveBlock block = MakeBlock();
        block.SetBlockEnable(c.enable);
        block.SetColorMode(c.mode);
        SheetPicture picture(5.0f, c.background);
        picture.Draw([&](CDC& dc) { block.DrawBlock(&dc); });
        // The block spans pixels 5 to 27 across and 173 to 187 down.
        EXPECT_EQ(picture.AtPixel(8, 177), c.body);
        EXPECT_NE(picture.AtPixel(5, 180), c.background); // its outline
        EXPECT_EQ(picture.AtPixel(2, 180), c.background);
    }
}

TEST(CDSOMoveBlockTest, HiddenBlockDrawsNothing) {
    CDSOMoveBlock block = MakeBlock();
    // Enabled, the block would be filled, so only the visibility switch can keep the 625 by 500
    // pixels black.
    block.SetBlockEnable(1);
    block.SetVisible(0);
    SheetPicture picture;
    picture.Draw([&](CDC& dc) { block.DrawBlock(&dc); });
    EXPECT_EQ(picture.Count(picture.Image().rect(), Qt::black), 625 * 500);
}

} // namespace
