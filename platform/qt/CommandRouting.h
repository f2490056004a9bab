// The walk of a command, or of its state request, along a chain of command targets (see
// ICommandTarget), and the first links of that chain: the active window of an MDI area.
// User-interface thread only.
#pragma once

#include "platform/qt/ICommandTarget.h"

#include <vector>

class CCmdUI;
class QMdiArea;

// The targets of the area's current subwindow, in the order they are asked: the
// subwindow's widget (the view), then the subwindow itself (the frame), each only when it
// is an ICommandTarget. Empty when no subwindow is current.
std::vector<ICommandTarget*> ActiveChildTargets(const QMdiArea& area);

// Offers the command to each target in turn; true when one handled it.
bool RouteCommand(const std::vector<ICommandTarget*>& targets, unsigned int id);

// Asks each target in turn for the state of command id; true when one set it in ui.
bool RouteUpdateCommand(const std::vector<ICommandTarget*>& targets, unsigned int id, CCmdUI& ui);
