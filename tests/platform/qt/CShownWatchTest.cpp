// Whether a widget in an MDI window shows, and the one call when one that did not comes
// into view: hidden, minimised, covered whole by one window or by two together, partly
// covered, filled by its own children, and the program's window minimised.
#include "platform/qt/CShownWatch.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

void RunEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

// An area of 800 x 600 with one MDI window at (0, 0), 400 x 300, whose content is the
// widget watched.
class CShownWatchTest : public ::testing::Test {
protected:
    CShownWatchTest() {
        m_area.resize(800, 600);
        m_pWindow = m_area.addSubWindow(m_pContent);
        m_pWindow->setGeometry(0, 0, 400, 300);
        m_area.show();
        RunEvents();
    }

    // Another MDI window over the area at rect, painting nothing of its own.
    QMdiSubWindow* Cover(const QRect& rect) {
        QMdiSubWindow* cover = m_area.addSubWindow(new QWidget);
        cover->setGeometry(rect);
        cover->show();
        RunEvents();
        return cover;
    }

    bool Shown() const { return CShownWatch::IsShown(*m_pContent); }

    QMdiArea m_area;
    QWidget* m_pContent = new QWidget;
    QMdiSubWindow* m_pWindow = nullptr;
    int m_nCalls = 0;
    CShownWatch m_watch{*m_pContent, [this] { ++m_nCalls; }};
};

TEST_F(CShownWatchTest, AWidgetShowsUnlessHiddenMinimisedOrCoveredWhole) {
    EXPECT_TRUE(Shown());

    // Filled by a child of its own: still seen.
    auto* child = new QWidget(m_pContent);
    child->setAutoFillBackground(true);
    child->setGeometry(m_pContent->rect());
    child->show();
    EXPECT_TRUE(Shown());

    m_pWindow->showMinimized();
    RunEvents();
    EXPECT_FALSE(Shown());
    m_pWindow->showNormal();
    m_pWindow->setGeometry(0, 0, 400, 300);
    RunEvents();
    EXPECT_TRUE(Shown());

    // Two windows that cover it only together; one of them alone leaves a part.
    QMdiSubWindow* left = Cover(QRect(0, 0, 220, 320));
    EXPECT_TRUE(Shown());
    QMdiSubWindow* right = Cover(QRect(200, 0, 220, 320));
    EXPECT_FALSE(Shown());
    // Beneath the window it covers nothing.
    left->stackUnder(m_pWindow);
    right->stackUnder(m_pWindow);
    EXPECT_TRUE(Shown());
    delete left;
    delete right;

    QMdiSubWindow* maximised = Cover(QRect(500, 400, 100, 100));
    EXPECT_TRUE(Shown());
    maximised->showMaximized();
    RunEvents();
    EXPECT_FALSE(Shown());
    delete maximised;
    EXPECT_TRUE(Shown());

    m_area.showMinimized();
    RunEvents();
    EXPECT_FALSE(Shown());
}

TEST_F(CShownWatchTest, TheWatchCallsOnceWhenTheWidgetComesIntoView) {
    struct Case {
        const char* name;
        std::function<void(QMdiSubWindow& cover)> uncover;
    };
    const Case cases[] = {
        {"cover closed", [](QMdiSubWindow& cover) { cover.close(); }},
        {"cover moved away", [](QMdiSubWindow& cover) { cover.setGeometry(500, 350, 200, 200); }},
        {"cover minimised", [](QMdiSubWindow& cover) { cover.showMinimized(); }},
        {"window raised", [this](QMdiSubWindow&) { m_pWindow->raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_nCalls = 0;
        QMdiSubWindow* cover = Cover(QRect(0, 0, 450, 350));
        ASSERT_FALSE(Shown());
        m_watch.Arm();
        m_watch.Arm();
        // Moved, still covering it.
        cover->move(10, 0);
        cover->move(0, 0);
        RunEvents();
        EXPECT_EQ(m_nCalls, 0);
        EXPECT_TRUE(m_watch.IsArmed());

        c.uncover(*cover);
        RunEvents();
        EXPECT_EQ(m_nCalls, 1);
        EXPECT_FALSE(m_watch.IsArmed());
        cover->move(0, 0);
        RunEvents();
        EXPECT_EQ(m_nCalls, 1);
        delete cover;
        RunEvents();
    }
}

TEST_F(CShownWatchTest, TheWatchCallsWhenAMinimisedWindowOrProgramIsRestored) {
    m_pWindow->showMinimized();
    RunEvents();
    m_watch.Arm();
    m_pWindow->showNormal();
    RunEvents();
    EXPECT_EQ(m_nCalls, 1);

    m_area.showMinimized();
    RunEvents();
    ASSERT_FALSE(Shown());
    m_watch.Arm();
    m_area.showNormal();
    RunEvents();
    EXPECT_EQ(m_nCalls, 2);
}

} // namespace
