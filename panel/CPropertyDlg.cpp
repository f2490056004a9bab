/*
 * Builds the dialog's controls once and refills them from the CPropertyFields members on each
 * DoModal. The choices that the dialog's own CParamEditor gives for the row decide between list
 * mode and text mode, and the layout follows from that. OK only leaves the result in the fields
 * for the caller, whereas Apply and Refresh go through the editor while the dialog stays open.
 * SetParamControl therefore has to come before DoModal, or the dialog has no choices, no Apply and
 * no Refresh. Shared instrument data is read under g_csLock.
 */
#include "panel/CPropertyDlg.h"

#include "framework/resources/CResourceLibrary.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "panel/VoltSpin.h"
#include "platform/CRect.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "shared/DialogHelpers.h"
#include "shared/SharedState.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// Compared with m_nIndex, while the special list and read-only rows are tested on m_nRow, so a
// caller has to set both fields.
constexpr int kVoltRow = 19;
constexpr int kSpinWidth = 16; // pixels, at the right end of the text field
constexpr int kListRows = 10;  // rows the open list shows (all of a shorter list)
constexpr const char* kFontFamily = "宋体";
constexpr int kFontPoints = 9;

QString Name(int id) {
    return QString::number(id);
}

QString ToQt(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

CString FromQt(const QString& text) {
    return CString(text.toUtf8().toStdString());
}

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.bottom - r.top);
}

} // namespace

CPropertyDlg::CPropertyDlg(const CResourceLibrary& resources, QWidget* parent)
    : CDialog(parent), m_resources(resources) {
    setWindowTitle(Text(0));
    setFont(QFont(QString::fromUtf8(kFontFamily), kFontPoints));
    m_pGroup = new QGroupBox(this);
    m_pGroup->setObjectName(Name(IDC_GROUP));
    m_pGroup->hide();
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(Name(IDC_FRAME));
    m_pFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(Name(IDC_COMBO));
    // The list drops down from the box (never centred on the chosen entry, which would
    // put a long list's top far above the box), kListRows rows tall.
    m_pCombo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_pCombo->setMaxVisibleItems(kListRows);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(Name(IDC_EDIT));
    m_pRefresh = new QPushButton(Text(IDC_REFRESH), this);
    m_pRefresh->setObjectName(Name(IDC_REFRESH));
    m_pOk = new QPushButton(Text(ResourceIds::IDOK), this);
    m_pOk->setObjectName(Name(ResourceIds::IDOK));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(Text(ResourceIds::IDCANCEL), this);
    m_pCancel->setObjectName(Name(ResourceIds::IDCANCEL));
    m_pApply = new QPushButton(Text(IDC_APPLY), this);
    m_pApply->setObjectName(Name(IDC_APPLY));
    m_pCoarse = new QRadioButton(Text(IDC_COARSE), this);
    m_pCoarse->setObjectName(Name(IDC_COARSE));
    m_pFine = new QRadioButton(Text(IDC_FINE), this);
    m_pFine->setObjectName(Name(IDC_FINE));
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_pCoarse);
    radios->addButton(m_pFine);

    // The spin control is a child of the text field, so it hides with it and is placed in the
    // field's own coordinates.
    m_pSpin = new QWidget(m_pEdit);
    m_pSpin->setObjectName(Name(IDC_SPIN));
    m_pSpin->setToolTip(Text(IDC_SPIN));
    auto* up = new QToolButton(m_pSpin);
    up->setObjectName(QString::fromLatin1(kSpinUp));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(m_pSpin);
    down->setObjectName(QString::fromLatin1(kSpinDown));
    down->setArrowType(Qt::DownArrow);
    auto* spinLayout = new QVBoxLayout(m_pSpin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);

    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_pRefresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    // The activated signal comes only from a user's choice. A signal for every index change would
    // also fire when OnInitDialog adds the first entry, and would set m_nValue to 0 before the
    // stored position is selected.
    connect(m_pCombo, &QComboBox::activated, this, [this](int index) { OnSelChange(index); });
    connect(m_pCoarse, &QRadioButton::clicked, this, [this] { m_nFine = 0; });
    connect(m_pFine, &QRadioButton::clicked, this, [this] { m_nFine = 1; });
    connect(up, &QToolButton::clicked, this, [this] { OnDeltaposSpin(-1); });
    connect(down, &QToolButton::clicked, this, [this] { OnDeltaposSpin(1); });
}

CPropertyDlg::~CPropertyDlg() = default;

// Drops the old editor before making one for the new model. With null no editor is left: the
// dialog then opens in text mode, and Apply and Refresh only rewrite the controls from the fields.
void CPropertyDlg::SetParamControl(CParamControl* control) {
    m_pParamControl = control;
    m_editor.reset();
    if (control != nullptr) {
        m_editor = std::make_unique<CParamEditor>(*control, control->m_Sender,
                                                  static_cast<IParamEditHost&>(*this));
    }
}

// The controls are filled before exec shows the dialog. Every result except Accepted, closing the
// window included, comes back as IDCANCEL.
int CPropertyDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CPropertyDlg::Text(int id) const {
    return QString::fromUtf8(m_resources.DialogText(ResourceIds::IDD_PROPERTY, id).GetString());
}

void CPropertyDlg::OnInitDialog() {
    UpdateData(false);
    setWindowTitle(ToQt(m_strCaption));
    m_nMode = 1;
    m_nSpinOffset = 0;
    m_pCombo->clear();
    std::optional<std::vector<CString>> choices;
    // The lock covers only the gathering of the choices; the list is filled from the local copy
    // after it is released.
    if (m_editor) {
        std::lock_guard lock(g_csLock);
        choices = m_editor->Choices(*this);
    }
    if (choices) {
        m_nMode = 0;
        for (const CString& name : *choices) {
            m_pCombo->addItem(ToQt(name));
        }
        const int count = m_pCombo->count();
        // Row 36 selects an entry only for 0 to 4 and otherwise shows none. Other rows fall back
        // to the first entry when the value is too large: with 6 entries, a value of 9 selects
        // entry 0, but on row 36 it selects nothing, and OK then closes as Cancel.
        if (m_nRow == 36) {
            m_pCombo->setCurrentIndex(m_nValue >= 0 && m_nValue <= 4 && m_nValue < count ? m_nValue
                                                                                         : -1);
        } else if (m_nValue >= count) {
            m_pCombo->setCurrentIndex(count > 0 ? 0 : -1);
        } else {
            m_pCombo->setCurrentIndex(m_nValue);
        }
    }
    // These two rows can be looked at but not changed: the field and Apply are disabled, while
    // Refresh and OK keep working.
    const bool readOnly = m_nRow == 58 || m_nRow == 59;
    m_pEdit->setReadOnly(readOnly);
    m_pEdit->setEnabled(!readOnly);
    m_pApply->setEnabled(!readOnly);
    LayoutControls();
    // Each opening overwrites every slot of the shared CmdQueue, so a command still held there is
    // lost.
    for (tagCommand& command : CmdQueue) {
        command = kIdleCommand;
    }
}

// Needs m_nMode and m_nIndex to be final, since they decide which controls show. The volts/div
// extras appear only in text mode.
void CPropertyDlg::LayoutControls() {
    const bool list = m_nMode == 0;
    const bool volts = !list && m_nIndex == kVoltRow;
    m_pCombo->setVisible(list);
    m_pEdit->setVisible(!list);
    m_pRefresh->setVisible(!list);
    m_pCoarse->setVisible(volts);
    m_pFine->setVisible(volts);
    m_pSpin->setVisible(volts);
    CRect r[10];
    DlgLayOut(this, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]);
    m_pFrame->setGeometry(ToQRect(r[0]));
    PlaceCombo(ToQRect(r[1]));
    m_pEdit->setGeometry(ToQRect(r[2]));
    m_pRefresh->setGeometry(ToQRect(r[3]));
    m_pOk->setGeometry(ToQRect(r[4]));
    m_pCancel->setGeometry(ToQRect(r[5]));
    m_pApply->setGeometry(ToQRect(r[6]));
    m_pCoarse->setGeometry(ToQRect(r[7]));
    m_pFine->setGeometry(ToQRect(r[8]));
    // Uses the text field's size, so it must follow the field's setGeometry. A field 100 pixels
    // wide puts the spin control at x = 84, and the text margin below keeps the text from running
    // under it.
    m_pSpin->setGeometry(m_pEdit->width() - kSpinWidth, 0, kSpinWidth, m_pEdit->height());
    m_pEdit->setTextMargins(0, 0, volts ? kSpinWidth : 0, 0);
}

void CPropertyDlg::PlaceCombo(const QRect& area) {
    m_pCombo->setGeometry(area.left(), area.top(), area.width(), m_pCombo->sizeHint().height());
}

// Moves text and the coarse/fine choice between fields and controls. The list position is not
// exchanged here: OnSelChange and OnOK store it in m_nValue.
void CPropertyDlg::UpdateData(bool fromControls) {
    if (fromControls) {
        m_strEdit = FromQt(m_pEdit->text());
        m_strCombo = FromQt(m_pCombo->currentText());
        m_nFine = m_pCoarse->isChecked() ? 0 : (m_pFine->isChecked() ? 1 : -1);
        return;
    }
    m_pEdit->setText(ToQt(m_strEdit));
    m_pCoarse->setChecked(m_nFine == 0);
    m_pFine->setChecked(m_nFine == 1);
}

// In list mode the position is read from the box itself, so an entry that was preselected and
// never touched is returned too. With nothing selected, m_nValue is left at -1.
void CPropertyDlg::OnOK() {
    if (m_nMode == 0) {
        m_nValue = m_pCombo->currentIndex();
        if (m_nValue < 0) {
            reject();
            return;
        }
    }
    UpdateData(true);
    accept();
}

// The controls are read first so that the editor sees the text as typed, and written last so that
// changes the editor makes to the fields show. A successful write starts the spin offset at 0
// again, because the steps so far are now part of the applied value.
void CPropertyDlg::OnApply() {
    UpdateData(true);
    m_bChanged = 0;
    if (m_editor && m_editor->Apply(*this)) {
        m_bChanged = 1;
        if (m_nIndex == kVoltRow) {
            m_nSpinOffset = 0;
        }
    }
    UpdateData(false);
}

// Does not read the controls first, so typed text is discarded: the field shows the block's
// present text, or the last exchanged m_strEdit if the editor returns none.
void CPropertyDlg::OnRefresh() {
    if (m_editor) {
        std::lock_guard lock(g_csLock);
        if (const std::optional<CString> text = m_editor->PresentText(*this)) {
            m_strEdit = *text;
            if (m_nIndex == kVoltRow) {
                m_nSpinOffset = 0;
            }
        }
    }
    UpdateData(false);
}

void CPropertyDlg::OnSelChange(int index) {
    m_nValue = index;
}

// Steps from the text as typed. m_nSub 1 and 2 give channel index 0 and 1 for the two arrays
// below; another value, or an empty field, ends the step with the text unchanged.
void CPropertyDlg::OnDeltaposSpin(int delta) {
    UpdateData(true);
    const int ch = m_nSub - 1;
    if (m_strEdit.IsEmpty() || (ch != 0 && ch != 1)) {
        return;
    }
    // SpinVoltText works on a copy, so text and offset reach the fields together, and only when
    // the step succeeds.
    VoltSpinState state{m_strEdit, m_nSpinOffset};
    {
        std::lock_guard lock(g_csLock);
        const std::vector<std::string> names = g_UISysTable.GetUISysData("VBASE")->names;
        if (!SpinVoltText(state, names, m_nFine, delta, g_wfmParam.nProbeFactor[ch],
                          g_wfmParam.nVoltIndex[ch])) {
            return;
        }
    }
    m_strEdit = state.text;
    m_nSpinOffset = state.spinOffset;
    UpdateData(false);
}

void CPropertyDlg::keyPressEvent(QKeyEvent* event) {
    // A single-line text field passes on Up and Down, which it does not use, so they arrive here.
    // The visibility test limits the stepping to the volts/div row.
    if (m_pSpin->isVisible() && m_pEdit->hasFocus() &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        OnDeltaposSpin(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    CDialog::keyPressEvent(event);
}

// The host interface demands this, but the dialog is already open when its own editor runs, so it
// answers as a cancelled dialog and opens no second one.
int CPropertyDlg::RunPropertyDialog() {
    return IDCANCEL;
}

void CPropertyDlg::ShowMessage(const CString& text) {
    CDialogService::Current().MessageBox(text, CString(), MB_OK);
}
