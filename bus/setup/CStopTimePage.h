// CStopTimePage: the setup panel's stop-condition page: the I2C stop-condition time. A
// change the user makes goes at once to the analyse pane as WM_BUS_SETPARAM code 8 when
// the text ends in its unit's 's'. The panel disables the edit for SPI.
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

class CStopTimePage : public QWidget {
public:
    // resources: the run's texts of its labels.
    CStopTimePage(const CResourceLibrary& resources, QWidget* parent);

    void SetAnalyseView(HWND analyseView) { m_hAnalyseView = analyseView; }
    // Enables the edit by m_nEnabled.
    void UpdateControls();
    // Shows the stop time m_strStopTime; sends nothing.
    void WriteControls();

    // Fills fields E7 and E8 of the record.
    void Store(CBusFileRecord::Pages& pages) const;
    // Shows fields E7 and E8; sends nothing.
    void Load(const CBusFileRecord::Pages& pages);

    int m_nEnabled = 1;    // 1 the edit takes input, 0 disabled
    CString m_strStopTime; // with unit

    QLineEdit* m_edStopTime;

private:
    void ReadControls();
    void OnChangeStopTime();

    HWND m_hAnalyseView = nullptr;
    QLabel* m_pLabel;
};
