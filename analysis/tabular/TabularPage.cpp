/*
 * Works out which samples a page holds, turns them into pairs and formats the pairs as text. A
 * channel page goes through FillChannelPairs and then TabularPageTexts, which both take the page's
 * bounds from TabularPageRows, while FillSpectrumPairs computes its list in one go. Pages count
 * from 1, and a pair is stored at its index in the record, not at its row on the page.
 */
#include "analysis/tabular/TabularPage.h"

#include "analysis/FftSpectrum.h"
#include "shared/UnitText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

CString Formatted(float value, int digits, int row) {
    CString text;
    DataAnalyse(value, digits, text, row, -1);
    return text;
}

// The FFT's window type for the instrument's window setting; -1 for a setting the list
// does not know (unlike the sheet's math trace, it then keeps its last spectrum).
int ListedFftType(int instrumentWindow) {
    switch (instrumentWindow) {
    case 0:
        return WIN_HANNING;
    case 1:
        return WIN_FLATTOP;
    case 2:
        return WIN_RECTANGULAR;
    default:
        return -1;
    }
}

} // namespace

TabularCells TabularPairTexts(const TabularPair& pair, bool spectrum) {
    if (spectrum) {
        return {Formatted(pair.x / 1e12f, 5, 0), Formatted(pair.y, 3, 3)};
    }
    return {Formatted(pair.x / 1e9f, 4, 0), Formatted(pair.y / 1e9f, 3, 0)};
}

int TabularRowsPerPage(int source) {
    return source == kTabularSpectrum ? kTabularSpectrumRows : kTabularWaveRows;
}

int TabularPageCount(int count, int rowsPerPage) {
    if (count <= 0 || rowsPerPage <= 0) {
        return 1;
    }
    // Rounds up without adding to count, which could overflow: 3200 samples at 3200 rows give 1
    // page, 3201 give 2.
    return (count - 1) / rowsPerPage + 1;
}

int TabularPageRows(int page, int rowsPerPage, int count) {
    if (page < 1 || rowsPerPage <= 0) {
        return 0;
    }
    // Computed in 64 bits so that a far page cannot overflow. With 5000 samples at 3200 rows, page
    // 2 has 1800 left and page 3 has -1400, which is clamped to 0.
    const long long first = static_cast<long long>(page - 1) * rowsPerPage;
    return static_cast<int>(std::clamp<long long>(count - first, 0, rowsPerPage));
}

std::vector<TabularCells> TabularPageTexts(std::span<const TabularPair> pairs, int page,
                                           int rowsPerPage, int count, bool spectrum) {
    std::vector<TabularCells> cells(static_cast<std::size_t>(std::max(rowsPerPage, 0)));
    const int listed = std::min(count, static_cast<int>(pairs.size()));
    const int rows = TabularPageRows(page, rowsPerPage, listed);
    const std::size_t first =
        static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(rowsPerPage);
    for (int f = 0; f < rows; ++f) {
        cells[static_cast<std::size_t>(f)] =
            TabularPairTexts(pairs[first + static_cast<std::size_t>(f)], spectrum);
    }
    return cells;
}

int FillChannelPairs(const TabularChannelScale& scale, std::span<const signed char> samples,
                     int page, int rowsPerPage, std::span<TabularPair> pairs) {
    const int available = static_cast<int>(std::min(samples.size(), pairs.size()));
    const int rows = TabularPageRows(page, rowsPerPage, available);
    const int first = (page - 1) * rowsPerPage;
    const float t = scale.timePerDiv;
    // The record starts 8 divisions before time 0, shifted by the trigger position: at 1000 ns per
    // division, position 0 gives -8000 ns and position 40 gives -7000 ns.
    const float start = -16 * t / 2 + static_cast<float>(scale.trigPosition) * t / 40;
    const float step = scale.waveDots > 0 ? t / static_cast<float>(scale.waveDots) : 0.0f;
    for (int f = 0; f < rows; ++f) {
        const int i = first + f;
        const float x = start + static_cast<float>(i) * step;
        // One division is 25 counts: 50 counts above zeroLevel at 1e6 uV per division are 2e6 uV.
        const float y = static_cast<float>(samples[static_cast<std::size_t>(i)] - scale.zeroLevel) *
                        scale.voltsPerDiv / 25;
        pairs[static_cast<std::size_t>(i)] = {x, y};
    }
    return rows;
}

void FillChannelPage(const TabularChannelScale& scale, std::span<const signed char> samples,
                     int page, int rowsPerPage, std::span<TabularPair> pairs,
                     std::vector<TabularCells>& cells) {
    const int rows = FillChannelPairs(scale, samples, page, rowsPerPage, pairs);
    // The count ends at the last row just filled, so no text is made from an older pair: 1800 rows
    // on page 2 pass 3200 + 1800 = 5000.
    cells = TabularPageTexts(pairs, page, rowsPerPage, (page - 1) * rowsPerPage + rows, false);
}

bool FillSpectrumPairs(const TabularSpectrumScale& scale, std::span<const signed char> samples,
                       std::span<TabularPair> pairs) {
    const int type = ListedFftType(scale.instrumentWindow);
    if (type < 0) {
        return false;
    }
    std::array<std::int16_t, kFftSize> input{};
    std::copy_n(samples.begin(), std::min<std::size_t>(samples.size(), kFftSize), input.begin());
    std::array<std::int32_t, kFftBins> levels{};
    // The levels go into a local array first, so a failed transform leaves the pairs as they were.
    if (FftSpectrum(levels.data(), input.data(), type) != 0) {
        return false;
    }
    const std::size_t lines = std::min<std::size_t>(pairs.size(), kTabularSpectrumRows);
    for (std::size_t k = 0; k < lines; ++k) {
        const float x = static_cast<float>(k) * 10 * scale.freqPerDiv / kTabularSpectrumRows;
        // Subtracting in 64 bits avoids overflow. A level 60 below the reference is raised to the
        // floor of -40.
        const float y = static_cast<float>(std::max<std::int64_t>(
            static_cast<std::int64_t>(levels[k]) - scale.refLevel, kTabularSpectrumFloor));
        pairs[k] = {x, y};
    }
    return true;
}
