// The arithmetic window as a kind of analysis window (title "Arith_n", .mth files,
// WM_ARITH_NEWDATA, workspace tag 5, context menu 309).
#pragma once

#include "analysis/frame/AnalysisKind.h"

extern const AnalysisKind kArithmeticKind;
