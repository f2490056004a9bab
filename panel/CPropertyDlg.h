// CPropertyDlg: the small modal dialog (186) in which the user edits one instrument
// parameter of the parameter tree. Parameter editing sets its fields and runs it; it
// shows a drop-down list of the row's choices, or a text field with a Refresh button (for
// the volts/div row also coarse and fine buttons and a spin control that steps the value),
// and leaves the result in its fields on OK. Apply writes the row's value into the
// parameter block and sends it at once while the dialog stays open. Every control's
// object name is its id.
//
// The spin control keeps the up-down control's default range, in which the upper arrow
// (and the Up key in the text field) proposes a change of -1: a smaller volts/div.
//
// Behaviour chosen where the plain design would do harm:
// - OK with no list entry selected closes the dialog as Cancel.
// - The list's box keeps its own height at the top of the layout's list rectangle, so it
//   never covers OK, Cancel and Apply below it; its drop-down list is not held to that
//   rectangle (which would leave room for three rows): it opens at the box with ten rows
//   (all of a shorter list), over the dialog where it reaches beyond it.
//
// User-interface thread only. Apply holds g_csLock while it writes and sends (through
// CParamEditor).
#pragma once

#include "framework/resources/ResourceIds.h"
#include "link/CParamControl.h"
#include "panel/CParamEditor.h"
#include "panel/CPropertyFields.h"
#include "panel/IParamEditHost.h"
#include "platform/qt/CDialog.h"

#include <memory>

class CResourceLibrary;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRect;
class QRadioButton;
class QToolButton;
class QWidget;

class CPropertyDlg : public CDialog, public CPropertyFields, private IParamEditHost {
    Q_OBJECT

public:
    enum ControlId {
        IDC_COMBO = ResourceIds::PropertyDlg::IDC_COMBO,
        IDC_FRAME = ResourceIds::PropertyDlg::IDC_FRAME,
        IDC_REFRESH = ResourceIds::PropertyDlg::IDC_REFRESH,
        IDC_EDIT = ResourceIds::PropertyDlg::IDC_EDIT,
        IDC_GROUP = ResourceIds::PropertyDlg::IDC_GROUP,
        IDC_APPLY = ResourceIds::PropertyDlg::IDC_APPLY,
        IDC_SPIN = ResourceIds::PropertyDlg::IDC_SPIN,
        IDC_COARSE = ResourceIds::PropertyDlg::IDC_COARSE,
        IDC_FINE = ResourceIds::PropertyDlg::IDC_FINE,
    };
    // Object names of the spin control's two arrows.
    static constexpr const char* kSpinUp = "1024.up";
    static constexpr const char* kSpinDown = "1024.down";

    // resources: the run's texts; must outlive the dialog.
    explicit CPropertyDlg(const CResourceLibrary& resources, QWidget* parent = nullptr);
    ~CPropertyDlg() override;

    // The live settings model; the tree sets it once. Must outlive the dialog.
    void SetParamControl(CParamControl* control);
    // Fills the controls from the fields and runs the dialog: IDOK or IDCANCEL.
    int DoModal();

    CString m_strCombo;    // text of the list (exchanged, not otherwise used)
    BOOL m_bChanged = 0;   // Apply wrote into the block
    int m_nSpinOffset = 0; // list steps the spin moved the volts/div text
    int m_nMode = 1;       // 0 list mode, 1 text mode

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // IParamEditHost, for Apply.
    CPropertyFields& PropertyFields() override { return *this; }
    int RunPropertyDialog() override;
    void ShowMessage(const CString& text) override;

    void OnInitDialog();
    void LayoutControls();
    // The list's box at its own height at the top of area.
    void PlaceCombo(const QRect& area);
    void UpdateData(bool fromControls);
    void OnOK();
    void OnApply();
    void OnRefresh();
    void OnSelChange(int index);
    void OnDeltaposSpin(int delta);
    QString Text(int id) const;

    const CResourceLibrary& m_resources;
    CParamControl* m_pParamControl = nullptr;
    std::unique_ptr<CParamEditor> m_editor;
    QFrame* m_pFrame = nullptr;
    QComboBox* m_pCombo = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pRefresh = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pApply = nullptr;
    QRadioButton* m_pCoarse = nullptr;
    QRadioButton* m_pFine = nullptr;
    QWidget* m_pSpin = nullptr;
    QGroupBox* m_pGroup = nullptr;
};
