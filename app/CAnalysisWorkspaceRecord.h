// CAnalysisWorkspaceRecord: the entry of one analysis-window kind (measurement, tabular
// data, power spectrum, arithmetic, bus analysis) in a workspace file: the kind's tag, its
// title prefix, its registered views and their records - the kind's data file payload,
// written by the view and read into the kind's IAnalysisRecord before any window is made.
// User-interface thread only.
#pragma once

#include "analysis/frame/AnalysisKind.h"
#include "app/IWorkspaceRecord.h"

class CAnalysisWorkspaceRecord : public IWorkspaceRecord {
public:
    // kind: constant; the context's objects must outlive the windows made.
    CAnalysisWorkspaceRecord(const AnalysisKind& kind, const AnalysisContext& context)
        : m_kind(kind), m_context(context) {}

    std::int32_t Tag() const override { return m_kind.workspaceTag; }
    CString TitlePrefix() const override { return m_kind.titlePrefix; }
    bool Holds(IAnalysisView& view) const override;
    void Store(IAnalysisView& view, CArchive& ar) override;
    PendingWindow Load(CArchive& ar) override;

private:
    const AnalysisKind& m_kind;
    AnalysisContext m_context;
};
