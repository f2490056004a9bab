/*
 * Starts the application up, tears it down again and carries out its file and About commands.
 * InitInstance works in a fixed order, because the settings choose the language that the resources
 * need and the frame takes both; ExitInstance undoes the work and also runs from the destructor. A
 * file path travels from a command through DocNameOfFile to OpenDataFile, then OpenFileWindow,
 * where a template's factory makes the window and the frame takes ownership of it. The factories
 * are registered before the frame exists, so they look up m_pMainFrame at the time of the call.
 */
#include "app/CWaveApp.h"

#include "analysis/frame/AnalysisWindow.h"
#include "app/AnalysisKinds.h"
#include "app/CAboutDlg.h"
#include "app/CNewTypeDlg.h"
#include "app/IniProfile.h"
#include "display/YTSheetWindow.h"
#include "framework/resources/ResourceIds.h"
#include "platform/NumberText.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDialogService.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// The Open dialog's initial name and filter.
constexpr const char* kOpenInitialName = "*.wfm;*.mes;*.dat;*.psm;*.mth;*bus";
constexpr const char* kOpenFilter =
    "Data Files(*.wfm;*.mes;*.dat;*.psm;*.mth;*.bus)|*.wfm;*.mes;*.dat;*.psm;*.mth;*bus|"
    "Wfm File(*.wfm)|*.wfm|Mes File(*.mes)|*.mes|Dat File(*.dat)|*.dat|Psm File(*.psm)|*.psm|"
    "Mth File(*.mth)|*.mth|Bus File(*.bus)|*.bus|全部文件(*.*)|*.*|";

// Entries of the recent-file list, and the commands the framework keeps for such entries.
constexpr int kRecentFileCount = 4;
// The range of commands is wider than the list: 57620 is recognised as a recent-file command, but
// its index 4 lies beyond the four entries, so it is consumed without effect.
constexpr unsigned int kRecentFileCommands = 16;

// The range is half open: 57616 to 57631 pass and 57632 does not. Callers subtract the first id
// only after this test, so the unsigned difference cannot wrap.
bool IsRecentFileCommand(unsigned int id) {
    return id >= ResourceIds::ID_FILE_MRU_FILE1 &&
           id < ResourceIds::ID_FILE_MRU_FILE1 + kRecentFileCommands;
}

// The overload with an error code is used so that a path that cannot be examined gives false
// instead of throwing. A folder gives false too.
bool FileExists(const CString& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path.str(), error);
}

// The values are row numbers of kRecentFileMessages, so both must keep the same order;
// MSG_RECENT_COUNT stays last.
enum RecentFileMessageId { MSG_RECENT_NOT_FOUND, MSG_RECENT_NO_KIND, MSG_RECENT_COUNT };

// [message][language]: English, Chinese; the entry's path follows on a line of its own.
constexpr const char* kRecentFileMessages[][2] = {
    {"The file was not found; it has been removed from the recent-file list.",
     "找不到该文件，已将其从最近文件列表中删除。"},
    {"This program opens no file of this kind; it has been removed from the recent-file list.",
     "本程序无法打开此类文件，已将其从最近文件列表中删除。"},
};
// Catches a message added without its id or the reverse, but not two rows that were swapped.
static_assert(std::size(kRecentFileMessages) == MSG_RECENT_COUNT);

// Language() picks the column and must therefore give 0 or 1.
void ShowRecentFileMessage(RecentFileMessageId id, const CString& path) {
    CDialogService::Current().MessageBox(
        CString(kRecentFileMessages[id][Language()]) + "\n\n" + path, CString(), MB_OK);
}

// docName is the link to the templates: OpenDataFile looks for templates with this document name,
// so a changed name must change in both places.
struct FileKind {
    std::string_view ending; // the last four characters of the path
    const char* docName;
};

// The kinds of data file, in the order their endings are compared.
constexpr std::array<FileKind, 6> kFileKinds = {{
    {".dat", "WaveformTabular"},
    {".mes", "WaveformMeasurement"},
    {".wfm", "YTSheet"},
    {".psm", "PowerSpectrum"},
    {".mth", "Arithmetic"},
    {".bus", "AnalyseBus"},
}};

// The document name of the file at path by its ending, or null for none.
const char* DocNameOfFile(std::string_view path) {
    for (const FileKind& kind : kFileKinds) {
        // The length is tested first, since the subtraction would wrap for a path shorter than the
        // ending. For "run.mes", 7 - 4 = 3, and the text from position 3 is ".mes", which gives
        // "WaveformMeasurement".
        if (path.size() >= kind.ending.size() &&
            path.substr(path.size() - kind.ending.size()) == kind.ending) {
            return kind.docName;
        }
    }
    return nullptr;
}

int ReadIniNumber(const char* section, const char* key) {
    CString value;
    ReadIniString(section, key, value, kParamIniName);
    return AtoiC(value);
}

} // namespace

// Only keeps the reference; the service is not installed until InitInstance runs.
CWaveApp::CWaveApp(CDialogService& dialogs) : m_dialogs(dialogs) {}

CWaveApp::~CWaveApp() {
    // Does nothing more if ExitInstance has run already, as m_bExited then makes it return at
    // once.
    ExitInstance();
}

bool CWaveApp::InitInstance() {
    // Must come first, because the message for a failed memory reservation already goes through
    // the installed dialog service.
    InstallServices();
    if (ObligateMemSpace() == 0) {
        CDialogService::Current().MessageBox("内存分配失败", CString(), MB_OK);
        return false;
    }
    // Set only after a successful reservation, so that ExitInstance does not free memory that was
    // never obtained.
    m_bMemoryReserved = true;
    // Must precede both Load calls, which use g_nLanguage, and the frame, which is given the poll
    // interval and the hardware check.
    ReadSettings();
    m_resources.Load(ProgramFolder(), g_nLanguage);
    m_qtTranslation.Load(g_nLanguage);
    LoadStdProfileSettings(kRecentFileCount);
    RegisterDocumentTemplates();
    QCoreApplication::setApplicationName(QStringLiteral("Sorvalis"));

    m_pMainFrame =
        std::make_unique<CMainFrame>(m_resources, m_nPollInterval, m_bHardwareCheck, this);
    // The list was loaded before there was a frame to show it in, so its entries reach the menu
    // only now.
    ShowRecentFileList();
    SetAppMainWindow(m_pMainFrame.get());
    m_pMainFrame->showMaximized();
    m_pMainFrame->ConnectAtStart();
    // Needs the frame and the registered templates, as OpenNewWindow returns without a window when
    // there is no frame.
    OpenStartupSheet();
    return true;
}

void CWaveApp::OpenStartupSheet() {
    // Searches by resource id, so the sheet's place in the registration order does not matter and
    // no chooser appears. Without a match start-up still succeeds, with no sheet open.
    const auto sheet = std::find_if(m_templates.begin(), m_templates.end(), [](const auto& kind) {
        return kind->GetResourceId() == ResourceIds::IDR_YT_SHEET;
    });
    if (sheet != m_templates.end()) {
        OpenNewWindow(**sheet);
    }
}

int CWaveApp::ExitInstance() {
    if (m_bExited) {
        return 0;
    }
    // Set before the teardown begins, so a call made while the frame is closing returns at once
    // instead of tearing down twice.
    m_bExited = true;
    if (m_pMainFrame != nullptr) {
        // The frame goes first: it and its windows were given m_resources, so they must be gone
        // before the sample memory and the library are released.
        m_pMainFrame->close();
        m_pMainFrame.reset();
    }
    if (m_bMemoryReserved) {
        FreeMemSpace();
        m_bMemoryReserved = false;
    }
    m_resources.Unload();
    m_qtTranslation.Unload();
    // Removes a service only while it is still this object's own; one that something else has
    // installed since then stays in place.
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
    // Any number but 1 becomes 0, so a setting of 2 still leaves a valid column for the
    // two-language message tables.
    g_nLanguage = ReadIniNumber("Language", "Language") == 1 ? 1u : 0u;
}

void CWaveApp::LoadStdProfileSettings(int maxFiles) {
    // The storage must exist before the list, which keeps using it. The members are declared in
    // the same order, so the list is also destroyed first.
    m_pProfile = std::make_unique<CQtProfileStorage>();
    m_pRecentFileList = std::make_unique<CRecentFileList>(*m_pProfile, maxFiles);
    m_pRecentFileList->ReadList();
}

void CWaveApp::RegisterDocumentTemplates() {
    for (const AnalysisKind* kind : AnalysisWindowKinds()) {
        // The factory captures the pointer to the kind, not a copy, so the objects behind
        // AnalysisWindowKinds() must live as long as the templates.
        AddDocTemplate(std::make_unique<CDocTemplate>(
            kind->templateId, kind->docName, kind->extension,
            [this, kind](const CString& path) -> std::unique_ptr<QWidget> {
                // A null result means that no window could be made; OpenNewWindow and
                // OpenFileWindow both check for it.
                if (m_pMainFrame == nullptr) {
                    return nullptr;
                }
                return CreateAnalysisWindow(
                    *kind,
                    AnalysisContext{m_resources, m_pMainFrame->LinkControl(), m_pMainFrame.get()},
                    path);
            },
            kind->namedByFileTitle));
    }
    AddDocTemplate(std::make_unique<CDocTemplate>(
        ResourceIds::IDR_YT_SHEET, "YTSheet", ".wfm",
        [this](const CString& path) -> std::unique_ptr<QWidget> {
            if (m_pMainFrame == nullptr) {
                return nullptr;
            }
            return CreateYTSheetWindow(m_resources, m_pMainFrame->LinkControl(), m_pMainFrame.get(),
                                       path);
        }));
}

void CWaveApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    // Keeps null out of m_templates, which the loops over it rely on when they dereference entries
    // unchecked.
    if (docTemplate != nullptr) {
        m_templates.push_back(std::move(docTemplate));
    }
}

bool CWaveApp::OnCommand(unsigned int id) {
    // Tested ahead of the switch because it is a range. The command counts as handled even when no
    // entry belongs to the id.
    if (IsRecentFileCommand(id)) {
        OnOpenRecentFile(id);
        return true;
    }
    switch (id) {
    case ResourceIds::ID_FILE_NEW:
        OnFileNew();
        return true;
    case ResourceIds::ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ResourceIds::ID_APP_ABOUT:
        OnAppAbout();
        return true;
    default:
        return false;
    }
}

bool CWaveApp::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    if (IsRecentFileCommand(id)) {
        // Before the list is loaded it counts as empty, which disables its commands. Otherwise
        // 57618 has index 2 and is enabled from three entries on.
        const int files = m_pRecentFileList != nullptr ? m_pRecentFileList->GetSize() : 0;
        ui.Enable(static_cast<int>(id - ResourceIds::ID_FILE_MRU_FILE1) < files);
        return true;
    }
    switch (id) {
    case ResourceIds::ID_FILE_NEW:
    case ResourceIds::ID_FILE_OPEN:
    case ResourceIds::ID_APP_ABOUT:
        ui.Enable();
        return true;
    default:
        return false;
    }
}

void CWaveApp::OnFileNew() {
    // Null covers both a cancelled chooser and an empty set of templates; neither shows a message.
    if (CDocTemplate* docTemplate = ChooseNewTemplate(); docTemplate != nullptr) {
        OpenNewWindow(*docTemplate);
    }
}

CDocTemplate* CWaveApp::ChooseNewTemplate() {
    if (m_templates.size() <= 1) {
        return m_templates.empty() ? nullptr : m_templates.front().get();
    }
    std::vector<CString> names;
    // The names are added in the order of m_templates, so the chooser's selection is directly an
    // index into it.
    for (const auto& docTemplate : m_templates) {
        names.push_back(docTemplate->GetDocName());
    }
    CNewTypeDlg dialog(names, m_pMainFrame.get());
    if (dialog.DoModal() != IDOK) {
        return nullptr;
    }
    const int choice = dialog.m_nSelection;
    // Guards against a dialog accepted with no valid selection; the sign is tested before the cast
    // to an unsigned type.
    return choice >= 0 && static_cast<std::size_t>(choice) < m_templates.size()
               ? m_templates[static_cast<std::size_t>(choice)].get()
               : nullptr;
}

void CWaveApp::OpenNewWindow(CDocTemplate& docTemplate) {
    if (m_pMainFrame == nullptr) {
        return;
    }
    std::unique_ptr<QWidget> window = docTemplate.OpenDocumentFile(CString());
    if (window == nullptr) {
        return;
    }
    // The limit can be tested only now, since the new window's view is included in the count. On
    // refusal the local pointer still owns the window and destroys it on return.
    if (m_pMainFrame->LinkControl().IsOverWindowLimit()) {
        CDialogService::Current().MessageBox(szExceedFileNum[Language()], CString(), MB_OK);
        return;
    }
    m_pMainFrame->AddChildWindow(std::move(window));
}

void CWaveApp::OnFileOpen() {
    CString path;
    // Raised only while the dialog is up and lowered before the answer is examined, so Cancel
    // leaves it at 0 as well.
    g_bFileProcess = 1;
    const bool chosen =
        CDialogService::Current().GetOpenFileName(CString(), kOpenFilter, kOpenInitialName, path);
    g_bFileProcess = 0;
    if (!chosen) {
        return;
    }
    if (const char* docName = DocNameOfFile(path.str()); docName != nullptr) {
        OpenDataFile(path, docName);
    }
}

void CWaveApp::OnOpenRecentFile(unsigned int id) {
    if (m_pRecentFileList == nullptr || !IsRecentFileCommand(id)) {
        return;
    }
    const int index = static_cast<int>(id - ResourceIds::ID_FILE_MRU_FILE1);
    if (index >= m_pRecentFileList->GetSize()) {
        return;
    }
    // Kept in a local object because opening the file can reorder the list. The index stays right
    // for the removal below, since OpenDataFile adds to the list only when it also returns true.
    const CString path = m_pRecentFileList->GetAt(index);
    const char* docName = DocNameOfFile(path.str());
    // Tested before the kind, so a missing file with an unknown ending is reported as not found.
    if (!FileExists(path)) {
        ShowRecentFileMessage(MSG_RECENT_NOT_FOUND, path);
    } else if (docName == nullptr) {
        ShowRecentFileMessage(MSG_RECENT_NO_KIND, path);
    } else if (OpenDataFile(path, docName)) {
        return;
    }
    // A file that exists but would not open has had its window's own message.
    m_pRecentFileList->Remove(index);
    RecentFileListChanged();
}

bool CWaveApp::OpenDataFile(const CString& path, const char* docName) {
    bool shown = false;
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->GetDocName() == docName) {
            // The call stands to the left of the operator so that it runs for each matching
            // template; the other way round, the first success would skip the rest.
            shown = OpenFileWindow(*docTemplate, path) || shown;
        }
    }
    return shown;
}

bool CWaveApp::OpenFileWindow(CDocTemplate& docTemplate, const CString& path) {
    if (m_pMainFrame == nullptr) {
        return false;
    }
    // Looks for an open window first, so the same file does not get a second window of this kind.
    if (QWidget* open = docTemplate.FindOpenWindow(path); open != nullptr) {
        m_pMainFrame->ActivateChildWindow(open);
        return true;
    }
    std::unique_ptr<QWidget> window = docTemplate.OpenDocumentFile(path);
    if (window == nullptr) {
        return false;
    }
    m_pMainFrame->AddChildWindow(std::move(window));
    // Reached only once the frame has the window, so a file that failed to open does not enter the
    // list.
    if (docTemplate.AddsToRecentFiles()) {
        AddToRecentFileList(path);
    }
    return true;
}

void CWaveApp::AddToRecentFileList(const CString& path) {
    if (m_pRecentFileList != nullptr) {
        m_pRecentFileList->Add(path);
        RecentFileListChanged();
    }
}

void CWaveApp::RecentFileListChanged() {
    if (m_pRecentFileList == nullptr) {
        return;
    }
    // Saved at each change rather than at exit, so the stored list and the menu stay in step.
    m_pRecentFileList->WriteList();
    ShowRecentFileList();
}

void CWaveApp::ShowRecentFileList() {
    if (m_pRecentFileList == nullptr || m_pMainFrame == nullptr) {
        return;
    }
    std::vector<CString> captions;
    // Caption i belongs to command 57616 + i, so the captions must keep the order of the list.
    for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
        captions.push_back(m_pRecentFileList->GetMenuCaption(i));
    }
    m_pMainFrame->ShowRecentFiles(captions);
}

void CWaveApp::OnAppAbout() {
    CAboutDlg dialog(m_resources, m_pMainFrame.get());
    dialog.DoModal();
}
