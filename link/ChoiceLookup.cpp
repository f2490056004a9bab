#include "link/ChoiceLookup.h"

#include <array>
#include <cstddef>
#include <functional>

namespace {

// A list found for a key text, by the text's address. A list stays where it is for the
// table's life (a configuration refills it in place), and a list found is taken only
// while its key is still the text asked for.
struct FoundList {
    const char* key = nullptr;
    const SegmentData* list = nullptr;
};

constexpr std::size_t kFoundListSlots = 64;
std::array<FoundList, kFoundListSlots> s_foundLists;

} // namespace

const SegmentData& ChoiceList(const char* key) {
    FoundList& found = s_foundLists[std::hash<const char*>{}(key) % kFoundListSlots];
    if (found.list == nullptr || found.key != key || found.list->key != key) {
        found = {key, g_UISysTable.GetUISysData(key)};
    }
    return *found.list;
}

bool IsChoicePosition(const SegmentData& list, int ui) {
    return ui >= 0 && ui < list.count && static_cast<std::size_t>(ui) < list.names.size();
}

int ChoiceUiIndex(const char* key, int globalIndex) {
    const SegmentData& list = ChoiceList(key);
    const int ui = g_UISysTable.GetUIIndex(globalIndex, list);
    return IsChoicePosition(list, ui) ? ui : -1;
}

bool StoreChoiceUiIndex(const char* key, int globalIndex, int& position) {
    const int ui = ChoiceUiIndex(key, globalIndex);
    if (ui < 0) {
        return false;
    }
    position = ui;
    return true;
}
