/*
 * Puts the shared rules of the file dialogs around a few virtual calls that show the actual boxes.
 * The public file functions build a request, run the bare dialog, remember the folder and, for
 * saving, settle the final name. The base versions of the virtual calls show nothing and answer as
 * dismissed or cancelled, which makes a plain instance the silent fallback of Current().
 */
#include "platform/qt/CDialogService.h"

#include "platform/qt/FileDialogText.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace {
// Not owned: whoever installs a service keeps it alive until another one or null is installed.
std::atomic<CDialogService*> s_service{nullptr};
} // namespace

int CDialogService::MessageBox(const CString&, const CString&, unsigned int type) {
    return DismissedAnswer(type);
}

bool CDialogService::GetOpenFileName(const CString& title, const CString& filter,
                                     const CString& initialName, CString& path) {
    const FileDialogRequest request{false,     title, filter,         initialName,
                                    CString(), 0,     m_strLastFolder};
    CString chosen;
    int filterIndex = -1;
    if (!RunFileDialog(request, chosen, filterIndex)) {
        return false;
    }
    // Only an accepted dialog moves the remembered folder.
    RememberFolder(chosen);
    path = chosen;
    return true;
}

bool CDialogService::GetSaveFileName(const CString& title, const CString& filter,
                                     const CString& initialName, const CString& defaultExtension,
                                     unsigned int flags, CString& path) {
    // Repeats until a name is settled or the user cancels. The folder is remembered before the
    // overwrite question, so after a No the dialog reopens where the user had just been.
    for (;;) {
        const FileDialogRequest request{
            true, title, filter, initialName, defaultExtension, flags, m_strLastFolder};
        CString typed;
        int filterIndex = -1;
        if (!RunFileDialog(request, typed, filterIndex)) {
            return false;
        }
        RememberFolder(typed);
        const CString chosen = SaveNameOf(request, typed, filterIndex);
        if (!chosen.IsEmpty()) {
            path = chosen;
            return true;
        }
    }
}

bool CDialogService::RunFileDialog(const FileDialogRequest&, CString&, int&) {
    return false;
}

// The ending is added before the existence check, so the question concerns the file that would
// really be written: "data" saved with a "*.csv" filter asks about "data.csv".
CString CDialogService::SaveNameOf(const FileDialogRequest& request, const CString& typed,
                                   int filterIndex) {
    const CString chosen(SaveNameWithEnding(typed.str(), request.filter.str(), filterIndex,
                                            request.defaultExtension.str()));
    // With an error code the check does not throw; a failed lookup counts as not existing and no
    // question is asked.
    std::error_code error;
    if ((request.flags & OFN_OVERWRITEPROMPT) == 0 ||
        !std::filesystem::exists(chosen.str(), error)) {
        return chosen;
    }
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QString::fromStdString(std::filesystem::path(chosen.str()).filename().string()));
    const int answer = MessageBox(CString(question.toStdString()), request.title,
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    return answer == IDYES ? chosen : CString();
}

// A bare file name has no parent path, so the earlier folder is kept.
void CDialogService::RememberFolder(const CString& path) {
    const std::filesystem::path folder = std::filesystem::path(path.str()).parent_path();
    if (!folder.empty()) {
        m_strLastFolder = CString(folder.string());
    }
}

bool CDialogService::PrintDlg(QPrinter&, CPrintInfo*) {
    return false;
}

bool CDialogService::ChooseColor(COLORREF&) {
    return false;
}

bool CDialogService::ChooseFont(QFont&, COLORREF&) {
    return false;
}

// The mask strips the icon and default-button bits, so MB_YESNO | MB_ICONWARNING still answers
// IDNO.
int CDialogService::DismissedAnswer(unsigned int type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

CDialogService& CDialogService::Current() {
    // Built on first use and kept for the rest of the run, so the returned reference stays valid
    // without any installed service.
    static CDialogService silent;
    CDialogService* service = s_service.load();
    return service != nullptr ? *service : silent;
}

void CDialogService::Install(CDialogService* service) {
    s_service.store(service);
}

bool CDialogService::ChooseSaveName(const CString& filter, const CString& initialName,
                                    const CString& extension, std::atomic<int>& busy,
                                    CString& path) {
    // The dialog works on a copy, so path changes only on success.
    CString chosen = path;
    busy = 1;
    const bool ok = Current().GetSaveFileName(CString(), filter, initialName, CString(),
                                              OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, chosen);
    busy = 0;
    if (!ok) {
        return false;
    }
    if (!(chosen.Right(extension.GetLength()) == extension)) {
        // The comparison is exact, so with ".set" the name "abc" becomes "abc.set" and "abc.set"
        // stays.
        chosen += extension;
    }
    path = chosen;
    return true;
}
