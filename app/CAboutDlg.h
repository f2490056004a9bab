// CAboutDlg: the About box (dialog 100): the program's icon, the version line (control
// 1078), a line about the program (control 1096), both in the run's language, and OK.
// The caption is "About Sorvalis". Every control's object name is its id.
// User-interface thread only.
#pragma once

#include "platform/qt/CDialog.h"

class CResourceLibrary;
class QLabel;

class CAboutDlg : public CDialog {
    Q_OBJECT

public:
    static constexpr int IDC_VERSION = 1078;
    static constexpr int IDC_ABOUT_TEXT = 1096;

    // The version line and the second line, by language.
    static const char kVersionText[2][50];
    static const char kAboutText[2][100];

    // resources: the run's texts, for the OK button.
    explicit CAboutDlg(const CResourceLibrary& resources, QWidget* parent = nullptr);

    // Runs the box modally; returns IDOK.
    int DoModal();

private:
    void OnInitDialog();

    QLabel* m_pVersion = nullptr;
    QLabel* m_pAboutText = nullptr;
};
