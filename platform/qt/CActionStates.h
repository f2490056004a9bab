// CActionStates: the actions of one window whose enable and check states the idle tick
// keeps up to date, each with the enable state it was last given, side by side in one
// list, so that a tick that changes nothing asks the targets but touches no action. An
// action takes the state the first answering target sets: enabled or not, and a check
// mark, which makes it checkable; one that no target answers is disabled. Each check mark
// is kept in the list too and follows every toggle of the action (Qt toggles a checkable
// action when it is triggered), so a tick reads no action's state; whether an action is
// checkable is kept in the list, which alone makes actions checkable.
//
// User-interface thread only. The actions are not owned and must outlive the list; the
// list stops following them when it goes.
#pragma once

#include "platform/qt/ICommandTarget.h"

#include <QMetaObject>

#include <vector>

class QAction;

class CActionStates {
public:
    CActionStates() = default;
    ~CActionStates();
    CActionStates(const CActionStates&) = delete;
    CActionStates& operator=(const CActionStates&) = delete;

    // Adds the action of command id.
    void Add(int id, QAction& action);
    // Asks the targets for the state of every action and gives each its state.
    void Update(const std::vector<ICommandTarget*>& targets);

private:
    enum class Known { No, Enabled, Disabled };
    struct Entry {
        unsigned int id;
        QAction* action;
        Known enabled;
        bool checkable; // as the action is
        bool checked;   // as the action is
        QMetaObject::Connection toggles;
    };

    std::vector<Entry> m_entries;
};
