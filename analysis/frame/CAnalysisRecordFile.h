// CAnalysisRecordFile: a kind's record as the analysis-window frame reads it, for kinds
// whose record is a plain object (Record, with Load(CArchive&)) that their view (View, with
// ApplyRecord(const Record&)) shows: the whole payload read and checked first, then shown
// by a window.
//
// User-interface thread only.
#pragma once

#include "analysis/frame/AnalysisKind.h"

template <class Record, class View> class CAnalysisRecordFile : public IAnalysisRecord {
public:
    void Load(CArchive& ar) override { m_record.Load(ar); }
    // view is a View.
    void ApplyTo(CAnalysisView& view) override { static_cast<View&>(view).ApplyRecord(m_record); }

    Record m_record;
};
