// The tabular data window's kind: "WaveformTabular", titles "Data_%d", .dat files,
// WM_TABULAR_NEWDATA, workspace tag 3, context menu 104. Constant data.
#pragma once

#include "analysis/frame/AnalysisKind.h"

extern const AnalysisKind kTabularKind;
