#include "tests/analysis/FftModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSteps = FftModel::kPoints; // steps of a full turn of the twiddle angle
constexpr int kQuarterTurn = kSteps / 4;
constexpr int kHalfTurn = kSteps / 2;
constexpr int kBits = 11;
constexpr std::int64_t kOne = 1024;           // 1.0 in Q10
constexpr std::int64_t kLargestLookUp = 1024; // largest power read from the table
constexpr std::int32_t kSilence = -70;
constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;
constexpr long double kMillionths = 1e6L;

constexpr long double kFlatTopA0 = 0.21557895L;
constexpr long double kFlatTopA1 = 0.41663158L;
constexpr long double kFlatTopA2 = 0.277263158L;
constexpr long double kFlatTopA3 = 0.083578947L;
constexpr long double kFlatTopA4 = 0.006947368L;

// cos(2 pi n / 2048) for any n >= 0. The angle is folded into the first quadrant, so that
// equal true values come from the same call, and the ends of the quadrant are exact.
long double CosOfSteps(int n) {
    n %= kSteps;
    if (n > kHalfTurn) {
        n = kSteps - n; // cos(-a) = cos(a)
    }
    if (n > kQuarterTurn) {
        return -CosOfSteps(kHalfTurn - n); // cos(pi - a) = -cos(a)
    }
    if (n == 0) {
        return 1.0L;
    }
    if (n == kQuarterTurn) {
        return 0.0L;
    }
    return std::cos(kTwoPi * n / kSteps);
}

// sin(2 pi n / 2048) for n >= 0, as cos(a - pi / 2).
long double SinOfSteps(int n) {
    return CosOfSteps(n + kSteps - kQuarterTurn);
}

// 1024 x value truncated toward zero; a whole-number product is taken as it is, any other
// moves the margin to its distance from the nearest whole number.
std::int32_t TruncateQ10(long double value, long double& margin) {
    const long double scaled = kOne * value;
    const long double distance = std::fabs(scaled - std::round(scaled));
    if (distance != 0.0L) {
        margin = std::min(margin, distance);
    }
    return static_cast<std::int32_t>(std::trunc(scaled));
}

long double FlatTop(int i) {
    return kFlatTopA0 - kFlatTopA1 * CosOfSteps(i) + kFlatTopA2 * CosOfSteps(2 * i) -
           kFlatTopA3 * CosOfSteps(3 * i) + kFlatTopA4 * CosOfSteps(4 * i);
}

long double Hanning(int i) {
    return 0.5L * (1.0L - std::cos(kTwoPi * i / (kSteps - 1)));
}

// log10(p + 1) rounded to six decimals, as the double nearest to its decimal text.
double SixDecimalLog(int p, long double& margin) {
    const long double millionths = std::log10(static_cast<long double>(p) + 1.0L) * kMillionths;
    const long double below = std::floor(millionths);
    margin = std::min(margin, std::fabs(millionths - below - 0.5L));
    const long long rounded = std::llround(millionths);
    const std::string text = std::to_string(rounded / 1000000) + "." +
                             std::to_string(1000000 + rounded % 1000000).substr(1);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// x / 1024 rounded half away from zero.
std::int64_t RoundQ10(std::int64_t x) {
    const std::int64_t half = kOne / 2;
    return x >= 0 ? (x + half) / kOne : -((-x + half) / kOne);
}

// The complex work values of one transform.
struct Work {
    std::vector<std::int64_t> re = std::vector<std::int64_t>(FftModel::kPoints);
    std::vector<std::int64_t> im = std::vector<std::int64_t>(FftModel::kPoints);
    bool fitsIn32Bits = true;

    // v, noting whether it fits int32.
    std::int64_t Checked(std::int64_t v) {
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            fitsIn32Bits = false;
        }
        return v;
    }
};

void Reorder(const FftModel& model, const FftModel::Windowed& x, Work& work) {
    for (int i = 0; i < FftModel::kPoints; ++i) {
        work.re[i] = x[model.Reversed(i)];
        work.im[i] = 0;
    }
}

void FirstStage(Work& work) {
    for (int i = 0; i < FftModel::kPoints; i += 2) {
        const std::int64_t a = work.re[i];
        const std::int64_t b = work.re[i + 1];
        work.re[i] = work.Checked(a + b);
        work.re[i + 1] = work.Checked(a - b);
    }
}

// One butterfly: the lower value (r) and the upper value (q) times the twiddle k.
void Butterfly(const FftModel& model, int r, int q, int k, Work& work) {
    const std::int64_t c = RoundQ10(work.Checked(model.Cosine(k) * work.re[q]));
    const std::int64_t d = RoundQ10(work.Checked(model.MinusSine(k) * work.im[q]));
    const std::int64_t sum = work.Checked(work.re[q] + work.im[q]);
    const std::int64_t e = RoundQ10(work.Checked(sum * model.CosMinusSine(k)));
    const std::int64_t tr = work.Checked(c - d);
    const std::int64_t ti = work.Checked(work.Checked(e - c) - d);
    const std::int64_t re = work.re[r];
    const std::int64_t im = work.im[r];
    work.re[q] = work.Checked(re - tr);
    work.im[q] = work.Checked(im - ti);
    work.re[r] = work.Checked(re + tr);
    work.im[r] = work.Checked(im + ti);
}

void Stage(const FftModel& model, int halfSpan, Work& work) {
    const int stride = FftModel::kBins / halfSpan;
    for (int block = 0; block < FftModel::kPoints; block += 2 * halfSpan) {
        for (int j = 0; j < halfSpan; ++j) {
            Butterfly(model, block + j, block + j + halfSpan, stride * j, work);
        }
    }
}

// The level in dB of the power of one bin; counts its halvings into `halvings`.
std::int32_t Level(const FftModel& model, std::int64_t re, std::int64_t im, int& halvings) {
    std::int64_t p = re * re + im * im;
    int j = 0;
    while (p > kLargestLookUp) {
        p >>= 1;
        ++j;
    }
    halvings = j;
    const double decibels =
        10.0 * (model.LogOfPower(static_cast<int>(p)) + FftModel::LogOfHalvings(j));
    return static_cast<std::int16_t>(std::trunc(decibels)) + kSilence;
}

} // namespace

FftModel::FftModel()
    : m_flatTop(kPoints), m_hanning(kPoints), m_reversed(kPoints), m_cosine(kBins),
      m_minusSine(kBins), m_cosMinusSine(kBins), m_logOfPower(kLargestLookUp + 1),
      m_margin(std::numeric_limits<long double>::max()) {
    for (int i = 0; i < kPoints; ++i) {
        m_flatTop[i] = TruncateQ10(FlatTop(i), m_margin);
        m_hanning[i] = TruncateQ10(Hanning(i), m_margin);
        // The reversed index of i is that of i / 2 shifted down, with the lowest bit of i
        // on top.
        m_reversed[i] = i == 0 ? 0 : (m_reversed[i / 2] >> 1) | ((i % 2) << (kBits - 1));
    }
    for (int k = 0; k < kBins; ++k) {
        m_cosine[k] = TruncateQ10(CosOfSteps(k), m_margin);
        m_minusSine[k] = TruncateQ10(-SinOfSteps(k), m_margin);
        m_cosMinusSine[k] = TruncateQ10(CosOfSteps(k) - SinOfSteps(k), m_margin);
    }
    for (int p = 0; p <= kLargestLookUp; ++p) {
        m_logOfPower[p] = SixDecimalLog(p, m_margin);
    }
}

std::int32_t FftModel::WindowWeight(int type, int i) const {
    switch (type) {
    case 0:
        return m_flatTop.at(i);
    case 2:
        return m_hanning.at(i);
    case 3:
        return i < kBins ? i : kPoints - 1 - i;
    default:
        throw std::invalid_argument("no weights for window type " + std::to_string(type));
    }
}

int FftModel::Reversed(int i) const {
    return m_reversed.at(i);
}

std::int32_t FftModel::Cosine(int k) const {
    return m_cosine.at(k);
}

std::int32_t FftModel::MinusSine(int k) const {
    return m_minusSine.at(k);
}

std::int32_t FftModel::CosMinusSine(int k) const {
    return m_cosMinusSine.at(k);
}

double FftModel::LogOfPower(int p) const {
    return m_logOfPower.at(p);
}

double FftModel::LogOfHalvings(int j) {
    return 0.30103 * j;
}

long double FftModel::DecisionMargin() const {
    return m_margin;
}

FftModel::Windowed FftModel::ApplyWindow(const Samples& in, int type) const {
    Windowed out{};
    for (int i = 0; i < kPoints; ++i) {
        out[i] =
            type == 1 ? in[i] : static_cast<std::int32_t>(RoundQ10(in[i] * WindowWeight(type, i)));
    }
    return out;
}

FftModel::Result FftModel::PowerDb(const Windowed& x) const {
    Work work;
    Reorder(*this, x, work);
    FirstStage(work);
    for (int halfSpan = 2; halfSpan <= kBins; halfSpan *= 2) {
        Stage(*this, halfSpan, work);
    }
    Result result{{}, work.fitsIn32Bits, 0};
    for (int i = 0; i < kBins; ++i) {
        int halvings = 0;
        result.levels[i] = Level(*this, work.re[i], work.im[i], halvings);
        result.mostHalvings = std::max(result.mostHalvings, halvings);
    }
    return result;
}

FftModel::Result FftModel::Spectrum(const Samples& in, int type) const {
    return PowerDb(ApplyWindow(in, type));
}
