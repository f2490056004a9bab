// CBusSetupDlg: the settings panel of the bus-analysis window: bus type, data bits,
// address bits, the clock pulse widths, the analysis start and stop times and the role
// of each input channel, above a tab control with the five setup pages. It holds no
// decoding state: every change the user makes is sent at once (CWindowRegistry::Send)
// as WM_BUS_SETPARAM to the analyse pane, as cursor messages to the input pane and as
// tag and ruler messages to the bus view. Writing its own texts into its controls never
// runs a handler, so showing a loaded file or a dragged cursor sends nothing.
//
// The Return key is discarded while the panel or one of its controls has the focus, so
// it cannot close or default-press the windows around it; nothing outside the panel is
// filtered.
//
// Departure: a new panel shows the I2C pulse widths it decodes with, high 4.7 us and low
// 4.0 us, the widths a change to I2C sets. The plain design starts the panel with high 4.0
// and low 4.7 while the I2C decoder starts with 4.7 and 4.0, so until the first change a
// new window showed the two widths swapped against what it decoded with, printed in its
// settings table and stored in its file's decoder part.
//
// Handles WM_BUS_ADDRTYPECHANGED (from its address page) and WM_BUS_CURSOR1TIME /
// WM_BUS_CURSOR2TIME (from the input pane, lParam a CString* time in ns).
//
// User-interface thread only.
#pragma once

#include "bus/CBusFileRecord.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "platform/qt/CMessageWindow.h"

#include <QWidget>

#include <cstdint>

class CAddressTypeDlg;
class CAreaSetDlg;
class CBusDecodeTypeDlg;
class CResourceLibrary;
class CStartConditionPage;
class CStopTimePage;
class QComboBox;
class QLineEdit;
class QTabBar;

class CBusSetupDlg : public QWidget, public CMessageWindow {
public:
    // Size of the panel, pixels: the bus window's settings area.
    static constexpr int kWidth = 207;
    static constexpr int kHeight = 494;

    // Shows the I2C defaults with the area page; sends nothing. resources: the run's texts
    // of the panel's and its pages' labels.
    CBusSetupDlg(const CResourceLibrary& resources, QWidget* parent);
    ~CBusSetupDlg() override;

    // The windows the panel and its pages send to; null sends nothing.
    void SetTargets(HWND busView, HWND inputView, HWND analyseView);
    // ns per division of the record shown; start and stop times are limited to ten.
    void SetTimePerDivision(float ns) { m_fTimePerDiv = ns; }
    // Sends the start (stop) time again, limited to the present record span, to the input
    // pane's cursor and the bus view's ruler; sends no WM_BUS_SETPARAM.
    void RefreshStartTime();
    void RefreshStopTime();

    // Fills parts D and E of the record (the panel and its five pages).
    void ToRecord(CBusFileRecord& record) const;
    // Shows parts D and E of the record in the panel and its pages; sends nothing.
    void FromRecord(const CBusFileRecord& record);

    const CString& BusName() const { return m_strBusName; }
    // Role of CH1 (channel 0) or CH2 (channel 1): "SDA", "SCL", "DATA" or "CLK".
    const CString& LineName(int channel) const { return channel == 0 ? m_strCH1 : m_strCH2; }

    CStartConditionPage& StartPage() const { return *m_pStartPage; }
    CStopTimePage& StopPage() const { return *m_pStopPage; }
    CBusDecodeTypeDlg& DecodePage() const { return *m_pDecodePage; }
    CAddressTypeDlg& AddressPage() const { return *m_pAddrPage; }
    CAreaSetDlg& AreaPage() const { return *m_pAreaPage; }

    double m_dStopValue = 0;        // ns, last stop time sent
    double m_dStartValue = 0;       // ns, last start time sent
    float m_fTimePerDiv = 10000.0f; // ns per division

    QComboBox* m_cbBusName;
    QComboBox* m_cbBits;
    QComboBox* m_cbAddrBits;
    QLineEdit* m_edHighPulse;
    QComboBox* m_cbHighUnit;
    QLineEdit* m_edLowPulse;
    QComboBox* m_cbLowUnit;
    QLineEdit* m_edStartTime;
    QComboBox* m_cbStartUnit;
    QLineEdit* m_edStopTime;
    QComboBox* m_cbStopUnit;
    QComboBox* m_cbCH1;
    QComboBox* m_cbCH2;
    QTabBar* m_pTabBar;

protected:
    bool event(QEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;

private:
    // Which value edit a handler serves.
    enum class Value { HighPulse, LowPulse, StartTime, StopTime };

    void CreateControls(const CResourceLibrary& resources);
    void CreatePages(const CResourceLibrary& resources);
    void OnInitDialog();
    void ReadControls();
    void WriteControls();
    void FillLineLists(bool i2c);
    void FillAddressBits(bool withTenBits);
    void ShowPage(int tab);
    void SendParam(unsigned int code, const CString& text) const;
    // Sends the time (ns) as "%0.3f" to the input pane's cursor 1 (start) or 2 (stop) and
    // returns that text.
    CString SendCursor(Value which, double ns) const;
    // Sends the time to the bus view's ruler start or end: ns truncated and its text.
    void SendRuler(Value which, double ns, const CString& text) const;

    void OnSelChangeBusName();
    void OnSelChangeBits();
    void OnSelChangeAddrBits();
    void OnSelChangeLine(int channel);
    void OnChangeValue(Value which);
    void OnAddrTypeChanged(int addressType);
    void OnCursorTime(Value which, const CString& text);
    void RefreshTime(Value which);

    CStartConditionPage* m_pStartPage = nullptr;
    CStopTimePage* m_pStopPage = nullptr;
    CBusDecodeTypeDlg* m_pDecodePage = nullptr;
    CAddressTypeDlg* m_pAddrPage = nullptr;
    CAreaSetDlg* m_pAreaPage = nullptr;
    QWidget* m_pTabCtrl = nullptr; // frame of the tab bar and the pages

    HWND m_hBusView = nullptr;
    HWND m_hInputView = nullptr;
    HWND m_hAnalyseView = nullptr;

    CString m_strBusName;
    CString m_strBits;
    CString m_strStopTime;
    CString m_strHighPulse;
    CString m_strLowPulse;
    CString m_strStartTime;
    CString m_strCH1;
    CString m_strCH2;
    CString m_strAddrBits;
    CString m_strHighUnit;
    CString m_strStartUnit;
    CString m_strStopUnit;
    CString m_strLowUnit;
};
