/*
 * Checks the arithmetic on two channels of counts: the results per sample, the divide markers, the
 * full scale and its text. One-sample cases worked by hand fix the formulas, and long random
 * records are then compared with a plain sample-by-sample computation. The flow is the same
 * throughout: fill an ArithmeticInputs, call Compute, which returns the largest magnitude, then
 * read Output and Markers from the same object. OutputScaleText is static and turns that maximum
 * into text from the operation and the two scales.
 */
#include "analysis/arithmetic/CArithmeticComputation.h"

#include "shared/SharedState.h"
#include "tests/analysis/arithmetic/SampleBySampleComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct OneSampleCase {
    const char* name;
    double s1, s2;        // mV per division
    std::int8_t ch1, ch2; // counts
    int input1, input2;   // channels
    ArithOperation op;
    // Common counts are counts at the larger of the two scales: the channel with the smaller scale
    // is multiplied by smaller / larger before the operation.
    double result;         // common counts
    const char* scaleText; // the posted full scale
};

class OneSample : public ::testing::TestWithParam<OneSampleCase> {};

TEST_P(OneSample, GivesTheResultAndTheFullScaleText) {
    const OneSampleCase& c = GetParam();
    const std::vector<std::int8_t> ch1{c.ch1};
    const std::vector<std::int8_t> ch2{c.ch2};
    ArithmeticInputs in;
    in.ch1 = ch1;
    in.ch2 = ch2;
    in.scale[0] = c.s1;
    in.scale[1] = c.s2;
    in.input1 = c.input1;
    in.input2 = c.input2;
    in.op = c.op;
    CArithmeticComputation computation;
    const double max = computation.Compute(in);
    ASSERT_EQ(computation.Output().size(), 1u);
    EXPECT_NEAR(computation.Output()[0], c.result, 1e-9);
    // With a single sample the returned maximum is the magnitude of its result, so a negative
    // result such as -80 gives 80.
    EXPECT_NEAR(max, std::abs(c.result), 1e-9);
    EXPECT_EQ(std::string(CArithmeticComputation::OutputScaleText(max, c.op, c.s1, c.s2)),
              c.scaleText);
}

// One count is worth the larger scale / 25 in mV. SubtractCh1Scaled: 40 x 0.5 - 10 = 10 counts, at
// 200 / 25 = 8 mV each gives 80.000. RmsSum: the root of (1600 + 900) / 2 is 35.355, times 4 gives
// 141.421. AddCh2Twice uses channel 1 for both inputs, so both are scaled: 10 + 10 = 20 counts,
// times 20 gives 400.000. The last parameter names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, OneSample,
    ::testing::Values(
        // W = 0.4, K = 20: 50 + 25 x 0.4 = 60 counts, 60 x 20 mV.
        OneSampleCase{"AddScaled", 500, 200, 50, 25, 0, 1, ArithOperation::Add, 60, "1200.000"},
        // 50 x 10 = 500 counts, 500 x 20 x 20 / 1000.
        OneSampleCase{"Multiply", 500, 200, 50, 25, 0, 1, ArithOperation::Multiply, 500, "200.000"},
        OneSampleCase{"RmsSum", 100, 100, -40, 30, 0, 1, ArithOperation::RmsSum, std::sqrt(1250.0),
                      "141.421"},
        // CH1 has the smaller scale here: CH1 x 0.5.
        OneSampleCase{"SubtractCh1Scaled", 100, 200, 40, 10, 0, 1, ArithOperation::Subtract, 10,
                      "80.000"},
        OneSampleCase{"AddCh2Twice", 500, 200, 0, 25, 1, 1, ArithOperation::Add, 20, "400.000"},
        OneSampleCase{"SameChannelSubtract", 500, 500, 33, 0, 0, 0, ArithOperation::Subtract, 0,
                      "0.000"},
        OneSampleCase{"DivideRatio", 100, 100, 50, -20, 0, 1, ArithOperation::Divide, -2.5,
                      "10.000"},
        OneSampleCase{"NegativeCountsByMagnitude", 100, 100, -50, -30, 0, 1, ArithOperation::Add,
                      -80, "320.000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArithmeticComputation, RmsSumOfTheWorkedSamplesIs35_355Counts) {
    const std::vector<std::int8_t> ch1{-40};
    const std::vector<std::int8_t> ch2{30};
    ArithmeticInputs in{ch1, ch2, {50, 50}, 0, 1, ArithOperation::RmsSum};
    CArithmeticComputation computation;
    // Equal scales leave both channels unscaled: the root of (1600 + 900) / 2. The tolerance
    // matches the three decimals in the test's name.
    EXPECT_NEAR(computation.Compute(in), 35.355, 5e-4);
}

TEST(ArithmeticComputation, ZeroDivisorsAreMarkersOutsideTheFullScale) {
    // W = 1 and a real quotient of exactly 101 at sample 3: only sample 1 is a marker.
    const std::vector<std::int8_t> ch1{10, 100, -30, 101, 4};
    const std::vector<std::int8_t> ch2{5, 0, 10, 1, 0};
    ArithmeticInputs in{ch1, ch2, {200, 200}, 0, 1, ArithOperation::Divide};
    CArithmeticComputation computation;
    // The quotients are 2, -3 and 101. Samples 1 and 4 have a zero divisor and take no part in the
    // maximum.
    EXPECT_DOUBLE_EQ(computation.Compute(in), 101);
    // Markers are kept apart from the results, so a true quotient of 101 can't be mistaken for
    // one.
    EXPECT_EQ(std::vector<std::uint8_t>(computation.Markers().begin(), computation.Markers().end()),
              (std::vector<std::uint8_t>{0, 1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(computation.Output()[3], 101);

    const std::vector<std::int8_t> zeros(4, 0);
    // Each divisor is zero here, so no quotient is left to set a maximum. Using the same
    // computation again also shows that the earlier 101 doesn't carry over.
    ArithmeticInputs allMarkers{std::span<const std::int8_t>(ch1).first(4),
                                zeros,
                                {200, 200},
                                0,
                                1,
                                ArithOperation::Divide};
    EXPECT_EQ(computation.Compute(allMarkers), 0);
    EXPECT_EQ(
        std::string(CArithmeticComputation::OutputScaleText(0, ArithOperation::Divide, 200, 200)),
        "0.000");
}

TEST(ArithmeticComputation, EachOperationGivesTheResultsOfSampleBySample) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(-128, 127);
    std::vector<std::int8_t> ch1(640000);
    // The channels differ in length by 7 samples, so the handling of unequal records is compared
    // too.
    std::vector<std::int8_t> ch2(ch1.size() - 7);
    for (auto* block : {&ch1, &ch2}) {
        for (std::int8_t& s : *block) {
            // About a third of the samples are forced to zero, which gives Divide many markers.
            // The test for zero and the value kept are separate draws, so the kept values aren't
            // limited to non-multiples of 3.
            s = static_cast<std::int8_t>(value(random) % 3 == 0 ? 0 : value(random));
        }
    }
    for (int op = 0; op < kArithOperationCount; ++op) {
        // The scale sets make CH1 the larger, then CH2 the larger with the inputs swapped, then
        // both equal with CH2 used twice.
        for (const auto& [s1, s2, input1, input2] :
             {std::tuple{200.0, 50.0, 0, 1}, std::tuple{20.0, 500.0, 1, 0},
              std::tuple{100.0, 100.0, 1, 1}}) {
            SCOPED_TRACE(testing::Message()
                         << "operation " << op << ", scales " << s1 << ", " << s2);
            const ArithmeticInputs in{ch1,    ch2,    {s1, s2},
                                      input1, input2, static_cast<ArithOperation>(op)};
            CArithmeticComputation computation;
            const double max = computation.Compute(in);
            SampleBySampleResult plain;
            SampleBySample(in, plain);
            // The comparison is exact, without a tolerance. Changing the order of floating-point
            // steps in Compute can therefore fail here even where the mathematics is equivalent.
            EXPECT_EQ(max, plain.max);
            // Giving both end iterators makes std::equal compare the lengths as well.
            EXPECT_TRUE(std::equal(computation.Output().begin(), computation.Output().end(),
                                   plain.output.begin(), plain.output.end()));
            EXPECT_TRUE(std::equal(computation.Markers().begin(), computation.Markers().end(),
                                   plain.markers.begin(), plain.markers.end()));
        }
    }
}

TEST(ArithmeticComputation, NothingIsComputedWithoutAnOperationOrAScale) {
    const std::vector<std::int8_t> ch1{10, 20};
    const std::vector<std::int8_t> ch2{1, 2};
    // One scale that is zero or negative is enough to stop the computation, whichever channel it
    // belongs to, and so is the operation None with good scales.
    const struct {
        double s1, s2;
        ArithOperation op;
    } cases[] = {{0, 0, ArithOperation::Add},
                 {0, 200, ArithOperation::Divide},
                 {200, 0, ArithOperation::Multiply},
                 {-5, 200, ArithOperation::Add},
                 {200, 200, ArithOperation::None}};
    for (const auto& c : cases) {
        ArithmeticInputs in{ch1, ch2, {c.s1, c.s2}, 0, 1, c.op};
        CArithmeticComputation computation;
        EXPECT_EQ(computation.Compute(in), 0);
        EXPECT_TRUE(computation.Output().empty());
        // The text checks the scales and operation for itself: a maximum of 5 is passed, yet the
        // result is still 0.000.
        EXPECT_EQ(std::string(CArithmeticComputation::OutputScaleText(5, c.op, c.s1, c.s2)),
                  "0.000");
    }
}

TEST(ArithmeticOperationNames, AreRecognisedInBothLanguages) {
    for (unsigned int language : {0u, 1u}) {
        for (int k = 0; k < kArithOperationCount; ++k) {
            const auto op = static_cast<ArithOperation>(k);
            // Reading a name back takes no language, so the names of both languages must be told
            // apart by their text alone.
            EXPECT_EQ(OperationFromText(OperationName(op, language)), op);
        }
    }
    EXPECT_EQ(OperationFromText("除法"), ArithOperation::Divide);
    EXPECT_EQ(OperationFromText(""), ArithOperation::None);
    // Matching is case-sensitive.
    EXPECT_EQ(OperationFromText("add"), ArithOperation::None);
    // The second argument is the opposite channel here, so a recognised name has to win over it.
    EXPECT_EQ(InputChannel("CH2", 0), 1);
    EXPECT_EQ(InputChannel("CH1", 1), 0);
    EXPECT_EQ(InputChannel("", 1), 1);
}

} // namespace
