/*
 * Ties one edit to a stop-time text and an enabled flag. Typing runs OnChangeStopTime, which reads
 * the edit, sends the text if it is complete and writes it back. Setting either public member does
 * not touch the edit: WriteControls must follow a new text and UpdateControls a new flag, as Load
 * does for both.
 */
#include "bus/setup/CStopTimePage.h"

#include "bus/BusMessages.h"
#include "bus/BusTimeText.h"
#include "bus/setup/BusSetupControls.h"
#include "framework/resources/ResourceIds.h"

#include <QLabel>
#include <QLineEdit>

CStopTimePage::CStopTimePage(const CResourceLibrary& resources, QWidget* parent)
    : QWidget(parent), m_edStopTime(new QLineEdit(this)),
      m_pLabel(new QLabel(DialogText(resources, ResourceIds::IDD_BUS_STOP_PAGE,
                                     ResourceIds::BusSetupDlg::IDC_LABEL_STOP_CONDITION),
                          this)) {
    // The label needs its final width first, because the edit is placed 20 pixels beyond that
    // width.
    m_pLabel->adjustSize();
    m_pLabel->move(10, 22);
    m_edStopTime->setMaxLength(8);
    m_edStopTime->setGeometry(m_pLabel->width() + 20, 20, 70, 22);
    connect(m_edStopTime, &QLineEdit::textEdited, this, [this] { OnChangeStopTime(); });
    UpdateControls();
}

void CStopTimePage::UpdateControls() {
    // Any nonzero flag enables the edit. A disabled QLineEdit takes no typing, so OnChangeStopTime
    // does not run and no stop time is sent.
    m_edStopTime->setEnabled(m_nEnabled != 0);
}

void CStopTimePage::WriteControls() {
    ShowText(m_edStopTime, m_strStopTime);
}

void CStopTimePage::Store(CBusFileRecord::Pages& pages) const {
    pages.strStopTime = m_strStopTime;
    pages.nStopTimeEnabled = m_nEnabled;
}

void CStopTimePage::Load(const CBusFileRecord::Pages& pages) {
    m_strStopTime = pages.strStopTime;
    m_nEnabled = pages.nStopTimeEnabled;
    WriteControls();
    UpdateControls();
}

void CStopTimePage::ReadControls() {
    m_strStopTime = FromQString(m_edStopTime->text());
}

void CStopTimePage::OnChangeStopTime() {
    ReadControls();
    if (EndsInUnit(m_strStopTime, 's')) {
        SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_STOP_CONDITION, m_strStopTime);
    }
    WriteControls();
}
