// The arithmetic window in its frame: a new window, live records, the .mth file in both
// directions, a damaged file, the print toggle and the printed page.
#include "analysis/arithmetic/CArithmeticView.h"
#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CWindowService.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;
using Bytes = std::vector<unsigned char>;

// CH1 a ramp of +-50 counts, CH2 a square of +-25 counts.
std::vector<unsigned char> Ramp(int n) {
    // The ramp repeats every 101 samples: sample 0 is -50, sample 100 is +50 and sample 101 is -50
    // again. Negative counts are stored as their two's complement byte, -50 as 206.
    std::vector<unsigned char> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i % 101 - 50);
    }
    return samples;
}

std::vector<unsigned char> Square(int n) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The first 100 samples are -25 and the next 100 are +25, so sample 100 is the first high
        // one. The tests read it to see that a record has been copied.
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i / 100 % 2 ? 25 : -25);
    }
    return samples;
}

// Gives each test two channels of 3200 samples and fixed scales, on top of the window support of
// the base class. CH1 has the larger scale, so it keeps its counts and CH2 is multiplied by 200 /
// 500 = 0.4.
class CArithmeticViewTest : public CAnalysisWindowTest {
protected:
    CArithmeticViewTest() {
        // The scales are shared state, so they are written under its lock.
        std::lock_guard lock(g_csLock);
        g_wfmParam.llVoltDiv[0] = 500000;
        g_wfmParam.llVoltDiv[1] = 200000;
        g_wfmParam.fTimeDiv = 500;
    }
    CArithmeticView& Arithmetic(QWidget& window) {
        // A cast to a reference throws when the view is of another type, so a wrong window fails
        // the test here.
        return dynamic_cast<CArithmeticView&>(AnalysisViewOf(window));
    }
    std::unique_ptr<QWidget> NewWindow() {
        std::unique_ptr<QWidget> window = Open(kArithmeticKind);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function with a
        // result cannot do.
        EXPECT_NE(window, nullptr);
        return window;
    }
    // Sends one new record to the window as the link does and lets it take it.
    void NewRecord(CArithmeticView& view) {
        // Post only queues the message. The view handles it when PumpEvents runs, so the checks
        // have to come after that.
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_ARITH_NEWDATA));
        PumpEvents();
    }

    CTestChannels m_channels{Ramp(3200), Square(3200)};
};

TEST_F(CArithmeticViewTest, ANewWindowTakesEachRecordAndComputesIt) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CArithmeticView& view = Arithmetic(*window);
    // rfind with position 0 looks at the start only, so this tests the prefix of the title.
    EXPECT_EQ(std::string(view.GetTitle()).rfind("Arith_", 0), 0u);
    EXPECT_EQ(view.BufferCapacity(), 3200);
    window->show();
    view.StartUpdate();
    NewRecord(view);
    CArithmeticDlg& dlg = view.Dialog();
    // The scale is held in millivolts: 500000 uV are 500.
    EXPECT_EQ(dlg.Snapshot().GetScale(0), 500.0);
    EXPECT_EQ(dlg.Snapshot().Channel(1)[100], 25);
    // Add: CH1 unchanged (the larger scale), CH2 x 0.4; the largest is 50 + 10 counts.
    EXPECT_EQ(dlg.Result().Operation(), ArithOperation::Add);
    // Sample 100 reaches it: the ramp is at +50 and the square at +25 x 0.4 = 10.
    EXPECT_DOUBLE_EQ(dlg.Result().Max(), 60.0);
    // A division is 25 counts, so one count is 500 / 25 = 20 mV and 60 counts are 1200 mV.
    EXPECT_DOUBLE_EQ(dlg.Snapshot().m_dOutScale, 1200.0);

    // A shorter record: the window copies what the record holds.
    {
        // The block gives the lock back before the window handles the new record.
        std::lock_guard lock(g_csLock);
        waveDataLen = 1000;
    }
    NewRecord(view);
    EXPECT_EQ(view.SampleCount(), 1000);
    view.SetDataLength(500);
    EXPECT_EQ(view.BufferCapacity(), 500);
    NewRecord(view);
    // The shared record still has 1000 samples, but the window takes no more than its capacity.
    EXPECT_EQ(view.SampleCount(), 500);
    view.StopUpdate();
}

TEST_F(CArithmeticViewTest, AHiddenWindowCopiesEachRecordAndDrawsItWhenShown) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CArithmeticView& view = Arithmetic(*window);
    // The window is live but has not been shown yet.
    view.StartUpdate();
    NewRecord(view);
    CArithmeticDlg& dlg = view.Dialog();
    // Copied (a workspace saved now holds it), not yet computed: the first picture was of
    // the zeroed snapshot.
    EXPECT_EQ(dlg.Snapshot().Channel(1)[100], 25);
    EXPECT_EQ(dlg.Result().Max(), 0.0);
    window->show();
    // Showing the window is enough to compute the record it holds; no new one is sent.
    PumpEvents();
    EXPECT_DOUBLE_EQ(dlg.Result().Max(), 60.0);
    view.StopUpdate();
}

TEST_F(CArithmeticViewTest, TheMthFileIs6468BytesAndReopensByteForByte) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CArithmeticView& view = Arithmetic(*window);
    window->show();
    NewRecord(view);
    QComboBox* operation = view.Dialog().SetupDlg().m_cbOperation;
    operation->setCurrentIndex(1);
    // Emitted by hand, since setCurrentIndex does not send activated.
    emit operation->activated(1);
    const Bytes saved = SaveAs(*window, "a.mth");
    // The 6400 bytes are two channels of 3200 samples. The 4, 4 and 9 after them fit CH1, CH2 and
    // Subtract with one byte added to each, so the size depends on the operation's name: with Add
    // the file has 6468 bytes.
    ASSERT_EQ(saved.size(), 16u + 4 + 4 + 6400 + 4 + 4 + 9 + 32);

    const std::unique_ptr<QWidget> reopened = Open(kArithmeticKind, Path("a.mth").c_str());
    ASSERT_NE(reopened, nullptr);
    // Lets the reopened window finish its pending work before it is examined.
    PumpEvents();
    CArithmeticView& copy = Arithmetic(*reopened);
    // A window opened from a file has the file's path as its title, not an Arith_ name.
    EXPECT_EQ(std::string(copy.GetTitle()), Path("a.mth"));
    EXPECT_EQ(copy.Dialog().SetupDlg().m_cbOperation->currentText().toStdString(), "Subtract");
    // Everything after the frame's rectangle (which follows the frame's place in the main
    // window) comes back byte for byte.
    const Bytes again = SaveAs(*reopened, "b.mth");
    // The sizes must agree first, because std::equal reads as many bytes from saved as again
    // holds.
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_TRUE(std::equal(again.begin() + 16, again.end(), saved.begin() + 16));
    EXPECT_EQ(copy.Dialog().Result().Operation(), ArithOperation::Subtract);
}

TEST_F(CArithmeticViewTest, ADamagedFileOpensNoWindow) {
    const std::unique_ptr<QWidget> window = NewWindow();
    Bytes bytes = SaveAs(*window, "good.mth");
    // Makes sure that the 16 bytes of the rectangle and both 4-byte numbers after it are there
    // before one of them is changed.
    ASSERT_GT(bytes.size(), 24u);
    // Only the low byte of the number changes: 3200 is 0x0C80 and becomes 0x0C10, 3088, which is
    // below 3200.
    bytes[20] = 0x10; // capacity 16 below the stored n of 3200
    WriteFileContents(Path("bad.mth"), bytes);
    EXPECT_EQ(Open(kArithmeticKind, Path("bad.mth").c_str()), nullptr);
    // The user is told once, and no window is left behind.
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);
}

TEST_F(CArithmeticViewTest, PrintsInBlackAndWhiteUntilTheToggleAsksForColour) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CArithmeticView& view = Arithmetic(*window);
    window->show();
    NewRecord(view);
    CCmdUI ui(ID_FILE_PRINT_BW);
    ASSERT_TRUE(view.OnUpdateCommand(ID_FILE_PRINT_BW, ui));
    EXPECT_TRUE(ui.IsChecked());

    // An A4 page at 300 dots per inch, printable from edge to edge.
    const CDeviceCaps caps{2480, 3508, 300, 300, 2480, 3508, 0, 0};
    // Runs a whole print job each time, from OnBeginPrinting to OnEndPrinting, so that each page
    // is drawn with the toggle as it stands at the call.
    auto printPage = [&] {
        QImage page(caps.horzRes, caps.vertRes, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        CDC dc(painter, caps, true);
        CPrintInfo info;
        view.Printer().OnBeginPrinting(&dc, &info);
        view.Printer().OnPrint(&dc, &info);
        view.Printer().OnEndPrinting(&dc, &info);
        return page;
    };
    // The input box's top-left corner at (344, 2U) with U = (3508 / 3) / 6 = 194.
    EXPECT_EQ(printPage().pixelColor(344, 388), QColor(Qt::black));
    // A point on the top edge away from the corner. It is black now and takes the grid colour once
    // colour is asked for.
    EXPECT_EQ(printPage().pixelColor(344 + 300, 388), QColor(Qt::black));
    ASSERT_TRUE(view.OnCommand(ID_FILE_PRINT_BW));
    EXPECT_EQ(printPage().pixelColor(344 + 300, 388), kPaneGridColor);
    // No print job is left marked as running after OnEndPrinting.
    EXPECT_EQ(g_bPrintProcess, 0);
}

TEST_F(CArithmeticViewTest, FileCloseClosesTheWindowAtOnce) {
    // Closing deletes the window, so the unique_ptr has to give it up or it would be deleted
    // twice. The QPointer becomes null when the window goes.
    const QPointer<QWidget> window(NewWindow().release());
    window->show();
    CArithmeticView& view = Arithmetic(*window);
    view.StartUpdate();
    // Closing has to be possible while this flag is set, and must leave it as it is.
    g_ReadWfm = 1;
    CCmdUI ui(ID_FILE_CLOSE);
    ASSERT_TRUE(view.OnUpdateCommand(ID_FILE_CLOSE, ui));
    EXPECT_TRUE(ui.IsEnabled());
    ASSERT_TRUE(view.OnCommand(ID_FILE_CLOSE));
    // The deletion takes place here. The view goes with its window, so the reference must not be
    // used after this line.
    DeleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    EXPECT_EQ(m_views.GetViewCount(), 0);
    // The window was closed while live, without StopUpdate; closing must end its updates too.
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_EQ(g_ReadWfm, 1);
    // The flag is global and would carry over into the tests that follow.
    g_ReadWfm = 0;
}

} // namespace
