#include "app/frame/CPaneStatusBar.h"
#include "tests/platform/qt/EventCounter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// The text panes share the progress control's row, and a new text (the percentage of a
// progress run changes each frame) neither lays the bar out again nor repaints the window
// below the bar.
TEST(CPaneStatusBarTest, PaneTextsChangeWithoutALayoutOfTheBar) {
    const StatusPane panes[] = {{101, 60}, {102, 80}};
    QMainWindow window;
    auto* bar = new CPaneStatusBar(panes, &window);
    window.setStatusBar(bar);
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();

    const QProgressBar* progress = bar->GetProgressCtrl();
    for (const StatusPane& pane : panes) {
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

} // namespace
