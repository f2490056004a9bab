/*
 * Saves and restores the windows of one analysis kind through the view and the kind's own record
 * type.
 */
#include "app/CAnalysisWorkspaceRecord.h"

#include "analysis/frame/AnalysisWindow.h"
#include "analysis/frame/CAnalysisView.h"

bool CAnalysisWorkspaceRecord::Holds(IAnalysisView& view) const {
    const auto* analysis = dynamic_cast<const CAnalysisView*>(&view);
    return analysis != nullptr && &analysis->GetKind() == &m_kind;
}

void CAnalysisWorkspaceRecord::Store(IAnalysisView& view, CArchive& ar) {
    // The reference cast throws std::bad_cast for another view type, so Holds must have accepted
    // the view first.
    dynamic_cast<CAnalysisView&>(view).Store(ar);
}

IWorkspaceRecord::PendingWindow CAnalysisWorkspaceRecord::Load(CArchive& ar) {
    std::shared_ptr<IAnalysisRecord> record = m_kind.makeRecord();
    record->Load(ar);
    // The function captures this, so the workspace record has to outlive it; the loaded data is
    // kept alive by the shared pointer.
    return [this, record](const CString& title) {
        return CreateRestoredAnalysisWindow(m_kind, m_context, title, *record);
    };
}
