// The link as the user sees it, end to end against the simulated instrument on 127.0.0.1:
// the lamp and the status bar tell a silent instrument from one that answers, and the data
// poll keeps to one lock-and-read pair in the queue and stops with the last live window.
#include "app/CMainFrame.h"
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/CSimulatedRun.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

class CMainFrameLinkStateTest : public ::testing::Test {
protected:
    // Starts the program linked to the instrument and makes its first sheet live.
    void StartLive() {
        ASSERT_TRUE(m_run.Start());
        CMainFrame& frame = m_run.Frame();
        if (frame.MdiArea().subWindowList().isEmpty()) {
            ASSERT_TRUE(frame.ExecuteCommand(ResourceIds::ID_FILE_NEW));
        }
        auto* window = static_cast<CChildFrame*>(frame.MdiArea().subWindowList().front());
        m_sheet = static_cast<CYTSheetView*>(window->GetActiveView());
        ASSERT_NE(m_sheet, nullptr);
        m_sheet->installEventFilter(&m_records);
        m_sheet->StartLiveUpdate();
    }

    // The colour in the middle of the link lamp.
    QColor Lamp() {
        const auto* lamp = m_run.Frame().findChild<QLabel*>(
            QString::number(ResourceIds::ID_LINK_ICON), Qt::FindChildrenRecursively);
        const QPixmap pixmap = lamp != nullptr ? lamp->pixmap() : QPixmap();
        return pixmap.isNull()
                   ? QColor()
                   : pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 2);
    }
    QString LinkStateText() {
        const auto* pane = m_run.Frame().findChild<QLabel*>(QStringLiteral("LinkState"));
        return pane != nullptr ? pane->text() : QStringLiteral("(no pane)");
    }
    CDSOSetup& CommandChannel() {
        return m_run.Frame().findChild<CPartTreeView*>()->m_ParamControl.m_Sender;
    }

    CSimulatedRun m_run{SimOptions{}};
    CMessageCounter m_records{WM_WAVE_NEWDATA};
    CYTSheetView* m_sheet = nullptr;
};

const QColor kGreen(Qt::green);
const QColor kAmber(255, 176, 0);

TEST_F(CMainFrameLinkStateTest, SilentInstrumentIsShownAndTheLinkRecoversByItself) {
    StartLive();
    ASSERT_TRUE(PumpUntil([&] { return m_records.Count() >= 2; }, kWaitLimit));
    EXPECT_EQ(Lamp(), kGreen);
    EXPECT_EQ(LinkStateText(), QString());

    m_run.Instrument().Stop();
    ASSERT_TRUE(PumpUntil([&] { return !LinkStateText().isEmpty(); }, kWaitLimit));
    EXPECT_EQ(LinkStateText(), QStringLiteral("No answer from the instrument"));
    EXPECT_EQ(Lamp(), kAmber);
    EXPECT_EQ(g_bRunThreadR, 1);
    EXPECT_TRUE(m_run.Dialogs().Texts().empty());

    ASSERT_TRUE(m_run.Instrument().Start()) << m_run.Instrument().Error();
    const int before = m_records.Count();
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Lamp() == kGreen && LinkStateText().isEmpty() && m_records.Count() >= before + 2;
        },
        kWaitLimit))
        << m_records.Count() - before << " records after the restart";
    EXPECT_TRUE(m_run.Dialogs().Texts().empty());
}

// At the shortest poll period the queue never holds a second lock-and-read pair, and once
// the sheet has stopped no channel is read and no lock beyond an unlock goes out.
TEST_F(CMainFrameLinkStateTest, DataPollQueuesOnePairAndStopsWithTheView) {
    StartLive();
    m_run.Frame().LinkControl().SetPollInterval(0);
    std::size_t mostLocks = 0;
    const bool read = PumpUntil(
        [&] {
            mostLocks = std::max(mostLocks, CommandChannel().CountQueuedLocks(1));
            return m_records.Count() >= 10;
        },
        kWaitLimit);
    EXPECT_TRUE(read) << m_records.Count() << " records";
    EXPECT_EQ(mostLocks, 1u);

    m_sheet->StopLiveUpdate();
    PumpFor(200ms); // a frame already on its way arrives
    const int reads = m_run.Instrument().CommandCount(CMD_READ_WAVE);
    const int locks = m_run.Instrument().CommandCount(CMD_LOCK);
    PumpFor(1500ms);
    EXPECT_EQ(m_run.Instrument().CommandCount(CMD_READ_WAVE), reads);
    EXPECT_LE(m_run.Instrument().CommandCount(CMD_LOCK), locks + 1);
}

} // namespace
