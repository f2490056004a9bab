// CNewTypeDlg: the chooser that New shows when several kinds of analysis window are
// registered: a list of their document names, OK and Cancel. The list's object name is
// "list", the buttons' are their ids (1 OK, 2 Cancel). Double-clicking a name chooses it.
// User-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/qt/CDialog.h"

#include <vector>

class QListWidget;

class CNewTypeDlg : public CDialog {
    Q_OBJECT

public:
    // names: the document names, in the order of the kinds; the first is selected.
    explicit CNewTypeDlg(const std::vector<CString>& names, QWidget* parent = nullptr);

    // Runs the dialog modally: IDOK with m_nSelection set, or IDCANCEL.
    int DoModal();

    int m_nSelection = -1; // 0-based index of the chosen name; -1 none

private:
    void OnOK();

    QListWidget* m_pList = nullptr;
};
