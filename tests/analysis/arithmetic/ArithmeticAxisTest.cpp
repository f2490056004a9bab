/*
 * Compares axis labels and the arithmetic print page with fixed expected values, so a change of
 * one character or pixel shows. The volt labels come five at a time from a full scale in
 * millivolts, the time labels one at a time from nanoseconds. The page test gives a size and a
 * resolution and checks the boxes, captions and text positions that come back.
 */
#include "analysis/arithmetic/ArithmeticAxis.h"
#include "analysis/arithmetic/ArithmeticPrintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::array<CString, 5>& labels) {
    std::vector<std::string> texts;
    for (const CString& label : labels) {
        texts.push_back(label.str());
    }
    return texts;
}

TEST(ArithmeticAxis, VoltLabelsFromTopToBottom) {
    // The full scale picks one unit for all five labels, zero included: 1200 mV gives 0.60v for
    // its half, not 600mv.
    const struct {
        double fullScale; // mV
        std::vector<std::string> labels;
    } cases[] = {
        {8000, {"8.00v", "4.00v", "0v", "-4.00v", "-8.00v"}},        // 4 x 2 V/div
        {20, {"20.00mv", "10.00mv", "0mv", "-10.00mv", "-20.00mv"}}, // 4 x 5 mV/div
        {1200, {"1.20v", "0.60v", "0v", "-0.60v", "-1.20v"}},        // output 1200.000
        {4e7, {"40.00kv", "20.00kv", "0kv", "-20.00kv", "-40.00kv"}},
        {4e9, {"4000.00kv", "2000.00kv", "0kv", "-2000.00kv", "-4000.00kv"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(VoltAxisLabels(c.fullScale)), c.labels) << c.fullScale;
    }
}

TEST(ArithmeticAxis, TimeLabelsTakeTheirOwnUnit) {
    std::vector<std::string> labels;
    for (int division = 1; division <= 10; ++division) {
        labels.push_back(TimeAxisLabel(division * 500.0).str());
    }
    // Unlike the volt labels, neighbours may differ in unit: 500 stays 500ns while 1000 becomes
    // 1us, without trailing zeros.
    EXPECT_EQ(labels, (std::vector<std::string>{"500ns", "1us", "1.5us", "2us", "2.5us", "3us",
                                                "3.5us", "4us", "4.5us", "5us"}));
    EXPECT_EQ(std::string(TimeAxisUnit(500)), "ns");
    EXPECT_EQ(std::string(TimeAxisLabel(0)), "0ns");
    EXPECT_EQ(std::string(TimeAxisLabel(4e11)), "400s");
    EXPECT_EQ(std::string(TimeAxisLabel(1.25)), "1.25ns");
    EXPECT_EQ(std::string(TimeAxisLabel(100000)), "100us");
}

TEST(ArithmeticPrintLayout, PlacesTheBoxesOnAPageAt600DotsPerInch) {
    const ArithmeticPrintLayout layout = LayOutArithmeticPage(4960, 7016, 600);
    // Both boxes are 3928 by 2338 pixels and share their left and right edges.
    EXPECT_EQ(layout.input, CRect(688, 778, 4616, 3116));
    EXPECT_EQ(layout.output, CRect(688, 3505, 4616, 5843));
    EXPECT_EQ(layout.settingTop[0], 6037);
    EXPECT_EQ(layout.settingTop[1], 6231);
    EXPECT_EQ(layout.settingTop[2], 6425);
    EXPECT_EQ(layout.header, CPoint(688, 387));
    EXPECT_EQ(layout.pageNumber, CPoint(4356, 387));
    EXPECT_EQ(layout.inputCaption, CPoint(688, 635));
    EXPECT_EQ(layout.outputCaption, CPoint(688, 3375));
}

} // namespace
