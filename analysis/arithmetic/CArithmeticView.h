// CArithmeticView: the arithmetic window's view in the analysis-window frame. It hosts the
// arithmetic dialog (panes, axes, setup lists) in a frame at (10, 10); while live it copies
// each new record into the dialog, which recomputes and redraws. Its file (.mth) and its
// workspace record (tag 5) are CMthRecord; it prints one page of its own (no common
// header), in black and white until the print toggle asks for colour.
//
// Each new record is copied at once; the output is computed and both panes drawn when
// the window shows, or when a save or a print reads it (CAnalysisView).
//
// Threads: the user-interface thread, except what CAnalysisView lets the receive thread
// call under g_csLock (SampleCount, SetRecordLength), which read only what changes under
// g_csLock.
#pragma once

#include "analysis/arithmetic/CArithmeticPrinter.h"
#include "analysis/arithmetic/CMthRecord.h"
#include "analysis/frame/CAnalysisView.h"

class CArithmeticDlg;
class QFrame;

class CArithmeticView : public CAnalysisView {
public:
    CArithmeticView(CChildFrame& frame, const AnalysisContext& context);
    ~CArithmeticView() override;

    CArithmeticDlg& Dialog() const { return *m_pDlg; }
    // Shows a record read from a .mth file or a workspace, and moves the frame to its place.
    void ApplyRecord(const CMthRecord& record);

    int SampleCount() const override;
    void SetRecordLength(int) override {}

    int PrintPageCount(CDC& dc) override;
    bool OwnsPrintedPage() const override { return true; }
    void DrawPrintPage(CDC& dc, const CPrintInfo& info) override;

protected:
    int HeldCapacity() const override;
    void SizeBuffers(int len) override;
    void CopyNewRecord() override;
    bool ShowCopiedRecord() override;
    void StoreRecord(CArchive& ar) override;

private:
    QFrame* m_pTab;
    CArithmeticDlg* m_pDlg;
    CArithmeticPrinter m_printer;
};
