/*
 * Builds the main window with its menus, toolbar, status bar, work bar and MDI area, and carries
 * commands to whoever handles them. A triggered action calls ExecuteCommand, which routes the id
 * over the list from CommandTargets; the frame's own commands are looked up in m_handlers.
 * UpdateCommandStates uses the same list to refresh the actions at idle, when a child window is
 * activated and when a menu opens. Actions and menus are made once per id and then reused. The
 * frame also runs the timers of m_linkControl and shows the state of the link.
 */
#include "app/CMainFrame.h"

#include "app/AnalysisKinds.h"
#include "app/CAnalysisWorkspaceRecord.h"
#include "app/COptionsDlg.h"
#include "app/CSheetWorkspaceRecord.h"
#include "app/IniProfile.h"
#include "app/ToolbarIcons.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/MenuLayout.h"
#include "framework/resources/ResourceIds.h"
#include "framework/resources/ToolbarLayout.h"
#include "libs/carrowel/CCarrowel.h"
#include "link/LinkMessages.h"
#include "panel/CPartTreeView.h"
#include "platform/CWindowService.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/CIdleTick.h"
#include "platform/qt/CommandRouting.h"
#include "platform/qt/HelpFile.h"
#include "platform/qt/PrinterSetup.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <array>

// Null until the constructor has built the child widgets, and null again once that frame is
// destroyed.
CMainFrame* g_pMainFrame = nullptr;

namespace {

using namespace ResourceIds;

constexpr int kLinkIconWidth = 25; // pixels of the toolbar slot
constexpr int kIconSize = 16;
constexpr const char* kHelpFileName = "Merevant.CHM";
// Object name of the window list's items (and its separator) in the Window menus.
constexpr const char* kWindowListName = "windowList";

// A popup that holds one of these commands also gets the list of open windows, see Menu and
// FillWindowList.
bool IsWindowCommand(int id) {
    return id == ID_WINDOW_CASCADE || id == ID_WINDOW_TILE_HORZ || id == ID_WINDOW_ARRANGE;
}

// Label of the work bar's only tab, by language.
constexpr std::array<const char*, 2> kControlTabLabel = {"Control", "控制"};
// Status pane of the records the link found incomplete (never shown), by language.
constexpr std::array<const char*, 2> kIncompleteRecordsLabel = {"Incomplete records: ",
                                                                "不完整记录: "};
// Object name of that pane.
constexpr const char* kIncompletePaneName = "IncompleteRecords";
// Status pane text while the instrument does not answer, by language.
constexpr std::array<const char*, 2> kNoAnswerText = {"No answer from the instrument",
                                                      "仪器没有应答"};
// Object name of that pane.
constexpr const char* kLinkStatePaneName = "LinkState";

// How far the span first..last lies beyond the span viewFirst..viewLast, which is no shorter:
// negative before it, positive after it, 0 inside it.
int Overhang(int first, int last, int viewFirst, int viewLast) {
    // For a view of 0..99, the span -20..30 gives -20, 90..120 gives 21 and 10..50 gives 0.
    if (first < viewFirst) {
        return first - viewFirst;
    }
    return std::max(0, last - viewLast);
}

// Scrolling the area moves its windows by the opposite amount.
void ScrollBy(QScrollBar& bar, int amount) {
    // The scroll bar limits the value to its own range, so an amount that is too large stops at
    // the end.
    bar.setValue(bar.value() + amount);
}

void ScrollToStart(QScrollBar& bar) {
    bar.setValue(bar.minimum());
}

QString ToQt(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

// The command's status text and tooltip, from its "status\ntooltip" string.
std::pair<QString, QString> Prompts(const CResourceLibrary& resources, int id) {
    const QString text = ToQt(resources.String(id));
    const qsizetype newline = text.indexOf('\n');
    // A string without a newline is all status text and leaves the tooltip empty. "Opens a
    // file\nOpen" gives the status text "Opens a file" and the tooltip "Open".
    if (newline < 0) {
        return {text, QString()};
    }
    return {text.left(newline), text.mid(newline + 1)};
}

// A round lamp of the given colour for the link-status icon.
QIcon LampIcon(const QColor& colour) {
    QPixmap pixmap(kIconSize, kIconSize);
    // A new pixmap has undefined content, so the corners around the lamp must be cleared before
    // painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(colour);
    // The circle is inset by one pixel on each side, which keeps its smoothed outline from being
    // cut off at the edge of the 16-pixel icon.
    painter.drawEllipse(1, 1, kIconSize - 2, kIconSize - 2);
    return QIcon(pixmap);
}

} // namespace

// The order of the steps matters. The menus and the toolbar create the actions that
// AssignShortcuts looks up, the work bar holds the CPartTreeView that the workspace file is given,
// and the MDI area must exist before the first UpdateCommandStates, which asks it for the current
// window.
CMainFrame::CMainFrame(const CResourceLibrary& resources, int pollInterval, int hardwareCheck,
                       ICommandTarget* application)
    : CMessageWindow(this), m_bHardwareCheck(hardwareCheck), m_resources(resources),
      m_pApplication(application) {
    SetWindowText("Sorvalis");
    m_hIconLinked = LampIcon(Qt::green);
    m_hIconUnlinked = LampIcon(Qt::red);
    m_hIconNoAnswer = LampIcon(QColor(255, 176, 0));

    InstallMenu(IDR_MAINFRAME);
    CreateToolBar();
    CreateStatusBar();
    g_hMainWnd = GetSafeHwnd();
    CreateWorkBar();
    m_mdiArea = new QMdiArea(this);
    // Windows beyond the area are reached by scrolling: with the scroll bars off, the MDI
    // area's tiling would grow the main window to its windows' minimum sizes instead.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::UpdateCommandStates);
    // findChild finds the tree that CreateWorkBar has just made; its result is dereferenced at
    // once, so the work bar has to come first.
    m_pWorkspace = std::make_unique<CWorkspaceFile>(*this, *m_workBar->findChild<CPartTreeView*>());
    for (const AnalysisKind* kind : AnalysisWindowKinds()) {
        m_pWorkspace->AddRecordKind(std::make_unique<CAnalysisWorkspaceRecord>(
            *kind, AnalysisContext{m_resources, m_linkControl, this}));
    }
    m_pWorkspace->AddRecordKind(
        std::make_unique<CSheetWorkspaceRecord>(m_resources, m_linkControl, this));
    // Only actions that already exist get their keys here, so this has to follow InstallMenu and
    // CreateToolBar.
    AssignShortcuts();
    InstallHandlers();
    g_pMainFrame = this;

    m_linkControl.SetPollInterval(pollInterval);
    MallocWaveDataBuf(4000, 0, 0.8f);
    ShowLinkState(LinkLamp::Unlinked);

    // From here on the states are refreshed at each idle tick; the direct call below sets them
    // without waiting for the first one.
    CIdleTick::Join(*this, [this] { UpdateCommandStates(); });
    UpdateCommandStates();
    // The area's own filter, installed when the area was made, takes Ctrl+Tab; a filter
    // installed later sees each key before it.
    qApp->installEventFilter(this);
}

void CMainFrame::ConnectAtStart() {
    if (g_bRunThreadR == 0 && m_bHardwareCheck != 0) {
        OnConnect();
    }
}

CMainFrame::~CMainFrame() {
    // Deleting the windows below sends events, and the filter uses m_mdiArea, so it is taken out
    // first.
    qApp->removeEventFilter(this);
    // closeEvent leaves the tick too; this call covers a frame that is destroyed without having
    // been closed.
    CIdleTick::Leave(*this);
    // QWidget deletes its children only after the members of this class are gone. The child
    // windows and the tree in the work bar were given references to m_linkControl, so they are
    // deleted here, while it still exists.
    qDeleteAll(m_mdiArea->subWindowList());
    delete m_workBar;
    if (g_pMainFrame == this) {
        g_pMainFrame = nullptr;
    }
}

// Commands ----------------------------------------------------------------------------

QAction* CMainFrame::Action(int id) {
    // One QAction per command id serves every menu and the toolbar, so a change of text, check
    // mark or enabled state shows in all of them at once.
    if (const auto found = m_actions.find(id); found != m_actions.end()) {
        return found->second;
    }
    const auto [statusText, toolTip] = Prompts(m_resources, id);
    const QString text = ToQt(m_resources.MenuText(IDR_MAINFRAME, id));
    // A command for which the main menu yields no text takes its tooltip as its name. The lookup
    // uses IDR_MAINFRAME even when the action is first needed by another menu.
    auto* action = new QAction(text.isEmpty() ? toolTip : text, this);
    action->setObjectName(QString::number(id));
    action->setStatusTip(statusText);
    action->setToolTip(toolTip);
    connect(action, &QAction::triggered, this,
            [this, id] { ExecuteCommand(static_cast<unsigned int>(id)); });
    m_actions.emplace(id, action);
    // Registering here is what makes UpdateCommandStates reach the action; one created elsewhere,
    // such as an entry of the window list, is not refreshed.
    m_actionStates.Add(id, *action);
    return action;
}

const std::vector<QMenu*>& CMainFrame::Menu(int menuId) {
    if (const auto found = m_menus.find(menuId); found != m_menus.end()) {
        return found->second;
    }
    // The entry is inserted before the layout is looked up, so an id without a layout is
    // remembered as an empty menu and not searched for again.
    std::vector<QMenu*>& popups = m_menus[menuId];
    const MenuLayout* layout = FindMenuLayout(menuId);
    if (layout == nullptr) {
        return popups;
    }
    int position = 0;
    for (const MenuLayoutPopup& popup : layout->popups) {
        auto* menu = new QMenu(ToQt(m_resources.PopupText(menuId, position)), this);
        ++position;
        bool windowCommands = false;
        for (const MenuLayoutItem& item : popup.items) {
            if (item.commandId == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = Action(item.commandId);
            // The same action can stand in several menus, so the first shortcut it gets stays, and
            // a menu built later does not replace keys that AssignShortcuts has added.
            if (item.shortcut[0] != '\0' && action->shortcut().isEmpty()) {
                action->setShortcut(QKeySequence::fromString(QString::fromLatin1(item.shortcut),
                                                             QKeySequence::PortableText));
            }
            menu->addAction(action);
            windowCommands = windowCommands || IsWindowCommand(item.commandId);
        }
        if (popup.items.end() !=
            std::find_if(popup.items.begin(), popup.items.end(), [](const MenuLayoutItem& item) {
                return item.commandId == ID_FILE_MRU_FILE1;
            })) {
            // The popup is remembered for later ShowRecentFiles calls and filled right away from
            // m_recentCaptions, because it may be built long after the list was last set.
            m_recentFileMenus.push_back(menu);
            ShowRecentFilesIn(*menu);
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
        if (windowCommands) {
            // The list is rebuilt each time the popup opens, so closed windows drop out of it and
            // changed titles appear.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(*menu); });
        }
        popups.push_back(menu);
    }
    return popups;
}

void CMainFrame::InstallMenu(int menuId) {
    if (menuId == m_nMenuId) {
        return;
    }
    m_nMenuId = menuId;
    // Clearing the bar only takes the popups off it. They are children of the frame and stay in
    // m_menus, so coming back to an earlier menu costs no rebuilding.
    menuBar()->clear();
    for (QMenu* menu : Menu(menuId)) {
        menuBar()->addMenu(menu);
    }
}

void CMainFrame::UpdateMenu() {
    QMdiSubWindow* current = m_mdiArea->currentSubWindow();
    if (current != nullptr && current == m_pMenuWindow) {
        return; // the window's menu is in the menu bar already
    }
    m_pMenuWindow = current;
    if (current == nullptr) {
        // Having no current window does not mean that none is left. As long as child windows
        // exist, the menu last shown stays, and only an empty area or a bar without any menu
        // brings back the main menu.
        if (m_mdiArea->subWindowList().isEmpty() || m_nMenuId == 0) {
            InstallMenu(IDR_MAINFRAME);
        }
        return;
    }
    const auto* frame = dynamic_cast<const CChildFrame*>(current);
    // A child window that is not a CChildFrame, or whose template has no menu layout, works with
    // the main menu.
    const bool ownMenu = frame != nullptr && FindMenuLayout(frame->m_nTemplateId) != nullptr;
    InstallMenu(ownMenu ? frame->m_nTemplateId : IDR_MAINFRAME);
}

void CMainFrame::FillWindowList(QMenu& menu) {
    // actions() returns a copy of the list, so entries can be removed and deleted during the loop.
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(kWindowListName)) {
            menu.removeAction(action);
            delete action;
        }
    }
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty()) {
        return;
    }
    // The separator carries the list's name too, so the next refill removes it along with the
    // entries; otherwise one more separator would be left each time.
    menu.addSeparator()->setObjectName(QLatin1String(kWindowListName));
    QMdiSubWindow* current = m_mdiArea->currentSubWindow();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // The ampersand makes the number the mnemonic, as in "&1 Data_1". The title is inserted
        // last, so a percent sign in it is not taken for a placeholder.
        auto* action =
            new QAction(QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle()), &menu);
        ++number;
        action->setObjectName(QLatin1String(kWindowListName));
        action->setCheckable(true);
        action->setChecked(window == current);
        // The window can be closed while the menu still holds its entry; the QPointer is then null
        // and the entry does nothing.
        connect(action, &QAction::triggered, this, [this, window = QPointer(window)] {
            if (window != nullptr) {
                ActivateChildWindow(window);
            }
        });
        menu.addAction(action);
    }
}

void CMainFrame::OnWindowCascade() {
    std::vector<QMdiSubWindow*> windows; // back to front
    // All windows get one common size: two thirds of the viewport, enlarged to the largest minimum
    // among them. A viewport of 900 by 600 gives 600 by 400, and a window that needs 700 in width
    // makes every one 700 by 400.
    QSize size = m_mdiArea->viewport()->size() * 2 / 3;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isMinimized()) {
            windows.push_back(window);
            size = size.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
        }
    }
    if (windows.empty()) {
        return;
    }
    // From the start of the scrolled area, each window one title bar below and right of the
    // one behind it, so that every title bar shows; the area scrolls to those beyond it.
    ScrollToStart(*m_mdiArea->horizontalScrollBar());
    ScrollToStart(*m_mdiArea->verticalScrollBar());
    const QPoint origin = m_mdiArea->viewport()->rect().topLeft();
    const int step = std::max(1, windows.front()->style()->pixelMetric(QStyle::PM_TitleBarHeight,
                                                                       nullptr, windows.front()));
    int i = 0;
    for (QMdiSubWindow* window : windows) {
        // A maximised window has to return to its normal state before the geometry set next can
        // take effect.
        window->showNormal();
        window->setGeometry(QRect(origin + QPoint(step, step) * i++, size));
    }
}

void CMainFrame::OnWindowTile() {
    m_mdiArea->tileSubWindows();
}

void CMainFrame::OnWindowArrange() {
    const QRect area = m_mdiArea->viewport()->rect();
    int x = area.left();
    int rowBottom = area.bottom() + 1; // y just below the row being filled
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        if (!window->isMinimized()) {
            continue;
        }
        const QSize size = window->size();
        // QRect::right() is the last pixel inside, hence the + 1. In an area 500 wide, icons 200
        // wide go to x 0 and 200, and the third would end at 600, so it starts a new row above.
        // The test against area.left() keeps a window wider than the area from leaving an empty
        // row.
        if (x > area.left() && x + size.width() > area.right() + 1) {
            x = area.left();
            rowBottom -= size.height();
        }
        window->move(x, rowBottom - size.height());
        x += size.width();
    }
}

void CMainFrame::AssignShortcuts() {
    for (const AcceleratorLayout& accelerator : MainFrameAccelerators()) {
        const auto found = m_actions.find(accelerator.commandId);
        if (found == m_actions.end()) {
            continue;
        }
        // setShortcuts replaces the whole list, so the keys the menu has given are read first and
        // the accelerator is added to them.
        QList<QKeySequence> keys = found->second->shortcuts();
        const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(accelerator.keys),
                                                          QKeySequence::PortableText);
        if (!keys.contains(key)) {
            keys.append(key);
        }
        found->second->setShortcuts(keys);
    }
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QString::number(IDR_MAINFRAME));
    m_toolBar->setIconSize(QSize(kIconSize, kIconSize));
    const ToolbarLayout* layout = FindToolbarLayout(IDR_MAINFRAME);
    // Without a layout the toolbar stays empty and m_pLinkIcon stays null, which is why
    // ShowLinkState tests that pointer.
    if (layout == nullptr) {
        return;
    }
    for (const int id : layout->commandIds) {
        if (id == 0) {
            m_toolBar->addSeparator();
        } else if (id == ID_LINK_ICON) {
            // The lamp is a plain label and not an action, so it takes no clicks and is not
            // touched by the update of command states.
            m_pLinkIcon = new QLabel(m_toolBar);
            m_pLinkIcon->setObjectName(QString::number(ID_LINK_ICON));
            m_pLinkIcon->setFixedWidth(kLinkIconWidth);
            m_pLinkIcon->setAlignment(Qt::AlignCenter);
            m_pLinkIcon->setToolTip(Prompts(m_resources, id).second);
            m_toolBar->addWidget(m_pLinkIcon);
        } else {
            QAction* action = Action(id);
            // The action is shared with the menus, so the icon appears beside the menu entry as
            // well.
            action->setIcon(ToolbarIcon(id, *style()));
            m_toolBar->addAction(action);
        }
    }
}

void CMainFrame::CreateStatusBar() {
    auto* message = new QLabel(ToQt(m_resources.String(AFX_IDS_IDLEMESSAGE)), statusBar());
    // An ordinary widget of a QStatusBar is hidden while a temporary message, such as an action's
    // status tip, is shown, and comes back afterwards. The panes added as permanent widgets stay
    // visible all the time.
    statusBar()->addWidget(message, 1);
    m_pLinkStatePane = new QLabel(statusBar());
    m_pLinkStatePane->setObjectName(kLinkStatePaneName);
    statusBar()->addPermanentWidget(m_pLinkStatePane);
    m_pIncompletePane = new QLabel(statusBar());
    m_pIncompletePane->setObjectName(kIncompletePaneName);
    statusBar()->addPermanentWidget(m_pIncompletePane);
    for (const int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(ToQt(m_resources.String(id)), statusBar());
        pane->setObjectName(QString::number(id));
        statusBar()->addPermanentWidget(pane);
    }
}

void CMainFrame::CreateWorkBar() {
    m_workBar = new QDockWidget(QStringLiteral("Work Bar"), this);
    m_workBar->setObjectName(QStringLiteral("WorkBar"));
    m_workBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* tabs = new QTabWidget(m_workBar);
    // Other methods get this tree with findChild by its type alone, so the work bar must keep
    // exactly one CPartTreeView.
    tabs->addTab(new CPartTreeView(m_linkControl, m_resources, tabs),
                 QString::fromUtf8(kControlTabLabel[Language()]));
    tabs->setCurrentIndex(0);
    m_workBar->setWidget(tabs);
    m_workBar->resize(200, 200);
    addDockWidget(Qt::LeftDockWidgetArea, m_workBar);
}

void CMainFrame::InstallHandlers() {
    const auto hasWindows = [this](CCmdUI& ui) { ui.Enable(HasChildWindows()); };
    // Each entry maps an id to the function that runs the command and, if needed, one that sets
    // its state. An entry without the second is simply enabled by OnUpdateCommand.
    m_handlers = {
        {ID_LINK_CONNECT, {[this] { OnConnect(); }}},
        {ID_LINK_DISCONNECT, {[this] { OnDisconnect(); }}},
        {ID_TOOLS_OPTIONS, {[this] { OnOptions(); }}},
        {ID_HELP_TOPICS, {[this] { OnHelpTopics(); }}},
        {ID_VIEW_CONTROL_WINDOW,
         {[this] { ToggleWorkBar(); },
          [this](CCmdUI& ui) {
              // The user can also close the dock by its own button, so the flag is read back from
              // the widget. In full screen SetFullScreen has hidden the bar, and reading it then
              // would lose the state to restore.
              if (!m_bFullScreen) {
                  m_bWorkBarVisible = m_workBar->isVisibleTo(this) ? 1 : 0;
              }
              ui.SetCheck(m_bWorkBarVisible);
          }}},
        {ID_VIEW_TOOLBAR,
         {[this] { ToggleToolBar(); }, [this](CCmdUI& ui) { ui.SetCheck(m_bToolBarVisible); }}},
        {ID_VIEW_STATUS_BAR,
         {[this] { ToggleStatusBar(); }, [this](CCmdUI& ui) { ui.SetCheck(m_bStatusBarVisible); }}},
        {ID_APP_EXIT, {[this] {
             if (m_pWorkspace->QueryClose()) {
                 close();
             }
         }}},
        {ID_FILE_SAVE_WORKSPACE, {[this] { m_pWorkspace->SaveWorkspace(); }}},
        {ID_FILE_SAVE_WORKSPACE_AS, {[this] { m_pWorkspace->SaveWorkspaceAs(); }}},
        {ID_FILE_OPEN_WORKSPACE, {[this] { m_pWorkspace->OnOpenWorkspace(); }}},
        {ID_FILE_CLOSE_WORKSPACE, {[this] { m_pWorkspace->OnCloseWorkspace(); }}},
        {ID_FILE_OPEN_SETUP, {[this] { m_workBar->findChild<CPartTreeView*>()->LoadSetupFile(); }}},
        {ID_FILE_SAVE_SETUP, {[this] { m_workBar->findChild<CPartTreeView*>()->SaveSetupFile(); }}},
        {ID_WINDOW_CASCADE, {[this] { OnWindowCascade(); }, hasWindows}},
        {ID_WINDOW_TILE_HORZ, {[this] { OnWindowTile(); }, hasWindows}},
        {ID_WINDOW_ARRANGE, {[this] { OnWindowArrange(); }, hasWindows}},
        {ID_FILE_PRINT,
         {[this] { m_workBar->findChild<CPartTreeView*>()->VirtualPanel().PrintLCD(); },
          [this](CCmdUI& ui) { ui.Enable(m_linkControl.HasViews()); }}},
        {ID_FILE_PRINT_SETUP, {[] { OnFilePrintSetup(); }}},
    };
}

// The current window is one of the area's: the list is built only when none is current.
bool CMainFrame::HasChildWindows() const {
    return m_mdiArea->currentSubWindow() != nullptr || !m_mdiArea->subWindowList().isEmpty();
}

// Built anew for each use, because the active child window changes. Its targets come first, so
// they stand ahead of the frame and the application for an id that several handle.
std::vector<ICommandTarget*> CMainFrame::CommandTargets() {
    std::vector<ICommandTarget*> targets = ActiveChildTargets(*m_mdiArea);
    targets.reserve(targets.size() + 2);
    targets.push_back(this);
    if (m_pApplication != nullptr) {
        targets.push_back(m_pApplication);
    }
    return targets;
}

bool CMainFrame::ExecuteCommand(unsigned int id) {
    return RouteCommand(CommandTargets(), id);
}

bool CMainFrame::OnCommand(unsigned int id) {
    const auto found = m_handlers.find(static_cast<int>(id));
    // False means that the frame has no handler for the id, so that another target can be tried.
    if (found == m_handlers.end()) {
        return false;
    }
    found->second.run();
    return true;
}

bool CMainFrame::OnUpdateCommand(unsigned int id, CCmdUI& ui) {
    const auto found = m_handlers.find(static_cast<int>(id));
    if (found == m_handlers.end()) {
        return false;
    }
    if (found->second.update) {
        found->second.update(ui);
    } else {
        ui.Enable();
    }
    return true;
}

void CMainFrame::UpdateCommandStates() {
    // The menu goes first: installing one may create actions, and these have to be registered
    // before the states are updated.
    UpdateMenu();
    m_actionStates.Update(CommandTargets());
}

// Analysis windows ---------------------------------------------------------------------

QMdiSubWindow* CMainFrame::AddChildWindow(std::unique_ptr<QWidget> window) {
    // The MDI area takes over the released widget and wraps it in a sub-window. It is shown before
    // it is placed, so that PlaceInsideArea works on the geometry the area has given it.
    QMdiSubWindow* frame = m_mdiArea->addSubWindow(window.release());
    frame->show();
    PlaceInsideArea(*frame);
    m_mdiArea->setActiveSubWindow(frame);
    return frame;
}

void CMainFrame::PlaceInsideArea(QMdiSubWindow& frame) {
    if (QLayout* frameLayout = layout(); frameLayout != nullptr) {
        // Carries out a pending layout of the main window now; otherwise the viewport could still
        // report an outdated size.
        frameLayout->activate();
    }
    const QRect area = m_mdiArea->viewport()->rect();
    // An empty viewport gives no room to place the window in, and the limits for std::clamp below
    // would be reversed.
    if (area.isEmpty()) {
        return;
    }
    QRect place = frame.geometry();
    // Cutting the size down to the area first keeps the upper limit of each clamp at or above the
    // lower one. In an area 800 wide, a window 300 wide at x 600 is then moved to 500.
    place.setSize(place.size().boundedTo(area.size()));
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
    frame.setGeometry(place);
}

void CMainFrame::ShowRecentFiles(const std::vector<CString>& captions) {
    // Kept so that a menu built later can show the same list.
    m_recentCaptions = captions;
    for (QMenu* menu : m_recentFileMenus) {
        ShowRecentFilesIn(*menu);
    }
}

void CMainFrame::ShowRecentFilesIn(QMenu& menu) {
    const std::vector<CString>& captions = m_recentCaptions;
    // The first entry stays visible even without recent files and then shows its text from the
    // resources.
    QAction* first = Action(ID_FILE_MRU_FILE1);
    first->setText(captions.empty() ? ToQt(m_resources.MenuText(IDR_MAINFRAME, ID_FILE_MRU_FILE1))
                                    : ToQt(captions.front()));
    QAction* previous = first;
    for (std::size_t i = 1; i < captions.size(); ++i) {
        QAction* action = Action(ID_FILE_MRU_FILE1 + static_cast<int>(i));
        // The action may exist already because another menu uses it, so the test is whether this
        // menu holds it. A missing one goes directly behind its predecessor, which keeps the files
        // in order; a null position appends it at the end.
        if (!menu.actions().contains(action)) {
            const QList<QAction*> items = menu.actions();
            const qsizetype next = items.indexOf(previous) + 1;
            menu.insertAction(next < items.size() ? items[next] : nullptr, action);
            action->setStatusTip(first->statusTip());
        }
        action->setText(ToQt(captions[i]));
        action->setVisible(true);
        previous = action;
    }
    // Hides what is left over from a longer list: with two captions it starts at the third id,
    // with none at the second. The loop ends at the first id without an action, which works
    // because these actions are created in unbroken id order.
    for (int id = ID_FILE_MRU_FILE1 + std::max<int>(static_cast<int>(captions.size()), 1);
         m_actions.contains(id); ++id) {
        m_actions[id]->setVisible(false);
    }
}

void CMainFrame::ActivateChildWindow(QWidget* window) {
    // Accepts either a sub-window or a widget inside one and climbs the parents to the enclosing
    // frame. With null, or a widget outside the area, only the main window is activated.
    for (QWidget* widget = window; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget); frame != nullptr) {
            frame->show();
            m_mdiArea->setActiveSubWindow(frame);
            ScrollIntoView(*frame);
            break;
        }
    }
    activateWindow();
}

void CMainFrame::ScrollIntoView(const QMdiSubWindow& frame) {
    const QRect view = m_mdiArea->viewport()->rect();
    // Overhang expects a span no longer than the view, so a larger window is measured by its top
    // left part, which is then what comes into sight.
    const QRect shown(frame.pos(), frame.size().boundedTo(view.size()));
    ScrollBy(*m_mdiArea->horizontalScrollBar(),
             Overhang(shown.left(), shown.right(), view.left(), view.right()));
    ScrollBy(*m_mdiArea->verticalScrollBar(),
             Overhang(shown.top(), shown.bottom(), view.top(), view.bottom()));
}

// Notes that a Ctrl+Tab switch has begun among the MDI windows and scrolls to the chosen window
// once Ctrl is released. It only watches the keys; the area does the switching itself.
void CMainFrame::FollowWindowSwitchKey(const QObject& receiver, const QKeyEvent& key) {
    const auto* widget = qobject_cast<const QWidget*>(&receiver);
    // The filter sits on the application and sees the keys of every object, so those outside the
    // MDI area are dropped here.
    if (widget == nullptr || !m_mdiArea->isAncestorOf(widget)) {
        return;
    }
    const bool press = key.type() == QEvent::KeyPress;
    // Shift turns Tab into Backtab, so both directions of switching set the flag.
    if (press && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
        key.modifiers().testFlag(Qt::ControlModifier)) {
        m_bKeyboardSwitch = true;
    } else if (key.key() == Qt::Key_Escape) {
        m_bKeyboardSwitch = false; // the area drops the window picked
    } else if (!press && key.key() == Qt::Key_Control && m_bKeyboardSwitch) {
        // A key that a widget ignores is passed on to its parents and comes through the filter
        // again; clearing the flag here makes the release count once.
        m_bKeyboardSwitch = false;
        // The area activates the window picked once this release has reached it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The current window is asked for only when the queued call runs, and by then
                // there may be none.
                if (QMdiSubWindow* current = m_mdiArea->currentSubWindow(); current != nullptr) {
                    ScrollIntoView(*current);
                }
            },
            Qt::QueuedConnection);
    }
}

void CMainFrame::ToggleWorkBar() {
    // The flag keeps the user's choice apart from the widget's state, so SetFullScreen can hide
    // the bar and later restore it from the flag. The toolbar and the status bar work the same
    // way.
    m_bWorkBarVisible = m_bWorkBarVisible != 0 ? 0 : 1;
    m_workBar->setVisible(m_bWorkBarVisible != 0);
}

void CMainFrame::ToggleToolBar() {
    m_bToolBarVisible = m_bToolBarVisible != 0 ? 0 : 1;
    m_toolBar->setVisible(m_bToolBarVisible != 0);
}

void CMainFrame::ToggleStatusBar() {
    m_bStatusBarVisible = m_bStatusBarVisible != 0 ? 0 : 1;
    statusBar()->setVisible(m_bStatusBarVisible != 0);
}

void CMainFrame::OnConnect() {
    m_linkControl.OnConnect();
}

void CMainFrame::OnDisconnect() {
    m_linkControl.OnDisconnect();
}

void CMainFrame::OnOptions() {
    COptionsDlg dialog(m_resources, this);
    // The dialog works on copies of the settings, so leaving it by anything but OK changes
    // nothing.
    dialog.m_nInterval = COptionsDlg::IntervalIndex(m_linkControl.GetPollInterval());
    dialog.m_nConnectType = g_nConnectType;
    dialog.m_nIP = g_nLANIP;
    dialog.m_nPort = g_nPort;
    dialog.m_bHardwareCheck = m_bHardwareCheck;
    dialog.m_nLanguage = static_cast<int>(Language());
    // Written with :: because ResourceIds, whose names are opened above, has an IDOK of its own.
    if (dialog.DoModal() != ::IDOK) {
        return;
    }
    // An index outside the table leaves the current polling interval in force.
    if (dialog.m_nInterval >= 0 && dialog.m_nInterval < COptionsDlg::kIntervalCount) {
        m_linkControl.SetPollInterval(COptionsDlg::kIntervalsMs[dialog.m_nInterval]);
    }
    m_bHardwareCheck = dialog.m_bHardwareCheck;
    g_nConnectType = static_cast<unsigned short>(dialog.m_nConnectType);
    // The new language is only written to the ini file below. Language() does not change here, so
    // the message and the open windows keep the present language.
    if (dialog.m_nLanguage != static_cast<int>(Language())) {
        ShowMessage(szLanguageActive[Language()]);
    }
    g_nLANIP = dialog.m_nIP;
    g_nPort = static_cast<unsigned short>(dialog.m_nPort);

    CString value;
    // The interval is read back from the link control, so the file gets the value in force even if
    // the index was rejected above.
    value.Format("%d", m_linkControl.GetPollInterval());
    WriteIniString("Time", "Interval", value, kParamIniName);
    value.Format("%d", m_bHardwareCheck);
    WriteIniString("Startup", "hardwareCheck", value, kParamIniName);
    value.Format("%d", dialog.m_nLanguage);
    WriteIniString("Language", "Language", value, kParamIniName);
}

void CMainFrame::OnHelpTopics() {
    const std::string folder = ProgramFolder();
    // An unknown program folder and a file that cannot be opened end in the same message; with an
    // empty folder no path is tried.
    if (folder.empty() || !OpenHelpFile(CString(folder + "/" + kHelpFileName))) {
        ShowMessage(szFindNoHelp[Language()]);
    }
}

// False enters full screen and true leaves it. Entering overwrites m_rcRestore with the present
// geometry, so it has to be called from the normal state.
void CMainFrame::SetFullScreen(bool bRestore) {
    if (!bRestore) {
        m_rcRestore = geometry();
        // Set before the bars are hidden, so that the update of the control window command does
        // not take the hidden work bar for the user's choice.
        m_bFullScreen = true;
        menuBar()->hide();
        statusBar()->hide();
        m_toolBar->hide();
        m_workBar->hide();
        showFullScreen();
        return;
    }
    m_bFullScreen = false;
    showNormal();
    setGeometry(m_rcRestore);
    menuBar()->show();
    // The bars come back by their flags, so one that the user had switched off stays hidden.
    statusBar()->setVisible(m_bStatusBarVisible != 0);
    m_toolBar->setVisible(m_bToolBarVisible != 0);
    m_workBar->setVisible(m_bWorkBarVisible != 0);
}

// In screen coordinates, just past the right edge: a bar 200 wide that starts at x 10 gives 210.
// GetToolBarBottom does the same for the height.
int CMainFrame::GetWorkBarRight() const {
    return m_workBar->mapToGlobal(QPoint(m_workBar->width(), 0)).x();
}

int CMainFrame::GetToolBarBottom() const {
    return m_toolBar->mapToGlobal(QPoint(0, m_toolBar->height())).y();
}

bool CMainFrame::IsWorkBarVisible() const {
    return m_workBar->isVisibleTo(this);
}

void CMainFrame::ShowMessage(const CString& text) {
    CDialogService::Current().MessageBox(text, CString(), MB_OK);
}

// Timers, icon and messages -----------------------------------------------------------

unsigned int CMainFrame::StartTimer(unsigned int id, int periodMs) {
    // A reference into the map, so a new id starts as null and the timer made below is stored at
    // once. Each id keeps one timer with one connection; a further call only restarts it with the
    // new period.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("timer%1").arg(id));
        connect(timer, &QTimer::timeout, this, [this, id] { m_linkControl.OnTimer(id); });
    }
    timer->start(periodMs);
    return id;
}

void CMainFrame::KillTimer(unsigned int id) {
    if (const auto found = m_timers.find(id); found != m_timers.end()) {
        // The timer is stopped but kept in the map, ready for the next StartTimer with this id.
        found->second->stop();
    }
}

// Every status tick comes here, so the count of incomplete records follows it.
void CMainFrame::ShowLinkState(LinkLamp lamp) {
    // The widgets are touched only when the lamp changes, which keeps frequent calls cheap.
    if (m_shownLamp != lamp) {
        m_shownLamp = lamp;
        const QIcon& icon = lamp == LinkLamp::Answering  ? m_hIconLinked
                            : lamp == LinkLamp::NoAnswer ? m_hIconNoAnswer
                                                         : m_hIconUnlinked;
        if (m_pLinkIcon != nullptr) {
            m_pLinkIcon->setPixmap(icon.pixmap(kIconSize));
        }
        // Only the NoAnswer state has a text; the other states clear the pane.
        m_pLinkStatePane->setText(
            lamp == LinkLamp::NoAnswer ? QString::fromUtf8(kNoAnswerText[Language()]) : QString());
    }
    const std::uint64_t incomplete = m_linkControl.Link().Replies().IncompleteRecordCount();
    if (incomplete != m_nShownIncomplete) {
        m_nShownIncomplete = incomplete;
        m_pIncompletePane->setText(QString::fromUtf8(kIncompleteRecordsLabel[Language()]) +
                                   QString::number(incomplete));
    }
}

bool CMainFrame::event(QEvent* event) {
    // DispatchWindowMessage gets each event first, and QMainWindow sees only those for which it
    // returns false.
    return DispatchWindowMessage(event) || QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The cast relies on the type test above, since Qt delivers these two types as QKeyEvent.
        // The key is not consumed here and goes on to its receiver.
        FollowWindowSwitchKey(*watched, static_cast<const QKeyEvent&>(*event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t) {
    if (message == WM_COMMAND) {
        // A command that arrives as a message takes the same route as one from a menu, so the
        // active child window gets its chance too.
        ExecuteCommand(static_cast<unsigned int>(wParam));
    } else if (message == WM_LINK_FAILURE) {
        // Any failure code other than LINK_FAILURE_MEMORY shows the text about checking the
        // connection.
        ShowMessage(wParam == LINK_FAILURE_MEMORY ? g_strMemoryErr[Language()]
                                                  : CString(szCheckConnect[Language()]));
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The user closing the window is asked about the workspace; the Exit command has asked
    // already, and the application's own close at exit does not ask.
    if (event->spontaneous() && !m_pWorkspace->QueryClose()) {
        event->ignore();
        return;
    }
    // Comes after the question, so a close that the user cancels leaves the link running. An
    // attempt to connect that is still under way is ended as well.
    if (g_bRunThreadR != 0 || m_linkControl.IsConnecting()) {
        m_linkControl.OnDisconnect();
    }
    if (g_bPreview == 0) {
        CarrowelParam.TableClear();
    }
    // Stops the idle updates for a window that is about to go.
    CIdleTick::Leave(*this);
    event->accept();
}
