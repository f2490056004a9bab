/*
 * Checks the control settings: a new group starts with the menu shown, and setters store their
 * values unchanged.
 */
#include "link/CControlSetup.h"

#include "shared/SharedState.h"
#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using CControlSetupTest = SettingsGroupTest;

TEST_F(CControlSetupTest, StartsWithTheMenuShown) {
    const CControlSetup control;
    EXPECT_EQ(control.GetDispMenu(), 1);
    EXPECT_EQ(control.GetMulWin(), 0);
    EXPECT_EQ(control.GetMenuId(), 0);
}

TEST_F(CControlSetupTest, StoresValuesRawAndTheMenuIdInTheSnapshot) {
    CControlSetup control;
    control.SetDispMenu(0);
    control.SetMulWin(1);
    control.SetMenuId(42);
    EXPECT_EQ(control.GetDispMenu(), 0);
    EXPECT_EQ(control.GetMulWin(), 1);
    EXPECT_EQ(control.GetMenuId(), 42);
    // The menu id is also read from the shared snapshot, so a private copy in the group would not
    // be enough.
    EXPECT_EQ(g_wfmParam.nMenuId, 42);
}

} // namespace
