/*
 * Feeds pairs of cursors to the cursor readout and checks the resulting text block by hit tests
 * and by pixels. Measure hands the cursors to ProcessInfo, after which the block can be probed
 * with IsSelRect or drawn with DrawInfo. The helpers that count lines and measure height start
 * from the block's top-left corner, logical (40, -40).
 */
#include "libs/graph/CDSOInfo.h"

#include "GraphTestSupport.h"
#include "TextBlockTestSupport.h"
#include "libs/graph/CDSOCursor.h"

#include <gtest/gtest.h>

namespace {

const CPoint kTopLeft(40, -40);

// A readout of two cursors of the type.
void Measure(CDSOInfo& info, CURSOR_TYPE type) {
    CDSOCursor first;
    CDSOCursor second;
    // Only the first cursor is given the type; the second keeps its default, so the line counts
    // expected below rest on the first one.
    first.SetCursorType(type);
    first.SetPos(100, 200);
    second.SetPos(300, -100);
    info.SetTimeBase(1000);
    info.SetVoltBase(100.0f);
    info.ProcessInfo(first, second, 0, 0);
}

TEST(CDSOInfoTest, ShowsAReadoutOnlyForTypedCursors) {
    CDSOInfo info;
    Measure(info, CURSOR_NONE);
    EXPECT_EQ(LinesShown(info, kTopLeft), 0);
    Measure(info, CURSOR_HORIZONTAL);
    EXPECT_EQ(LinesShown(info, kTopLeft), 3);
    Measure(info, CURSOR_VERTICAL);
    EXPECT_EQ(LinesShown(info, kTopLeft), 4);
    // The cursors measured last are still typed; the flag alone hides the readout.
    info.SetShowFlag(-1);
    EXPECT_EQ(LinesShown(info, kTopLeft), 0);
}

TEST(CDSOInfoTest, MovesAsABlock) {
    CDSOInfo info;
    Measure(info, CURSOR_HORIZONTAL);
    EXPECT_EQ(info.IsSelRect(CPoint(45, -45)), TRUE);
    info.MoveInfo(1000, -500);
    EXPECT_EQ(info.IsSelRect(CPoint(45, -45)), FALSE);
    // The corner moved from (40, -40) to (1040, -540). This point is 5 units inside it, the next
    // one 5 units to its left.
    EXPECT_EQ(info.IsSelRect(CPoint(1045, -545)), TRUE);
    EXPECT_EQ(info.IsSelRect(CPoint(1035, -545)), FALSE);
}

TEST(CDSOInfoTest, KeepsItsLogicalSizeAcrossZoomSteps) {
    CDSOInfo info;
    Measure(info, CURSOR_VERTICAL);
    const long atHundred = ProbedHeight(info, kTopLeft);
    info.SetZoomScale(20.0f);
    // The height is in logical units, so a larger zoom must leave it unchanged to within a tenth.
    EXPECT_NEAR(ProbedHeight(info, kTopLeft), atHundred, atHundred / 10);
    LOGFONT larger = info.GetTextFont();
    larger.lfHeight *= 2;
    info.SetTextFont(larger);
    EXPECT_EQ(info.GetTextFont(), larger);
    EXPECT_GT(ProbedHeight(info, kTopLeft), atHundred * 3 / 2);
}

TEST(CDSOInfoTest, DrawsItsTextWhenVisible) {
    for (const int visible : {0, 1}) {
        SCOPED_TRACE(visible);
        CDSOInfo info;
        info.SetTextColor(RGB(255, 0, 0));
        EXPECT_EQ(info.GetTextColor(), RGB(255, 0, 0));
        info.SetVisible(visible);
        Measure(info, CURSOR_HORIZONTAL);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { info.DrawInfo(&dc); });
        const QRect block(40, 40, 100, 60);
        EXPECT_EQ(picture.Count(block, Qt::red) > 20, visible == 1);
        // Columns 150 to 624 lie to the right of the readout; red there would mean misplaced or
        // overlong text.
        EXPECT_EQ(picture.Count(QRect(150, 0, 475, 500), Qt::red), 0);
    }
}

TEST(CDSOInfoTest, FocusedBlockIsFramed) {
    for (const int focus : {0, 1}) {
        CDSOInfo info;
        info.SetTextColor(RGB(255, 0, 0));
        info.SetFocus(focus);
        Measure(info, CURSOR_HORIZONTAL);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { info.DrawInfo(&dc); });
        // The block's top edge: the frame, or nothing but the padding.
        EXPECT_EQ(picture.Count(QRect(40, 40, 40, 1), Qt::red) > 5, focus == 1) << focus;
    }
}

} // namespace
