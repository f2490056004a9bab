// CSheetWorkspaceRecord: the waveform sheet's entry in a workspace file: tag 1, titles
// "Wave_%d", its views the registered CYTSheetViews, its record the sheet's .wfm record
// (CWfmFile). User-interface thread only.
#pragma once

#include "app/IWorkspaceRecord.h"

class CLinkControl;
class CResourceLibrary;
class IMainFrameHost;

class CSheetWorkspaceRecord : public IWorkspaceRecord {
public:
    static constexpr std::int32_t kTag = 1;

    // What a restored sheet's window needs: the run's texts, the view registry and the
    // main frame (or null); all must outlive the windows made.
    CSheetWorkspaceRecord(const CResourceLibrary& resources, CLinkControl& views,
                          IMainFrameHost* host);

    std::int32_t Tag() const override { return kTag; }
    CString TitlePrefix() const override { return "Wave_"; }
    bool Holds(IAnalysisView& view) const override;
    void Store(IAnalysisView& view, CArchive& ar) override;
    PendingWindow Load(CArchive& ar) override;

private:
    const CResourceLibrary& m_resources;
    CLinkControl& m_views;
    IMainFrameHost* m_pHost;
};
