// Support of the setup-file tests: setup records written out byte by byte (independently
// of the archive code), test blocks, and a folder of the test's own for the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The record FF FF 03 00 0D 00 "CPartTreeView", then length as int32, then bytes.
std::vector<std::uint8_t> SetupRecord(std::int32_t length, const std::vector<std::uint8_t>& bytes);
// The record of a whole block.
std::vector<std::uint8_t> SetupRecord(const std::vector<std::uint8_t>& block);
// n bytes that differ from block to block by seed.
std::vector<std::uint8_t> Pattern(std::size_t n, int seed);

// A folder of its own under the system's temporary folder, named after the running test;
// removed with everything in it when the object goes.
class CTestFolder {
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    // The full path of name inside the folder.
    std::string Path(const std::string& name) const;
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // The file's bytes, or nullopt when it cannot be read.
    std::optional<std::vector<std::uint8_t>> Contents(const std::string& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path m_dir;
};
