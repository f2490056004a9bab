// Support of the waveform sheet's tests: the shared state the sheet reads, saved and
// restored; sample buffers of the test's own in place of the shared ones; and a fixture
// that opens sheet windows the way the sheet's document template does, with a view
// registry whose main window records its timers.
#pragma once

#include "framework/control/CLinkControl.h"
#include "framework/resources/CResourceLibrary.h"
#include "platform/CString.h"
#include "shared/tagWaveformParam.h"
#include "tests/framework/control/ControlTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CChildFrame;
class CYTSheetView;

// The shared state the sheet reads and the tests change, as it was; restored on
// destruction.
class CSavedSheetGlobals {
public:
    CSavedSheetGlobals();
    ~CSavedSheetGlobals();
    CSavedSheetGlobals(const CSavedSheetGlobals&) = delete;
    CSavedSheetGlobals& operator=(const CSavedSheetGlobals&) = delete;

private:
    tagWaveformParam m_wfmParam;
    int m_wfmShow[3];
    int m_dexY[3];
    unsigned char* m_buffers[3];
    int m_depthSize;
    int m_waveDataLen;
    int m_updateNum;
    unsigned int m_language;
    int m_runThread;
};

// Three sample buffers of depth bytes, filled with fill, standing in for ADBufferCH1,
// ADBufferCH2 and ADBufferMath (g_DepthSize = depth) while the object lives.
class CTestSampleBuffers {
public:
    explicit CTestSampleBuffers(int depth, unsigned char fill = 0);
    ~CTestSampleBuffers();
    CTestSampleBuffers(const CTestSampleBuffers&) = delete;
    CTestSampleBuffers& operator=(const CTestSampleBuffers&) = delete;

    std::vector<unsigned char> ch1;
    std::vector<unsigned char> ch2;
    std::vector<unsigned char> math;
};

// Settings of a sheet showing CH1 and CH2 in the time display while the instrument runs.
tagWaveformParam TwoChannelSettings();

class CSheetTest : public ::testing::Test {
protected:
    CSheetTest();
    ~CSheetTest() override;

    // A new sheet's window as File > New makes it (path empty) or one of a file; null when
    // the document refuses it.
    std::unique_ptr<QWidget> OpenSheet(const CString& path = CString());
    // m_window, opened and shown by the first call.
    CChildFrame& Frame();
    CYTSheetView& Sheet();
    // Shows m_window and makes its view's client size (pixels) as near to size as the
    // frame allows.
    void SetClientSize(QSize size);
    // g_wfmParam = settings, then a rebuild of Sheet().
    void Rebuild(const tagWaveformParam& settings);

    CSavedSheetGlobals m_saved;
    CRecordingDialogService m_dialogs;
    CResourceLibrary m_resources;
    CRecordingTimerHost m_timers;
    CLinkControl m_views{m_timers};
    std::unique_ptr<QWidget> m_window;
};

// The view of a sheet window.
CYTSheetView& ViewOf(QWidget& window);

// Pixels of colour in area of image.
int PixelCount(const QImage& image, const QRect& area, const QColor& colour);

// Counts the paints of the widget it watches.
class CPaintCounter : public QObject {
public:
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
