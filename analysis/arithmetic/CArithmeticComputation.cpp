#include "analysis/arithmetic/CArithmeticComputation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

CommonScale CommonScaleOf(double s1, double s2) {
    CommonScale scale;
    if (!(s1 > 0) || !(s2 > 0)) {
        return scale;
    }
    scale.valid = true;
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

double Combine(ArithOperation op, double a, double b) {
    switch (op) {
    case ArithOperation::Add:
        return a + b;
    case ArithOperation::Subtract:
        return a - b;
    case ArithOperation::Multiply:
        return a * b;
    case ArithOperation::Divide:
        return a / b;
    case ArithOperation::RmsSum:
        return std::sqrt((a * a + b * b) / 2);
    case ArithOperation::None:
        break;
    }
    return 0;
}

} // namespace

double CArithmeticComputation::Compute(const ArithmeticInputs& in) {
    m_op = in.op;
    m_dMax = 0;
    m_output.clear();
    m_markers.clear();
    const CommonScale scale = CommonScaleOf(in.scale[0], in.scale[1]);
    if (in.op == ArithOperation::None || !scale.valid) {
        return 0;
    }
    const std::span<const std::int8_t> blocks[2] = {in.ch1, in.ch2};
    const int c1 = in.input1 == 1 ? 1 : 0;
    const int c2 = in.input2 == 1 ? 1 : 0;
    const std::size_t n = std::min(in.ch1.size(), in.ch2.size());
    m_output.resize(n);
    m_markers.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int8_t divisor = blocks[c2][i];
        if (in.op == ArithOperation::Divide && divisor == 0) {
            m_output[i] = 0;
            m_markers[i] = 1;
            continue;
        }
        const double a = blocks[c1][i] * scale.factor[c1];
        const double b = divisor * scale.factor[c2];
        m_output[i] = Combine(in.op, a, b);
        m_dMax = std::max(m_dMax, std::abs(m_output[i]));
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
