/*
 * Runs real sheet windows on shared state that the tests control. CSheetTest saves the globals
 * before it sets its own starting values, opens a sheet on the first use of Frame() or Sheet(),
 * and puts the globals back after the window is gone. Rebuild() passes settings through g_wfmParam
 * to the view and delivers the posted events that build the traces, so a test can look at the
 * result at once. Changes to g_wfmParam and to the sample buffers are made under g_csLock.
 */
#include "tests/display/SheetTestSupport.h"

#include "display/CYTSheetView.h"
#include "display/YTSheetWindow.h"
#include "framework/frame/CChildFrame.h"
#include "shared/SharedState.h"

#include <QCoreApplication>
#include <QEvent>

#include <mutex>

// Of the sample buffers only the pointers are saved, not the bytes they point to. g_wfmParam is
// copied in the body, where the lock can be held.
CSavedSheetGlobals::CSavedSheetGlobals()
    : m_wfmShow{g_wfmShow[0], g_wfmShow[1], g_wfmShow[2]}, m_dexY{g_CH1DexY, g_CH2DexY, g_MthDexY},
      m_buffers{ADBufferCH1, ADBufferCH2, ADBufferMath}, m_depthSize(g_DepthSize),
      m_waveDataLen(waveDataLen), m_updateNum(g_updateNum), m_language(g_nLanguage),
      m_runThread(g_bRunThreadR) {
    std::lock_guard lock(g_csLock);
    m_wfmParam = g_wfmParam;
}

CSavedSheetGlobals::~CSavedSheetGlobals() {
    std::lock_guard lock(g_csLock);
    g_wfmParam = m_wfmParam;
    for (int i = 0; i < 3; ++i) {
        g_wfmShow[i] = m_wfmShow[i];
    }
    g_CH1DexY = m_dexY[0];
    g_CH2DexY = m_dexY[1];
    g_MthDexY = m_dexY[2];
    ADBufferCH1 = m_buffers[0];
    ADBufferCH2 = m_buffers[1];
    ADBufferMath = m_buffers[2];
    g_DepthSize = m_depthSize;
    waveDataLen = m_waveDataLen;
    g_updateNum = m_updateNum;
    g_nLanguage = m_language;
    g_bRunThreadR = m_runThread;
}

// The shared pointers lead straight into these vectors, so a test may change their bytes but must
// not resize them. A negative depth would turn into a huge size in the cast.
CTestSampleBuffers::CTestSampleBuffers(int depth, unsigned char fill)
    : ch1(static_cast<std::size_t>(depth), fill), ch2(static_cast<std::size_t>(depth), fill),
      math(static_cast<std::size_t>(depth), fill) {
    std::lock_guard lock(g_csLock);
    ADBufferCH1 = ch1.data();
    ADBufferCH2 = ch2.data();
    ADBufferMath = math.data();
    g_DepthSize = depth;
}

// Cleared so that nothing points into the freed vectors. The pointers from before the test return
// later, with CSavedSheetGlobals.
CTestSampleBuffers::~CTestSampleBuffers() {
    std::lock_guard lock(g_csLock);
    ADBufferCH1 = nullptr;
    ADBufferCH2 = nullptr;
    ADBufferMath = nullptr;
    g_DepthSize = 0;
}

// Numbers and texts describe the same setting and must be changed together: 500000 goes with
// 500mV, 1000000 with 1.00V, and 20000 with 20us. Fields not named here keep what default
// construction gives them.
tagWaveformParam TwoChannelSettings() {
    tagWaveformParam settings;
    settings.nShow[0] = 1;
    settings.nShow[1] = 1;
    settings.nShow[2] = 0;
    settings.strRunState = "Auto";
    settings.nDisplayFormat = 0;
    settings.llVoltDiv[0] = 500000;
    settings.llVoltDiv[1] = 1000000;
    settings.strVoltDiv[0] = "500mV";
    settings.strVoltDiv[1] = "1.00V";
    settings.nVoltIndex[0] = 4;
    settings.nVoltIndex[1] = 5;
    settings.nProbeIndex[0] = 0;
    settings.nProbeIndex[1] = 0;
    settings.nProbeFactor[0] = 1;
    settings.nProbeFactor[1] = 1;
    settings.nWinTimeBaseIndex = 11;
    settings.nTimeBaseIndex = 14;
    settings.strWinTimeBase = "20us";
    settings.fTrigTimeBase = 20000.0f;
    return settings;
}

// m_saved is the first member, so it has copied the globals before this body overwrites them.
CSheetTest::CSheetTest() {
    m_resources.Load(KALVENN_APP_DIR, 0);
    g_nLanguage = 0;
    g_bRunThreadR = 0;
    g_updateNum = 0;
    waveDataLen = 0;
    for (int& shown : g_wfmShow) {
        shown = 1;
    }
    g_CH1DexY = g_CH2DexY = g_MthDexY = 0;
}

CSheetTest::~CSheetTest() {
    // The window goes first, while the resources and the view registry it was made with still
    // exist.
    m_window.reset();
}

std::unique_ptr<QWidget> CSheetTest::OpenSheet(const CString& path) {
    return CreateYTSheetWindow(m_resources, m_views, nullptr, path);
}

CChildFrame& CSheetTest::Frame() {
    if (m_window == nullptr) {
        m_window = OpenSheet();
        // A sheet builds its traces only while it is shown.
        m_window->show();
    }
    return static_cast<CChildFrame&>(*m_window);
}

CYTSheetView& CSheetTest::Sheet() {
    return ViewOf(Frame());
}

// The frame's own parts take room, so the frame is resized by what the client lacks: a client of
// 440 for a wanted 450 widens it by 10. Layout can shift the result, hence up to four rounds; the
// last resize still gets its events processed.
void CSheetTest::SetClientSize(QSize size) {
    CChildFrame& frame = Frame();
    frame.show();
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        const QSize client = Sheet().viewport()->size();
        if (client == size) {
            return;
        }
        frame.resize(frame.size() + (size - client));
    }
    QCoreApplication::processEvents();
}

void CSheetTest::Rebuild(const tagWaveformParam& settings) {
    {
        // The inner block releases the lock before the view is called.
        std::lock_guard lock(g_csLock);
        g_wfmParam = settings;
    }
    Sheet().OnWaveDataReady();
    QCoreApplication::sendPostedEvents(); // the turn that builds the traces
}

// Neither cast is checked: the window must be a CChildFrame whose active view is a CYTSheetView.
CYTSheetView& ViewOf(QWidget& window) {
    return *static_cast<CYTSheetView*>(static_cast<CChildFrame&>(window).GetActiveView());
}

// Counts on delivery and hands on the base class's false, so the widget still paints. It must be
// installed as the widget's event filter.
bool CPaintCounter::eventFilter(QObject* watched, QEvent* event) {
    m_nPaints += event->type() == QEvent::Paint ? 1 : 0;
    return QObject::eventFilter(watched, event);
}

// QRect's bottom and right are the last pixels inside, hence <=; an empty area gives 0. Only exact
// matches count, alpha included, so blended edge pixels are left out.
int PixelCount(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}
