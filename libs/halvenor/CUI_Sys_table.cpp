/*
 * Serves the choice lists of one configured model and translates between global indexes and UI
 * positions. The constructor creates one empty list for each key; ConfigueParam then fills them
 * from the constant tables, and GetUISysData hands out pointers to them for the two translations.
 * Only the constructor adds to m_lists, which is why those pointers survive a new configuration.
 */
#include "libs/halvenor/CUI_Sys_table.h"

#include "libs/halvenor/ChoiceLists.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

CUI_Sys_table g_UISysTable;

namespace {

// Refills list with the choices that model shows, in language.
void LoadList(SegmentData& list, std::string_view model, unsigned int language) {
    const std::span<const halvenor::ChoiceName> names = halvenor::GlobalChoices(list.key);
    const std::span<const int> shown = halvenor::ShownChoices(model, list.key);
    list.names.clear();
    list.globalIndexes.clear();
    // Position in shown becomes the UI index. For "Roroz-102" and "TGCOUP", shown is 0, 1, 3, 4,
    // so UI position 2 gets "HFREJ" with global index 3.
    for (int globalIndex : shown) {
        list.names.emplace_back(names[static_cast<std::size_t>(globalIndex)].In(language));
        list.globalIndexes.push_back(globalIndex);
    }
    list.count = static_cast<int>(list.names.size());
}

// The number of UI positions that list holds in full: a name and a global index each,
// and inside count.
std::size_t UsablePositions(const SegmentData& list) {
    // Callers get non-const pointers to the lists and could change count, so it is checked against
    // both vectors; a negative count means no positions.
    const std::size_t count = list.count > 0 ? static_cast<std::size_t>(list.count) : 0;
    return std::min({count, list.names.size(), list.globalIndexes.size()});
}

} // namespace

CUI_Sys_table::CUI_Sys_table() {
    for (std::string_view key : halvenor::ChoiceListKeys()) {
        SegmentData list;
        list.key = std::string(key);
        m_lists.push_back(std::move(list));
    }
}

int CUI_Sys_table::ConfigueParam(char* modelName, unsigned int language) {
    // Tested before anything is written, so that a refused model leaves m_model and the lists
    // matching each other.
    if (modelName == nullptr || !halvenor::HasModelChoices(modelName)) {
        return 0;
    }
    m_model = modelName;
    for (SegmentData& list : m_lists) {
        LoadList(list, m_model, language);
    }
    return 1;
}

SegmentData* CUI_Sys_table::GetUISysData(const std::string& key) {
    const auto it = std::ranges::find(m_lists, key, &SegmentData::key);
    return it == m_lists.end() ? &m_empty : &*it;
}

int CUI_Sys_table::GetUIIndex(const int& globalIndex, const SegmentData& list) const {
    // With the "TGCOUP" list above, global index 3 gives 2, and global index 2, which is not
    // shown, gives -1.
    const auto shown = std::span(list.globalIndexes).first(UsablePositions(list));
    const auto it = std::ranges::find(shown, globalIndex);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

int CUI_Sys_table::GetGlobeIndex(const int& uiIndex, const SegmentData& list) const {
    if (uiIndex < 0 || static_cast<std::size_t>(uiIndex) >= UsablePositions(list)) {
        return -1;
    }
    return list.globalIndexes[static_cast<std::size_t>(uiIndex)];
}

const std::string& CUI_Sys_table::ConfiguredModel() const {
    return m_model;
}

std::vector<std::string> CUI_Sys_table::GlobalNames(const std::string& key, unsigned int language) {
    std::vector<std::string> names;
    for (const halvenor::ChoiceName& name : halvenor::GlobalChoices(key)) {
        names.emplace_back(name.In(language));
    }
    return names;
}

bool CUI_Sys_table::KnowsModel(const std::string& modelName) {
    return halvenor::HasModelChoices(modelName);
}
