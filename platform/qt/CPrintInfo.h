// CPrintInfo: the state of one print job or preview that the printing steps share: the
// page range, the page being printed, the area to draw in and whether the job is a
// preview. User-interface thread only.
#pragma once

#include "platform/CRect.h"

struct CPrintInfo {
    // Pages are 1-based. A job prints one page unless its beginning sets another last page.
    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }

    int m_nCurPage = 1;              // the page being printed, 1-based
    bool m_bPreview = false;         // the job draws a print preview
    bool m_bContinuePrinting = true; // cleared by a printing step to end the job early
    CRect m_rectDraw;                // the page's printable area, device units

private:
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
};
