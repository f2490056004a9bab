/*
 * Keeps the table of window kinds, built from addresses alone, so it does not depend on the order
 * in which the kinds are initialised.
 */
#include "app/AnalysisKinds.h"

#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/measurement/MeasurementKind.h"
#include "analysis/spectrum/PowerSpectrumKind.h"
#include "analysis/tabular/TabularKind.h"
#include "bus/window/BusKind.h"

namespace {

const AnalysisKind* const kKinds[] = {
    &kBusKind,
    &kArithmeticKind,
    &kPowerSpectrumKind,
    &kMeasurementKind,
    &kTabularKind,
};

} // namespace

std::span<const AnalysisKind* const> AnalysisWindowKinds() {
    return kKinds;
}
