// The numbers of the standard window messages the program posts to its own windows.
#pragma once

inline constexpr unsigned int WM_PAINT = 0x000F;   // repaint the window
inline constexpr unsigned int WM_COMMAND = 0x0111; // wParam: a command id
