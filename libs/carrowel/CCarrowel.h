// CCarrowel: the buffer-key table of the connected model: where each parameter key's
// value lies in the system-parameter block (offset and length in bytes), loaded from the
// configuration text that the instrument sends ("/protocol.inf"; format in
// docs/parameter-files.md). Every place is checked against the block's length when the
// text is loaded, so a loaded key never reaches outside the block. Each content of the
// table carries a stamp of its own, so that a reader can keep what it found in the table
// until the table changes.
//
// Not thread-safe: the program loads and reads the global CarrowelParam on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class CCarrowel {
public:
    // The largest block a table may declare: one queued command frame carries the
    // whole block (1024 bytes less the frame's header and check byte).
    static constexpr int kMaxBlockBytes = 1019;
    // A text longer than this is read only this far (the receive buffer's size).
    static constexpr int kMaxTextBytes = 10240;

    // Empties the table: every key is undefined and the block length is 0.
    void TableClear();
    // Loads the table from a zero-terminated configuration text. Nonzero on success; on
    // any error the table stays empty.
    int Trans_Init(const char* text);
    // Length in bytes of the connected model's system-parameter block (0 when empty).
    int GetSysBufLen() const;
    // (offset, length) of the key's value in the block, or (-1, -1) when undefined.
    std::pair<int, int> DSOdataToPCParam(const std::string& key) const;
    // Stores value, least significant byte first, in the key's bytes of block (a block
    // of GetSysBufLen() bytes). 1 when stored; 0 when the key is undefined or block is
    // null (the block is unchanged).
    int PCParamToDSOdata(const std::string& key, std::int64_t value, char* block) const;
    // The model name the table was loaded for ("" when empty).
    const std::string& ModelName() const { return m_model; }
    // A number (never 0) that stands for the table's present content: TableClear and
    // Trans_Init give the table a number that no table had before; a copy of the table
    // carries its number with its content.
    std::uint64_t Stamp() const { return m_stamp; }

private:
    // A number that no table was given before (any thread).
    static std::uint64_t NextStamp();

    std::uint64_t m_stamp = NextStamp();
    std::string m_model;
    int m_blockBytes = 0;
    std::map<std::string, std::pair<int, int>> m_places;
};

extern CCarrowel CarrowelParam;
