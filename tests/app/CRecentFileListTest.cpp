// The recent-file list: order, the limit, one entry per file, the profile it is kept in
// and the captions of its menu items.
#include "app/CRecentFileList.h"
#include "app/CQtProfileStorage.h"
#include "app/IProfileStorage.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A profile in memory.
class CMemoryProfile : public IProfileStorage {
public:
    // A missing entry reads as an empty string, the same as one stored empty, so ReadList cannot
    // tell the two apart.
    CString GetProfileString(const char* section, const char* entry) const override {
        const auto found = m_values.find({section, entry});
        return found != m_values.end() ? found->second : CString();
    }
    void WriteProfileString(const char* section, const char* entry, const CString& value) override {
        m_values[{section, entry}] = value;
    }
    void RemoveSection(const char* section) override {
        // value.first is the key pair and its first half the section, so entries of other sections
        // stay.
        std::erase_if(m_values, [&](const auto& value) { return value.first.first == section; });
    }

    std::map<std::pair<std::string, std::string>, CString> m_values;
};

std::vector<std::string> Entries(const CRecentFileList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetSize(); ++i) {
        entries.push_back(list.GetAt(i).str());
    }
    return entries;
}

class CRecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // A temporary folder may itself be reached through a link, so the base is made canonical
        // first; the expected paths can then be compared as plain text.
        m_base = CRecentFileList::CanonicalPath(m_folder.path().toStdString().c_str()).str();
    }
    // A file of the folder, made when it does not exist yet.
    std::string File(const std::string& name) {
        const std::string path = m_base + "/" + name;
        // Append mode creates a missing file and leaves the content of an existing one alone.
        std::ofstream(path, std::ios::app) << "";
        return path;
    }

    QTemporaryDir m_folder;
    std::string m_base; // the folder's canonical path
    CMemoryProfile m_profile;
};

TEST_F(CRecentFileListTest, NewestComesFirstAndOnlyFourAreKept) {
    CRecentFileList list(m_profile, 4);
    EXPECT_EQ(list.GetMaxSize(), 4);
    EXPECT_EQ(list.GetSize(), 0);
    // Five files go into a list of four, so a.wfm, the oldest, falls out.
    for (const char* name : {"a.wfm", "b.mes", "c.dat", "d.psm", "e.mth"}) {
        list.Add(File(name).c_str());
    }
    EXPECT_EQ(Entries(list), (std::vector<std::string>{m_base + "/e.mth", m_base + "/d.psm",
                                                       m_base + "/c.dat", m_base + "/b.mes"}));
    // An empty path is ignored.
    list.Add("");
    EXPECT_EQ(list.GetSize(), 4);

    // c.dat is already at index 2; adding it again moves it to the front instead of listing it
    // twice.
    list.Add(File("c.dat").c_str());
    EXPECT_EQ(Entries(list), (std::vector<std::string>{m_base + "/c.dat", m_base + "/e.mth",
                                                       m_base + "/d.psm", m_base + "/b.mes"}));
    // Index 1 is e.mth; 7 and -1 lie outside the list and remove nothing.
    list.Remove(1);
    list.Remove(7);
    list.Remove(-1);
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{m_base + "/c.dat", m_base + "/d.psm", m_base + "/b.mes"}));
    // With three entries left, index 3 is just past the end and reads as empty, like a negative
    // index.
    EXPECT_EQ(list.GetAt(3), "");
    EXPECT_EQ(list.GetAt(-1), "");
}

TEST_F(CRecentFileListTest, OneFileReachedByOtherPathsIsOneEntry) {
    const std::string file = File("record.wfm");
    std::filesystem::create_directory(m_base + "/sub");
    std::filesystem::create_symlink(file, m_base + "/link.wfm");
    CRecentFileList list(m_profile, 4);
    list.Add(file.c_str());
    for (const std::string& other : {m_base + "/./record.wfm", m_base + "/sub/../record.wfm",
                                     m_base + "/link.wfm", m_base + "//record.wfm"}) {
        SCOPED_TRACE(other);
        // other.wfm goes to the front first, so the result is right only when the second Add finds
        // the existing entry and moves it back to the top.
        list.Add(File("other.wfm").c_str());
        list.Add(other.c_str());
        EXPECT_EQ(Entries(list), (std::vector<std::string>{file, m_base + "/other.wfm"}));
    }
    // A path that does not exist is kept absolute and tidied.
    list.Add((m_base + "/sub/../gone/x.wfm").c_str());
    EXPECT_EQ(list.GetAt(0), (m_base + "/gone/x.wfm").c_str());
}

TEST_F(CRecentFileListTest, ASecondListOnTheSameProfileReadsTheEntries) {
    CRecentFileList first(m_profile, 4);
    first.Add(File("a.wfm").c_str());
    first.Add(File("b.wfm").c_str());
    first.WriteList();
    // File1 holds the newest entry; the profile numbers from 1 while GetAt counts from 0.
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1"), (m_base + "/b.wfm").c_str());
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File2"), (m_base + "/a.wfm").c_str());

    CRecentFileList second(m_profile, 4);
    second.ReadList();
    EXPECT_EQ(Entries(second), Entries(first));

    // Entries are taken as they stand; empty ones and those past the size are skipped,
    // and writing drops the entries that are no longer in the list.
    m_profile.WriteProfileString("Recent File List", "File1", "");
    m_profile.WriteProfileString("Recent File List", "File3", "/elsewhere/c.dat");
    m_profile.WriteProfileString("Recent File List", "File5", "/elsewhere/e.dat");
    // The profile now holds an empty File1, a.wfm in File2, c.dat in File3, no File4 and a File5
    // past the size of 4. ReadList replaces the old entries and closes the gaps.
    second.ReadList();
    EXPECT_EQ(Entries(second), (std::vector<std::string>{m_base + "/a.wfm", "/elsewhere/c.dat"}));
    second.Remove(0);
    // c.dat moves up to File1 and the stale File2, File3 and File5 go, which leaves one value in
    // the whole profile.
    second.WriteList();
    EXPECT_EQ(m_profile.GetProfileString("Recent File List", "File1"), "/elsewhere/c.dat");
    EXPECT_EQ(m_profile.m_values.size(), 1u);
}

TEST_F(CRecentFileListTest, TheProgramsProfileKeepsTheListInItsIniFile) {
    const std::string path = File("kept.wfm");
    {
        // The storage goes out of scope at the end of this block, before the file is read back
        // through QSettings.
        CQtProfileStorage storage;
        CRecentFileList list(storage, 4);
        list.Add(path.c_str());
        list.WriteList();
    }
    QSettings file(QSettings::IniFormat, QSettings::UserScope,
                   "Local AppWizard-Generated Applications", "Kalvenn");
    EXPECT_EQ(file.value("Recent File List/File1").toString().toStdString(), path);

    CQtProfileStorage storage;
    CRecentFileList list(storage, 4);
    list.ReadList();
    EXPECT_EQ(Entries(list), std::vector<std::string>{path});
    storage.RemoveSection(CRecentFileList::kSection);
    // The list still holds an entry here; reading the emptied section must clear it.
    list.ReadList();
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(CRecentFileListAbbreviateTest, LongPathsKeepTheFirstFolderAndAsManyLastOnesAsFit) {
    // The limit counts the whole text: "/home/.../2024/may/record.wfm" has 29 characters and fits
    // 30; at 28 the folder 2024 goes too, which gives 24. "/home/.../record.wfm" fits 20 exactly,
    // and at 19 only the file name is left. A file name is not cut, even with 37 characters
    // against a limit of 30.
    const struct {
        const char* path;
        int maxLength;
        const char* shown;
    } cases[] = {
        {"/home/ana/record.wfm", 30, "/home/ana/record.wfm"},
        {"/home/ana/measurements/2024/may/record.wfm", 30, "/home/.../2024/may/record.wfm"},
        {"/home/ana/measurements/2024/may/record.wfm", 28, "/home/.../may/record.wfm"},
        {"/home/ana/measurements/2024/may/record.wfm", 20, "/home/.../record.wfm"},
        {"/home/ana/measurements/2024/may/record.wfm", 19, "record.wfm"},
        {"/verylongfoldername/record.wfm", 20, "record.wfm"},
        {"/a-very-long-file-name-of-a-record.wfm", 30, "a-very-long-file-name-of-a-record.wfm"},
        {"/home/ana/a-very-long-file-name-of-a-record.wfm", 30,
         "a-very-long-file-name-of-a-record.wfm"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(CRecentFileList::AbbreviatePath(test.path, test.maxLength), test.shown);
    }
}

TEST(CRecentFileListCaptionTest, CaptionsAreNumberedAndShowAmpersands) {
    CMemoryProfile profile;
    // A single ampersand in a Qt menu text marks the shortcut key, so one in a path is doubled;
    // the one before the number is such a mark.
    profile.WriteProfileString("Recent File List", "File1", "/data/R&D/x.wfm");
    profile.WriteProfileString("Recent File List", "File2",
                               "/home/ana/measurements/2024/may/record.wfm");
    CRecentFileList list(profile, 4);
    list.ReadList();
    EXPECT_EQ(list.GetMenuCaption(0), "&1 /data/R&&D/x.wfm");
    // The path is shortened as AbbreviatePath does for 30 characters; a position past the list has
    // an empty caption.
    EXPECT_EQ(list.GetMenuCaption(1), "&2 /home/.../2024/may/record.wfm");
    EXPECT_EQ(list.GetMenuCaption(2), "");
}

} // namespace
