/*
 * Runs the bus setup panel: bus type, word and address sizes, pulse widths, start and stop times,
 * line names and five tabbed pages. ReadControls copies the controls into the text fields, a
 * handler adjusts the fields, WriteControls shows them again, and messages carry the result to the
 * analyse pane, the input view and the bus view. Cursor times come back the other way through
 * OnWindowMessage and are shown without being sent again. ToRecord and FromRecord move the same
 * state to and from a file record. SetTargets supplies the windows that receive the messages.
 */
#include "bus/setup/CBusSetupDlg.h"

#include "bus/BusMessages.h"
#include "bus/BusTimeText.h"
#include "bus/CBusDecoder.h"
#include "bus/setup/BusSetupControls.h"
#include "bus/setup/CAddressTypeDlg.h"
#include "bus/setup/CAreaSetDlg.h"
#include "bus/setup/CBusDecodeTypeDlg.h"
#include "bus/setup/CStartConditionPage.h"
#include "bus/setup/CStopTimePage.h"
#include "framework/resources/ResourceIds.h"
#include "platform/NumberText.h"
#include "platform/qt/CReturnKeyFilter.h"
#include "platform/qt/CWindowRegistry.h"
#include "shared/TextTables.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include <array>

namespace {

using namespace ResourceIds;
using namespace ResourceIds::BusSetupDlg;

// These names are at once list items, record values and message text; OnSelChangeBusName and
// FromRecord compare against them exactly, so they must not be translated.
constexpr const char* kI2C = "I2C";
constexpr const char* kSPI = "SPI";
// In both line tables the data line is item 0 and the clock line item 1. FromRecord picks list
// items by that order.
constexpr std::array<const char*, 2> kI2CLines = {"SDA", "SCL"};
constexpr std::array<const char*, 2> kSPILines = {"DATA", "CLK"};
constexpr const char* kTenBits = "10";
// The I2C pulse widths in us, those the I2C decoder starts with.
constexpr const char* kI2CHighPulse = "4.7";
constexpr const char* kI2CLowPulse = "4.0";

// Tab order of the pages: area, address type, start condition, stop time, decode.
enum Tab { TAB_AREA = 0, TAB_ADDRESS = 1, TAB_START = 2, TAB_STOP = 3, TAB_DECODE = 4 };

// Address classes whose addresses have 7 bits only: general call, CBUS, 10-bit header.
bool SevenBitsOnly(int addressType) {
    // Any other number, one outside the six classes included, counts as allowing 10-bit addresses.
    return addressType == 0 || addressType == 2 || addressType == 5;
}

QComboBox* MakeList(QWidget* parent, std::initializer_list<const char*> items, bool editable) {
    auto* list = new QComboBox(parent);
    for (const char* item : items) {
        list->addItem(QString::fromUtf8(item));
    }
    list->setEditable(editable);
    if (editable) {
        // By default Return in an editable list appends the typed text as a new item; the unit
        // lists must keep just the fixed units, since their indices are stored in records.
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    return list;
}

// The items stand in the order of kBusTimeUnits, because OnCursorTime uses one index for both that
// table and the list.
QComboBox* MakeUnitList(QWidget* parent, bool editable) {
    return MakeList(
        parent, {kBusTimeUnits[0], kBusTimeUnits[1], kBusTimeUnits[2], kBusTimeUnits[3]}, editable);
}

} // namespace

// The controls are made first, as children that Qt deletes with the panel. CreateControls then
// places and connects them, CreatePages builds the tabs, and OnInitDialog comes after both because
// it writes to controls and pages alike.
CBusSetupDlg::CBusSetupDlg(const CResourceLibrary& resources, QWidget* parent)
    : QWidget(parent), CMessageWindow(this), m_cbBusName(MakeList(this, {kI2C, kSPI}, false)),
      m_cbBits(MakeList(this, {"8", "16", "32"}, false)),
      m_cbAddrBits(MakeList(this, {"7", kTenBits}, false)), m_edHighPulse(new QLineEdit(this)),
      m_cbHighUnit(MakeUnitList(this, false)), m_edLowPulse(new QLineEdit(this)),
      m_cbLowUnit(MakeUnitList(this, true)), m_edStartTime(new QLineEdit(this)),
      m_cbStartUnit(MakeUnitList(this, false)), m_edStopTime(new QLineEdit(this)),
      m_cbStopUnit(MakeUnitList(this, true)), m_cbCH1(new QComboBox(this)),
      m_cbCH2(new QComboBox(this)), m_pTabBar(nullptr) {
    setFixedSize(kWidth, kHeight);
    CreateControls(resources);
    CreatePages(resources);
    OnInitDialog();
    CReturnKeyFilter::Install(*this);
}

CBusSetupDlg::~CBusSetupDlg() = default;

void CBusSetupDlg::CreateControls(const CResourceLibrary& resources) {
    struct Group {
        int title;
        int top;
        int height;
    };
    for (const Group& group :
         {Group{IDC_GROUP_USER_SETUP, 4, 170}, Group{IDC_GROUP_TIME_SETUP, 178, 86},
          Group{IDC_GROUP_CHANNELS_SETUP, 268, 84}}) {
        auto* box = new QGroupBox(DialogText(resources, IDD_BUS_SETUP, group.title), this);
        box->setGeometry(4, group.top, kWidth - 8, group.height);
        // The boxes are created after the fields and would otherwise lie on top of them and take
        // their clicks.
        box->lower();
    }
    struct Row {
        int label;
        int top;
        QWidget* field;
        QComboBox* unit;
    };
    const std::array<Row, 9> rows = {{
        {IDC_LABEL_BUS_NAME, 24, m_cbBusName, nullptr},
        {IDC_LABEL_BITS, 52, m_cbBits, nullptr},
        {IDC_LABEL_ADDRESS_BITS, 80, m_cbAddrBits, nullptr},
        {IDC_LABEL_HIGH_PULSE, 108, m_edHighPulse, m_cbHighUnit},
        {IDC_LABEL_LOW_PULSE, 136, m_edLowPulse, m_cbLowUnit},
        {IDC_LABEL_START_TIME, 198, m_edStartTime, m_cbStartUnit},
        {IDC_LABEL_STOP_TIME, 228, m_edStopTime, m_cbStopUnit},
        {IDC_LABEL_CH1, 288, m_cbCH1, nullptr},
        {IDC_LABEL_CH2, 318, m_cbCH2, nullptr},
    }};
    for (const Row& row : rows) {
        auto* label = new QLabel(DialogText(resources, IDD_BUS_SETUP, row.label), this);
        label->adjustSize();
        label->move(12, row.top + 4);
        // A field alone runs from 96 to 196; with a unit, the edit ends at 146 and the unit list
        // fills 148 to 198, which keeps the column nearly the same width.
        if (row.unit == nullptr) {
            row.field->setGeometry(96, row.top, 100, 24);
        } else {
            row.field->setGeometry(96, row.top, 50, 24);
            row.unit->setGeometry(148, row.top, 50, 24);
        }
    }
    m_edHighPulse->setMaxLength(8);
    m_edLowPulse->setMaxLength(8);
    m_edStartTime->setMaxLength(32);
    m_edStopTime->setMaxLength(32);

    // activated and textEdited report user input only, so the panel can rewrite its controls from
    // code without setting off these handlers.
    connect(m_cbBusName, &QComboBox::activated, this, [this] { OnSelChangeBusName(); });
    connect(m_cbBits, &QComboBox::activated, this, [this] { OnSelChangeBits(); });
    connect(m_cbAddrBits, &QComboBox::activated, this, [this] { OnSelChangeAddrBits(); });
    connect(m_cbCH1, &QComboBox::activated, this, [this] { OnSelChangeLine(0); });
    connect(m_cbCH2, &QComboBox::activated, this, [this] { OnSelChangeLine(1); });
    const std::array<std::pair<QLineEdit*, QComboBox*>, 4> values = {{
        {m_edHighPulse, m_cbHighUnit},
        {m_edLowPulse, m_cbLowUnit},
        {m_edStartTime, m_cbStartUnit},
        {m_edStopTime, m_cbStopUnit},
    }};
    // The position in values is cast to Value, so the pairs must stand in the order of that
    // enumeration, as must the table in OnChangeValue.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto which = static_cast<Value>(i);
        connect(values[i].first, &QLineEdit::textEdited, this,
                [this, which] { OnChangeValue(which); });
        connect(values[i].second, &QComboBox::activated, this,
                [this, which] { OnChangeValue(which); });
    }
}

void CBusSetupDlg::CreatePages(const CResourceLibrary& resources) {
    m_pTabCtrl = new QWidget(this);
    m_pTabCtrl->setGeometry(4, 356, kWidth - 8, kHeight - 360);
    m_pTabBar = new QTabBar(m_pTabCtrl);
    m_pTabBar->setGeometry(0, 0, m_pTabCtrl->width(), 20);
    for (const CString& name : szTabName[Language()]) {
        m_pTabBar->addTab(ToQString(name));
    }
    m_pStartPage = new CStartConditionPage(resources, m_pTabCtrl);
    m_pStopPage = new CStopTimePage(resources, m_pTabCtrl);
    m_pDecodePage = new CBusDecodeTypeDlg(resources, m_pTabCtrl);
    m_pAddrPage = new CAddressTypeDlg(resources, m_pTabCtrl);
    m_pAreaPage = new CAreaSetDlg(resources, m_pTabCtrl);
    // The top 20 pixels belong to the tab bar; the other three sides keep a margin of 4.
    const QRect client = m_pTabCtrl->rect().adjusted(4, 20, -4, -4);
    for (QWidget* page : {static_cast<QWidget*>(m_pStartPage), static_cast<QWidget*>(m_pStopPage),
                          static_cast<QWidget*>(m_pDecodePage), static_cast<QWidget*>(m_pAddrPage),
                          static_cast<QWidget*>(m_pAreaPage)}) {
        page->setGeometry(client);
        page->hide();
    }
    // The bar makes its first added tab current and signals it, so connecting before the pages
    // exist would run ShowPage on pointers that are not yet set.
    connect(m_pTabBar, &QTabBar::currentChanged, this, [this](int tab) { ShowPage(tab); });
}

void CBusSetupDlg::OnInitDialog() {
    m_strBusName = kI2C;
    m_strBits = "8";
    m_strAddrBits = "7";
    m_strHighUnit = "us";
    m_strLowUnit = "us";
    m_strStartUnit = "ns";
    m_strStopUnit = "ns";
    // This also sets m_strCH1 and m_strCH2, and the lists need their items before WriteControls
    // can select by text.
    FillLineLists(true);
    m_strHighPulse = kI2CHighPulse;
    m_strLowPulse = kI2CLowPulse;
    m_strStartTime = "0.0";
    m_strStopTime = "0.0";
    m_pStartPage->m_strBuildTime = "4.7us";
    m_pStartPage->m_strKeepTime = "4.0us";
    m_pStartPage->WriteControls();
    m_pStopPage->m_strStopTime = "4.0us";
    m_pStopPage->WriteControls();
    m_pStopPage->m_nEnabled = 1;
    m_pStopPage->UpdateControls();
    // I2C is the starting bus, so the keep-time row is shown and the CPOL and CPHA rows are
    // hidden; the flags are set before LayoutControls runs.
    m_pStartPage->m_nKeepRow = CStartConditionPage::kShown;
    m_pStartPage->m_nCPOLCPHARows = CStartConditionPage::kHidden;
    WriteControls();
    m_pStartPage->LayoutControls();
    ShowPage(TAB_AREA);
    // The address page reports a new class to this handle, which is how OnAddrTypeChanged comes to
    // be called.
    m_pAddrPage->SetSetupDlg(GetSafeHwnd());
}

void CBusSetupDlg::SetTargets(HWND busView, HWND inputView, HWND analyseView) {
    m_hBusView = busView;
    m_hInputView = inputView;
    m_hAnalyseView = analyseView;
    // The pages need the analyse pane's handle themselves because they send their changes to it
    // directly, not through the panel.
    m_pStartPage->SetAnalyseView(analyseView);
    m_pStopPage->SetAnalyseView(analyseView);
    m_pDecodePage->SetAnalyseView(analyseView);
    m_pAddrPage->SetAnalyseView(analyseView);
    m_pAreaPage->SetAnalyseView(analyseView);
}

// Every text field is overwritten from the controls, so a field changed in code must be shown with
// WriteControls before the next call here or the change is lost. An editable unit list yields the
// text in its edit, which need not be one of its items.
void CBusSetupDlg::ReadControls() {
    m_strBusName = FromQString(m_cbBusName->currentText());
    m_strBits = FromQString(m_cbBits->currentText());
    m_strHighPulse = FromQString(m_edHighPulse->text());
    m_strLowPulse = FromQString(m_edLowPulse->text());
    m_strStartTime = FromQString(m_edStartTime->text());
    m_strStopTime = FromQString(m_edStopTime->text());
    m_strCH1 = FromQString(m_cbCH1->currentText());
    m_strCH2 = FromQString(m_cbCH2->currentText());
    m_strAddrBits = FromQString(m_cbAddrBits->currentText());
    m_strHighUnit = FromQString(m_cbHighUnit->currentText());
    m_strLowUnit = FromQString(m_cbLowUnit->currentText());
    m_strStartUnit = FromQString(m_cbStartUnit->currentText());
    m_strStopUnit = FromQString(m_cbStopUnit->currentText());
}

// Lists are selected by text, and a fixed list that lacks the text keeps its old selection. The
// lists must therefore hold the right items before this is called.
void CBusSetupDlg::WriteControls() {
    SelectText(m_cbBusName, m_strBusName);
    SelectText(m_cbBits, m_strBits);
    ShowText(m_edHighPulse, m_strHighPulse);
    ShowText(m_edLowPulse, m_strLowPulse);
    ShowText(m_edStartTime, m_strStartTime);
    ShowText(m_edStopTime, m_strStopTime);
    SelectText(m_cbCH1, m_strCH1);
    SelectText(m_cbCH2, m_strCH2);
    SelectText(m_cbAddrBits, m_strAddrBits);
    SelectText(m_cbHighUnit, m_strHighUnit);
    SelectText(m_cbLowUnit, m_strLowUnit);
    SelectText(m_cbStartUnit, m_strStartUnit);
    SelectText(m_cbStopUnit, m_strStopUnit);
}

void CBusSetupDlg::FillLineLists(bool i2c) {
    const auto& lines = i2c ? kI2CLines : kSPILines;
    for (QComboBox* list : {m_cbCH1, m_cbCH2}) {
        list->clear();
        list->addItems({QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1])});
    }
    // Clearing a list drops its selection, so the standard wiring is chosen again: for I2C, CH1 is
    // SDA and CH2 is SCL. The fields are set with the lists, and an earlier swap by the user is
    // not kept.
    m_cbCH1->setCurrentIndex(0);
    m_cbCH2->setCurrentIndex(1);
    m_strCH1 = lines[0];
    m_strCH2 = lines[1];
}

// Adds or removes the "10" item as needed and does nothing when the list is already right; "7" is
// always present. Removing the selected item makes Qt choose another, so both callers select a
// value afterwards.
void CBusSetupDlg::FillAddressBits(bool withTenBits) {
    const int tenBits = m_cbAddrBits->findText(QString::fromUtf8(kTenBits));
    if (!withTenBits && tenBits >= 0) {
        m_cbAddrBits->removeItem(tenBits);
    } else if (withTenBits && m_cbAddrBits->count() < 2) {
        m_cbAddrBits->addItem(QString::fromUtf8(kTenBits));
    }
}

void CBusSetupDlg::ShowPage(int tab) {
    // The pages stand in the order of the Tab values, which is also the order of the tabs.
    const std::array<QWidget*, 5> pages = {m_pAreaPage, m_pAddrPage, m_pStartPage, m_pStopPage,
                                           m_pDecodePage};
    // When the tab is not current, the nested call does the showing and this one has nothing left
    // to do. At start tab 0 is already current, so no signal comes and the loop runs directly. Qt
    // ignores a tab number outside the bar, which leaves the visible page alone.
    if (m_pTabBar->currentIndex() != tab) {
        m_pTabBar->setCurrentIndex(tab); // comes back here through currentChanged
        return;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setVisible(static_cast<int>(i) == tab);
    }
}

void CBusSetupDlg::SendParam(unsigned int code, const CString& text) const {
    SendText(m_hAnalyseView, WM_BUS_SETPARAM, code, text);
}

void CBusSetupDlg::OnSelChangeBusName() {
    // Reading first saves the user's other entries, such as the start and stop times, since
    // WriteControls below writes every field back.
    ReadControls();
    const bool i2c = m_strBusName == kI2C;
    m_pStartPage->m_nKeepRow = i2c ? CStartConditionPage::kShown : CStartConditionPage::kHidden;
    m_pStartPage->m_nCPOLCPHARows =
        i2c ? CStartConditionPage::kHidden : CStartConditionPage::kShown;
    // Address bits, the stop page and the address page apply to I2C only, so SPI disables them
    // without changing their values.
    m_cbAddrBits->setEnabled(i2c);
    m_pStopPage->m_nEnabled = i2c ? 1 : 0;
    m_pAddrPage->m_nEnabled = i2c ? 1 : 0;
    // The default widths are I2C's microseconds and SPI's nanoseconds (the decoders' own).
    m_strHighPulse = i2c ? kI2CHighPulse : "90";
    m_strLowPulse = i2c ? kI2CLowPulse : "90";
    m_strHighUnit = i2c ? "us" : "ns";
    m_strLowUnit = m_strHighUnit;
    m_pStartPage->SetBuildTime(i2c ? "4.7us" : "250ns");
    if (!i2c) {
        m_pStartPage->SetDefaultClockMode();
    }

    ShowPage(TAB_AREA);
    m_pStartPage->LayoutControls();
    m_pStopPage->UpdateControls();
    m_pAddrPage->UpdateControls();
    // The lists take the new bus's line names before WriteControls selects by them. All messages
    // wait until after that, so a window that asks the panel something while handling one finds
    // the new settings.
    FillLineLists(i2c);
    WriteControls();

    if (m_hBusView != nullptr) {
        CWindowRegistry::Instance().Send(m_hBusView, WM_BUS_REDRAWTAGS, 0, 0);
    }
    // The values reset above are repeated to the analyse pane so that it agrees with the panel.
    // CPOL and CPHA go out for SPI only, and widths are joined to their units: "4.7us" and "4.0us"
    // for I2C, "90ns" twice for SPI.
    SendParam(BUS_PARAM_BUS_NAME, m_strBusName);
    if (!i2c) {
        SendParam(BUS_PARAM_CPOL, m_pStartPage->m_strCPOL);
        SendParam(BUS_PARAM_CPHA, m_pStartPage->m_strCPHA);
    }
    SendParam(BUS_PARAM_LINE1, m_strCH1);
    SendParam(BUS_PARAM_LINE2, m_strCH2);
    SendParam(BUS_PARAM_HIGH_PULSE, m_strHighPulse + m_strHighUnit);
    SendParam(BUS_PARAM_LOW_PULSE, m_strLowPulse + m_strLowUnit);
    SendParam(BUS_PARAM_BUILD_TIME, m_pStartPage->m_strBuildTime);
}

void CBusSetupDlg::OnSelChangeBits() {
    ReadControls();
    SendParam(BUS_PARAM_BITS, m_strBits);
}

void CBusSetupDlg::OnSelChangeAddrBits() {
    ReadControls();
    SendParam(BUS_PARAM_ADDRESS_BITS, m_strAddrBits);
}

void CBusSetupDlg::OnSelChangeLine(int channel) {
    // The fields are refreshed before the tag message, which is handled before Send returns, so
    // line names fetched during it are already the new ones.
    ReadControls();
    if (m_hBusView != nullptr) {
        CWindowRegistry::Instance().Send(m_hBusView, WM_BUS_REDRAWTAGS, 0, 0);
    }
    SendParam(channel == 0 ? BUS_PARAM_LINE1 : BUS_PARAM_LINE2, LineName(channel));
}

// Handles both the edit and the unit list of one value, since a change to either alters the joined
// text such as "4.7us". Pulse widths go to the analyse pane alone; start and stop times also move
// a cursor and a ruler end.
void CBusSetupDlg::OnChangeValue(Value which) {
    ReadControls();
    // The references bind to the panel's own fields, so assigning through them changes what
    // WriteControls shows at the end.
    struct Controls {
        CString& value;
        CString& unit;
        const QComboBox* list;
    };
    const std::array<Controls, 4> controls = {{
        {m_strHighPulse, m_strHighUnit, m_cbHighUnit},
        {m_strLowPulse, m_strLowUnit, m_cbLowUnit},
        {m_strStartTime, m_strStartUnit, m_cbStartUnit},
        {m_strStopTime, m_strStopUnit, m_cbStopUnit},
    }};
    const Controls& c = controls[static_cast<std::size_t>(which)];
    c.value = NumericPart(c.value);
    // ReadControls may have taken typed text from an editable unit list; the selected item
    // replaces it. With no item selected the unit is empty.
    c.unit = SelectedItemText(c.list);
    const CString joined = c.value + c.unit;
    const bool withUnit = EndsInUnit(joined, 's');
    switch (which) {
    case Value::HighPulse:
    case Value::LowPulse:
        if (withUnit) {
            SendParam(which == Value::HighPulse ? BUS_PARAM_HIGH_PULSE : BUS_PARAM_LOW_PULSE,
                      joined);
        }
        break;
    case Value::StartTime:
    case Value::StopTime: {
        // Empty text counts as time 0 and is not given to ParseTime. A time without a unit is
        // still stored, but it is neither limited nor sent.
        double ns = joined.IsEmpty() ? 0.0 : CBusDecoder::ParseTime(joined);
        if (withUnit) {
            ns = LimitToRecordSpan(ns, m_fTimePerDiv);
        }
        (which == Value::StartTime ? m_dStartValue : m_dStopValue) = ns;
        if (withUnit) {
            // Cursor and ruler receive the limited time, while the analyse pane receives the text
            // as entered. The cursor goes first because its formatted text is used again for the
            // ruler.
            const CString text = SendCursor(which, ns);
            SendParam(which == Value::StartTime ? BUS_PARAM_START_TIME : BUS_PARAM_STOP_TIME,
                      joined);
            SendRuler(which, ns, text);
        }
        break;
    }
    }
    // Shows the value after NumericPart and the unit actually used; an edit whose text did not
    // change keeps its caret.
    WriteControls();
}

CString CBusSetupDlg::SendCursor(Value which, double ns) const {
    CString text;
    // Cursor times travel as nanoseconds with three decimals, so 4700 becomes "4700.000". The text
    // is returned so that the ruler gets exactly the same one.
    text.Format("%0.3f", ns);
    SendText(m_hInputView, which == Value::StartTime ? WM_BUS_SETCURSOR1 : WM_BUS_SETCURSOR2, 0,
             text);
    return text;
}

void CBusSetupDlg::SendRuler(Value which, double ns, const CString& text) const {
    // wParam holds the whole nanoseconds and the text holds the fraction too. Going through the
    // signed type keeps a negative time intact: -20 casts back to -20 at the receiver.
    const auto whole = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(TruncatedNs(ns)));
    SendText(m_hBusView, which == Value::StartTime ? WM_BUS_SETRULERSTART : WM_BUS_SETRULEREND,
             whole, text);
}

void CBusSetupDlg::RefreshStartTime() {
    RefreshTime(Value::StartTime);
}

void CBusSetupDlg::RefreshStopTime() {
    RefreshTime(Value::StopTime);
}

// Works the time out again from the stored text, which matters when m_fTimePerDiv, and with it the
// limit, has changed. Empty text leaves the old time in place. Unlike OnChangeValue, it sends
// nothing to the analyse pane.
void CBusSetupDlg::RefreshTime(Value which) {
    const bool start = which == Value::StartTime;
    const CString& value = start ? m_strStartTime : m_strStopTime;
    if (value.IsEmpty()) {
        return;
    }
    const CString joined = value + SelectedItemText(start ? m_cbStartUnit : m_cbStopUnit);
    double& ns = start ? m_dStartValue : m_dStopValue;
    ns = CBusDecoder::ParseTime(joined);
    if (EndsInUnit(joined, 's')) {
        ns = LimitToRecordSpan(ns, m_fTimePerDiv);
        // SendCursor runs first, as the argument, and its text then goes on to the ruler.
        SendRuler(which, ns, SendCursor(which, ns));
    }
}

void CBusSetupDlg::OnAddrTypeChanged(int addressType) {
    // The choice falls back to 7 bits for every class, even if 10 was selected and is still
    // allowed. Class 3 leaves "7" and "10" in the list, class 0 only "7". The items must be right
    // before the selection, and the field is read back before it is sent.
    FillAddressBits(!SevenBitsOnly(addressType));
    SelectText(m_cbAddrBits, "7");
    m_strAddrBits = SelectedItemText(m_cbAddrBits);
    SendParam(BUS_PARAM_ADDRESS_BITS, m_strAddrBits);
}

// Takes a cursor position in nanoseconds from another window and shows it in a scaled unit.
// Nothing is sent from here, so a cursor move does not echo back to its sender.
void CBusSetupDlg::OnCursorTime(Value which, const CString& text) {
    const bool start = which == Value::StartTime;
    const double ns = AtofC(text);
    (start ? m_dStartValue : m_dStopValue) = ns;
    const ScaledTime scaled = ScaleTime(ns);
    CString& value = start ? m_strStartTime : m_strStopTime;
    // The text is rounded while the nanosecond field keeps the full value: a scaled 4.7 reads
    // "4.700" as start time and "4.70" as stop time.
    value.Format(start ? "%0.3f" : "%0.2f", scaled.value);
    (start ? m_strStartUnit : m_strStopUnit) = kBusTimeUnits[static_cast<std::size_t>(scaled.unit)];
    WriteControls();
    SelectIndex(start ? m_cbStartUnit : m_cbStopUnit, scaled.unit);
}

// Saves the text fields as they stand, without reading the controls first. The times in
// nanoseconds are not saved, since RefreshStartTime and RefreshStopTime can work them out from the
// texts.
void CBusSetupDlg::ToRecord(CBusFileRecord& record) const {
    CBusFileRecord::Setup& setup = record.m_setup;
    setup.strBusName = m_strBusName;
    setup.strBits = m_strBits;
    setup.strHighPulseWidth = m_strHighPulse;
    setup.strLowPulseWidth = m_strLowPulse;
    setup.strStartTime = m_strStartTime;
    setup.strStopTime = m_strStopTime;
    setup.strLine[0] = m_strCH1;
    setup.strLine[1] = m_strCH2;
    setup.fTimePerDiv = m_fTimePerDiv;
    setup.strAddressBits = m_strAddrBits;
    setup.strUnit[0] = m_strHighUnit;
    setup.strUnit[1] = m_strLowUnit;
    setup.strUnit[2] = m_strStartUnit;
    setup.strUnit[3] = m_strStopUnit;
    // The units are saved as text and as list index; -1 stands for no selection and SelectIndex
    // restores it as such.
    setup.nUnitSelection[0] = m_cbHighUnit->currentIndex();
    setup.nUnitSelection[1] = m_cbLowUnit->currentIndex();
    setup.nUnitSelection[2] = m_cbStartUnit->currentIndex();
    setup.nUnitSelection[3] = m_cbStopUnit->currentIndex();
    m_pStartPage->Store(record.m_pages);
    m_pStopPage->Store(record.m_pages);
    m_pDecodePage->Store(record.m_pages);
    m_pAddrPage->Store(record.m_pages);
    m_pAreaPage->Store(record.m_pages);
}

// Restores the fields, then the controls, then the pages. The panel sends no message of its own
// here, and the nanosecond times keep their old values until they are refreshed or changed.
void CBusSetupDlg::FromRecord(const CBusFileRecord& record) {
    const CBusFileRecord::Setup& setup = record.m_setup;
    m_strBusName = setup.strBusName;
    m_strBits = setup.strBits;
    m_strHighPulse = setup.strHighPulseWidth;
    m_strLowPulse = setup.strLowPulseWidth;
    m_strStartTime = setup.strStartTime;
    m_strStopTime = setup.strStopTime;
    m_strCH1 = setup.strLine[0];
    m_strCH2 = setup.strLine[1];
    m_fTimePerDiv = setup.fTimePerDiv;
    m_strAddrBits = setup.strAddressBits;
    m_strHighUnit = setup.strUnit[0];
    m_strLowUnit = setup.strUnit[1];
    m_strStartUnit = setup.strUnit[2];
    m_strStopUnit = setup.strUnit[3];
    // This settles the edits. List selections are redone below, because the line and address-bits
    // lists may still hold the items of the previous bus or address class.
    WriteControls();

    m_cbCH1->clear();
    m_cbCH2->clear();
    const bool i2c = m_strBusName == kI2C;
    // A bus name that is neither I2C nor SPI leaves both line lists empty, and so without a
    // selection.
    if (i2c || m_strBusName == kSPI) {
        m_cbBusName->setCurrentIndex(i2c ? 0 : 1);
        m_cbAddrBits->setEnabled(i2c);
        const auto& lines = i2c ? kI2CLines : kSPILines;
        for (QComboBox* list : {m_cbCH1, m_cbCH2}) {
            list->addItems({QString::fromUtf8(lines[0]), QString::fromUtf8(lines[1])});
        }
    }
    SelectText(m_cbBits, m_strBits);
    for (QComboBox* list : {m_cbCH1, m_cbCH2}) {
        const CString& line = list == m_cbCH1 ? m_strCH1 : m_strCH2;
        const bool data = line == "SDA" || line == "DATA";
        const bool clock = line == "SCL" || line == "CLK";
        // Selection goes by the line's role, so "SCL" and "CLK" both give item 1. Swapped channels
        // are restored as saved, and an unknown name selects nothing.
        list->setCurrentIndex(data ? 0 : clock ? 1 : -1);
    }
    // The saved address class decides whether "10" is in the list before the saved size is looked
    // up. A size that is not there, such as "10" with class 0, gives -1 and no selection.
    FillAddressBits(!SevenBitsOnly(record.m_pages.nAddressType));
    m_cbAddrBits->setCurrentIndex(
        m_cbAddrBits->findText(ToQString(m_strAddrBits), Qt::MatchExactly));
    // The saved indices have the last word over the unit texts that WriteControls selected by.
    SelectIndex(m_cbHighUnit, setup.nUnitSelection[0]);
    SelectIndex(m_cbLowUnit, setup.nUnitSelection[1]);
    SelectIndex(m_cbStartUnit, setup.nUnitSelection[2]);
    SelectIndex(m_cbStopUnit, setup.nUnitSelection[3]);

    m_pStartPage->Load(record.m_pages);
    m_pStopPage->Load(record.m_pages);
    m_pDecodePage->Load(record.m_pages);
    m_pAddrPage->Load(record.m_pages);
    m_pAreaPage->Load(record.m_pages);
}

bool CBusSetupDlg::event(QEvent* event) {
    // Window messages arrive as Qt events; QWidget sees only the events that DispatchWindowMessage
    // did not take.
    return DispatchWindowMessage(event) || QWidget::event(event);
}

void CBusSetupDlg::OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    switch (message) {
    case WM_BUS_ADDRTYPECHANGED:
        // The cast reverses the address page's own, so an index of -1 comes through unchanged.
        OnAddrTypeChanged(static_cast<int>(wParam));
        break;
    case WM_BUS_CURSOR1TIME:
    case WM_BUS_CURSOR2TIME:
        // lParam points to a string owned by the sender, so it is used within this call and not
        // kept; a null pointer is ignored.
        if (lParam != 0) {
            OnCursorTime(message == WM_BUS_CURSOR1TIME ? Value::StartTime : Value::StopTime,
                         *reinterpret_cast<const CString*>(lParam));
        }
        break;
    default:
        break;
    }
}
