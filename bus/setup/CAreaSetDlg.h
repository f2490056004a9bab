// CAreaSetDlg: the setup panel's threshold page: the default area (the digitizer finds
// its thresholds itself) or a custom area with a positive and a negative threshold text
// ending in 'v' or 'V'. Each change the user makes goes at once to the analyse pane as
// WM_BUS_SETPARAM (positive 17, negative 18, area 19 with "1" custom or "0" default),
// which passes it on to the bus view.
//
// User-interface thread only.
#pragma once

#include "bus/CBusFileRecord.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <QWidget>

class CResourceLibrary;
class QLabel;
class QLineEdit;
class QRadioButton;

class CAreaSetDlg : public QWidget {
public:
    // resources: the run's texts of its labels.
    CAreaSetDlg(const CResourceLibrary& resources, QWidget* parent);

    void SetAnalyseView(HWND analyseView) { m_hAnalyseView = analyseView; }
    // Checks the two buttons by their flags and enables both edits by m_nEditsEnabled.
    void UpdateControls();

    // Fills fields E14 ... E18 of the record.
    void Store(CBusFileRecord::Pages& pages) const;
    // Shows fields E14 ... E18; sends nothing.
    void Load(const CBusFileRecord::Pages& pages);

    CString m_strNegative = "0v"; // threshold text with its unit
    CString m_strPositive = "0v";
    int m_nEditsEnabled = 0; // 1 while the custom area is chosen
    int m_nDefaultOn = 1;    // "default area" checked
    int m_nCustomOn = 0;     // "custom area" checked

    QRadioButton* m_rbDefault;
    QRadioButton* m_rbCustom;
    QLineEdit* m_edPositive;
    QLineEdit* m_edNegative;

private:
    void ReadControls();
    void WriteControls();
    void OnChangePositive();
    void OnChangeNegative();
    void OnClickDefault();
    void OnClickCustom();

    HWND m_hAnalyseView = nullptr;
    QLabel* m_pPositiveLabel;
    QLabel* m_pNegativeLabel;
};
