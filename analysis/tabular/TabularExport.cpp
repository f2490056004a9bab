/*
 * Turns the page shown into either a tab-separated text or a CSV. The text export copies the
 * grid's strings as they stand, while the CSV export divides the raw pairs by the divisor that
 * ExportUnit reads off the unit suffix of the first row's texts. That one unit then holds for the
 * whole page, even where later rows show another.
 */
#include "analysis/tabular/TabularExport.h"

namespace {

// The character `back` places before the end of text without blanks; 0 when too short.
char FromEnd(const CString& text, int back) {
    CString compact = text;
    compact.Remove(' ');
    // With back 2, "12.5 ms" is shortened to "12.5ms" and gives 'm'. A one-character text gives 0,
    // which sends ExportUnit to its default branch.
    return compact.GetLength() >= back ? compact.GetAt(compact.GetLength() - back) : '\0';
}

} // namespace

CString ExportUnit(const CString& text, int kind, double& divisor) {
    switch (kind) {
    case kTabularTimeUnit:
        switch (FromEnd(text, 2)) {
        case 'n':
            divisor = 1;
            return "ns";
        case 'u':
            divisor = 1e3;
            return "us";
        case 'm':
            divisor = 1e6;
            return "ms";
        default:
            divisor = 1e9;
            return "s";
        }
    case kTabularVoltageUnit:
        if (FromEnd(text, 2) == 'm') {
            divisor = 1e3;
            return "mv";
        }
        divisor = 1e6;
        return "v";
    case kTabularFrequencyUnit:
        switch (FromEnd(text, 3)) {
        case 'k':
            // A kilohertz is 1e6 mHz, so a stored 2.5e6 is written as 2.5.
            divisor = 1e6;
            return "kHz";
        case 'M':
            divisor = 1e9;
            return "MHz";
        default:
            divisor = 1;
            return "";
        }
    default:
        divisor = 1;
        return "dB";
    }
}

CString TabularExportText(const TabularTitles& titles, std::span<const CString> numbers,
                          std::span<const TabularCells> cells) {
    CString text = titles.number + "\t" + titles.axis + "\t\t" + titles.value + "\r\n";
    const TabularCells empty;
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        const TabularCells& row = r < cells.size() ? cells[r] : empty;
        text += numbers[r] + "\t" + row.x + "\t" + row.y + "\r\n";
    }
    return text;
}

CString TabularExportCsv(const TabularTitles& titles, const TabularCells& firstRow, bool spectrum,
                         std::span<const TabularPair> pagePairs) {
    double xDivisor = 1;
    double yDivisor = 1;
    const CString xUnit =
        ExportUnit(firstRow.x, spectrum ? kTabularFrequencyUnit : kTabularTimeUnit, xDivisor);
    const CString yUnit =
        ExportUnit(firstRow.y, spectrum ? kTabularLevelUnit : kTabularVoltageUnit, yDivisor);
    CString text = titles.axis + " (" + xUnit + ")," + titles.value + " (" + yUnit + ")\r\n";
    for (const TabularPair& pair : pagePairs) {
        CString line;
        // "%f" prints six decimals: 1500 ns under a first row in us becomes 1.500000.
        line.Format("%f,%f\r\n", static_cast<double>(pair.x) / xDivisor,
                    static_cast<double>(pair.y) / yDivisor);
        text += line;
    }
    return text;
}
