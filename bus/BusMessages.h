// Window messages between the parts of the bus-analysis window: the view, its input and
// analyse panes, the setup panel with its pages and the colour dialog. A message that
// carries a text passes a CString* in lParam and is sent (CWindowRegistry::Send), so the
// receiver copies or parses the text at once and keeps no pointer. WM_BUS_NEWDATA, which
// the link posts, is in link/LinkMessages.h.
#pragma once

inline constexpr unsigned int WM_BUS_REDRAWTAGS = 0x478;    // to the view; 0, 0
inline constexpr unsigned int WM_BUS_SETCURSOR1 = 0x479;    // to the input pane; 0, time text (ns)
inline constexpr unsigned int WM_BUS_SETCURSOR2 = 0x47A;    // to the input pane; 0, time text (ns)
inline constexpr unsigned int WM_BUS_SETTAGCOLOR = 0x47B;   // to the view; COLORREF, tag name
inline constexpr unsigned int WM_INPUT_SETCOLOR = 0x47C;    // to the input pane; COLORREF, name
inline constexpr unsigned int WM_ANALYSE_SETCOLOR = 0x47D;  // to the analyse pane; COLORREF, name
inline constexpr unsigned int WM_ANALYSE_SETSTART = 0x47E;  // to the analyse pane; sample index, 0
inline constexpr unsigned int WM_ANALYSE_SETEND = 0x47F;    // to the analyse pane; sample index, 0
inline constexpr unsigned int WM_BUS_SETPARAM = 0x480;      // a BusParamCode, the value text
inline constexpr unsigned int WM_BUS_SETRULERSTART = 0x481; // to the view; ns as int, text (ns)
inline constexpr unsigned int WM_BUS_SETRULEREND = 0x482;   // to the view; ns as int, text (ns)
// To the setup panel from its address-type page; wParam the address type 0 ... 5, lParam 0.
inline constexpr unsigned int WM_BUS_ADDRTYPECHANGED = 0x483;
inline constexpr unsigned int WM_BUS_CURSOR1TIME = 0x485; // to the setup panel; 0, text (ns)
inline constexpr unsigned int WM_BUS_CURSOR2TIME = 0x486; // to the setup panel; 0, text (ns)

// wParam of WM_BUS_SETPARAM: what the text in lParam sets.
enum BusParamCode : unsigned int {
    BUS_PARAM_BUS_NAME = 1,        // "I2C" or "SPI"
    BUS_PARAM_BITS = 2,            // "8", "16" or "32"
    BUS_PARAM_HIGH_PULSE = 3,      // time text with unit
    BUS_PARAM_LOW_PULSE = 4,       // time text with unit
    BUS_PARAM_LINE1 = 5,           // role of CH1: "SDA", "SCL", "DATA" or "CLK"
    BUS_PARAM_LINE2 = 6,           // role of CH2
    BUS_PARAM_BUILD_TIME = 7,      // start-condition build time
    BUS_PARAM_STOP_CONDITION = 8,  // stop-condition time (I2C)
    BUS_PARAM_KEEP_TIME = 9,       // start-condition keep time (I2C)
    BUS_PARAM_CPOL = 10,           // "0" or "1"
    BUS_PARAM_CPHA = 11,           // "0" or "1"
    BUS_PARAM_START_TIME = 12,     // analysis start time
    BUS_PARAM_STOP_TIME = 13,      // analysis stop time
    BUS_PARAM_RADIX = 14,          // radix name
    BUS_PARAM_ADDRESS_BITS = 15,   // "7" or "10"
    BUS_PARAM_ADDRESS_TYPE = 16,   // "0" ... "5"
    BUS_PARAM_POS_THRESHOLD = 17,  // threshold text ending in v or V
    BUS_PARAM_NEG_THRESHOLD = 18,  // threshold text ending in v or V
    BUS_PARAM_THRESHOLD_MODE = 19, // "0" default area, "1" custom area
};
