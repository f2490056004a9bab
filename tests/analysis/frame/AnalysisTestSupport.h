// Support of the analysis windows' tests: the shared state they read and change, saved and
// restored; a fixture with the run's texts, a recording dialog service, a view registry
// whose main window records its timers, and the window service that delivers posted
// messages; and channel buffers of the test's own in place of the shared ones.
#pragma once

#include "analysis/frame/AnalysisKind.h"
#include "framework/control/CLinkControl.h"
#include "framework/resources/CResourceLibrary.h"
#include "platform/CString.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/FenwoldTypes.h"
#include "shared/tagWaveformParam.h"
#include "tests/framework/control/ControlTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CAnalysisView;
class CChildFrame;

// The shared state the windows read and change, as it was; restored on destruction.
class CSavedAnalysisGlobals {
public:
    CSavedAnalysisGlobals();
    ~CSavedAnalysisGlobals();
    CSavedAnalysisGlobals(const CSavedAnalysisGlobals&) = delete;
    CSavedAnalysisGlobals& operator=(const CSavedAnalysisGlobals&) = delete;

private:
    tagWaveformParam m_wfmParam;
    tagMeasureValue m_mesValue;
    unsigned char* m_buffers[2];
    int m_depthSize;
    int m_waveDataLen;
    int m_waveDots;
    int m_updateNum;
    unsigned int m_language;
    int m_runThread;
    int m_printProcess;
    int m_preview;
};

// Two channel buffers standing in for ADBufferCH1 and ADBufferCH2 (g_DepthSize and
// waveDataLen = their length) while the object lives.
class CTestChannels {
public:
    CTestChannels(std::vector<unsigned char> ch1, std::vector<unsigned char> ch2);
    ~CTestChannels();
    CTestChannels(const CTestChannels&) = delete;
    CTestChannels& operator=(const CTestChannels&) = delete;

    std::vector<unsigned char> m_ch1;
    std::vector<unsigned char> m_ch2;
};

class CAnalysisWindowTest : public ::testing::Test {
protected:
    CAnalysisWindowTest();
    ~CAnalysisWindowTest() override;

    AnalysisContext Context() { return {m_resources, m_views, nullptr}; }
    // A window of kind as its document template makes it (new for an empty path); null
    // when refused.
    std::unique_ptr<QWidget> Open(const AnalysisKind& kind, const CString& path = CString());
    // A path in the test's own temporary folder.
    std::string Path(const char* name) const;
    // Saves the window's view through Save As under name in the test's folder; the bytes
    // of the file written (empty when none was).
    std::vector<unsigned char> SaveAs(QWidget& window, const char* name);

    CSavedAnalysisGlobals m_saved;
    CRecordingDialogService m_dialogs;
    CQtWindowService m_windows;
    CResourceLibrary m_resources;
    CRecordingTimerHost m_timers;
    CLinkControl m_views{m_timers};
    std::string m_folder;
};

// The view of an analysis window.
CAnalysisView& AnalysisViewOf(QWidget& window);
CChildFrame& FrameOf(QWidget& window);
// Runs the events that are due.
void PumpEvents();
// Deletes the windows whose deletion waits for the event loop (closed windows).
void DeleteClosedWindows();
// The bytes of the file at path (empty when unreadable).
std::vector<unsigned char> FileContents(const std::string& path);
void WriteFileContents(const std::string& path, const std::vector<unsigned char>& bytes);
