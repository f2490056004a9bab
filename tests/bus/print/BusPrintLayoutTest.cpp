/*
 * Checks the numbers and texts that a printed bus page and an exported picture are built from.
 * Nothing is drawn here: each test passes fixed sizes or settings to a layout function and
 * compares the returned struct or table. The expected positions follow integer division, so a
 * change in the order of multiplying and dividing can shift them by a dot.
 */
#include "bus/print/BusPrintLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(BusPrintLayoutTest, MulDivRoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDivRound(32, 600, 200), 96);
    // 3072 / 280 is 10.97 and goes up to 11, while 3072 / 250 is 12.29 and goes down to 12.
    EXPECT_EQ(MulDivRound(32, 96, 280), 11);
    EXPECT_EQ(MulDivRound(32, 96, 250), 12);
    EXPECT_EQ(MulDivRound(1, 1, 2), 1);
    EXPECT_EQ(MulDivRound(-1, 1, 2), -1);
    EXPECT_EQ(MulDivRound(3, 1, -2), -2);
    // A zero divisor returns -1 and does not divide, so this result looks the same as a true -1.
    EXPECT_EQ(MulDivRound(5, 7, 0), -1);
}

TEST(BusPrintLayoutTest, APageOnASixHundredDotPrinter) {
    const tagBusPageLayout page = BusPageLayout(4800, 6600, 600);
    EXPECT_FLOAT_EQ(page.fScale, 2.0F);
    EXPECT_EQ(page.rcPlot, CRect(600, 471, 4200, 2828));
    EXPECT_EQ(page.rcTable, CRect(600, 3300, 4200, 4242));
    EXPECT_EQ(page.nTagWidth, 200);
    EXPECT_EQ(page.nTagHeight, 80);
    EXPECT_EQ(page.nHeaderFont, 96);
    EXPECT_EQ(page.nHeaderY, 471 - 96 - 20);
    EXPECT_EQ(page.nTraceFont, 66);
    EXPECT_EQ(page.nTagFont, 69);
    // The tag ends where the plot begins: 600 less its width of 200.
    EXPECT_EQ(page.nTagX, 400);
    const int h = 2828 - 471;
    // h is 2357. The first tag is centred h / 8 = 294 dots below the plot's top, and half its
    // height of 80 comes off, giving 725. The fourth lies three steps of 4714 / 8 = 589 lower, at
    // 2492.
    EXPECT_EQ(page.nTagY[0], 471 + h / 8 - 40);
    EXPECT_EQ(page.nTagY[3], 471 + h / 8 - 40 + 3 * ((2 * h) / 8));
}

TEST(BusPrintLayoutTest, TheExportOfA703By494Pane) {
    const tagBusExportLayout image = BusExportLayout(703, 494);
    EXPECT_EQ(image.nWidth, 773);
    EXPECT_EQ(image.nHeight, 534);
    EXPECT_EQ(image.rcPlot, CRect(32, 2, 731, 492));
    // 61 + 2 - 10 gives 53, and the next tag follows at 175.
    EXPECT_EQ(image.nTagY[0], 490 / 8 + 2 - 10);
    EXPECT_EQ(image.nTagY[1], image.nTagY[0] + 122);
    EXPECT_EQ(image.nRulerY, 494);
    // A pane never laid out still gives a picture.
    const tagBusExportLayout tiny = BusExportLayout(0, -5);
    EXPECT_GE(tiny.rcPlot.Width(), 0);
    EXPECT_GE(tiny.rcPlot.Height(), 0);
}

TEST(BusPrintLayoutTest, ScalesOfAnEmptyWindowAreZero) {
    const tagBusPlotScales scales = BusPlotScales(700, 800, 100, 300);
    EXPECT_FLOAT_EQ(scales.xs, 3.5F);
    EXPECT_FLOAT_EQ(scales.ys, 1.0F);
    // Start equals end, so a scale per unit of the window would divide by zero; both scales come
    // back as zero instead.
    const tagBusPlotScales empty = BusPlotScales(700, 800, 300, 300);
    EXPECT_FLOAT_EQ(empty.xs, 0.0F);
    EXPECT_FLOAT_EQ(empty.ys, 0.0F);
}

// Carries values for both buses at once, so a test sees that the table picks only the rows its bus
// uses.
tagBusSettingsValues Values(const char* bus) {
    tagBusSettingsValues v;
    v.strBusType = bus;
    v.nBits = 16;
    v.strHighPulseWidth = "4.7us";
    v.strLowPulseWidth = "4.0us";
    v.strBuildTime = "250ns";
    v.strKeepTime = "4.0us";
    v.strStopConditionTime = "4.1us";
    v.strCPOL = "0";
    v.strCPHA = "1";
    v.strRadixName = "hex";
    v.strAddressType = "HS mode";
    return v;
}

TEST(BusPrintLayoutTest, SettingsTableByBusAndLanguage) {
    const BusSettingsCells i2c = BusSettingsTable(Values("I2C"), 0);
    EXPECT_EQ(i2c[0][0], CString("BusName:I2C"));
    EXPECT_EQ(i2c[1][0], CString("Bits:16"));
    EXPECT_EQ(i2c[4][0], CString("Start condition BuildTime:250ns"));
    EXPECT_EQ(i2c[0][1], CString("Start condition KeepTime:4.0us"));
    EXPECT_EQ(i2c[1][1], CString("Stop codition time:4.1us"));
    EXPECT_EQ(i2c[2][1], CString("Decode Type:hex"));
    EXPECT_EQ(i2c[3][1], CString("Address Type:HS mode"));
    EXPECT_TRUE(i2c[4][1].IsEmpty());

    const BusSettingsCells spi = BusSettingsTable(Values("SPI"), 0);
    EXPECT_EQ(spi[0][1], CString("CPOL:0"));
    EXPECT_EQ(spi[1][1], CString("CPHA:1"));
    EXPECT_TRUE(spi[3][1].IsEmpty());
    EXPECT_TRUE(spi[4][1].IsEmpty());

    const BusSettingsCells chinese = BusSettingsTable(Values("I2C"), 1);
    EXPECT_EQ(chinese[0][0], CString("总线名:I2C"));
    EXPECT_EQ(chinese[2][0], CString("高电平宽度:4.7us"));
    EXPECT_EQ(chinese[3][1], CString("数据格式选择:HS mode"));

    // A bus name the table does not know leaves every cell blank.
    for (const auto& row : BusSettingsTable(Values("CAN"), 0)) {
        EXPECT_TRUE(row[0].IsEmpty());
        EXPECT_TRUE(row[1].IsEmpty());
    }
}

} // namespace
