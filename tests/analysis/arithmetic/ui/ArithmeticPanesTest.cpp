// The arithmetic panes draw each trace from its columns; these pictures show that they
// draw the same pixels as a line drawn from every sample to the next.
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"

#include "tests/analysis/arithmetic/EverySampleTraces.h"
#include "tests/analysis/arithmetic/SharedRecordFixture.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The pane the traces are laid out in, 425 columns by 128 rows. The sample counts used below are
// chosen against its width.
const CRect kPane(0, 0, 425, 128);

// A noisy sine that runs past the input range (gaps inside columns), with single samples
// far out and runs of equal samples.
std::vector<std::int8_t> Samples(int n, unsigned seed) {
    // A fixed seed gives the same samples on each run, so a pixel difference can be reproduced.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    std::uniform_int_distribution<int> rare(0, 199);
    std::vector<std::int8_t> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The sine peaks at 115 and the noise adds at most 12, so this stays within +-127, and
        // -128 comes from the rare samples alone. With 7.3 periods the trace does not end where it
        // began.
        int s =
            static_cast<int>(std::lround(115 * std::sin(2 * M_PI * i * 7.3 / n))) + noise(random);
        if (rare(random) == 0) {
            s = -128;
        }
        // The first 40 of every 997 samples are held at 30. This comes after the rare value, so
        // nothing interrupts a flat run.
        if (i % 997 < 40) {
            s = 30; // a flat run
        }
        samples[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(std::clamp(s, -128, 127));
    }
    return samples;
}

// setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user, so
// the signal is emitted here for the dialog to react.
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// A new QImage has undefined pixels. Filling it gives both pictures of a comparison the same
// background.
QImage White() {
    QImage image(kPane.Width(), kPane.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The cases run from fewer samples than columns (300 for 425) through about 2 a column (1000) to
// about 1500 a column (640000), so both the sparse and the heavily merged columns are compared.
TEST(ArithmeticPanesTest, TracesFromColumnsDrawTheSamePixelsAsEverySample) {
    struct Case {
        int n;
        double factor;
    };
    for (const Case c :
         {Case{300, 1.0}, Case{1000, 1.0}, Case{5000, 0.37}, Case{64000, 1.0}, Case{640000, 0.8}}) {
        SCOPED_TRACE(c.n);
        const std::vector<std::int8_t> samples = Samples(c.n, static_cast<unsigned>(c.n));
        QImage columns = White();
        DrawTrace(columns, InputTrace(samples, c.factor, kPane, TraceBounds::Omit), kInput1Color);
        QImage every = White();
        DrawTrace(every, EverySampleInput(samples, c.factor, kPane), kInput1Color);
        EXPECT_EQ(columns, every);

        // The output, with divide markers drawn as spikes above the top edge.
        std::vector<double> output(samples.begin(), samples.end());
        // A marker at every 331st sample: n = 300 has one, at sample 0, and n = 640000 has 1934.
        // The scale of 140 is above the largest magnitude of 128, so the output itself stays short
        // of full scale.
        std::vector<std::uint8_t> markers(output.size());
        for (std::size_t i = 0; i < markers.size(); i += 331) {
            markers[i] = 1;
        }
        const int spike = -COutputView::kMarkerSpike;
        // Both pictures start white again, otherwise the input traces could hide a difference
        // under the output.
        columns = White();
        DrawTrace(columns, OutputTrace(output, markers, 140.0, kPane, spike), kOutputColor);
        every = White();
        DrawTrace(every, EverySampleOutput(output, markers, 140.0, kPane, spike), kOutputColor);
        EXPECT_EQ(columns, every);
    }
}

TEST(ArithmeticPanesTest, VerticalSegmentsFilledDrawTheSamePixelsAsLines) {
    std::mt19937 random(4);
    std::uniform_int_distribution<int> x(-3, kPane.Width() + 3);
    std::uniform_int_distribution<int> y(-40, kPane.Height() + 40);
    // Fixed cases first: a single point, the same line downwards and upwards, one crossing the top
    // edge, and one in the last column, 424, crossing the bottom edge.
    std::vector<TraceSegment> segments{
        {5, 10, 5, 10}, {6, 10, 6, 40}, {7, 40, 7, 10}, {0, -30, 0, 20}, {424, 100, 424, 200}};
    for (int i = 0; i < 2000; ++i) {
        const int at = x(random);
        // Two of three segments are vertical, the third moves one column to the right. Their
        // places reach past all four edges, so clipping is compared too.
        const bool vertical = i % 3 != 0;
        segments.push_back({at, y(random), vertical ? at : at + 1, y(random)});
    }
    QImage filled = White();
    {
        // The inner block ends the painter, and with it the painting, before the image is
        // compared.
        QPainter painter(&filled);
        DrawTraceSegments(painter, segments, kOutputColor);
    }
    QImage lines = White();
    DrawTrace(lines, segments, kOutputColor);
    EXPECT_EQ(filled, lines);
}

TEST(ArithmeticPanesTest, ATraceWithinRangeTakesAtMostTwoSegmentsPerColumn) {
    std::vector<std::int8_t> samples(640000);
    // The peak of 90 keeps the sine within range, so no column is broken up by gaps. At about 1500
    // samples a column, the limit of 2 x 425 = 850 segments holds only if the samples are merged.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<std::int8_t>(std::lround(90 * std::sin(static_cast<double>(i) / 5000)));
    }
    EXPECT_LE(InputTrace(samples, 1.0, kPane, TraceBounds::Omit).size(),
              static_cast<std::size_t>(2 * kPane.Width()));
}

TEST(ArithmeticPanesTest, ThePanesDrawTheSamePixelsAsEverySample) {
    constexpr int kSamples = 640000;
    CSharedRecordFixture shared(kSamples, kSamples, 500000, 200000, 500);
    // Samples out of range on both channels and a difference of 0: the panes show their
    // grids alone.
    shared.Fill([](int) { return -128; }, [](int) { return -128; });
    CArithmeticDlg dlg(kSamples, nullptr);
    // CH2 must not be an input here: at 200 mV against 500 mV per division its -128 becomes -51.2,
    // which lies inside the pane. CH1 - CH1 keeps both traces out of range and the output at 0.
    Choose(dlg.SetupDlg().m_cbInput2, 0);    // CH1
    Choose(dlg.SetupDlg().m_cbOperation, 1); // Subtract
    dlg.TakeSnapshot();
    dlg.ShowSnapshot();
    // Copies, not references: the dialog draws its bitmaps again below, and these must keep the
    // empty grids.
    const QImage inputGrid = dlg.InputView().Bitmap();
    const QImage outputGrid = dlg.OutputView().Bitmap();

    const std::vector<std::int8_t> ch1 = Samples(kSamples, 1);
    const std::vector<std::int8_t> ch2 = Samples(kSamples, 2);
    // The dialog sees these samples only after the next TakeSnapshot. CH2 is set to 0 at 128
    // places, so there are markers whatever the random samples hold.
    shared.Fill([&](int i) { return ch1[static_cast<std::size_t>(i)]; },
                [&](int i) { return i % 5000 == 0 ? 0 : ch2[static_cast<std::size_t>(i)]; });
    Choose(dlg.SetupDlg().m_cbInput2, 1);    // CH2
    Choose(dlg.SetupDlg().m_cbOperation, 3); // Divide: markers where CH2 is 0
    dlg.TakeSnapshot();
    dlg.ShowSnapshot();

    const CRect pane(0, 0, inputGrid.width(), inputGrid.height());
    // One rectangle serves both panes below, so their bitmaps must have the same size.
    ASSERT_EQ(outputGrid.size(), inputGrid.size());
    const CArithmeticSnapshot& snapshot = dlg.Snapshot();
    const CommonScale scale = CommonScaleOf(snapshot.Inputs().scale[0], snapshot.Inputs().scale[1]);
    QImage input = inputGrid;
    // Input 1 goes first and input 2 over it. Where the traces cross, the later colour stays, so
    // the order matters to the comparison.
    DrawTrace(input, EverySampleInput(snapshot.Channel(0), scale.factor[0], pane), kInput1Color);
    DrawTrace(input, EverySampleInput(snapshot.Channel(1), scale.factor[1], pane), kInput2Color);
    EXPECT_EQ(dlg.InputView().Bitmap(), input);

    const CArithmeticComputation& result = dlg.Result();
    // Makes sure that there is an output to draw; two bare grids would compare equal and prove
    // nothing.
    ASSERT_GT(result.Max(), 0);
    QImage output = outputGrid;
    DrawTrace(output,
              EverySampleOutput(result.Output(), result.Markers(), result.Max(), pane,
                                -COutputView::kMarkerSpike),
              kOutputColor);
    EXPECT_EQ(dlg.OutputView().Bitmap(), output);
}

} // namespace
