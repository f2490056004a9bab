// IMainFrameHost: what an analysis window's frame needs of the main frame: the command
// routing, the area of the analysis windows, the places of the work bar and the toolbar,
// full screen and the view registry's check. CMainFrame implements it; the frame gets it
// at construction. User-interface thread only.
#pragma once

class QMdiArea;

class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;

    // Offers the command to the active analysis window's view and frame, then to the main
    // frame and the application; true when one of them handled it.
    virtual bool ExecuteCommand(unsigned int id) = 0;
    // The area that holds the analysis windows.
    virtual QMdiArea& MdiArea() = 0;
    // Right edge of the work bar and bottom edge of the toolbar, in screen coordinates
    // (pixels; the edge lies just outside the bar).
    virtual int GetWorkBarRight() const = 0;
    virtual int GetToolBarBottom() const = 0;
    // Whether the work bar is shown now.
    virtual bool IsWorkBarVisible() const = 0;
    // The work bar's state that leaving full screen restores (0 hidden, 1 shown); the bar
    // itself is neither shown nor hidden here.
    virtual void SetWorkBarVisibleFlag(int visible) = 0;
    // false enters full screen, true leaves it.
    virtual void SetFullScreen(bool bRestore) = 0;
    // Forgets that views were registered when none is left; called after an analysis
    // window has gone.
    virtual void CheckViewsLeft() = 0;
};
