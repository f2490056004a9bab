/*
 * Checks CUI_Sys_table, which holds the named choice lists of the user interface, one SegmentData
 * for each key. ConfigueParam fills the lists for a model and a language, picking entries from the
 * full lists that GlobalNames returns. A UI index counts the entries a model shows, a global index
 * counts those of the full list, and GetUIIndex and GetGlobeIndex translate between the two. Many
 * tests run through ForEachConfiguration, so their rules must hold for every model that can be
 * configured. Others tie the names to the calculators that turn them into numbers.
 */
#include "libs/halvenor/CUI_Sys_table.h"

#include "platform/CString.h"
#include "shared/StepCalculators.h"
#include "shared/TextTables.h"
#include "shared/UnitText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The list keys the program asks for.
const char* const kListKeys[] = {
    "ACAVG",     "ACDEPTH",    "ACTYPE", "FFTFACTOR",  "FFTWIN", "MSITEM", "MSSRC",
    "MTMODE",    "PERSIST",    "PROBE",  "SWAPTGTYPE", "TB",     "TGCOUP", "TGOVERTSRC",
    "TGPLUESRC", "TGSLOPESRC", "TGSRC",  "TGSTATE",    "TGSYN",  "TGTYPE", "TGVIDEOSRC",
    "TGWHEN",    "VBASE",      "VCOUP",  "WINTB",
};

// Source lists of single trigger types. They must number their entries as TGSRC does, which
// TypeSourceListsShareTheTriggerSourceNumbers checks.
const char* const kTypeSourceKeys[] = {"TGVIDEOSRC", "TGPLUESRC", "TGSLOPESRC", "TGOVERTSRC"};

// 0 selects the English names and 1 the Chinese ones; any other number reads as English.
constexpr unsigned int kLanguages[] = {0, 1};

// This model stands in g_Machinetype, but ConfigueParam refuses it, so loops over the models must
// treat it apart.
const std::string kUnconfiguredModel = "Roroz-502";

// The list is derived from g_Machinetype, so a model added there is covered by every test that
// uses ForEachConfiguration.
std::vector<std::string> ConfiguredModels() {
    std::vector<std::string> models;
    for (const CString& model : g_Machinetype) {
        if (model.str() != kUnconfiguredModel) {
            models.push_back(model.str());
        }
    }
    return models;
}

// Configures table for model; true when the table took it.
bool Configure(CUI_Sys_table& table, std::string model, unsigned int language) {
    // model is a copy, so data() gives a writable, zero-terminated buffer and the caller's string
    // stays out of reach of the call.
    return table.ConfigueParam(model.data(), language) != 0;
}

// Runs check on a table configured for every configured model in both languages.
void ForEachConfiguration(
    const std::function<void(CUI_Sys_table&, const std::string&, unsigned int)>& check) {
    for (const std::string& model : ConfiguredModels()) {
        for (unsigned int language : kLanguages) {
            SCOPED_TRACE(testing::Message() << model << ", language " << language);
            // Every configuration starts from an empty table, so a list that ConfigueParam forgets
            // to fill stays empty and is noticed.
            CUI_Sys_table table;
            // A refusal here ends the helper and skips the remaining configurations, while an
            // ASSERT that fails inside check ends only that one call.
            ASSERT_TRUE(Configure(table, model, language));
            check(table, model, language);
        }
    }
}

Names FirstOf(const Names& names, std::size_t count) {
    // count must not exceed names.size(), or the second iterator would lie beyond the end.
    return Names(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(CUISysTableTest, ConfiguresEveryModelButRoroz502) {
    for (const CString& model : g_Machinetype) {
        SCOPED_TRACE(model.str());
        const bool expected = model.str() != kUnconfiguredModel;
        // KnowsModel needs no table and must agree with what ConfigueParam then does, so a caller
        // can ask before configuring.
        EXPECT_EQ(CUI_Sys_table::KnowsModel(model.str()), expected);
        CUI_Sys_table table;
        EXPECT_EQ(Configure(table, model.str(), 0), expected);
        EXPECT_EQ(table.ConfiguredModel(), expected ? model.str() : "");
    }
}

TEST(CUISysTableTest, RefusedConfigurationKeepsTheLoadedLists) {
    CUI_Sys_table table;
    ASSERT_TRUE(Configure(table, "Roroz-102", 1));
    const SegmentData* timeDiv = table.GetUISysData("TB");
    // This is a copy on purpose: timeDiv points into the table, so comparing its names with
    // themselves would hide a change.
    const Names loaded = timeDiv->names;
    ASSERT_FALSE(loaded.empty());

    // Model names match whole and exactly: a lower-case letter, a trailing blank or just the first
    // part of a known name is refused.
    const char* const refused[] = {"Roroz-502", "roroz-102", "Roroz-102 ", "", "Roroz-1"};
    for (const char* model : refused) {
        SCOPED_TRACE(model);
        EXPECT_FALSE(Configure(table, model, 0));
        EXPECT_EQ(table.ConfiguredModel(), "Roroz-102");
        // The pointer is compared as well as the names, since a refused call must not move the
        // list that callers may be holding.
        EXPECT_EQ(table.GetUISysData("TB"), timeDiv);
        EXPECT_EQ(timeDiv->names, loaded);
    }
    EXPECT_EQ(table.ConfigueParam(nullptr, 0), 0);
    EXPECT_EQ(timeDiv->names, loaded);
}

TEST(CUISysTableTest, EveryKeyGivesAListBeforeAndAfterConfiguration) {
    CUI_Sys_table table;
    EXPECT_EQ(table.ConfiguredModel(), "");
    for (const char* key : kListKeys) {
        SCOPED_TRACE(key);
        const SegmentData* list = table.GetUISysData(key);
        // A table that was never configured still gives a list for each key, just an empty one, so
        // callers can read it without a null check.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count, 0);
        EXPECT_TRUE(list->names.empty());
        EXPECT_FALSE(CUI_Sys_table::GlobalNames(key, 0).empty());
    }
    // Keys are compared exactly, so "tb" and "TB " are not TB. An unknown key also gives an empty
    // list instead of null.
    const char* const unknown[] = {"", "NOSUCH", "tb", "TB "};
    for (const char* key : unknown) {
        SCOPED_TRACE(key);
        // The table is configured so that the empty result comes from the key and not from a table
        // without content.
        ASSERT_TRUE(Configure(table, "Roroz-204", 0));
        const SegmentData* list = table.GetUISysData(key);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count, 0);
        EXPECT_TRUE(list->names.empty());
        EXPECT_TRUE(CUI_Sys_table::GlobalNames(key, 0).empty());
    }
}

TEST(CUISysTableTest, EveryListIsFilledFromItsGlobalList) {
    ForEachConfiguration([](CUI_Sys_table& table, const std::string&, unsigned int language) {
        for (const char* key : kListKeys) {
            SCOPED_TRACE(key);
            const SegmentData* list = table.GetUISysData(key);
            const Names global = CUI_Sys_table::GlobalNames(key, language);
            EXPECT_EQ(list->key, key);
            EXPECT_GT(list->count, 0);
            // names and globalIndexes run in parallel and count must equal the length of both,
            // because the loop below uses one position for the two vectors.
            ASSERT_EQ(list->names.size(), static_cast<std::size_t>(list->count));
            ASSERT_EQ(list->globalIndexes.size(), list->names.size());
            for (std::size_t ui = 0; ui < list->names.size(); ++ui) {
                const int globalIndex = list->globalIndexes[ui];
                // Both bounds are asserted before the index is used, since a bad one would read
                // outside the global list.
                ASSERT_GE(globalIndex, 0);
                ASSERT_LT(static_cast<std::size_t>(globalIndex), global.size());
                EXPECT_EQ(list->names[ui], global[static_cast<std::size_t>(globalIndex)]);
                EXPECT_FALSE(list->names[ui].empty());
            }
        }
    });
}

TEST(CUISysTableTest, GlobalAndUiIndexesTranslateBothWays) {
    ForEachConfiguration([](CUI_Sys_table& table, const std::string&, unsigned int language) {
        for (const char* key : kListKeys) {
            SCOPED_TRACE(key);
            const SegmentData& list = *table.GetUISysData(key);
            const int globalCount =
                static_cast<int>(CUI_Sys_table::GlobalNames(key, language).size());
            int held = 0;
            // The loop goes one step past each end, so -1 and globalCount are tried too and must
            // not be found. For ACDEPTH of Roroz-204, g runs from -1 to 5 and is found at 0, 2 and
            // 4.
            for (int g = -1; g <= globalCount; ++g) {
                const int ui = table.GetUIIndex(g, list);
                if (ui != -1) {
                    ++held;
                    EXPECT_EQ(table.GetGlobeIndex(ui, list), g) << "global " << g;
                }
            }
            // Equality proves that each entry has a global index of its own within the full list:
            // a repeated index would be found once but counted twice.
            EXPECT_EQ(held, list.count);
            for (int ui = 0; ui < list.count; ++ui) {
                EXPECT_EQ(table.GetUIIndex(table.GetGlobeIndex(ui, list), list), ui);
            }
            EXPECT_EQ(table.GetGlobeIndex(-1, list), -1);
            EXPECT_EQ(table.GetGlobeIndex(list.count, list), -1);
        }
    });
}

TEST(CUISysTableTest, TranslationUsesOnlyPositionsTheListHoldsInFull) {
    SegmentData list;
    // The three sizes disagree deliberately: 2 names, 3 global indexes and a count of 5. Only the
    // smallest one is usable, so positions 0 and 1 are held, and with a count of 1 only position
    // 0.
    list.names = {"a", "b"};
    list.count = 5;
    list.globalIndexes = {7, 3, 9};
    struct Case {
        int count;
        int ui;
        int global;
    };
    const Case cases[] = {
        {5, 0, 7},   // inside every part of the list
        {5, 1, 3},   //
        {5, 2, -1},  // a global index without a name
        {1, 1, -1},  // beyond count
        {-1, 0, -1}, // a negative count holds nothing
    };
    CUI_Sys_table table;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", ui " << c.ui);
        list.count = c.count;
        EXPECT_EQ(table.GetGlobeIndex(c.ui, list), c.global);
        // The way back is checked only for accepted positions, because -1 is not a global index to
        // look up.
        if (c.global != -1) {
            EXPECT_EQ(table.GetUIIndex(c.global, list), c.ui);
        }
    }
    // The last case left a count of -1, which would make the two lookups below fail for the wrong
    // reason.
    list.count = 5;
    // 9 is in globalIndexes but its position has no name, so it counts as absent, just like 4,
    // which is not there at all.
    EXPECT_EQ(table.GetUIIndex(9, list), -1);
    EXPECT_EQ(table.GetUIIndex(4, list), -1);
}

TEST(CUISysTableTest, VoltsPerDivNamesAreTheVoltageSteps) {
    const Names expected = {"2mV",   "5mV",   "10mV", "20mV", "50mV", "100mV",
                            "200mV", "500mV", "1V",   "2V",   "5V",   "10V"};
    for (unsigned int language : kLanguages) {
        EXPECT_EQ(CUI_Sys_table::GlobalNames("VBASE", language), expected);
    }
    int allTwelve = 0;
    int upTo5V = 0;
    ForEachConfiguration([&](CUI_Sys_table& table, const std::string&, unsigned int) {
        const SegmentData& list = *table.GetUISysData("VBASE");
        // A model shows all twelve steps or leaves out just the last one, "10V".
        ASSERT_TRUE(list.count == 12 || list.count == 11);
        EXPECT_EQ(list.names, FirstOf(expected, list.names.size()));
        for (std::size_t ui = 0; ui < list.names.size(); ++ui) {
            SCOPED_TRACE(list.names[ui]);
            // Steps count from 1 and positions from 0, so "2mV" at position 0 is step 1. This
            // works only because the shown names are an unbroken start of the full list; a gap
            // would shift every later step.
            const int step = static_cast<int>(ui) + 1;
            // The name and the step number are two routes to the same voltage, and they must agree
            // exactly. The factor 1000 brings the calculator's result to the scale of the parsed
            // name.
            EXPECT_EQ(Assstring(CString(list.names[ui]), 0, 1), CalcVoltBase(step, 1) * 1000);
            EXPECT_EQ(Assstring(CString(list.names[ui]), 0, 10), CalcVoltBase(step, 10) * 1000);
        }
        if (list.count == 12) {
            ++allTwelve;
        } else {
            ++upTo5V;
        }
    });
    // Both kinds of model must occur, or one branch above would go untested. The counters count
    // configurations, so a model adds one for each language.
    EXPECT_GT(upTo5V, 0);
    EXPECT_GT(allTwelve, upTo5V);
}

TEST(CUISysTableTest, TimePerDivNamesAreTheTimeSteps) {
    for (unsigned int language : kLanguages) {
        const Names global = CUI_Sys_table::GlobalNames("TB", language);
        ASSERT_EQ(global.size(), 31u);
        EXPECT_EQ(CUI_Sys_table::GlobalNames("WINTB", language), global);
        EXPECT_EQ(global.front(), "4ns");
        EXPECT_EQ(global[8], "2us");
        EXPECT_EQ(global.back(), "40s");
        for (std::size_t i = 0; i < global.size(); ++i) {
            SCOPED_TRACE(global[i]);
            // As with the voltages, the step is the position plus one: "2us" at index 8 must equal
            // the time of step 9.
            EXPECT_EQ(Assstring(CString(global[i]), 1, 1), CalcTimeBase(static_cast<int>(i) + 1));
        }
    }
    bool someEndEarly = false;
    ForEachConfiguration([&](CUI_Sys_table& table, const std::string&, unsigned int language) {
        const Names global = CUI_Sys_table::GlobalNames("TB", language);
        const SegmentData& main = *table.GetUISysData("TB");
        const SegmentData& window = *table.GetUISysData("WINTB");
        EXPECT_EQ(main.names, FirstOf(global, main.names.size()));
        // The window list may be shorter than the main one but must begin with the same names, so
        // a position means the same time in both. The size check comes first because FirstOf may
        // not be asked for more names than there are.
        ASSERT_LE(window.names.size(), main.names.size());
        EXPECT_EQ(window.names, FirstOf(main.names, window.names.size()));
        someEndEarly = someEndEarly || main.names.size() < global.size();
    });
    // Makes sure that the prefix check met at least one shortened list; Roroz-102, for one, shows
    // 30 of the 31 names.
    EXPECT_TRUE(someEndEarly);
}

TEST(CUISysTableTest, StoreDepthNamesAreDepths) {
    const Names expected = {"4K", "20K", "40K", "512K", "1M"};
    // The last two depths are not what their names say: "512K" stands for 400000 and "1M" for
    // 800000.
    const int depths[] = {4000, 20000, 40000, 400000, 800000};
    for (unsigned int language : kLanguages) {
        const Names global = CUI_Sys_table::GlobalNames("ACDEPTH", language);
        ASSERT_EQ(global, expected);
        for (std::size_t i = 0; i < global.size(); ++i) {
            EXPECT_EQ(Ass_Depthstring(CString(global[i])), depths[i]);
        }
    }
    ForEachConfiguration([](CUI_Sys_table& table, const std::string&, unsigned int) {
        const SegmentData& list = *table.GetUISysData("ACDEPTH");
        EXPECT_EQ(list.names.front(), "4K");
        for (const std::string& name : list.names) {
            EXPECT_GT(Ass_Depthstring(CString(name)), 0) << name;
        }
    });

    // A model that shows some of the depths: UI and global indexes differ.
    CUI_Sys_table table;
    ASSERT_TRUE(Configure(table, "Roroz-204", 0));
    const SegmentData& list = *table.GetUISysData("ACDEPTH");
    // The shown names have global indexes 0, 2 and 4. So global 4 is UI position 2, UI position 1
    // is global 2, and global 1, "20K", is not shown and gives -1.
    EXPECT_EQ(list.names, (Names{"4K", "40K", "1M"}));
    EXPECT_EQ(table.GetUIIndex(4, list), 2);
    EXPECT_EQ(table.GetGlobeIndex(1, list), 2);
    EXPECT_EQ(table.GetUIIndex(1, list), -1);
}

TEST(CUISysTableTest, RunStatesHoldTheTextsTheProgramCompares) {
    ForEachConfiguration([](CUI_Sys_table& table, const std::string&, unsigned int) {
        const Names& names = table.GetUISysData("TGSTATE")->names;
        for (const char* state : {"STOP", "Ready", "Armed", "Astop", "Scan"}) {
            // Each text must occur exactly once and with this spelling, because a comparison by
            // text is case-sensitive and a second copy would make its position ambiguous.
            EXPECT_EQ(std::count(names.begin(), names.end(), state), 1) << state;
        }
        // The two stopped states sit at positions 0 and 5.
        ASSERT_GT(names.size(), 5u);
        EXPECT_EQ(names[0], "STOP");
        EXPECT_EQ(names[5], "Astop");
    });
}

TEST(CUISysTableTest, PositionsWithAMeaningOfTheirOwnAreTheSameInEveryModel) {
    struct Case {
        const char* key;
        Names firstNames; // the names of UI positions 0, 1, ...
    };
    const Case cases[] = {
        {"PROBE", {"1X", "10X", "100X", "1000X"}},
        {"TGSRC", {"CH1", "CH2", "EXT", "EXT/5"}},
        {"MTMODE", {"CH1+CH2", "CH1-CH2", "CH2-CH1", "FFT"}},
        {"FFTWIN", {"Hanning", "Flattop", "Rectangular"}},
        {"FFTFACTOR", {"x1", "x2", "x5", "x10"}},
    };
    ForEachConfiguration([&](CUI_Sys_table& table, const std::string&, unsigned int) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            const SegmentData& list = *table.GetUISysData(c.key);
            ASSERT_GE(list.names.size(), c.firstNames.size());
            EXPECT_EQ(FirstOf(list.names, c.firstNames.size()), c.firstNames);
            for (int ui = 0; ui < static_cast<int>(c.firstNames.size()); ++ui) {
                // Equal names are not enough: the UI and global index must be the same number too,
                // so that code may use either for these entries.
                EXPECT_EQ(table.GetGlobeIndex(ui, list), ui);
            }
        }
    });
}

TEST(CUISysTableTest, TriggerTypesKeepTheirGlobalNumbers) {
    const Names english = {"EDGE", "VIDEO", "PULSE", "SLOPE", "OVERTIME", "SWAP"};
    const Names chinese = {"边沿", "视频", "脉冲", "斜率", "超时", "交替"};
    ASSERT_EQ(CUI_Sys_table::GlobalNames("TGTYPE", 0), english);
    ASSERT_EQ(CUI_Sys_table::GlobalNames("TGTYPE", 1), chinese);
    // An alternate channel's types: edge, video, pulse and overtime, numbered 0 to 3.
    EXPECT_EQ(CUI_Sys_table::GlobalNames("SWAPTGTYPE", 0),
              (Names{"EDGE", "VIDEO", "PULSE", "OVERTIME"}));
    EXPECT_EQ(CUI_Sys_table::GlobalNames("SWAPTGTYPE", 1), (Names{"边沿", "视频", "脉冲", "超时"}));

    // Every model shows every type, so a type's UI position is its number: the editors
    // compare positions with type numbers.
    ForEachConfiguration([&](CUI_Sys_table& table, const std::string&, unsigned int) {
        const SegmentData& types = *table.GetUISysData("TGTYPE");
        const SegmentData& swapTypes = *table.GetUISysData("SWAPTGTYPE");
        EXPECT_EQ(types.globalIndexes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(swapTypes.globalIndexes, (std::vector<int>{0, 1, 2, 3}));
    });
}

TEST(CUISysTableTest, TypeSourceListsShareTheTriggerSourceNumbers) {
    ForEachConfiguration([](CUI_Sys_table& table, const std::string&, unsigned int) {
        const SegmentData& sources = *table.GetUISysData("TGSRC");
        for (const char* key : kTypeSourceKeys) {
            SCOPED_TRACE(key);
            const SegmentData& list = *table.GetUISysData(key);
            for (int ui = 0; ui < list.count; ++ui) {
                const int g = table.GetGlobeIndex(ui, list);
                // The same position gives the same global index in both lists, so each type's list
                // is an unbroken start of TGSRC and a chosen position can be carried over.
                EXPECT_EQ(g, table.GetGlobeIndex(ui, sources));
                const int sourceUi = table.GetUIIndex(g, sources);
                // Asserted because -1 would become a huge index in the cast below.
                ASSERT_NE(sourceUi, -1);
                EXPECT_EQ(list.names[static_cast<std::size_t>(ui)],
                          sources.names[static_cast<std::size_t>(sourceUi)]);
            }
        }
    });
}

TEST(CUISysTableTest, ChineseNamesStandBesideTheEnglishOnes) {
    struct Case {
        const char* key;
        std::size_t globalIndex;
        const char* english;
        const char* chinese;
    };
    // A global index names the same entry in both languages, so a stored index survives a change
    // of language. The texts are compared byte for byte, so these literals must have the same
    // encoding as the lists.
    const Case cases[] = {
        {"ACTYPE", 1, "Equal", "等效采集"},    {"MSITEM", 4, "PK2PK", "峰峰值"},
        {"TGCOUP", 2, "NOISEREJ", "噪音抑制"}, {"TGSRC", 4, "LINE", "市电"},
        {"TGSYN", 0, "FIELD", "所有场"},       {"TGSYN", 2, "LINENUM", "线数"},
        {"TGWHEN", 1, "NOTEQUAL", "≠"},        {"VCOUP", 2, "GND", "接地"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.globalIndex);
        const Names english = CUI_Sys_table::GlobalNames(c.key, 0);
        const Names chinese = CUI_Sys_table::GlobalNames(c.key, 1);
        ASSERT_EQ(english.size(), chinese.size());
        ASSERT_LT(c.globalIndex, english.size());
        EXPECT_EQ(english[c.globalIndex], c.english);
        EXPECT_EQ(chinese[c.globalIndex], c.chinese);
    }

    // These lists must read the same in both languages. TGSRC cannot be among them, as its LINE
    // entry is translated.
    const char* const sameInBoth[] = {"ACAVG",  "ACDEPTH", "FFTFACTOR", "FFTWIN", "MSSRC",
                                      "MTMODE", "PERSIST", "PROBE",     "TB",     "TGSTATE",
                                      "VBASE",  "WINTB",   "TGVIDEOSRC"};
    for (const char* key : sameInBoth) {
        EXPECT_EQ(CUI_Sys_table::GlobalNames(key, 0), CUI_Sys_table::GlobalNames(key, 1)) << key;
    }
}

TEST(CUISysTableTest, AnyOtherLanguageReadsEnglish) {
    CUI_Sys_table english;
    CUI_Sys_table other;
    ASSERT_TRUE(Configure(english, "Roroz-304", 0));
    // 7 is no known language, yet the call must succeed and fill the lists with the English names
    // instead of refusing.
    ASSERT_TRUE(Configure(other, "Roroz-304", 7));
    for (const char* key : kListKeys) {
        EXPECT_EQ(other.GetUISysData(key)->names, english.GetUISysData(key)->names) << key;
    }
    EXPECT_EQ(CUI_Sys_table::GlobalNames("TGTYPE", 2), CUI_Sys_table::GlobalNames("TGTYPE", 0));
}

TEST(CUISysTableTest, ListPointersStayValidAcrossConfigurations) {
    CUI_Sys_table table;
    // The pointer is taken before the first configuration and used after both. The lists are
    // refilled in place, so a holder need not ask again, but it must expect count and names to
    // change: 30 entries for Roroz-102, then 31 for Roroz-900.
    const SegmentData* before = table.GetUISysData("TB");
    ASSERT_TRUE(Configure(table, "Roroz-102", 0));
    EXPECT_EQ(table.GetUISysData("TB"), before);
    EXPECT_EQ(before->count, 30);
    ASSERT_TRUE(Configure(table, "Roroz-900", 1));
    EXPECT_EQ(table.GetUISysData("TB"), before);
    EXPECT_EQ(before->count, 31);
    EXPECT_EQ(table.ConfiguredModel(), "Roroz-900");
}

TEST(CUISysTableTest, TheGlobalTableServesTheProgram) {
    // g_UISysTable is a single object for the whole process and stays configured for Roroz-404
    // when this test ends.
    ASSERT_TRUE(Configure(g_UISysTable, "Roroz-404", 0));
    const SegmentData* depths = g_UISysTable.GetUISysData("ACDEPTH");
    ASSERT_NE(depths, nullptr);
    // This model shows all five depths, unlike Roroz-204, which shows three.
    EXPECT_EQ(depths->count, 5);
    EXPECT_EQ(g_UISysTable.ConfiguredModel(), "Roroz-404");
}

} // namespace
