/*
 * Checks the text conversions between Windows file dialog conventions and Qt's: filter strings,
 * initial names, default suffixes and the ending given to a saved name. The functions take and
 * return plain text, so no dialog is opened. The 0-based filter index that WindowsFilterIndex
 * returns is the one SaveNameWithEnding takes, and both count the pairs of the Windows string.
 */
#include "platform/qt/FileDialogText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileDialogTextTest, WindowsFiltersBecomeQtNameFilters) {
    struct Case {
        const char* filter;
        std::vector<std::string> expected;
    };
    // Semicolons become spaces and blanks around a pattern go. A label without a pattern
    // ("Lonely") or with only blank patterns ("Blank") yields no filter, and the closing bar is
    // optional.
    const Case cases[] = {
        {"Wfm File(*.wfm)|*.wfm|All Files(*.*)|*.*|",
         {"Wfm File(*.wfm) (*.wfm)", "All Files(*.*) (*.*)"}},
        {"Data Files(*.wfm;*.bus)|*.wfm;*.mes;*bus|全部文件(*.*)|*.*|",
         {"Data Files(*.wfm;*.bus) (*.wfm *.mes *bus)", "全部文件(*.*) (*.*)"}},
        {"Setup file(*.set)|*.set", {"Setup file(*.set) (*.set)"}},
        {"Text Files(*.txt)|*.txt; *.csv |", {"Text Files(*.txt) (*.txt *.csv)"}},
        {"A|*.a|Lonely", {"A (*.a)"}},
        {"Blank| ; |B|*.b|", {"B (*.b)"}},
        {"", {}},
        {"|||", {}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.filter);
        EXPECT_EQ(QtNameFilters(one.filter), one.expected);
    }
}

TEST(FileDialogTextTest, WildcardInitialNamesSelectNoFile) {
    EXPECT_EQ(InitialSelection("*.wfm"), "");
    EXPECT_EQ(InitialSelection("*.wfm;*.mes;*bus"), "");
    EXPECT_EQ(InitialSelection("scan?.dat"), "");
    EXPECT_EQ(InitialSelection("capture.wfm"), "capture.wfm");
    EXPECT_EQ(InitialSelection(""), "");
}

TEST(FileDialogTextTest, DefaultSuffixDropsLeadingWildcardAndDot) {
    EXPECT_EQ(DefaultSuffix("*.txt"), "txt");
    EXPECT_EQ(DefaultSuffix(".bmp"), "bmp");
    EXPECT_EQ(DefaultSuffix("bmp"), "bmp");
    EXPECT_EQ(DefaultSuffix(""), "");
    // Nothing is left once the wildcard and the dot are gone.
    EXPECT_EQ(DefaultSuffix("*."), "");
}

TEST(FileDialogTextTest, FilterIndicesAndEndings) {
    const char* filter =
        "Text Files(*.txt)|*.txt|Blank| |CSV Files(*.csv)|*.csv|All Files(*.*)|*.*|";
    // The index counts the Blank pair although Qt is offered no filter for it: Text is 0, Blank 1,
    // CSV 2. Counting in Qt's list would give 1.
    EXPECT_EQ(WindowsFilterIndex(filter, "CSV Files(*.csv) (*.csv)"), 2);
    EXPECT_EQ(WindowsFilterIndex(filter, "All Files(*.*) (*.*)"), 3);
    EXPECT_EQ(WindowsFilterIndex(filter, "CSV Files(*.csv)"), 2);
    EXPECT_EQ(WindowsFilterIndex(filter, "Blank"), -1);
    EXPECT_EQ(WindowsFilterIndex(filter, "Other (*.o)"), -1);

    // A dot in a folder name or at the start of the file name begins no ending.
    EXPECT_EQ(NameEnding("/a/b.c/name"), "");
    EXPECT_EQ(NameEnding("/a/name.CSV"), ".CSV");
    EXPECT_EQ(NameEnding("/a/.hidden"), "");
    EXPECT_EQ(NameEnding("name.tar.gz"), ".gz");

    EXPECT_EQ(SaveNameWithEnding("/a/n", filter, 2, "*.txt"), "/a/n.csv");
    // The pattern *.* names no ending, so the default applies; the blank pair at index 1 falls
    // back in the same way.
    EXPECT_EQ(SaveNameWithEnding("/a/n", filter, 3, "*.txt"), "/a/n.txt");
    EXPECT_EQ(SaveNameWithEnding("/a/n", filter, 1, "*.txt"), "/a/n.txt");
    // The first of several patterns supplies the ending.
    EXPECT_EQ(SaveNameWithEnding("/a/n", "Data(*.wfm;*.mes)|*.wfm;*.mes|", 0, ".x"), "/a/n.wfm");
    // *bus has no dot and so gives no ending; the default is used, with or without its own dot.
    EXPECT_EQ(SaveNameWithEnding("/a/n", "Any|*bus|", 0, "bmp"), "/a/n.bmp");
    EXPECT_EQ(SaveNameWithEnding("/a/n.dat", filter, 2, "*.txt"), "/a/n.dat");
    // An empty default turns the adding of endings off, even though the chosen filter has .csv.
    EXPECT_EQ(SaveNameWithEnding("/a/n", filter, 2, ""), "/a/n");
}

} // namespace
