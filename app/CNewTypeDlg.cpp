/*
 * Builds a small modal list dialog in one of two languages and hands back the chosen row. The
 * constructor makes and wires the controls, DoModal runs the event loop, and OnOK, reached by
 * button or double-click, stores the row before closing. The row number serves as an index into
 * the caller's names because the list keeps their order.
 */
#include "app/CNewTypeDlg.h"

#include "framework/resources/ResourceIds.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Caption, prompt and button texts, by language.
struct NewTypeTexts {
    const char* caption;
    const char* prompt;
    const char* ok;
    const char* cancel;
};
constexpr NewTypeTexts kTexts[2] = {
    {"New", "New window:", "OK", "Cancel"},
    {"新建", "新建窗口:", "确定", "取消"},
};

} // namespace

CNewTypeDlg::CNewTypeDlg(const std::vector<CString>& names, QWidget* parent) : CDialog(parent) {
    // Language() must be 0 or 1 here, as kTexts has two rows.
    const NewTypeTexts& texts = kTexts[Language()];
    setWindowTitle(QString::fromUtf8(texts.caption));

    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("list"));
    for (const CString& name : names) {
        m_pList->addItem(QString::fromUtf8(name.GetString()));
    }
    // With no names there is no current row, so OnOK keeps the dialog open and it can only be
    // cancelled.
    m_pList->setCurrentRow(names.empty() ? -1 : 0);

    auto* ok = new QPushButton(QString::fromUtf8(texts.ok), this);
    ok->setObjectName(QString::number(ResourceIds::IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8(texts.cancel), this);
    cancel->setObjectName(QString::number(ResourceIds::IDCANCEL));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(texts.prompt), this));
    layout->addWidget(m_pList);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CNewTypeDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CNewTypeDlg::OnOK);
}

int CNewTypeDlg::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CNewTypeDlg::OnOK() {
    // A row of -1 leaves the dialog open, so IDOK implies a valid index.
    m_nSelection = m_pList->currentRow();
    if (m_nSelection >= 0) {
        accept();
    }
}
