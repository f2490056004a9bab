// CMainFrame: the program's one top-level window, titled "Sorvalis": the menu, the
// toolbar with the link-status icon, the status bar, the left work bar and the area of
// the analysis windows. Commands arrive by id (one QAction per id) and go, as does the
// state request of each at idle time, to the active analysis window's view, then to its
// frame, then to the frame's own handlers, then to the application (see ICommandTarget);
// the idle tick (CIdleTick) refreshes the enable and check states, with the targets worked
// out once per refresh, and a command nobody answers is disabled. The connection,
// the polls and the view registry are CLinkControl's; the frame lends it its timers and
// its link icon (ITimerHost) and shows the failures that the link's threads post. The
// workspace commands and the workspace question on closing are CWorkspaceFile's: closing
// the window, or Exit, asks first; the application's own close at exit does not. Closing
// then disconnects and, unless a print preview is open, clears the translation tables.
//
// Menus: while an analysis window is current, the menu bar holds the menu of its kind
// (the menu resource of the window's template, CChildFrame::m_nTemplateId); with no
// analysis window open, the main menu 128. A popup holding the Window commands (cascade,
// tile, arrange icons) lists the open analysis windows below them when it opens, the
// current one checked; choosing one activates it and scrolls the area to it. The area's
// own keys switch windows too: while Ctrl is held, Tab and Shift+Tab pick the next or
// previous window (a quick Ctrl+Tab the one active before) and releasing Ctrl activates
// it; the area then scrolls to it as the list does. A click activates the window clicked
// and scrolls nothing: what was clicked is in view. Every File menu with the recent-file
// item shows the recent files. The command states are refreshed when another window
// becomes current and when a popup opens, besides the idle tick.
//
// The work bar's one tab holds the parameter tree, which owns the settings model whose
// command channel sends every command of the link; the tree is destroyed before the
// link control it hands the model to.
//
// Threads: the user-interface thread only; the link's worker threads reach the frame
// through messages posted to its handle (g_hMainWnd). A message posted after the frame is
// destroyed is dropped.
#pragma once

#include "app/CWorkspaceFile.h"
#include "framework/control/CLinkControl.h"
#include "framework/control/ITimerHost.h"
#include "framework/frame/IMainFrameHost.h"
#include "platform/CString.h"
#include "platform/qt/CActionStates.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/ICommandTarget.h"

#include <QIcon>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CCmdUI;
class CResourceLibrary;
class QAction;
class QCloseEvent;
class QDockWidget;
class QEvent;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow,
                   public CMessageWindow,
                   public ITimerHost,
                   public ICommandTarget,
                   public IMainFrameHost {
    Q_OBJECT

public:
    // resources: the run's texts, kept by reference (they outlive the frame);
    // pollInterval: the data-poll period from Param.ini, ms; hardwareCheck: nonzero
    // connects in ConnectAtStart; application: the last target of every command, or null; it
    // must outlive the frame.
    CMainFrame(const CResourceLibrary& resources, int pollInterval, int hardwareCheck,
               ICommandTarget* application = nullptr);
    // The analysis windows are destroyed first, while the view registry they leave
    // still exists.
    ~CMainFrame() override;

    // Connects when m_bHardwareCheck asks for it and the link is down; the application
    // calls it once the frame is shown, so that a failure shows over the program.
    void ConnectAtStart();

    CLinkControl& LinkControl() { return m_linkControl; }
    // The workspace file (commands 32866 to 32869 and the question on closing).
    CWorkspaceFile& Workspace() { return *m_pWorkspace; }

    // Offers the command to the active view, its frame, this frame and the application,
    // in that order; true when one of them handled it.
    bool ExecuteCommand(unsigned int id) override;
    // ICommandTarget: the frame's own handlers only.
    bool OnCommand(unsigned int id) override;
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override;

    // Puts window into the area of the analysis windows, shows and activates it; the
    // window lies wholly inside the area (made smaller where the area is smaller).
    QMdiSubWindow* AddChildWindow(std::unique_ptr<QWidget> window);
    // Shows and activates the analysis window that holds window, and the frame itself, and
    // scrolls the area by the least that shows the window whole or, when it is larger than
    // the area, as much of it as fits from its top-left corner. The Window menu's list and
    // opening a file that is open already choose a window through here.
    void ActivateChildWindow(QWidget* window);
    // Shows the recent files at commands 57616 and on, one caption each (as "&1 name");
    // no captions show the item 57616 with its own text ("Recent File"). Whether an item
    // is enabled is its command's state, asked at idle time as for any command.
    void ShowRecentFiles(const std::vector<CString>& captions);
    // The area of the analysis windows.
    QMdiArea& MdiArea() override { return *m_mdiArea; }

    // The menu id whose popups the menu bar holds now.
    int CurrentMenuId() const { return m_nMenuId; }
    // Commands 57649 to 57651: the analysis windows overlapping, side by side, and the
    // minimised ones in rows along the bottom of the area. Cascade and Tile arrange the
    // windows inside the area and never resize the main window; a window whose minimum
    // size does not fit lies partly beyond the area, reached through its scroll bars.
    // Cascade gives every window not minimised one size (two thirds of the area, or the
    // largest minimum size when that is larger) and, from the top left of the area scrolled
    // to its start, places them back to front, each a title bar's height below and right of
    // the one behind it: the stacking stays, the active window in front, and every title bar
    // shows. Where the windows do not fit, the area scrolls to them rather than the run
    // starting again at the top left, as the system's own cascade does: that restart put
    // every window at one corner when one window and a step did not fit.
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowArrange();

    // Commands 32806, 32807, 32825 and 32865.
    void OnConnect();
    void OnDisconnect();
    void OnOptions();
    void OnHelpTopics();
    // false enters full screen (no caption, menu or bars); true leaves it and shows each
    // bar as the user last left it.
    void SetFullScreen(bool bRestore) override;

    // IMainFrameHost: the bars' places and the work bar's state for the analysis windows.
    int GetWorkBarRight() const override;
    int GetToolBarBottom() const override;
    bool IsWorkBarVisible() const override;
    void SetWorkBarVisibleFlag(int visible) override { m_bWorkBarVisible = visible; }
    void CheckViewsLeft() override { m_linkControl.CheckViewsLeft(); }

    // ITimerHost: the timers are QTimers named "timer<id>", children of the frame.
    unsigned int StartTimer(unsigned int id, int periodMs) override;
    void KillTimer(unsigned int id) override;
    // The lamp: red unlinked, amber while the instrument does not answer (the status bar
    // then says so), green while it answers. Widgets change only when the state does.
    void ShowLinkState(LinkLamp lamp) override;

    // Connect at start-up; written by the Options dialog, read by the next start.
    int m_bHardwareCheck;

protected:
    bool event(QEvent* event) override;
    // Watches the application's key events for the area's window switching.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;

private:
    QAction* Action(int id);
    // The popups of menu menuId, made on first use; empty when there is no such layout.
    const std::vector<QMenu*>& Menu(int menuId);
    // Puts the popups of menu menuId into the menu bar unless they are there already.
    void InstallMenu(int menuId);
    // The menu of the current analysis window's kind, or the main menu when none is open.
    void UpdateMenu();
    void ShowRecentFilesIn(QMenu& menu);
    void PlaceInsideArea(QMdiSubWindow& frame);
    void ScrollIntoView(const QMdiSubWindow& frame);
    // Notes Ctrl+Tab and Ctrl+Shift+Tab sent to a widget of the area and, when Ctrl is
    // released after one, scrolls to the window the area activates then.
    void FollowWindowSwitchKey(const QObject& receiver, const QKeyEvent& key);
    // Replaces the window list at the end of menu with the open analysis windows.
    void FillWindowList(QMenu& menu);
    void CreateToolBar();
    void CreateStatusBar();
    void CreateWorkBar();
    void AssignShortcuts();
    void InstallHandlers();

    std::vector<ICommandTarget*> CommandTargets();
    // Works the targets out once and asks them the state of every action.
    void UpdateCommandStates();
    // True when the area holds an analysis window.
    bool HasChildWindows() const;
    void ToggleWorkBar();
    void ToggleToolBar();
    void ToggleStatusBar();
    void ShowMessage(const CString& text);

    const CResourceLibrary& m_resources;
    std::map<unsigned int, QTimer*> m_timers; // by id; children of the frame
    CLinkControl m_linkControl{*this};
    std::unique_ptr<CWorkspaceFile> m_pWorkspace; // made once the work bar exists

    // The frame's own handler of one command and of its state.
    struct CommandHandler {
        std::function<void()> run;
        std::function<void(CCmdUI&)> update{}; // empty: the command is always enabled
    };

    std::map<int, QAction*> m_actions; // by command id
    CActionStates m_actionStates;      // the same actions, refreshed by the idle tick
    std::unordered_map<int, CommandHandler> m_handlers; // by command id
    ICommandTarget* m_pApplication;                     // last target of every command, or null

    std::map<int, std::vector<QMenu*>> m_menus; // popups by menu id, children of the frame
    int m_nMenuId = 0;                          // menu in the menu bar; 0 before the first
    QPointer<QMdiSubWindow> m_pMenuWindow;      // the current window UpdateMenu last saw
    std::vector<QMenu*> m_recentFileMenus;      // the popups holding command 57616
    std::vector<CString> m_recentCaptions;      // as ShowRecentFiles got them
    QToolBar* m_toolBar = nullptr;
    QDockWidget* m_workBar = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QLabel* m_pLinkIcon = nullptr;
    QLabel* m_pIncompletePane = nullptr; // status pane: incomplete records of the link
    QLabel* m_pLinkStatePane = nullptr;  // status pane: says when the instrument is silent
    QIcon m_hIconLinked;
    QIcon m_hIconUnlinked;
    QIcon m_hIconNoAnswer;
    std::optional<LinkLamp> m_shownLamp;             // lamp shown; none before the first
    std::optional<std::uint64_t> m_nShownIncomplete; // count shown; none before the first

    int m_bWorkBarVisible = 1;
    int m_bToolBarVisible = 1;
    int m_bStatusBarVisible = 1;
    bool m_bFullScreen = false;
    bool m_bKeyboardSwitch = false; // Ctrl+Tab or Ctrl+Shift+Tab pressed since Ctrl went down
    QRect m_rcRestore;              // window rectangle before full screen
};

// The program's main frame while it exists; set by its constructor.
extern CMainFrame* g_pMainFrame;
