/*
 * Asks for an export file and writes text to it. ChooseExportFile derives the form from the ending
 * of the chosen name, not from the filter picked in the dialog; WriteExportFile then converts the
 * text and saves it. Both show their own message on failure, so a caller only has to stop.
 */
#include "analysis/frame/AnalysisExport.h"

#include "platform/FileBytes.h"
#include "platform/GbkText.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr const char* kExportFilter =
    "Text Files(*.txt)|*.txt|CSV Files(*.csv)|*.csv|All Files(*.*)|*.*|";

// Told when the chosen name's ending names neither export form.
constexpr char kNoExportForm[2][100] = {
    "Nothing was exported: the file name must end in .txt or .csv.",
    "未导出：文件名须以 .txt 或 .csv 结尾。",
};

// The comparison is case-sensitive, so "a.txt" matches ".txt" and "a.TXT" does not. A path shorter
// than the ending gives false.
bool EndsWith(const CString& path, std::string_view ending) {
    const std::string& text = path.str();
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

ExportForm ChooseExportFile(CString& path) {
    // The flag is raised only while the file dialog is open and is cleared before the result is
    // examined, so every return path leaves it at 0.
    g_bFileProcess = 1;
    const bool chosen = CDialogService::Current().GetSaveFileName(
        CString(), kExportFilter, CString(), "*.txt", OFN_OVERWRITEPROMPT, path);
    g_bFileProcess = 0;
    if (!chosen) {
        return ExportForm::None;
    }
    if (EndsWith(path, ".txt")) {
        return ExportForm::Text;
    }
    if (EndsWith(path, ".csv")) {
        return ExportForm::Csv;
    }
    // A cancelled dialog also returns None but shows nothing; this message is only for a name with
    // another ending.
    CDialogService::Current().MessageBox(LanguageText(kNoExportForm), CString(),
                                         MB_OK | MB_ICONWARNING);
    return ExportForm::None;
}

bool WriteExportFile(const CString& path, const CString& text) {
    const std::optional<std::string> gbk = Utf8ToGbk(text.str());
    // If the conversion gives no result, the text is written in its original UTF-8 bytes.
    const std::string& bytes = gbk ? *gbk : text.str();
    if (WriteFileSafely(path.str(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size()))) {
        return true;
    }
    CDialogService::Current().MessageBox(LanguageText(szExportFileFail), CString(), MB_OK);
    return false;
}
