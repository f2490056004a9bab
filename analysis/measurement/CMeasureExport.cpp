#include "analysis/measurement/CMeasureExport.h"

#include "analysis/CMeasurementComputation.h"
#include "analysis/frame/AnalysisExport.h"
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "libs/grid/CFlexGrid.h"
#include "platform/GbkText.h"

#include <array>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kNameWidth = 14; // bytes of the ANSI code page
constexpr int kHeadingRow = 1;
constexpr int kFirstItemRow = 2;

struct CsvItem {
    float tagMeasureValue::*field;
    const char* unit;
    float factor;
};

// Items 0..24 in grid order.
constexpr std::array<CsvItem, kMeasureItemCount> kCsvItems = {{
    {&tagMeasureValue::fFrequency, "Hz", 1},   {&tagMeasureValue::fPeriod, "ns", 1},
    {&tagMeasureValue::fVavg, "uv", 1},        {&tagMeasureValue::fVpp, "uv", 1},
    {&tagMeasureValue::fVrms, "uv", 1},        {&tagMeasureValue::fVmin, "uv", 1},
    {&tagMeasureValue::fVmax, "uv", 1},        {&tagMeasureValue::fRiseTime, "ns", 1},
    {&tagMeasureValue::fFallTime, "ns", 1},    {&tagMeasureValue::fPosWidth, "ns", 1},
    {&tagMeasureValue::fNegWidth, "ns", 1},    {&tagMeasureValue::fPosDuty, "%", 100},
    {&tagMeasureValue::fNegDuty, "%", 100},    {&tagMeasureValue::fVamp, "uv", 1},
    {&tagMeasureValue::fVtop, "uv", 1},        {&tagMeasureValue::fVbase, "uv", 1},
    {&tagMeasureValue::fOvershoot, "%", 100},  {&tagMeasureValue::fPreshoot, "%", 100},
    {&tagMeasureValue::fTopTime, "ns", 1},     {&tagMeasureValue::fBaseTime, "ns", 1},
    {&tagMeasureValue::fRiseWidth, "ns", 1},   {&tagMeasureValue::fFallWidth, "ns", 1},
    {&tagMeasureValue::fCycleMean, "uv", 1},   {&tagMeasureValue::fCycleRms, "uv", 1},
    {&tagMeasureValue::fSlewRate, "uv/us", 1},
}};

// text in the ANSI code page (GBK); the UTF-8 bytes where it has no GBK form.
std::string Ansi(const CString& text) {
    const std::optional<std::string> gbk = Utf8ToGbk(text.str());
    return gbk ? *gbk : text.str();
}

// name and blanks up to kNameWidth bytes of the ANSI code page.
CString Padded(const CString& name) {
    const std::size_t bytes = Ansi(name).size();
    CString padded = name;
    if (bytes < kNameWidth) {
        padded += CString(std::string(kNameWidth - bytes, ' '));
    }
    return padded;
}

} // namespace

CString CMeasureExport::Text(const CFlexGrid& grid) {
    CString text;
    for (int row = kHeadingRow; row < kFirstItemRow + kMeasureItemCount; ++row) {
        text += Padded(grid.GetTextMatrix(row, 1)) + "\t" + grid.GetTextMatrix(row, 2) + "\r\n";
    }
    return text;
}

CString CMeasureExport::Csv(const CFlexGrid& grid, const tagMeasureValue& values) {
    CString text =
        grid.GetTextMatrix(kHeadingRow, 1) + "," + grid.GetTextMatrix(kHeadingRow, 2) + ",\r\n";
    for (int item = 0; item < kMeasureItemCount; ++item) {
        const CsvItem& csv = kCsvItems[static_cast<std::size_t>(item)];
        CString line;
        line.Format(",%f,\r\n", static_cast<double>(values.*csv.field * csv.factor));
        text += grid.GetTextMatrix(kFirstItemRow + item, 1) + "(" + csv.unit + ")" + line;
    }
    return text;
}

void CMeasureExport::OnExport(const CWaveformMeasurementView& view) {
    CString path;
    switch (ChooseExportFile(path)) {
    case ExportForm::Text:
        WriteExportFile(path, Text(view.Grid()));
        return;
    case ExportForm::Csv:
        WriteExportFile(path, Csv(view.Grid(), view.Values()));
        return;
    case ExportForm::None:
        return;
    }
}
