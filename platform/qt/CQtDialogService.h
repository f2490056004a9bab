// CQtDialogService: the program's dialog service, with QMessageBox, QFileDialog,
// QPrintDialog, QColorDialog and a font dialog (QFontDialog with a colour swatch for the
// text colour). The boxes and dialogs are modal to the active window. A file dialog starts
// in the folder the request names and neither adds an ending nor asks before replacing a
// file (the service's GetSaveFileName does both). After a file dialog ends with OK the
// process's current folder is the chosen file's folder, so a name taken without its folder
// opens the chosen file. The print dialog's page range is its from and to pages; a page
// list with gaps typed into it ("3,5-7") gives the pages from its first to its last. The
// print dialog without a job (Print Setup) hides its range controls: it chooses the printer
// and the paper only. User-interface thread only.
#pragma once

#include "platform/qt/CDialogService.h"

class CQtDialogService : public CDialogService {
public:
    int MessageBox(const CString& text, const CString& caption, unsigned int type) override;
    bool PrintDlg(QPrinter& printer, CPrintInfo* pInfo) override;
    bool ChooseColor(COLORREF& colour) override;
    bool ChooseFont(QFont& font, COLORREF& colour) override;

protected:
    bool RunFileDialog(const FileDialogRequest& request, CString& path, int& filterIndex) override;
};
