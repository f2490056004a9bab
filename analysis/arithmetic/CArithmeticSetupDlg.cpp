/*
 * Fills three lists and passes each choice to the owning dialog as text, not as an index.
 * OnInitDialog lays out the controls, fills the lists, selects the stored indices and then reports
 * the texts, in that order. After that the selection handlers report a user's choice first and
 * request the redraws second. Selections made by code go through Select and trigger no handler.
 */
#include "analysis/arithmetic/CArithmeticSetupDlg.h"

#include "analysis/arithmetic/ArithmeticOperation.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "platform/qt/CReturnKeyFilter.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

namespace {

CString SelectedText(const QComboBox* combo) {
    return combo->currentText().toStdString();
}

void Select(QComboBox* combo, int index) {
    // Holds back the list's signals while the index changes. An index outside the list, including
    // any index while the list is empty, leaves the current choice as it is.
    const QSignalBlocker blocker(combo);
    if (index >= 0 && index < combo->count()) {
        combo->setCurrentIndex(index);
    }
}

} // namespace

CArithmeticSetupDlg::CArithmeticSetupDlg(CArithmeticDlg& owner, QWidget* parent)
    : QWidget(parent), m_cbOperation(new QComboBox(this)), m_cbInput2(new QComboBox(this)),
      m_cbInput1(new QComboBox(this)), m_owner(owner),
      m_pInputGroup(new QGroupBox(QString::fromUtf8(LanguageText(szInput)), this)),
      m_pOperationGroup(new QGroupBox(QString::fromUtf8(LanguageText(szOperation)), this)),
      m_pInput1Label(new QLabel(QString::fromUtf8(LanguageText(szInputSignal1)) + ":", this)),
      m_pInput2Label(new QLabel(QString::fromUtf8(LanguageText(szInputSignal2)) + ":", this)),
      m_pOperationLabel(new QLabel(QString::fromUtf8(LanguageText(szOperation)) + ":", this)) {
    // The group boxes are siblings of the labels and lists, not their parents. The lists were
    // created earlier and would otherwise lie beneath the boxes, hidden and out of reach of the
    // mouse.
    m_pInputGroup->lower();
    m_pOperationGroup->lower();
    CReturnKeyFilter::Install(*this);
    // Qt emits activated only for a choice made by the user, so filling or selecting from code
    // does not reach these handlers.
    connect(m_cbInput1, &QComboBox::activated, this, [this] { OnSelChangeInput1(); });
    connect(m_cbInput2, &QComboBox::activated, this, [this] { OnSelChangeInput2(); });
    connect(m_cbOperation, &QComboBox::activated, this, [this] { OnSelChangeOperation(); });
}

void CArithmeticSetupDlg::OnInitDialog() {
    LayOut();
    for (QComboBox* combo : {m_cbInput1, m_cbInput2}) {
        const QSignalBlocker blocker(combo);
        // Emptying the list first keeps a second call from adding the names twice.
        combo->clear();
        for (const char* name : kInputName) {
            combo->addItem(name);
        }
    }
    {
        const QSignalBlocker blocker(m_cbOperation);
        m_cbOperation->clear();
        // Items are added in the order of the operation values, so a list index and an
        // ArithOperation value are the same number; m_nOperation relies on this.
        for (int k = 0; k < kArithOperationCount; ++k) {
            m_cbOperation->addItem(QString::fromStdString(
                OperationName(static_cast<ArithOperation>(k), Language()).str()));
        }
    }
    // Must come before the reports below, which read the texts from the lists.
    ApplySelections();
    m_owner.OnSetInput1(SelectedText(m_cbInput1));
    m_owner.OnSetInput2(SelectedText(m_cbInput2));
    m_owner.OnSetOperation(SelectedText(m_cbOperation));
}

void CArithmeticSetupDlg::ApplySelections() {
    Select(m_cbOperation, m_nOperation);
    Select(m_cbInput1, m_nInput1);
    Select(m_cbInput2, m_nInput2);
}

// Splits the width into two groups, using the size the widget has when called. With a width of
// 400, r is 396 and q is 198: the input group covers 4 to 192 and the operation group 197 to 396.
void CArithmeticSetupDlg::LayOut() {
    const int l = 4;
    const int t = 4;
    const int r = width() - 4;
    const int b = height() - 4;
    const int q = (r / 4) * 2;
    m_pInputGroup->setGeometry(l, t, q - 10, b - t);
    m_pInput1Label->adjustSize();
    m_pInput2Label->adjustSize();
    m_pInput1Label->move(l + 8, t + 24);
    m_pInput2Label->move(l + 8, t + 52);
    // Both lists start 8 pixels after the wider label, so they line up whatever the language.
    // Their width is at most 140 and is cut so that they end at least 8 pixels inside the group's
    // edge.
    const int comboLeft = l + 16 + std::max(m_pInput1Label->width(), m_pInput2Label->width());
    m_cbInput1->setGeometry(comboLeft, t + 20, std::min(140, q - 14 - comboLeft), 24);
    m_cbInput2->setGeometry(comboLeft, t + 48, std::min(140, q - 14 - comboLeft), 24);
    m_pOperationGroup->setGeometry(l + q - 5, t, r - (l + q - 5), b - t);
    m_pOperationLabel->adjustSize();
    m_pOperationLabel->move(l + q + 5, t + 24);
    m_cbOperation->setGeometry(l + q + 5, t + 48, 160, 24);
}

void CArithmeticSetupDlg::OnSelChangeInput1() {
    // The text is set before the redraws are requested, so they can work from the new selection.
    m_owner.OnSetInput1(SelectedText(m_cbInput1));
    m_owner.OnRequestInputs();
    m_owner.OnRequestOutput();
}

void CArithmeticSetupDlg::OnSelChangeInput2() {
    m_owner.OnSetInput2(SelectedText(m_cbInput2));
    m_owner.OnRequestInputs();
    m_owner.OnRequestOutput();
}

void CArithmeticSetupDlg::OnSelChangeOperation() {
    m_owner.OnSetOperation(SelectedText(m_cbOperation));
    m_owner.OnRequestOutput();
}
