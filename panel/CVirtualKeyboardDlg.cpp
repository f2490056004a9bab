/*
 * Builds the virtual front panel from constant tables and turns clicks, held knob buttons and
 * timer ticks into commands for the instrument. Key presses run from OnKeyClicked through PressKey
 * and SendKey to Send, which also carries the screen requests and the final unlock to the command
 * channel. Two timers drive OnTimer: one asks for the next screen image when g_bGetUI permits it,
 * the other sets g_bSend and repeats a held knob. OnInitDialog must run before the panel is shown,
 * since it publishes the window handle and starts the timers. Closing passes through done(), where
 * OnDestroy undoes that state once per opening, so the same object can be opened again.
 */
#include "panel/CVirtualKeyboardDlg.h"

#include "display/SheetBitmap.h"
#include "framework/buttons/CHoverButton.h"
#include "framework/buttons/CRoundColorButton.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/MenuLayout.h"
#include "framework/resources/ResourceIds.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "link/CParamControl.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "panel/LcdBitmap.h"
#include "panel/LcdPalette.h"
#include "platform/CWindowService.h"
#include "platform/FileBytes.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/PrinterSetup.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

using namespace ResourceIds;

// Selects the widget class in MakeButton. Bitmap stands for a plain QPushButton with a style
// sheet, the other two for the program's own button classes.
enum class ButtonKind { Bitmap, Colour, Hover };

// One key button: its control, the virtual key name it sends, its caption (a newline
// between two lines), its class, its knob order (1-12, 0 for no knob), whether the
// panel hides it, and its cell in the key grid.
struct KeyButton {
    int controlId;
    const char* name;
    const char* caption;
    ButtonKind kind;
    // Counts from 1 and matches the place in kKnobOrder: knob 5 is control 1064, which is
    // kKnobOrder[4]. CreateControls tests it only against 0, to decide whether the button gets the
    // event filter, so both tables must be kept in step by hand.
    int knob;
    bool hidden;
    // Used only when column is 0 or more. Function keys are stacked in the order of the table,
    // whatever their row says.
    int row;
    int column;
};

constexpr ButtonKind B = ButtonKind::Bitmap;
constexpr ButtonKind C = ButtonKind::Colour;
constexpr ButtonKind H = ButtonKind::Hover;

// The function keys stand in a column beside the screen (column -1); the others in the
// grid at the right.
constexpr KeyButton kKeys[] = {
    {1039, "FN-0-KEY", "F0", C, 0, false, 0, -1},
    {1013, "FN-1-KEY", "F1", B, 0, false, 1, -1},
    {1014, "FN-2-KEY", "F2", B, 0, false, 2, -1},
    {1015, "FN-3-KEY", "F3", B, 0, false, 3, -1},
    {1016, "FN-4-KEY", "F4", B, 0, false, 4, -1},
    {1017, "FN-5-KEY", "F5", B, 0, false, 5, -1},
    {1075, "FN-6-KEY", "F6", C, 0, false, 6, -1},
    {1094, "FN-7-KEY", "F7", C, 0, false, 7, -1},
    {1018, "MENU-SR-KEY", "", B, 0, false, 1, 0},
    {1020, "MENU-MEASURE-KEY", "", B, 0, false, 1, 1},
    {1022, "MENU-ACQUIRE-KEY", "", H, 0, false, 1, 2},
    {1019, "MENU-UTILITY-KEY", "", B, 0, false, 1, 3},
    {1021, "MENU-CURSOR-KEY", "", B, 0, false, 1, 4},
    {1023, "MENU-DISPLAY-KEY", "", H, 0, false, 1, 5},
    {1024, "CT-HELP-KEY", "", C, 0, false, 1, 7},
    {1025, "CT-DS-KEY", "", C, 0, false, 1, 8},
    {1093, "CT-STU-KEY", "", C, 0, false, 1, 9},
    {1026, "CT-AUTOSET-KEY", "Auto\nSet", B, 0, false, 3, 0},
    {1027, "CT-SINGLESEQ-KEY", "SINGLE\nSEQ", H, 0, false, 3, 1},
    {1028, "CT-RS-KEY", "RUN/\nSTOP", B, 0, false, 3, 2},
    {1049, "TG-PROBECHECK-KEY", "", C, 0, false, 3, 4},
    {1072, "FN-MUP-KEY", "\u25B2", B, 9, false, 3, 8},
    {1077, "FN-MLEFT-KEY", "\u25C0", B, 11, false, 4, 7},
    {1074, "FN-MZERO-KEY", "\u25CF", B, 0, false, 4, 8},
    {1076, "FN-MRIGHT-KEY", "\u25B6", B, 12, false, 4, 9},
    {1073, "FN-MDOWN-KEY", "\u25BC", B, 10, false, 5, 8},
    {1051, "VT-CH1-PADD-KEY", "\u25B2", B, 1, false, 8, 0},
    {1052, "VT-CH1-PZERO-KEY", "", H, 0, false, 9, 0},
    {1053, "VT-CH1-PSUB-KEY", "\u25BC", B, 2, false, 10, 0},
    {1054, "VT-CH2-PADD-KEY", "\u25B2", B, 3, false, 8, 2},
    {1066, "VT-CH2-PZERO-KEY", "", H, 0, false, 9, 2},
    {1055, "VT-CH2-PSUB-KEY", "\u25BC", B, 4, false, 10, 2},
    {1029, "VT-CH1-MENU-KEY", "CH1\nMENU", B, 0, false, 11, 0},
    {1030, "VT-MATH-MENU-KEY", "MATH\nMENU", B, 0, false, 11, 1},
    {1031, "VT-CH2-MENU-KEY", "CH2\nMENU", B, 0, false, 11, 2},
    {1058, "VT-CH1-VBADD-KEY", "\u25B2", B, 0, false, 13, 0},
    {1059, "VT-CH1-VBSUB-KEY", "\u25BC", B, 0, false, 15, 0},
    {1060, "VT-CH2-VBADD-KEY", "\u25B2", B, 0, false, 13, 2},
    {1061, "VT-CH2-VBSUB-KEY", "\u25BC", B, 0, false, 15, 2},
    {1065, "HZ-PADD-KEY", "\u25C0", B, 6, false, 8, 4},
    {1067, "HZ-PZERO-KEY", "", H, 0, false, 8, 5},
    {1064, "HZ-PSUB-KEY", "\u25B6", B, 5, false, 8, 6},
    {1032, "HZ-MENU-KEY", "HORIZ\nMENU", B, 0, false, 10, 5},
    {1062, "HZ-TBADD-KEY", "\u25B2", B, 0, false, 13, 5},
    {1063, "HZ-TBSUB-KEY", "\u25BC", B, 0, false, 15, 5},
    {1056, "TG-PADD-KEY", "\u25B2", B, 7, false, 8, 8},
    {1071, "TG-PZERO-KEY", "", H, 0, false, 9, 8},
    {1057, "TG-PSUB-KEY", "\u25BC", B, 8, false, 10, 8},
    {1034, "TG-MENU-KEY", "TRIG\nMENU", B, 0, false, 11, 8},
    {1035, "TG-PHALF-KEY", "SET\nTO 50%", H, 0, false, 12, 8},
    {1036, "TG-FORCE-KEY", "FORCE\nTRIG", H, 0, false, 13, 8},
    {1033, "MENU-DMMVOLT-KEY", "V", B, 0, true, 16, 0},
    {1037, "MENU-DMMOHM-KEY", "OHM", B, 0, true, 16, 1},
    {1038, "MENU-DMMCONT-KEY", ".", B, 0, true, 16, 2},
    {1078, "MENU-DMMCRUU-KEY", "A", B, 0, true, 16, 3},
    {1080, "MENU-DMMDIODE-KEY", "->", B, 0, true, 16, 4},
    {1081, "MENU-DMMCAP-KEY", "C", B, 0, true, 16, 5},
    {1082, "CTL-SWIDSODMM-KEY", "OSC\nDMM", B, 0, true, 16, 6},
    {1083, "CT-MENUONOFF-KEY", "MENU\nON/OFF", B, 0, true, 16, 7},
};
// Catches a row lost or added by accident while the table is edited; a deliberate change of the
// key set has to change this number too.
static_assert(std::size(kKeys) == 59);

// The knob buttons in the order a tick tests them.
constexpr int kKnobOrder[CVirtualKeyboardDlg::kKnobCount] = {1051, 1053, 1054, 1055, 1064, 1065,
                                                             1056, 1057, 1072, 1073, 1077, 1076};

// Buttons that press no key: the knob decorations (created disabled) and the middle
// buttons of the rockers, whose clicks do nothing.
struct OtherButton {
    int controlId;
    ButtonKind kind;
    // A disabled button is drawn in the disabled style and emits no click. The enabled ones do
    // emit clicked, but CreateControls connects nothing to it.
    bool enabled;
    int row;
    int column;
};
constexpr OtherButton kOtherButtons[] = {
    {1041, B, false, 9, 1},  {1042, B, false, 9, 3},  {1043, B, false, 9, 5},
    {1044, B, false, 14, 1}, {1045, B, false, 14, 3}, {1046, B, false, 14, 6},
    {1047, B, false, 9, 9},  {1048, C, false, 4, 4},  {1068, H, true, 14, 5},
    {1069, H, true, 14, 2},  {1070, H, true, 14, 0},
};

// The group labels of the panel and their cells.
struct GroupLabel {
    // UTF-8 text, decoded with QString::fromUtf8 when the label is made.
    const char* text;
    int row;
    int column;
};
constexpr GroupLabel kLabels[] = {
    {"SAVE/RECALL", 0, 0}, {"MEASURE", 0, 1},  {"ACQUIRE", 0, 2},      {"UTILITY", 0, 3},
    {"CURSOR", 0, 4},      {"DISPLAY", 0, 5},  {"HELP", 0, 7},         {"DEFAULT SETUP", 0, 8},
    {"SAVE TO USB", 0, 9}, {"自动设置", 2, 0}, {"Probe\nCheck", 2, 4}, {"V0", 2, 8},
    {"垂直", 6, 0},        {"水平", 6, 4},     {"触发", 6, 8},         {"位置", 7, 0},
    {"位置", 7, 2},        {"位置", 7, 5},     {"电平", 7, 8},         {"伏/格", 12, 0},
    {"伏/格", 12, 2},      {"秒/格", 12, 5},
};

// Bandwidth and sample-rate texts of the 13 models, by model index.
struct ModelTexts {
    const char* bandwidth;
    const char* sampleRate;
};
// The index is the model number that ShowModel receives, so the order of the rows matters: model 3
// shows "60 MHZ" and "1 GS/s". A row left out would still compile and leave null pointers at the
// end of the array.
constexpr ModelTexts kModelTexts[CVirtualKeyboardDlg::kModelCount] = {
    {"25 MHZ", "250 MS/s"},  {"40 MHZ", "500 MS/s"}, {"60 MHZ", "500 MS/s"},
    {"60 MHZ", "1 GS/s"},    {"100 MHZ", "1 GS/s"},  {"100 MHZ", "500 MSa/s"},
    {"100 MHZ", "1 GS/s"},   {"150 MHZ", "1 GS/s"},  {"200 MHZ", "2 GS/s"},
    {"200 MHZ", "1 GS/s"},   {"250 MHZ", "2 GS/s"},  {"300 MHZ", "2 GS/s"},
    {"60 MHZ", "250 MSa/s"},
};

constexpr QColor kPanelColour(0x29, 0x86, 0x6C);
constexpr int kKeyWidth = 52;  // pixels
constexpr int kKeyHeight = 30; // pixels
constexpr int kIdleMs = 200;
// Pairs of description and pattern, each part closed by a bar, as Windows file dialogs take them.
constexpr const char* kBitmapFilter = "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*|";
constexpr const char* kWriteFileError = "Write File Error!";

// The new button belongs to parent, which deletes it. Bitmap leaves the switch by break and gets
// the styled QPushButton below.
QAbstractButton* MakeButton(ButtonKind kind, QWidget* parent) {
    switch (kind) {
    case ButtonKind::Colour:
        return new CRoundColorButton(parent);
    case ButtonKind::Hover:
        return new CHoverButton(parent);
    case ButtonKind::Bitmap:
        break;
    }
    auto* button = new QPushButton(parent);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #3a3a3a; color: white; border: 1px solid #111; "
        "border-radius: 4px; } QPushButton:pressed { background: #777; }"
        "QPushButton:disabled { background: #2a2a2a; color: #888; border-radius: 12px; }"));
    return button;
}

// The model's logo: its name on a dark plate.
QPixmap MakeLogo(const CString& name) {
    QPixmap logo(150, 28);
    logo.fill(QColor(0x1E, 0x1E, 0x1E));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE0, 0xC0, 0x40), 2));
    // The pen is 2 pixels wide and centred on the outline, so an inset of 1 pixel keeps the whole
    // stroke inside the 150 by 28 pixmap: the left edge covers 0 to 2, the right edge 148 to 150.
    painter.drawRoundedRect(QRectF(1, 1, 148, 26), 6, 6);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QString::fromUtf8(name.GetString()));
    return logo;
}

} // namespace

// The order matters: CreateControls makes the menu bar that CreateMenu fills. The logos are
// QPixmaps, so the application object must exist before a panel is constructed. The timers are
// only connected here and first start in OnInitDialog.
CVirtualKeyboardDlg::CVirtualKeyboardDlg(QWidget* parent) : CDialog(parent), m_LCD(nullptr) {
    FillModelTables();
    CreateControls();
    CreateMenu();
    connect(&m_screenTimer, &QTimer::timeout, this, [this] { OnTimer(IDT_SCREEN_POLL); });
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { OnTimer(IDT_KEY_REPEAT); });
    connect(&m_idleTimer, &QTimer::timeout, this, &CVirtualKeyboardDlg::UpdateMenuCmdUI);
}

CVirtualKeyboardDlg::~CVirtualKeyboardDlg() {
    // Covers a panel destroyed without having been closed. The comparison leaves the global alone
    // when it holds another window's handle.
    if (g_hVtBoardWnd.load() == GetSafeHwnd()) {
        g_hVtBoardWnd = nullptr;
    }
}

// Prepares the logos and texts of all models once, so that ShowModel only has to pick a row.
void CVirtualKeyboardDlg::FillModelTables() {
    for (int model = 0; model < kModelCount; ++model) {
        const auto row = static_cast<std::size_t>(model);
        m_hModelLogo[row] = MakeLogo(MachineTypeName(model));
        m_strBandwidth[row] = kModelTexts[row].bandwidth;
        m_strSampleRate[row] = kModelTexts[row].sampleRate;
    }
}

// Creates the widgets with this dialog as parent, so Qt deletes them with it and the raw pointers
// in m_buttons own nothing. Each key, decoration and inert button is entered there under its
// control id, which is also its object name.
void CVirtualKeyboardDlg::CreateControls() {
    setWindowTitle(QStringLiteral("Virtual Keyboard"));
    auto* outer = new QVBoxLayout(this);
    m_pMenuBar = new QMenuBar(this);
    outer->setMenuBar(m_pMenuBar);

    auto* body = new QHBoxLayout;
    outer->addLayout(body);

    auto* left = new QVBoxLayout;
    auto* strip = new QHBoxLayout;
    m_pLogo = new QLabel(this);
    m_pLogo->setObjectName(QStringLiteral("1079"));
    m_pBandwidth = new QLabel(this);
    m_pBandwidth->setObjectName(QStringLiteral("1002"));
    m_pSampleRate = new QLabel(this);
    m_pSampleRate->setObjectName(QStringLiteral("1003"));
    for (QLabel* text : {m_pBandwidth, m_pSampleRate}) {
        text->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    }
    strip->addWidget(m_pLogo);
    strip->addStretch(1);
    strip->addWidget(m_pBandwidth);
    strip->addSpacing(12);
    strip->addWidget(m_pSampleRate);
    left->addLayout(strip);
    m_LCD = new CLCDCtrl(this);
    m_LCD->setObjectName(QString::number(kLcdControlId));
    // Multiplying before dividing keeps the integer arithmetic meaningful; 3 / 4 taken first would
    // be 0.
    m_LCD->setMinimumSize(kLcdWidth * 3 / 4, kLcdHeight * 3 / 4);
    // The stretch factors here and on the left column send spare room to the mirrored screen,
    // while the key columns keep their size.
    left->addWidget(m_LCD, 1);
    body->addLayout(left, 1);

    auto* functionKeys = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (const KeyButton& key : kKeys) {
        QAbstractButton* button = MakeButton(key.kind, this);
        button->setObjectName(QString::number(key.controlId));
        button->setText(QString::fromUtf8(key.caption));
        // A caption of two lines needs more height: "RUN/\nSTOP" gives a button of 52 by 40
        // pixels, "F1" one of 52 by 30.
        button->setFixedSize(kKeyWidth, key.caption[0] != '\0' && std::strchr(key.caption, '\n')
                                            ? kKeyHeight + 10
                                            : kKeyHeight);
        // Keeps keyboard focus off the keys, so that typing cannot press an instrument key through
        // a focused button.
        button->setFocusPolicy(Qt::NoFocus);
        const int controlId = key.controlId;
        connect(button, &QAbstractButton::clicked, this,
                [this, controlId] { OnKeyClicked(controlId); });
        if (key.knob != 0) {
            // The filter sees press and release separately, which the clicked signal cannot tell
            // apart. Knob buttons keep their clicked connection too, so a short press that ends
            // before the first tick still sends its key once.
            button->installEventFilter(this);
        }
        if (key.column < 0) {
            functionKeys->addWidget(button);
        } else {
            grid->addWidget(button, key.row, key.column, Qt::AlignCenter);
        }
        // An explicit hide survives the showing of the dialog, so the hidden keys stay out of
        // sight. They are still in m_buttons, and their names still work with PressKey.
        button->setVisible(!key.hidden);
        m_buttons.emplace(key.controlId, button);
    }
    for (const OtherButton& other : kOtherButtons) {
        QAbstractButton* button = MakeButton(other.kind, this);
        button->setObjectName(QString::number(other.controlId));
        // Smaller than the keys: 52 / 2 + 4 = 30 pixels wide and 30 - 4 = 26 high.
        button->setFixedSize(kKeyWidth / 2 + 4, kKeyHeight - 4);
        button->setEnabled(other.enabled);
        button->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(button, other.row, other.column, Qt::AlignCenter);
        m_buttons.emplace(other.controlId, button);
    }
    for (const GroupLabel& label : kLabels) {
        auto* text = new QLabel(QString::fromUtf8(label.text), this);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color: white; font-size: 9px;"));
        grid->addWidget(text, label.row, label.column, Qt::AlignCenter);
    }
    functionKeys->addStretch(1);
    body->addLayout(functionKeys);
    body->addLayout(grid);
}

// Runs from the constructor and again from SetResources, so it empties the menu bar and m_actions
// before filling them. Without a layout it returns first and leaves the present menu as it is.
void CVirtualKeyboardDlg::CreateMenu() {
    const MenuLayout* layout = FindMenuLayout(IDR_VIRTUAL_KEYBOARD_MENU);
    if (layout == nullptr) {
        return;
    }
    m_pMenuBar->clear();
    m_actions.clear();
    static const CResourceLibrary builtIn;
    const CResourceLibrary& texts = m_pResources != nullptr ? *m_pResources : builtIn;
    // A popup has no command id, so its text is looked up by its place in the menu bar, counted
    // from 0.
    int position = 0;
    for (const MenuLayoutPopup& popup : layout->popups) {
        QMenu* menu = m_pMenuBar->addMenu(
            QString::fromUtf8(texts.PopupText(IDR_VIRTUAL_KEYBOARD_MENU, position).GetString()));
        ++position;
        for (const MenuLayoutItem& item : popup.items) {
            // Command id 0 marks a separator, which gets no action and no entry in m_actions.
            if (item.commandId == 0) {
                menu->addSeparator();
                continue;
            }
            QString caption = QString::fromUtf8(
                texts.MenuText(IDR_VIRTUAL_KEYBOARD_MENU, item.commandId).GetString());
            if (item.shortcut[0] != '\0') {
                // Qt menus show the part after the tab in the shortcut column. It is display text
                // only; no key sequence is set on the action here.
                caption += QLatin1Char('\t') + QString::fromLatin1(item.shortcut);
            }
            QAction* action = menu->addAction(caption);
            action->setObjectName(QString::number(item.commandId));
            const auto id = static_cast<unsigned int>(item.commandId);
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_actions.emplace(item.commandId, action);
        }
    }
}

// Null brings back the built-in menu texts but leaves the window title as it stands. An empty
// caption in the resources also keeps the present title.
void CVirtualKeyboardDlg::SetResources(const CResourceLibrary* resources) {
    m_pResources = resources;
    CreateMenu();
    if (resources != nullptr) {
        const CString caption = resources->DialogText(IDD_VIRTUAL_KEYBOARD, 0);
        if (!caption.IsEmpty()) {
            setWindowTitle(QString::fromUtf8(caption.GetString()));
        }
    }
}

QAbstractButton* CVirtualKeyboardDlg::Button(int controlId) const {
    const auto found = m_buttons.find(controlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

// The panel must be prepared before exec(), which blocks in its own event loop until done() has
// run.
int CVirtualKeyboardDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CVirtualKeyboardDlg::OnInitDialog() {
    // Reset for each opening; otherwise done() would skip OnDestroy the second time the panel is
    // closed.
    m_bClosing = false;
    ShowModel(g_wfmParam.nControlType);
    g_hVtBoardWnd = GetSafeHwnd();
    // Makes the first tick of the screen timer ask for an image, about 50 ms after opening.
    g_bGetUI = 1;
    StartTimer(IDT_SCREEN_POLL, kTickMs);
    StartTimer(IDT_KEY_REPEAT, kTickMs);
    m_idleTimer.start(kIdleMs);
    UpdateMenuCmdUI();
}

// Clears all three labels for an unknown model, so nothing remains from a model shown at an
// earlier opening.
void CVirtualKeyboardDlg::ShowModel(int model) {
    if (model < 0 || model >= kModelCount) {
        m_pLogo->clear();
        m_pBandwidth->clear();
        m_pSampleRate->clear();
        return;
    }
    const auto row = static_cast<std::size_t>(model);
    m_pLogo->setPixmap(m_hModelLogo[row]);
    m_pBandwidth->setText(QString::fromUtf8(m_strBandwidth[row].GetString()));
    m_pSampleRate->setText(QString::fromUtf8(m_strSampleRate[row].GetString()));
}

// Starting a timer that already runs restarts its period. An id other than IDT_SCREEN_POLL is
// taken as the key-repeat timer, so callers pass one of the two constants.
void CVirtualKeyboardDlg::StartTimer(unsigned int id, int periodMs) {
    QTimer& timer = id == IDT_SCREEN_POLL ? m_screenTimer : m_repeatTimer;
    timer.start(periodMs);
    (id == IDT_SCREEN_POLL ? m_nScreenTimer : m_nRepeatTimer) = id;
}

bool CVirtualKeyboardDlg::IsTimerRunning(unsigned int id) const {
    // Asks the QTimer itself, because stopping a timer does not reset m_nScreenTimer or
    // m_nRepeatTimer.
    return (id == IDT_SCREEN_POLL ? m_screenTimer : m_repeatTimer).isActive();
}

// The single place where the panel hands commands to the channel. Without a settings model the
// command is dropped silently, so the callers need no check of their own. Arguments the panel has
// no use for go out as fixed zeros.
void CVirtualKeyboardDlg::Send(const CommandArgs& a) {
    if (m_pParamControl == nullptr) {
        return;
    }
    m_pParamControl->m_Sender.SendCommand(a.nCode, a.nParam, a.menu, a.nByte, a.llValue, a.nChannel,
                                          0, a.nFlag, a.pData, a.nLen, 0, 0, 0, a.nForm);
}

void CVirtualKeyboardDlg::PressKey(const std::string& name) {
    SendKey(g_VKTable.GetVKKeyPos(name));
}

void CVirtualKeyboardDlg::SendKey(int pos) {
    // The key position travels in llValue; nParam keeps the default of CommandArgs.
    Send({.nCode = CMD_KEY_PRESS, .llValue = pos, .nFlag = 1});
}

// Finds the key name by a linear search of the table. An id that is not in kKeys, such as that of
// a decoration, sends nothing.
void CVirtualKeyboardDlg::OnKeyClicked(int controlId) {
    for (const KeyButton& key : kKeys) {
        if (key.controlId == controlId) {
            PressKey(key.name);
            return;
        }
    }
}

void CVirtualKeyboardDlg::OnTimer(unsigned int id) {
    if (id == IDT_SCREEN_POLL) {
        // g_bGetUI acts as a one-request gate: it is cleared after the request, and later ticks
        // send nothing until it is set again. The timer period is therefore the shortest spacing
        // of requests, not a fixed rate. UIDataPos returns to 0 so that the next image is counted
        // from its start.
        if (g_bGetUI != 0) {
            Send({.nCode = CMD_READ_SCREEN});
            UIDataPos = 0;
            g_bGetUI = 0;
        }
        return;
    }
    if (id != IDT_KEY_REPEAT) {
        return;
    }
    // Set before the knob loop, which can return early, so a held knob does not keep the flag from
    // being set.
    g_bSend = 1;
    for (std::size_t knob = 0; knob < m_bKnobHeld.size(); ++knob) {
        if (m_bKnobHeld[knob] != 0) {
            OnKeyClicked(kKnobOrder[knob]);
            // At most one key press goes out per tick. Holding the CH1 up knob for about 170 ms
            // gives ticks near 50, 100 and 150 ms, so three presses, and the click on release adds
            // a fourth.
            return;
        }
    }
}

// Watches the knob buttons for a left press or release. Events go on to the base class instead of
// being swallowed here, because the button needs them to draw itself pressed and to emit clicked.
bool CVirtualKeyboardDlg::eventFilter(QObject* watched, QEvent* event) {
    // The cast gives null for events that are not mouse events, which then skip the whole block.
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse != nullptr && mouse->button() == Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonPress) {
            for (std::size_t knob = 0; knob < std::size(kKnobOrder); ++knob) {
                if (watched == Button(kKnobOrder[knob])) {
                    OnKnobPressed(static_cast<int>(knob));
                }
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_bCapture != 0) {
            OnKnobReleased();
        }
    }
    return CDialog::eventFilter(watched, event);
}

// knob is the index from 0 to 11 into kKnobOrder, not the number from 1 to 12 in KeyButton.
void CVirtualKeyboardDlg::OnKnobPressed(int knob) {
    m_bKnobHeld[static_cast<std::size_t>(knob)] = 1;
    m_bCapture = 1;
    // Restarts the period, so the first repeat comes a full 50 ms after the press, wherever the
    // running timer stood.
    StartTimer(IDT_KEY_REPEAT, kTickMs);
}

void CVirtualKeyboardDlg::OnKnobReleased() {
    if (m_nRepeatTimer != 0) {
        m_repeatTimer.stop();
    }
    // Clears all entries instead of looking for the one released, as a single mouse button drives
    // the knobs.
    m_bKnobHeld.fill(0);
    m_bCapture = 0;
}

// For Exit, reject() reaches done() and so OnDestroy, which means the panel's timers and queue are
// already dealt with when the message for the main window is posted.
bool CVirtualKeyboardDlg::OnCommand(unsigned int id) {
    switch (id) {
    case ID_FILE_EXPORT:
        OnExportBmp();
        return true;
    case ID_FILE_PRINT:
        m_LCD->Print();
        return true;
    case ID_FILE_PRINT_PREVIEW:
        m_LCD->PrintPreview();
        return true;
    case ID_SCREEN_START:
        OnScreenStart();
        return true;
    case ID_SCREEN_STOP:
        OnScreenStop();
        return true;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup();
        return true;
    case ID_APP_EXIT:
        // Exit goes on to the main window once the panel has closed.
        reject();
        CWindowService::Post(g_hMainWnd.load(), WM_COMMAND, ID_APP_EXIT);
        return true;
    default:
        return false;
    }
}

// Polls at 500 ms instead of the 50 ms used at opening, so at most about two images a second are
// requested. The key-repeat timer keeps its 50 ms.
void CVirtualKeyboardDlg::OnScreenStart() {
    StartTimer(IDT_SCREEN_POLL, kSlowScreenMs);
    StartTimer(IDT_KEY_REPEAT, kTickMs);
}

// Stops the key-repeat timer along with the screen poll, so g_bSend is no longer set by ticks. A
// later knob press starts the repeat timer again but not the screen poll.
void CVirtualKeyboardDlg::OnScreenStop() {
    if (m_nScreenTimer != 0) {
        m_screenTimer.stop();
    }
    if (m_nRepeatTimer != 0) {
        m_repeatTimer.stop();
    }
}

void CVirtualKeyboardDlg::OnExportBmp() {
    CString path;
    // Set only while the file dialog is open, and cleared before the result is looked at, so that
    // Cancel leaves it at 0 as well.
    g_bFileProcess = 1;
    const bool chosen = CDialogService::Current().GetSaveFileName(
        CString(), kBitmapFilter, "*.bmp", ".bmp", OFN_OVERWRITEPROMPT, path);
    g_bFileProcess = 0;
    if (!chosen) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The bitmap's depth follows the primary screen; with no screen, 32 bits are assumed.
    const int bits = CompatibleBitsPerPixel(screen != nullptr ? screen->depth() : 32);
    bool written = false;
    {
        // The lock covers both reading the image and writing the file. The inner block ends it
        // before the message box, which would otherwise keep g_csLock held until the user answers.
        std::lock_guard lock(g_csLock);
        const std::vector<std::uint8_t> dib =
            LcdBitmapDIB(m_LCD->Image(), bits, m_LCD->logicalDpiX(), m_LCD->logicalDpiY());
        written = WriteBmpFile(dib, path.str());
    }
    if (!written) {
        CDialogService::Current().MessageBox(kWriteFileError, CString(), MB_OK);
    }
}

// Enables each menu item at opening and again every 200 ms, so an item disabled elsewhere does not
// stay so while the panel is open.
void CVirtualKeyboardDlg::UpdateMenuCmdUI() {
    for (auto& [id, action] : m_actions) {
        action->setEnabled(true);
    }
}

// QDialog brings accept, reject and the window's close button here, which makes it the one place
// for the teardown. The flag lets a repeated call through to the base class without running
// OnDestroy twice. The teardown comes first, so it is complete when exec() returns.
void CVirtualKeyboardDlg::done(int result) {
    if (!m_bClosing) {
        m_bClosing = true;
        OnDestroy();
    }
    CDialog::done(result);
}

// The order counts. The timers stop first, so no tick can queue a command after the queue is
// emptied, and the unlock is sent after ClearQueue, which would otherwise discard it. Held knobs
// are cleared so that the next opening does not start repeating a key.
void CVirtualKeyboardDlg::OnDestroy() {
    m_screenTimer.stop();
    m_repeatTimer.stop();
    m_idleTimer.stop();
    m_bKnobHeld.fill(0);
    m_bCapture = 0;
    m_LCD->ClearImage();
    g_bGetUI = 0;
    if (g_hVtBoardWnd.load() == GetSafeHwnd()) {
        g_hVtBoardWnd = nullptr;
    }
    if (m_pParamControl != nullptr) {
        m_pParamControl->m_Sender.ClearQueue();
    }
    Send({.nCode = CMD_LOCK, .nParam = 1, .llValue = 0});
    g_WaveTransOver = 1;
}

bool CVirtualKeyboardDlg::event(QEvent* event) {
    return CDialog::event(event);
}

void CVirtualKeyboardDlg::OnWindowMessage(unsigned int message, std::uintptr_t, std::intptr_t) {
    // A message still pending when the panel closes is ignored here, so it cannot bring back the
    // image that OnDestroy has just cleared.
    if (message == WM_LCD_NEWDATA && isVisible()) {
        m_LCD->OnLCDImage();
    }
}

void CVirtualKeyboardDlg::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Fills only the area that needs repainting; the child widgets draw themselves over it.
    painter.fillRect(event->rect(), kPanelColour);
}
