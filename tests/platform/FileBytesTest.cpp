/*
 * Exercises reading a whole file under a size limit and replacing a file so that a failure leaves
 * the old contents in place. The tests work in a folder of their own, which the fixture makes
 * before and removes after them. They compare the file's contents and the folder's list of names
 * after a write, so both a damaged file and a forgotten temporary file are noticed. Two tests
 * provoke failures through process or folder state, namely a file size limit and permissions.
 */
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs that run at the same time out of
        // each other's folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("kalvenn-filebytes-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_file = (m_dir / "setup.set").string();
    }
    void TearDown() override {
        // A test may have taken write permission from the folder, and without it the entries
        // inside could not be deleted.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(m_dir);
    }

    // The stream is a temporary, so it is flushed and closed before the next statement reads the
    // file.
    void Put(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string Contents() const {
        std::ifstream file(m_file, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The names in the test folder: shows any temporary file left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        // The directory iterator gives no fixed order, so sorting makes the lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::uint8_t> Bytes(const std::string& text) {
        return {text.begin(), text.end()};
    }
    static bool RunsAsRoot() { return ::geteuid() == 0; }

    std::filesystem::path m_dir;
    std::string m_file;
};

TEST_F(FileBytesTest, ReadsWholeFilesUpToTheLimit) {
    Put(std::string(100, 'a'));
    EXPECT_EQ(ReadWholeFile(m_file, 100), Bytes(std::string(100, 'a')));
    // The limit is inclusive: 100 bytes pass at 100, while at 99 the read yields nothing rather
    // than the first 99 bytes.
    EXPECT_EQ(ReadWholeFile(m_file, 99), std::nullopt);
    Put("");
    // An empty file is a success with no bytes, distinct from the nullopt of a failure.
    EXPECT_EQ(ReadWholeFile(m_file, 0), std::vector<std::uint8_t>{});
    const std::string large(200000, '\x5A');
    Put(large);
    EXPECT_EQ(ReadWholeFile(m_file, large.size()), Bytes(large));
}

TEST_F(FileBytesTest, ReadRefusesWhatIsNotARegularFile) {
    const std::string pipe = (m_dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile((m_dir / "missing").string(), 100), std::nullopt);
    EXPECT_EQ(ReadWholeFile(m_dir.string(), 100), std::nullopt);
    EXPECT_EQ(ReadWholeFile(pipe, 100), std::nullopt); // and does not wait for a writer
}

TEST_F(FileBytesTest, WriteCreatesAndReplacesLeavingNoTemporaryFile) {
    ASSERT_TRUE(WriteFileSafely(m_file, Bytes("first contents")));
    EXPECT_EQ(Contents(), "first contents");
    ASSERT_TRUE(WriteFileSafely(m_file, Bytes("2nd")));
    EXPECT_EQ(Contents(), "2nd");
    ASSERT_TRUE(WriteFileSafely(m_file, {}));
    EXPECT_EQ(Contents(), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"setup.set"});
}

TEST_F(FileBytesTest, ReplacedFileKeepsItsPermissions) {
    Put("old");
    // Owner read and write plus group read must survive, even if the replacement is a new file
    // whose mode would otherwise follow the umask.
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    ASSERT_TRUE(WriteFileSafely(m_file, Bytes("new")));
    EXPECT_EQ(std::filesystem::status(m_file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(FileBytesTest, WriteIntoAMissingFolderFails) {
    EXPECT_FALSE(WriteFileSafely((m_dir / "missing" / "a.set").string(), Bytes("x")));
    // The path ends in a slash, so it names the existing folder and no file within it.
    EXPECT_FALSE(WriteFileSafely((m_dir.string() + "/"), Bytes("x")));
    EXPECT_TRUE(Names().empty());
}

TEST_F(FileBytesTest, FailedRenameRemovesTheTemporaryFile) {
    const std::filesystem::path folder = m_dir / "taken.set";
    std::filesystem::create_directory(folder);
    // The entry inside makes the folder non-empty, and its survival shows that the failed write
    // cleared nothing.
    std::ofstream(folder / "inside") << "kept";
    EXPECT_FALSE(WriteFileSafely(folder.string(), Bytes("x")));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"taken.set"});
}

TEST_F(FileBytesTest, WriteFailingMidwayKeepsTheOldFile) {
    Put("the old setup");
    // A file size limit makes the disk refuse the write after the first 4096 bytes.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
    // code can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, because an ordinary process may raise it again up to the
    // unchanged hard limit.
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 65536 bytes are sixteen times the limit, so the write starts well and then fails. Limit and
    // handler are put back before the checks, whose output may itself go to a file.
    const bool written = WriteFileSafely(m_file, std::vector<std::uint8_t>(65536, 0x41));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Contents(), "the old setup");
    EXPECT_EQ(Names(), std::vector<std::string>{"setup.set"});
}

TEST_F(FileBytesTest, ReadOnlyFileOrFolderIsLeftAlone) {
    if (RunsAsRoot()) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    Put("read only");
    // The folder is still writable, so a rename over the file would succeed; the refusal has to
    // come from the file's own permissions.
    std::filesystem::permissions(m_file, std::filesystem::perms::owner_read);
    EXPECT_FALSE(WriteFileSafely(m_file, Bytes("new")));
    EXPECT_EQ(Contents(), "read only");

    std::filesystem::permissions(m_file, std::filesystem::perms::owner_all);
    // Now the file is writable but the folder takes no new entries. Read and execute permission
    // still let Names() and Contents() do their work.
    std::filesystem::permissions(m_dir, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WriteFileSafely(m_file, Bytes("new")));
    EXPECT_EQ(Contents(), "read only");
    EXPECT_EQ(Names(), std::vector<std::string>{"setup.set"});
}

} // namespace
