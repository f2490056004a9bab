#include "framework/frame/CPaneStatusBar.h"
#include "tests/platform/qt/EventCounter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

const StatusPane kPanes[] = {{101, 60}, {102, 80}};

// A shown window with the status bar of kPanes.
class CPaneStatusBarTest : public ::testing::Test {
protected:
    CPaneStatusBarTest() : bar(new CPaneStatusBar(kPanes, &window)) {
        window.setStatusBar(bar);
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
    }

    QMainWindow window;
    CPaneStatusBar* bar; // owned by the window
};

// The text panes share the progress control's row, and a new text neither lays the bar
// out again nor repaints the window below the bar.
TEST_F(CPaneStatusBarTest, PaneTextsChangeWithoutALayoutOfTheBar) {
    const QProgressBar* progress = bar->GetProgressCtrl();
    for (const StatusPane& pane : kPanes) {
        const auto* label = bar->findChild<QLabel*>(QString::number(pane.id));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->width(), pane.width);
        EXPECT_EQ(label->y(), progress->y());
        EXPECT_EQ(label->height(), progress->height());
    }

    CEventCounter layouts(*bar, QEvent::LayoutRequest);
    CEventCounter windowPaints(window, QEvent::Paint);
    for (const char* text : {"  8%", " 56%", "100%", "0%"}) {
        bar->SetPaneText(1, text);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->GetPaneText(1), text);
    }
    EXPECT_EQ(layouts.Count(), 0);
    EXPECT_EQ(windowPaints.Count(), 0);
}

// The progress run of each record ends as the refresh ends, with the control at 0 and
// "0%": a run that finds something else shown repaints the control and the pane once, and
// a steady run of records repaints neither them nor the rest of the bar.
TEST_F(CPaneStatusBarTest, AProgressRunRepaintsTheBarAtMostOncePerRecord) {
    QProgressBar* progress = bar->GetProgressCtrl();
    progress->setValue(40);
    bar->SetPaneText(1, " 40%");
    QCoreApplication::processEvents();

    auto* percentage = bar->findChild<QLabel*>(QStringLiteral("101"));
    ASSERT_NE(percentage, nullptr);
    CEventCounter progressPaints(*progress, QEvent::Paint);
    CEventCounter percentagePaints(*percentage, QEvent::Paint);
    CEventCounter barPaints(*bar, QEvent::Paint);
    CEventCounter windowPaints(window, QEvent::Paint);
    bar->RunProgress();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress->value(), 0);
    EXPECT_EQ(bar->GetPaneText(1), "0%");
    EXPECT_EQ(progressPaints.Count(), 1);
    EXPECT_EQ(percentagePaints.Count(), 1);
    EXPECT_LE(barPaints.Count(), 1);

    constexpr int kRecords = 20;
    for (int record = 0; record < kRecords; ++record) {
        bar->RunProgress();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(progressPaints.Count(), 1);
    EXPECT_EQ(percentagePaints.Count(), 1);
    EXPECT_LE(barPaints.Count(), 1);
    EXPECT_EQ(windowPaints.Count(), 0);
    EXPECT_EQ(bar->GetPaneText(1), "0%");
}

} // namespace
