// CBusFile: the bus window's record as the analysis-window frame reads it: the whole .bus
// stream (CBusFileRecord) read and checked first, then shown by a window.
//
// User-interface thread only.
#pragma once

#include "analysis/frame/AnalysisKind.h"
#include "bus/CBusFileRecord.h"

class CBusFile : public IAnalysisRecord {
public:
    void Load(CArchive& ar) override { m_record.Load(ar); }
    // view is a CAnalyse_BusView.
    void ApplyTo(CAnalysisView& view) override;

    CBusFileRecord m_record;
};
