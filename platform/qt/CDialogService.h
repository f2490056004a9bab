// CDialogService: the one place that shows message boxes and the common dialogs (file,
// print, colour and font). The program installs CQtDialogService at start-up; tests
// install a double that records and answers. Until one is installed, Current() is a
// silent service: no box is shown, a message box answers as if it had been dismissed and
// every other dialog as if it had been cancelled.
//
// The file dialogs of one service share what a user expects of them: each starts in the
// folder of the file chosen last in this run, a name to save under takes its ending from
// the chosen filter and an existing file is replaced only after a question where the
// caller asks for one (GetSaveFileName). A service shows the bare dialog (RunFileDialog).
//
// Install before the first window opens and remove after the last has closed. Every
// request runs on the user-interface thread (the remembered folder is not locked).
#pragma once

#include "platform/CString.h"
#include "platform/ColorRef.h"
#include "platform/qt/DialogCodes.h"

#include <atomic>

class QFont;
class QPrinter;
struct CPrintInfo;

// What one file dialog is asked to show.
struct FileDialogRequest {
    bool save; // false: an open dialog
    CString title;
    CString filter;
    CString initialName;
    CString defaultExtension; // empty for open dialogs
    unsigned int flags;       // OFN_ values; 0 for open dialogs
    CString folder;           // the folder it starts in; empty: where the platform starts
};

class CDialogService {
public:
    virtual ~CDialogService() = default;

    // Shows text in a modal box titled caption (empty: the program's name). type: one
    // MB_ button set, at most one MB_ICON value and at most one MB_DEFBUTTON value. Returns the
    // IDOK, IDCANCEL, IDYES or IDNO of the button that closed the box.
    virtual int MessageBox(const CString& text, const CString& caption, unsigned int type);

    // Modal file choice. title: the dialog's caption (empty: the usual one); filter: the
    // "Name(*.a)|*.a|Name(*.b;*.c)|*.b;*.c|" form; initialName: the name shown at the
    // start (a wildcard such as "*.wfm" only narrows the list). The dialog starts in the
    // folder of the file chosen last in any file dialog of this service (before the first
    // choice, where the platform starts). On OK stores the chosen file's full path in path
    // and returns true; on Cancel leaves path as it was.
    bool GetOpenFileName(const CString& title, const CString& filter, const CString& initialName,
                         CString& path);
    // As GetOpenFileName for a name to save under. defaultExtension (as "bmp", ".bmp" or
    // "*.bmp"; empty for none): a name typed without an ending gets the ending of the filter
    // chosen when that filter names one ("*.csv"), else defaultExtension; without a default
    // extension the name stays as typed. flags: OFN_ values; with OFN_OVERWRITEPROMPT, when
    // the file so named exists, a Yes/No box (Qt's own words, "... already exists. Do you
    // want to replace it?", default No) asks first, and No shows the dialog again.
    bool GetSaveFileName(const CString& title, const CString& filter, const CString& initialName,
                         const CString& defaultExtension, unsigned int flags, CString& path);

    // The folder the next file dialog starts in (empty: none chosen yet).
    const CString& LastFolder() const { return m_strLastFolder; }

    // Modal print dialog on printer: on OK the printer is set up as the user chose
    // (device, paper, copies) and the result is true; on Cancel false. pInfo: the job's
    // print information; the dialog offers a page range from its min to its max page, and
    // on OK the pages chosen are pInfo's from and to pages (none when the user chose all
    // pages). Null for the Print Setup command, whose dialog offers no range.
    virtual bool PrintDlg(QPrinter& printer, CPrintInfo* pInfo);
    // Modal colour choice starting at colour; on OK stores the chosen one and returns true,
    // on Cancel leaves colour as it was.
    virtual bool ChooseColor(COLORREF& colour);
    // Modal font choice with the text colour, starting at font and colour; on OK stores
    // both and returns true, on Cancel leaves them as they were.
    virtual bool ChooseFont(QFont& font, COLORREF& colour);

    // The answer of a box of this type closed without a choice: IDOK for MB_OK, IDNO for
    // MB_YESNO, else IDCANCEL.
    static int DismissedAnswer(unsigned int type);

    // The save dialog of the program's data files (read-only box hidden, asks before an
    // existing file is chosen) through the installed service; `busy` is 1 while it is open.
    // The chosen name gets `extension` (as ".set") appended unless it already ends with it
    // exactly (case-sensitive: "abc.SET" becomes "abc.SET.set"). On Cancel returns false
    // and leaves path as it was.
    static bool ChooseSaveName(const CString& filter, const CString& initialName,
                               const CString& extension, std::atomic<int>& busy, CString& path);

    // The installed service, or the silent one; never null.
    static CDialogService& Current();
    // Install(nullptr) goes back to the silent service.
    static void Install(CDialogService* service);

protected:
    // Shows one file dialog as asked. On OK stores the full path as the user gave it (no
    // ending added, no overwrite question) and the 0-based index of the filter pair chosen
    // (-1 when unknown), and returns true; on Cancel returns false.
    virtual bool RunFileDialog(const FileDialogRequest& request, CString& path, int& filterIndex);

private:
    // The name to save under from what the dialog gave; empty when the user declined to
    // replace an existing file.
    CString SaveNameOf(const FileDialogRequest& request, const CString& typed, int filterIndex);
    void RememberFolder(const CString& path);

    CString m_strLastFolder;
};
