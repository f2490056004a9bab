// Parameter editing end to end against the simulated instrument on 127.0.0.1: settings
// changed in the property dialog reach the instrument, and the next poll shows them in
// the parameter tree's model and in the live waveform sheet.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "panel/CPropertyDlg.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The UI position of a choice name in the connected model's list; -1 when absent.
int Position(const char* list, const std::string& name) {
    const std::vector<std::string>& names = g_UISysTable.GetUISysData(list)->names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<CPoint> Points(CDSOWaveform& trace) {
    return trace.Points();
}

class ParameterEditingEndToEndTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_app.ExitInstance();
        m_instrument.Stop();
    }

    // Edits a row through the tree as a double-click does; the property dialog is
    // answered by choosing list position `position`, or by typing `text` when it is not
    // empty. True when the dialog opened.
    bool Edit(int index, int sub, int position, const char* text = "") {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CPropertyDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            opened = true;
            if (*text != '\0') {
                dialog->findChild<QLineEdit*>(QString::number(CPropertyDlg::IDC_EDIT))
                    ->setText(QString::fromUtf8(text));
            } else {
                dialog->findChild<QComboBox*>(QString::number(CPropertyDlg::IDC_COMBO))
                    ->setCurrentIndex(position);
            }
            dialog->findChild<QAbstractButton*>(QString::number(IDOK))->click();
        });
        m_tree->EditParameter(index, "Tree.Item", sub);
        return opened;
    }
    bool Written(int count) {
        return WaitFor([&] { return m_instrument.CommandCount(CMD_WRITE_SYSPARAM) == count; },
                       kWaitLimit);
    }
    std::int64_t InstrumentKey(const char* key) const {
        return m_instrument.Layout().Read(m_instrument.SysParamBlock(), key).value_or(-1);
    }
    CParamControl& Model() { return m_tree->m_ParamControl; }
    // Waits until the instrument has sent `count` more records.
    void WaitForRecords(std::uint32_t count) {
        const std::uint32_t record = m_instrument.RecordNumber();
        PumpUntil([&] { return m_instrument.RecordNumber() >= record + count; }, kWaitLimit);
    }
    // Whether CH1 in the live sheet stays as it is while new records arrive.
    bool Ch1StaysInPlace() {
        WaitForRecords(2);
        PumpFor(300ms);
        const std::vector<CPoint> first = Points(m_sheet->m_WfmCH1);
        WaitForRecords(3);
        PumpFor(300ms);
        return Points(m_sheet->m_WfmCH1) == first;
    }
    // Whether CH1 in the live sheet moves as new records arrive.
    bool Ch1Moves() {
        WaitForRecords(2);
        PumpFor(300ms);
        const std::vector<CPoint> first = Points(m_sheet->m_WfmCH1);
        return PumpUntil([&] { return Points(m_sheet->m_WfmCH1) != first; }, kWaitLimit);
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    SimOptions m_options = [] {
        SimOptions options;
        options.model = 8;
        options.followTrigger = true;
        return options;
    }();
    CSimulatedInstrument m_instrument{m_options};
    CPartTreeView* m_tree = nullptr;
    CYTSheetView* m_sheet = nullptr;
};

TEST_F(ParameterEditingEndToEndTest, DialogEditsReachTheInstrumentAndComeBackInTheNextPoll) {
    ASSERT_TRUE(m_instrument.Start()) << m_instrument.Error();
    ConnectAtStartTo(m_ini, m_instrument.Port(), 200);
    ASSERT_TRUE(m_app.InitInstance());
    CMainFrame& frame = *m_app.MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return !frame.LinkControl().IsConnecting(); }, kWaitLimit));
    ASSERT_TRUE(PumpUntil([&] { return frame.LinkControl().HasParameterBlock(); }, kWaitLimit));
    m_tree = frame.findChild<CPartTreeView*>();
    ASSERT_NE(m_tree, nullptr);
    auto* window = dynamic_cast<CChildFrame*>(frame.MdiArea().currentSubWindow());
    ASSERT_NE(window, nullptr);
    m_sheet = dynamic_cast<CYTSheetView*>(window->GetActiveView());
    ASSERT_NE(m_sheet, nullptr);
    ASSERT_TRUE(
        PumpUntil([&] { return m_sheet->IsLive() && m_sheet->SampleCount() > 0; }, kWaitLimit));
    // The tree has taken in a block of the instrument's.
    ASSERT_TRUE(PumpUntil([&] { return Model().m_Channel[0].IsDisplayed() == 1; }, kWaitLimit));

    // Volts/div of CH1, typed.
    ASSERT_TRUE(Edit(19, 1, 0, "1V"));
    ASSERT_TRUE(Written(1));
    EXPECT_EQ(m_instrument.Settings().channels[0].voltsPerDiv, "1V");
    EXPECT_TRUE(PumpUntil([&] { return m_sheet->m_wfmParam.llVoltDiv[0] == 1000000; }, kWaitLimit));
    EXPECT_EQ(Model().m_Channel[0].GetVoltText(), g_wfmParam.strVoltDiv[0]);

    // Main time base.
    const int timeBase = Position("TB", "2ms");
    ASSERT_GE(timeBase, 0);
    ASSERT_TRUE(Edit(31, 0, timeBase));
    ASSERT_TRUE(Written(2));
    EXPECT_EQ(m_instrument.Settings().timeDiv, "2ms");
    EXPECT_TRUE(
        PumpUntil([&] { return m_sheet->m_wfmParam.nTimeBaseIndex == timeBase; }, kWaitLimit));
    EXPECT_EQ(Model().m_Timebase.GetTbIndex(), timeBase);

    // The edge trigger holds the sheet's trace in place.
    EXPECT_TRUE(Ch1StaysInPlace());

    // The alternate trigger, then the type CH1 uses under it.
    const int alternate = Position("TGTYPE", "SWAP");
    ASSERT_TRUE(Edit(35, 3, alternate));
    ASSERT_TRUE(Written(3));
    EXPECT_EQ(m_instrument.Settings().triggerType, "SWAP");
    ASSERT_TRUE(
        PumpUntil([&] { return Model().m_Trigger.GetTypeIndex() == alternate; }, kWaitLimit));
    ASSERT_TRUE(Edit(35, 1, 1));
    ASSERT_TRUE(Written(4));
    EXPECT_EQ(InstrumentKey("TRIG-SWAP-CH1-TYPE"), 1);
    EXPECT_TRUE(PumpUntil([&] { return Model().m_Trigger.GetSwapType(0) == 1; }, kWaitLimit));

    // Back to a single trigger type that the test signals never fire: the trace runs free.
    const int video = Position("TGTYPE", "VIDEO");
    ASSERT_TRUE(Edit(35, 3, video));
    ASSERT_TRUE(Written(5));
    EXPECT_EQ(m_instrument.Settings().triggerType, "VIDEO");
    EXPECT_TRUE(PumpUntil([&] { return Model().m_Trigger.GetTypeIndex() == video; }, kWaitLimit));
    EXPECT_TRUE(Ch1Moves());

    // Store depth: the record grows and the time base stays as it was.
    ASSERT_TRUE(Edit(14, 0, Position("ACDEPTH", "40K")));
    ASSERT_TRUE(Written(6));
    SimSettings settings = m_instrument.Settings();
    EXPECT_EQ(settings.depth, 40000);
    EXPECT_EQ(settings.timeDiv, "2ms");
    EXPECT_TRUE(PumpUntil(
        [&] { return m_sheet->SampleCount() == CSimulatedInstrument::RecordLength(settings); },
        kWaitLimit));
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

} // namespace
