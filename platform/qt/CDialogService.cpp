#include "platform/qt/CDialogService.h"

#include <atomic>

namespace {
std::atomic<CDialogService*> s_service{nullptr};
} // namespace

int CDialogService::MessageBox(const CString&, const CString&, unsigned int type) {
    return DismissedAnswer(type);
}

bool CDialogService::GetOpenFileName(const CString&, const CString&, const CString&, CString&) {
    return false;
}

bool CDialogService::GetSaveFileName(const CString&, const CString&, const CString&, const CString&,
                                     unsigned int, CString&) {
    return false;
}

bool CDialogService::PrintDlg(QPrinter&) {
    return false;
}

bool CDialogService::ChooseColor(COLORREF&) {
    return false;
}

bool CDialogService::ChooseFont(QFont&, COLORREF&) {
    return false;
}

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
    CString chosen = path;
    busy = 1;
    const bool ok = Current().GetSaveFileName(CString(), filter, initialName, CString(),
                                              OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, chosen);
    busy = 0;
    if (!ok) {
        return false;
    }
    if (!(chosen.Right(extension.GetLength()) == extension)) {
        chosen += extension;
    }
    path = chosen;
    return true;
}
