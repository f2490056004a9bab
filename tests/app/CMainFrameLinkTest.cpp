// The program end to end against the simulated instrument on 127.0.0.1: with
// hardwareCheck=1 the main frame connects at start-up, downloads the two files, then polls
// the instrument's status about every 500 ms; Disconnect stops the instrument and every
// link thread.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "framework/resources/ResourceIds.h"
#include "libs/carrowel/CCarrowel.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QAction>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

TEST(CMainFrameLinkTest, ConnectsAtStartPollsAndDisconnectsCleanly) {
    CSavedAppGlobals saved;
    SimOptions options;
    options.model = 8;
    CSimulatedInstrument instrument(options);
    ASSERT_TRUE(instrument.Start()) << instrument.Error();
    CParamIniFile ini;
    ConnectAtStartTo(ini, instrument.Port(), 1000);
    CRecordingDialogService dialogs;
    CWaveApp app(dialogs);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(frame.LinkControl().IsConnecting());
    ASSERT_TRUE(PumpUntil([&] { return !frame.LinkControl().IsConnecting(); }, kWaitLimit));
    ASSERT_EQ(g_bRunThreadR, 1);
    EXPECT_EQ(instrument.CommandCount(CMD_READ_FILE), 2);
    EXPECT_EQ(g_bVKTable, 1);

    const int pollsBefore = instrument.CommandCount(CMD_READ_SYSPARAM);
    PumpFor(2100ms);
    const int polls = instrument.CommandCount(CMD_READ_SYSPARAM) - pollsBefore;
    EXPECT_GE(polls, 3);
    EXPECT_LE(polls, 5);
    EXPECT_TRUE(dialogs.Texts().empty());

    // The sender, receive and watchdog threads end with the link.
    const int threadsLinked = ThreadCount();
    frame.findChild<QAction*>(QString::number(ResourceIds::ID_LINK_DISCONNECT))->trigger();
    EXPECT_TRUE(WaitFor([&] { return instrument.CommandCount(CMD_STOP) == 1; }, kWaitLimit));
    EXPECT_EQ(g_bRunThreadR, 0);
    EXPECT_EQ(g_bTransfering, 0);
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= threadsLinked - 3; }, kWaitLimit))
        << ThreadCount() << " threads, " << threadsLinked << " while linked";
    // The translation tables outlive the link and go with the main window.
    EXPECT_GT(CarrowelParam.GetSysBufLen(), 0);
    app.ExitInstance();
    EXPECT_EQ(CarrowelParam.GetSysBufLen(), 0);
    instrument.Stop();
}

} // namespace

namespace {

// The program connected to a simulated instrument of the given model, with the parameter
// tree taking in the blocks of the status poll.
class CMainFrameModelTest : public ::testing::Test {
protected:
    void Connect(int model) {
        SimOptions options;
        options.model = model;
        m_instrument = std::make_unique<CSimulatedInstrument>(options);
        ASSERT_TRUE(m_instrument->Start()) << m_instrument->Error();
        ConnectAtStartTo(m_ini, m_instrument->Port());
        ASSERT_TRUE(m_app.InitInstance());
    }
    void TearDown() override {
        m_app.ExitInstance();
        if (m_instrument) {
            m_instrument->Stop();
        }
    }
    QString RootCaption() {
        const auto* tree = m_app.MainFrame()->findChild<CPartTreeView*>();
        return tree != nullptr ? tree->topLevelItem(0)->text(0) : QString();
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    std::unique_ptr<CSimulatedInstrument> m_instrument;
};

TEST_F(CMainFrameModelTest, RootCaptionFollowsTheConnectedModel) {
    Connect(8);
    EXPECT_EQ(RootCaption(), QStringLiteral("Roroz"));
    EXPECT_TRUE(
        PumpUntil([&] { return RootCaption() == QStringLiteral("Roroz-402"); }, kWaitLimit));
    EXPECT_EQ(g_wfmParam.nControlType, 8);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CMainFrameModelTest, ModelWithoutChoiceListsIsRefusedAndDisconnected) {
    Connect(10);
    ASSERT_TRUE(PumpUntil([&] { return !m_dialogs.Texts().empty(); }, kWaitLimit));
    EXPECT_EQ(m_dialogs.Texts().front(), "Not exsit configuration files to this machine!");
    EXPECT_TRUE(PumpUntil([] { return g_bRunThreadR == 0; }, kWaitLimit));
    EXPECT_TRUE(WaitFor([&] { return m_instrument->CommandCount(CMD_STOP) == 1; }, kWaitLimit));
}

} // namespace
