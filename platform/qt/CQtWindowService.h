// CQtWindowService: the window service of the Qt program. Messages go through the window
// registry (CWindowRegistry), message boxes through the installed CDialogService, and
// the message pump is Qt's event loop. Post and FindWindow run on any thread, the rest
// on the user-interface thread.
#pragma once

#include "platform/CWindowService.h"

class CQtWindowService : public CWindowService {
public:
    bool PostMessage(HWND window, unsigned int message, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    HWND FindWindow(const char* title) override;
    // An OK box with the program's name as caption.
    void MessageBox(const char* text) override;
    void PumpMessages() override;
    void ResizeDialog(CDialog& dialog, int width, int height) override;
};
