/*
 * Turns a configuration text into a table of byte places and writes values into a block by that
 * table. Trans_Init lets ParameterTextReader split the text and pass each entry to TakeEntry,
 * which fills a local LoadedTable. The members receive that table only after the whole text was
 * accepted, so a refused text leaves no partial content. The lookups and PCParamToDSOdata then
 * work from m_places without checking ranges again.
 */
#include "libs/carrowel/CCarrowel.h"

#include "libs/carrowel/ParameterTextReader.h"

#include <atomic>
#include <string_view>
#include <utility>

CCarrowel CarrowelParam;

namespace {

static_assert(CCarrowel::kMaxTextBytes == ParameterTextReader::kMaxTextBytes);

constexpr std::string_view kFormat = "KALVENN-PARAMS";
// As many bytes as the 64-bit value in PCParamToDSOdata has; in a longer place the further bytes
// would be zero even for a negative value.
constexpr int kMaxKeyBytes = 8;

// What a configuration text declares, gathered line by line.
struct LoadedTable {
    std::string model;
    int blockBytes = 0; // 0 until the BLOCK line
    std::map<std::string, std::pair<int, int>> places;
};

// A model name: printable ASCII without blanks.
bool IsModelName(std::string_view field) {
    for (const char c : field) {
        if (c < '!' || c > '~') {
            return false;
        }
    }
    return true;
}

bool TakeModel(const ParameterTextReader::Fields& fields, LoadedTable& table) {
    // A second MODEL line is refused, and so is one that follows a key line.
    if (fields.size() != 2 || !table.model.empty() || !table.places.empty() ||
        !IsModelName(fields[1])) {
        return false;
    }
    table.model = fields[1];
    return true;
}

bool TakeBlock(const ParameterTextReader::Fields& fields, LoadedTable& table) {
    // ReadNumber accepts nothing below 1 here, so a blockBytes of 0 reliably means that no BLOCK
    // line was taken yet.
    return fields.size() == 2 && table.blockBytes == 0 && table.places.empty() &&
           ParameterTextReader::ReadNumber(fields[1], 1, CCarrowel::kMaxBlockBytes,
                                           table.blockBytes);
}

// A key line, after MODEL and BLOCK: its bytes must lie inside the block.
bool TakeKey(const ParameterTextReader::Fields& fields, LoadedTable& table) {
    int offset = 0;
    int length = 0;
    // The zero test must come before blockBytes - 1 is used as an upper limit. In a block of 100
    // bytes, offset 98 with length 2 ends at 100 and fits; length 3 ends at 101 and is refused.
    if (fields.size() != 3 || table.model.empty() || table.blockBytes == 0 ||
        !ParameterTextReader::IsKeyName(fields[0]) ||
        !ParameterTextReader::ReadNumber(fields[1], 0, table.blockBytes - 1, offset) ||
        !ParameterTextReader::ReadNumber(fields[2], 1, kMaxKeyBytes, length) ||
        offset + length > table.blockBytes) {
        return false;
    }
    // A repeated key is not inserted, which makes the result false and ends the load.
    return table.places.emplace(std::string(fields[0]), std::make_pair(offset, length)).second;
}

bool TakeEntry(const ParameterTextReader::Fields& fields, LoadedTable& table) {
    if (fields[0] == "MODEL") {
        return TakeModel(fields, table);
    }
    if (fields[0] == "BLOCK") {
        return TakeBlock(fields, table);
    }
    return TakeKey(fields, table);
}

bool LoadTable(const char* text, LoadedTable& table) {
    ParameterTextReader reader(text);
    // MODEL and BLOCK may come in either order but both are required; a text without key lines
    // still loads.
    return reader.ReadEntries(kFormat,
                              [&table](const auto& fields) { return TakeEntry(fields, table); }) &&
           !table.model.empty() && table.blockBytes != 0;
}

} // namespace

std::uint64_t CCarrowel::NextStamp() {
    // The increment comes before the return, so the first stamp is 1, and being atomic it gives no
    // two callers the same number.
    static std::atomic<std::uint64_t> s_lastStamp{0};
    return ++s_lastStamp;
}

void CCarrowel::TableClear() {
    m_stamp = NextStamp();
    m_model.clear();
    m_blockBytes = 0;
    m_places.clear();
}

int CCarrowel::Trans_Init(const char* text) {
    // The old content goes first, so it is lost even when the new text is refused.
    TableClear();
    LoadedTable table;
    if (!LoadTable(text, table)) {
        return 0;
    }
    m_model = std::move(table.model);
    m_blockBytes = table.blockBytes;
    m_places = std::move(table.places);
    // The stamp from TableClear stands for the empty table, so the loaded content needs another
    // one.
    m_stamp = NextStamp();
    return 1;
}

int CCarrowel::GetSysBufLen() const {
    return m_blockBytes;
}

std::pair<int, int> CCarrowel::DSOdataToPCParam(const std::string& key) const {
    const auto place = m_places.find(key);
    return place == m_places.end() ? std::make_pair(-1, -1) : place->second;
}

int CCarrowel::PCParamToDSOdata(const std::string& key, std::int64_t value, char* block) const {
    const auto place = m_places.find(key);
    if (block == nullptr || place == m_places.end()) {
        return 0;
    }
    const auto [offset, length] = place->second;
    // Unsigned, so the shifts bring in zeros and a negative value keeps its two's complement
    // bytes: -2 in two bytes is stored as FE FF. Higher bytes that do not fit are dropped without
    // an error: 300 in one byte is stored as 2C.
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < length; ++i) {
        block[offset + i] = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    return 1;
}
