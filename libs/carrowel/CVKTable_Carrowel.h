// CVKTable_Carrowel: the front-panel key table: each key name's position on the
// instrument, loaded from the key-table text that the instrument sends
// ("/keyprotocol.inf"; format in docs/parameter-files.md).
//
// Not thread-safe: the program loads and reads the global g_VKTable on the
// user-interface thread.
#pragma once

#include <map>
#include <string>

class CVKTable_Carrowel {
public:
    // Position returned for a key name the table lacks: never sent as a key press.
    static constexpr int kNoKey = -1;

    void TableClear();
    // Loads the table from a zero-terminated key-table text (read at most 10240 bytes).
    // Nonzero on success; on any error the table stays empty.
    int VKTrans_Init(const char* text);
    // The key's position (0..255), or kNoKey.
    int GetVKKeyPos(const std::string& name) const;

private:
    std::map<std::string, int> m_positions;
};

extern CVKTable_Carrowel g_VKTable;
