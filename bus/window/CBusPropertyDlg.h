// CBusPropertyDlg: the bus window's colour dialog. Six colour buttons (CH1, CH2, Res1,
// Res2 and the backgrounds of the input and analyse panes) open the colour picker; Apply
// and Ok send the colours to the bus view (tags), the input pane and the analyse pane;
// Cancel sends nothing. The dialog lives as long as the window, so the colours picked
// stay from one opening to the next.
//
// User-interface thread only.
#pragma once

#include "platform/ColorRef.h"
#include "platform/qt/CDialog.h"

class CIconButton;
class CResourceLibrary;

class CBusPropertyDlg : public CDialog {
public:
    // The colours, in the order of the buttons.
    enum ColorIndex { kCH1, kCH2, kRes1, kRes2, kInputBack, kAnalyseBack, kColorCount };

    CBusPropertyDlg(const CResourceLibrary& resources, QWidget* parent);

    // The windows that take the colours.
    void SetTargets(HWND busView, HWND inputView, HWND analyseView);
    COLORREF Color(int index) const { return m_crColor[index]; }
    // The colour picker for one button; a cancelled picker changes nothing.
    void PickColor(int index);
    // Sends every colour (Apply and Ok).
    void SendColors() const;

private:
    void ShowColor(int index);

    CIconButton* m_pButton[kColorCount] = {};
    COLORREF m_crColor[kColorCount] = {RGB(255, 255, 0), RGB(0, 206, 206), RGB(246, 0, 0),
                                       RGB(0, 255, 255), RGB(0, 0, 0),     RGB(0, 0, 0)};
    HWND m_hBusView = nullptr;
    HWND m_hInputView = nullptr;
    HWND m_hAnalyseView = nullptr;
};
