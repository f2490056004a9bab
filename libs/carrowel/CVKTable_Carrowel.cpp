/*
 * Loads key names and their positions from a text and looks positions up by name. VKTrans_Init
 * empties the table, collects the entries in a local map through ParameterTextReader, and moves
 * the map into the member only when every entry was accepted. GetVKKeyPos reads that member.
 */
#include "libs/carrowel/CVKTable_Carrowel.h"

#include "libs/carrowel/ParameterTextReader.h"

#include <string_view>
#include <utility>

CVKTable_Carrowel g_VKTable;

namespace {

constexpr std::string_view kFormat = "KALVENN-KEYS";
constexpr int kMaxPosition = 255;

bool TakeEntry(const ParameterTextReader::Fields& fields, std::map<std::string, int>& positions) {
    int position = 0;
    // The size test guards the two field accesses. A repeated name fails at emplace, which refuses
    // the whole text.
    return fields.size() == 2 && ParameterTextReader::IsKeyName(fields[0]) &&
           ParameterTextReader::ReadNumber(fields[1], 0, kMaxPosition, position) &&
           positions.emplace(std::string(fields[0]), position).second;
}

bool LoadTable(const char* text, std::map<std::string, int>& positions) {
    ParameterTextReader reader(text);
    return reader.ReadEntries(
        kFormat, [&positions](const auto& fields) { return TakeEntry(fields, positions); });
}

} // namespace

void CVKTable_Carrowel::TableClear() {
    m_positions.clear();
}

int CVKTable_Carrowel::VKTrans_Init(const char* text) {
    TableClear();
    std::map<std::string, int> positions;
    if (!LoadTable(text, positions)) {
        return 0;
    }
    m_positions = std::move(positions);
    return 1;
}

int CVKTable_Carrowel::GetVKKeyPos(const std::string& name) const {
    const auto position = m_positions.find(name);
    return position == m_positions.end() ? kNoKey : position->second;
}
