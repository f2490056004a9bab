// ILinkHost: the main frame's services that the instrument link calls. The receive
// thread calls them while it holds g_csLock; they must not wait for the user-interface
// thread.
#pragma once

class ILinkView;

class ILinkHost {
public:
    virtual ~ILinkHost() = default;

    // Pushes the length of the arriving record (samples) into the live views.
    virtual void UpdateViewsValue(int n) = 0;
    // Empties the command channel's send queue (under its queue lock).
    virtual void ClearCommandQueue() = 0;
    // The view registry, in registration order.
    virtual int GetViewCount() const = 0;
    // The view at index, or null outside 0..GetViewCount() - 1.
    virtual ILinkView* GetViewAt(int index) const = 0;
};
