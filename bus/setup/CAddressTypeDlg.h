// CAddressTypeDlg: the setup panel's address page: which I2C address class the decoder
// expects, named from szAddrType in the current language. A choice the user makes goes
// at once to the analyse pane as WM_BUS_SETPARAM code 16 with the index, then to the
// setup panel as WM_BUS_ADDRTYPECHANGED, which adjusts the address-bits list. The panel
// disables the list for SPI.
//
// User-interface thread only.
#pragma once

#include "bus/CBusFileRecord.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <QWidget>

class CResourceLibrary;
class QComboBox;
class QLabel;

class CAddressTypeDlg : public QWidget {
public:
    // The list shows the six address classes with m_nAddrType selected.
    // resources: the run's texts of its labels.
    CAddressTypeDlg(const CResourceLibrary& resources, QWidget* parent);

    void SetAnalyseView(HWND analyseView) { m_hAnalyseView = analyseView; }
    void SetSetupDlg(HWND setupDlg) { m_hSetupDlg = setupDlg; }
    // Enables the list by m_nEnabled.
    void UpdateControls();

    // Fills fields E11 ... E13 of the record.
    void Store(CBusFileRecord::Pages& pages) const;
    // Shows fields E11 ... E13; sends nothing.
    void Load(const CBusFileRecord::Pages& pages);

    CString m_strAddrType;
    int m_nAddrType = 3; // 0 ... 5, the classes of szAddrType; 3 a plain address
    int m_nEnabled = 1;  // 1 the list takes input, 0 disabled

    QComboBox* m_cbAddrType;

private:
    void OnSelChangeAddrType();

    HWND m_hAnalyseView = nullptr;
    HWND m_hSetupDlg = nullptr;
    QLabel* m_pLabel;
};
