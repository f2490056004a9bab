/*
 * Checks the text block that lists the scales of the current display. The show flag, the parameter
 * count, the channel switches and the model decide how many lines it has, and the texts decide how
 * wide it is. Line counts and width are found by hit tests from the block's top-left corner; the
 * drawing is compared as whole images, a block drawn before against one drawn for the first time.
 */
#include "libs/graph/CDSOParam.h"

#include "GraphTestSupport.h"
#include "TextBlockTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Height -1350 is about row 367, in the lower left of a screen that ends at row 430.
const CPoint kTopLeft(40, -1350);
// An index without a model name, so the cases that use it count scale lines alone.
constexpr unsigned kNoModel = 99;

TEST(CDSOParamTest, ShowsTheLinesOfItsDisplay) {
    struct Case {
        const char* name;
        int flag;
        unsigned count;
        int ch1, ch2, math;
        unsigned model;
        int lines;
    };
    // With flag 2 the count limits the channels and the switches drop single ones, so count 2 with
    // CH2 off leaves 1 line. Model 0 adds a line, 2 + 1 = 3, but not to a display with nothing to
    // show: the first and last cases stay at 0.
    const Case cases[] = {
        {"nothing to show", -1, 2, 1, 1, 1, 0, 0},
        {"CH1", 0, 1, 1, 1, 1, kNoModel, 1},
        {"both with the model name", 2, 2, 1, 1, 1, 0, 3},
        {"both, count 1", 2, 1, 1, 1, 1, kNoModel, 1},
        {"both, CH2 hidden", 2, 2, 1, 0, 1, kNoModel, 1},
        {"spectrum", 3, 1, 1, 1, 1, kNoModel, 1},
        {"spectrum, Math hidden", 3, 1, 1, 1, 0, kNoModel, 0},
        {"X-Y whatever the count", 4, 0, 1, 1, 1, kNoModel, 2},
        {"unknown display", 5, 2, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDSOParam param;
        param.SetBrand(c.model);
        // The texts are the same in each case, so the number of lines can only follow from the
        // settings made after them and the model.
        param.SetVoltScale(0, "500mV");
        param.SetVoltScale(1, "1.00V");
        param.SetTimeScale(0, "1.000ms");
        param.SetTimeScale(1, "1.000ms");
        param.SetDbScale("10dB");
        param.SetFrequency("5.0kHz");
        param.SetXyScale("500mV", "1.00V");
        param.SetParamCount(c.count);
        param.SetParamShow(c.ch1, c.ch2, c.math);
        param.SetShowFlag(c.flag);
        EXPECT_EQ(LinesShown(param, kTopLeft), c.lines);
    }
}

TEST(CDSOParamTest, LongerTextsMakeAWiderBlock) {
    CDSOParam param;
    param.SetParamCount(1);
    param.SetShowFlag(0);
    param.SetVoltScale(0, "1V");
    param.SetVoltScale(7, "ignored: no such channel");
    // 900 units right of the corner and 10 below its top: past the end of the short line, within
    // the line once it holds the long time text.
    const CPoint farRight(kTopLeft.x + 900, kTopLeft.y - 10);
    EXPECT_EQ(param.IsSelRect(farRight), FALSE);
    param.SetTimeScale(0, "a much longer time scale text");
    EXPECT_EQ(param.IsSelRect(farRight), TRUE);
}

TEST(CDSOParamTest, DrawsWhenVisible) {
    for (const int visible : {0, 1}) {
        SCOPED_TRACE(visible);
        CDSOParam param;
        param.SetTextColor(RGB(0, 0, 255));
        param.SetParamCount(2);
        param.SetShowFlag(2);
        param.SetVisible(visible);
        EXPECT_EQ(param.GetVisible(), visible);
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { param.DrawInfo(&dc); });
        EXPECT_EQ(picture.Count(picture.Image().rect(), Qt::blue) > 20, visible == 1);
    }
}

// The block measures its lines again only when its texts or its font change: a block
// drawn with the measure it kept looks like one drawing the same texts for the first
// time. Focused, it shows its frame, so the width it measured shows as well.
TEST(CDSOParamTest, AKeptMeasureDrawsAsAFreshOneAndFollowsTheTexts) {
    // Builds a reference block that has not been drawn yet, so it cannot carry a measure from an
    // earlier paint.
    const auto block = [](const char* volts, float zoom) {
        CDSOParam param;
        param.SetParamCount(1);
        param.SetShowFlag(0);
        param.SetVoltScale(0, volts);
        param.SetTimeScale(0, "1.000ms");
        param.SetZoomScale(zoom);
        param.SetFocus(1);
        return param;
    };
    const auto draw = [](const CDSOParam& param) {
        SheetPicture picture;
        picture.Draw([&](CDC& dc) { param.DrawInfo(&dc); });
        return picture.Image();
    };
    CDSOParam kept = block("1V", 5.0f);
    const QImage first = draw(kept);
    // The second draw of the same block must match its first, and a new block must match both.
    EXPECT_EQ(draw(kept), first);
    EXPECT_EQ(first, draw(block("1V", 5.0f)));

    kept.SetVoltScale(0, "a much longer volts text");
    const QImage longer = draw(kept);
    // The new text has to change the picture; otherwise the comparison with the fresh block would
    // prove nothing. The zoom and font steps below follow the same pattern.
    EXPECT_NE(longer, first);
    EXPECT_EQ(longer, draw(block("a much longer volts text", 5.0f)));

    kept.SetZoomScale(7.0f);
    const QImage larger = draw(kept);
    EXPECT_NE(larger, longer);
    EXPECT_EQ(larger, draw(block("a much longer volts text", 7.0f)));

    // Starting from the block's own font changes nothing but the weight, and the fresh block is
    // given the same font.
    LOGFONT font = kept.GetTextFont();
    font.lfWeight = 700;
    kept.SetTextFont(font);
    CDSOParam bold = block("a much longer volts text", 7.0f);
    bold.SetTextFont(font);
    const QImage boldPicture = draw(kept);
    EXPECT_NE(boldPicture, larger);
    EXPECT_EQ(boldPicture, draw(bold));
}

} // namespace
