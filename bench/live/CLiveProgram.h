// CLiveProgram: the program as a user runs it, for the live benchmark: the simulated
// instrument on 127.0.0.1 with the given settings, and the program's own application
// object connecting to it at start-up with the data poll at the program's default
// (Param.ini names no interval). The start-up opens one live waveform sheet; more windows
// come through File > New. The connection and language globals come back, and Param.ini
// is removed, when the object goes.
//
// User-interface thread only; a QApplication must exist for the object's whole life.
#pragma once

#include "app/CWaveApp.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QString>

#include <string>
#include <sys/types.h>
#include <vector>

class CMainFrame;

class CLiveProgram {
public:
    explicit CLiveProgram(const SimOptions& options);
    // Ends the program, then the instrument.
    ~CLiveProgram();
    CLiveProgram(const CLiveProgram&) = delete;
    CLiveProgram& operator=(const CLiveProgram&) = delete;

    // Starts the instrument and the program and waits until the link is up: empty when
    // it is, else what went wrong.
    std::string Start();
    // File > New with the kind named docName chosen; false when no window came.
    bool NewWindow(const QString& docName);

    CSimulatedInstrument& Instrument() { return m_instrument; }
    CMainFrame& Frame() { return *m_app.MainFrame(); }
    // The threads the instrument started (Linux thread ids).
    const std::vector<pid_t>& InstrumentThreads() const { return m_instrumentThreads; }

private:
    CSavedAppGlobals m_saved;
    CSimulatedInstrument m_instrument;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    bool m_bRunning = false;
    std::vector<pid_t> m_instrumentThreads;
};
