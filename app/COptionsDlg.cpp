/*
 * Shows the settings held in the public members and writes the user's changes back to them.
 * DoModal first copies the members into the controls through OnInitDialog, then runs the event
 * loop. Connection type, interval and language go back to their members as the user changes them,
 * while the address, port and start-up check are read in OnOK. Members may therefore have changed
 * even after Cancel, so the caller must use them on IDOK only.
 */
#include "app/COptionsDlg.h"

#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/NumberText.h"
#include "platform/qt/CDialogService.h"
#include "shared/SharedState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using namespace ResourceIds;

// Five digits are enough for 65535, and the largest such number, 99999, still fits an int.
constexpr int kPortChars = 5;
constexpr unsigned int kMaxPort = 65535;
constexpr int kMaxAddressField = 255;
// Seconds, in the same order and number as kIntervalsMs: entry 2 is "5" here and 5000 there.
constexpr const char* kIntervalItems[] = {"1", "2", "5", "10", "20"};
// The position in this list is the value of m_nLanguage.
constexpr const char* kLanguageItems[] = {"English", "Chinese"};

// Shown when the port entry is not a number from 1 to 65535, by language.
constexpr std::array<const char*, 2> kPortRangeMessage = {
    "Please enter an integer between 1 and 65535.", "请输入 1 到 65535 之间的整数。"};
// Shown when an address field holds a number above 255, by language.
constexpr std::array<const char*, 2> kAddressFieldRangeMessage = {
    "Please enter an integer between 0 and 255.", "请输入 0 到 255 之间的整数。"};

QString Name(int id) {
    return QString::number(id);
}

} // namespace

// For example, 5000 gives 2 and 3000 gives -1, which OnInitDialog shows as an empty selection.
int COptionsDlg::IntervalIndex(int intervalMs) {
    for (int i = 0; i < kIntervalCount; ++i) {
        if (kIntervalsMs[i] == intervalMs) {
            return i;
        }
    }
    return -1;
}

COptionsDlg::COptionsDlg(const CResourceLibrary& resources, QWidget* parent)
    : CDialog(parent), m_resources(resources) {
    // Looks up a caption by control id within this dialog's texts; id 0 is the window title.
    const auto text = [this](int id) {
        return QString::fromUtf8(m_resources.DialogText(IDD_OPTIONS, id).GetString());
    };
    setWindowTitle(text(0));

    auto* connectGroup = new QGroupBox(text(IDC_GROUP_CONNECT_TYPE), this);
    m_pUsb = new QRadioButton(text(IDC_CONNECT_USB), connectGroup);
    m_pUsb->setObjectName(Name(IDC_CONNECT_USB));
    m_pLan = new QRadioButton(text(IDC_CONNECT_LAN), connectGroup);
    m_pLan->setObjectName(Name(IDC_CONNECT_LAN));
    auto* connectLayout = new QHBoxLayout(connectGroup);
    connectLayout->addWidget(m_pUsb);
    connectLayout->addWidget(m_pLan);

    auto* timeGroup = new QGroupBox(text(IDC_GROUP_TIME), this);
    m_pInterval = new QComboBox(timeGroup);
    m_pInterval->setObjectName(Name(IDC_INTERVAL));
    for (const char* item : kIntervalItems) {
        m_pInterval->addItem(QString::fromLatin1(item));
    }
    auto* timeLayout = new QHBoxLayout(timeGroup);
    timeLayout->addWidget(new QLabel(text(IDC_LABEL_INTERVAL), timeGroup));
    timeLayout->addWidget(m_pInterval);
    timeLayout->addWidget(new QLabel(text(IDC_LABEL_SECONDS), timeGroup));

    auto* startupGroup = new QGroupBox(text(IDC_GROUP_STARTUP), this);
    m_pHardwareCheck = new QCheckBox(text(IDC_HARDWARE_CHECK), startupGroup);
    m_pHardwareCheck->setObjectName(Name(IDC_HARDWARE_CHECK));
    (new QHBoxLayout(startupGroup))->addWidget(m_pHardwareCheck);

    auto* languageGroup = new QGroupBox(text(IDC_GROUP_LANGUAGE), this);
    m_pLanguage = new QComboBox(languageGroup);
    m_pLanguage->setObjectName(Name(IDC_LANGUAGE));
    for (const char* item : kLanguageItems) {
        m_pLanguage->addItem(QString::fromLatin1(item));
    }
    (new QHBoxLayout(languageGroup))->addWidget(m_pLanguage);

    auto* lanGroup = new QGroupBox(text(IDC_GROUP_LAN_CONFIG), this);
    m_pIpControl = new QWidget(lanGroup);
    m_pIpControl->setObjectName(Name(IDC_LAN_IP));
    auto* ipLayout = new QHBoxLayout(m_pIpControl);
    ipLayout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < m_ipFields.size(); ++i) {
        if (i != 0) {
            ipLayout->addWidget(new QLabel(QStringLiteral("."), m_pIpControl));
        }
        m_ipFields[i] = new QLineEdit(m_pIpControl);
        m_ipFields[i]->setObjectName(QStringLiteral("field%1").arg(i));
        m_ipFields[i]->setMaxLength(3);
        // Numbers from 256 to 999 can still be typed, because the validator treats them as
        // unfinished while they have no more digits than 255. CheckAddressField deals with those.
        m_ipFields[i]->setValidator(new QIntValidator(0, kMaxAddressField, m_ipFields[i]));
        m_ipFields[i]->setAlignment(Qt::AlignCenter);
        // The field pointer is captured by value, so each connection checks its own field.
        connect(m_ipFields[i], &QLineEdit::textChanged, this,
                [this, field = m_ipFields[i]] { CheckAddressField(*field); });
        ipLayout->addWidget(m_ipFields[i]);
    }
    m_pPort = new QLineEdit(lanGroup);
    m_pPort->setObjectName(Name(IDC_LAN_PORT));
    m_pPort->setMaxLength(kPortChars);
    m_pPort->setAlignment(Qt::AlignCenter);
    // This keeps out anything but digits; a blank entry, 0 or 70000 can still be typed and is
    // refused by PortEntry at OK.
    m_pPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pPort));
    auto* lanLayout = new QGridLayout(lanGroup);
    lanLayout->addWidget(new QLabel(text(IDC_LABEL_IP), lanGroup), 0, 0);
    lanLayout->addWidget(m_pIpControl, 0, 1);
    lanLayout->addWidget(new QLabel(text(IDC_LABEL_PORT), lanGroup), 1, 0);
    lanLayout->addWidget(m_pPort, 1, 1);

    auto* ok = new QPushButton(text(ResourceIds::IDOK), this);
    ok->setObjectName(Name(ResourceIds::IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(text(ResourceIds::IDCANCEL), this);
    cancel->setObjectName(Name(ResourceIds::IDCANCEL));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* group : {static_cast<QWidget*>(connectGroup), static_cast<QWidget*>(timeGroup),
                           static_cast<QWidget*>(startupGroup),
                           static_cast<QWidget*>(languageGroup), static_cast<QWidget*>(lanGroup)}) {
        layout->addWidget(group);
    }
    layout->addLayout(buttons);

    // The clicked signal comes from the user's action and not from setChecked, so OnInitDialog can
    // set the buttons without running these handlers.
    connect(m_pUsb, &QRadioButton::clicked, this, &COptionsDlg::OnUsb);
    connect(m_pLan, &QRadioButton::clicked, this, &COptionsDlg::OnLan);
    // Connected after the items are added, because the first item added to an empty combo box
    // becomes current and would replace the -1 in m_nInterval with 0.
    connect(m_pInterval, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_nInterval = index; });
    connect(m_pLanguage, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_nLanguage = index; });
    connect(ok, &QPushButton::clicked, this, &COptionsDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The members must be filled before this call, since the controls are loaded from them here and
// not in the constructor.
int COptionsDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? ::IDOK : ::IDCANCEL;
}

void COptionsDlg::OnInitDialog() {
    for (std::size_t i = 0; i < m_ipFields.size(); ++i) {
        // The first field takes the top byte: 0xC0A80001 gives 192, 168, 0 and 1 with shifts of
        // 24, 16, 8 and 0.
        const unsigned int field = (m_nIP >> (24 - 8 * i)) & 0xFFu;
        m_ipFields[i]->setText(QString::number(field));
    }
    // Selecting an entry reports it back through the change handlers.
    const int interval = m_nInterval;
    // Both values are saved before either combo box is touched and put back afterwards. An
    // interval outside the list, shown as no selection, thus keeps its value unless the user picks
    // an entry.
    const int language = m_nLanguage;
    m_pInterval->setCurrentIndex(interval >= 0 && interval < kIntervalCount ? interval : -1);
    m_pLanguage->setCurrentIndex(language == 1 ? 1 : 0);
    m_nInterval = interval;
    m_nLanguage = language;
    // Every non-zero type is shown as LAN.
    const bool lan = m_nConnectType != 0;
    m_pUsb->setChecked(!lan);
    m_pLan->setChecked(lan);
    // Needed here because setting the radio buttons above does not run OnUsb or OnLan.
    EnableLanFields(lan);
    m_pHardwareCheck->setChecked(m_bHardwareCheck != 0);
    m_pPort->setText(QString::number(m_nPort));
}

void COptionsDlg::OnUsb() {
    if (m_nConnectType != 0) {
        m_nConnectType = 0;
        EnableLanFields(false);
    }
}

void COptionsDlg::OnLan() {
    if (m_nConnectType != 1) {
        m_nConnectType = 1;
        EnableLanFields(true);
    }
}

void COptionsDlg::EnableLanFields(bool enable) {
    // Disabling the container also disables the four address fields inside it. Their texts stay,
    // and OnOK reads them and the port for USB too.
    m_pIpControl->setEnabled(enable);
    m_pPort->setEnabled(enable);
}

void COptionsDlg::CheckAddressField(QLineEdit& field) {
    if (AtoiC(field.text().toLatin1().constData()) <= kMaxAddressField) {
        return;
    }
    // This fires textChanged and enters the function again, but 255 passes the test, so the
    // message appears once. The field is corrected before the message box opens and gets the focus
    // back after it closes.
    field.setText(QString::number(kMaxAddressField));
    CDialogService::Current().MessageBox(kAddressFieldRangeMessage[Language()], CString(), MB_OK);
    field.setFocus();
}

// Zero can stand for a refused entry because it is not an accepted port. Leading zeros are
// allowed: "00080" gives 80, while "70000" gives 0.
unsigned int COptionsDlg::PortEntry() const {
    const QByteArray entry = m_pPort->text().toLatin1();
    // The length limit comes before the conversion so that AtoiC cannot meet a number too large
    // for an int.
    if (entry.isEmpty() || entry.size() > kPortChars) {
        return 0;
    }
    for (const char digit : entry) {
        if (digit < '0' || digit > '9') {
            return 0;
        }
    }
    const int port = AtoiC(entry.constData());
    return port >= 1 && static_cast<unsigned int>(port) <= kMaxPort
               ? static_cast<unsigned int>(port)
               : 0;
}

void COptionsDlg::OnOK() {
    m_nIP = 0;
    for (QLineEdit* field : m_ipFields) {
        const int value = AtoiC(field->text().toLatin1().constData());
        // Each field is shifted in below the earlier ones, the reverse of OnInitDialog: 192, 168,
        // 0, 1 becomes 0xC0A80001. The clamp keeps a value within its eight bits, so it cannot
        // spill into its neighbour.
        m_nIP = (m_nIP << 8) | static_cast<unsigned int>(std::clamp(value, 0, kMaxAddressField));
    }
    const unsigned int port = PortEntry();
    // A refused port leaves m_nPort and m_bHardwareCheck as they were and returns without accept,
    // so the user can correct the entry.
    if (port == 0) {
        CDialogService::Current().MessageBox(kPortRangeMessage[Language()], CString(), MB_OK);
        m_pPort->setFocus();
        return;
    }
    m_nPort = port;
    m_bHardwareCheck = m_pHardwareCheck->isChecked() ? 1 : 0;
    accept();
}
