// Helpers of the window-message tests: a widget that records the messages it receives
// and a pump that runs the event loop until a condition holds. User-interface thread.
#pragma once

#include "platform/qt/CMessageWindow.h"
#include "tests/platform/WaitLimit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

struct ReceivedMessage {
    unsigned int message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::thread::id thread;
};

class CRecordingMessageWindow : public QWidget, public CMessageWindow {
public:
    explicit CRecordingMessageWindow(QWidget* parent = nullptr)
        : QWidget(parent), CMessageWindow(this) {}

    std::vector<ReceivedMessage> received;

protected:
    bool event(QEvent* event) override {
        return DispatchWindowMessage(event) || QWidget::event(event);
    }
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override {
        received.push_back({message, wParam, lParam, std::this_thread::get_id()});
    }
};

// Processes events until condition holds or limit has passed; returns condition().
template <typename Condition> bool PumpUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Processes every event already waiting.
inline void PumpPending() {
    QCoreApplication::processEvents();
}
