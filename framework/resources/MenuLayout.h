// Structure of the program's menus and of the main frame's accelerators: which items
// stand in which popup in which order, where the separators are and which keys belong
// to an item. The captions come from the language library (CResourceLibrary::PopupText
// and MenuText). Constant data; any thread.
#pragma once

#include <span>

struct MenuLayoutItem {
    int commandId;        // 0 = separator
    const char* shortcut; // key text shown after the caption, e.g. "Ctrl+N"; "" = none
};

struct MenuLayoutPopup {
    std::span<const MenuLayoutItem> items;
};

struct MenuLayout {
    int menuId;
    std::span<const MenuLayoutPopup> popups; // in menu-bar order; position 0-based
};

struct AcceleratorLayout {
    const char* keys; // portable key text, e.g. "Shift+Del"
    int commandId;
};

// Menus 128 (main frame), 129-134 (analysis windows), 287 (virtual front panel) and 102
// (the waveform sheet's context menu).
std::span<const MenuLayout> MenuLayouts();
// The layout of one menu, or null for an unknown id.
const MenuLayout* FindMenuLayout(int menuId);
// Accelerators 128 of the main frame, in resource order.
std::span<const AcceleratorLayout> MainFrameAccelerators();
