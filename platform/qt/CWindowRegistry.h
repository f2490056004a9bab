// CWindowRegistry: the process-wide table of windows that receive messages. Each
// registered widget gets a handle drawn from a counter; a handle is never given out
// twice, so a handle kept after its window is gone names nothing and messages to it are
// dropped.
//
// Register, Deregister, SetWindowInfo and Send run on the user-interface thread; Post and
// FindTopLevel on any thread. m_lock guards the table; a message is queued while the
// lock is held, so once Deregister has returned nothing more reaches that widget.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

class QWidget;

class CWindowRegistry {
public:
    static CWindowRegistry& Instance();

    CWindowRegistry(const CWindowRegistry&) = delete;
    CWindowRegistry& operator=(const CWindowRegistry&) = delete;

    // A new handle for widget, with its present title and top-level state.
    HWND Register(QWidget* widget);
    // Forgets the window; unknown handles are ignored.
    void Deregister(HWND window);
    // Stores the copy of the title (UTF-8) and the top-level state that FindTopLevel reads.
    void SetWindowInfo(HWND window, std::string title, bool topLevel);

    // Queues the message for the window's widget; false when the handle names no window.
    bool Post(HWND window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);
    // Delivers the message to the window's widget at once and returns after its handler
    // has run, so lParam may point at the sender's own data for the handler to copy.
    // False when the handle names no window. User-interface thread only; the lock is not
    // held while the handler runs, so it may send, post, create or destroy windows.
    bool Send(HWND window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);
    // The oldest top-level window whose title equals title, or null.
    HWND FindTopLevel(std::string_view title) const;

private:
    struct Entry {
        QWidget* widget;
        std::string title;
        bool topLevel;
    };

    CWindowRegistry() = default;

    mutable std::mutex m_lock;
    std::uintptr_t m_nLastHandle = 0;
    std::map<std::uintptr_t, Entry> m_windows; // by handle value, oldest first
};
