#include "display/SheetPrintLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetPrintLayoutTest, PrintedSceneHasTheBorderAroundTheScreen) {
    EXPECT_EQ(PrintSceneSize(5), (SheetSize{560, 460}));
    EXPECT_EQ(PrintSceneSize(1), (SheetSize{160, 140}));
    EXPECT_EQ(PrintSceneSize(36), (SheetSize{3660, 2940}));
}

TEST(SheetPrintLayoutTest, PageGridGrowsWithTheZoomAndTheResolution) {
    const struct {
        float zoom;
        int ratio;
        int horzRes;
        int vertRes;
        SheetPageGrid grid;
    } cases[] = {
        // 600 pixels per inch against a 96-pixel screen, a letter page.
        {5, 6, 4800, 6600, {1, 1}},
        {36, 6, 4800, 6600, {5, 3}},
        {20, 6, 4800, 6600, {3, 2}},
        // A printer of the screen's resolution.
        {36, 1, 4800, 6600, {1, 1}},
        // A printer coarser than the screen counts as ratio 0: one page.
        {36, 0, 4800, 6600, {1, 1}},
        // No printable area.
        {5, 6, 0, 0, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " x" << c.ratio);
        EXPECT_EQ(PrintPageGrid(c.zoom, c.ratio, c.ratio, c.horzRes, c.vertRes), c.grid);
    }
}

TEST(SheetPrintLayoutTest, PagesStepThroughTheSceneRowByRow) {
    const CPoint topLeft(491, 491);
    EXPECT_EQ(PageSceneOrigin(1, 2, topLeft, 4800, 6600), CPoint(491, 491));
    EXPECT_EQ(PageSceneOrigin(2, 2, topLeft, 4800, 6600), CPoint(491 - 4800, 491));
    // Page 3 of a grid two pages across: one page height up, not sideways.
    EXPECT_EQ(PageSceneOrigin(3, 2, topLeft, 4800, 6600), CPoint(491, 491 - 6600));
    EXPECT_EQ(PageSceneOrigin(4, 2, topLeft, 4800, 6600), CPoint(491 - 4800, 491 - 6600));
    // A grid of no columns counts as one.
    EXPECT_EQ(PageSceneOrigin(2, 0, topLeft, 4800, 6600), CPoint(491, 491 - 6600));
}

TEST(SheetPrintLayoutTest, MarginsAreTakenFromThePaperEdge) {
    // A letter page at 600 pixels per inch with 100 unprintable pixels on each side.
    const PrinterPage page{600, 600, 100, 100, 5100, 6600};
    CRect rect(0, 0, 4900, 6400);
    const PageEdges edges = ApplyPrintMargins(page, rect, {250, 250, 250, 250});
    EXPECT_EQ(edges, (PageEdges{42, 42, 43, 43}));
    // 25 mm from each paper edge, counted from the printable area's corner.
    EXPECT_EQ(rect, CRect(491, 491, 4410, 5910));
}

TEST(SheetPrintLayoutTest, MarginsNarrowerThanTheUnprintableEdgeAreWidened) {
    // One inch unprintable on the left and at the top.
    const PrinterPage page{600, 600, 600, 600, 5100, 6600};
    CRect rect(0, 0, 4400, 5900);
    const PageEdges edges = ApplyPrintMargins(page, rect, {100, 100, 100, 100});
    EXPECT_EQ(edges.left, 254);
    EXPECT_EQ(edges.top, 254);
    // Left and top at the printable area's edge; right and bottom 10 mm from the paper.
    EXPECT_EQ(rect, CRect(0, 0, 4264, 5764));
}

TEST(SheetPrintLayoutTest, TheTopEdgeDependsOnlyOnTheUnprintableTopEdge) {
    CRect narrow(0, 0, 4900, 6400);
    CRect wide(0, 0, 4000, 5000);
    const PageEdges a = ApplyPrintMargins({600, 600, 100, 100, 5100, 6600}, narrow, {});
    const PageEdges b = ApplyPrintMargins({600, 600, 50, 100, 5100, 6600}, wide, {});
    EXPECT_EQ(a.top, b.top);
}

TEST(SheetPrintLayoutTest, WithoutAResolutionNothingChanges) {
    CRect rect(0, 0, 100, 100);
    EXPECT_EQ(ApplyPrintMargins({0, 600, 10, 10, 200, 200}, rect, {250, 250, 250, 250}),
              PageEdges{});
    EXPECT_EQ(rect, CRect(0, 0, 100, 100));
}

} // namespace
