// CWindowService: what code without a window toolkit of its own (the shared library,
// the instrument link) asks of the windowing layer: post a message to a window, find a
// window by its title, show a message box, run pending messages, resize a dialog. The
// program installs its implementation at start-up; until then every request does
// nothing (a posted message is dropped). Tests install a recording service.
//
// Post and FindWindow may be called from any thread and never block; the others only on
// the user-interface thread.
#pragma once

#include "platform/Types.h"

#include <cstdint>

class CDialog;

class CWindowService {
public:
    virtual ~CWindowService() = default;

    // Queues message for the window; false when the window is gone (the message is
    // dropped). Any thread.
    virtual bool PostMessage(HWND window, unsigned int message, std::uintptr_t wParam,
                             std::intptr_t lParam);
    // A top-level window of the program with this title, or null. Any thread.
    virtual HWND FindWindow(const char* title);
    // Shows text in a modal message box with an OK button.
    virtual void MessageBox(const char* text);
    // Dispatches every message waiting for the calling thread, then returns.
    virtual void PumpMessages();
    // Sets the dialog's outer size in pixels, keeping its place and z-order.
    virtual void ResizeDialog(CDialog& dialog, int width, int height);

    // The installed service, or null. Install(nullptr) removes it. Install before any
    // thread that posts starts, and remove after the last has ended.
    static CWindowService* Current();
    static void Install(CWindowService* service);

    // Forward to the installed service; without one, Post drops the message and
    // returns false, Find returns null and ShowMessage shows nothing.
    static bool Post(HWND window, unsigned int message, std::uintptr_t wParam = 0,
                     std::intptr_t lParam = 0);
    static HWND Find(const char* title);
    static void ShowMessage(const char* text);
};
