/*
 * Offers the I2C address classes in a list and keeps the choice as an index and a name, beside a
 * flag that enables the list. A user's choice flows from the list into the fields and then out as
 * messages, while Load goes from the record into the fields and the list. Code that changes
 * m_nEnabled directly must call UpdateControls afterwards.
 */
#include "bus/setup/CAddressTypeDlg.h"

#include "bus/BusMessages.h"
#include "bus/setup/BusSetupControls.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CWindowRegistry.h"
#include "shared/TextTables.h"

#include <QComboBox>
#include <QLabel>

CAddressTypeDlg::CAddressTypeDlg(const CResourceLibrary& resources, QWidget* parent)
    : QWidget(parent), m_cbAddrType(new QComboBox(this)),
      m_pLabel(new QLabel(DialogText(resources, ResourceIds::IDD_BUS_ADDRESS_PAGE,
                                     ResourceIds::BusSetupDlg::IDC_LABEL_ADDRESS_TYPE),
                          this)) {
    m_pLabel->adjustSize();
    m_pLabel->move(10, 22);
    m_cbAddrType->setGeometry(10, 46, 150, 22);
    for (const CString& name : szAddrType[Language()]) {
        m_cbAddrType->addItem(ToQString(name));
    }
    SelectIndex(m_cbAddrType, m_nAddrType);
    m_strAddrType = SelectedItemText(m_cbAddrType);
    UpdateControls();
    // activated fires for the user's choices alone, so SelectIndex in Load sends no message.
    connect(m_cbAddrType, &QComboBox::activated, this, [this] { OnSelChangeAddrType(); });
}

void CAddressTypeDlg::UpdateControls() {
    m_cbAddrType->setEnabled(m_nEnabled != 0);
}

void CAddressTypeDlg::Store(CBusFileRecord::Pages& pages) const {
    pages.nAddressType = m_nAddrType;
    pages.strAddressType = m_strAddrType;
    pages.nAddressTypeEnabled = m_nEnabled;
}

void CAddressTypeDlg::Load(const CBusFileRecord::Pages& pages) {
    m_nAddrType = pages.nAddressType;
    // The name comes from the record rather than the list, so one saved in another language is
    // kept until the user chooses again.
    m_strAddrType = pages.strAddressType;
    m_nEnabled = pages.nAddressTypeEnabled;
    SelectIndex(m_cbAddrType, m_nAddrType);
    UpdateControls();
}

void CAddressTypeDlg::OnSelChangeAddrType() {
    m_nAddrType = m_cbAddrType->currentIndex();
    m_strAddrType = SelectedItemText(m_cbAddrType);
    CString index;
    index.Format("%d", m_nAddrType);
    // The analyse pane has handled the new class before the panel resets its address bits, which
    // sends the pane a further message.
    SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_ADDRESS_TYPE, index);
    if (m_hSetupDlg != nullptr) {
        CWindowRegistry::Instance().Send(m_hSetupDlg, WM_BUS_ADDRTYPECHANGED,
                                         static_cast<std::uintptr_t>(m_nAddrType), 0);
    }
}
