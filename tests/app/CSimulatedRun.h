// The program as the end-to-end tests run it: a simulated instrument (model 8 unless the
// options say otherwise) on 127.0.0.1 and the program connecting to it at start-up with a
// data poll of 200 ms; the globals the run changes come back when the object goes. Also
// the tests' check that a window holds one of the instrument's records, and the picture of
// the program that KALVENN_SCREENSHOT asks for.
//
// User-interface thread only.
#pragma once

#include "app/CWaveApp.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

class CChildFrame;
class CMainFrame;

class CSimulatedRun {
public:
    explicit CSimulatedRun(const SimOptions& options);
    // Ends the program, then the instrument.
    ~CSimulatedRun();
    CSimulatedRun(const CSimulatedRun&) = delete;
    CSimulatedRun& operator=(const CSimulatedRun&) = delete;

    // Starts the instrument and the program and waits until the link is up.
    ::testing::AssertionResult Start();
    // File > New with the kind named docName chosen: the new window, or null.
    CChildFrame* NewWindow(const QString& docName);
    // Ends the program (the live windows stop).
    void Exit();

    CSimulatedInstrument& Instrument() { return m_instrument; }
    const SimOptions& Options() const { return m_options; }
    CMainFrame& Frame() { return *m_app.MainFrame(); }
    CRecordingDialogService& Dialogs() { return m_dialogs; }

private:
    CSavedAppGlobals m_saved;
    SimOptions m_options;
    CSimulatedInstrument m_instrument;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    bool m_bRunning = false;
};

// Whether samples are the generator's samples of one of the first 16 records (the signal
// moves 25 samples per record, 400 per period, so these are all the phases).
bool IsARecordOf(std::span<const std::int8_t> samples, const WaveformGenerator& generator);

// With KALVENN_SCREENSHOT set to a file name: frame at 1100 x 860 (or as it is, when
// keepSize) with window maximized inside it, saved there once it has settled.
void SaveScreenshotIfAsked(CMainFrame& frame, CChildFrame& window, bool keepSize = false);
