// CBusDecodeTypeDlg: the setup panel's decode page: the radix in which the analyse pane
// shows frame values, named from szBusResultType in the current language. A choice the
// user makes goes at once to the analyse pane as WM_BUS_SETPARAM code 14 with the name.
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

class CBusDecodeTypeDlg : public QWidget {
public:
    // Index of hexadecimal, the radix the list shows first.
    static constexpr int kHexRadix = 3;

    // The list shows the four radix names with hexadecimal selected, and the page holds
    // that choice.
    // resources: the run's texts of its labels.
    CBusDecodeTypeDlg(const CResourceLibrary& resources, QWidget* parent);

    void SetAnalyseView(HWND analyseView) { m_hAnalyseView = analyseView; }

    // Fills fields E9 and E10 of the record.
    void Store(CBusFileRecord::Pages& pages) const;
    // Shows fields E9 and E10; sends nothing.
    void Load(const CBusFileRecord::Pages& pages);

    CString m_strRadixName;
    int m_nRadix = kHexRadix; // 0 binary, 1 octal, 2 decimal, 3 hexadecimal

    QComboBox* m_cbRadix;

private:
    void OnSelChangeRadix();

    HWND m_hAnalyseView = nullptr;
    QLabel* m_pLabel;
};
