// CWfmPropertiesDlg: the Properties dialog (244) of the waveform sheet. It edits the look
// of the sheet's drawing objects: graticule style and colours, trace style, colours and
// visibility, colour mode, trigger marker and trigger lock, the scale information block,
// the cursor style and tracking, and the fonts and text colours of the two text blocks.
// Nothing goes to the instrument.
//
// The sheet fills the members from its objects (FillFromView), runs the dialog (DoModal)
// and applies on IDOK (ApplyToView); Apply applies at once and the dialog stays open, so a
// later Cancel keeps what Apply did. The colour swatches are raised CIconButtons with the
// colour in their face slots. Fonts are stored with 5 times the font dialog's height, as
// the text blocks take them. Every control's object name is its id.
//
// User-interface thread only.
#pragma once

#include "framework/resources/ResourceIds.h"

#include "libs/graph/LOGFONT.h"
#include "platform/ColorRef.h"
#include "platform/qt/CDialog.h"

#include <array>
#include <initializer_list>
#include <utility>

class CIconButton;
class CResourceLibrary;
class CYTSheetView;
class QCheckBox;
class QComboBox;
class QPushButton;

class CWfmPropertiesDlg : public CDialog {
public:
    // Control ids of dialog 244.
    enum ControlId {
        IDC_GRATICULE_STYLE = ResourceIds::PropertiesDlg::IDC_GRATICULE_STYLE,
        IDC_COLOR_MODE = ResourceIds::PropertiesDlg::IDC_COLOR_MODE,
        IDC_GT_COLOR = ResourceIds::PropertiesDlg::IDC_GT_COLOR,
        IDC_BG_COLOR = ResourceIds::PropertiesDlg::IDC_BG_COLOR,
        IDC_SHOW_TRIGGER = ResourceIds::PropertiesDlg::IDC_SHOW_TRIGGER,
        IDC_LOCK_TRIGGER = ResourceIds::PropertiesDlg::IDC_LOCK_TRIGGER,
        IDC_TRACKING = ResourceIds::PropertiesDlg::IDC_TRACKING,
        IDC_INFO_FONT = ResourceIds::PropertiesDlg::IDC_INFO_FONT,
        IDC_CH1_COLOR = ResourceIds::PropertiesDlg::IDC_CH1_COLOR,
        IDC_SHOW_SCALE = ResourceIds::PropertiesDlg::IDC_SHOW_SCALE,
        IDC_PARAM_FONT = ResourceIds::PropertiesDlg::IDC_PARAM_FONT,
        IDC_CH2_COLOR = ResourceIds::PropertiesDlg::IDC_CH2_COLOR,
        IDC_WFM_STYLE = ResourceIds::PropertiesDlg::IDC_WFM_STYLE,
        IDC_MATH_COLOR = ResourceIds::PropertiesDlg::IDC_MATH_COLOR,
        IDC_CURSOR_STYLE = ResourceIds::PropertiesDlg::IDC_CURSOR_STYLE,
        IDC_SHOW_CH1 = ResourceIds::PropertiesDlg::IDC_SHOW_CH1,
        IDC_SHOW_CH2 = ResourceIds::PropertiesDlg::IDC_SHOW_CH2,
        IDC_SHOW_MATH = ResourceIds::PropertiesDlg::IDC_SHOW_MATH,
        IDC_APPLY = ResourceIds::PropertiesDlg::IDC_APPLY,
    };

    // resources: the run's texts for the caption and the controls.
    explicit CWfmPropertiesDlg(const CResourceLibrary& resources, QWidget* parent = nullptr);

    // The members from m_pView's drawing objects and colour mode.
    void FillFromView();
    // Shows the members in the controls, then runs the dialog modally: IDOK or IDCANCEL.
    int DoModal();
    // Writes the members into m_pView's drawing objects and repaints it.
    void ApplyToView();

    COLORREF m_crGt = RGB(255, 255, 255);        // graticule
    COLORREF m_crBg = RGB(0, 0, 0);              // background
    COLORREF m_crCH1 = RGB(255, 255, 0);         // CH1 trace
    COLORREF m_crCH2 = RGB(0, 255, 255);         // CH2 trace
    COLORREF m_crMath = RGB(128, 128, 255);      // Math trace
    COLORREF m_crInfoText = RGB(255, 255, 255);  // cursor readout text
    COLORREF m_crParamText = RGB(255, 255, 255); // scale information text
    LOGFONT m_lfInfo;                            // cursor readout font, 5 times the dialog's height
    LOGFONT m_lfParam;                           // scale information font, likewise
    int m_nGraticuleType = 0;                    // 0 Full, 1 Grid, 2 Crosshair, 3 Frame
    int m_nDisplayStyle = 0;                     // 0 Dots, 1 Vectors
    int m_nColorMode = 0;                        // 0 RGB, 1 B&W
    int m_nCursorType = 0;                       // 0 None, 1 Horizontal, 2 Vertical
    int m_bShowScale = 0;
    int m_bShowTrigger = 0;
    int m_bTracking = 0;
    int m_bLockTrigger = 0;
    int m_bShowCH1 = 0;
    int m_bShowCH2 = 0;
    int m_bShowMath = 0;
    CYTSheetView* m_pView = nullptr; // the sheet being edited

private:
    void OnInitDialog();
    void OnGtColor() { ChooseColor(m_crGt, m_pGtButton); }
    void OnBgColor() { ChooseColor(m_crBg, m_pBgButton); }
    void OnCH1Color() { ChooseColor(m_crCH1, m_pCh1Button); }
    void OnCH2Color() { ChooseColor(m_crCH2, m_pCh2Button); }
    void OnMathColor() { ChooseColor(m_crMath, m_pMathButton); }
    void OnInfoFont() { ChooseFont(m_lfInfo, m_crInfoText); }
    void OnParamFont() { ChooseFont(m_lfParam, m_crParamText); }
    void OnApply() { ApplyToView(); }

    // A colour dialog on colour; on OK the member and its swatch take the choice.
    void ChooseColor(COLORREF& colour, CIconButton* button);
    // A font dialog on font (at a fifth of its height) and colour; on OK both take it.
    void ChooseFont(LOGFONT& font, COLORREF& colour);
    static void ShowColor(CIconButton* button, COLORREF colour);

    // Steps of ApplyToView.
    void ApplyTraces();
    void ApplyCursorType();
    void LockTriggerPoint();

    QComboBox* AddCombo(int id, std::initializer_list<int> items);
    CIconButton* AddColorButton(int id);
    QCheckBox* AddCheck(int id, int& member);
    QString Text(int id) const;

    const CResourceLibrary& m_resources;
    QComboBox* m_pGraticuleStyle = nullptr;
    QComboBox* m_pWfmStyle = nullptr;
    QComboBox* m_pColorMode = nullptr;
    QComboBox* m_pCursorStyle = nullptr;
    QPushButton* m_pParamFont = nullptr;
    QPushButton* m_pInfoFont = nullptr;
    CIconButton* m_pMathButton = nullptr;
    CIconButton* m_pCh2Button = nullptr;
    CIconButton* m_pCh1Button = nullptr;
    CIconButton* m_pBgButton = nullptr;
    CIconButton* m_pGtButton = nullptr;
    std::array<std::pair<QCheckBox*, int*>, 7> m_checks{};
};
