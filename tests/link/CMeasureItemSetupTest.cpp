/*
 * Checks that the measurement setters turn a global list value into a position of the selected
 * model's list, and that values the list lacks change nothing.
 */
#include "link/CMeasureItemSetup.h"

#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CMeasureItemSetupTest : public SettingsGroupTest {
protected:
    CMeasureItemSetup item;
};

TEST_F(CMeasureItemSetupTest, SourceAndItemAreListPositions) {
    UseModel(kModel304);
    EXPECT_EQ(item.GetSrcIndex(), 0);
    EXPECT_EQ(item.GetItemIndex(), 0);

    item.SetItemSrc(GlobalOf("MSSRC", 1));
    item.SetItem(GlobalOf("MSITEM", 4));
    EXPECT_EQ(item.GetSrcIndex(), 1);
    EXPECT_EQ(item.GetItemIndex(), 4);
}

TEST_F(CMeasureItemSetupTest, ValuesTheListsLackKeepThePositions) {
    UseModel(kModel304);
    item.SetItemSrc(GlobalOf("MSSRC", 1));
    item.SetItem(GlobalOf("MSITEM", 4));
    // Starting from 1 and 4 instead of the initial 0 shows that a refused value leaves the
    // position alone rather than resetting it.
    for (const int global : {-1, 200}) {
        SCOPED_TRACE(global);
        item.SetItemSrc(global);
        item.SetItem(global);
        EXPECT_EQ(item.GetSrcIndex(), 1);
        EXPECT_EQ(item.GetItemIndex(), 4);
    }
}

} // namespace
