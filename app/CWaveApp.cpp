#include "app/CWaveApp.h"

#include "app/IniProfile.h"
#include "platform/NumberText.h"
#include "platform/qt/CDialogService.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"

#include <QCoreApplication>

namespace {

int ReadIniNumber(const char* section, const char* key) {
    CString value;
    ReadIniString(section, key, value, kParamIniName);
    return AtoiC(value);
}

} // namespace

CWaveApp::CWaveApp(CDialogService& dialogs) : m_dialogs(dialogs) {}

CWaveApp::~CWaveApp() {
    ExitInstance();
}

bool CWaveApp::InitInstance() {
    InstallServices();
    if (ObligateMemSpace() == 0) {
        CDialogService::Current().MessageBox("内存分配失败", CString(), MB_OK);
        return false;
    }
    m_bMemoryReserved = true;
    ReadSettings();
    m_resources.Load(ProgramFolder(), g_nLanguage);
    RegisterDocumentTemplates();
    QCoreApplication::setApplicationName(QStringLiteral("Sorvalis"));

    m_pMainFrame = std::make_unique<CMainFrame>(m_resources, m_nPollInterval, m_bHardwareCheck);
    m_pMainFrame->showMaximized();
    return true;
}

int CWaveApp::ExitInstance() {
    if (m_bExited) {
        return 0;
    }
    m_bExited = true;
    if (m_pMainFrame != nullptr) {
        m_pMainFrame->close();
        m_pMainFrame.reset();
    }
    if (m_bMemoryReserved) {
        FreeMemSpace();
        m_bMemoryReserved = false;
    }
    m_resources.Unload();
    if (CWindowService::Current() == &m_windows) {
        CWindowService::Install(nullptr);
    }
    if (&CDialogService::Current() == &m_dialogs) {
        CDialogService::Install(nullptr);
    }
    return 0;
}

void CWaveApp::InstallServices() {
    CWindowService::Install(&m_windows);
    CDialogService::Install(&m_dialogs);
}

void CWaveApp::ReadSettings() {
    m_nPollInterval = ReadIniNumber("Time", "Interval");
    m_bHardwareCheck = ReadIniNumber("Startup", "hardwareCheck");
    g_nLanguage = ReadIniNumber("Language", "Language") == 1 ? 1u : 0u;
}

void CWaveApp::RegisterDocumentTemplates() {}
