/*
 * Builds an MDI child window around an inner main window that carries a toolbar, a status bar and
 * one analysis view, and turns clicks, posted messages and key presses into calls on that view.
 * The template id picks the toolbar; SetView hands over the view afterwards and caches its roles.
 * Toolbar clicks go to the host, or straight to the view and the frame when there is no host or
 * MDI area. Page, source and live state is kept in integer flags, which an idle pass copies back
 * to the controls, so a flag and its control must change together. The paging methods expect the
 * page count and current page to be set before buttons, row numbers and table contents are
 * refreshed.
 */
#include "framework/frame/CChildFrame.h"

#include "framework/buttons/CIconButton.h"
#include "framework/frame/CPaneStatusBar.h"
#include "framework/frame/ILiveView.h"
#include "framework/frame/IMeasurementView.h"
#include "framework/frame/IScaledTrace.h"
#include "framework/frame/ITableGrid.h"
#include "framework/frame/ITabularView.h"
#include "framework/frame/IWaveSheetView.h"
#include "framework/frame/ZoomEntry.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "framework/resources/ToolbarLayout.h"
#include "platform/CWindowService.h"
#include "platform/NumberText.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CIdleTick.h"
#include "platform/qt/DialogCodes.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "shared/TextTables.h"
#include "shared/UnitText.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <optional>

namespace {

using namespace ResourceIds;

constexpr int kComboWidth = 100;
constexpr int kSourceWidth = 50;
constexpr int kPageButtonWidth = 40;
constexpr int kPageTextWidth = 50;
constexpr int kPageGap = 5;           // pixels left of each page control but the first
constexpr int kPageShorten = 2;       // pixels taken off the bottom of the page controls
constexpr int kValueColumn = 2;       // the measurement view's value column
constexpr int kFullScreenOverlap = 2; // pixels the full-screen frame reaches past each edge

// Marks the volts/div entry that SetCustomVoltScale added.
constexpr int kCustomEntryRole = Qt::UserRole;

constexpr const char* kZoomItems[] = {"25%", "50%", "75%", "100%", "150%", "200%", "400%"};
// Each step belongs to the entry of the same index in kZoomItems, so "100%" gives 5 and "400%"
// gives 20. The steps are not proportional to the percentages; OnZoomRatioChange relies on the
// position alone.
constexpr float kZoomSteps[] = {1.0f, 2.0f, 3.0f, 5.0f, 7.0f, 10.0f, 20.0f};
static_assert(std::size(kZoomItems) == std::size(kZoomSteps));
constexpr int kZoomSelection = 3; // "100%"

// The order matters: OnVoltScaleChange passes the index plus 1 to the step calculators, so
// "20.0mv" is step 1 and "50.0v" is step 11. Inserting an entry shifts every step behind it.
constexpr const char* kVoltItems[] = {"20.0mv", "50.0mv", "100.0mv", "200.0mv", "500.0mv", "1.00v",
                                      "2.00v",  "5.00v",  "10.0v",   "20.0v",   "50.0v"};
constexpr int kVoltSelection = 7; // "5.00v"

// As with the volt entries, the index plus 1 is the step number given to the calculators: "4.00ns"
// is step 1 and the initial "200us" is step 15.
constexpr const char* kTimeItems[] = {
    "4.00ns", "8.00ns", "20.0ns", "40.0ns", "80.0ns", "200ns",  "400ns",  "800ns",
    "2.00us", "4.00us", "8.00us", "20.0us", "40.0us", "80.0us", "200us",  "400us",
    "800us",  "2.00ms", "4.00ms", "8.00ms", "20.0ms", "40.0ms", "80.0ms", "200ms",
    "400ms",  "800ms",  "2.00s",  "4.00s",  "8.00s",  "20.0s",  "40.0s"};
constexpr int kTimeSelection = 14; // "200us"

constexpr StatusPane kStatusPanes[] = {
    {ID_INDICATOR_READ_COUNT, 60},
    {ID_INDICATOR_RUN_STATE, 80},
    {ID_INDICATOR_COLOR_MODE, 80},
    {ID_INDICATOR_DISPLAY_TYPE, 80},
};

// The toolbar of each window kind and the height of its buttons.
struct WindowKind {
    int templateId;
    int toolbarId;
    int buttonHeight; // pixels; the buttons are 16 wide
};

constexpr WindowKind kWindowKinds[] = {
    {IDR_ANALYSE_BUS, IDR_TOOLBAR_ANALYSE_BUS, 16},
    {IDR_ARITHMETIC, IDR_TOOLBAR_ARITHMETIC, 15},
    {IDR_POWER_SPECTRUM, IDR_TOOLBAR_POWER_SPECTRUM, 15},
    {IDR_MEASUREMENT, IDR_TOOLBAR_MEASUREMENT, 15},
    {IDR_TABULAR, IDR_TOOLBAR_TABULAR, 15},
    {IDR_YT_SHEET, IDR_TOOLBAR_YT_SHEET, 16},
};

// Returns null for a template id that is not in the table. CreateToolBar then makes an empty
// toolbar instead of failing.
const WindowKind* FindWindowKind(int templateId) {
    const auto* found = std::find_if(
        std::begin(kWindowKinds), std::end(kWindowKinds),
        [templateId](const WindowKind& kind) { return kind.templateId == templateId; });
    return found == std::end(kWindowKinds) ? nullptr : found;
}

// SP_CustomBase stands for "no icon" here. AddButton tests for it and leaves such an action with
// its text only.
QStyle::StandardPixmap ButtonPixmap(int id) {
    switch (id) {
    case ID_ACQUIRE_RUN:
        return QStyle::SP_MediaPlay;
    case ID_ACQUIRE_STOP:
        return QStyle::SP_MediaStop;
    case ID_VIEW_FULL_SCREEN:
        return QStyle::SP_TitleBarMaxButton;
    case ID_PAGE_PREV:
        return QStyle::SP_ArrowLeft;
    case ID_PAGE_NEXT:
        return QStyle::SP_ArrowRight;
    case ID_PAGE_GOTO:
        return QStyle::SP_MediaSkipForward;
    default:
        return QStyle::SP_CustomBase;
    }
}

QString ToQt(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

// Pages of kRowsPerPage rows for a record of n rows; at least 1.
int PageCount(int n) {
    const int rows = CChildFrame::kRowsPerPage;
    // A started page counts as a whole one: a record of exactly two pages of rows gives 2, one row
    // more gives 3. Zero and negative counts take the first branch and give 1.
    return n <= rows ? 1 : n / rows + (n % rows != 0 ? 1 : 0);
}

void SetControlEnabled(QWidget* control, bool enable) {
    if (control != nullptr) {
        control->setEnabled(enable);
    }
}

// The kinds whose source buttons follow Run and Stop.
bool HasSourceButtons(LinkViewKind kind) {
    return kind == LinkViewKind::Measurement || kind == LinkViewKind::Tabular;
}

// The run state is shared with the receive thread, so it is read under g_csLock. The lock ends
// with this function, so OnRun does not hold it while its message box is open.
bool InstrumentStopped() {
    std::lock_guard lock(g_csLock);
    return g_wfmParam.strRunState == "STOP";
}

// Keeps [start, start + length) inside [0, limit) with length at least minimum (and at most
// limit when limit allows the minimum).
void ClampSpan(long long& start, long long& length, int minimum, int limit) {
    // The length is settled first because the highest start depends on it. With limit 800 and
    // minimum 200, a span of 300 at 700 moves to 500. When limit is below minimum, the length
    // becomes minimum and the start 0; the inner std::max calls keep the bounds in order, which
    // std::clamp requires.
    length = std::clamp<long long>(length, minimum, std::max(minimum, limit));
    start = std::clamp<long long>(start, 0, std::max<long long>(0, limit - length));
}

// rc's near edge taken relative to origin; an edge before origin moves to 0 with the
// length kept.
void ToAreaCoordinates(long long& nearEdge, long long& farEdge, long long origin) {
    // With origin 50, the edges 80 and 280 become 30 and 230, while 20 and 220 become 0 and 200.
    // Both cases keep the distance between the edges.
    if (nearEdge >= origin) {
        nearEdge -= origin;
        farEdge -= origin;
    } else {
        farEdge -= nearEdge;
        nearEdge = 0;
    }
}

} // namespace

CChildFrame::CChildFrame(const CResourceLibrary& resources, int templateId, IMainFrameHost* host)
    : CMessageWindow(this), m_nTemplateId(templateId), m_resources(resources), m_pHost(host),
      m_pInner(new QMainWindow) {
    // Closing the window also destroys it, so whoever holds a pointer to this frame must not use
    // it once the close has been carried out.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must be set before CreateToolBar, because the page count label takes its text from it.
    m_nPageCount = PageCount(waveDataLen.load());
    // A QMainWindow is a top-level window by default; the plain widget flag lets it sit inside the
    // MDI child.
    m_pInner->setWindowFlags(Qt::Widget);
    setWidget(m_pInner);
    CreateToolBar();
    if (m_nTemplateId == IDR_TABULAR) {
        // Works on the page buttons, so it can only run after CreateToolBar has made them.
        UpdatePageButtons();
    }
    CreateStatusBar();
    resize(InitialSize());

    // The callback captures this frame, so the destructor has to leave the tick before anything
    // the callback uses goes away.
    CIdleTick::Join(*this, [this] { OnIdleUpdateCmdUI(); });

    if (g_bRunThreadR != 0) {
        // Posted instead of called because the frame has no view yet: SetView comes after
        // construction, and OnRun does nothing for a frame without a view. The message comes back
        // through OnWindowMessage.
        CWindowService::Post(GetSafeHwnd(), WM_COMMAND, ID_ACQUIRE_RUN);
    }
}

CChildFrame::~CChildFrame() {
    // Comes first because the idle callback walks the buttons and the view, which are taken apart
    // below.
    CIdleTick::Leave(*this);
    // The filter sees the events of the inner window while it is taken apart, after the zoom
    // box has gone; the view's roles go before the view.
    m_pZoomCombo = nullptr;
    m_pViewTarget = nullptr;
    m_pLiveView = nullptr;
    // Deleted here by hand. Left to the base class as a child widget, it would go only after this
    // class's members are destroyed, while its events can still reach eventFilter.
    delete m_pInner;
    if (m_pHost != nullptr) {
        // Asked only after the view has been destroyed together with m_pInner; earlier, the host
        // would check while this frame's view still exists.
        m_pHost->CheckViewsLeft();
    }
}

// A bus analysis window fills the MDI area. An area that has no size yet, as before its first
// layout, falls back to the default size like the other kinds.
QSize CChildFrame::InitialSize() const {
    if (m_nTemplateId == IDR_ANALYSE_BUS && m_pHost != nullptr) {
        const QSize area = m_pHost->MdiArea().viewport()->size();
        if (!area.isEmpty()) {
            return area;
        }
    }
    return {kDefaultWidth, kDefaultHeight};
}

// Building ------------------------------------------------------------------------------

QString CChildFrame::ToolTip(int id) const {
    // A command's string holds the status text, a line break and the tooltip, so "Start
    // reading\nRun" gives "Run". A string without a break serves as both.
    const QString text = ToQt(m_resources.String(id));
    const qsizetype newline = text.indexOf('\n');
    return newline < 0 ? text : text.mid(newline + 1);
}

void CChildFrame::CreateToolBar() {
    const WindowKind* kind = FindWindowKind(m_nTemplateId);
    m_wndToolBar = new QToolBar(m_pInner);
    m_wndToolBar->setObjectName(QString::number(kind != nullptr ? kind->toolbarId : 0));
    m_wndToolBar->setIconSize(QSize(16, kind != nullptr ? kind->buttonHeight : 16));
    m_wndToolBar->setAllowedAreas(m_nTemplateId == IDR_YT_SHEET ? Qt::TopToolBarArea
                                                                : Qt::AllToolBarAreas);
    m_pInner->addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // An unknown kind and a toolbar without a layout both end with an empty toolbar. The control
    // pointers then keep their initial values, which is why the code that uses them tests for
    // null.
    const ToolbarLayout* layout = kind != nullptr ? FindToolbarLayout(kind->toolbarId) : nullptr;
    if (layout == nullptr) {
        return;
    }
    // Id 0 means a separator. EmbedControl is tried before AddButton, so an id for which it makes
    // a control of its own, such as the page arrows, never becomes a plain action as well.
    for (const int id : layout->commandIds) {
        if (id == 0) {
            m_wndToolBar->addSeparator();
        } else if (!EmbedControl(id)) {
            AddButton(id);
        }
    }
    // Runs after the loop because the font size is measured from a finished button.
    SetComboFont();
    // Only the boxes are hidden; the holders that EmbedControl made around them stay, so the
    // toolbar keeps the gap.
    for (QComboBox* combo : {m_pVoltCombo, m_pTimeCombo}) {
        if (combo != nullptr) {
            combo->hide();
        }
    }
}

bool CChildFrame::EmbedControl(int id) {
    int width = 0;
    QMargins margins;
    QWidget* control = CreateEmbeddedControl(id, width, margins);
    // A null control is the normal answer for an id that wants a plain button. Width and margins
    // are filled in only when a control is returned.
    if (control == nullptr) {
        return false;
    }
    control->setObjectName(QString::number(id));
    control->setToolTip(ToolTip(id));
    // The control's place keeps its width when the control is hidden.
    auto* place = new QWidget(m_wndToolBar);
    auto* placeLayout = new QHBoxLayout(place);
    placeLayout->setContentsMargins(margins);
    // Adding the control to the layout gives it a parent. Until then it has none, so it must not
    // be dropped between its creation and this line.
    placeLayout->addWidget(control);
    place->setFixedWidth(width);
    // The toolbar wraps the holder in an action of its own, which gets the id as its name too, so
    // both the action and the control can be found by it.
    m_wndToolBar->addWidget(place)->setObjectName(QString::number(id));
    return true;
}

void CChildFrame::AddButton(int id) {
    auto* action = new QAction(ToolTip(id), m_wndToolBar);
    action->setObjectName(QString::number(id));
    const QString text = ToQt(m_resources.String(id));
    // The part before the line break is the status text. Without a break indexOf gives -1, and
    // left(-1) returns the whole string.
    action->setStatusTip(text.left(text.indexOf('\n')));
    if (const QStyle::StandardPixmap pixmap = ButtonPixmap(id); pixmap != QStyle::SP_CustomBase) {
        action->setIcon(style()->standardIcon(pixmap));
    }
    connect(action, &QAction::triggered, this, [this, id] { OnControlCommand(id); });
    m_wndToolBar->addAction(action);
    m_buttons.emplace(id, action);
    // Registers the action for the idle pass, which sets its state from the answers of
    // OnUpdateCommand.
    m_buttonStates.Add(id, *action);
}

// One button stands for the height of them all: 25 pixels give 10 points. Without buttons the icon
// height is used. A toolbar without a zoom box is left as it is.
void CChildFrame::SetComboFont() {
    if (m_pZoomCombo == nullptr) {
        return;
    }
    // Four tenths of a point per pixel of the buttons' height.
    const QWidget* button =
        m_buttons.empty() ? nullptr : m_wndToolBar->widgetForAction(m_buttons.begin()->second);
    const int height =
        button != nullptr ? button->sizeHint().height() : m_wndToolBar->iconSize().height();
    m_fontCombo = QFont(QStringLiteral("Arial Black"));
    m_fontCombo.setPointSizeF(4.0 * height / 10.0);
    for (QComboBox* combo : {m_pZoomCombo, m_pVoltCombo, m_pTimeCombo}) {
        if (combo != nullptr) {
            combo->setFont(m_fontCombo);
        }
    }
}

// Creates the control for one id and stores its pointer in the matching member. The member does
// not own it: the control ends with the toolbar, and for most ids the caller gets the only other
// reference.
QWidget* CChildFrame::CreateEmbeddedControl(int id, int& width, QMargins& margins) {
    const QMargins pageMargins(kPageGap, 0, 0, kPageShorten);
    switch (id) {
    case ID_ZOOM_RATIO:
        width = kComboWidth;
        m_pZoomCombo = CreateCombo(true, kZoomItems, kZoomSelection);
        // The key filter catches Return in the typed text, so that a percentage missing from the
        // list can be applied too.
        m_pZoomCombo->lineEdit()->installEventFilter(this);
        // The activated signal comes from the user's choice only, so selecting an entry from code,
        // as CreateCombo does, does not change the zoom.
        connect(m_pZoomCombo, &QComboBox::activated, this, [this] { OnZoomRatioChange(); });
        return m_pZoomCombo;
    case ID_VOLT_SCALE:
        width = kComboWidth;
        m_pVoltCombo = CreateCombo(false, kVoltItems, kVoltSelection);
        connect(m_pVoltCombo, &QComboBox::activated, this, [this] { OnVoltScaleChange(); });
        return m_pVoltCombo;
    case ID_TIME_SCALE:
        width = kComboWidth;
        m_pTimeCombo = CreateCombo(false, kTimeItems, kTimeSelection);
        connect(m_pTimeCombo, &QComboBox::activated, this, [this] { OnTimeScaleChange(); });
        return m_pTimeCombo;
    case ID_SOURCE_CH1:
        width = kSourceWidth;
        m_pCh1Button = CreateSourceButton(id, "CH1");
        // Checking a button from code emits no clicked signal, so this initial choice sends no
        // command.
        m_pCh1Button->setChecked(true);
        return m_pCh1Button;
    case ID_SOURCE_CH2:
        width = kSourceWidth;
        return m_pCh2Button = CreateSourceButton(id, "CH2");
    case ID_SOURCE_FFT:
        width = kSourceWidth;
        return m_pFftButton = CreateSourceButton(id, "FFT");
    case ID_PAGE_PREV:
        width = kPageButtonWidth;
        margins = QMargins(0, 0, 0, kPageShorten);
        // The page controls are entered in m_idleControls, so the idle pass sets their enabled
        // state from the flags. The page count label is not, because it has no state to follow.
        return m_idleControls[id] = m_pPrevButton = CreatePageButton(id);
    case ID_PAGE_NEXT:
        width = kPageButtonWidth;
        margins = pageMargins;
        return m_idleControls[id] = m_pNextButton = CreatePageButton(id);
    case ID_PAGE_GOTO:
        width = kPageButtonWidth;
        margins = pageMargins;
        return m_idleControls[id] = m_pGotoButton = CreatePageButton(id);
    case ID_PAGE_EDIT:
        width = kPageTextWidth;
        margins = pageMargins;
        m_pPageEdit = new QLineEdit(QString::number(m_nCurPage));
        connect(m_pPageEdit, &QLineEdit::returnPressed, this, [this] { OnPageGoto(); });
        return m_idleControls[id] = m_pPageEdit;
    case ID_PAGE_COUNT:
        width = kPageTextWidth;
        margins = QMargins(kPageGap, 0, 0, 0);
        m_pPageCountText = new QLabel(QStringLiteral("/%1").arg(m_nPageCount));
        return m_pPageCountText;
    default:
        return nullptr;
    }
}

QComboBox* CChildFrame::CreateCombo(bool editable, std::span<const char* const> items,
                                    int selection) {
    auto* combo = new QComboBox;
    combo->setEditable(editable);
    // Typed text must not become a list entry: the index of an entry selects its zoom step, and an
    // extra entry would have none.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items) {
        combo->addItem(QString::fromUtf8(item));
    }
    combo->setCurrentIndex(selection);
    return combo;
}

QRadioButton* CChildFrame::CreateSourceButton(int id, const char* caption) {
    // The group is needed because each radio button sits in a holder of its own, and Qt makes
    // radio buttons exclusive by themselves only when they share a parent. The first button
    // creates it.
    if (m_pSourceGroup == nullptr) {
        m_pSourceGroup = new QButtonGroup(this);
        m_pSourceGroup->setExclusive(true);
    }
    auto* button = new QRadioButton(QString::fromUtf8(caption));
    m_pSourceGroup->addButton(button);
    connect(button, &QRadioButton::clicked, this, [this, id] { OnControlCommand(id); });
    return button;
}

CIconButton* CChildFrame::CreatePageButton(int id) {
    auto* button = new CIconButton;
    const QPixmap icon = style()->standardIcon(ButtonPixmap(id)).pixmap(16, 16);
    button->SetIcon(&icon, nullptr);
    connect(button, &CIconButton::clicked, this, [this, id] { OnControlCommand(id); });
    return button;
}

void CChildFrame::CreateStatusBar() {
    m_StatusBar = new CPaneStatusBar(kStatusPanes, m_pInner);
    m_StatusBar->setObjectName(QStringLiteral("StatusBar"));
    for (const StatusPane& pane : kStatusPanes) {
        // The pane labels are found by their object name, the pane id as text. A pane without such
        // a label just gets no tooltip.
        if (auto* label = m_StatusBar->findChild<QLabel*>(QString::number(pane.id))) {
            label->setToolTip(ToQt(m_resources.String(pane.id)));
        }
    }
    m_pInner->setStatusBar(m_StatusBar);
    m_wndProgress = m_StatusBar->GetProgressCtrl();
}

// View ----------------------------------------------------------------------------------

void CChildFrame::SetView(std::unique_ptr<QWidget> view) {
    // The roles are looked up before release empties the pointer. They are plain pointers that
    // would not notice the end of the view, so LiveView and OwnTargets test m_pView before they
    // hand them out. Ownership passes to the inner window.
    m_pView = view.get();
    m_pViewTarget = dynamic_cast<ICommandTarget*>(view.get());
    m_pLiveView = dynamic_cast<ILiveView*>(view.get());
    m_pInner->setCentralWidget(view.release());
}

QWidget* CChildFrame::GetActiveView() const {
    return m_pView.data();
}

ILiveView* CChildFrame::LiveView() const {
    return m_pView != nullptr ? m_pLiveView : nullptr;
}

IMeasurementView* CChildFrame::MeasurementView() const {
    // The cast gives null both without a view and for a view of another kind, so a caller uses the
    // result as the test for whether its command applies to this window.
    return dynamic_cast<IMeasurementView*>(m_pView.data());
}

ITabularView* CChildFrame::TabularView() const {
    return dynamic_cast<ITabularView*>(m_pView.data());
}

IWaveSheetView* CChildFrame::SheetView() const {
    return dynamic_cast<IWaveSheetView*>(m_pView.data());
}

// Commands ------------------------------------------------------------------------------

std::vector<ICommandTarget*> CChildFrame::OwnTargets() {
    if (m_pView != nullptr && m_pViewTarget != nullptr) {
        // The view stands before the frame in the list that is given to the routing functions.
        return {m_pViewTarget, this};
    }
    return {this};
}

void CChildFrame::OnControlCommand(int id) {
    if (m_pHost != nullptr && mdiArea() != nullptr) {
        // Activating comes before executing, because ExecuteCommand gets only the id and cannot
        // know which window was clicked.
        mdiArea()->setActiveSubWindow(this);
        m_pHost->ExecuteCommand(static_cast<unsigned int>(id));
        return;
    }
    RouteCommand(OwnTargets(), static_cast<unsigned int>(id));
}

bool CChildFrame::OnCommand(unsigned int id) {
    switch (static_cast<int>(id)) {
    case ID_ACQUIRE_RUN:
        OnRun();
        return true;
    case ID_ACQUIRE_STOP:
        OnStop();
        return true;
    case ID_SOURCE_CH1:
        OnSourceCh1();
        return true;
    case ID_SOURCE_CH2:
        OnSourceCh2();
        return true;
    case ID_SOURCE_FFT:
        OnSourceFft();
        return true;
    case ID_VIEW_FULL_SCREEN:
        OnFullScreen();
        return true;
    case ID_PAGE_PREV:
        OnPagePrev();
        return true;
    case ID_PAGE_NEXT:
        OnPageNext();
        return true;
    case ID_PAGE_GOTO:
        OnPageGoto();
        return true;
    default:
        // False reports that the frame does not know the command, as opposed to a handler that ran
        // and had nothing to do.
        return false;
    }
}

bool CChildFrame::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    switch (static_cast<int>(id)) {
    case ID_ACQUIRE_RUN:
    case ID_ACQUIRE_STOP: {
        const ILiveView* view = LiveView();
        if (view == nullptr || view->Kind() == LinkViewKind::Other) {
            return false;
        }
        const bool wanted = id == ID_ACQUIRE_STOP;
        // Run is enabled while the view is not live and Stop while it is, so the two are never
        // enabled together. With g_bRunThreadR at 0 both are disabled.
        ui.Enable(view->IsLive() == wanted && g_bRunThreadR != 0);
        return true;
    }
    case ID_VIEW_FULL_SCREEN:
        ui.SetCheck(m_bFullScreen);
        return true;
    case ID_PAGE_PREV:
        ui.Enable(m_bPrevEnabled != 0);
        return true;
    case ID_PAGE_NEXT:
        ui.Enable(m_bNextEnabled != 0);
        return true;
    case ID_PAGE_GOTO:
        ui.Enable(m_bGotoEnabled != 0);
        return true;
    case ID_PAGE_EDIT:
        ui.Enable(m_bPageEditEnabled != 0);
        return true;
    case ID_SOURCE_CH1:
    case ID_SOURCE_CH2:
    case ID_SOURCE_FFT:
        // The source buttons are not in m_idleControls, so this answer does not undo what
        // EnableSourceButtons sets on them directly.
        ui.Enable();
        return true;
    default:
        return false;
    }
}

// Overwrites the enabled state of each page control on every pass. Code that disables such a
// control without clearing its flag would therefore see it enabled again at the next tick. A
// control for which no target answers keeps its state.
void CChildFrame::OnIdleUpdateCmdUI() {
    const std::vector<ICommandTarget*> targets = OwnTargets();
    m_buttonStates.Update(targets);
    for (const auto& [id, control] : m_idleControls) {
        CCmdUI ui(static_cast<unsigned int>(id));
        if (RouteUpdateCommand(targets, ui.m_nID, ui)) {
            control->setEnabled(ui.IsEnabled());
        }
    }
}

bool CChildFrame::event(QEvent* event) {
    // Window messages are tried first; an event taken as one does not reach the Qt base class.
    return DispatchWindowMessage(event) || QMdiSubWindow::event(event);
}

void CChildFrame::OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t) {
    if (message == WM_COMMAND) {
        RouteCommand(OwnTargets(), static_cast<unsigned int>(wParam));
    }
}

// Run and Stop --------------------------------------------------------------------------

void CChildFrame::OnRun() {
    ILiveView* view = LiveView();
    // The message only informs: after it is closed the view is started all the same, so it can
    // follow once the instrument runs.
    if (InstrumentStopped()) {
        CDialogService::Current().MessageBox(m_resources.String(IDS_RUN_OSCILLOGRAPH), CString(),
                                             MB_OK);
    }
    if (view == nullptr || view->Kind() == LinkViewKind::Other) {
        return;
    }
    if (view->Kind() == LinkViewKind::Tabular) {
        // While this flag is set, ShowPage clears and renumbers the table but does not fill it.
        m_bTableLive = 1;
    }
    view->StartUpdate();
    if (HasSourceButtons(view->Kind())) {
        EnableSourceButtons(true);
    }
}

void CChildFrame::OnStop() {
    // Cleared before the view is looked at, so reading also stops for a frame without a view or
    // with one of another kind.
    g_ReadWfm = 0;
    ILiveView* view = LiveView();
    if (view == nullptr || view->Kind() == LinkViewKind::Other) {
        return;
    }
    if (view->Kind() == LinkViewKind::Tabular) {
        m_bTableLive = 0;
    }
    view->StopUpdate();
    if (HasSourceButtons(view->Kind())) {
        EnableSourceButtons(false);
    }
}

void CChildFrame::EnableSourceButtons(bool enable) {
    // Frames of other kinds lack some or all of these buttons; SetControlEnabled skips the null
    // ones.
    for (QRadioButton* button : {m_pCh1Button, m_pCh2Button, m_pFftButton}) {
        SetControlEnabled(button, enable);
    }
}

// Full screen, placement and closing ----------------------------------------------------

void CChildFrame::OnFullScreen() {
    // The flag m_bFullScreen decides the direction of the toggle. Note that the host gets false on
    // the way into full screen and true on the way out.
    if (m_bFullScreen == 0) {
        if (m_pHost != nullptr) {
            if (!m_pHost->IsWorkBarVisible()) {
                m_pHost->SetWorkBarVisibleFlag(0);
            }
            m_pHost->SetFullScreen(false);
        }
        // Saved before the flags and the geometry change, as it is the only record of where the
        // window was.
        m_rcRestore = geometry();
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size =
            screen != nullptr ? screen->geometry().size() : QSize(kDefaultWidth, kDefaultHeight);
        // A screen of 1920 by 1080 gives a frame at -2, -2 of 1924 by 1084, so its edges lie just
        // outside the visible area.
        setGeometry(-kFullScreenOverlap, -kFullScreenOverlap, size.width() + 2 * kFullScreenOverlap,
                    size.height() + 2 * kFullScreenOverlap);
        // Changing the window flags hides a widget in Qt, so it has to be shown again here and on
        // the way back.
        show();
        m_StatusBar->hide();
        m_wndToolBar->hide();
        m_bFullScreen = 1;
        return;
    }
    if (m_pHost != nullptr) {
        m_pHost->SetFullScreen(true);
    }
    setWindowFlags(windowFlags() & ~Qt::FramelessWindowHint);
    // A maximized window keeps its size; the stored rectangle would shrink it.
    if (!isMaximized()) {
        setGeometry(m_rcRestore);
    }
    show();
    m_StatusBar->show();
    m_wndToolBar->show();
    m_bFullScreen = 0;
}

void CChildFrame::MoveToClientRect(CRect& rc) {
    // The sums are done in long long, so that extreme edges cannot overflow an int before they are
    // limited.
    long long left = rc.left;
    long long top = rc.top;
    long long right = rc.right;
    long long bottom = rc.bottom;
    if (m_pHost != nullptr) {
        ToAreaCoordinates(left, right, m_pHost->GetWorkBarRight());
        ToAreaCoordinates(top, bottom, m_pHost->GetToolBarBottom());
    }

    QSize area;
    // The size comes from the area the window sits in, else from the host's area. When neither has
    // a size, the screen supplies one below.
    if (const QMdiArea* mdi = mdiArea() != nullptr ? mdiArea()
                              : m_pHost != nullptr ? &m_pHost->MdiArea()
                                                   : nullptr) {
        area = mdi->viewport()->size();
    }
    if (area.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        area = screen != nullptr ? screen->availableGeometry().size()
                                 : QSize(kDefaultWidth, kDefaultHeight);
    }
    long long width = right - left;
    long long height = bottom - top;
    // Also repairs a reversed rectangle: a right edge left of the left edge gives a negative
    // width, which is raised to the minimum.
    ClampSpan(left, width, kMinClientWidth, area.width());
    ClampSpan(top, height, kMinClientHeight, area.height());

    // The caller's rectangle is changed to what is really used, so it can differ in both place and
    // size from what was passed in.
    rc.SetRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
               static_cast<int>(top + height));
    setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
    update();
}

void CChildFrame::CloseAtOnce() {
    // Makes closeEvent skip the question and leave g_ReadWfm alone. close delivers the event
    // before it returns, so the flag is needed only around this call.
    m_bCloseAtOnce = true;
    close();
    // The frame still exists here: WA_DeleteOnClose deletes it later, from the event loop.
    m_bCloseAtOnce = false;
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    if (m_bCloseAtOnce) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (CDialogService::Current().MessageBox(LanguageText(szCloseWindow), CString(), MB_YESNO) !=
        IDYES) {
        // Ignoring the event keeps the window open. g_ReadWfm is cleared only after a yes, so a
        // refused close does not disturb reading.
        event->ignore();
        return;
    }
    g_ReadWfm = 0;
    QMdiSubWindow::closeEvent(event);
}

// Source --------------------------------------------------------------------------------

void CChildFrame::OnSourceChange(int source) {
    // Choosing the present source again must not clear the table or go back to page 1.
    if (m_nTableSource == source) {
        return;
    }
    if (ITabularView* tabular = TabularView(); tabular != nullptr) {
        ChangeTabularSource(*tabular, source);
    } else if (IMeasurementView* measurement = MeasurementView();
               measurement != nullptr && source < 2) {
        // Source 2 is not passed to a measurement view, which keeps its source and values. It is
        // still remembered below, so a later return to source 0 or 1 counts as a change and is
        // applied.
        measurement->SetSource(source);
        measurement->ClearColumn(kValueColumn);
    }
    m_nTableSource = source;
}

void CChildFrame::ChangeTabularSource(ITabularView& view, int source) {
    // The page goes back to 1 before UpdatePageButtons runs, since the buttons depend on it.
    SetCurrentPage(1);
    if (source == 2) {
        // Source 2 has a single table of kFftRows rows, so paging is switched off. Flags and
        // controls are both changed: the control at once, the flag so that the idle pass agrees.
        m_bPageEditEnabled = 0;
        SetControlEnabled(m_pPageEdit, false);
        m_bNextEnabled = m_bPrevEnabled = m_bGotoEnabled = 0;
        for (QWidget* button : {m_pNextButton, m_pPrevButton, m_pGotoButton}) {
            SetControlEnabled(button, false);
        }
        view.SetSource(source);
        view.ClearTable();
        g_AcquireItemNum = kFftRows;
        NumberRows(view, kFftRows, 1, LanguageText(szFrq), LanguageText(szPower));
        return;
    }
    // With the page at 1 this enables Next and Go to if there are several pages and leaves
    // Previous disabled, which undoes the switching off done for source 2.
    UpdatePageButtons();
    m_bPageEditEnabled = 1;
    SetControlEnabled(m_pPageEdit, true);
    view.SetSource(source);
    view.ClearTable();
    g_AcquireItemNum = kRowsPerPage;
    NumberRows(view, kRowsPerPage, 1, LanguageText(szTime), LanguageText(szVolt));
}

void CChildFrame::NumberRows(ITabularView& view, int rows, long long first, const char* header1,
                             const char* header2) {
    ITableGrid& grid = view.Grid();
    // Two rows are added because the data starts at row 2, below the headings in row 1. With 100
    // rows from number 201, the grid gets 102 rows, row 2 shows 201 and row 101 shows 300.
    grid.SetRows(rows + 2);
    grid.SetCols(3);
    CString number;
    for (int i = 0; i < rows; ++i) {
        grid.SetCellPictureAlignment(i + 2, 0, ITableGrid::kAlignCenterCenter);
        number.Format("%lld", first + i);
        grid.SetTextMatrix(i + 2, 0, number);
        grid.SetCellAlignment(i + 2, 0, ITableGrid::kAlignLeftCenter);
    }
    grid.SetCellFontBold(1, 1, true);
    grid.SetTextMatrix(1, 1, header1);
    grid.SetCellFontBold(1, 2, true);
    grid.SetTextMatrix(1, 2, header2);
}

// Pages ---------------------------------------------------------------------------------

void CChildFrame::SetCurrentPage(int page) {
    m_nCurPage = page;
    if (ITabularView* view = TabularView(); view != nullptr) {
        view->SetCurPage(page);
        view->SetPageCount(m_nPageCount);
    }
    if (m_pPageEdit != nullptr) {
        m_pPageEdit->setText(QString::number(page));
    }
}

// Derives the flags from m_nPageCount and m_nCurPage, so both must be current. On page 1 of 3 only
// Previous is off, on page 3 only Next, and with a single page all are off. The page edit is left
// alone.
void CChildFrame::UpdatePageButtons() {
    if (m_nPageCount <= 1) {
        m_bPrevEnabled = m_bNextEnabled = m_bGotoEnabled = 0;
    } else if (m_nCurPage <= 1) {
        m_bPrevEnabled = 0;
        m_bNextEnabled = m_bGotoEnabled = 1;
    } else if (m_nCurPage >= m_nPageCount) {
        m_bPrevEnabled = m_bGotoEnabled = 1;
        m_bNextEnabled = 0;
    } else {
        m_bPrevEnabled = m_bNextEnabled = m_bGotoEnabled = 1;
    }
    SetControlEnabled(m_pPrevButton, m_bPrevEnabled != 0);
    SetControlEnabled(m_pNextButton, m_bNextEnabled != 0);
    SetControlEnabled(m_pGotoButton, m_bGotoEnabled != 0);
}

void CChildFrame::UpdatePageText() {
    if (m_pPageCountText != nullptr) {
        m_pPageCountText->setText(QStringLiteral("/%1").arg(m_nPageCount));
    }
    if (m_pPageEdit != nullptr) {
        m_pPageEdit->setText(QString::number(m_nCurPage));
    }
}

void CChildFrame::RenumberRows(int page) {
    ITabularView* view = TabularView();
    if (view == nullptr) {
        return;
    }
    view->ClearTable();
    // A view's own row count is used up to kRowsPerPage, and a negative one counts as 0, which
    // leaves only the headings.
    const int rows = std::clamp(view->RowsPerPage(), 0, kRowsPerPage);
    // Numbers continue over the pages: page 3 with 100 rows starts at 2 x 100 + 1 = 201. The cast
    // comes before the product, so a high page cannot overflow an int.
    NumberRows(*view, rows, static_cast<long long>(page - 1) * rows + 1, LanguageText(szTime),
               LanguageText(szVolt));
}

void CChildFrame::SetRecordCount(int n) {
    // The count and the page are set first because everything below reads them. An old page number
    // could lie past the end of a shorter record.
    m_nPageCount = PageCount(n);
    m_nCurPage = 1;
    if (m_pPageCountText != nullptr) {
        m_pPageCountText->setText(QStringLiteral("/%1").arg(m_nPageCount));
    }
    UpdatePageButtons();
    RenumberRows(1);
    // Hands the new page and page count to the view, and puts the page number in the edit box.
    SetCurrentPage(1);
}

void CChildFrame::ShowPage(int page) {
    // The view has to know its page before FillTable, and RenumberRows has to come before
    // FillTable as well, because it clears the table.
    SetCurrentPage(page);
    UpdatePageButtons();
    RenumberRows(page);
    if (ITabularView* view = TabularView(); view != nullptr && m_bTableLive == 0) {
        view->FillTable();
    }
}

void CChildFrame::OnPagePrev() {
    if (TabularView() != nullptr) {
        // On the first page the same page is shown again, which also replaces a number typed in
        // the edit box but never confirmed.
        ShowPage(m_nCurPage > 1 ? m_nCurPage - 1 : m_nCurPage);
    }
}

void CChildFrame::OnPageNext() {
    if (TabularView() != nullptr) {
        ShowPage(m_nCurPage < m_nPageCount ? m_nCurPage + 1 : m_nCurPage);
    }
}

// A number outside the range goes to the nearest page: with 5 pages, 9 shows page 5 and 0 shows
// page 1.
void CChildFrame::OnPageGoto() {
    if (TabularView() == nullptr || m_pPageEdit == nullptr) {
        return;
    }
    // The page count is 1 at least.
    ShowPage(std::clamp(AtoiC(m_pPageEdit->text().toUtf8().constData()), 1, m_nPageCount));
}

// Zoom and scales -----------------------------------------------------------------------

void CChildFrame::ApplyZoom(float step) {
    IWaveSheetView* sheet = SheetView();
    if (sheet == nullptr) {
        return;
    }
    sheet->SetZoom(step);
    sheet->Invalidate();
    sheet->RecalcScrollSizes();
}

void CChildFrame::OnZoomRatioChange() {
    const int index = m_pZoomCombo != nullptr ? m_pZoomCombo->currentIndex() : -1;
    // The index is -1 without a selection, and the upper bound guards the access to the array.
    if (index >= 0 && index < static_cast<int>(std::size(kZoomSteps))) {
        ApplyZoom(kZoomSteps[index]);
    }
}

bool CChildFrame::OnZoomEditEnter() {
    const std::optional<ZoomEntry> entry =
        ParseZoomEntry(CString(m_pZoomCombo->currentText().toStdString()));
    if (!entry) {
        return false;
    }
    // Puts the text in its standard form. Setting it from code emits no activated signal, so the
    // zoom is applied once, by the next line.
    m_pZoomCombo->setEditText(ToQt(entry->text) + QLatin1Char('%'));
    ApplyZoom(ZoomStep(entry->percent));
    return true;
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    // The test for null matters during destruction: the destructor clears m_pZoomCombo, and events
    // still arriving from the inner window then pass through without touching the box.
    if (m_pZoomCombo != nullptr && watched == m_pZoomCombo->lineEdit() &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is swallowed only when the entry was accepted; otherwise the combo box handles
        // the key in its usual way.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnZoomEditEnter()) {
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void CChildFrame::OnTimeScaleChange() {
    IWaveSheetView* sheet = SheetView();
    const int index = m_pTimeCombo != nullptr ? m_pTimeCombo->currentIndex() : -1;
    if (sheet == nullptr || index < 0) {
        return;
    }
    // The list index counts from 0 and the calculators' steps from 1. Domain mode 1 takes the
    // scale from the frequency table instead of the time table.
    const float scale =
        static_cast<float>(m_nDomainMode == 1 ? CalcFqBase(index + 1) : CalcTimeBase(index + 1));
    // The scale is the divisor of both ratios, so a zero leaves trace and cursors as they are.
    if (scale == 0.0f) {
        return;
    }
    IScaledTrace* trace = sheet->EnabledTrace();
    if (trace != nullptr) {
        // Read before SetPreHzScale below replaces the value. Without an enabled trace the figures
        // of the last one are used.
        m_fPreHzScale = trace->GetPreHzScale();
        m_fOldHzScale = trace->GetOldHzScale();
    }
    // The trace is scaled from its old scale and the cursors from the previous one. With old 200,
    // previous 400 and new 800, the trace ratio is 0.25 and the cursor ratio 0.5.
    const float traceRatio = m_fOldHzScale / scale;
    const float cursorRatio = m_fPreHzScale / scale;
    if (trace != nullptr) {
        trace->SetPreHzScale(scale);
        trace->SetHzRatio(traceRatio);
        trace->SetHzScaleIndex(index);
    }
    if (sheet->GetCursorType() == IWaveSheetView::kVerticalCursors) {
        sheet->SetCursorsHzRatio(cursorRatio);
    }
    sheet->Invalidate();
}

void CChildFrame::OnVoltScaleChange() {
    IWaveSheetView* sheet = SheetView();
    const int index = m_pVoltCombo != nullptr ? m_pVoltCombo->currentIndex() : -1;
    if (sheet == nullptr || index < 0) {
        return;
    }
    float scale = 0.0f;
    // The scale has three sources: the decibel steps in domain mode 1, the stored value for the
    // custom entry, which has no step number, and otherwise the volt table times 1000.
    if (m_nDomainMode == 1) {
        scale = static_cast<float>(CalcDbBase(index + 1));
    } else if (m_pVoltCombo->itemData(index, kCustomEntryRole).toBool()) {
        scale = m_fCustomVoltScale;
    } else {
        scale = static_cast<float>(static_cast<float>(CalcVoltBase(index + 1, m_nVoltBaseParam)) *
                                   1000.0);
    }
    // A zero or a non-finite scale would spread through the ratios into trace and cursors.
    if (scale == 0.0f || !std::isfinite(scale)) {
        return;
    }
    IScaledTrace* trace = sheet->EnabledTrace();
    if (trace != nullptr) {
        m_fPreVtScale = trace->GetPreVtScale();
        m_fOldVtScale = trace->GetOldVtScale();
    }
    const float traceRatio = m_fOldVtScale / scale;
    const float cursorRatio = m_fPreVtScale / scale;
    int y = 0;
    if (trace != nullptr) {
        trace->SetPreVtScale(scale);
        // The cursors are scaled together with the vertical position of the trace, so it is
        // fetched for SetCursorsVtRatio. It stays 0 without an enabled trace.
        y = trace->GetVtPosY();
        trace->SetVtRatio(traceRatio);
        trace->SetVtScaleIndex(index);
    }
    if (sheet->GetCursorType() == IWaveSheetView::kHorizontalCursors) {
        sheet->SetCursorsVtRatio(cursorRatio, y);
    }
    sheet->Invalidate();
}

void CChildFrame::SetCustomVoltScale(int channel, float value, int fine) {
    if (channel == 2 || fine == 0) {
        return;
    }
    // Stored before the text is compared, so a new value that reads the same in the list still
    // takes effect at the next selection.
    m_fCustomVoltScale = value;
    if (m_pVoltCombo == nullptr) {
        return;
    }
    float kilovolts = value / 1e9f;
    CString text;
    DataAnalyse(kilovolts, 3, text, 0, -1);
    const int last = m_pVoltCombo->count() - 1;
    // The list holds at most one custom entry, at its end. It is replaced when its text differs
    // and kept when it is the same, so the indexes of the fixed steps never move.
    if (HasCustomVoltScale()) {
        if (m_pVoltCombo->itemText(last) == ToQt(text)) {
            return;
        }
        m_pVoltCombo->removeItem(last);
    }
    // addItem stores the value under Qt::UserRole, which is kCustomEntryRole. That mark is how
    // OnVoltScaleChange and HasCustomVoltScale recognise the entry.
    m_pVoltCombo->addItem(ToQt(text), QVariant(true));
}

bool CChildFrame::HasCustomVoltScale() const {
    const int last = m_pVoltCombo != nullptr ? m_pVoltCombo->count() - 1 : -1;
    // The fixed entries carry no data, and an empty QVariant reads as false. A missing or empty
    // box gives -1 and so false as well.
    return last >= 0 && m_pVoltCombo->itemData(last, kCustomEntryRole).toBool();
}
