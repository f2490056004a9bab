// The bus-analysis window as a kind of analysis window (title "Bus_n", .bus files,
// WM_BUS_NEWDATA, workspace tag 6, context menu 310, File Close at once).
#pragma once

#include "analysis/frame/AnalysisKind.h"

extern const AnalysisKind kBusKind;
