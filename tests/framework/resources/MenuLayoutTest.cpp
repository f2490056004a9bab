/*
 * Checks the fixed menu, toolbar and accelerator layouts, then ties them to the resource texts.
 * The first tests look layouts up by id and compare command ids, order and shortcuts with literal
 * lists. The last one walks all the layouts and asks a CResourceLibrary for the text of each
 * entry, once per language library and once for the built-in table, so a command added to a layout
 * without its texts fails here.
 */
#include "framework/resources/MenuLayout.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "framework/resources/ToolbarLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;

const std::string kAppDir = KALVENN_APP_DIR;

// Keeps the 0 entries that stand between groups of commands, so comparing the result with a list
// checks the grouping as well as the order.
std::vector<int> CommandsOf(const MenuLayoutPopup& popup) {
    std::vector<int> ids;
    for (const MenuLayoutItem& item : popup.items) {
        ids.push_back(item.commandId);
    }
    return ids;
}

// Searches the one popup given, not the whole menu, so a command that has moved to another popup
// counts as absent.
bool Contains(const MenuLayoutPopup& popup, int commandId) {
    const std::vector<int> ids = CommandsOf(popup);
    return std::find(ids.begin(), ids.end(), commandId) != ids.end();
}

TEST(MenuLayoutTest, MainMenuHasTheFourPopupsInOrder) {
    const MenuLayout* menu = FindMenuLayout(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    // ASSERT rather than EXPECT, since the lines below index popups 0 to 3 and must not run on a
    // shorter list.
    ASSERT_EQ(menu->popups.size(), 4u);
    EXPECT_EQ(CommandsOf(menu->popups[0]),
              (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_OPEN_WORKSPACE, 0,
                                ID_FILE_OPEN_SETUP, ID_FILE_SAVE_SETUP, 0, ID_FILE_PRINT_SETUP, 0,
                                ID_FILE_MRU_FILE1, 0, ID_APP_EXIT}));
    EXPECT_EQ(CommandsOf(menu->popups[1]),
              (std::vector<int>{ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_CONTROL_WINDOW,
                                ID_VIEW_OUTPUT_WINDOW}));
    EXPECT_EQ(CommandsOf(menu->popups[2]),
              (std::vector<int>{ID_LINK_CONNECT, ID_LINK_DISCONNECT, 0, ID_TOOLS_OPTIONS}));
    EXPECT_EQ(CommandsOf(menu->popups[3]), (std::vector<int>{ID_HELP_TOPICS, ID_APP_ABOUT}));
    EXPECT_STREQ(menu->popups[0].items[0].shortcut, "Ctrl+N");
    EXPECT_STREQ(menu->popups[0].items[1].shortcut, "Ctrl+O");
    EXPECT_STREQ(menu->popups[3].items[0].shortcut, "F1");
}

TEST(MenuLayoutTest, EveryAnalysisMenuOffersTheWorkspaceCommands) {
    // Walks the numeric range between the two ids, so every number in it must have a layout; a gap
    // would fail at the null check below.
    for (int menuId = IDR_ANALYSE_BUS; menuId <= IDR_YT_SHEET; ++menuId) {
        SCOPED_TRACE(menuId);
        const MenuLayout* menu = FindMenuLayout(menuId);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->popups.size(), 6u);
        for (int command : {ID_FILE_OPEN_WORKSPACE, ID_FILE_SAVE_WORKSPACE,
                            ID_FILE_SAVE_WORKSPACE_AS, ID_FILE_CLOSE_WORKSPACE}) {
            EXPECT_TRUE(Contains(menu->popups[0], command)) << command;
        }
    }
}

TEST(MenuLayoutTest, FullScreenOnlyInTheBusSpectrumAndSheetMenus) {
    for (int menuId = IDR_ANALYSE_BUS; menuId <= IDR_YT_SHEET; ++menuId) {
        SCOPED_TRACE(menuId);
        const bool offered =
            menuId == IDR_ANALYSE_BUS || menuId == IDR_POWER_SPECTRUM || menuId == IDR_YT_SHEET;
        // Compared in both directions: the command must be present in the three menus named above
        // and absent from the others in the range.
        EXPECT_EQ(Contains(FindMenuLayout(menuId)->popups[2], ID_VIEW_FULL_SCREEN), offered);
    }
}

TEST(MenuLayoutTest, UnknownIdsHaveNoLayout) {
    // An unknown id gives a null pointer, not an empty layout, so callers have to test the result
    // before using it.
    EXPECT_EQ(FindMenuLayout(0), nullptr);
    EXPECT_EQ(FindMenuLayout(135), nullptr);
    EXPECT_EQ(FindToolbarLayout(129), nullptr);
}

TEST(ToolbarLayoutTest, MainToolbarEndsWithTheLinkIconSlot) {
    const ToolbarLayout* toolbar = FindToolbarLayout(IDR_MAINFRAME);
    ASSERT_NE(toolbar, nullptr);
    // The count covers every entry of the list, including any 0 entries.
    ASSERT_EQ(toolbar->commandIds.size(), 24u);
    EXPECT_EQ(toolbar->commandIds.front(), ID_FILE_NEW);
    EXPECT_EQ(toolbar->commandIds.back(), ID_LINK_ICON);
}

TEST(ToolbarLayoutTest, TabularToolbarHoldsThePageControlsInOrder) {
    const ToolbarLayout* toolbar = FindToolbarLayout(IDR_TOOLBAR_TABULAR);
    ASSERT_NE(toolbar, nullptr);
    // Copied into a vector so that the whole sequence, 0 entries included, is compared in one
    // step.
    EXPECT_EQ(std::vector<int>(toolbar->commandIds.begin(), toolbar->commandIds.end()),
              (std::vector<int>{ID_ACQUIRE_RUN, ID_ACQUIRE_STOP, 0, ID_SOURCE_CH1, ID_SOURCE_CH2,
                                ID_SOURCE_FFT, 0, ID_PAGE_PREV, ID_PAGE_NEXT, ID_PAGE_EDIT,
                                ID_PAGE_COUNT, ID_PAGE_GOTO}));
}

// For the English library, the Chinese library and the built-in table: every popup and
// every item of every menu has a caption, every toolbar button a status text and a
// tooltip, and every menu command a prompt.
TEST(MenuLayoutTest, EveryLayoutIdHasATextInEveryTable) {
    // The built-in row never calls Load, so its language value is not used; a new CResourceLibrary
    // already answers from its built-in table.
    const struct {
        const char* name;
        bool load;
        unsigned int language;
    } tables[] = {{"English", true, 0}, {"Chinese", true, 1}, {"built-in", false, 1}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.name);
        CResourceLibrary resources;
        if (table.load) {
            // Has to stop the test: after a failed load the built-in table would answer instead,
            // and the checks for non-empty texts could pass without touching the library.
            ASSERT_TRUE(resources.Load(kAppDir, table.language));
        }
        for (const MenuLayout& menu : MenuLayouts()) {
            for (std::size_t position = 0; position < menu.popups.size(); ++position) {
                SCOPED_TRACE(testing::Message() << "menu " << menu.menuId << " popup " << position);
                EXPECT_FALSE(
                    resources.PopupText(menu.menuId, static_cast<int>(position)).IsEmpty());
                for (const MenuLayoutItem& item : menu.popups[position].items) {
                    // A 0 entry carries no command and therefore needs no caption or prompt.
                    if (item.commandId != 0) {
                        EXPECT_FALSE(resources.MenuText(menu.menuId, item.commandId).IsEmpty())
                            << item.commandId;
                        // The caption is looked up per menu, but the prompt by command id alone,
                        // so menus that share a command share its prompt.
                        EXPECT_FALSE(resources.String(item.commandId).IsEmpty()) << item.commandId;
                    }
                }
            }
        }
        for (const ToolbarLayout& toolbar : ToolbarLayouts()) {
            for (int commandId : toolbar.commandIds) {
                if (commandId == 0) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "toolbar " << toolbar.toolbarId << " button " << commandId);
                const CString prompt = resources.String(commandId);
                const int newline = prompt.Find('\n');
                // A button's string is the status text, a newline, then the tooltip. "Acquire
                // waveform data\nRun" has its newline at 21 and a length of 25, and 25 > 22 proves
                // a tooltip follows. Above 0 means the status text is not empty. Without a newline
                // Find gives -1, and the length check below would then accept any non-empty
                // string, so the test stops here.
                ASSERT_GT(newline, 0);
                EXPECT_GT(prompt.GetLength(), newline + 1);
            }
        }
        for (const AcceleratorLayout& accelerator : MainFrameAccelerators()) {
            // An accelerator's command needs only some text; unlike a toolbar button's, it is not
            // checked for a tooltip part.
            EXPECT_FALSE(resources.String(accelerator.commandId).IsEmpty()) << accelerator.keys;
        }
    }
}

} // namespace
