// The power-spectrum window kind of the analysis-window frame ("Power_%d", .psm, tag 4).
#pragma once

#include "analysis/frame/AnalysisKind.h"

extern const AnalysisKind kPowerSpectrumKind;
