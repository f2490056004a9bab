// Opening the program's help file with the desktop's viewer. User-interface thread.
#pragma once

#include "platform/CString.h"

// Hands the file at path (UTF-8) to the desktop's viewer for its type. False when no
// such file exists or no viewer takes it; the caller then tells the user.
bool OpenHelpFile(const CString& path);
