#include "analysis/measurement/CMeasureExport.h"

#include "analysis/CMeasurementComputation.h"
#include "analysis/MeasureTextNumbers.h"
#include "analysis/frame/AnalysisExport.h"
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "libs/grid/CFlexGrid.h"
#include "platform/GbkText.h"

#include <optional>
#include <string>

namespace {

constexpr std::size_t kNameWidth = 14; // bytes of the ANSI code page
constexpr int kHeadingRow = 1;
constexpr int kFirstItemRow = 2;
constexpr const char* kNoNumber = "?"; // the CSV field of an item that shows no value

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

CString CMeasureExport::Csv(const CFlexGrid& grid, const tagMeasureValue& values,
                            const MeasureTexts& texts) {
    CString text =
        grid.GetTextMatrix(kHeadingRow, 1) + "," + grid.GetTextMatrix(kHeadingRow, 2) + ",\r\n";
    for (int item = 0; item < kMeasureItemCount; ++item) {
        const MeasureField& csv = kMeasureFields[static_cast<std::size_t>(item)];
        CString number = kNoNumber;
        if (MeasureTextNumber(item, texts[static_cast<std::size_t>(item)])) {
            number.Format("%f", static_cast<double>(values.*csv.field * csv.factor));
        }
        text +=
            grid.GetTextMatrix(kFirstItemRow + item, 1) + "(" + csv.unit + ")," + number + ",\r\n";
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
        WriteExportFile(path, Csv(view.Grid(), view.Values(), view.ValueTexts()));
        return;
    case ExportForm::None:
        return;
    }
}
