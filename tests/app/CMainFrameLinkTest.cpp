// The program end to end against the simulated instrument on 127.0.0.1: with
// hardwareCheck=1 the main frame connects at start-up, downloads the two files, then polls
// the instrument's status about every 500 ms; Disconnect stops the instrument and every
// link thread.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "framework/resources/ResourceIds.h"
#include "libs/carrowel/CCarrowel.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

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

constexpr char kRefusal[] = "Not exsit configuration files to this machine!";

// A dialog service that records every message box. Once ShowBoxes() has been called, its
// message box runs the event loop while it shows, as the real modal one does, for
// kShowFor. Parameter blocks arrive while it shows: as it opens, the receive thread's
// notice of a new block reaches the parameter tree kNoticesAtOpen times, and then every
// kNoticeEvery while the link is up, whatever the status poll's timing. A box opened
// while another shows is recorded and closes at once, so that boxes piling up end in a
// count, not in a stack overflow.
class CModalDialogService : public CRecordingDialogService {
public:
    static constexpr std::chrono::milliseconds kShowFor{2000};
    static constexpr std::chrono::milliseconds kNoticeEvery{100};
    static constexpr int kNoticesAtOpen = 3;

    int MessageBox(const CString& text, const CString& caption, unsigned int type) override {
        const int answer = CRecordingDialogService::MessageBox(text, caption, type);
        if (!m_bModal || m_bShowing) {
            return answer;
        }
        m_bShowing = true;
        for (int i = 0; i < kNoticesAtOpen; ++i) {
            PostNotice();
        }
        QEventLoop loop;
        QTimer notices;
        QObject::connect(&notices, &QTimer::timeout, [&] {
            if (g_bRunThreadR != 0) {
                PostNotice();
            }
        });
        notices.start(kNoticeEvery);
        QTimer::singleShot(kShowFor, &loop, &QEventLoop::quit);
        loop.exec();
        m_bShowing = false;
        return answer;
    }

    // Makes the boxes that follow show for kShowFor.
    void ShowBoxes() { m_bModal = true; }
    // Block notices posted while a box showed.
    int Notices() const { return m_nNotices; }

private:
    void PostNotice() {
        ++m_nNotices;
        CWindowService::Post(g_hLeftWnd.load(), WM_SYSPARAM_NEWDATA);
    }

    bool m_bModal = false;
    bool m_bShowing = false;
    int m_nNotices = 0;
};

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

    // One refusal message, shown while blocks arrived, and the link down for good. The
    // first message returns once its box has closed.
    void ExpectOneRefusalAndTheLinkDown() {
        ASSERT_TRUE(PumpUntil([&] { return !m_dialogs.Texts().empty(); }, kWaitLimit));
        EXPECT_TRUE(PumpUntil([] { return g_bRunThreadR == 0; }, kWaitLimit));
        const int polls = m_instrument->CommandCount(CMD_READ_SYSPARAM);
        PumpFor(1200ms);
        EXPECT_GE(m_dialogs.Notices(), CModalDialogService::kNoticesAtOpen);
        EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{CString(kRefusal)});
        EXPECT_EQ(g_bRunThreadR, 0);
        EXPECT_EQ(m_instrument->CommandCount(CMD_STOP), 1);
        EXPECT_EQ(m_instrument->CommandCount(CMD_READ_SYSPARAM), polls);
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CModalDialogService m_dialogs;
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

// A setup file of the right length whose block is no model's: a saved setup's record
// with random bytes for the block, its model index one the model table lacks.
TEST_F(CMainFrameModelTest, ASetupOfAnUnknownModelIsRefusedOnce) {
    m_dialogs.ShowBoxes();
    Connect(8);
    ASSERT_TRUE(PumpUntil([&] { return m_app.MainFrame()->LinkControl().HasParameterBlock(); },
                          kWaitLimit));
    const std::size_t length = m_instrument->SysParamBlock().size();
    std::vector<char> block(length);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (char& b : block) {
        b = static_cast<char>(byte(random));
    }
    ASSERT_EQ(CarrowelParam.PCParamToDSOdata("CONTROL-TYPE", 200, block.data()), 1);
    CArchive archive;
    archive.WriteClass("CPartTreeView", 3);
    archive << static_cast<std::int32_t>(length);
    archive.Write(block.data(), block.size());
    const std::vector<std::uint8_t> record = archive.GetData();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kalvenn-unknown-model-" + std::to_string(::getpid()) + ".set"))
                                 .string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()),
               static_cast<std::streamsize>(record.size()));

    m_dialogs.QueueFile(CString(path));
    m_app.MainFrame()
        ->findChild<QAction*>(QString::number(ResourceIds::ID_FILE_OPEN_SETUP))
        ->trigger();
    ASSERT_TRUE(
        WaitFor([&] { return m_instrument->CommandCount(CMD_WRITE_SYSPARAM) == 1; }, kWaitLimit));
    ExpectOneRefusalAndTheLinkDown();
    std::filesystem::remove(path);
    g_openFileFlag = 0;
    g_openFileName.Empty();
}

// An instrument whose model has no configuration: its first block is refused.
TEST_F(CMainFrameModelTest, AnInstrumentOfAModelWithoutConfigurationIsRefusedOnce) {
    m_dialogs.ShowBoxes();
    Connect(10);
    ExpectOneRefusalAndTheLinkDown();
}

} // namespace
