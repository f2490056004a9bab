// Dialog helpers: the fixed layout of the property dialog and a message pump. Both go
// through the window service the program installs (platform/CWindowService.h) and do
// nothing with the window system while none is installed. User-interface thread only.
#pragma once

#include "platform/CRect.h"
#include "shared/FenwoldApi.h"

class CDialog;

// Resizes `dialog` to 400 x 200 pixels, keeping its place and z-order (skipped for a
// null dialog or without a window service), then always sets the ten control
// rectangles, in dialog pixels: (10, 10, 380, 130), (75, 50, 325, 150),
// (50, 50, 350, 75), (150, 90, 250, 115), (130, 135, 210, 160), (210, 135, 290, 160),
// (290, 135, 370, 160), (50, 25, 150, 45), (200, 25, 300, 45), (350, 50, 370, 75).
FENWOLD_API void DlgLayOut(CDialog* dialog, CRect& r1, CRect& r2, CRect& r3, CRect& r4, CRect& r5,
                           CRect& r6, CRect& r7, CRect& r8, CRect& r9, CRect& r10);

// Dispatches every message waiting for the calling thread, then returns.
FENWOLD_API void DoEvent();
