#include "platform/qt/CActionStates.h"

#include "platform/qt/CCmdUI.h"
#include "platform/qt/CommandRouting.h"

#include <QAction>

void CActionStates::Add(int id, QAction& action) {
    m_entries.push_back({static_cast<unsigned int>(id), &action, Known::No, action.isCheckable()});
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
            if (!entry.checkable) {
                entry.action->setCheckable(true);
                entry.checkable = true;
            }
            if (entry.action->isChecked() != ui.IsChecked()) {
                entry.action->setChecked(ui.IsChecked());
            }
        }
    }
}
