// CWindowMessageEvent: a window message (number and two values) travelling through the
// Qt event queue to the widget of a registered window. Created by any thread, delivered
// and read on the user-interface thread.
#pragma once

#include <QEvent>

#include <cstdint>

class CWindowMessageEvent : public QEvent {
public:
    CWindowMessageEvent(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

    // The event type of every window message, registered once per process.
    static QEvent::Type EventType();

    unsigned int Message() const { return m_nMessage; }
    std::uintptr_t WParam() const { return m_wParam; }
    std::intptr_t LParam() const { return m_lParam; }

private:
    unsigned int m_nMessage;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
};
