/*
 * Builds a fixed dialog of an icon, two lines of text and an OK button. The constructor makes and
 * lays out the widgets, and DoModal fills in the texts that depend on the language just before the
 * box opens.
 */
#include "app/CAboutDlg.h"

#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 32;

} // namespace

// Each text has to fit its array together with the terminating zero, counted in UTF-8 bytes, of
// which a Chinese character takes three. Language() is the row index.
const char CAboutDlg::kVersionText[2][50] = {"Sorvalis Version 2.0.0.5", "Sorvalis 版本 2.0.0.5"};
const char CAboutDlg::kAboutText[2][100] = {
    "Companion program of the two-channel digital storage oscilloscope",
    "双通道数字存储示波器配套程序"};

CAboutDlg::CAboutDlg(const CResourceLibrary& resources, QWidget* parent) : CDialog(parent) {
    auto* icon = new QLabel(this);
    // Without an application icon the style's computer icon fills the place.
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(kIconSize));

    m_pVersion = new QLabel(this);
    m_pVersion->setObjectName(QString::number(IDC_VERSION));
    m_pAboutText = new QLabel(this);
    m_pAboutText->setObjectName(QString::number(IDC_ABOUT_TEXT));
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_pVersion);
    texts->addWidget(m_pAboutText);

    auto* ok = new QPushButton(
        QString::fromUtf8(
            resources.DialogText(ResourceIds::IDD_ABOUTBOX, ResourceIds::IDOK).GetString()),
        this);
    ok->setObjectName(QString::number(ResourceIds::IDOK));
    ok->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addWidget(ok, 0, Qt::AlignTop);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int CAboutDlg::DoModal() {
    OnInitDialog();
    // The result of exec is dropped, so closing the box with Escape returns IDOK as well.
    exec();
    return IDOK;
}

void CAboutDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("About Sorvalis"));
    m_pVersion->setText(QString::fromUtf8(kVersionText[Language()]));
    m_pAboutText->setText(QString::fromUtf8(kAboutText[Language()]));
}
