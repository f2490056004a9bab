// The kinds of analysis window besides the waveform sheet, in the order of the document
// templates (bus analysis, arithmetic, power spectrum, measurement, tabular data): File >
// New and File > Open offer them, and the workspace file writes their windows, in this
// order, before the waveform sheet's. A new kind is one more entry here. Constant data.
#pragma once

#include "analysis/frame/AnalysisKind.h"

#include <span>

std::span<const AnalysisKind* const> AnalysisWindowKinds();
