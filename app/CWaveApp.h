// CWaveApp: starts and ends the program. Start-up reserves the shared sample memory,
// reads Param.ini beside the executable, loads the language library from the
// "Language" folder there, installs the window and dialog services, names the
// application "Sorvalis" and shows the main frame maximised (which may connect at
// once). Exit closes the frame (disconnecting and joining the link's threads), releases
// the memory and the library and removes the services.
//
// A QApplication must exist for the object's whole life. User-interface thread only.
#pragma once

#include "app/CMainFrame.h"
#include "app/resources/CResourceLibrary.h"
#include "platform/qt/CQtWindowService.h"

#include <memory>

class CDialogService;

class CWaveApp {
public:
    // dialogs: the dialog service to install for the run (the program's Qt one, or a
    // test's); it must outlive the object.
    explicit CWaveApp(CDialogService& dialogs);
    ~CWaveApp();
    CWaveApp(const CWaveApp&) = delete;
    CWaveApp& operator=(const CWaveApp&) = delete;

    // The start-up; false ends the program before the event loop (ExitInstance still
    // cleans up).
    bool InitInstance();
    // Everything start-up took, given back; returns the program's exit code, 0.
    int ExitInstance();

    // The main frame after a successful start-up, else null.
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    const CResourceLibrary& Resources() const { return m_resources; }

    int m_nPollInterval = 0;  // [Time] Interval, ms
    int m_bHardwareCheck = 0; // [Startup] hardwareCheck

private:
    void InstallServices();
    void ReadSettings();
    // The place of the document templates of the six analysis-window kinds, in the order
    // that workspace files rely on: AnalyseBus (.bus), Arithmetic (.mth), PowerSpectrum
    // (.psm), WaveformMeasurement (.mes), WaveformTabular (.dat), YTSheet (.wfm). Their
    // windows do not exist yet, so nothing registers here so far.
    void RegisterDocumentTemplates();

    CDialogService& m_dialogs;
    CQtWindowService m_windows;
    CResourceLibrary m_resources;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    bool m_bMemoryReserved = false;
    bool m_bExited = false;
};
