// The virtual front panel headless: key presses by the key table, knob repeat driven tick
// by tick, the screen poll, opening and closing, the model texts, the mirrored image,
// its export and its print.
#include "panel/CVirtualKeyboardDlg.h"

#include "framework/resources/ResourceIds.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "link/CParamControl.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "panel/LcdPalette.h"
#include "platform/CWindowService.h"
#include "platform/FileBytes.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/SimParameterLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// The position travels in llValue, and nFlag 1 belongs to the frame as well. Whole frames are
// compared byte for byte, so a difference in either field fails the test.
Bytes KeyFrame(int position) {
    return BuildCommandFrame({.nCode = CMD_KEY_PRESS, .llValue = position, .nFlag = 1});
}

// sendEvent delivers the event before it returns, so the panel's state can be checked on the next
// line. The buttons argument is the state after the event: the left button for a press, none for a
// release.
void PressMouse(QWidget* widget, QEvent::Type type) {
    QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// SetUp holds g_bSend at 0 and attaches no sender, so queued commands stay countable with
// QueueLength(). A test that wants the frames calls Record() and then releases the hand-shake,
// through SentAfterRelease() or a repeat tick. The panel, the link and the tables share globals,
// which TearDown puts back for the next test.
class VirtualKeyboardDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // Model 12's key table holds all 59 keys.
        const std::string keys = SimParameterLayout(12).KeyProtocolText();
        ASSERT_NE(g_VKTable.VKTrans_Init(keys.c_str()), 0);
        m_panel.SetParamControl(&m_control);
        g_bGetUI = 0;
        g_bSend = 0;
    }
    void TearDown() override {
        // The sender stops before the tables and globals change under it, and before m_recorder
        // goes, which is destroyed ahead of m_control.
        m_control.m_Sender.StopSender();
        g_VKTable.TableClear();
        g_hVtBoardWnd = nullptr;
        g_bGetUI = 0;
        g_bSend = 1;
        g_WaveTransOver = 1;
        g_wfmParam.nControlType = m_savedModel;
        UIDataPos = 0;
        std::memset(ADBufferUI, 0, sizeof ADBufferUI);
    }

    // Sends from now on go to the recorder.
    void Record() { m_control.m_Sender.AttachSender(&m_recorder); }
    // Releases the hand-shake and waits until count frames were sent.
    bool SentAfterRelease(std::size_t count) {
        // The count is the running total since Record(), not the number of new frames, so a caller
        // that sends in a loop has to raise it each time.
        g_bSend = 1;
        return WaitFor([&] { return m_recorder.Count() >= count; }, kWaitLimit);
    }
    int Position(const char* name) const { return g_VKTable.GetVKKeyPos(name); }

    // Members are destroyed in reverse order, so m_panel goes first, while the m_control handed to
    // it in SetUp still exists.
    CParamControl m_control;
    CFrameRecorder m_recorder;
    CVirtualKeyboardDlg m_panel;

private:
    // Read when the fixture is constructed, before a test body can change the model.
    int m_savedModel = g_wfmParam.nControlType;
};

// The expected position comes from the same g_VKTable that was loaded in SetUp. What is checked is
// therefore the pairing of control id and key name, not the positions themselves.
TEST_F(VirtualKeyboardDlgTest, EveryKeyButtonSendsTheTablePositionOfItsName) {
    struct Key {
        int controlId;
        const char* name;
    };
    const Key keys[] = {{1028, "CT-RS-KEY"},        {1013, "FN-1-KEY"},
                        {1039, "FN-0-KEY"},         {1022, "MENU-ACQUIRE-KEY"},
                        {1078, "MENU-DMMCRUU-KEY"}, {1051, "VT-CH1-PADD-KEY"},
                        {1062, "HZ-TBADD-KEY"},     {1094, "FN-7-KEY"}};
    Record();
    std::size_t sent = 0;
    for (const Key& key : keys) {
        QAbstractButton* button = m_panel.Button(key.controlId);
        ASSERT_NE(button, nullptr) << key.controlId;
        button->click();
        // Waiting for each frame before the next click makes back() the frame of this key.
        ASSERT_TRUE(SentAfterRelease(++sent)) << key.name;
        EXPECT_EQ(m_recorder.Frames().back(), KeyFrame(Position(key.name))) << key.name;
    }
}

TEST_F(VirtualKeyboardDlgTest, PanelHasItsButtonsHiddenAndDisabledOnes) {
    int keys = 0;
    for (int id = 1000; id < 1100; ++id) {
        // Ids in the range that have no button give null and add nothing, so the sum counts
        // existing buttons only.
        keys += m_panel.Button(id) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(keys, 59 + 11); // keys, decorations and inert rocker middles
    EXPECT_TRUE(m_panel.Button(1082)->isHidden());
    EXPECT_FALSE(m_panel.Button(1028)->isHidden());
    EXPECT_FALSE(m_panel.Button(1041)->isEnabled());
    EXPECT_TRUE(m_panel.Button(1068)->isEnabled());
    // An enabled button need not be a key: this click is accepted but queues nothing. A queued
    // command would still be there to count, as nothing is being sent.
    m_panel.Button(1068)->click();
    EXPECT_EQ(m_control.m_Sender.QueueLength(), 0u);
}

// The ticks are made by calling OnTimer directly, which keeps the number of repeats exact. Three
// ticks and the click of the release give four equal frames.
TEST_F(VirtualKeyboardDlgTest, HoldingAKnobQueuesOneKeyPressPerTick) {
    Record();
    QAbstractButton* knob = m_panel.Button(1053); // CH1 position, lower: knob 2
    PressMouse(knob, QEvent::MouseButtonPress);
    EXPECT_EQ(m_panel.m_bCapture, 1);
    EXPECT_TRUE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_KEY_REPEAT));
    EXPECT_EQ(m_control.m_Sender.QueueLength(), 0u); // the first repeat waits for a tick
    for (std::size_t tick = 1; tick <= 3; ++tick) {
        m_panel.OnTimer(CVirtualKeyboardDlg::IDT_KEY_REPEAT);
        // Each tick sets g_bSend itself, so no release is needed here. The count is compared for
        // equality, so a tick that sent two frames could be caught.
        ASSERT_TRUE(WaitFor([&] { return m_recorder.Count() == tick; }, kWaitLimit)) << tick;
    }
    PressMouse(knob, QEvent::MouseButtonRelease); // the release also clicks once
    ASSERT_TRUE(SentAfterRelease(4));
    EXPECT_EQ(m_recorder.Frames(), std::vector<Bytes>(4, KeyFrame(Position("VT-CH1-PSUB-KEY"))));
    EXPECT_EQ(m_panel.m_bCapture, 0);
    EXPECT_FALSE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_KEY_REPEAT));
    // Cleared by hand so that the effect of the tick shows. With no knob held, the tick sets the
    // flag to 1 and queues nothing.
    g_bSend = 0;
    m_panel.OnTimer(CVirtualKeyboardDlg::IDT_KEY_REPEAT);
    EXPECT_EQ(g_bSend, 1); // a tick always releases the hand-shake
    EXPECT_EQ(m_control.m_Sender.QueueLength(), 0u);
}

// Knob 12 is pressed before knob 3, yet the tick sends the key of knob 3: the order of the knobs
// decides, not the order of pressing.
TEST_F(VirtualKeyboardDlgTest, TheFirstHeldKnobInKnobOrderRepeats) {
    PressMouse(m_panel.Button(1076), QEvent::MouseButtonPress); // knob 12
    PressMouse(m_panel.Button(1054), QEvent::MouseButtonPress); // knob 3
    Record();
    m_panel.OnTimer(CVirtualKeyboardDlg::IDT_KEY_REPEAT);
    ASSERT_TRUE(SentAfterRelease(1));
    EXPECT_EQ(m_recorder.Frames().front(), KeyFrame(Position("VT-CH2-PADD-KEY")));
    PressMouse(m_panel.Button(1054), QEvent::MouseButtonRelease);
    // Knob 12 never got a release event of its own, so this shows that one release clears the held
    // state of all knobs.
    EXPECT_EQ(std::count(m_panel.m_bKnobHeld.begin(), m_panel.m_bKnobHeld.end(), 1), 0);
}

// g_bGetUI is the permission to ask for an image. At 0 the poll leaves both the queue and
// UIDataPos alone; 1234 is just a value that a reset would change.
TEST_F(VirtualKeyboardDlgTest, ScreenPollAsksOnlyWhenTheLastImageHasEnded) {
    UIDataPos = 1234;
    m_panel.OnTimer(CVirtualKeyboardDlg::IDT_SCREEN_POLL);
    EXPECT_EQ(m_control.m_Sender.QueueLength(), 0u);
    EXPECT_EQ(UIDataPos, 1234);

    g_bGetUI = 1;
    m_panel.OnTimer(CVirtualKeyboardDlg::IDT_SCREEN_POLL);
    // The first poll used up the permission and set UIDataPos back to 0 for the new image, so the
    // second finds g_bGetUI at 0 and the queue stays at one request.
    m_panel.OnTimer(CVirtualKeyboardDlg::IDT_SCREEN_POLL);
    EXPECT_EQ(m_control.m_Sender.QueueLength(), 1u);
    EXPECT_EQ(g_bGetUI, 0);
    EXPECT_EQ(UIDataPos, 0);
    Record();
    ASSERT_TRUE(SentAfterRelease(1));
    EXPECT_EQ(m_recorder.Frames().front(), BuildCommandFrame({.nCode = CMD_READ_SCREEN}));
}

TEST_F(VirtualKeyboardDlgTest, OpeningAnnouncesThePanelAndStartsBothTimers) {
    m_panel.OnInitDialog();
    EXPECT_EQ(g_hVtBoardWnd, m_panel.GetSafeHwnd());
    // With the flag set on opening, the first poll may ask at once instead of waiting for the end
    // of an image that was never requested.
    EXPECT_EQ(g_bGetUI, 1);
    EXPECT_EQ(m_panel.m_nScreenTimer, CVirtualKeyboardDlg::IDT_SCREEN_POLL);
    EXPECT_EQ(m_panel.m_nRepeatTimer, CVirtualKeyboardDlg::IDT_KEY_REPEAT);
    EXPECT_TRUE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_SCREEN_POLL));
    EXPECT_TRUE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_KEY_REPEAT));

    m_panel.OnCommand(ResourceIds::ID_SCREEN_STOP);
    EXPECT_FALSE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_SCREEN_POLL));
    EXPECT_FALSE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_KEY_REPEAT));
    // Stopping ends the timer but keeps its stored id, so m_nScreenTimer does not tell whether the
    // timer runs; IsTimerRunning does.
    EXPECT_EQ(m_panel.m_nScreenTimer, CVirtualKeyboardDlg::IDT_SCREEN_POLL);
    m_panel.OnCommand(ResourceIds::ID_SCREEN_START);
    EXPECT_TRUE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_SCREEN_POLL));
    EXPECT_TRUE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_KEY_REPEAT));
    m_panel.reject();
}

TEST_F(VirtualKeyboardDlgTest, ClosingWithCommandsQueuedLeavesExactlyOneUnlock) {
    m_panel.OnInitDialog();
    m_panel.show();
    // Both flags start opposite to the values expected after closing, so the checks below can only
    // pass if reject() sets them.
    g_WaveTransOver = 0;
    g_bGetUI = 1;
    m_panel.OnTimer(CVirtualKeyboardDlg::IDT_SCREEN_POLL);
    m_panel.PressKey("CT-RS-KEY");
    m_control.m_Sender.SendCommand(CMD_READ_SYSPARAM, -1, Null_Menu, -1, -1, -1, 0, 1, nullptr, 0,
                                   0, 0, 0, -1);
    // The poll has already asked for CMD_READ_SCREEN. With the key press and CMD_READ_SYSPARAM
    // this makes four requests, but only three entries are expected in the queue.
    m_control.m_Sender.SendCommand(CMD_READ_SCREEN, -1, Null_Menu, -1, -1, -1, 0, 1, nullptr, 0, 0,
                                   0, 0, -1);
    ASSERT_EQ(m_control.m_Sender.QueueLength(), 3u);

    m_panel.reject();
    EXPECT_FALSE(m_panel.isVisible());
    EXPECT_EQ(m_control.m_Sender.QueueLength(), 1u);
    EXPECT_EQ(g_WaveTransOver, 1);
    EXPECT_EQ(g_bGetUI, 0);
    EXPECT_EQ(g_hVtBoardWnd, nullptr);
    EXPECT_FALSE(m_panel.IsTimerRunning(CVirtualKeyboardDlg::IDT_KEY_REPEAT));
    // The recorder is attached only now, so the frames it gets are what closing left in the queue:
    // the single CMD_LOCK with llValue 0.
    Record();
    ASSERT_TRUE(SentAfterRelease(1));
    EXPECT_EQ(m_recorder.Frames(), std::vector<Bytes>{BuildCommandFrame(
                                       {.nCode = CMD_LOCK, .nParam = 1, .llValue = 0})});
}

TEST_F(VirtualKeyboardDlgTest, ModelTextsAndLogoByModelIndexNeutralOutsideTheTables) {
    struct ModelCase {
        int model;
        bool known;
    };
    // 0 and 12 are the ends of the tables, 13 and -1 the values just outside. The same panel is
    // reopened each time, so the empty texts for 13 also show that those of model 12 do not
    // linger.
    for (const ModelCase c : {ModelCase{0, true}, ModelCase{8, true}, ModelCase{12, true},
                              ModelCase{13, false}, ModelCase{-1, false}}) {
        g_wfmParam.nControlType = c.model;
        m_panel.OnInitDialog();
        EXPECT_EQ(m_panel.ModelLogo().pixmap().isNull(), !c.known) << c.model;
        if (c.known) {
            // Converted only for a known model, since -1 would become a huge index.
            const auto row = static_cast<std::size_t>(c.model);
            EXPECT_EQ(m_panel.BandwidthText().text().toStdString(),
                      m_panel.m_strBandwidth[row].str());
            EXPECT_EQ(m_panel.SampleRateText().text().toStdString(),
                      m_panel.m_strSampleRate[row].str());
            EXPECT_TRUE(m_panel.BandwidthText().text().endsWith(QStringLiteral(" MHZ")));
        } else {
            EXPECT_TRUE(m_panel.BandwidthText().text().isEmpty()) << c.model;
            EXPECT_TRUE(m_panel.SampleRateText().text().isEmpty()) << c.model;
        }
        m_panel.reject();
    }
}

TEST_F(VirtualKeyboardDlgTest, NewImageTakenInThroughThePaletteAndClearedOnClose) {
    CQtWindowService windows;
    CWindowService::Install(&windows);
    m_panel.OnInitDialog();
    m_panel.show();
    {
        // The inner scope gives the lock back before processEvents, so the panel does not handle
        // the message while this thread holds it.
        std::lock_guard lock(g_csLock);
        std::memset(ADBufferUI, 35, sizeof ADBufferUI);
        ADBufferUI[kLcdPixels - 1] = 255;
    }
    CWindowService::Post(g_hVtBoardWnd.load(), WM_LCD_NEWDATA);
    QApplication::processEvents();
    // A reference to the panel's own pixels, so the later checks see the clearing without fetching
    // the image again.
    const std::vector<COLORREF>& image = m_panel.LCD().Image();
    EXPECT_EQ(image.front(), RGB(0xFF, 0xFF, 0));
    EXPECT_EQ(image.back(), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(std::all_of(ADBufferUI, ADBufferUI + kScreenImageBytes,
                            [](unsigned char b) { return b == 0; }));

    // Kept before closing, because reject() sets g_hVtBoardWnd to null and the late message needs
    // the old handle.
    const HWND closed = m_panel.GetSafeHwnd();
    m_panel.reject();
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](COLORREF c) { return c == 0; }));
    // A late notice to the closed panel reaches nothing.
    std::memset(ADBufferUI, 35, sizeof ADBufferUI);
    CWindowService::Post(closed, WM_LCD_NEWDATA);
    QApplication::processEvents();
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](COLORREF c) { return c == 0; }));
    // The service is a local object, so it is taken out before it goes out of scope.
    CWindowService::Install(nullptr);
}

TEST_F(VirtualKeyboardDlgTest, ExportWritesTheImageAndReportsAFileItCannotWrite) {
    CRecordingDialogService dialogs;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("screen.bmp")).toStdString();
    dialogs.QueueFile(CString(path));
    m_panel.OnCommand(ResourceIds::ID_FILE_EXPORT);
    const auto bytes = ReadWholeFile(path, 2000000);
    ASSERT_TRUE(bytes.has_value());
    // 640 * 480 pixels of 4 bytes are 1228800, and the headers add 54.
    EXPECT_EQ(bytes->size(), 1228854u); // the offscreen display is 32 bits deep
    EXPECT_TRUE(dialogs.Texts().empty());
    ASSERT_EQ(dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.FileDialogs().front().initialName, "*.bmp");

    // The folder "missing" does not exist, so the file cannot be created and the panel has to
    // report it.
    dialogs.QueueFile(CString(folder.filePath(QStringLiteral("missing/screen.bmp")).toStdString()));
    m_panel.OnCommand(ResourceIds::ID_FILE_EXPORT);
    EXPECT_EQ(dialogs.Texts(), std::vector<CString>{"Write File Error!"});

    dialogs.QueueCancel();
    m_panel.OnCommand(ResourceIds::ID_FILE_EXPORT);
    // Still the one text of the failed write: cancelling adds no message.
    EXPECT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(g_bFileProcess, 0);
}

TEST_F(VirtualKeyboardDlgTest, PrintsTheScreenOnOnePageOfAPdf) {
    CRecordingDialogService dialogs;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("screen.pdf"));
    // Stands in for the user's choices in the print dialog and turns the output into a file that
    // can be read back.
    dialogs.QueuePrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    m_panel.PrintLCD();
    EXPECT_EQ(dialogs.PrintDialogCount(), 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern so that "/Type /Pages", the node of the
    // page tree, is not counted as a page.
    EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page\r") +
                  content.count("/Type /Page/") + content.count("/Type /Page "),
              1);
    EXPECT_GT(m_panel.LCD().m_sizeLogPage.width(), kLcdWidth);
    EXPECT_TRUE(dialogs.Texts().empty());

    // No answer is queued for this second call, which the dialog service takes as a cancel.
    m_panel.PrintLCD(); // cancelled: nothing happens
    EXPECT_EQ(dialogs.PrintDialogCount(), 2);
}

} // namespace
