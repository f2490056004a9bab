// COptionsDlg: the Options dialog (246): connection type with the LAN address and port,
// data-poll interval, connect at start-up and language. The caller fills the members,
// runs DoModal and applies them on IDOK. Every control's object name is its id.
//
// An address field takes digits only; a number above 255 shows a message at once and the
// field becomes 255, as the system's address control does; a blank field counts 0. The port
// must be a number from 1 to 65535: any other entry shows a message at OK and the dialog
// stays open. User-interface thread only.
#pragma once

#include "platform/qt/CDialog.h"

#include <array>

class CResourceLibrary;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class COptionsDlg : public CDialog {
    Q_OBJECT

public:
    static constexpr int kIntervalCount = 5;
    // Poll interval of each entry of the interval list, ms.
    static constexpr std::array<int, kIntervalCount> kIntervalsMs = {1000, 2000, 5000, 10000,
                                                                     20000};
    // The list entry of a poll interval (ms), or -1 when it is none of them.
    static int IntervalIndex(int intervalMs);

    // resources: the run's texts for the captions.
    explicit COptionsDlg(const CResourceLibrary& resources, QWidget* parent = nullptr);

    // Shows the members in the controls, then runs the dialog modally: IDOK or IDCANCEL.
    int DoModal();

    int m_nInterval = -1;        // entry of the interval list, 0-4; -1 none
    int m_nLanguage = 0;         // 0 English, 1 Chinese
    int m_nConnectType = 0;      // 0 USB, 1 LAN
    unsigned int m_nIP = 0;      // IPv4 address, first field in bits 24-31
    int m_bHardwareCheck = 1;    // connect at start-up
    unsigned int m_nPort = 9966; // UDP port, 1-65535

private:
    void OnInitDialog();
    void OnUsb();
    void OnLan();
    void OnOK();
    void EnableLanFields(bool enable);
    // Shows the range message and sets field to 255 when it holds a number above 255.
    void CheckAddressField(QLineEdit& field);
    // The port entry as a number, or 0 when it is not one from 1 to 65535.
    unsigned int PortEntry() const;

    const CResourceLibrary& m_resources;
    QRadioButton* m_pUsb = nullptr;
    QRadioButton* m_pLan = nullptr;
    QComboBox* m_pInterval = nullptr;
    QCheckBox* m_pHardwareCheck = nullptr;
    QComboBox* m_pLanguage = nullptr;
    QWidget* m_pIpControl = nullptr;
    std::array<QLineEdit*, 4> m_ipFields{}; // first field: bits 24-31
    QLineEdit* m_pPort = nullptr;
};
