/*
 * Checks where display settings end up: plain values stay in the object as given, the format goes
 * into the shared g_wfmParam, and persistence is turned from a global list index into a position
 * in the current model's list.
 */
#include "link/CDisplaySetup.h"

#include "shared/SharedState.h"
#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CDisplaySetupTest : public SettingsGroupTest {
protected:
    CDisplaySetup display;
};

TEST_F(CDisplaySetupTest, StartsAtZero) {
    EXPECT_EQ(display.GetPersistIndex(), 0);
    EXPECT_EQ(display.GetMode(), 0);
    EXPECT_EQ(display.GetContrast(), 0);
    EXPECT_EQ(display.GetGridKind(), 0);
    EXPECT_EQ(display.GetGridBright(), 0);
    EXPECT_EQ(display.GetMaxContrast(), 0);
    EXPECT_EQ(display.GetMaxGridBright(), 0);
    EXPECT_EQ(display.GetFormat(), 0);
}

TEST_F(CDisplaySetupTest, FormatIsSharedThroughTheSnapshot) {
    // The second object exists before the format is set, so it can only see the value by reading
    // the shared snapshot.
    CDisplaySetup other;
    display.SetFormat(1);
    EXPECT_EQ(g_wfmParam.nDisplayFormat, 1);
    EXPECT_EQ(display.GetFormat(), 1);
    EXPECT_EQ(other.GetFormat(), 1);
}

TEST_F(CDisplaySetupTest, RawValuesAreStoredUnchanged) {
    struct Case {
        const char* name;
        void (CDisplaySetup::*set)(int);
        int (CDisplaySetup::*get)() const;
    };
    // Setter and getter pairs as member pointers, so each setting goes through the same values. -1
    // coming back unchanged shows that these setters do no range check.
    const Case cases[] = {
        {"mode", &CDisplaySetup::SetMode, &CDisplaySetup::GetMode},
        {"contrast", &CDisplaySetup::SetContrast, &CDisplaySetup::GetContrast},
        {"grid kind", &CDisplaySetup::SetGridKind, &CDisplaySetup::GetGridKind},
        {"grid bright", &CDisplaySetup::SetGridBright, &CDisplaySetup::GetGridBright},
        {"max contrast", &CDisplaySetup::SetMaxContrast, &CDisplaySetup::GetMaxContrast},
        {"max grid bright", &CDisplaySetup::SetMaxGridBright, &CDisplaySetup::GetMaxGridBright},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int value : {7, -1, 255}) {
            (display.*c.set)(value);
            EXPECT_EQ((display.*c.get)(), value);
        }
    }
}

TEST_F(CDisplaySetupTest, PersistenceIsKeptAsTheModelsListPosition) {
    // This model shows AUTO, 0.2s, 0.5s, 1s, 2s, 5s, INF of the global list.
    UseModel(kModel102);
    const int globalOfThird = GlobalOf("PERSIST", 3);
    // If both numbers were equal, a setter that skipped the conversion would pass unnoticed.
    ASSERT_NE(globalOfThird, 3);
    display.SetPersist(globalOfThird);
    EXPECT_EQ(display.GetPersistIndex(), 3);

    struct Case {
        int global;
        int expected;
    };
    // AUTO is 0 in both lists. Each step expects a position other than the one before it, so a
    // call that changed nothing would fail.
    const Case cases[] = {{0, 0}, {GlobalOf("PERSIST", 6), 6}, {GlobalOf("PERSIST", 1), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.global);
        display.SetPersist(c.global);
        EXPECT_EQ(display.GetPersistIndex(), c.expected);
    }
}

TEST_F(CDisplaySetupTest, PersistenceTheListLacksKeepsThePosition) {
    UseModel(kModel102);
    // Position 4 is 2s on this model. It has to survive each index that the model's list does not
    // contain.
    display.SetPersist(GlobalOf("PERSIST", 4));
    for (const int global : {1, -1, 20, 1000}) { // 0.1s is not shown by this model
        SCOPED_TRACE(global);
        display.SetPersist(global);
        EXPECT_EQ(display.GetPersistIndex(), 4);
    }
}

} // namespace
