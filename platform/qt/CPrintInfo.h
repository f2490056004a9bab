// CPrintInfo: the state of one print job or preview that the printing steps share: the
// page range, the pages the print dialog chose, the page being printed, the area to draw in
// and whether the job is a preview. User-interface thread only.
#pragma once

#include "platform/CRect.h"

#include <algorithm>

struct CPrintInfo {
    // Pages are 1-based. A job prints one page unless its beginning sets another last page.
    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }

    // The pages from and to that the print dialog chose (1-based); a job for which none
    // were chosen prints every page.
    void SetFromToPage(int from, int to) {
        m_nFromPage = from;
        m_nToPage = to;
    }
    bool HasPageRange() const { return m_nFromPage > 0 && m_nToPage > 0; }
    // The first and the last page the job prints: the chosen ones held inside the min and
    // max pages (a range beyond the last page prints the last page), else the min and max
    // pages.
    int GetFromPage() const { return HasPageRange() ? HeldInside(m_nFromPage) : m_nMinPage; }
    int GetToPage() const { return HasPageRange() ? HeldInside(m_nToPage) : m_nMaxPage; }

    int m_nCurPage = 1;              // the page being printed, 1-based
    bool m_bPreview = false;         // the job draws a print preview
    bool m_bContinuePrinting = true; // cleared by a printing step to end the job early
    CRect m_rectDraw;                // the page's printable area, device units

private:
    int HeldInside(int page) const {
        return std::clamp(page, m_nMinPage, std::max(m_nMinPage, m_nMaxPage));
    }

    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    int m_nFromPage = 0; // 0: none chosen
    int m_nToPage = 0;
};
