/*
 * Saves sheet views to a workspace archive and restores them in two steps: Load reads the data,
 * and the function it returns makes the window later.
 */
#include "app/CSheetWorkspaceRecord.h"

#include "display/CWfmFile.h"
#include "display/CYTSheetView.h"

CSheetWorkspaceRecord::CSheetWorkspaceRecord(const CResourceLibrary& resources, CLinkControl& views,
                                             IMainFrameHost* host)
    : m_resources(resources), m_views(views), m_pHost(host) {}

bool CSheetWorkspaceRecord::Holds(IAnalysisView& view) const {
    return dynamic_cast<CYTSheetView*>(&view) != nullptr;
}

void CSheetWorkspaceRecord::Store(IAnalysisView& view, CArchive& ar) {
    // Call only when Holds is true; another view type throws std::bad_cast.
    dynamic_cast<CYTSheetView&>(view).SerializeState(ar);
}

IWorkspaceRecord::PendingWindow CSheetWorkspaceRecord::Load(CArchive& ar) {
    auto record = std::make_shared<CWfmFile>();
    record->Load(ar);
    // The function shares ownership of the record but needs this object alive.
    return [this, record](const CString& title) {
        return record->CreateWindow(m_resources, m_views, m_pHost, title);
    };
}
