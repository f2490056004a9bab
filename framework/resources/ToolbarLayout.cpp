/*
 * Keeps the button order of the toolbars in constant arrays and gives access to them through one
 * table. Each table row pairs a toolbar id with a view of one array, so a lookup copies no ids.
 * What callers receive points into data that lasts as long as the program. One function hands out
 * the whole table and the other searches it from the front.
 */
#include "framework/resources/ToolbarLayout.h"

#include "framework/resources/ResourceIds.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace ResourceIds;

// Separators stand in the same lists as the command ids, so no button's command may have the id 0.
constexpr int kSeparator = 0;

constexpr int kMainButtons[] = {
    ID_FILE_NEW,     ID_FILE_OPEN_WORKSPACE,
    ID_FILE_OPEN,    ID_FILE_OPEN_SETUP,
    kSeparator,      ID_FILE_SAVE_WORKSPACE,
    ID_FILE_SAVE,    ID_FILE_SAVE_SETUP,
    kSeparator,      ID_FILE_EXPORT,
    ID_EDIT_CUT,     ID_EDIT_COPY,
    ID_EDIT_PASTE,   kSeparator,
    ID_FILE_PRINT,   kSeparator,
    ID_LINK_CONNECT, ID_LINK_DISCONNECT,
    kSeparator,      ID_TOOLS_OPTIONS,
    kSeparator,      ID_APP_ABOUT,
    kSeparator,      ID_LINK_ICON,
};

constexpr int kBusButtons[] = {ID_ACQUIRE_RUN, ID_ACQUIRE_STOP, kSeparator, ID_VIEW_SETTINGS_AREA};
// Two rows of kToolbars share this list: a button added here appears on both toolbars.
constexpr int kRunStopButtons[] = {ID_ACQUIRE_RUN, ID_ACQUIRE_STOP};
constexpr int kMeasurementButtons[] = {ID_ACQUIRE_RUN, ID_ACQUIRE_STOP, kSeparator, ID_SOURCE_CH1,
                                       ID_SOURCE_CH2};
constexpr int kTabularButtons[] = {ID_ACQUIRE_RUN, ID_ACQUIRE_STOP, kSeparator,    ID_SOURCE_CH1,
                                   ID_SOURCE_CH2,  ID_SOURCE_FFT,   kSeparator,    ID_PAGE_PREV,
                                   ID_PAGE_NEXT,   ID_PAGE_EDIT,    ID_PAGE_COUNT, ID_PAGE_GOTO};
constexpr int kSheetButtons[] = {
    ID_ACQUIRE_RUN,      ID_ACQUIRE_STOP,     kSeparator,    ID_TOOL_SELECT, ID_TOOL_PAN,
    ID_VIEW_FULL_SCREEN, kSeparator,          ID_ZOOM_RATIO, ID_ZOOM_IN,     ID_ZOOM_OUT,
    ID_ZOOM_FIT,         ID_TOOL_WINDOW_ZOOM, ID_VOLT_SCALE, ID_TIME_SCALE,
};

// Each span takes its length from its array, so a longer list needs no count changed here. Ids
// must differ between rows, because the search stops at the first match.
constexpr ToolbarLayout kToolbars[] = {
    {IDR_MAINFRAME, kMainButtons},
    {IDR_TOOLBAR_ANALYSE_BUS, kBusButtons},
    {IDR_TOOLBAR_ARITHMETIC, kRunStopButtons},
    {IDR_TOOLBAR_POWER_SPECTRUM, kRunStopButtons},
    {IDR_TOOLBAR_MEASUREMENT, kMeasurementButtons},
    {IDR_TOOLBAR_TABULAR, kTabularButtons},
    {IDR_TOOLBAR_YT_SHEET, kSheetButtons},
};

} // namespace

std::span<const ToolbarLayout> ToolbarLayouts() {
    return kToolbars;
}

const ToolbarLayout* FindToolbarLayout(int toolbarId) {
    const auto* found = std::find_if(
        std::begin(kToolbars), std::end(kToolbars),
        [toolbarId](const ToolbarLayout& toolbar) { return toolbar.toolbarId == toolbarId; });
    return found == std::end(kToolbars) ? nullptr : found;
}
