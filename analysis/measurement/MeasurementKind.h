// The measurement window's kind: "WaveformMeasurement", titles "Measure_%d", .mes files,
// WM_MEASURE_NEWDATA, workspace tag 2, context menu 103. Constant data.
#pragma once

#include "analysis/frame/AnalysisKind.h"

extern const AnalysisKind kMeasurementKind;
