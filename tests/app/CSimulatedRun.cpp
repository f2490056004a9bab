/*
 * Runs the program against a simulated instrument built from the caller's options. Start brings up
 * the instrument first, since its port goes into the settings the program reads, and then pumps
 * events until the link is up. The destructor goes through Exit, so the program ends before the
 * instrument stops. Two free functions compare samples with the signal generator and save a
 * picture of the main window.
 */
#include "tests/app/CSimulatedRun.h"

#include "app/CMainFrame.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <chrono>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kPhases = 16;
constexpr int kPollMs = 200;

} // namespace

CSimulatedRun::CSimulatedRun(const SimOptions& options)
    : m_options(options), m_instrument(options) {}

CSimulatedRun::~CSimulatedRun() {
    Exit();
    m_instrument.Stop();
}

::testing::AssertionResult CSimulatedRun::Start() {
    if (!m_instrument.Start()) {
        return ::testing::AssertionFailure() << "the instrument: " << m_instrument.Error();
    }
    ConnectAtStartTo(m_ini, m_instrument.Port(), kPollMs);
    if (!m_app.InitInstance()) {
        return ::testing::AssertionFailure() << "the program did not start";
    }
    m_bRunning = true;
    // The end of connecting alone may mean failure, so g_bRunThreadR must also be 1.
    if (!PumpUntil([&] { return !Frame().LinkControl().IsConnecting(); }, kWaitLimit) ||
        g_bRunThreadR != 1) {
        return ::testing::AssertionFailure() << "the link did not come up";
    }
    return ::testing::AssertionSuccess();
}

CChildFrame* CSimulatedRun::NewWindow(const QString& docName) {
    if (!RunChoosingKind([&] { Frame().ExecuteCommand(ResourceIds::ID_FILE_NEW); }, docName)) {
        return nullptr;
    }
    return dynamic_cast<CChildFrame*>(Frame().MdiArea().currentSubWindow());
}

void CSimulatedRun::Exit() {
    if (m_bRunning) {
        // Cleared first, so a second call, such as the destructor's after an explicit Exit, does
        // nothing.
        m_bRunning = false;
        m_app.ExitInstance();
    }
}

bool IsARecordOf(std::span<const std::int8_t> samples, const WaveformGenerator& generator) {
    for (std::uint32_t record = 0; record < kPhases; ++record) {
        // Empty input matches no record; otherwise all samples must fit one and the same record.
        bool all = !samples.empty();
        for (std::size_t i = 0; all && i < samples.size(); ++i) {
            all = samples[i] == generator.Sample(static_cast<std::int64_t>(i), record);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

void SaveScreenshotIfAsked(CMainFrame& frame, CChildFrame& window, bool keepSize) {
    const char* shot = std::getenv("KALVENN_SCREENSHOT");
    if (shot == nullptr) {
        return;
    }
    if (!keepSize) {
        frame.resize(1100, 860);
    }
    window.showMaximized();
    // The condition is never met, so events run for the full 600 ms and the window can paint.
    PumpUntil([] { return false; }, 600ms);
    frame.grab().save(QString::fromUtf8(shot));
}
