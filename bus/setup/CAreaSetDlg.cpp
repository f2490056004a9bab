/*
 * Lets the user choose between automatic and custom thresholds and edit the two custom values. The
 * fields hold the state: UpdateControls puts the flags on the buttons and edits, WriteControls
 * puts the texts in the edits, and ReadControls brings typed text back. The click handlers set the
 * flags as a matching set, then show them, then send the mode; the edit handlers send one
 * threshold. Signals that only user input raises are connected, so Load and the handlers' own
 * writes cause no messages.
 */
#include "bus/setup/CAreaSetDlg.h"

#include "bus/BusMessages.h"
#include "bus/BusTimeText.h"
#include "bus/setup/BusSetupControls.h"
#include "framework/resources/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

using namespace ResourceIds;
using namespace ResourceIds::BusSetupDlg;

// Checks button exactly as checked says, also when that leaves neither of the pair on.
void SetChecked(QRadioButton* button, bool checked) {
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the property is off
    // while the flag is applied. It is switched back on for the user's clicks, where choosing one
    // button must clear the other.
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(true);
}

} // namespace

CAreaSetDlg::CAreaSetDlg(const CResourceLibrary& resources, QWidget* parent)
    : QWidget(parent), m_rbDefault(new QRadioButton(
                           DialogText(resources, IDD_BUS_AREA_PAGE, IDC_DEFAULT_AREA), this)),
      m_rbCustom(new QRadioButton(DialogText(resources, IDD_BUS_AREA_PAGE, IDC_CUSTOM_AREA), this)),
      m_edPositive(new QLineEdit(this)), m_edNegative(new QLineEdit(this)),
      m_pPositiveLabel(
          new QLabel(DialogText(resources, IDD_BUS_AREA_PAGE, IDC_LABEL_POSITIVE), this)),
      m_pNegativeLabel(
          new QLabel(DialogText(resources, IDD_BUS_AREA_PAGE, IDC_LABEL_NEGATIVE), this)) {
    m_rbDefault->adjustSize();
    m_rbCustom->adjustSize();
    m_rbDefault->move(10, 8);
    m_rbCustom->move(10, 32);
    m_pPositiveLabel->adjustSize();
    m_pNegativeLabel->adjustSize();
    m_pPositiveLabel->move(10, 62);
    m_pNegativeLabel->move(10, 88);
    // Both edits start 10 pixels right of the wider label, whose left edge is at 10: labels 40 and
    // 55 wide give 20 + 55 = 75.
    const int editLeft = 20 + std::max(m_pPositiveLabel->width(), m_pNegativeLabel->width());
    for (QLineEdit* edit : {m_edPositive, m_edNegative}) {
        edit->setMaxLength(10);
    }
    m_edPositive->setGeometry(editLeft, 60, 80, 22);
    m_edNegative->setGeometry(editLeft, 86, 80, 22);
    UpdateControls();
    WriteControls();
    connect(m_edPositive, &QLineEdit::textEdited, this, [this] { OnChangePositive(); });
    connect(m_edNegative, &QLineEdit::textEdited, this, [this] { OnChangeNegative(); });
    connect(m_rbDefault, &QRadioButton::clicked, this, [this] { OnClickDefault(); });
    connect(m_rbCustom, &QRadioButton::clicked, this, [this] { OnClickCustom(); });
}

void CAreaSetDlg::UpdateControls() {
    SetChecked(m_rbDefault, m_nDefaultOn != 0);
    SetChecked(m_rbCustom, m_nCustomOn != 0);
    m_edPositive->setEnabled(m_nEditsEnabled != 0);
    m_edNegative->setEnabled(m_nEditsEnabled != 0);
}

void CAreaSetDlg::Store(CBusFileRecord::Pages& pages) const {
    pages.strPosThreshold = m_strPositive;
    pages.strNegThreshold = m_strNegative;
    pages.nThresholdEditsEnabled = m_nEditsEnabled;
    pages.nDefaultAreaChecked = m_nDefaultOn;
    pages.nCustomAreaChecked = m_nCustomOn;
}

void CAreaSetDlg::Load(const CBusFileRecord::Pages& pages) {
    m_strPositive = pages.strPosThreshold;
    m_strNegative = pages.strNegThreshold;
    m_nEditsEnabled = pages.nThresholdEditsEnabled;
    m_nDefaultOn = pages.nDefaultAreaChecked;
    m_nCustomOn = pages.nCustomAreaChecked;
    UpdateControls();
    WriteControls();
}

void CAreaSetDlg::ReadControls() {
    m_strPositive = FromQString(m_edPositive->text());
    m_strNegative = FromQString(m_edNegative->text());
}

void CAreaSetDlg::WriteControls() {
    ShowText(m_edPositive, m_strPositive);
    ShowText(m_edNegative, m_strNegative);
}

void CAreaSetDlg::OnChangePositive() {
    ReadControls();
    // A threshold is sent only once its text ends in the unit, so half-typed input such as "0.5"
    // stays in the field and reaches the analyse pane when the v is added.
    if (EndsInUnit(m_strPositive, 'v')) {
        SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_POS_THRESHOLD, m_strPositive);
    }
    WriteControls();
}

void CAreaSetDlg::OnChangeNegative() {
    ReadControls();
    if (EndsInUnit(m_strNegative, 'v')) {
        SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_NEG_THRESHOLD, m_strNegative);
    }
    WriteControls();
}

void CAreaSetDlg::OnClickDefault() {
    // Only a click that leaves the button checked switches the area.
    if (!m_rbDefault->isChecked()) {
        return;
    }
    m_nCustomOn = 0;
    m_nDefaultOn = 1;
    m_nEditsEnabled = 0;
    UpdateControls();
    // The zero texts are for display: setText does not raise textEdited, so no threshold message
    // follows and the pane learns of the change from the mode "0" alone.
    m_strPositive = "0v";
    m_strNegative = "0v";
    WriteControls();
    SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_THRESHOLD_MODE, "0");
}

void CAreaSetDlg::OnClickCustom() {
    if (!m_rbCustom->isChecked()) {
        return;
    }
    m_nCustomOn = 1;
    m_nDefaultOn = 0;
    m_nEditsEnabled = 1;
    UpdateControls();
    // Only the mode goes out here. The edits keep the texts they had, "0v" after the default area,
    // and each threshold is sent when the user edits it.
    SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_THRESHOLD_MODE, "1");
}
