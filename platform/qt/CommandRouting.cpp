/*
 * Collects command targets from the current MDI subwindow by dynamic_cast and walks target lists
 * until one answers true. The lists hold plain pointers and own nothing, so a list must not be
 * used after one of its windows is destroyed.
 */
#include "platform/qt/CommandRouting.h"

#include "platform/qt/CCmdUI.h"

#include <QMdiArea>
#include <QMdiSubWindow>

std::vector<ICommandTarget*> ActiveChildTargets(const QMdiArea& area) {
    std::vector<ICommandTarget*> targets;
    QMdiSubWindow* frame = area.currentSubWindow();
    if (frame == nullptr) {
        return targets;
    }
    targets.reserve(2);
    QWidget* widget = frame->widget();
    if (const auto* childFrame = dynamic_cast<const IChildFrame*>(frame); childFrame != nullptr) {
        // The view may be null here; the cast below then gives null too, and only the frame can
        // still be added.
        widget = childFrame->GetActiveView();
    }
    if (auto* view = dynamic_cast<ICommandTarget*>(widget); view != nullptr) {
        targets.push_back(view);
    }
    if (auto* target = dynamic_cast<ICommandTarget*>(frame); target != nullptr) {
        targets.push_back(target);
    }
    return targets;
}

bool RouteCommand(const std::vector<ICommandTarget*>& targets, unsigned int id) {
    for (ICommandTarget* target : targets) {
        if (target->OnCommand(id)) {
            // Returns without touching the target or the list again, since a handled command may
            // have closed the window.
            return true;
        }
    }
    return false;
}

bool RouteUpdateCommand(const std::vector<ICommandTarget*>& targets, unsigned int id, CCmdUI& ui) {
    for (ICommandTarget* target : targets) {
        if (target->OnUpdateCommand(id, ui)) {
            return true;
        }
    }
    return false;
}
