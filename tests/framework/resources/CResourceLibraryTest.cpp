/*
 * Checks which texts a CResourceLibrary gives with the English library, the Chinese library or its
 * built-in Chinese table behind it. One table of sample lookups, each with both expected texts, is
 * run against an object after loading, reloading, unloading or a refused load. Because the
 * built-in table and the Chinese library agree on these samples, the texts alone cannot tell the
 * two apart, so tests also look at Load's result and IsFallback(). Failure cases build their own
 * Language folder in a temporary place and leave the application's folder untouched.
 */
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ResourceIds;

// Load gets this folder, not the Language folder below it. It must stay defined ahead of the two
// paths, which are built from it during static initialisation.
const std::string kAppDir = KALVENN_APP_DIR;
const fs::path kEnglishLibrary = fs::path(kAppDir) / "Language" / "libKalvennEnglish.so";
const fs::path kChineseLibrary = fs::path(kAppDir) / "Language" / "libKalvennChinese.so";

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // has to be a writable string.
        std::string pattern = (fs::temp_directory_path() / "kalvenn-resources-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
        fs::create_directories(m_path / "Language");
    }
    // Removes the folder with everything a test has put into it.
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }
    fs::path LibraryPath(const char* name) const { return m_path / "Language" / name; }

private:
    fs::path m_path;
};

// Changes the current folder for the lifetime of the object.
class CurrentFolder {
public:
    // The old folder is stored by the initialiser before the body changes it. The current folder
    // belongs to the whole process, so without the restore in the destructor later tests would run
    // in the wrong place.
    explicit CurrentFolder(const fs::path& folder) : m_previous(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(m_previous); }

private:
    fs::path m_previous;
};

struct TextSample {
    const char* name;
    // A plain function pointer is enough because the lambdas in kSamples capture nothing; each
    // receives the object under test as its argument.
    CString (*lookup)(const CResourceLibrary&);
    const char* english;
    const char* chinese;
};

const TextSample kSamples[] = {
    {"menu 128 New",
     [](const CResourceLibrary& r) { return r.MenuText(IDR_MAINFRAME, ID_FILE_NEW); }, "&New",
     "新建(&N)"},
    {"menu 128 Options",
     [](const CResourceLibrary& r) { return r.MenuText(IDR_MAINFRAME, ID_TOOLS_OPTIONS); },
     "&Options...", "选项(&O)..."},
    {"close workspace of the sheet menu",
     [](const CResourceLibrary& r) { return r.MenuText(IDR_YT_SHEET, ID_FILE_CLOSE_WORKSPACE); },
     "C&lose Workspace", "关闭工作空间(&L)"},
    {"panel menu own caption",
     [](const CResourceLibrary& r) {
         return r.MenuText(IDR_VIRTUAL_KEYBOARD_MENU, ID_FILE_EXPORT);
     },
     "&Export", "导出(&E)"},
    {"popup 0 of menu 128", [](const CResourceLibrary& r) { return r.PopupText(IDR_MAINFRAME, 0); },
     "&File", "文件(&F)"},
    {"popup 3 of menu 128", [](const CResourceLibrary& r) { return r.PopupText(IDR_MAINFRAME, 3); },
     "&Help", "帮助(&H)"},
    {"popup 4 of menu 133", [](const CResourceLibrary& r) { return r.PopupText(IDR_TABULAR, 4); },
     "&Window", "窗口(&W)"},
    {"Options caption", [](const CResourceLibrary& r) { return r.DialogText(IDD_OPTIONS, 0); },
     "Options", "选项"},
    {"Options hardware check",
     [](const CResourceLibrary& r) { return r.DialogText(IDD_OPTIONS, IDC_HARDWARE_CHECK); },
     "Hardware Check", "硬件检测"},
    {"Options LAN button",
     [](const CResourceLibrary& r) { return r.DialogText(IDD_OPTIONS, IDC_CONNECT_LAN); }, "LAN",
     "LAN"},
    {"Options cancel",
     [](const CResourceLibrary& r) { return r.DialogText(IDD_OPTIONS, IDCANCEL); }, "Cancel",
     "取消"},
    {"configuration timeout",
     [](const CResourceLibrary& r) { return r.String(IDS_CONFIG_TIMEOUT); }, "Over Time!",
     "接收超时!"},
    {"configuration error",
     [](const CResourceLibrary& r) { return r.String(IDS_CONFIG_RECEIVE_ERROR); },
     "Receive Config Error!", "接收的配置文件错误!"},
    {"configuration refused", [](const CResourceLibrary& r) { return r.String(IDS_CONFIG_FAILED); },
     "failing configure!", "配置失败!"},
    {"run warning", [](const CResourceLibrary& r) { return r.String(IDS_RUN_OSCILLOGRAPH); },
     "Please Run the  Oscillograph!", "请运行示波器！"},
    {"run prompt", [](const CResourceLibrary& r) { return r.String(ID_ACQUIRE_RUN); },
     "Acquire waveform data\nRun", "采集波形数据\n运行"},
    {"next page prompt", [](const CResourceLibrary& r) { return r.String(ID_PAGE_NEXT); },
     "Show the next page\nNext Page", "采集波形数据\n后一页"},
    {"read-count pane", [](const CResourceLibrary& r) { return r.String(ID_INDICATOR_READ_COUNT); },
     "Read Count", "读取计数"},
};

// Uses EXPECT, so one wrong text does not hide the others; the trace names the sample that failed.
void ExpectSamples(const CResourceLibrary& resources, bool chinese) {
    for (const TextSample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(sample.lookup(resources), chinese ? sample.chinese : sample.english);
    }
}

TEST(CResourceLibraryTest, BothLibrariesGiveTheirLanguagesTexts) {
    const struct {
        unsigned int language;
        // Language 1 selects Chinese, while 0 and 2 both select English.
        bool chinese;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        CResourceLibrary resources;
        ASSERT_TRUE(resources.Load(kAppDir, c.language));
        // Needed above all for the Chinese row: its samples would also match the built-in table,
        // so only this shows that the texts come from the library.
        EXPECT_FALSE(resources.IsFallback());
        ExpectSamples(resources, c.chinese);
    }
}

TEST(CResourceLibraryTest, FolderWithTrailingSlashLoadsToo) {
    CResourceLibrary resources;
    EXPECT_TRUE(resources.Load(kAppDir + "/", 0));
    EXPECT_EQ(resources.String(IDS_CONFIG_TIMEOUT), "Over Time!");
}

TEST(CResourceLibraryTest, BuiltInTableIsChineseBeforeAnyLoadAndAfterUnload) {
    CResourceLibrary resources;
    EXPECT_TRUE(resources.IsFallback());
    ExpectSamples(resources, true);
    // English is loaded on purpose: if Unload left the library's texts in place, the Chinese
    // samples below would fail.
    ASSERT_TRUE(resources.Load(kAppDir, 0));
    resources.Unload();
    EXPECT_TRUE(resources.IsFallback());
    ExpectSamples(resources, true);
}

// Loads a second time without Unload in between. English comes last because both the earlier
// library and the built-in table are Chinese, so English texts can only come from the second load.
TEST(CResourceLibraryTest, LoadingAgainReplacesTheLanguage) {
    CResourceLibrary resources;
    ASSERT_TRUE(resources.Load(kAppDir, 1));
    ASSERT_TRUE(resources.Load(kAppDir, 0));
    ExpectSamples(resources, false);
}

TEST(CResourceLibraryTest, MenuWithoutItsOwnCaptionUsesTheSharedOne) {
    CResourceLibrary resources;
    ASSERT_TRUE(resources.Load(kAppDir, 0));
    // The arithmetic menu gets the shared caption, with the dots; the keyboard menu has a caption
    // of its own for the same command, without them.
    EXPECT_EQ(resources.MenuText(IDR_ARITHMETIC, ID_FILE_EXPORT), "&Export...");
    EXPECT_EQ(resources.MenuText(IDR_VIRTUAL_KEYBOARD_MENU, ID_FILE_EXPORT), "&Export");
}

TEST(CResourceLibraryTest, UnknownIdsGiveEmptyTexts) {
    CResourceLibrary resources;
    ASSERT_TRUE(resources.Load(kAppDir, 0));
    EXPECT_TRUE(resources.String(1).IsEmpty());
    EXPECT_TRUE(resources.MenuText(IDR_MAINFRAME, 12345).IsEmpty());
    // The main menu's popups are numbered 0 to 3, so 4 is the first position past the end and -1
    // lies before the start.
    EXPECT_TRUE(resources.PopupText(IDR_MAINFRAME, 4).IsEmpty());
    EXPECT_TRUE(resources.PopupText(IDR_MAINFRAME, -1).IsEmpty());
    EXPECT_TRUE(resources.DialogText(IDD_OPTIONS, 4242).IsEmpty());
    // Id 0 asks for a dialog's caption, as in the Options sample, so here it is the dialog that is
    // unknown.
    EXPECT_TRUE(resources.DialogText(4242, 0).IsEmpty());
}

// Every way a library can be unusable ends on the built-in Chinese table.
TEST(CResourceLibraryTest, UnusableLibraryFallsBackToTheBuiltInTable) {
    // Each row places something different under the English library's name before English is
    // requested; the first leaves the Language folder empty.
    const struct {
        const char* name;
        void (*prepare)(const TempFolder&);
    } cases[] = {
        {"no library", [](const TempFolder&) {}},
        {"junk file",
         [](const TempFolder& folder) {
             // The temporary stream is closed at the end of the statement, so the file is complete
             // on disk before Load looks at it.
             std::ofstream(folder.LibraryPath("libKalvennEnglish.so"), std::ios::binary)
                 << "this is not a shared library\n";
         }},
        {"empty file",
         [](const TempFolder& folder) {
             std::ofstream(folder.LibraryPath("libKalvennEnglish.so"), std::ios::binary);
         }},
        {"later table version",
         [](const TempFolder& folder) {
             fs::copy_file(KALVENN_WRONG_VERSION_LIBRARY,
                           folder.LibraryPath("libKalvennEnglish.so"));
         }},
        {"table of the other language",
         [](const TempFolder& folder) {
             // A usable library under the wrong name: Load must refuse it by its contents. The
             // Chinese samples would pass even if it were accepted, so the checks on Load and
             // IsFallback() decide this case.
             fs::copy_file(kChineseLibrary, folder.LibraryPath("libKalvennEnglish.so"));
         }},
        {"folder in place of the library",
         [](const TempFolder& folder) {
             fs::create_directory(folder.LibraryPath("libKalvennEnglish.so"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row keeps one row's file from reaching the next.
        TempFolder folder;
        c.prepare(folder);
        CResourceLibrary resources;
        EXPECT_FALSE(resources.Load(folder.Path().string(), 0));
        EXPECT_TRUE(resources.IsFallback());
        ExpectSamples(resources, true);
    }
}

TEST(CResourceLibraryTest, LibraryCopiedToAnotherFolderLoadsFromThere) {
    TempFolder folder;
    // Only the library itself is copied, so it has to load without any neighbouring file from its
    // original folder.
    fs::copy_file(kEnglishLibrary, folder.LibraryPath("libKalvennEnglish.so"));
    CResourceLibrary resources;
    EXPECT_TRUE(resources.Load(folder.Path().string(), 0));
    ExpectSamples(resources, false);
}

TEST(CResourceLibraryTest, RelativeOrEmptyFolderIsNotLookedUpInTheCurrentFolder) {
    TempFolder folder;
    fs::copy_file(kEnglishLibrary, folder.LibraryPath("libKalvennEnglish.so"));
    // Declared after folder and so destroyed first: the process leaves the temporary folder before
    // it is removed.
    const CurrentFolder inside(folder.Path());
    // A loadable English library lies in the current folder's Language folder, so resolving "." or
    // "Language/.." against the current folder would find it. Load must return false and the text
    // must be the built-in Chinese one.
    for (const char* relative : {"", ".", "./", "Language/..", "../"}) {
        SCOPED_TRACE(relative);
        CResourceLibrary resources;
        EXPECT_FALSE(resources.Load(relative, 0));
        EXPECT_TRUE(resources.IsFallback());
        EXPECT_EQ(resources.String(IDS_CONFIG_TIMEOUT), "接收超时!");
    }
}

} // namespace
