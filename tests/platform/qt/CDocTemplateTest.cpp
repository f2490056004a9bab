// A kind of analysis window: its names, the factory that makes its windows from a path
// (empty for a new one) and the files its living windows were opened from.
#include "platform/qt/CDocTemplate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(CDocTemplateTest, FactoryMakesWindowsAndOpenFilesAreFoundWhileTheirWindowsLive) {
    std::vector<std::string> paths;
    // The lambda keeps a reference to paths, so paths is declared first and outlives the template.
    // It logs the path of each call, which later shows that the factory got "" for the empty
    // window and the full name for the file.
    CDocTemplate docTemplate(134, "YTSheet", ".wfm", [&](const CString& path) {
        paths.push_back(path.str());
        return std::make_unique<QWidget>();
    });
    EXPECT_EQ(docTemplate.GetResourceId(), 134);
    EXPECT_EQ(docTemplate.GetDocName(), "YTSheet");
    EXPECT_EQ(docTemplate.GetFileExtension(), ".wfm");

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.path().toStdString() + "/a.wfm";
    std::ofstream(file) << "x";

    const std::unique_ptr<QWidget> empty = docTemplate.OpenDocumentFile(CString());
    ASSERT_NE(empty, nullptr);
    // A window opened from an empty path has no file to be found by, so even the same empty path
    // gives null while that window lives.
    EXPECT_EQ(docTemplate.FindOpenWindow(CString()), nullptr);

    std::unique_ptr<QWidget> opened = docTemplate.OpenDocumentFile(file.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(paths, (std::vector<std::string>{"", file}));
    EXPECT_EQ(docTemplate.FindOpenWindow(file.c_str()), opened.get());
    // The same file named another way.
    const std::string indirect = folder.path().toStdString() + "/./a.wfm";
    EXPECT_EQ(docTemplate.FindOpenWindow(indirect.c_str()), opened.get());
    EXPECT_EQ(docTemplate.FindOpenWindow((folder.path().toStdString() + "/b.wfm").c_str()),
              nullptr);

    // The caller owns the window, and destroying it is enough: no call tells the template, yet the
    // next lookup gives null.
    opened.reset();
    EXPECT_EQ(docTemplate.FindOpenWindow(file.c_str()), nullptr);
}

TEST(CDocTemplateTest, FactoryThatFailsOpensNothing) {
    CDocTemplate docTemplate(133, "WaveformTabular", ".dat",
                             [](const CString&) { return std::unique_ptr<QWidget>(); });
    // The null from the factory is passed back, and nothing is left to be found under that path.
    EXPECT_EQ(docTemplate.OpenDocumentFile("/tmp/none.dat"), nullptr);
    EXPECT_EQ(docTemplate.FindOpenWindow("/tmp/none.dat"), nullptr);
}

} // namespace
