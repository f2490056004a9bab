/*
 * Drives the acquisition settings through their setters and reads them back. Mode and stop-after
 * return unchanged, while type, average count and store depth go in as global list indexes and
 * come out as positions in the current model's list, so those tests choose a model first. An index
 * the list lacks leaves the last position standing.
 */
#include "link/CAcquireSetup.h"

#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CAcquireSetupTest : public SettingsGroupTest {
protected:
    CAcquireSetup acquire;
};

TEST_F(CAcquireSetupTest, StartsWithTheInstrumentsDefaults) {
    EXPECT_EQ(acquire.GetTypeIndex(), 0);
    EXPECT_EQ(acquire.GetMode(), 0);
    EXPECT_EQ(acquire.GetAvgIndex(), 1);
    EXPECT_EQ(acquire.GetAcqState(), 1);
    EXPECT_EQ(acquire.GetStopAfter(), 0);
    EXPECT_EQ(acquire.GetStoreDepthIndex(), 0);
}

TEST_F(CAcquireSetupTest, RawValuesAreStoredUnchanged) {
    acquire.SetMode(2);
    acquire.SetStopAfter(1);
    EXPECT_EQ(acquire.GetMode(), 2);
    EXPECT_EQ(acquire.GetStopAfter(), 1);
}

TEST_F(CAcquireSetupTest, StoreDepthIsKeptAsTheModelsListPosition) {
    // This model shows 4K, 40K and 1M: global 2 and 4 are UI 1 and 2.
    UseModel(kModel202);
    struct Case {
        int global;
        int expected;
    };
    const Case cases[] = {
        {4, 2},  {0, 0}, {2, 1}, {1, 1}, // 20K is not shown: kept
        {-1, 1},                         // not a global index: kept
        {5, 1},                          // past the global list: kept
    };
    // One object runs through the cases, so their order counts: {1, 1} passes because {2, 1} just
    // before it left position 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        acquire.SetStoreDepth(c.global);
        EXPECT_EQ(acquire.GetStoreDepthIndex(), c.expected);
    }
}

TEST_F(CAcquireSetupTest, TypeAndAverageCountAreListPositions) {
    UseModel(kModel404);
    acquire.SetType(GlobalOf("ACTYPE", 1));
    acquire.SetAvgCnt(GlobalOf("ACAVG", 5));
    EXPECT_EQ(acquire.GetTypeIndex(), 1);
    EXPECT_EQ(acquire.GetAvgIndex(), 5);

    acquire.SetType(99);
    acquire.SetAvgCnt(-3);
    EXPECT_EQ(acquire.GetTypeIndex(), 1);
    EXPECT_EQ(acquire.GetAvgIndex(), 5);
}

} // namespace
