/*
 * Checks the dialog layout and event helpers against a fake window service that records resizes
 * and counts pumps. The fixture holds ten rectangles that LayOut passes to DlgLayOut to be filled
 * and ExpectLayout then compares. Each test installs the service itself, which lets the cases
 * without one be tried as well.
 */
#include "shared/DialogHelpers.h"

#include "platform/CWindowService.h"

#include <gtest/gtest.h>

#include <vector>

// The window toolkit's dialog is only declared where the library uses it.
class CDialog {};

namespace {

// Records what the library asks of the window system.
class FakeWindowService : public CWindowService {
public:
    struct Resize {
        // Kept only to compare identity.
        CDialog* dialog;
        int width;
        int height;
    };

    void PumpMessages() override { ++pumps; }
    void ResizeDialog(CDialog& dialog, int width, int height) override {
        resizes.push_back({&dialog, width, height});
    }

    int pumps = 0;
    std::vector<Resize> resizes;
};

class DialogHelpersTest : public ::testing::Test {
protected:
    // The service is a member of the fixture, so it is uninstalled before it is destroyed and the
    // next test starts with none.
    void TearDown() override { CWindowService::Install(nullptr); }

    void LayOut(CDialog* dialog) {
        DlgLayOut(dialog, rects[0], rects[1], rects[2], rects[3], rects[4], rects[5], rects[6],
                  rects[7], rects[8], rects[9]);
    }

    void ExpectLayout() const {
        // Given as left, top, right, bottom inside the 400 by 200 dialog. The fifth to seventh
        // stand side by side, each 80 wide: 130 to 210, 210 to 290, 290 to 370.
        const CRect expected[] = {
            {10, 10, 380, 130},   {75, 50, 325, 150},   {50, 50, 350, 75},    {150, 90, 250, 115},
            {130, 135, 210, 160}, {210, 135, 290, 160}, {290, 135, 370, 160}, {50, 25, 150, 45},
            {200, 25, 300, 45},   {350, 50, 370, 75},
        };
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "rectangle " << i + 1);
            EXPECT_EQ(rects[i], expected[i]);
        }
    }

    CDialog dialog;
    CRect rects[10];
    FakeWindowService service;
};

TEST_F(DialogHelpersTest, LayOutResizesDialogAndSetsRectangles) {
    CWindowService::Install(&service);
    LayOut(&dialog);
    ASSERT_EQ(service.resizes.size(), 1u);
    EXPECT_EQ(service.resizes[0].dialog, &dialog);
    EXPECT_EQ(service.resizes[0].width, 400);
    EXPECT_EQ(service.resizes[0].height, 200);
    EXPECT_EQ(service.pumps, 0);
    ExpectLayout();
}

TEST_F(DialogHelpersTest, LayOutWithoutDialogOrServiceStillSetsRectangles) {
    CWindowService::Install(&service);
    // Without a dialog there is nothing to resize, but the rectangles are still computed.
    LayOut(nullptr);
    EXPECT_TRUE(service.resizes.empty());
    ExpectLayout();

    CWindowService::Install(nullptr);
    // The rectangles are already right from the first call, so one is spoiled to show that the
    // second call writes it again.
    rects[3] = CRect(1, 2, 3, 4);
    LayOut(&dialog);
    EXPECT_TRUE(service.resizes.empty());
    ExpectLayout();
}

TEST_F(DialogHelpersTest, DoEventPumpsInstalledService) {
    DoEvent(); // nothing installed: nothing happens
    CWindowService::Install(&service);
    DoEvent();
    DoEvent();
    // Only the two calls made after the installation count.
    EXPECT_EQ(service.pumps, 2);
    EXPECT_TRUE(service.resizes.empty());
}

} // namespace
