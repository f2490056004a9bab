/*
 * Drives the analyse pane through window messages and checks when it decodes, what it passes on to
 * the bus view and what it draws. The fixture fills an input record with generated I2C traffic,
 * makes it the pane's source and puts a recorder in the bus view's place. A changed window or
 * setting marks a refresh as pending, and the decoding runs in a later pass of the event loop, so
 * the tests pump events between sending and reading results.
 */
#include "bus/window/CAnalyseView.h"

#include "bus/BusMessages.h"
#include "bus/window/CBusInputData.h"
#include "link/LinkMessages.h"
#include "platform/qt/CWindowRegistry.h"
#include "tests/bus/BusTestSupport.h"
#include "tests/bus/window/ui/BusPaneTestSupport.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A shown 600 x 400 pane over generated I2C traffic held by an input record.
class CAnalyseViewTest : public testing::Test {
protected:
    void SetUp() override {
        const BusRecord record = BusTrafficGenerator(IdealLines())
                                     .I2C({I2CTransaction::Write(0x5A, {0x3C})}, I2CTiming{}, 1000);
        CBusFileRecord::Input input;
        input.nCapacity = 1000;
        // The input record holds the two lines interleaved, data before clock, so a capacity of
        // 1000 takes 2000 entries.
        for (int i = 0; i < 1000; ++i) {
            input.samples.push_back(record.data[static_cast<std::size_t>(i)]);
            input.samples.push_back(record.clock[static_cast<std::size_t>(i)]);
        }
        m_input.FromRecord(input);
        CBusAnalysis& analysis = m_view.Analysis();
        analysis.m_fTimeBase = kI2CTimeBase;
        analysis.m_fVoltDiv[0] = analysis.m_fVoltDiv[1] = 1000000.0F;
        analysis.m_nWaveDots = kTestWaveDots;
        m_view.SetSource(&m_input);
        m_view.SetBusView(m_bus.GetSafeHwnd());
        m_view.resize(600, 400);
        m_view.show();
    }

    // The CString lives just for this call, so the pane has to use or copy the text before Send
    // returns. Without a text lParam is 0.
    void Send(unsigned int message, std::uintptr_t wParam, const char* text = nullptr) {
        CString value(text);
        CWindowRegistry::Instance().Send(m_view.GetSafeHwnd(), message, wParam,
                                         text != nullptr ? reinterpret_cast<std::intptr_t>(&value)
                                                         : 0);
    }

    // Members are destroyed in reverse order: the pane goes first, while the input record and the
    // recorder it was given still exist.
    CBusInputData m_input{1000};
    CBusMessageRecorder m_bus;
    CAnalyseView m_view{1000, nullptr};
};

} // namespace

TEST_F(CAnalyseViewTest, WindowChangesRefreshOnceAfterTheMessages) {
    Send(WM_ANALYSE_SETSTART, 0);
    Send(WM_ANALYSE_SETEND, 999);
    Send(WM_BUS_SETPARAM, BUS_PARAM_BITS, "8");
    EXPECT_TRUE(m_view.RefreshPending());
    EXPECT_TRUE(m_view.Analysis().Frames().empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_view.RefreshPending());
    ASSERT_FALSE(m_view.Analysis().Boxes().empty());
    EXPECT_EQ(m_view.Analysis().Boxes()[0].strText, "Addr:5A");
    // The count is end less start, 999 - 0, and not the 1000 samples of the record.
    EXPECT_EQ(m_view.Analysis().WindowCount(), 999);
}

TEST_F(CAnalyseViewTest, ThresholdCodesGoToTheBusViewUnchanged) {
    Send(WM_BUS_SETPARAM, BUS_PARAM_POS_THRESHOLD, "1.5V");
    Send(WM_BUS_SETPARAM, BUS_PARAM_THRESHOLD_MODE, "1");
    // Code 42 is no threshold code, so the bus view gets two of the three messages.
    Send(WM_BUS_SETPARAM, 42, "x");
    ASSERT_EQ(m_bus.received.size(), 2U);
    EXPECT_EQ(m_bus.received[0].message, WM_BUS_SETPARAM);
    EXPECT_EQ(m_bus.received[0].wParam, 17U);
    EXPECT_EQ(m_bus.received[0].text, "1.5V");
    EXPECT_EQ(m_bus.received[1].text, "1");
    EXPECT_FALSE(m_view.RefreshPending());
}

TEST_F(CAnalyseViewTest, HiddenPaneRefreshesWhenShown) {
    m_view.hide();
    Send(WM_ANALYSE_SETEND, 999);
    // A pass of the event loop must not use up the pending refresh while the pane is hidden, or
    // showing it would leave old frames.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_view.RefreshPending());
    m_view.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_view.RefreshPending());
    EXPECT_FALSE(m_view.Analysis().Frames().empty());
}

TEST_F(CAnalyseViewTest, ColoursAndForgottenBuffers) {
    Send(WM_ANALYSE_SETCOLOR, RGB(10, 20, 30), "BACK");
    QImage picture(600, 400, QImage::Format_RGB32);
    m_view.render(&picture);
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(10, 20, 30));
    EXPECT_EQ(m_view.Analysis().m_crBack, RGB(10, 20, 30));
    Send(WM_ANALYSE_SETCOLOR, RGB(1, 2, 3), "Res2");
    EXPECT_EQ(m_view.Analysis().m_crRes2, RGB(1, 2, 3));

    Send(WM_ANALYSE_SETEND, 999);
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_view.Analysis().TracesShown());
    // This drops the traces at once, and a refresh alone does not bring them back: the sample
    // buffers have to be allocated again first.
    Send(WM_BUS_NEWDATA, 0);
    EXPECT_FALSE(m_view.Analysis().TracesShown());
    m_view.RefreshFromInput();
    EXPECT_FALSE(m_view.Analysis().TracesShown());
    m_view.AllocSampleBuffers(1000);
    m_view.RefreshFromInput();
    EXPECT_TRUE(m_view.Analysis().TracesShown());
}
