#include "app/AnalysisKinds.h"

#include "analysis/measurement/MeasurementKind.h"

namespace {

const AnalysisKind* const kKinds[] = {
    &kMeasurementKind,
};

} // namespace

std::span<const AnalysisKind* const> AnalysisWindowKinds() {
    return kKinds;
}
