// The walk of a command, or of its state request, along a chain of command targets (see
// ICommandTarget), and the first links of that chain: the active window of an MDI area.
// User-interface thread only.
#pragma once

#include "platform/qt/ICommandTarget.h"

#include <vector>

class CCmdUI;
class QMdiArea;
class QWidget;

// A subwindow whose widget() is not its view (it puts bars around the view) names the view.
class IChildFrame {
public:
    virtual ~IChildFrame() = default;

    // The frame's view, or null.
    virtual QWidget* GetActiveView() const = 0;
};

// The targets of the area's current subwindow, in the order they are asked: its view (the
// subwindow's widget, or what an IChildFrame names), then the subwindow itself (the
// frame), each only when it is an ICommandTarget. Empty when no subwindow is current.
std::vector<ICommandTarget*> ActiveChildTargets(const QMdiArea& area);

// Offers the command to each target in turn; true when one handled it.
bool RouteCommand(const std::vector<ICommandTarget*>& targets, unsigned int id);

// Asks each target in turn for the state of command id; true when one set it in ui.
bool RouteUpdateCommand(const std::vector<ICommandTarget*>& targets, unsigned int id, CCmdUI& ui);
