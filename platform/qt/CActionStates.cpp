/*
 * Each tick sends a fresh CCmdUI per entry through the targets, compares the answer with the
 * cached state and calls the action only on a difference.
 */
#include "platform/qt/CActionStates.h"

#include "platform/qt/CCmdUI.h"
#include "platform/qt/CommandRouting.h"

#include <QAction>

// The toggle handlers capture this, so a later toggle would write into freed memory if they stayed
// connected.
CActionStates::~CActionStates() {
    for (const Entry& entry : m_entries) {
        QObject::disconnect(entry.toggles);
    }
}

void CActionStates::Add(int id, QAction& action) {
    // The handler keeps an index, since a pointer to the entry would dangle once push_back
    // reallocates.
    const std::size_t index = m_entries.size();
    m_entries.push_back({static_cast<unsigned int>(id),
                         &action,
                         Known::No,
                         action.isCheckable(),
                         action.isChecked(),
                         {}});
    m_entries.back().toggles =
        QObject::connect(&action, &QAction::toggled,
                         [this, index](bool checked) { m_entries[index].checked = checked; });
}

void CActionStates::Update(const std::vector<ICommandTarget*>& targets) {
    for (Entry& entry : m_entries) {
        CCmdUI ui(entry.id);
        const bool answered = RouteUpdateCommand(targets, entry.id, ui);
        const Known enabled = answered && ui.IsEnabled() ? Known::Enabled : Known::Disabled;
        if (entry.enabled != enabled) {
            entry.action->setEnabled(enabled == Known::Enabled);
            entry.enabled = enabled;
        }
        if (answered && ui.IsCheckSet()) {
            // Checkable comes first, because Qt emits no toggled signal for a plain action.
            if (!entry.checkable) {
                entry.action->setCheckable(true);
                entry.checkable = true;
            }
            if (entry.checked != ui.IsChecked()) {
                // The toggled handler updates entry.checked during this call.
                entry.action->setChecked(ui.IsChecked());
            }
        }
    }
}
