#include "app/AnalysisKinds.h"

#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/measurement/MeasurementKind.h"

namespace {

const AnalysisKind* const kKinds[] = {
    &kArithmeticKind,
    &kMeasurementKind,
};

} // namespace

std::span<const AnalysisKind* const> AnalysisWindowKinds() {
    return kKinds;
}
