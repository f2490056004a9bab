// The shape of the tabular window's grid, shared by the grid shown and the printed pages:
// two title rows above the listed lines and three columns (line number, time or
// frequency, voltage or level).
//
// User-interface thread only.
#pragma once

#include "analysis/tabular/TabularExport.h"
#include "analysis/tabular/TabularPage.h"

#include <span>
#include <vector>

class CFlexGrid;

inline constexpr int kTabularFirstLineRow = 2; // grid row of the first listed line
inline constexpr int kTabularRowHeight = 300;  // twips, every row
inline constexpr int kTabularColWidth = 2880;  // twips, columns 1 and 2

// The column titles of a source (0 CH1, 1 CH2: time and voltage; 2: frequency and level)
// in the run's language.
TabularTitles TabularTitlesOf(int source);

// Shapes grid for `lines` lines: lines + 2 rows, 3 columns, 2 fixed rows and 1 fixed
// column centred; row 0 the program's name across columns 1 and 2 (15 points in column 1),
// row 1 the bold titles; column 0 numbers the lines from firstNumber, left-aligned; rows
// 300 twips high, columns 1 and 2 2880 twips wide. The texts of columns 1 and 2 of the
// lines are left as they are.
void LayOutTabularGrid(CFlexGrid& grid, int lines, long long firstNumber,
                       const TabularTitles& titles);

// Writes cells[i] into columns 1 and 2 of line i.
void WriteTabularCells(CFlexGrid& grid, std::span<const TabularCells> cells);

// Columns 1 and 2 of `lines` lines show the texts of pairs (line i those of pairs[i] as
// TabularPairTexts gives them; lines past the pairs empty), each made when it is first
// read: a record formats only the lines that are looked at.
void ShowTabularPairs(CFlexGrid& grid, int lines, std::vector<TabularPair> pairs, bool spectrum);

// The texts of columns 1 and 2 of `lines` lines.
std::vector<TabularCells> ReadTabularCells(const CFlexGrid& grid, int lines);
