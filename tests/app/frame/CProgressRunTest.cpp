#include "app/frame/CProgressRun.h"
#include "tests/platform/qt/EventCounter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A progress control of 0 to 100 with its run, recording every position and text shown.
struct ProgressFixture {
    ProgressFixture() {
        bar.setRange(0, 100);
        QObject::connect(&bar, &QProgressBar::valueChanged,
                         [this](int value) { positions.push_back(value); });
    }

    // Lets the event loop run until the run has ended (at most 3 s).
    void Finish() {
        QElapsedTimer clock;
        clock.start();
        while (run.IsRunning() && clock.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
    }

    QProgressBar bar;
    std::vector<int> positions;
    std::vector<CString> texts;
    CProgressRun run{bar, [this](const CString& text) { texts.push_back(text); }};
};

TEST(CProgressRunTest, RunsThroughItsStepsWithTheScreenAndBackToZero) {
    ProgressFixture f;
    f.run.Start();
    // Nothing is drawn while the caller waits.
    EXPECT_TRUE(f.run.IsRunning());
    EXPECT_TRUE(f.positions.empty());
    f.Finish();
    ASSERT_FALSE(f.run.IsRunning());

    ASSERT_GE(f.positions.size(), 2u);
    // At most one position per frame of the run, and a last one for the return to 0.
    EXPECT_LE(f.positions.size(),
              static_cast<std::size_t>(CProgressRun::kRunMs / CProgressRun::kFrameMs + 2));
    for (std::size_t i = 1; i + 1 < f.positions.size(); ++i) {
        EXPECT_GT(f.positions[i], f.positions[i - 1]);
    }
    EXPECT_EQ(f.positions[f.positions.size() - 2], 100);
    EXPECT_EQ(f.positions.back(), 0);
    EXPECT_EQ(f.bar.value(), 0);
    ASSERT_GE(f.texts.size(), 2u);
    EXPECT_EQ(f.texts[f.texts.size() - 2], CString("100%"));
    EXPECT_EQ(f.texts.back(), CString("0%"));
}

TEST(CProgressRunTest, ARefreshDuringARunJoinsIt) {
    ProgressFixture f;
    f.run.Start();
    QElapsedTimer clock;
    clock.start();
    while (f.positions.empty() && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    ASSERT_FALSE(f.positions.empty());
    f.run.Start();
    f.Finish();
    // One climb to 100 and one return to 0.
    EXPECT_EQ(std::count(f.positions.begin(), f.positions.end(), 0), 1);
    EXPECT_EQ(std::count(f.positions.begin(), f.positions.end(), 100), 1);

    // A new run after the end starts again from the bottom.
    f.positions.clear();
    f.run.Start();
    f.Finish();
    ASSERT_FALSE(f.positions.empty());
    EXPECT_LT(f.positions.front(), 100);
    EXPECT_EQ(f.positions.back(), 0);
}

// A step moves the bar and leaves its repaint to the window's next paint, where it joins
// whatever else changed in that frame.
TEST(CProgressRunTest, AStepLeavesTheRepaintToTheNextPaint) {
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.show();
    QCoreApplication::processEvents();
    CEventCounter paints(bar, QEvent::Paint);
    int paintsBeforeStep = 0;
    int paintsInSteps = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&] { paintsBeforeStep = paints.Count(); });
    CProgressRun run(bar,
                     [&](const CString&) { paintsInSteps += paints.Count() - paintsBeforeStep; });
    run.Start();
    QElapsedTimer clock;
    clock.start();
    while (run.IsRunning() && clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(paintsInSteps, 0);
    EXPECT_GT(paints.Count(), 0);
    EXPECT_EQ(bar.value(), 0);
}

} // namespace
