/*
 * Holds the menus as constant tables in three layers: item arrays make up popups, popups make up
 * menus, and kMenus ties each menu to its resource id. Several menus share the same item arrays,
 * so a change to one array shows in each menu that uses it. No captions are kept here; they are
 * looked up by menu id with a popup position or a command id, which makes the order of popups part
 * of the data. The spans only refer to the arrays, which therefore have to be static and defined
 * before their users.
 */
#include "framework/resources/MenuLayout.h"

#include "framework/resources/ResourceIds.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace ResourceIds;

// Command id 0 marks a separator, so no real item may use 0.
constexpr MenuLayoutItem kSeparator = {0, ""};

constexpr MenuLayoutItem kMainFile[] = {
    {ID_FILE_NEW, "Ctrl+N"},
    {ID_FILE_OPEN, "Ctrl+O"},
    {ID_FILE_OPEN_WORKSPACE, ""},
    kSeparator,
    {ID_FILE_OPEN_SETUP, ""},
    {ID_FILE_SAVE_SETUP, ""},
    kSeparator,
    {ID_FILE_PRINT_SETUP, ""},
    kSeparator,
    {ID_FILE_MRU_FILE1, ""},
    kSeparator,
    {ID_APP_EXIT, ""},
};

// Has the same items as kChildView but is a separate array: an item meant for the main frame and
// the analysis windows has to be added to both.
constexpr MenuLayoutItem kMainView[] = {
    {ID_VIEW_TOOLBAR, ""},
    {ID_VIEW_STATUS_BAR, ""},
    {ID_VIEW_CONTROL_WINDOW, ""},
    {ID_VIEW_OUTPUT_WINDOW, ""},
};

constexpr MenuLayoutItem kMainTools[] = {
    {ID_LINK_CONNECT, ""},
    {ID_LINK_DISCONNECT, ""},
    kSeparator,
    {ID_TOOLS_OPTIONS, ""},
};

// Shared by the main menu and the analysis windows' menus; the panel and context menus have no
// help popup.
constexpr MenuLayoutItem kHelp[] = {
    {ID_HELP_TOPICS, "F1"},
    {ID_APP_ABOUT, ""},
};

// File menu of the analysis windows; the export item only where the window exports.
constexpr MenuLayoutItem kChildFileWithExport[] = {
    {ID_FILE_NEW, "Ctrl+N"},
    {ID_FILE_OPEN, "Ctrl+O"},
    {ID_FILE_CLOSE, ""},
    kSeparator,
    {ID_FILE_OPEN_WORKSPACE, ""},
    {ID_FILE_SAVE_WORKSPACE, ""},
    {ID_FILE_SAVE_WORKSPACE_AS, ""},
    {ID_FILE_CLOSE_WORKSPACE, ""},
    kSeparator,
    {ID_FILE_OPEN_SETUP, ""},
    {ID_FILE_SAVE_SETUP, ""},
    kSeparator,
    {ID_FILE_SAVE, "Ctrl+S"},
    {ID_FILE_SAVE_AS, ""},
    {ID_FILE_EXPORT, ""},
    kSeparator,
    {ID_FILE_PRINT_BW, ""},
    {ID_FILE_PRINT, "Ctrl+P"},
    {ID_FILE_PRINT_PREVIEW, ""},
    {ID_FILE_PRINT_SETUP, ""},
    kSeparator,
    {ID_FILE_MRU_FILE1, ""},
    kSeparator,
    {ID_APP_EXIT, ""},
};

// The same as kChildFileWithExport except for ID_FILE_EXPORT; other changes to the file menu have
// to be made in both arrays.
constexpr MenuLayoutItem kChildFile[] = {
    {ID_FILE_NEW, "Ctrl+N"},
    {ID_FILE_OPEN, "Ctrl+O"},
    {ID_FILE_CLOSE, ""},
    kSeparator,
    {ID_FILE_OPEN_WORKSPACE, ""},
    {ID_FILE_SAVE_WORKSPACE, ""},
    {ID_FILE_SAVE_WORKSPACE_AS, ""},
    {ID_FILE_CLOSE_WORKSPACE, ""},
    kSeparator,
    {ID_FILE_OPEN_SETUP, ""},
    {ID_FILE_SAVE_SETUP, ""},
    kSeparator,
    {ID_FILE_SAVE, "Ctrl+S"},
    {ID_FILE_SAVE_AS, ""},
    kSeparator,
    {ID_FILE_PRINT_BW, ""},
    {ID_FILE_PRINT, "Ctrl+P"},
    {ID_FILE_PRINT_PREVIEW, ""},
    {ID_FILE_PRINT_SETUP, ""},
    kSeparator,
    {ID_FILE_MRU_FILE1, ""},
    kSeparator,
    {ID_APP_EXIT, ""},
};

// The key texts here are labels. The keys themselves are listed in kMainAccelerators, so a changed
// shortcut has to be changed in both places.
constexpr MenuLayoutItem kChildEdit[] = {
    {ID_EDIT_UNDO, "Ctrl+Z"},  kSeparator, {ID_EDIT_CUT, "Ctrl+X"}, {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_PASTE, "Ctrl+V"},
};

constexpr MenuLayoutItem kChildEditWithProperties[] = {
    {ID_EDIT_UNDO, "Ctrl+Z"},  kSeparator, {ID_EDIT_CUT, "Ctrl+X"},  {ID_EDIT_COPY, "Ctrl+C"},
    {ID_EDIT_PASTE, "Ctrl+V"}, kSeparator, {ID_VIEW_PROPERTIES, ""},
};

constexpr MenuLayoutItem kChildView[] = {
    {ID_VIEW_TOOLBAR, ""},
    {ID_VIEW_STATUS_BAR, ""},
    {ID_VIEW_CONTROL_WINDOW, ""},
    {ID_VIEW_OUTPUT_WINDOW, ""},
};

// The spectrum's view popup plus ID_VIEW_SETTINGS_AREA; kSpectrumView repeats the other items and
// has to be kept in step by hand.
constexpr MenuLayoutItem kBusView[] = {
    {ID_VIEW_TOOLBAR, ""},
    {ID_VIEW_STATUS_BAR, ""},
    {ID_VIEW_CONTROL_WINDOW, ""},
    {ID_VIEW_OUTPUT_WINDOW, ""},
    kSeparator,
    {ID_VIEW_FULL_SCREEN, ""},
    {ID_VIEW_SETTINGS_AREA, ""},
};

constexpr MenuLayoutItem kSpectrumView[] = {
    {ID_VIEW_TOOLBAR, ""},
    {ID_VIEW_STATUS_BAR, ""},
    {ID_VIEW_CONTROL_WINDOW, ""},
    {ID_VIEW_OUTPUT_WINDOW, ""},
    kSeparator,
    {ID_VIEW_FULL_SCREEN, ""},
};

// Differs from the other view popups by the pointer tools and the zoom commands, and by the key
// text on the full-screen item.
constexpr MenuLayoutItem kSheetView[] = {
    {ID_VIEW_TOOLBAR, ""},
    {ID_VIEW_STATUS_BAR, ""},
    {ID_VIEW_CONTROL_WINDOW, ""},
    {ID_VIEW_OUTPUT_WINDOW, ""},
    kSeparator,
    {ID_VIEW_FULL_SCREEN, "Ctrl+F"},
    kSeparator,
    {ID_TOOL_SELECT, ""},
    {ID_TOOL_PAN, ""},
    {ID_TOOL_WINDOW_ZOOM, ""},
    kSeparator,
    {ID_ZOOM_IN, ""},
    {ID_ZOOM_OUT, ""},
    {ID_ZOOM_FIT, ""},
};

// Adds run and stop to the commands of kMainTools, which lacks them because it belongs to the menu
// without an analysis window.
constexpr MenuLayoutItem kChildTools[] = {
    {ID_LINK_CONNECT, ""},  {ID_LINK_DISCONNECT, ""}, kSeparator,
    {ID_ACQUIRE_RUN, ""},   {ID_ACQUIRE_STOP, ""},    kSeparator,
    {ID_TOOLS_OPTIONS, ""},
};

constexpr MenuLayoutItem kChildWindow[] = {
    {ID_WINDOW_CASCADE, ""},
    {ID_WINDOW_TILE_HORZ, ""},
    {ID_WINDOW_ARRANGE, ""},
};

// Uses the same command ids as the other file popups. The panel's menu therefore gets their shared
// captions unless the language library has its own text under the panel's menu id.
constexpr MenuLayoutItem kPanelFile[] = {
    {ID_FILE_EXPORT, ""},      kSeparator, {ID_FILE_PRINT, "Ctrl+P"}, {ID_FILE_PRINT_PREVIEW, ""},
    {ID_FILE_PRINT_SETUP, ""}, kSeparator, {ID_APP_EXIT, ""},
};

constexpr MenuLayoutItem kPanelCommand[] = {
    {ID_SCREEN_START, ""},
    {ID_SCREEN_STOP, ""},
};

// A popup's index here is the position given to CResourceLibrary::PopupText. Inserting or moving a
// popup shifts the captions of those behind it: kMainTools is at position 2 here, while
// kChildTools is at 3 in the analysis menus, after the added edit popup.
constexpr MenuLayoutPopup kMainMenu[] = {{kMainFile}, {kMainView}, {kMainTools}, {kHelp}};
constexpr MenuLayoutPopup kBusMenu[] = {{kChildFileWithExport},
                                        {kChildEditWithProperties},
                                        {kBusView},
                                        {kChildTools},
                                        {kChildWindow},
                                        {kHelp}};
constexpr MenuLayoutPopup kArithmeticMenu[] = {{kChildFile},  {kChildEdit},   {kChildView},
                                               {kChildTools}, {kChildWindow}, {kHelp}};
constexpr MenuLayoutPopup kSpectrumMenu[] = {{kChildFile},  {kChildEdit},   {kSpectrumView},
                                             {kChildTools}, {kChildWindow}, {kHelp}};
// Serves both IDR_MEASUREMENT and IDR_TABULAR. The layout is the same, yet the popup captions are
// looked up under each menu's own id, so both need their texts.
constexpr MenuLayoutPopup kMeasurementMenu[] = {
    {kChildFileWithExport}, {kChildEdit}, {kChildView}, {kChildTools}, {kChildWindow}, {kHelp}};
constexpr MenuLayoutPopup kSheetMenu[] = {{kChildFileWithExport}, {kChildEditWithProperties},
                                          {kSheetView},           {kChildTools},
                                          {kChildWindow},         {kHelp}};
constexpr MenuLayoutPopup kPanelMenu[] = {{kPanelFile}, {kPanelCommand}};

// Its key texts are empty although cut, copy, paste and save have accelerators, so the context
// menu shows captions alone.
constexpr MenuLayoutItem kSheetContext[] = {
    {ID_EDIT_CUT, ""},        {ID_EDIT_COPY, ""}, {ID_EDIT_PASTE, ""},
    {ID_VIEW_PROPERTIES, ""}, {ID_FILE_SAVE, ""}, {ID_VIEW_FULL_SCREEN, ""},
};
// A single popup at position 0 gives the context menu the same form as a menu bar, so
// FindMenuLayout can answer for it too.
constexpr MenuLayoutPopup kSheetContextMenu[] = {{kSheetContext}};

// Each id may stand here once: FindMenuLayout stops at the first match, so a second entry with the
// same id would never be found.
constexpr MenuLayout kMenus[] = {
    {IDR_MAINFRAME, kMainMenu},
    {IDR_ANALYSE_BUS, kBusMenu},
    {IDR_ARITHMETIC, kArithmeticMenu},
    {IDR_POWER_SPECTRUM, kSpectrumMenu},
    {IDR_MEASUREMENT, kMeasurementMenu},
    {IDR_TABULAR, kMeasurementMenu},
    {IDR_YT_SHEET, kSheetMenu},
    {IDR_VIRTUAL_KEYBOARD_MENU, kPanelMenu},
    {IDR_SHEET_CONTEXT_MENU, kSheetContextMenu},
};

// Several keys may lead to one command: Ctrl+X and Shift+Del both cut, and Ctrl+Z and
// Alt+Backspace both undo. F6 and Shift+F6 belong to pane commands that stand in no menu of this
// table, so this list is their only entry here.
constexpr AcceleratorLayout kMainAccelerators[] = {
    {"Ctrl+C", ID_EDIT_COPY},        {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},        {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+S", ID_FILE_SAVE},        {"Ctrl+V", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO}, {"Shift+Del", ID_EDIT_CUT},
    {"F1", ID_HELP_TOPICS},          {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},      {"Ctrl+Ins", ID_EDIT_COPY},
    {"Shift+Ins", ID_EDIT_PASTE},    {"Ctrl+X", ID_EDIT_CUT},
    {"Ctrl+Z", ID_EDIT_UNDO},
};

} // namespace

std::span<const MenuLayout> MenuLayouts() {
    return kMenus;
}

// Searches the table in order and returns a pointer into it, which stays valid for the whole run
// and must not be freed. An id without a menu gives null, so the result has to be tested before
// use.
const MenuLayout* FindMenuLayout(int menuId) {
    const auto* found =
        std::find_if(std::begin(kMenus), std::end(kMenus),
                     [menuId](const MenuLayout& menu) { return menu.menuId == menuId; });
    return found == std::end(kMenus) ? nullptr : found;
}

std::span<const AcceleratorLayout> MainFrameAccelerators() {
    return kMainAccelerators;
}
