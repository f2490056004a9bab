// CQtDialogService: the program's dialog service, with QMessageBox, QFileDialog,
// QPrintDialog, QColorDialog and a font dialog (QFontDialog with a colour swatch for the
// text colour). The boxes and dialogs are modal to the active window. After a file dialog ends with
// OK the process's current folder is the chosen file's folder, so a name taken without its folder
// opens the chosen file. User-interface thread only.
#pragma once

#include "platform/qt/CDialogService.h"

class CQtDialogService : public CDialogService {
public:
    int MessageBox(const CString& text, const CString& caption, unsigned int type) override;
    bool GetOpenFileName(const CString& title, const CString& filter, const CString& initialName,
                         CString& path) override;
    bool GetSaveFileName(const CString& title, const CString& filter, const CString& initialName,
                         const CString& defaultExtension, unsigned int flags,
                         CString& path) override;
    bool PrintDlg(QPrinter& printer) override;
    bool ChooseColor(COLORREF& colour) override;
    bool ChooseFont(QFont& font, COLORREF& colour) override;
};
