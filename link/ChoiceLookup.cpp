#include "link/ChoiceLookup.h"

#include <cstddef>

const SegmentData& ChoiceList(const char* key) {
    return *g_UISysTable.GetUISysData(key);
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
