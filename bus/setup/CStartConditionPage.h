// CStartConditionPage: the setup panel's start-condition page. It edits the start
// condition's build time and, for I2C, its keep time, and for SPI the clock polarity
// and phase; each change the user makes goes at once to the analyse pane as
// WM_BUS_SETPARAM (build time 7, keep time 9, CPOL 10, CPHA 11). The panel decides which
// rows show (the two show commands) and sets the build time, and for SPI the clock mode,
// on a bus change.
//
// Departure: the CPOL and CPHA lists always show the pair the page holds. The plain design
// selects CPOL 0 and CPHA 1 whenever it lays the page out for SPI, loading included, while
// the page keeps the loaded texts: a file saved with CPOL 1 and CPHA 0 reopened decoding
// with 1 and 0 but showing 0 and 1, and the next change on the page read the shown pair
// back into the page (and into the next save) while the decoder kept the other. Here only
// a change to SPI sets the pair to 0 and 1, with the panel sending that pair. A page that
// never held an SPI choice holds empty texts (its lists had nothing selected, as in files
// saved from a new SPI window by the plain design); it shows 0 and 1, the pair a change to
// SPI gave the decoder.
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
class QLineEdit;

class CStartConditionPage : public QWidget {
public:
    // Show commands of a row.
    static constexpr int kHidden = 0;
    static constexpr int kShown = 5;

    // The clock mode a change to SPI sets.
    static constexpr const char* kDefaultCPOL = "0";
    static constexpr const char* kDefaultCPHA = "1";

    // resources: the run's texts of its labels.
    CStartConditionPage(const CResourceLibrary& resources, QWidget* parent);

    void SetAnalyseView(HWND analyseView) { m_hAnalyseView = analyseView; }
    // Takes the controls, sets the build time (text with unit) and shows it; sends nothing.
    void SetBuildTime(const CString& text);
    // Takes the controls, sets CPOL and CPHA to kDefaultCPOL and kDefaultCPHA and shows
    // them; sends nothing.
    void SetDefaultClockMode();
    // Shows or hides the rows by their show commands and places them for the page's
    // height: the build and keep rows for I2C, the build, CPOL and CPHA rows for SPI. The
    // lists keep what they show.
    void LayoutControls();
    // Shows the page's texts in its controls; sends nothing.
    void WriteControls();

    // Fills fields E1 ... E6 of the record.
    void Store(CBusFileRecord::Pages& pages) const;
    // Shows fields E1 ... E6, the lists the CPOL and CPHA held; sends nothing.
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
