// Basic Windows-style type names used by the program's shared interfaces.
#pragma once

#include <cstdint>

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// A window handle: an opaque value naming one window. It is never dereferenced
// outside the window registry, so a handle of a destroyed window stays harmless.
using HWND = struct HWND__*;
