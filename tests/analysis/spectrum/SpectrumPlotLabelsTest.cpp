#include "analysis/spectrum/SpectrumPlotLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Labels = std::vector<std::string>;

TEST(SpectrumPlotLabels, TrimReplacesTheFirstZeroDecimalWithTheUnit) {
    struct Case {
        const char* formatted;
        char unit;
        const char* text;
    };
    const Case cases[] = {
        {"500.000", 'n', "500n"},   {"1.500", 'u', "1.5u"},  {"0.000", 'm', "0m"},
        {"-400.000", 'm', "-400m"}, {"2.5000", 'k', "2.5k"}, {"1.2345", 'k', "1.2345"},
        {"1.2305", 'M', "1.23M"},   {"1.250", ' ', "1.25 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimPlotLabel(c.formatted, c.unit), c.text) << c.formatted;
    }
}

TEST(SpectrumPlotLabels, TimeLabelsRiseToTheNextUnitAt1000) {
    EXPECT_EQ(TimeLabels(6, 500.0F), (Labels{"0n", "500n", "1u", "1.5u", "2u", "2.5u"}));
    EXPECT_EQ(TimeLabels(17, 250000000.0F), (Labels{"0m", "250m", "500m", "750m", "1 ", "1.25 "}));
}

TEST(SpectrumPlotLabels, AmplitudeLabelsFollowProbeAndVoltIndex) {
    EXPECT_EQ(AmplitudeLabels(0, 8, 500), (Labels{"-2 ", "-1 ", "0 ", "1 ", "2 "}));
    EXPECT_EQ(AmplitudeLabels(2, 0, 200), (Labels{"-800m", "-400m", "0m", "400m", "800m"}));
    EXPECT_EQ(AmplitudeLabels(3, 10, 5000000), (Labels{"-20k", "-10k", "0k", "10k", "20k"}));
    // Millivolts that reach 1000 move to volts.
    EXPECT_EQ(AmplitudeLabels(0, 7, 500), (Labels{"-2 ", "-1 ", "0 ", "1 ", "2 "}));
}

TEST(SpectrumPlotLabels, FrequencyAndLevelLabels) {
    const Labels frequency = FrequencyLabels(10, 1250000000.0F);
    ASSERT_EQ(frequency.size(), 11u);
    EXPECT_EQ(frequency[0], "0M");
    EXPECT_EQ(frequency[1], "1.25M");
    EXPECT_EQ(frequency[10], "12.5M");
    EXPECT_EQ(LevelLabels(-20, 5),
              (Labels{"-40", "-35", "-30", "-25", "-20", "-15", "-10", "-5", "0"}));
    // A damaged file's extremes read as they are, without overflow.
    EXPECT_EQ(LevelLabels(2'000'000'000, 1'000'000'000)[8], "6000000000");
}

TEST(SpectrumPlotLabels, ALabelThatWouldRead1000MovesToTheNextUnit) {
    // 250 MHz per division (40 ns/div) as a float in mHz is 249.999998976 MHz: four
    // divisions would read "1000.0000" and are the first gigahertz label.
    EXPECT_EQ(FrequencyLabels(3, 2.5e11F), (Labels{"0M", "250M", "500M", "750M", "1G", "1.25G",
                                                   "1.5G", "1.75G", "2G", "2.25G", "2.5G"}));
    // At 125 MHz per division "1G" is the eighth; a label just below 1000 stays.
    EXPECT_EQ(FrequencyLabels(3, 1.25e11F)[8], "1G");
    EXPECT_EQ(FrequencyLabels(3, 9.999e10F)[10], "999.9M");
}

TEST(SpectrumPlotLabels, IndicesOutOfRangeShowBareNumbers) {
    EXPECT_EQ(TimeLabels(31, 500.0F)[1], "500");
    EXPECT_EQ(AmplitudeLabels(4, 0, 200)[3], "400");
    EXPECT_EQ(FrequencyLabels(-1, 2000.0F)[1], "2000");
}

} // namespace
