/*
 * Computes positions, sizes and table texts without drawing anything. BusPageLayout and
 * BusExportLayout each derive a plot rectangle first and then place tags against it through the
 * shared TagTops; BusPlotScales later maps samples and levels into such a plot. BusSettingsTable
 * turns settings into labelled cells, with an empty cell meaning nothing to print. The functions
 * keep no state, so they can be called in any order.
 */
#include "bus/print/BusPrintLayout.h"

#include <cstdint>

namespace {

// The table's labels, English and Chinese side by side.
enum Label {
    LABEL_BUS_NAME,
    LABEL_BITS,
    LABEL_HIGH,
    LABEL_LOW,
    LABEL_BUILD,
    LABEL_KEEP,
    LABEL_STOP,
    LABEL_CPOL,
    LABEL_CPHA,
    LABEL_DECODE,
    LABEL_ADDRESS,
    LABEL_COUNT
};
// Rows must follow the order of Label, since cell() indexes by its value; column 0 is English,
// column 1 Chinese.
constexpr const char* kLabels[LABEL_COUNT][2] = {
    {"BusName:", "总线名:"},
    {"Bits:", "位数:"},
    {"HpuleWidth:", "高电平宽度:"},
    {"LpuleWidth:", "低电平宽度:"},
    {"Start condition BuildTime:", "开始条件建立时间:"},
    {"Start condition KeepTime:", "开始条件保持时间:"},
    {"Stop codition time:", "结束条件建立时间:"},
    {"CPOL:", "CPOL:"},
    {"CPHA:", "CPHA:"},
    {"Decode Type:", "解码类型:"},
    {"Address Type:", "数据格式选择:"},
};
static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == LABEL_COUNT);

// Top of four tags, the first centred on the first eighth of a plot, each two eighths
// lower.
std::array<int, 4> TagTops(int firstCentre, int plotHeight, int halfTag) {
    std::array<int, 4> tops{};
    for (std::size_t k = 0; k < tops.size(); ++k) {
        // The step is truncated once and then multiplied, so the tags stay evenly spaced: a plot
        // 403 high gives steps of 100.
        tops[k] = firstCentre - halfTag + static_cast<int>(k) * ((2 * plotHeight) / 8);
    }
    return tops;
}

} // namespace

int MulDivRound(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // Widened before multiplying, because the product of two ints can overflow an int.
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const std::int64_t half = (denominator > 0 ? denominator : -denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Rounding works on the magnitude and the sign is put back afterwards, which sends halves away
    // from zero: -5 * 1 / 2 gives (5 + 1) / 2 = 3, so -3.
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) /
                                   (denominator > 0 ? denominator : -denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

tagBusPageLayout BusPageLayout(int horzRes, int vertRes, int dpiY) {
    tagBusPageLayout page;
    page.fScale = static_cast<float>(dpiY) / 300.0F;
    // Multiplying before dividing keeps the precision. 4800 x 7000 dots give a plot from (600,
    // 500) to (4200, 3000).
    page.rcPlot = CRect(horzRes / 8, vertRes / 14, 7 * horzRes / 8, 6 * vertRes / 14);
    page.rcTable = CRect(horzRes / 8, 7 * vertRes / 14, 7 * horzRes / 8, 9 * vertRes / 14);
    page.nTagWidth = static_cast<int>(100.0F * page.fScale);
    page.nTagHeight = static_cast<int>(40.0F * page.fScale);
    page.nHeaderFont = MulDivRound(32, dpiY, 200);
    page.nTraceFont = MulDivRound(32, dpiY, 290);
    page.nTagFont = MulDivRound(32, dpiY, 280);
    // At 600 dots per inch with the plot's top at 500: 500 - 96 - 20 = 384.
    page.nHeaderY = static_cast<int>(static_cast<float>(page.rcPlot.top - page.nHeaderFont) -
                                     10.0F * page.fScale);
    // The tags end where the plot begins, so their points touch its left edge.
    page.nTagX = page.rcPlot.left - page.nTagWidth;
    const int plotHeight = page.rcPlot.Height();
    page.nTagY = TagTops(page.rcPlot.top + plotHeight / 8, plotHeight, page.nTagHeight / 2);
    return page;
}

tagBusExportLayout BusExportLayout(int paneWidth, int paneHeight) {
    constexpr int kTagWidth = 30;
    constexpr int kTagHeight = 20;
    tagBusExportLayout image;
    // With the minimum of 4 the plot below shrinks to zero width and height but never becomes
    // negative.
    const int w = paneWidth > 4 ? paneWidth : 4;
    const int h = paneHeight > 4 ? paneHeight : 4;
    image.nWidth = w + kTagWidth + 40;
    image.nHeight = h + 40;
    // An 800 x 400 pane gives an 870 x 440 bitmap with the plot from (32, 2) to (828, 398),
    // leaving room for the 30-pixel tags on the left and the ruler underneath.
    image.rcPlot = CRect(32, 2, image.nWidth - 42, h - 2);
    const int plotHeight = image.rcPlot.Height();
    image.nTagY = TagTops(plotHeight / 8 + image.rcPlot.top, plotHeight, kTagHeight / 2);
    image.nRulerY = h;
    return image;
}

tagBusPlotScales BusPlotScales(int width, int height, int start, int end) {
    // Guards the division by end - start.
    if (end <= start) {
        return {};
    }
    // Four traces of 200 units share the height, so 400 pixels give 0.5 per unit.
    return {static_cast<float>(width) / static_cast<float>(end - start),
            static_cast<float>(height) / 4.0F / 200.0F};
}

BusSettingsCells BusSettingsTable(const tagBusSettingsValues& v, unsigned int language) {
    const std::size_t lang = language == 1 ? 1 : 0;
    const auto cell = [lang](Label label, const CString& value) {
        return CString(kLabels[label][lang]) + value;
    };
    BusSettingsCells cells;
    const bool i2c = v.strBusType == "I2C";
    if (!i2c && !(v.strBusType == "SPI")) {
        return cells;
    }
    CString bits;
    bits.Format("%d", v.nBits);
    cells[0][0] = cell(LABEL_BUS_NAME, v.strBusType);
    cells[1][0] = cell(LABEL_BITS, bits);
    cells[2][0] = cell(LABEL_HIGH, v.strHighPulseWidth);
    cells[3][0] = cell(LABEL_LOW, v.strLowPulseWidth);
    cells[4][0] = cell(LABEL_BUILD, v.strBuildTime);
    cells[0][1] = i2c ? cell(LABEL_KEEP, v.strKeepTime) : cell(LABEL_CPOL, v.strCPOL);
    cells[1][1] = i2c ? cell(LABEL_STOP, v.strStopConditionTime) : cell(LABEL_CPHA, v.strCPHA);
    cells[2][1] = cell(LABEL_DECODE, v.strRadixName);
    if (i2c) {
        // For SPI this cell stays empty; the last right-hand cell is empty for both buses.
        cells[3][1] = cell(LABEL_ADDRESS, v.strAddressType);
    }
    return cells;
}
