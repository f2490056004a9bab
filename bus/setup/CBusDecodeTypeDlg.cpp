/*
 * Offers the radix names in a list and keeps the choice as both index and name. The user's choice
 * updates the fields first and then goes to the analyse pane; Store and Load carry the same two
 * fields to and from the record.
 */
#include "bus/setup/CBusDecodeTypeDlg.h"

#include "bus/BusMessages.h"
#include "bus/setup/BusSetupControls.h"
#include "framework/resources/ResourceIds.h"
#include "shared/TextTables.h"

#include <QComboBox>
#include <QLabel>

CBusDecodeTypeDlg::CBusDecodeTypeDlg(const CResourceLibrary& resources, QWidget* parent)
    : QWidget(parent), m_cbRadix(new QComboBox(this)),
      m_pLabel(new QLabel(DialogText(resources, ResourceIds::IDD_BUS_DECODE_PAGE,
                                     ResourceIds::BusSetupDlg::IDC_LABEL_DECODE_TYPE),
                          this)) {
    m_pLabel->adjustSize();
    m_pLabel->move(10, 22);
    // The list starts 10 pixels after the label, which itself starts at 10: a label 60 wide ends
    // at 70 and the list begins at 80.
    m_cbRadix->setGeometry(m_pLabel->width() + 20, 20, 90, 22);
    for (const CString& name : szBusResultType[Language()]) {
        m_cbRadix->addItem(ToQString(name));
    }
    m_cbRadix->setCurrentIndex(m_nRadix);
    m_strRadixName = SelectedItemText(m_cbRadix);
    connect(m_cbRadix, &QComboBox::activated, this, [this] { OnSelChangeRadix(); });
}

void CBusDecodeTypeDlg::Store(CBusFileRecord::Pages& pages) const {
    pages.nRadix = m_nRadix;
    pages.strRadixName = m_strRadixName;
}

void CBusDecodeTypeDlg::Load(const CBusFileRecord::Pages& pages) {
    m_nRadix = pages.nRadix;
    // The saved name is kept as it is, even where the list shows that radix under another
    // language's name.
    m_strRadixName = pages.strRadixName;
    SelectIndex(m_cbRadix, m_nRadix);
}

void CBusDecodeTypeDlg::OnSelChangeRadix() {
    m_nRadix = m_cbRadix->currentIndex();
    m_strRadixName = SelectedItemText(m_cbRadix);
    SendText(m_hAnalyseView, WM_BUS_SETPARAM, BUS_PARAM_RADIX, m_strRadixName);
}
