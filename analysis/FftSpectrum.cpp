#include "analysis/FftSpectrum.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kQ10Shift = 10;
constexpr double kDecibelsPerDecade = 10.0;

// Work arrays of the last call.
std::int32_t s_windowed[kFftSize];
std::int32_t s_re[kFftSize];
std::int32_t s_im[kFftSize];

std::int32_t Q10ToInt(std::int32_t v) {
    return RoundShiftRight(v, kQ10Shift);
}

// The window weights of a type; nullptr for the rectangular window and for an unknown
// type.
const std::int32_t* WindowWeights(int type) {
    const FftTables& tables = FftTables::Get();
    switch (type) {
    case WIN_FLATTOP:
        return tables.flatTop.data();
    case WIN_HANNING:
        return tables.hanning.data();
    case WIN_TRIANGULAR:
        return tables.triangular.data();
    default:
        return nullptr;
    }
}

bool IsWindowType(int type) {
    return type >= WIN_FLATTOP && type <= WIN_TRIANGULAR;
}

// Bit-reversed copy of x into s_re, clamped to the input range, with zero imaginary parts.
void Reorder(const std::int32_t x[kFftSize]) {
    const FftTables& tables = FftTables::Get();
    for (int i = 0; i < kFftSize; ++i) {
        s_re[i] = std::clamp(x[tables.bitReverse[i]], -kFftInputLimit, kFftInputLimit);
        s_im[i] = 0;
    }
}

// Butterflies of span 2: the twiddle is 1.
void FirstStage() {
    for (int i = 0; i < kFftSize; i += 2) {
        const std::int32_t sum = s_re[i] + s_re[i + 1];
        s_re[i + 1] = s_re[i] - s_re[i + 1];
        s_re[i] = sum;
    }
}

// The butterflies of half-span h. The product of (re[q], im[q]) with the twiddle (C, S)
// takes three rounded multiplications: the real part re C - im S and the imaginary part
// (re + im) T - re C - im S, which is re S + im C since T stands for C + S.
void Stage(int h) {
    const FftTables& tables = FftTables::Get();
    const int stride = kFftBins / h;
    for (int b = 0; b < kFftSize; b += 2 * h) {
        for (int j = 0; j < h; ++j) {
            const int r = b + j;
            const int q = r + h;
            const int k = stride * j;
            const std::int32_t c = Q10ToInt(tables.cosine[k] * s_re[q]);
            const std::int32_t d = Q10ToInt(tables.minusSine[k] * s_im[q]);
            const std::int32_t e = Q10ToInt((s_re[q] + s_im[q]) * tables.cosMinusSine[k]);
            const std::int32_t tr = c - d;
            const std::int32_t ti = e - c - d;
            s_re[q] = s_re[r] - tr;
            s_im[q] = s_im[r] - ti;
            s_re[r] += tr;
            s_im[r] += ti;
        }
    }
}

// Level in dB of a power (>= 0): halved until it is at most 1024, then looked up. The
// decibels are truncated toward zero to 16 bits before the offset; below 190 even for the
// largest int64 power, they never wrap.
std::int32_t LevelOfPower(std::int64_t power) {
    const FftTables& tables = FftTables::Get();
    int halvings = 0;
    while (power > kFftLargestPower) {
        power >>= 1;
        ++halvings;
    }
    const double decibels =
        kDecibelsPerDecade * (tables.logOfPower[power] + tables.logOfHalvings[halvings]);
    return static_cast<std::int16_t>(decibels) + kFftSilentLevel;
}

} // namespace

static_assert(1 << kQ10Shift == kFftOne);
static_assert(kFftHalvingLimit > 63 - 10, "any int64 power halves to 1024 or less in 53 steps");

std::int32_t RoundShiftRight(std::int32_t x, int s) {
    const std::int64_t half = s > 0 ? std::int64_t{1} << (s - 1) : 0;
    const std::int64_t wide = x;
    return static_cast<std::int32_t>(wide >= 0 ? (wide + half) >> s : -((-wide + half) >> s));
}

int FftApplyWindow(std::int32_t out[kFftSize], const std::int16_t in[kFftSize], int type) {
    if (!IsWindowType(type)) {
        return -1;
    }
    const std::int32_t* weights = WindowWeights(type);
    for (int i = 0; i < kFftSize; ++i) {
        // |in x w| stays below 2^25 for every 16-bit sample.
        out[i] = weights == nullptr ? in[i] : Q10ToInt(in[i] * weights[i]);
    }
    return 0;
}

void FftPowerDb(std::int32_t out[kFftBins], const std::int32_t x[kFftSize]) {
    Reorder(x);
    FirstStage();
    for (int h = 2; h <= kFftBins; h *= 2) {
        Stage(h);
    }
    for (int i = 0; i < kFftBins; ++i) {
        const std::int64_t re = s_re[i];
        const std::int64_t im = s_im[i];
        out[i] = LevelOfPower(re * re + im * im);
    }
}

int FftSpectrum(std::int32_t out[kFftBins], const std::int16_t in[kFftSize], int type) {
    if (FftApplyWindow(s_windowed, in, type) != 0) {
        return -1;
    }
    FftPowerDb(out, s_windowed);
    return 0;
}
