// ICommandTarget: an object that handles commands by id and answers their idle-time state.
// The main frame offers each command, and each state request, to the active analysis
// window's view, then to that window's frame, then to itself, then to the application;
// the first target that answers true ends the walk. A command no target answers is shown
// disabled, so a target that handles an id answers its state request too (at least with
// CCmdUI::Enable()). User-interface thread only.
#pragma once

class CCmdUI;

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;

    // Runs the command id; true when this target handled it.
    virtual bool OnCommand(unsigned int id) = 0;
    // Sets the state of command id in ui; true when this target set it.
    virtual bool OnUpdateCommand(unsigned int id, CCmdUI& ui) = 0;
};
