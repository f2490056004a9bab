// CArithmeticComputation: the arithmetic window's result - the two selected inputs of a
// two-channel snapshot combined sample by sample (sum, difference, product, quotient or
// root-mean-square sum), and the output full scale.
//
// Common counts: values are counts of the channel with the larger scale (CH1 when both
// are equal); the other channel's samples are multiplied by W = smaller / larger scale.
// One common count is K = larger scale x 4 / 100 millivolts (25 counts per division).
//
// Behaviour chosen where the plain design divides by zero or mistakes a result:
// - A scale that is not above 0 (no settings received yet, or a file that holds one)
//   computes nothing: no result, full scale 0, text "0.000", no trace.
// - A quotient whose divisor sample is 0 is not a value: it is flagged as a marker (drawn
//   as a spike) and its slot holds 0; a real quotient is never taken for a marker.
//
// Not thread-safe: one per window, user-interface thread; reads the caller's snapshot
// without a lock.
#pragma once

#include "analysis/arithmetic/ArithmeticOperation.h"
#include "platform/CString.h"

#include <cstdint>
#include <span>
#include <vector>

// The scale relation of the two channels.
struct CommonScale {
    double w = 0;                  // smaller scale / larger scale, 0 when a scale is not above 0
    double k = 0;                  // millivolts per common count
    double factor[2] = {1.0, 1.0}; // what CH1's and CH2's samples are multiplied by
    bool valid = false;            // both scales above 0
};

// s1, s2: CH1 and CH2 scales, millivolts per division.
CommonScale CommonScaleOf(double s1, double s2);

// What one computation reads: the snapshot's two channel blocks and the selections.
struct ArithmeticInputs {
    std::span<const std::int8_t> ch1; // n samples, signed counts
    std::span<const std::int8_t> ch2; // n samples of the same instants
    double scale[2] = {0, 0};         // CH1, CH2 scales, millivolts per division
    int input1 = 0;                   // channel of input 1 (0 CH1, 1 CH2)
    int input2 = 1;                   // channel of input 2
    ArithOperation op = ArithOperation::None;
};

class CArithmeticComputation {
public:
    // Combines the inputs (n = the shorter block) and returns MAX, the largest |result| in
    // common counts that is not a marker; 0 when nothing was computed.
    double Compute(const ArithmeticInputs& in);

    // Results of the last Compute, in common counts; empty when it computed nothing.
    std::span<const double> Output() const { return m_output; }
    // 1 where the result is a divide marker, 0 elsewhere; as long as Output.
    std::span<const std::uint8_t> Markers() const { return m_markers; }
    double Max() const { return m_dMax; }
    ArithOperation Operation() const { return m_op; }

    // The output full scale in display units for MAX: MAX x K for add, subtract, divide
    // and the root-mean-square sum (millivolts; the ratio times K for divide), MAX x K x K
    // / 1000 for multiply; 0 for no operation or a scale not above 0.
    static double OutputScale(double max, ArithOperation op, double s1, double s2);
    // The same as the dialog receives it: "%0.3f".
    static CString OutputScaleText(double max, ArithOperation op, double s1, double s2);

private:
    std::vector<double> m_output;
    std::vector<std::uint8_t> m_markers;
    double m_dMax = 0;
    ArithOperation m_op = ArithOperation::None;
};
