/*
 * Brings up a simulated instrument and a program connected to it for end-to-end tests. Start must
 * come before any use of the frame: the instrument starts first, because its port goes into the
 * settings that the program reads as it starts. The destructor ends the two in reverse.
 */
#include "tests/app/CSimulatedProgram.h"

#include "app/frame/CChildFrame.h"
#include "app/resources/ResourceIds.h"
#include "shared/SharedState.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr int kModel = 8;
constexpr int kPollMs = 200;

SimOptions Options() {
    SimOptions options;
    options.model = kModel;
    return options;
}

} // namespace

CSimulatedProgram::CSimulatedProgram() : m_instrument(Options()) {}

CSimulatedProgram::~CSimulatedProgram() {
    if (m_bStarted) {
        m_app.ExitInstance();
        // Ending the program must bring g_updateNum back to 0.
        EXPECT_EQ(g_updateNum, 0);
    }
    m_instrument.Stop();
}

bool CSimulatedProgram::Start() {
    if (!m_instrument.Start()) {
        ADD_FAILURE() << m_instrument.Error();
        return false;
    }
    ConnectAtStartTo(m_ini, m_instrument.Port(), kPollMs);
    m_bStarted = m_app.InitInstance();
    if (!m_bStarted) {
        ADD_FAILURE() << "the program did not start";
        return false;
    }
    // IsConnecting also turns false after a failed attempt, so g_bRunThreadR decides whether the
    // link is up.
    if (!PumpUntil([this] { return !Frame().LinkControl().IsConnecting(); }, 5s) ||
        g_bRunThreadR != 1) {
        ADD_FAILURE() << "the program did not connect";
        return false;
    }
    return true;
}

CChildFrame* CSimulatedProgram::NewWindow(const QString& docName) {
    if (!RunChoosingKind([this] { Frame().ExecuteCommand(ResourceIds::ID_FILE_NEW); }, docName)) {
        return nullptr;
    }
    return dynamic_cast<CChildFrame*>(Frame().MdiArea().currentSubWindow());
}
