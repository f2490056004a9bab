/*
 * Opens a window for each analysis kind, renders its icon to a 32-pixel image and compares that
 * with the program's icon and the images gathered so far.
 */
#include "analysis/frame/AnalysisKind.h"
#include "app/AnalysisKinds.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"

#include <QApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kIconSize = 32; // pixels

QImage Image(const QIcon& icon) {
    return icon.pixmap(kIconSize, kIconSize).toImage();
}

using AnalysisFrameIconTest = CAnalysisWindowTest;

TEST_F(AnalysisFrameIconTest, EachKindsFrameShowsAPictureOfItsOwn) {
    const QImage programIcon = Image(QApplication::windowIcon());
    std::vector<QImage> seen;
    for (const AnalysisKind* kind : AnalysisWindowKinds()) {
        SCOPED_TRACE(kind->docName);
        const std::unique_ptr<QWidget> window = Open(*kind);
        ASSERT_NE(window, nullptr);
        const QIcon icon = window->windowIcon();
        ASSERT_FALSE(icon.isNull());
        const QImage image = Image(icon);
        // A widget without an icon of its own reports the application's, so the null check alone
        // would miss it.
        EXPECT_NE(image, programIcon);
        for (const QImage& other : seen) {
            EXPECT_NE(image, other);
        }
        seen.push_back(image);
    }
    // An empty kind list would pass the loop unchecked.
    EXPECT_EQ(seen.size(), 5U);
}

} // namespace
