// A window that records every message it is sent, with a copy of the text that lParam
// points at (messages whose lParam is 0 carry no text). User-interface thread.
#pragma once

#include "platform/CString.h"
#include "platform/qt/CMessageWindow.h"

#include <QEvent>
#include <QWidget>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct CapturedMessage {
    HWND window;
    unsigned int message;
    std::uintptr_t wParam;
    std::string text;

    friend bool operator==(const CapturedMessage&, const CapturedMessage&) = default;
    friend void PrintTo(const CapturedMessage& m, std::ostream* os) {
        *os << "{window " << m.window << ", 0x" << std::hex << m.message << std::dec << ", "
            << m.wParam << ", \"" << m.text << "\"}";
    }
};

// All windows of a test append to one log, so the order across windows shows.
class CCaptureWindow : public QWidget, public CMessageWindow {
public:
    explicit CCaptureWindow(std::vector<CapturedMessage>& log) : CMessageWindow(this), m_log(log) {}

protected:
    bool event(QEvent* event) override {
        return DispatchWindowMessage(event) || QWidget::event(event);
    }
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override {
        const auto* text = reinterpret_cast<const CString*>(lParam);
        m_log.push_back({GetSafeHwnd(), message, wParam, text ? text->str() : std::string()});
    }

private:
    std::vector<CapturedMessage>& m_log;
};
