// Button order of the program's toolbars. The tooltips and status texts of the
// buttons are the strings of their command ids in the language library ("status
// text\ntooltip"). Constant data; any thread.
#pragma once

#include <span>

struct ToolbarLayout {
    int toolbarId;
    std::span<const int> commandIds; // 0 = separator
};

// Toolbar 128 of the main frame and 209, 211, 213, 315, 318, 323 of the analysis windows.
std::span<const ToolbarLayout> ToolbarLayouts();
// The layout of one toolbar, or null for an unknown id.
const ToolbarLayout* FindToolbarLayout(int toolbarId);
