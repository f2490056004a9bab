/*
 * Builds the page and keeps m_nIndex equal to the list's selection along two paths: SetIndex for
 * code, which stays silent, and OnSelChange for the user, which reports.
 */
#include "analysis/spectrum/CSpectrumListPage.h"

#include "platform/qt/CReturnKeyFilter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

CSpectrumListPage::CSpectrumListPage(const QString& group, const QString& label,
                                     const QStringList& items, int index, QWidget* parent)
    : QWidget(parent), m_pGroup(new QGroupBox(group, this)), m_pLabel(new QLabel(label, this)),
      m_pList(new QComboBox(this)), m_nIndex(0) {
    m_pList->addItems(items);
    m_pGroup->setGeometry(6, 4, 300, 74);
    m_pLabel->move(20, 34);
    m_pLabel->adjustSize();
    // The label starts at 20, so one wider than 80 pixels pushes the list right to keep a gap of
    // 10: a width of 100 puts it at 130.
    m_pList->setGeometry(std::max(110, 30 + m_pLabel->width()), 30, 160, 24);
    SetIndex(index);
    CReturnKeyFilter::Install(*this);
    connect(m_pList, &QComboBox::activated, this, [this](int picked) { OnSelChange(picked); });
}

void CSpectrumListPage::SetIndex(int index) {
    if (index < 0 || index >= m_pList->count()) {
        return;
    }
    const QSignalBlocker blocker(m_pList);
    m_pList->setCurrentIndex(index);
    m_nIndex = index;
}

QString CSpectrumListPage::Text() const {
    return m_pList->currentText();
}

void CSpectrumListPage::OnSelChange(int index) {
    // Stored before the call, so a handler that asks GetIndex gets the new index. Picking the item
    // already selected is reported too, since activated fires for it.
    m_nIndex = index;
    if (m_handler) {
        m_handler(index);
    }
}
