/*
 * Swaps the program's shared globals for test values and puts them back, and opens, drives and
 * reads analysis windows. The fixture holds the saver of the globals as its first member, so the
 * old values are taken before its constructor zeroes them and return after every other member is
 * gone. The free functions reach the view through the window's frame, run the event loop and carry
 * whole files as bytes.
 */
#include "tests/analysis/frame/AnalysisTestSupport.h"

#include "analysis/frame/AnalysisWindow.h"
#include "analysis/frame/CAnalysisView.h"
#include "framework/frame/CChildFrame.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <mutex>

CSavedAnalysisGlobals::CSavedAnalysisGlobals()
    : m_buffers{ADBufferCH1, ADBufferCH2}, m_depthSize(g_DepthSize), m_waveDataLen(waveDataLen),
      m_waveDots(WaveDots), m_updateNum(g_updateNum), m_language(g_nLanguage),
      m_runThread(g_bRunThreadR), m_printProcess(g_bPrintProcess), m_preview(g_bPreview) {
    std::lock_guard lock(g_csLock);
    m_wfmParam = g_wfmParam;
    m_mesValue = g_mesValue;
}

CSavedAnalysisGlobals::~CSavedAnalysisGlobals() {
    std::lock_guard lock(g_csLock);
    g_wfmParam = m_wfmParam;
    g_mesValue = m_mesValue;
    ADBufferCH1 = m_buffers[0];
    ADBufferCH2 = m_buffers[1];
    g_DepthSize = m_depthSize;
    waveDataLen = m_waveDataLen;
    WaveDots = m_waveDots;
    g_updateNum = m_updateNum;
    g_nLanguage = m_language;
    g_bRunThreadR = m_runThread;
    g_bPrintProcess = m_printProcess;
    g_bPreview = m_preview;
}

CTestChannels::CTestChannels(std::vector<unsigned char> ch1, std::vector<unsigned char> ch2)
    : m_ch1(std::move(ch1)), m_ch2(std::move(ch2)) {
    std::lock_guard lock(g_csLock);
    ADBufferCH1 = m_ch1.data();
    ADBufferCH2 = m_ch2.data();
    // The shorter buffer sets the depth, so 3200 and 1600 samples give 1600 and an index below the
    // depth fits both channels.
    g_DepthSize = static_cast<int>(std::min(m_ch1.size(), m_ch2.size()));
    waveDataLen = g_DepthSize.load();
}

CTestChannels::~CTestChannels() {
    std::lock_guard lock(g_csLock);
    // The vectors die with this object, so the shared pointers must not outlive it.
    ADBufferCH1 = nullptr;
    ADBufferCH2 = nullptr;
    g_DepthSize = 0;
}

namespace {

std::string MakeFolder() {
    QTemporaryDir folder;
    // The QTemporaryDir goes at the end of this function and would take the folder along; the
    // fixture's destructor removes it instead.
    folder.setAutoRemove(false);
    return folder.path().toStdString();
}

} // namespace

CAnalysisWindowTest::CAnalysisWindowTest() : m_folder(MakeFolder()) {
    CWindowService::Install(&m_windows);
    m_resources.Load(KALVENN_APP_DIR, 0);
    g_nLanguage = 0;
    g_bRunThreadR = 0;
    g_updateNum = 0;
    g_bPrintProcess = 0;
    g_bPreview = 0;
    waveDataLen = 0;
}

CAnalysisWindowTest::~CAnalysisWindowTest() {
    QDir(QString::fromStdString(m_folder)).removeRecursively();
    // This runs before the members are destroyed, so the installed pointer is gone before
    // m_windows is.
    CWindowService::Install(nullptr);
}

std::unique_ptr<QWidget> CAnalysisWindowTest::Open(const AnalysisKind& kind, const CString& path) {
    return CreateAnalysisWindow(kind, Context(), path);
}

std::string CAnalysisWindowTest::Path(const char* name) const {
    return m_folder + "/" + name;
}

std::vector<unsigned char> CAnalysisWindowTest::SaveAs(QWidget& window, const char* name) {
    // The answer must be queued before Save As asks. Name needs its extension, as exactly this
    // path is read back.
    m_dialogs.QueueFile(Path(name).c_str());
    AnalysisViewOf(window).OnFileSaveAs();
    return FileContents(Path(name));
}

CAnalysisView& AnalysisViewOf(QWidget& window) {
    return dynamic_cast<CAnalysisView&>(*FrameOf(window).GetActiveView());
}

CChildFrame& FrameOf(QWidget& window) {
    return dynamic_cast<CChildFrame&>(window);
}

void PumpEvents() {
    // One pass is not enough: a message handled in one turn can leave work, such as showing a
    // copied record, for the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

void DeleteClosedWindows() {
    // processEvents can leave DeferredDelete events pending, so they are sent by type, for every
    // receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<unsigned char> FileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFileContents(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}
