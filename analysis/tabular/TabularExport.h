// The tabular list's exports of the page shown: a tab-separated text of the grid's
// texts and a CSV of the page's pairs in the units the first row shows.
// - Text: the title row (number title, tab, axis title, two tabs, value title) and per
//   row of the page its number, tab, the two cell texts separated by a tab; rows without
//   a sample carry only their number and tabs.
// - CSV: "axis title (unit),value title (unit)" and per sample of the page x / divisor and
//   y / divisor with "%f". The units and divisors come from the texts of the page's first
//   row (ExportUnit); an empty first row gives seconds, volts and unscaled millihertz.
// Lines end in "\r\n".
//
// Plain functions without state; the user-interface thread calls them.
#pragma once

#include "analysis/tabular/TabularPage.h"
#include "platform/CString.h"

#include <span>

// Kinds of a cell for ExportUnit.
inline constexpr int kTabularTimeUnit = 0;
inline constexpr int kTabularVoltageUnit = 1;
inline constexpr int kTabularFrequencyUnit = 2;
inline constexpr int kTabularLevelUnit = 3;

// The unit text of a cell and in divisor the number that turns the stored unit (ns, uV,
// mHz, dB) into it: blanks removed, the second-to-last character names the time or
// voltage unit, the third-to-last the frequency prefix ('k', 'M'). A text too short for
// that character takes the unprefixed unit.
CString ExportUnit(const CString& text, int kind, double& divisor);

struct TabularTitles {
    CString number; // column 0 of the title row
    CString axis;   // time or frequency
    CString value;  // voltage or level
};

// The text export; numbers[r] and cells[r] are row r of the page (as many rows as
// numbers; a missing cell is empty).
CString TabularExportText(const TabularTitles& titles, std::span<const CString> numbers,
                          std::span<const TabularCells> cells);

// The CSV export of the pairs of the page's samples; firstRow is the page's first row of
// texts and spectrum chooses the frequency and level kinds.
CString TabularExportCsv(const TabularTitles& titles, const TabularCells& firstRow, bool spectrum,
                         std::span<const TabularPair> pagePairs);
