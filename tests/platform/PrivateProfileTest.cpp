/*
 * Checks reading and writing of section and key settings in an INI file. The fixture gives each
 * test a fresh folder, in which the file does not exist until a test writes it. Write() and
 * Contents() handle the raw bytes, so line ends, comments and order are compared exactly, while
 * Read() goes through the lookup under test.
 */
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("kalvenn-profile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_file = (m_dir / "Param.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    void Write(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string Contents() const {
        std::ifstream file(m_file, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Values of up to 255 characters fit here, since the last byte of the buffer holds the
    // terminator.
    std::string Read(const char* section, const char* key, const char* fallback = "") const {
        char buffer[256];
        GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, m_file);
        return buffer;
    }

    std::filesystem::path m_dir;
    std::string m_file;
};

TEST_F(PrivateProfileTest, ReadsKeysWhateverTheirCase) {
    // The blanks around the name and value and the quotes around the 1 are expected to be gone
    // from what is read.
    Write("; settings\r\n[Time]\r\nInterval = 2000 \r\n\r\n[startup]\r\nHARDWARECHECK=1\r\n"
          "[Language]\r\nLanguage=\"1\"\r\n");
    EXPECT_EQ(Read("Time", "Interval"), "2000");
    EXPECT_EQ(Read("TIME", "interval"), "2000");
    EXPECT_EQ(Read("Startup", "hardwareCheck"), "1");
    EXPECT_EQ(Read("Language", "Language"), "1");
    EXPECT_EQ(Read("Time", "Missing", "fallback"), "fallback");
    EXPECT_EQ(Read("Missing", "Interval"), "");
}

TEST_F(PrivateProfileTest, MissingFileGivesTheDefault) {
    // Nothing was written beforehand, so the lookup finds no file at all.
    EXPECT_EQ(Read("Time", "Interval", "0"), "0");
}

TEST_F(PrivateProfileTest, CutsLongValuesToTheBuffer) {
    Write("[A]\nkey=" + std::string(300, 'x') + "\n");
    char buffer[256];
    // The result counts the characters stored without the terminator: 300 are cut to 255 in a
    // buffer of 256.
    EXPECT_EQ(GetPrivateProfileString("A", "key", "", buffer, sizeof buffer, m_file), 255u);
    EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
    char tiny[1];
    // A buffer of one byte has room for the terminator alone, so the count is 0 and the text is
    // empty.
    EXPECT_EQ(GetPrivateProfileString("A", "key", "", tiny, sizeof tiny, m_file), 0u);
    EXPECT_EQ(tiny[0], '\0');
}

TEST_F(PrivateProfileTest, WritingCreatesTheFileAndKeepsOtherLines) {
    ASSERT_TRUE(WritePrivateProfileString("Time", "Interval", "1000", m_file));
    ASSERT_TRUE(WritePrivateProfileString("Language", "Language", "0", m_file));
    EXPECT_EQ(Contents(), "[Time]\r\nInterval=1000\r\n[Language]\r\nLanguage=0\r\n");

    // An existing key is replaced in its place and takes the caller's spelling, so interval
    // becomes Interval, while the section line stays [time]. A new key goes after the section's
    // last entry and before the blank line that separates the sections.
    Write("; mine\r\n[time]\r\ninterval=5\r\nother=x\r\n\r\n[Language]\r\nLanguage=1\r\n");
    ASSERT_TRUE(WritePrivateProfileString("Time", "Interval", "2000", m_file));
    ASSERT_TRUE(WritePrivateProfileString("Time", "Added", "3", m_file));
    EXPECT_EQ(Contents(), "; mine\r\n[time]\r\nInterval=2000\r\nother=x\r\nAdded=3\r\n\r\n"
                          "[Language]\r\nLanguage=1\r\n");
}

TEST_F(PrivateProfileTest, NullValueRemovesTheKeyAndNullKeyTheSection) {
    Write("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "x", nullptr, m_file));
    EXPECT_EQ(Contents(), "[A]\r\ny=2\r\n[B]\r\nz=3\r\n");
    // The name a finds section [A], and its remaining key y goes with the header.
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, m_file));
    EXPECT_EQ(Contents(), "[B]\r\nz=3\r\n");
}

TEST_F(PrivateProfileTest, FailedWriteKeepsTheOldFile) {
    Write("[A]\r\nx=1\r\n");
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(m_file + ".tmp");
    // The write has to fail as a whole: the old value stays readable because the file itself was
    // not touched.
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", m_file));
    EXPECT_EQ(Read("A", "x"), "1");
}

} // namespace
