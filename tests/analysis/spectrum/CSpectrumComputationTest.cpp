/*
 * Checks the object that keeps its own copy of both channels and turns the chosen one into
 * spectrum ordinates. Choosing an input or a window refreshes the ordinates at once, while
 * CopySamples leaves them alone until Update is called. The expected curves come from
 * ComputeSpectrumOrdinates on the same samples, so these tests cover the choice of data and the
 * moment of computing, not the transform itself.
 */
#include "analysis/spectrum/CSpectrumComputation.h"

#include "analysis/FftSpectrum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A period of 64 gives 32 samples at the amplitude, then 32 at its negative. The amplitude must
// fit in 8 bits.
std::vector<std::int8_t> Square(int n, int period, int amplitude) {
    std::vector<std::int8_t> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        samples[i] = static_cast<std::int8_t>(i % period < period / 2 ? amplitude : -amplitude);
    }
    return samples;
}

TEST(SpectrumComputation, StartsWithCh1HanningAndTheDefaultScales) {
    const CSpectrumComputation computation(3200);
    EXPECT_EQ(computation.GetInput(), 0);
    EXPECT_EQ(computation.GetWindow(), WIN_HANNING);
    EXPECT_EQ(computation.GetBufferLength(), 3200);
    EXPECT_EQ(computation.GetSampleCount(), 3200);
    EXPECT_EQ(computation.GetSpectrumScales(), SpectrumScales{});
    EXPECT_EQ(computation.GetSignalScales(), SignalScales{});
}

TEST(SpectrumComputation, TheCopyNeverRunsPastTheBuffers) {
    CSpectrumComputation computation(100);
    const std::vector<std::int8_t> ch1(500, 7);
    const std::vector<std::int8_t> ch2(500, -7);
    // The record is five times as long as the buffers; only its first 100 samples may be taken,
    // and a negative length counts as none.
    computation.CopyRecord(ch1.data(), ch2.data(), 500);
    EXPECT_EQ(computation.GetSampleCount(), 100);
    EXPECT_EQ(computation.GetChannel(1).size(), 100u);
    EXPECT_EQ(computation.GetChannel(1)[99], -7);

    computation.CopyRecord(ch1.data(), ch2.data(), -5);
    EXPECT_EQ(computation.GetSampleCount(), 0);

    computation.AllocBuffers(CSpectrumComputation::kMaxBufferBytes + 1);
    EXPECT_EQ(computation.GetBufferLength(), CSpectrumComputation::kMaxBufferBytes);
    computation.CopyRecord(ch1.data(), ch2.data(), 400);
    // Smaller buffers also cut the sample count, here from 400 to 50, so it never exceeds the
    // buffer length.
    computation.AllocBuffers(50);
    EXPECT_EQ(computation.GetSampleCount(), 50);
}

TEST(SpectrumComputation, InputAndWindowChoicesRecomputeFromTheCopiedRecord) {
    CSpectrumComputation computation(3200);
    // The channels differ in period and amplitude, so their spectra show which one was computed.
    const std::vector<std::int8_t> ch1 = Square(3200, 64, 50);
    const std::vector<std::int8_t> ch2 = Square(3200, 16, 30);
    computation.CopyRecord(ch1.data(), ch2.data(), 3200);
    SpectrumScales scales;
    // The same 0 and 10 are passed in the expected call below; the two places must change
    // together.
    scales.referenceDb = 0;
    scales.dbPerDiv = 10;
    computation.SetSpectrumScales(scales);

    const auto expect = [&](const std::vector<std::int8_t>& samples, int window) {
        EXPECT_EQ(computation.GetOrdinates(),
                  ComputeSpectrumOrdinates(samples.data(), 3200, window, 0, 10));
    };
    expect(ch1, WIN_HANNING);
    computation.SetInput(1);
    expect(ch2, WIN_HANNING);
    // Ends on Hanning, the window that the refused choices below must leave in place.
    for (int window : {WIN_FLATTOP, WIN_RECTANGULAR, WIN_HANNING}) {
        computation.SetWindow(window);
        EXPECT_EQ(computation.GetWindow(), window);
        expect(ch2, window);
    }
    // Indices out of range change nothing.
    computation.SetInput(2);
    // Triangular has a constant of its own but is not among the choices here, so it is refused
    // just like -1.
    computation.SetWindow(WIN_TRIANGULAR);
    computation.SetWindow(-1);
    EXPECT_EQ(computation.GetInput(), 1);
    EXPECT_EQ(computation.GetWindow(), WIN_HANNING);
    // The scales never override the window choice.
    scales.windowType = WIN_FLATTOP;
    computation.SetSpectrumScales(scales);
    EXPECT_EQ(computation.GetWindow(), WIN_HANNING);
}

TEST(SpectrumComputation, ACopyUnderALockLeavesTheSpectrumToTheNextUpdate) {
    CSpectrumComputation computation(3200);
    SpectrumScales scales;
    scales.referenceDb = 0;
    scales.dbPerDiv = 10;
    computation.SetSpectrumScales(scales);
    // Taken after the scales are set, so a later difference can only come from the samples.
    const SpectrumOrdinates zeros = computation.GetOrdinates();
    const std::vector<std::int8_t> ch1 = Square(3200, 64, 50);
    computation.CopySamples(ch1.data(), ch1.data(), 3200);
    EXPECT_EQ(computation.GetOrdinates(), zeros);
    computation.Update();
    const SpectrumOrdinates square = ComputeSpectrumOrdinates(ch1.data(), 3200, WIN_HANNING, 0, 10);
    EXPECT_EQ(computation.GetOrdinates(), square);
    // Proves that the two spectra differ; if they were equal, the check before Update would show
    // nothing.
    EXPECT_NE(square, zeros);
    // New buffers hold zeros: the next update shows their spectrum.
    computation.AllocBuffers(3200);
    computation.Update();
    EXPECT_EQ(computation.GetOrdinates(), zeros);
}

} // namespace
