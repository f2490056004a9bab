/*
 * Posts and sends window messages through the shared CWindowRegistry and checks what reaches the
 * windows, on which thread and in what order. A posted message shows in a window's received list
 * after the test has pumped events, while Send runs the handler before it returns. Windows are
 * addressed by handle, and once a window is gone both calls return false for its handle. Titles
 * are looked up from a worker thread, while windows are made and destroyed on the test's own
 * thread.
 */
#include "platform/qt/CWindowRegistry.h"
#include "tests/platform/qt/MessageWindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr unsigned int kTestMessage = 0x4A0;

bool Post(HWND window, unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
    return CWindowRegistry::Instance().Post(window, message, wParam, lParam);
}

TEST(CMessageWindowTest, MessageFromAnotherThreadArrivesOnceOnTheUserInterfaceThread) {
    CRecordingMessageWindow window;
    const HWND handle = window.GetSafeHwnd();
    bool posted = false;
    // Joined before any pumping, so posted is read without a race and Post is shown to finish
    // while this thread handles no events.
    std::thread poster([&] { posted = Post(handle, kTestMessage, 0xFEDCBA98u, -12345); });
    poster.join();

    ASSERT_TRUE(posted);
    ASSERT_TRUE(PumpUntil([&] { return !window.received.empty(); }, kWaitLimit));
    // The wait ends at the first arrival; this further pump gives a duplicate the chance to show
    // up before the count is checked.
    PumpPending();
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, kTestMessage);
    EXPECT_EQ(window.received[0].wParam, 0xFEDCBA98u);
    EXPECT_EQ(window.received[0].lParam, -12345);
    EXPECT_EQ(window.received[0].thread, std::this_thread::get_id());
}

TEST(CMessageWindowTest, MessagesArriveInPostingOrder) {
    CRecordingMessageWindow window;
    std::thread poster([&] {
        for (std::uintptr_t i = 0; i < 100; ++i) {
            Post(window.GetSafeHwnd(), kTestMessage, i, 0);
        }
    });
    poster.join();

    ASSERT_TRUE(PumpUntil([&] { return window.received.size() == 100; }, kWaitLimit));
    for (std::uintptr_t i = 0; i < 100; ++i) {
        EXPECT_EQ(window.received[i].wParam, i);
    }
}

TEST(CMessageWindowTest, MessageToADestroyedWindowIsDropped) {
    auto window = std::make_unique<CRecordingMessageWindow>();
    const HWND handle = window->GetSafeHwnd();
    ASSERT_TRUE(Post(handle, kTestMessage, 1, 0)); // still waiting when the window goes
    window.reset();

    // The first post was accepted before the window went, the second is refused at once. Pumping
    // then must not deliver the first to the destroyed window.
    EXPECT_FALSE(Post(handle, kTestMessage, 2, 0));
    PumpPending();
}

// A thread posts without pause while the window is destroyed; run under the sanitizers.
TEST(CMessageWindowTest, PostingWhileTheWindowIsDestroyedIsSafe) {
    for (int round = 0; round < 200; ++round) {
        auto* window = new CRecordingMessageWindow;
        const HWND handle = window->GetSafeHwnd();
        std::atomic<int> posted{0};
        std::thread poster([&] {
            // The loop ends only when Post returns false, which the delete below brings about.
            // Joining before the delete would therefore wait for ever.
            while (Post(handle, kTestMessage, static_cast<std::uintptr_t>(round), 0)) {
                ++posted;
            }
        });
        // Waits for the first accepted post, so that the delete meets a thread already posting and
        // the later check for a count above zero can hold.
        PumpUntil([&] { return posted.load() > 0; }, kWaitLimit);
        PumpPending();
        delete window;
        poster.join();

        EXPECT_GT(posted.load(), 0);
        EXPECT_FALSE(Post(handle, kTestMessage, 0, 0));
        PumpPending();
    }
}

TEST(CMessageWindowTest, HandlesAreNeverReused) {
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i) {
        CRecordingMessageWindow window;
        EXPECT_NE(window.GetSafeHwnd(), nullptr);
        // Each window dies at the end of its pass, so its memory may go to the next one; insert
        // reports false if a handle comes up twice.
        EXPECT_TRUE(seen.insert(window.GetSafeHwnd()).second);
    }

    auto gone = std::make_unique<CRecordingMessageWindow>();
    const HWND oldHandle = gone->GetSafeHwnd();
    gone.reset();
    CRecordingMessageWindow successor;
    EXPECT_NE(successor.GetSafeHwnd(), oldHandle);
    EXPECT_FALSE(Post(oldHandle, kTestMessage, 0, 0));
    PumpPending();
    EXPECT_TRUE(successor.received.empty());
}

TEST(CMessageWindowTest, ChildWindowsReceiveMessages) {
    CRecordingMessageWindow parent;
    auto* child = new CRecordingMessageWindow(&parent);
    ASSERT_TRUE(Post(child->GetSafeHwnd(), kTestMessage, 7, 8));
    ASSERT_TRUE(PumpUntil([&] { return !child->received.empty(); }, kWaitLimit));
    EXPECT_EQ(child->received[0].wParam, 7u);
    EXPECT_TRUE(parent.received.empty());
}

// A window whose handler reads the text lParam points at and, when asked, sends on to a
// second window and destroys a third, all from inside the handler.
class CSendingWindow : public QWidget, public CMessageWindow {
public:
    CSendingWindow() : CMessageWindow(this) {}

    std::vector<std::string> texts;
    HWND forwardTo = nullptr;
    std::unique_ptr<CRecordingMessageWindow> doomed;

protected:
    bool event(QEvent* event) override {
        return DispatchWindowMessage(event) || QWidget::event(event);
    }
    void OnWindowMessage(unsigned int, std::uintptr_t, std::intptr_t lParam) override {
        // lParam must hold the address of a living std::string. Send keeps to that by returning
        // after the handler; a posted message could outlive the string.
        texts.push_back(*reinterpret_cast<const std::string*>(lParam));
        if (forwardTo != nullptr) {
            CWindowRegistry::Instance().Send(forwardTo, kTestMessage, 9, 0);
        }
        // Destroys another registered window while a Send is still on the stack; with doomed empty
        // this does nothing.
        doomed.reset();
    }
};

TEST(CMessageWindowTest, SendDeliversBeforeItReturnsSoTheHandlerReadsTheSendersData) {
    CSendingWindow window;
    CRecordingMessageWindow next;
    window.forwardTo = next.GetSafeHwnd();
    window.doomed = std::make_unique<CRecordingMessageWindow>();
    const HWND doomedHandle = window.doomed->GetSafeHwnd();
    {
        // The string dies with this block, so the text checked afterwards is the copy the handler
        // took during Send.
        const std::string text = "4.7us";
        ASSERT_TRUE(CWindowRegistry::Instance().Send(window.GetSafeHwnd(), kTestMessage, 3,
                                                     reinterpret_cast<std::intptr_t>(&text)));
    }
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts[0], "4.7us");
    ASSERT_EQ(next.received.size(), 1u); // sent on from inside the first handler
    EXPECT_EQ(next.received[0].wParam, 9u);
    EXPECT_FALSE(CWindowRegistry::Instance().Send(doomedHandle, kTestMessage, 0, 0));
}

TEST(CMessageWindowTest, SendToAGoneWindowReturnsFalse) {
    auto window = std::make_unique<CRecordingMessageWindow>();
    const HWND handle = window->GetSafeHwnd();
    window.reset();
    EXPECT_FALSE(CWindowRegistry::Instance().Send(handle, kTestMessage, 0, 0));
    EXPECT_FALSE(CWindowRegistry::Instance().Send(nullptr, kTestMessage, 0, 0));
}

HWND FindFromWorker(const char* title) {
    HWND found = nullptr;
    std::thread finder([&] { found = CWindowRegistry::Instance().FindTopLevel(title); });
    // The calling thread is blocked here, so the search has to finish without that thread handling
    // events; after the join, found can be read without a race.
    finder.join();
    return found;
}

TEST(CMessageWindowTest, FindWindowByTitleFromAWorkerThread) {
    auto window = std::make_unique<CRecordingMessageWindow>();
    window->SetWindowText("Brendalow");
    const HWND handle = window->GetSafeHwnd();

    EXPECT_EQ(FindFromWorker("Brendalow"), handle);
    // The whole title must match, case included: the eight letters of "Brendalo" do not find the
    // nine of "Brendalow".
    EXPECT_EQ(FindFromWorker("Brendalo"), nullptr);
    EXPECT_EQ(FindFromWorker("brendalow"), nullptr);

    window.reset();
    EXPECT_EQ(FindFromWorker("Brendalow"), nullptr);
}

TEST(CMessageWindowTest, FindWindowFollowsTitlesSetThroughQt) {
    CRecordingMessageWindow window;
    window.setWindowTitle(QStringLiteral("示波器 One"));
    EXPECT_EQ(FindFromWorker("示波器 One"), window.GetSafeHwnd());

    window.setWindowTitle(QStringLiteral("Two"));
    EXPECT_EQ(FindFromWorker("示波器 One"), nullptr);
    EXPECT_EQ(FindFromWorker("Two"), window.GetSafeHwnd());
}

TEST(CMessageWindowTest, FindWindowSkipsChildWindowsAndTakesTheOldestMatch) {
    CRecordingMessageWindow first;
    first.SetWindowText("Same");
    CRecordingMessageWindow second;
    second.SetWindowText("Same");
    auto* child = new CRecordingMessageWindow(&second);
    child->SetWindowText("Inner");

    EXPECT_EQ(FindFromWorker("Same"), first.GetSafeHwnd());
    EXPECT_EQ(FindFromWorker("Inner"), nullptr);

    // Without a parent the child becomes a top-level window and is found by the title it was given
    // earlier. The second window no longer owns it, hence the delete.
    child->setParent(nullptr);
    EXPECT_EQ(FindFromWorker("Inner"), child->GetSafeHwnd());
    delete child;
}

} // namespace
