// CPowerSpectrumView: the power-spectrum window's view in the analysis-window frame. It
// holds the power-spectrum panel in a frame at (10, 10) of a form that scrolls when the
// window is smaller; while live each new record goes to the panel after the progress
// display (a window that does not show keeps the newest copy until it shows, CAnalysisView).
// Its file (.psm) and its workspace record (tag 4) are CPsmRecord. It prints the panel's
// page under the common page header, tiled over as many pages across and down as the page
// needs at the printer's resolution; each page shows its own tile.
//
// Threads: the user-interface thread, except what CAnalysisView lets the receive thread
// call under g_csLock (SampleCount, SetRecordLength), which read only atomics.
#pragma once

#include "analysis/frame/CAnalysisView.h"
#include "analysis/spectrum/CPsmRecord.h"

class CPowerSpectrumPanelDlg;
class QFrame;
class QScrollArea;

class CPowerSpectrumView : public CAnalysisView {
public:
    CPowerSpectrumView(CChildFrame& frame, const AnalysisContext& context);
    ~CPowerSpectrumView() override;

    CPowerSpectrumPanelDlg& Panel() const { return *m_pPanel; }
    // Shows a record read from a .psm file or a workspace, and moves the frame to its place.
    void ApplyRecord(const CPsmRecord& record);

    int SampleCount() const override;
    void SetRecordLength(int) override {}

    // Pages across and down of the job that begins: the printed page enlarged by a fifth
    // at the printer's resolution over the printable area, plus one, each way.
    int PrintPageCount(CDC& dc) override;
    void DrawPrintPage(CDC& dc, const CPrintInfo& info) override;
    int PagesAcross() const { return m_nColumns; }
    int PagesDown() const { return m_nRows; }

protected:
    int HeldCapacity() const override;
    void SizeBuffers(int len) override;
    void CopyNewRecord() override;
    bool ShowCopiedRecord() override;
    void StoreRecord(CArchive& ar) override;

private:
    QScrollArea* m_pScroll; // the form: the frame with the panel
    QFrame* m_pTab;
    CPowerSpectrumPanelDlg* m_pPanel;
    int m_nColumns = 1; // pages across of the job that runs
    int m_nRows = 1;    // pages down
};
