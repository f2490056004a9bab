// CUI_Sys_table: the choice lists that the user sees for the connected model and
// language (time/div values, probe factors, trigger types, ...), by short list key, and
// the translation between a choice's global index (its position in the list of all
// models, as the instrument's parameter block holds it) and its UI index (its position
// in the connected model's list).
//
// The lists are built into the library. Not thread-safe: the program configures and
// reads the global g_UISysTable on the user-interface thread (under g_csLock).
#pragma once

#include <string>
#include <vector>

// One choice list of the connected model. The library owns it; callers keep pointers,
// which stay valid as long as the table: a new configuration refills the list in place.
struct SegmentData {
    std::string key;                // the list key, e.g. "ACDEPTH"
    std::vector<std::string> names; // choice names in UI order (UTF-8)
    int count = 0;                  // names.size()
    std::vector<int> globalIndexes; // the global index of each UI position
};

class CUI_Sys_table {
public:
    CUI_Sys_table();

    // Loads the lists of the model in the language (0 English, 1 Chinese; any other
    // value reads English). 0 when the library has no configuration for the model; the
    // lists loaded before stay.
    int ConfigueParam(char* modelName, unsigned int language);
    // The list of key for the configured model; never null: an unknown key, or any key
    // before the first configuration, gives an empty list.
    SegmentData* GetUISysData(const std::string& key);
    // The UI index of a global index in list, or -1 when the list does not hold it.
    // Both translations look only at the positions that list holds in full (below count
    // and with a name and a global index), so a UI index they accept or return always
    // indexes names.
    int GetUIIndex(const int& globalIndex, const SegmentData& list) const;
    // The global index of a UI index in list, or -1 outside 0..count - 1.
    int GetGlobeIndex(const int& uiIndex, const SegmentData& list) const;

    // The model name of the present configuration ("" before the first).
    const std::string& ConfiguredModel() const;
    // The global list of a key, in the language given (the choices of all models, by
    // global index); empty for an unknown key. The simulated instrument lays out its
    // parameter block with it.
    static std::vector<std::string> GlobalNames(const std::string& key, unsigned int language);
    // True when the library has a configuration for the model.
    static bool KnowsModel(const std::string& modelName);

private:
    std::string m_model;
    std::vector<SegmentData> m_lists;
    SegmentData m_empty;
};

extern CUI_Sys_table g_UISysTable;
