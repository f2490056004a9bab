// CWaveApp: starts and ends the program. Start-up reserves the shared sample memory,
// reads Param.ini beside the executable, loads the language library from the
// "Language" folder there and Qt's own translation of its boxes and dialogs for the same
// language (CQtTranslation), installs the window and dialog services, names the
// application "Sorvalis", shows the main frame maximised as the application's main
// window, connects when Param.ini asks for it and opens one new, empty waveform sheet
// (when that kind is registered). Exit closes the frame (disconnecting and joining the
// link's threads), releases the memory and the library and removes the services.
//
// The application is the last target of every command (see ICommandTarget): it handles
// New (57600), Open (57601) and About (57664) with the document templates it keeps.
// - New with one template opens a window of its kind; with several, a chooser lists
//   their document names. More than nine registered views after the new window's view
//   has registered refuse it: szExceedFileNum is shown and the window is destroyed
//   again. Opening a file does not apply that limit.
// - Open asks for a data file; its ending picks the kind, compared case-sensitively; a
//   file that is open already has its window activated instead. A path shorter than an
//   ending matches no kind and opens nothing.
// - A file that a new window opens joins the top of the recent-file list when its kind's
//   template says so (the bus window's files; the other kinds leave the list alone). The
//   list has 4 entries, kept in the user's profile (see CQtProfileStorage), and the File
//   menu shows it at 57616 and on. Choosing an entry opens it as Open does; an entry
//   whose file is gone, or whose ending matches no kind, is dropped from the list with a
//   message that says so and names the file; one whose window could not be made (a file
//   that cannot be read or is damaged) is dropped after the window kind's own message.
//   Activating a window that is open already leaves the list as it is.
//
// A QApplication must exist for the object's whole life. User-interface thread only.
#pragma once

#include "app/CMainFrame.h"
#include "app/CQtProfileStorage.h"
#include "app/CRecentFileList.h"
#include "framework/resources/CResourceLibrary.h"
#include "platform/qt/CDocTemplate.h"
#include "platform/qt/CQtTranslation.h"
#include "platform/qt/CQtWindowService.h"
#include "platform/qt/ICommandTarget.h"

#include <memory>
#include <vector>

class CCmdUI;
class CDialogService;

class CWaveApp : public ICommandTarget {
public:
    // dialogs: the dialog service to install for the run (the program's Qt one, or a
    // test's); it must outlive the object.
    explicit CWaveApp(CDialogService& dialogs);
    ~CWaveApp() override;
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
    // Qt's own translation for the run's language.
    const CQtTranslation& QtTranslation() const { return m_qtTranslation; }

    // Registers a kind of analysis window after those registered already.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);

    // The recent-file list after start-up, else null.
    const CRecentFileList* RecentFileList() const { return m_pRecentFileList.get(); }

    // ICommandTarget: New, Open, the recent files and About.
    bool OnCommand(unsigned int id) override;
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;

    // Command 57600: a new empty window of a registered kind.
    void OnFileNew();
    // Command 57601: opens a data file in a window of its kind.
    void OnFileOpen();
    // Commands 57616-57631: opens entry id - 57616 of the recent-file list.
    void OnOpenRecentFile(unsigned int id);
    // Command 57664: the About box.
    void OnAppAbout();

    int m_nPollInterval = 0;  // [Time] Interval, ms
    int m_bHardwareCheck = 0; // [Startup] hardwareCheck

protected:
    // Registers the document templates of the analysis-window kinds, in the order that
    // workspace files rely on: AnalyseBus (.bus), Arithmetic (.mth), PowerSpectrum (.psm),
    // WaveformMeasurement (.mes), WaveformTabular (.dat), YTSheet (.wfm): the kinds of
    // AnalysisWindowKinds() (windows of CreateAnalysisWindow), then the waveform sheet
    // (134, "YTSheet", ".wfm"), whose windows are analysis window frames (CChildFrame)
    // holding a CYTSheetView. Called once by InitInstance,
    // before the main frame exists; the windows are made later, inside it.
    virtual void RegisterDocumentTemplates();

private:
    void InstallServices();
    void ReadSettings();
    // A new waveform sheet, as New opens one.
    void OpenStartupSheet();
    // Loads the profile's recent-file list of maxFiles entries.
    void LoadStdProfileSettings(int maxFiles);
    // The template New opens: the only one, or the user's choice; null for none.
    CDocTemplate* ChooseNewTemplate();
    void OpenNewWindow(CDocTemplate& docTemplate);
    // Opens path in a window of each registered kind named docName; true when a window
    // shows it.
    bool OpenDataFile(const CString& path, const char* docName);
    // The kind's window of the file at path: the open one activated, else a new one,
    // whose path joins the recent-file list when the kind's files do. False when no window
    // shows the file.
    bool OpenFileWindow(CDocTemplate& docTemplate, const CString& path);
    void AddToRecentFileList(const CString& path);
    // Saves the recent-file list and shows it.
    void RecentFileListChanged();
    // Puts the recent-file list into the File menu.
    void ShowRecentFileList();

    CDialogService& m_dialogs;
    CQtWindowService m_windows;
    CResourceLibrary m_resources;
    CQtTranslation m_qtTranslation;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates; // in registration order
    std::unique_ptr<CQtProfileStorage> m_pProfile;
    std::unique_ptr<CRecentFileList> m_pRecentFileList; // uses m_pProfile
    std::unique_ptr<CMainFrame> m_pMainFrame;
    bool m_bMemoryReserved = false;
    bool m_bExited = false;
};
