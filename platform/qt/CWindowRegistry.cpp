/*
 * Maps handle values to widgets and hands them CWindowMessageEvents, through Qt's event queue in
 * Post or directly in Send. Both look the handle up first, so a handle must come from Register and
 * stops working at Deregister. Title and top-level state are copies kept under the lock, which
 * lets FindTopLevel search without touching a QWidget; it sees a later change only after
 * SetWindowInfo.
 */
#include "platform/qt/CWindowRegistry.h"

#include "platform/qt/CWindowMessageEvent.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

std::uintptr_t HandleValue(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

} // namespace

CWindowRegistry& CWindowRegistry::Instance() {
    static CWindowRegistry registry;
    return registry;
}

HWND CWindowRegistry::Register(QWidget* widget) {
    Entry entry{widget, widget->windowTitle().toStdString(), widget->isWindow()};
    std::lock_guard<std::mutex> guard(m_lock);
    // Counting up before use makes the first handle 1, so 0 stays free for the null that
    // FindTopLevel returns.
    const std::uintptr_t handle = ++m_nLastHandle;
    m_windows.emplace(handle, std::move(entry));
    return reinterpret_cast<HWND>(handle);
}

void CWindowRegistry::Deregister(HWND window) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_windows.erase(HandleValue(window));
}

void CWindowRegistry::SetWindowInfo(HWND window, std::string title, bool topLevel) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_windows.find(HandleValue(window));
    if (found != m_windows.end()) {
        found->second.title = std::move(title);
        found->second.topLevel = topLevel;
    }
}

bool CWindowRegistry::Post(HWND window, unsigned int message, std::uintptr_t wParam,
                           std::intptr_t lParam) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_windows.find(HandleValue(window));
    if (found == m_windows.end()) {
        return false;
    }
    // Qt takes ownership of a posted event and deletes it, hence the bare new.
    QCoreApplication::postEvent(found->second.widget,
                                new CWindowMessageEvent(message, wParam, lParam));
    return true;
}

bool CWindowRegistry::Send(HWND window, unsigned int message, std::uintptr_t wParam,
                           std::intptr_t lParam) {
    QWidget* widget = nullptr;
    {
        // The lock covers the lookup alone: std::mutex is not recursive, so a handler calling back
        // into the registry would deadlock if it were still held.
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_windows.find(HandleValue(window));
        if (found == m_windows.end()) {
            return false;
        }
        widget = found->second.widget;
    }
    // Windows deregister on this thread only, so the widget lives until the call returns.
    CWindowMessageEvent event(message, wParam, lParam);
    // Unlike postEvent, sendEvent leaves the event with its caller, so it can live on the stack.
    QCoreApplication::sendEvent(widget, &event);
    return true;
}

HWND CWindowRegistry::FindTopLevel(std::string_view title) const {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const auto& [handle, entry] : m_windows) {
        if (entry.topLevel && entry.title == title) {
            return reinterpret_cast<HWND>(handle);
        }
    }
    return nullptr;
}
