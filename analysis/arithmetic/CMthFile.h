// CMthFile: the arithmetic window's record as the analysis-window frame reads it: the whole
// .mth payload (CMthRecord) read and checked first, then shown by a window.
//
// User-interface thread only.
#pragma once

#include "analysis/arithmetic/CMthRecord.h"
#include "analysis/frame/AnalysisKind.h"

class CMthFile : public IAnalysisRecord {
public:
    void Load(CArchive& ar) override { m_record.Load(ar); }
    // view is a CArithmeticView.
    void ApplyTo(CAnalysisView& view) override;

    CMthRecord m_record;
};
