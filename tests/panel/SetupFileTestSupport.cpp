/*
 * Builds the inputs of the setup-file tests and gives them a place on disk. SetupRecord and
 * Pattern only produce byte vectors; CTestFolder writes such vectors to files with Put and reads
 * them back with Contents. The folder is made in the constructor and deleted in the destructor, so
 * a CTestFolder must outlive the use of its paths.
 */
#include "tests/panel/SetupFileTestSupport.h"

#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string_view>
#include <unistd.h>

// The length field is taken from the argument and not from bytes, so a record can claim more or
// less than it holds.
std::vector<std::uint8_t> SetupRecord(std::int32_t length, const std::vector<std::uint8_t>& bytes) {
    constexpr std::string_view kName = "CPartTreeView";
    std::vector<std::uint8_t> record;
    // 23 is the 6 header bytes, the 13 of the name and the 4 of the length.
    record.reserve(23 + bytes.size());
    for (const std::uint8_t byte : {0xFF, 0xFF, 0x03, 0x00, 0x0D, 0x00}) {
        record.push_back(byte);
    }
    for (const char c : kName) {
        record.push_back(static_cast<std::uint8_t>(c));
    }
    // Shifting an unsigned value keeps negative lengths well defined: -1 becomes FF FF FF FF.
    const auto n = static_cast<std::uint32_t>(length);
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<std::uint8_t>(n >> shift));
    }
    for (const std::uint8_t byte : bytes) {
        record.push_back(byte);
    }
    return record;
}

std::vector<std::uint8_t> SetupRecord(const std::vector<std::uint8_t>& block) {
    return SetupRecord(static_cast<std::int32_t>(block.size()), block);
}

std::vector<std::uint8_t> Pattern(std::size_t n, int seed) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Wraps modulo 256: seed 0 gives 1, 8, 15, and seed 1 starts at 32.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31 + 1);
    }
    return bytes;
}

// Needs a running test, because current_test_info() is null outside one.
CTestFolder::CTestFolder()
    : m_dir(std::filesystem::temp_directory_path() /
            ("kalvenn-setup-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
}

CTestFolder::~CTestFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string CTestFolder::Path(const std::string& name) const {
    return (m_dir / name).string();
}

void CTestFolder::Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream file(Path(name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::vector<std::uint8_t>> CTestFolder::Contents(const std::string& name) const {
    return ReadWholeFile(Path(name), std::size_t{1} << 24);
}

std::vector<std::string> CTestFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
