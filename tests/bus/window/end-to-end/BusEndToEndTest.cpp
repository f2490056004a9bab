// The program end to end against the simulated instrument on 127.0.0.1, started with the
// arguments of the README's demo commands for I2C (SDA on CH1, SCL on CH2) and SPI (data on
// CH1, clock on CH2): File > New opens a bus window, which goes live by itself; the stop
// time typed into its panel puts the whole record between the cursors, and the window, at
// its own pulse widths and clock mode, decodes each record into the addresses and data (or
// the words) that the instrument sent. With KALVENN_SCREENSHOT set to a file name, the
// program's picture of the I2C run is saved there.
#include "bus/setup/CBusSetupDlg.h"
#include "bus/window/CAnalyseView.h"
#include "bus/window/CAnalyse_BusView.h"
#include "bus/window/CInputView.h"
#include "framework/frame/CChildFrame.h"
#include "shared/SharedState.h"
#include "shared/UnitText.h"
#include "tests/app/CSimulatedRun.h"
#include "tests/bus/BusTestSupport.h"
#include "tests/bus/window/PanelTyping.h"
#include "tools/instrument-sim/SimCommandLine.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The instrument's options of the README's demo command whose arguments begin with
// "--bus " and bus: the simulator program's own defaults, then the command's arguments; on
// a free port, since the demo's port may be taken.
::testing::AssertionResult ReadmeDemoOptions(const std::string& bus, SimOptions& options) {
    std::ifstream file(KALVENN_README);
    const std::string readme{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    const std::string command = "`scripts/demo --bus " + bus;
    const std::size_t at = readme.find(command);
    if (at == std::string::npos) {
        return ::testing::AssertionFailure() << KALVENN_README << " has no " << command;
    }
    const std::size_t end = readme.find('`', at + 1);
    std::istringstream words(readme.substr(at + 1, end - at - 1));
    std::vector<std::string> arguments{std::istream_iterator<std::string>(words),
                                       std::istream_iterator<std::string>()};
    arguments.front() = "kalvenn-instrument-sim"; // in place of scripts/demo
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    options = SimProgramDefaults();
    bool help = false;
    std::string error =
        ParseSimArguments(static_cast<int>(argv.size()), argv.data(), options, help);
    if (error.empty()) {
        error = CSimulatedInstrument::CheckOptions(options);
    }
    if (!error.empty()) {
        return ::testing::AssertionFailure() << readme.substr(at, end - at + 1) << ": " << error;
    }
    options.port = 0;
    return ::testing::AssertionSuccess();
}

// A new bus window of a started run, live and holding a whole record of the instrument's
// depth at its time per division.
class BusEndToEndTest : public testing::Test {
protected:
    void Open(const std::string& bus) {
        ASSERT_TRUE(ReadmeDemoOptions(bus, m_options));
        m_nRecordLength = m_options.depth * 4 / 5;
        m_fTimePerDiv = static_cast<float>(Assstring(CString(m_options.timeDiv.c_str()), 1, 1));
        m_run = std::make_unique<CSimulatedRun>(m_options);
        ASSERT_TRUE(m_run->Start());
        m_window = m_run->NewWindow(QStringLiteral("AnalyseBus"));
        ASSERT_NE(m_window, nullptr);
        m_view = dynamic_cast<CAnalyse_BusView*>(m_window->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("Bus_")));
        EXPECT_TRUE(PumpUntil([&] { return m_view->IsLive(); }, kWaitLimit));
        ASSERT_TRUE(PumpUntil(
            [&] {
                return m_view->SampleCount() == m_nRecordLength &&
                       m_view->m_fTimePerDiv == m_fTimePerDiv;
            },
            kWaitLimit));
    }

    // Stop time at ten divisions: cursor 2 at the end of the record. It is typed as soon as
    // the window holds a deep record, which may be before the window drew it.
    void SelectWholeRecord() {
        char tenDivisions[32];
        std::snprintf(tenDivisions, sizeof tenDivisions, "%g", 10.0 * m_fTimePerDiv / 1000.0);
        CBusSetupDlg& panel = m_view->SetupDlg();
        TypeWithUnit(panel.m_edStopTime, panel.m_cbStopUnit, tenDivisions, "us");
    }

    // Waits until the window shows at least count frames over (nearly) the whole record.
    ::testing::AssertionResult WaitForFrames(std::size_t count) {
        const CBusAnalysis& analysis = m_view->AnalyseView().Analysis();
        const CInputView& input = m_view->InputView();
        if (!PumpUntil([&] { return analysis.Frames().size() >= count; }, kWaitLimit)) {
            return ::testing::AssertionFailure()
                   << analysis.Frames().size() << " frames in samples " << analysis.Start() << "-"
                   << analysis.End() << " of " << m_view->SampleCount() << "; cursor 2 at pixel "
                   << input.Data().m_ptCursor[1].x << " of " << input.width() << ", sample "
                   << input.Data().m_nCursorIndex[1];
        }
        if (analysis.WindowCount() < m_nRecordLength - 2) {
            return ::testing::AssertionFailure() << "a window of " << analysis.WindowCount();
        }
        return ::testing::AssertionSuccess();
    }

    SimOptions m_options;
    int m_nRecordLength = 0;
    float m_fTimePerDiv = 0.0F;
    std::unique_ptr<CSimulatedRun> m_run;
    CChildFrame* m_window = nullptr;
    CAnalyse_BusView* m_view = nullptr;
};

} // namespace

TEST_F(BusEndToEndTest, LiveI2CTrafficIsShownWithItsAddressesAndData) {
    Open("i2c");
    ASSERT_FALSE(HasFatalFailure());
    SelectWholeRecord();
    ASSERT_TRUE(WaitForFrames(41));
    m_view->StopUpdate();
    PumpFor(300ms);

    // The frames are those of one record the instrument sent.
    const CBusAnalysis& analysis = m_view->AnalyseView().Analysis();
    const std::vector<FrameText> shown = I2CText(analysis.Frames());
    bool matched = false;
    for (std::uint32_t record = 0; record <= m_run->Instrument().RecordNumber() && !matched;
         ++record) {
        const auto sent = BusTrafficGenerator::SimulatorI2C(record, m_nRecordLength, I2CTiming{});
        matched = shown == ExpectedI2C(sent);
    }
    EXPECT_TRUE(matched);
    // Every address of the traffic is shown, in hexadecimal, in the frames' boxes.
    std::set<std::string> addresses;
    for (const tagFrameBox& box : analysis.Boxes()) {
        if (box.strText.str().rfind("Addr:", 0) == 0) {
            addresses.insert(box.strText.str());
        }
    }
    EXPECT_EQ(addresses, (std::set<std::string>{"Addr:21", "Addr:3C", "Addr:50", "Addr:68"}));
    EXPECT_TRUE(m_run->Dialogs().Texts().empty());

    // The picture shows the first transactions: stop time 400 us.
    CBusSetupDlg& panel = m_view->SetupDlg();
    TypeWithUnit(panel.m_edStopTime, panel.m_cbStopUnit, "400", "us");
    PumpFor(100ms);
    SaveScreenshotIfAsked(m_run->Frame(), *m_window);
    m_run->Exit();
    EXPECT_EQ(g_updateNum, 0);
}

// SPI is chosen in the panel, which then holds the SPI defaults; nothing else changes.
TEST_F(BusEndToEndTest, LiveSpiTrafficIsShownWithItsWords) {
    Open("spi");
    ASSERT_FALSE(HasFatalFailure());
    CBusSetupDlg& panel = m_view->SetupDlg();
    const int spi = panel.m_cbBusName->findText(QStringLiteral("SPI"));
    ASSERT_GE(spi, 0);
    panel.m_cbBusName->setCurrentIndex(spi);
    emit panel.m_cbBusName->activated(spi);
    SelectWholeRecord();

    const SpiTiming timing = BusTrafficGenerator::SimulatorSpiTiming(m_options.bus);
    const std::size_t words =
        BusTrafficGenerator::SimulatorSpiWords(0, m_nRecordLength, timing).size();
    ASSERT_GT(words, 10U);
    ASSERT_TRUE(WaitForFrames(words));
    m_view->StopUpdate();
    PumpFor(300ms);

    // The words are those of one record the instrument sent.
    const std::vector<unsigned> shown = SpiWords(m_view->AnalyseView().Analysis().Frames());
    bool matched = false;
    for (std::uint32_t record = 0; record <= m_run->Instrument().RecordNumber() && !matched;
         ++record) {
        const auto sent = BusTrafficGenerator::SimulatorSpiWords(record, m_nRecordLength, timing);
        matched = shown == std::vector<unsigned>(sent.begin(), sent.end());
    }
    EXPECT_TRUE(matched) << shown.size() << " words shown";
    EXPECT_TRUE(m_run->Dialogs().Texts().empty());
    m_run->Exit();
    EXPECT_EQ(g_updateNum, 0);
}
