/*
 * Shapes the tabular grid and moves texts in and out of it. LayOutTabularGrid has to run first,
 * because it sets up the rows that the other functions address. The two value columns are then
 * filled either at once by WriteTabularCells or on demand by ShowTabularPairs, and
 * ReadTabularCells collects their texts again.
 */
#include "analysis/tabular/TabularGridLayout.h"

#include "libs/grid/CFlexGrid.h"
#include "shared/TextTables.h"

namespace {

constexpr int kGridCols = 3;
constexpr float kNameFontSize = 15.0f;

} // namespace

TabularTitles TabularTitlesOf(int source) {
    if (source == kTabularSpectrum) {
        return {LanguageText(szNum), LanguageText(szFrq), LanguageText(szPower)};
    }
    return {LanguageText(szNum), LanguageText(szTime), LanguageText(szVolt)};
}

void LayOutTabularGrid(CFlexGrid& grid, int lines, long long firstNumber,
                       const TabularTitles& titles) {
    grid.SetRows(lines + kTabularFirstLineRow);
    grid.SetCols(kGridCols);
    grid.SetFixedRows(kTabularFirstLineRow);
    grid.SetFixedCols(1);
    for (int col = 0; col < kGridCols; ++col) {
        grid.SetFixedAlignment(col, CGridModel::kCenterCenter);
    }
    // Row 0 merges neighbouring cells of equal text, so the name is written into both columns 1
    // and 2 to appear as one title.
    grid.SetMergeRow(0, true);
    grid.SetMergeCells(1);
    grid.SetRow(0);
    grid.SetCol(1);
    grid.SetCellFontSize(kNameFontSize);
    grid.SetText(szAppName);
    grid.SetCol(2);
    grid.SetText(szAppName);
    const CString* rowTitles[] = {&titles.number, &titles.axis, &titles.value};
    grid.SetRow(1);
    for (int col = 0; col < kGridCols; ++col) {
        grid.SetCol(col);
        grid.SetCellFontBold(true);
        grid.SetText(*rowTitles[col]);
    }
    grid.SetRowHeight(-1, kTabularRowHeight);
    grid.SetColWidth(1, kTabularColWidth);
    grid.SetColWidth(2, kTabularColWidth);
    // The loop below moves only the current row, so the current column has to be 0 before it
    // starts; the title loop left it at 2.
    grid.SetCol(0);
    CString number;
    for (int line = 0; line < lines; ++line) {
        grid.SetRow(kTabularFirstLineRow + line);
        grid.SetCellPictureAlignment(CGridModel::kCenterCenter);
        number.Format("%lld", firstNumber + line);
        grid.SetText(number);
        grid.SetCellAlignment(CGridModel::kLeftCenter);
    }
}

void WriteTabularCells(CFlexGrid& grid, std::span<const TabularCells> cells) {
    int row = kTabularFirstLineRow;
    for (const TabularCells& cell : cells) {
        grid.SetTextMatrix(row, 1, cell.x);
        grid.SetTextMatrix(row, 2, cell.y);
        ++row;
    }
}

void ShowTabularPairs(CFlexGrid& grid, int lines, std::vector<TabularPair> pairs, bool spectrum) {
    // The callback owns the pairs by move, so it can still format a cell after this function has
    // returned.
    grid.SetTextMatrixOnDemand(
        kTabularFirstLineRow, lines, 1, 2, [pairs = std::move(pairs), spectrum](int row, int col) {
            const auto line = static_cast<std::size_t>(row - kTabularFirstLineRow);
            if (line >= pairs.size()) {
                return CString();
            }
            const TabularCells texts = TabularPairTexts(pairs[line], spectrum);
            return col == 1 ? texts.x : texts.y;
        });
}

std::vector<TabularCells> ReadTabularCells(const CFlexGrid& grid, int lines) {
    std::vector<TabularCells> cells(static_cast<std::size_t>(std::max(lines, 0)));
    int row = kTabularFirstLineRow;
    for (TabularCells& cell : cells) {
        cell = {grid.GetTextMatrix(row, 1), grid.GetTextMatrix(row, 2)};
        ++row;
    }
    return cells;
}
