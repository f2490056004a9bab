// Helpers of the bus pane tests: a window that records the messages it receives with a
// copy of their text (the sender's text lives only during the send).
#pragma once

#include "platform/CString.h"
#include "platform/qt/CMessageWindow.h"

#include <QEvent>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

struct BusMessage {
    unsigned int message;
    std::uintptr_t wParam;
    std::string text; // the CString in lParam, or empty
};

class CBusMessageRecorder : public QWidget, public CMessageWindow {
public:
    CBusMessageRecorder() : CMessageWindow(this) {}

    std::vector<BusMessage> received;
    // The messages of one number, in order.
    std::vector<BusMessage> Of(unsigned int message) const {
        std::vector<BusMessage> found;
        for (const BusMessage& m : received) {
            if (m.message == message) {
                found.push_back(m);
            }
        }
        return found;
    }

protected:
    bool event(QEvent* event) override {
        return DispatchWindowMessage(event) || QWidget::event(event);
    }
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override {
        const auto* text = reinterpret_cast<const CString*>(lParam);
        received.push_back({message, wParam, text != nullptr ? text->str() : std::string()});
    }
};
