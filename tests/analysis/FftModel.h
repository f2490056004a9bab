// A second, independent statement of the fixed-point power spectrum, kept with the tests
// so that FftSpectrum can be checked against it bit for bit. It takes the algorithm one
// step at a time and shares no code or table with the routine: its tables come
// from their formulas in long double, exact where the true value is a whole number (the
// quarter turns, and cos = sin at an eighth turn), and its transform runs in 64 bits and
// notes any value that would not fit the 32 bits the routine works in.
//
// The constructor builds the tables; afterwards the model only reads them and keeps no
// other state, so one const instance may serve every test of a thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class FftModel {
public:
    static constexpr int kPoints = 2048;      // samples of one transform
    static constexpr int kBins = kPoints / 2; // levels it yields

    using Samples = std::array<std::int16_t, kPoints>;
    using Windowed = std::array<std::int32_t, kPoints>;
    using Levels = std::array<std::int32_t, kBins>;

    // The levels of one transform and what the model saw on the way.
    struct Result {
        Levels levels;     // dB, one a bin
        bool fitsIn32Bits; // every product, sum and difference of the stages fitted int32
        int mostHalvings;  // the largest halving count of a bin's power
    };

    FftModel();

    // Q10 weight of the window type 0 (flat-top), 2 (Hanning) or 3 (triangle) at the
    // sample i = 0..2047; throws std::invalid_argument for another type.
    std::int32_t WindowWeight(int type, int i) const;
    // i = 0..2047 with its 11 bits in reverse order.
    int Reversed(int i) const;
    // Twiddle factors in Q10 for k = 0..1023: 1024 cos, -1024 sin and 1024 (cos - sin) of
    // 2 pi k / 2048, each truncated toward zero.
    std::int32_t Cosine(int k) const;
    std::int32_t MinusSine(int k) const;
    std::int32_t CosMinusSine(int k) const;
    // log10(p + 1) rounded to six decimals, p = 0..1024.
    double LogOfPower(int p) const;
    // 0.30103 j: the logarithm of the j halvings of a power.
    static double LogOfHalvings(int j);

    // The smallest distance, in units of the last place kept, between a table value that
    // the model computed through a transcendental function and the point where its
    // truncation (Q10 tables) or rounding (logarithms) would turn. Long double carries
    // about 19 digits: a margin far above 1e-15 means every entry is decided.
    long double DecisionMargin() const;

    // The samples weighted with the window type 0..3 (1 passes them unchanged).
    Windowed ApplyWindow(const Samples& in, int type) const;
    // The transform of windowed values and the level of each of its lower bins.
    Result PowerDb(const Windowed& x) const;
    // ApplyWindow, then PowerDb.
    Result Spectrum(const Samples& in, int type) const;

private:
    std::vector<std::int32_t> m_flatTop;
    std::vector<std::int32_t> m_hanning;
    std::vector<int> m_reversed;
    std::vector<std::int32_t> m_cosine;
    std::vector<std::int32_t> m_minusSine;
    std::vector<std::int32_t> m_cosMinusSine;
    std::vector<double> m_logOfPower;
    long double m_margin;
};
