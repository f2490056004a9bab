#include "link/ChoiceLookup.h"

#include "tests/link/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ChoiceLookupTest : public SettingsGroupTest {};

// ChoiceList keeps the list it found for each key text: it must give the list of the text
// asked for when the text at one address changes, for a key the table lacks, and with the
// lists of each new configuration.
TEST_F(ChoiceLookupTest, ListFollowsTheKeyTextAndTheConfiguration) {
    struct Step {
        const char* key;
        int model;
    };
    const Step steps[] = {
        {"TB", kModel402},    {"TB", kModel402},      {"WINTB", kModel402},   {"NOSUCH", kModel402},
        {"WINTB", kModel102}, {"ACDEPTH", kModel202}, {"ACDEPTH", kModel402}, {"TB", kModel202},
    };
    char key[16] = {};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        SCOPED_TRACE(step.model);
        UseModel(step.model);
        std::strncpy(key, step.key, sizeof key - 1);
        const SegmentData* expected = g_UISysTable.GetUISysData(step.key);
        EXPECT_EQ(&ChoiceList(key), expected);
        EXPECT_EQ(&ChoiceList(step.key), expected);
        EXPECT_EQ(ChoiceList(key).names, expected->names);
    }
    EXPECT_TRUE(ChoiceList("NOSUCH").names.empty());
}

} // namespace
