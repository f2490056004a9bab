/*
 * Checks that the static CWindowService calls reach the installed Qt service: posting and finding
 * by way of the window registry, message boxes by way of the dialog service. The fixture installs
 * its own CQtWindowService for each test and takes it out afterwards. A posted message waits until
 * the test pumps events, and the recording window or dialog then shows what arrived.
 */
#include "platform/qt/CQtWindowService.h"
#include "platform/qt/CDialog.h"
#include "tests/platform/qt/MessageWindowTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr unsigned int kTestMessage = 0x4A1;

class CQtWindowServiceTest : public testing::Test {
protected:
    // Installed in the constructor body, when m_service already exists, and taken out in the
    // destructor body, before that member is destroyed.
    CQtWindowServiceTest() { CWindowService::Install(&m_service); }
    ~CQtWindowServiceTest() override { CWindowService::Install(nullptr); }

    CQtWindowService m_service;
};

class CRecordingDialog : public CDialog {
public:
    std::vector<unsigned int> messages;

protected:
    void OnWindowMessage(unsigned int message, std::uintptr_t, std::intptr_t) override {
        messages.push_back(message);
    }
};

TEST_F(CQtWindowServiceTest, PostAndFindGoThroughTheWindowRegistry) {
    CRecordingMessageWindow window;
    window.SetWindowText("Main");
    HWND found = nullptr;
    bool posted = false;
    std::thread worker([&] {
        found = CWindowService::Find("Main");
        posted = CWindowService::Post(found, kTestMessage, 3, 4);
    });
    worker.join();

    EXPECT_EQ(found, window.GetSafeHwnd());
    EXPECT_TRUE(posted);
    EXPECT_EQ(CWindowService::Find(nullptr), nullptr);
    // The message posted by the worker waits until this thread pumps; the service's own pump is
    // enough to deliver it.
    m_service.PumpMessages();
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].lParam, 4);
}

TEST_F(CQtWindowServiceTest, DialogsReceiveMessages) {
    CRecordingDialog dialog;
    ASSERT_TRUE(CWindowService::Post(dialog.GetSafeHwnd(), kTestMessage));
    ASSERT_TRUE(PumpUntil([&] { return !dialog.messages.empty(); }, kWaitLimit));
    EXPECT_EQ(dialog.messages, std::vector<unsigned int>{kTestMessage});
}

TEST_F(CQtWindowServiceTest, ResizeDialogSetsTheOuterSize) {
    CDialog dialog;
    dialog.move(40, 30);
    m_service.ResizeDialog(dialog, 488, 376);

    // The size asked for includes the window frame, hence frameGeometry and not size; the position
    // stays at (40, 30).
    EXPECT_EQ(dialog.frameGeometry().size(), QSize(488, 376));
    EXPECT_EQ(dialog.pos(), QPoint(40, 30));
}

TEST_F(CQtWindowServiceTest, MessageBoxGoesToTheDialogService) {
    CRecordingDialogService dialogs;
    CWindowService::ShowMessage("Please check the oscillograph whether already connected!");

    const std::vector<RecordedMessageBox> boxes = dialogs.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please check the oscillograph whether already connected!");
    EXPECT_TRUE(boxes[0].caption.IsEmpty());
    EXPECT_EQ(boxes[0].type, MB_OK);
}

} // namespace
