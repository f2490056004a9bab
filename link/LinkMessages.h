// Window messages that the instrument link posts. Numbers are fixed: other windows and
// the outside monitor rely on them.
#pragma once

inline constexpr unsigned int WM_LINK_MONITOR = 0x464;     // to the monitor window
inline constexpr unsigned int WM_WAVE_NEWDATA = 0x466;     // waveform sheets
inline constexpr unsigned int WM_SYSPARAM_NEWDATA = 0x468; // the parameter tree
inline constexpr unsigned int WM_TABULAR_NEWDATA = 0x46A;
inline constexpr unsigned int WM_MEASURE_NEWDATA = 0x46B;
inline constexpr unsigned int WM_LCD_NEWDATA = 0x46C; // the virtual front panel
inline constexpr unsigned int WM_SPECTRUM_NEWDATA = 0x46F;
inline constexpr unsigned int WM_ARITH_NEWDATA = 0x470;
inline constexpr unsigned int WM_BUS_NEWDATA = 0x484;
// Asks the main window to show a link failure that a worker thread met; wParam is a
// LinkFailure. Worker threads never show message boxes themselves.
inline constexpr unsigned int WM_LINK_FAILURE = 0x490;

// wParam values of WM_LINK_MONITOR.
enum LinkMonitorEvent : unsigned int {
    MONITOR_STATUS_POLL = 0,
    MONITOR_DATA_POLL = 1,
    MONITOR_FRAME_SENT = 2, // lParam: the code of the frame
    MONITOR_SENDER_TURN = 3,
    MONITOR_FRAME_READ = 4,
};

// The outside monitor window's title.
inline constexpr const char* kLinkMonitorTitle = "Brendalow";

// wParam values of WM_LINK_FAILURE: which text the main window shows.
enum LinkFailure : unsigned int {
    LINK_FAILURE_CHECK_CONNECT = 0, // szCheckConnect
    LINK_FAILURE_MEMORY = 1,        // g_strMemoryErr
};
