// Test doubles for the instrument link: a window service that records what is posted
// and shown, views with a kind, a window and a live flag, and a main frame that records
// the link's calls.
#pragma once

#include "link/IFrameSender.h"
#include "link/ILinkHost.h"
#include "link/ILinkView.h"
#include "platform/CWindowService.h"
#include "tests/platform/WaitLimit.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Polls condition every few milliseconds until it holds or the limit has passed.
template <typename Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Threads of this process.
int ThreadCount();

struct PostedMessage {
    HWND window;
    unsigned int message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    friend bool operator==(const PostedMessage&, const PostedMessage&) = default;
};

// Installs itself for its lifetime. Thread-safe.
class CRecordingWindowService : public CWindowService {
public:
    CRecordingWindowService();
    ~CRecordingWindowService() override;

    bool PostMessage(HWND window, unsigned int message, std::uintptr_t wParam,
                     std::intptr_t lParam) override;
    HWND FindWindow(const char* title) override;
    void MessageBox(const char* text) override;

    std::vector<PostedMessage> Posted() const;
    // The posted messages with this number.
    std::vector<PostedMessage> Posted(unsigned int message) const;
    std::vector<std::string> Shown() const;
    void Clear();
    // FindWindow answers this handle for this title.
    void AddWindow(const std::string& title, HWND window);

private:
    mutable std::mutex m_mutex;
    std::vector<PostedMessage> m_posted;
    std::vector<std::string> m_shown;
    std::vector<std::pair<std::string, HWND>> m_windows;
};

// A handle for tests: never dereferenced.
HWND FakeHandle(std::uintptr_t id);

class CFakeLinkView : public ILinkView {
public:
    CFakeLinkView(LinkViewKind kind, HWND window, bool live)
        : m_kind(kind), m_window(window), m_live(live) {}

    LinkViewKind Kind() const override { return m_kind; }
    HWND GetSafeHwnd() const override { return m_window; }
    bool IsLive() const override { return m_live; }
    void SetLive(bool live) { m_live = live; }

private:
    LinkViewKind m_kind;
    HWND m_window;
    bool m_live;
};

// Records the link's calls. onClearQueue, when set, runs on ClearCommandQueue.
class CFakeLinkHost : public ILinkHost {
public:
    void UpdateViewsValue(int n) override;
    void ClearCommandQueue() override;
    int GetViewCount() const override;
    ILinkView* GetViewAt(int index) const override;

    void AddView(ILinkView& view);
    std::vector<int> Updates() const;
    int QueueClears() const;

    std::function<void()> onClearQueue;

private:
    mutable std::mutex m_mutex;
    std::vector<ILinkView*> m_views;
    std::vector<int> m_updates;
    int m_queueClears = 0;
};

// Records every frame the command channel's sender thread hands it. Thread-safe.
class CFrameRecorder : public IFrameSender {
public:
    BOOL Send(const unsigned char* frame, int length) override {
        std::lock_guard lock(m_mutex);
        m_frames.emplace_back(frame, frame + length);
        return TRUE;
    }
    std::vector<std::vector<unsigned char>> Frames() const {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    std::size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_frames.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::vector<unsigned char>> m_frames;
};
