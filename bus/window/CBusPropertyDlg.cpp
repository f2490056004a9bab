/*
 * Lets the user pick six colours and sends them to three windows as messages. The constructor
 * makes one button per colour from a table; a click runs PickColor, which changes only the
 * dialog's copy and the button's face. OK and Apply call SendColors, while Cancel closes without
 * sending. SetTargets must have supplied the window handles by then, because a null target is
 * skipped.
 */
#include "bus/window/CBusPropertyDlg.h"

#include "bus/BusMessages.h"
#include "framework/buttons/CIconButton.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CWindowRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace ResourceIds;
using namespace ResourceIds::BusPropertyDlg;

// Button and label of each colour, in the order of CBusPropertyDlg::ColorIndex.
struct tagColorControl {
    int button;
    int label;
};
constexpr tagColorControl kControls[] = {
    {IDC_CH1, IDC_LABEL_CH1},          {IDC_CH2, IDC_LABEL_CH2},
    {IDC_RES1, IDC_LABEL_RES1},        {IDC_RES2, IDC_LABEL_RES2},
    {IDC_INPUT_BACK, IDC_LABEL_INPUT}, {IDC_ANALYSE_BACK, IDC_LABEL_ANALYSE},
};
// Catches a missing or extra row only; rows in the wrong order would still compile and tie a
// colour to another colour's button.
static_assert(std::size(kControls) == CBusPropertyDlg::kColorCount);

QString Text(const CResourceLibrary& resources, int control) {
    return QString::fromUtf8(resources.DialogText(IDD_BUS_PROPERTY, control).GetString());
}

void Send(HWND target, unsigned int message, COLORREF colour, const char* name) {
    if (target == nullptr) {
        return;
    }
    // The message carries a pointer to this local string, valid only until the function returns,
    // so a receiver must not keep it.
    CString text(name);
    CWindowRegistry::Instance().Send(target, message, colour,
                                     reinterpret_cast<std::intptr_t>(&text));
}

} // namespace

CBusPropertyDlg::CBusPropertyDlg(const CResourceLibrary& resources, QWidget* parent)
    : CDialog(parent) {
    // Control 0 stands for the dialog's own title.
    setWindowTitle(Text(resources, 0));
    auto* background = new QGroupBox(Text(resources, IDC_GROUP_BACKGROUND), this);
    auto* wave = new QGroupBox(Text(resources, IDC_GROUP_WAVE), this);
    auto* backgroundLayout = new QGridLayout(background);
    auto* waveLayout = new QGridLayout(wave);
    for (int i = 0; i < kColorCount; ++i) {
        auto* button = new CIconButton(this);
        button->setObjectName(QString::number(kControls[i].button));
        button->setText(Text(resources, kControls[i].button));
        // Stored before ShowColor, which reads the button from this array.
        m_pButton[i] = button;
        ShowColor(i);
        // The index is captured by value, so each button keeps its own after the loop moves on.
        connect(button, &QPushButton::clicked, this, [this, i] { PickColor(i); });
        // Depends on the background colours coming last in the index order; a wave colour added
        // after them would land in the wrong group.
        const bool isBackground = i >= kInputBack;
        QGridLayout* layout = isBackground ? backgroundLayout : waveLayout;
        const int slot = isBackground ? i - kInputBack : i;
        // Two label and button pairs share a row: slot 3 goes to row 1 with its label in column 2
        // and its button in column 3. Adding a widget to the layout also makes the group box its
        // parent, so the label needs none here.
        layout->addWidget(new QLabel(Text(resources, kControls[i].label)), slot / 2,
                          (slot % 2) * 2);
        layout->addWidget(button, slot / 2, (slot % 2) * 2 + 1);
    }
    auto* ok = new QPushButton(Text(resources, ResourceIds::IDOK), this);
    auto* cancel = new QPushButton(Text(resources, ResourceIds::IDCANCEL), this);
    auto* apply = new QPushButton(Text(resources, IDC_APPLY), this);
    ok->setObjectName(QString::number(ResourceIds::IDOK));
    cancel->setObjectName(QString::number(ResourceIds::IDCANCEL));
    apply->setObjectName(QString::number(IDC_APPLY));
    // OK sends and then closes; Apply below sends the same set and leaves the dialog open.
    connect(ok, &QPushButton::clicked, this, [this] {
        SendColors();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, [this] { SendColors(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(background);
    layout->addWidget(wave);
    layout->addLayout(buttons);
}

void CBusPropertyDlg::SetTargets(HWND busView, HWND inputView, HWND analyseView) {
    m_hBusView = busView;
    m_hInputView = inputView;
    m_hAnalyseView = analyseView;
}

void CBusPropertyDlg::ShowColor(int index) {
    const COLORREF colour = m_crColor[index];
    const QColor face(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    CIconButton* button = m_pButton[index];
    // The three states get the same face, so the button keeps showing the chosen colour when it is
    // hovered or focused.
    button->SetColor(CIconButton::ICB_BK_NORMAL, face, TRUE);
    button->SetColor(CIconButton::ICB_BK_ACTIVE, face, TRUE);
    button->SetColor(CIconButton::ICB_BK_FOCUS, face, TRUE);
    button->SetFlat(FALSE, TRUE);
}

void CBusPropertyDlg::PickColor(int index) {
    // The chooser works on a copy, so a cancelled choice leaves the stored colour and the button
    // as they were.
    COLORREF chosen = m_crColor[index];
    if (CDialogService::Current().ChooseColor(chosen)) {
        m_crColor[index] = chosen;
        ShowColor(index);
    }
}

// Every colour is sent each time, changed or not. The channel colours go to all three windows and
// the result colours to the bus and analyse views only.
void CBusPropertyDlg::SendColors() const {
    Send(m_hBusView, WM_BUS_SETTAGCOLOR, m_crColor[kCH1], "CH1");
    Send(m_hInputView, WM_INPUT_SETCOLOR, m_crColor[kCH1], "CH1");
    Send(m_hAnalyseView, WM_ANALYSE_SETCOLOR, m_crColor[kCH1], "CH1");
    Send(m_hBusView, WM_BUS_SETTAGCOLOR, m_crColor[kCH2], "CH2");
    Send(m_hInputView, WM_INPUT_SETCOLOR, m_crColor[kCH2], "CH2");
    Send(m_hAnalyseView, WM_ANALYSE_SETCOLOR, m_crColor[kCH2], "CH2");
    Send(m_hBusView, WM_BUS_SETTAGCOLOR, m_crColor[kRes1], "Res1");
    Send(m_hAnalyseView, WM_ANALYSE_SETCOLOR, m_crColor[kRes1], "Res1");
    Send(m_hBusView, WM_BUS_SETTAGCOLOR, m_crColor[kRes2], "Res2");
    Send(m_hAnalyseView, WM_ANALYSE_SETCOLOR, m_crColor[kRes2], "Res2");
    // Both backgrounds use the name "BACK"; the window addressed decides which one is meant.
    Send(m_hInputView, WM_INPUT_SETCOLOR, m_crColor[kInputBack], "BACK");
    Send(m_hAnalyseView, WM_ANALYSE_SETCOLOR, m_crColor[kAnalyseBack], "BACK");
}
