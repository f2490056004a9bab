// CWindowService: what code without a window toolkit of its own (the shared library)
// asks of the windowing layer: run pending messages, resize a dialog. The program
// installs its implementation at start-up on the user-interface thread; until then
// both requests do nothing. Called on the user-interface thread only.
#pragma once

class CDialog;

class CWindowService {
public:
    virtual ~CWindowService() = default;

    // Dispatches every message waiting for the calling thread, then returns.
    virtual void PumpMessages() = 0;
    // Sets the dialog's outer size in pixels, keeping its place and z-order.
    virtual void ResizeDialog(CDialog& dialog, int width, int height) = 0;

    // The installed service, or null. Install(nullptr) removes it.
    static CWindowService* Current();
    static void Install(CWindowService* service);
};
