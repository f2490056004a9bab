/*
 * Configures the shared choice lists for one model and turns a list key and UI index into a global
 * index or a name, so UseModel has to run before GlobalOf or NameOf.
 */
#include "tests/link/SettingsTestSupport.h"

#include "libs/halvenor/CUI_Sys_table.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <cstddef>
#include <string>

void SettingsGroupTest::TearDown() {
    g_wfmParam = tagWaveformParam{};
}

void SettingsGroupTest::UseModel(int model) {
    std::string name = MachineTypeName(model).str();
    ASSERT_NE(g_UISysTable.ConfigueParam(name.data(), 0), 0) << name;
    g_wfmParam.nControlType = model;
}

int SettingsGroupTest::GlobalOf(const char* key, int ui) {
    return g_UISysTable.GetGlobeIndex(ui, *g_UISysTable.GetUISysData(key));
}

const char* SettingsGroupTest::NameOf(const char* key, int ui) {
    return g_UISysTable.GetUISysData(key)->names.at(static_cast<std::size_t>(ui)).c_str();
}
