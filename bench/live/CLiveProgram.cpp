/*
 * Brings up the instrument first and the application second, and stops with a text at the first
 * step that fails.
 */
#include "bench/live/CLiveProgram.h"

#include "app/CMainFrame.h"
#include "bench/live/ProcessThreads.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"

#include <QMdiArea>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

CLiveProgram::CLiveProgram(const SimOptions& options) : m_instrument(options) {}

CLiveProgram::~CLiveProgram() {
    // Set before the wait for the link, so the application is also shut down when the link did not
    // come up.
    if (m_bRunning) {
        m_app.ExitInstance();
    }
    m_instrument.Stop();
}

std::string CLiveProgram::Start() {
    // Ids not in this list after the instrument's start are taken as its threads. The comparison
    // comes before InitInstance, or the program's own threads would be left out too.
    const std::vector<pid_t> before = ProcessThreads();
    if (!m_instrument.Start()) {
        return "the instrument: " + m_instrument.Error();
    }
    for (const pid_t thread : ProcessThreads()) {
        if (std::ranges::find(before, thread) == before.end()) {
            m_instrumentThreads.push_back(thread);
        }
    }
    // Sets the instrument address to 127.0.0.1 before anything connects.
    ConnectAtStartTo(m_ini, m_instrument.Port());
    if (!m_app.InitInstance()) {
        return "the program did not start";
    }
    m_bRunning = true;
    if (!PumpUntil([&] { return !Frame().LinkControl().IsConnecting(); }, 10s) ||
        g_bRunThreadR != 1) {
        return "the link did not come up";
    }
    return {};
}

bool CLiveProgram::NewWindow(const QString& docName) {
    const auto before = Frame().MdiArea().subWindowList().size();
    // The choice going through is not enough: the window count must grow as well.
    return RunChoosingKind([&] { Frame().ExecuteCommand(ResourceIds::ID_FILE_NEW); }, docName) &&
           Frame().MdiArea().subWindowList().size() > before;
}
