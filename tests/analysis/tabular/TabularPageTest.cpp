/*
 * Checks the page arithmetic and the conversion of raw samples into pairs and cell texts. Pages
 * count from 1, and the page size depends on the source. FillChannelPage writes one page into the
 * caller's full-length pairs and rebuilds the cells for that page, while FillSpectrumPairs fills
 * all 1024 lines or returns false and leaves them alone.
 */
#include "analysis/tabular/TabularPage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TabularPageTest, RecordsSplitIntoPagesOf3200Rows) {
    struct Case {
        int count;
        int pages;
        int lastRows;
    };
    // 40000 samples fill 12 pages of 3200, which is 38400, and leave 1600 for page 13. An empty
    // record still has one page, with no rows.
    for (const Case c : {Case{3200, 1, 3200}, Case{3201, 2, 1}, Case{40000, 13, 1600},
                         Case{0, 1, 0}, Case{100, 1, 100}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(TabularPageCount(c.count, kTabularWaveRows), c.pages);
        EXPECT_EQ(TabularPageRows(c.pages, kTabularWaveRows, c.count), c.lastRows);
        EXPECT_EQ(TabularPageRows(c.pages + 1, kTabularWaveRows, c.count), 0);
    }
    EXPECT_EQ(TabularPageRows(0, kTabularWaveRows, 40000), 0);
    EXPECT_EQ(TabularPageCount(kTabularMaxPairs, kTabularWaveRows), 327);
}

TEST(TabularPageTest, EachSourceHasItsOwnPageSize) {
    EXPECT_EQ(TabularRowsPerPage(kTabularCh1), 3200);
    EXPECT_EQ(TabularRowsPerPage(kTabularCh2), 3200);
    EXPECT_EQ(TabularRowsPerPage(kTabularSpectrum), 1024);
}

TEST(TabularPageTest, LastPageFillsOnlyItsSamplesAndLeavesOtherPagesAlone) {
    const int count = 40000;
    std::vector<signed char> samples(count);
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<signed char>(i % 100 - 50);
    }
    // The value 7 marks pairs that the fill must not touch.
    std::vector<TabularPair> pairs(count, TabularPair{7, 7});
    std::vector<TabularCells> cells;
    const TabularChannelScale scale{1000, 0, 1e6f, 0, 250}; // 1 us/div, 1 V/div
    FillChannelPage(scale, samples, 13, kTabularWaveRows, pairs, cells);

    ASSERT_EQ(cells.size(), 3200u);
    EXPECT_FALSE(cells[1599].x.IsEmpty());
    EXPECT_TRUE(cells[1600].x.IsEmpty());
    EXPECT_TRUE(cells[3199].y.IsEmpty());
    EXPECT_FLOAT_EQ(pairs[38399].x, 7); // page 12 untouched
    // Sample 38400: -8 div + 38400 / 250 div = 145.6 div of 1000 ns.
    EXPECT_FLOAT_EQ(pairs[38400].x, -8000.0f + 38400 * 4.0f);
    // Sample 39999 is 99 - 50 = 49 counts. At 25 counts per division and 1e6 microvolts per
    // division that is 1,960,000.
    EXPECT_FLOAT_EQ(pairs[39999].y, (39999 % 100 - 50) * 1e6f / 25);
}

TEST(TabularPageTest, SampleAtZeroLevelShowsZeroVolts) {
    const std::vector<signed char> samples = {12};
    std::vector<TabularPair> pairs(1);
    std::vector<TabularCells> cells;
    FillChannelPage({1000, 0, 1e6f, 12, 250}, samples, 1, kTabularWaveRows, pairs, cells);
    EXPECT_EQ(pairs[0].y, 0.0f);
    // -0.0f also compares equal to 0.0f, so only the text can reveal a negative zero.
    EXPECT_EQ(cells[0].y.str().find('-'), std::string::npos);
    EXPECT_EQ(cells[0].y.str().back(), 'v');
}

TEST(TabularPageTest, SpectrumLevelsBelowFloorShowMinus40) {
    // A silent record gives -70 dB in every line; the reference moves it around the floor.
    const std::vector<signed char> silent(2500, 0);
    struct Case {
        int refLevel;
        float shown;
    };
    // The shown level is -70 minus the reference, but at least -40: -25 gives -45 and is raised to
    // -40, while -35 gives exactly -35.
    for (const Case c : {Case{-25, -40}, Case{-35, -35}, Case{0, -40}}) {
        SCOPED_TRACE(c.refLevel);
        std::vector<TabularPair> pairs(1024);
        ASSERT_TRUE(FillSpectrumPairs({0, c.refLevel, 1e6f}, silent, pairs));
        EXPECT_EQ(pairs[0].y, c.shown);
        EXPECT_EQ(pairs[1023].y, c.shown);
        EXPECT_FLOAT_EQ(pairs[512].x, 512 * 10 * 1e6f / 1024);
        // rfind with position 0 matches only at the start, which makes this a prefix test.
        EXPECT_EQ(TabularPairTexts(pairs[0], true).y.str().rfind(c.shown == -40 ? "-40" : "-35", 0),
                  0u);
    }
}

TEST(TabularPageTest, UnknownInstrumentWindowKeepsTheLastSpectrum) {
    const std::vector<signed char> samples(2048, 3);
    // The pairs start with recognisable values, so a fill that wrote before rejecting window 3
    // would change them.
    std::vector<TabularPair> pairs(1024, TabularPair{1, 2});
    EXPECT_FALSE(FillSpectrumPairs({3, 0, 1e6f}, samples, pairs));
    EXPECT_EQ(pairs[5].y, 2.0f);
}
