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
    EXPECT_EQ(DefaultSuffix("*."), "");
}

} // namespace
