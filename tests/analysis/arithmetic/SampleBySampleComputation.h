// The arithmetic window's output computed the plain way, for the tests and the benchmark:
// one sample after the other, the operation chosen for each sample.
#pragma once

#include "analysis/arithmetic/CArithmeticComputation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SampleBySampleResult {
    std::vector<double> output;
    std::vector<std::uint8_t> markers;
    double max = 0;
};

// result: filled again, its room kept from the last call.
inline void SampleBySample(const ArithmeticInputs& in, SampleBySampleResult& result) {
    result.max = 0;
    const CommonScale scale = CommonScaleOf(in.scale[0], in.scale[1]);
    const std::span<const std::int8_t> blocks[2] = {in.ch1, in.ch2};
    const int c1 = in.input1 == 1 ? 1 : 0;
    const int c2 = in.input2 == 1 ? 1 : 0;
    const std::size_t n = std::min(in.ch1.size(), in.ch2.size());
    result.output.assign(n, 0.0);
    result.markers.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int8_t divisor = blocks[c2][i];
        if (in.op == ArithOperation::Divide && divisor == 0) {
            result.markers[i] = 1;
            continue;
        }
        const double a = blocks[c1][i] * scale.factor[c1];
        const double b = divisor * scale.factor[c2];
        double& out = result.output[i];
        switch (in.op) {
        case ArithOperation::Add:
            out = a + b;
            break;
        case ArithOperation::Subtract:
            out = a - b;
            break;
        case ArithOperation::Multiply:
            out = a * b;
            break;
        case ArithOperation::Divide:
            out = a / b;
            break;
        case ArithOperation::RmsSum:
            out = std::sqrt((a * a + b * b) / 2);
            break;
        case ArithOperation::None:
            break;
        }
        result.max = std::max(result.max, std::abs(out));
    }
}
