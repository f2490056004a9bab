// CStartConditionPage: the setup panel's start-condition page. It edits the start
// condition's build time and, for I2C, its keep time, and for SPI the clock polarity
// and phase; each change the user makes goes at once to the analyse pane as
// WM_BUS_SETPARAM (build time 7, keep time 9, CPOL 10, CPHA 11). The panel decides which
// rows show (the two show commands) and sets the build time on a bus change.
//
// User-interface thread only.
#pragma once

#include "bus/CBusFileRecord.h"
#include "platform/CString.h"
#include "platform/Types.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

class CStartConditionPage : public QWidget {
public:
    // Show commands of a row.
    static constexpr int kHidden = 0;
    static constexpr int kShown = 5;

    explicit CStartConditionPage(QWidget* parent);

    void SetAnalyseView(HWND analyseView) { m_hAnalyseView = analyseView; }
    // Takes the controls, sets the build time (text with unit) and shows it; sends nothing.
    void SetBuildTime(const CString& text);
    // Shows or hides the rows by their show commands and places them for the page's
    // height: the build and keep rows for I2C, the build, CPOL and CPHA rows for SPI
    // (which also selects CPOL "0" and CPHA "1" in the lists).
    void LayoutControls();
    // Shows the page's texts in its controls; sends nothing.
    void WriteControls();

    // Fills fields E1 ... E6 of the record.
    void Store(CBusFileRecord::Pages& pages) const;
    // Shows fields E1 ... E6; sends nothing.
    void Load(const CBusFileRecord::Pages& pages);

    int m_nCPOLCPHARows = kHidden; // show command of the CPOL and CPHA rows
    int m_nKeepRow = kHidden;      // show command of the keep-time row
    CString m_strBuildTime;        // with unit
    CString m_strCPHA;             // "0" or "1"
    CString m_strCPOL;             // "0" or "1"
    CString m_strKeepTime;         // with unit

    QLineEdit* m_edBuildTime;
    QLineEdit* m_edKeepTime;
    QComboBox* m_cbCPOL;
    QComboBox* m_cbCPHA;

private:
    void ReadControls();
    void OnChangeBuildTime();
    void OnChangeKeepTime();
    void OnSelChangeCPOL();
    void OnSelChangeCPHA();
    void SendParam(unsigned int code, const CString& text) const;

    HWND m_hAnalyseView = nullptr;
    QLabel* m_pBuildLabel;
    QLabel* m_pKeepLabel;
    QLabel* m_pCPOLLabel;
    QLabel* m_pCPHALabel;
    int m_nEditHeight; // the build-time edit's own height, pixels
};
