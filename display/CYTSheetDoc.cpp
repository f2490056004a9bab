/*
 * Decides whether a new sheet may open and puts the title on its window. A path becomes the title
 * only after the view has loaded the file, so a failed load keeps the old path and title.
 */
#include "display/CYTSheetDoc.h"

#include "display/CYTSheetView.h"
#include "framework/control/CLinkControl.h"
#include "framework/frame/CChildFrame.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

namespace {

// The number of the next new sheet of the run.
int s_nNextSheet = 1;

} // namespace

BOOL CYTSheetDoc::OnNewDocument() {
    // The view registers itself in its constructor, so it is already in this count.
    if (m_view.Registry().GetViewCount() > CLinkControl::kWindowLimit) {
        CDialogService::Current().MessageBox(LanguageText(szExceedFileNum), CString(), MB_OK);
        return FALSE;
    }
    CString title;
    // The number is used up only here, past the limit check.
    title.Format("Wave_%d", s_nNextSheet++);
    SetTitle(title);
    return TRUE;
}

BOOL CYTSheetDoc::OnOpenDocument(const CString& path) {
    if (!m_view.LoadWfm(path)) {
        return FALSE;
    }
    SetPathName(path);
    return TRUE;
}

void CYTSheetDoc::SetPathName(const CString& path) {
    m_strPathName = path;
    SetTitle(path);
}

void CYTSheetDoc::SetTitle(const CString& title) {
    m_strTitle = title;
    m_view.GetParentFrame().SetWindowText(title);
}
