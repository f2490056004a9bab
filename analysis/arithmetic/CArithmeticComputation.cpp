/*
 * Brings two channels of signed samples to one count scale, combines them pair by pair and turns
 * the largest magnitude into an output full scale. Compute takes its factors from CommonScaleOf,
 * fills the result and marker buffers and keeps their maximum. OutputScale derives K again from
 * the same two scales, so it needs the scales that produced the maximum it is given.
 */
#include "analysis/arithmetic/CArithmeticComputation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

CommonScale CommonScaleOf(double s1, double s2) {
    CommonScale scale;
    // The negated test also turns away NaN, which a plain s1 <= 0 would let through.
    if (!(s1 > 0) || !(s2 > 0)) {
        return scale;
    }
    scale.valid = true;
    // Scales of 100 and 50 give w = 0.5 and k = 4: a CH2 sample of 40 becomes 20 common counts, or
    // 80 millivolts. CH1 keeps its factor of 1.
    if (s2 <= s1) {
        scale.w = s2 / s1;
        scale.k = s1 * 4 / 100;
        scale.factor[1] = scale.w;
    } else {
        scale.w = s1 / s2;
        scale.k = s2 * 4 / 100;
        scale.factor[0] = scale.w;
    }
    return scale;
}

namespace {

// Combines the n sample pairs a[i] x fa and b[i] x fb into out and returns the largest
// |result|. One loop for each operation keeps the choice of operation out of the loop.
template <typename Combine>
double CombineAll(const std::int8_t* a, double fa, const std::int8_t* b, double fb, double* out,
                  std::size_t n, Combine combine) {
    double max = 0;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = combine(a[i] * fa, b[i] * fb);
        max = std::max(max, std::abs(out[i]));
    }
    return max;
}

// The same for the quotient: a divisor sample of 0 gives a marker and a slot of 0.
double DivideAll(const std::int8_t* a, double fa, const std::int8_t* b, double fb, double* out,
                 std::uint8_t* markers, std::size_t n) {
    double max = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Testing the raw count is enough, since fb is either 1 or the ratio of two scales above
        // 0. Skipping the rest keeps marked slots out of the maximum.
        if (b[i] == 0) {
            out[i] = 0;
            markers[i] = 1;
            continue;
        }
        out[i] = (a[i] * fa) / (b[i] * fb);
        max = std::max(max, std::abs(out[i]));
    }
    return max;
}

} // namespace

double CArithmeticComputation::Compute(const ArithmeticInputs& in) {
    m_op = in.op;
    // Cleared before the early return, so that Output, Markers and Max never show an earlier
    // result after a call that computes nothing.
    m_dMax = 0;
    m_output.clear();
    m_markers.clear();
    const CommonScale scale = CommonScaleOf(in.scale[0], in.scale[1]);
    if (in.op == ArithOperation::None || !scale.valid) {
        return 0;
    }
    const std::span<const std::int8_t> blocks[2] = {in.ch1, in.ch2};
    // A selection other than 1 reads CH1, which keeps the index within the two blocks. Both inputs
    // may name the same channel.
    const int c1 = in.input1 == 1 ? 1 : 0;
    const int c2 = in.input2 == 1 ? 1 : 0;
    const std::size_t n = std::min(in.ch1.size(), in.ch2.size());
    m_output.resize(n);
    // Zeroed for every operation, because only DivideAll writes markers.
    m_markers.assign(n, 0);
    const std::int8_t* a = blocks[c1].data();
    const std::int8_t* b = blocks[c2].data();
    const double fa = scale.factor[c1];
    const double fb = scale.factor[c2];
    double* out = m_output.data();
    switch (in.op) {
    case ArithOperation::Add:
        m_dMax = CombineAll(a, fa, b, fb, out, n, [](double x, double y) { return x + y; });
        break;
    case ArithOperation::Subtract:
        m_dMax = CombineAll(a, fa, b, fb, out, n, [](double x, double y) { return x - y; });
        break;
    case ArithOperation::Multiply:
        m_dMax = CombineAll(a, fa, b, fb, out, n, [](double x, double y) { return x * y; });
        break;
    case ArithOperation::Divide:
        m_dMax = DivideAll(a, fa, b, fb, out, m_markers.data(), n);
        break;
    case ArithOperation::RmsSum:
        m_dMax = CombineAll(a, fa, b, fb, out, n,
                            [](double x, double y) { return std::sqrt((x * x + y * y) / 2); });
        break;
    case ArithOperation::None:
        break;
    }
    return m_dMax;
}

double CArithmeticComputation::OutputScale(double max, ArithOperation op, double s1, double s2) {
    const CommonScale scale = CommonScaleOf(s1, s2);
    if (!scale.valid) {
        return 0;
    }
    switch (op) {
    case ArithOperation::Add:
    case ArithOperation::Subtract:
    case ArithOperation::Divide:
    case ArithOperation::RmsSum:
        return max * scale.k;
    case ArithOperation::Multiply:
        // A product of two counts carries K twice: a MAX of 1000 with K = 4 gives 1000 x 4 x 4 /
        // 1000 = 16.
        return max * scale.k * scale.k / 1000;
    case ArithOperation::None:
        break;
    }
    return 0;
}

CString CArithmeticComputation::OutputScaleText(double max, ArithOperation op, double s1,
                                                double s2) {
    CString text;
    text.Format("%0.3f", OutputScale(max, op, s1, s2));
    return text;
}
