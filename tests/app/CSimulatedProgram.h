// CSimulatedProgram: the program as the end-to-end tests run it - a simulated instrument
// (model 8) on 127.0.0.1, the Param.ini that connects to it at start-up with a 200 ms data
// poll, the application started with a recording dialog service and connected. The
// destructor ends the program and the instrument. Test thread (the user-interface thread)
// only.
#pragma once

#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QString>

class CChildFrame;

class CSimulatedProgram {
public:
    CSimulatedProgram();
    ~CSimulatedProgram();
    CSimulatedProgram(const CSimulatedProgram&) = delete;
    CSimulatedProgram& operator=(const CSimulatedProgram&) = delete;

    // Starts the instrument and the program and waits for the connection; false (with a
    // test failure) when any step fails.
    bool Start();
    // File > New with the kind docName chosen: the new window's frame, or null.
    CChildFrame* NewWindow(const QString& docName);

    CMainFrame& Frame() { return *m_app.MainFrame(); }
    CSimulatedInstrument& Instrument() { return m_instrument; }
    CRecordingDialogService& Dialogs() { return m_dialogs; }

private:
    CSavedAppGlobals m_saved;
    CSimulatedInstrument m_instrument;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    bool m_bStarted = false;
};
