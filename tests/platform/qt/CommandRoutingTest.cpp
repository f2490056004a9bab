// The walk of commands and state requests along the targets: the active MDI window's view,
// then its frame, then whatever follows; the first target that answers ends the walk.
#include "platform/qt/CommandRouting.h"
#include "platform/qt/CCmdUI.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a test target handles and how it answers; it logs every request in order.
struct TargetSetup {
    // An initializer such as {{7}, {}} handles command 7, sets no state and keeps the defaults of
    // enable and check.
    std::vector<unsigned int> commands; // ids it handles
    std::vector<unsigned int> updates;  // ids whose state it sets
    bool enable = true;                 // the state it sets
    int check = -1;                     // -1: no check mark
};

// The targets of one walk share a log, so its entries show the order in which different targets
// were asked.
struct TargetLog {
    std::vector<std::string> entries;
};

bool Contains(const std::vector<unsigned int>& ids, unsigned int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class CTestTarget : public ICommandTarget {
public:
    CTestTarget(std::string name, TargetSetup setup, TargetLog& log)
        : m_name(std::move(name)), m_setup(std::move(setup)), m_log(log) {}

    // Logs before it looks the id up, so a target that declines still leaves an entry and a target
    // that was not reached leaves none.
    bool OnCommand(unsigned int id) override {
        m_log.entries.push_back(m_name + " command " + std::to_string(id));
        return Contains(m_setup.commands, id);
    }
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override {
        m_log.entries.push_back(m_name + " update " + std::to_string(id));
        // Declining returns before ui is touched, so the next target finds the state as it was.
        if (!Contains(m_setup.updates, id)) {
            return false;
        }
        ui.Enable(m_setup.enable);
        // A check of 0 still calls SetCheck and so gives the command an unchecked mark; a negative
        // value leaves the check state unset.
        if (m_setup.check >= 0) {
            ui.SetCheck(m_setup.check);
        }
        return true;
    }

private:
    std::string m_name;
    TargetSetup m_setup;
    // Held by reference, so the log must outlive the target. The tests declare the log first,
    // which destroys it last.
    TargetLog& m_log;
};

class CTestView : public QWidget, public CTestTarget {
public:
    CTestView(TargetSetup setup, TargetLog& log) : CTestTarget("view", std::move(setup), log) {}
};

class CTestFrame : public QMdiSubWindow, public CTestTarget {
public:
    CTestFrame(TargetSetup setup, TargetLog& log) : CTestTarget("frame", std::move(setup), log) {}
};

TEST(CCmdUITest, StartsEnabledWithoutCheckMark) {
    CCmdUI ui(57600);
    EXPECT_EQ(ui.m_nID, 57600u);
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_FALSE(ui.IsCheckSet());
    ui.Enable(false);
    // Setting 0 separates the two questions: the command now has a check state (IsCheckSet) but is
    // not checked (IsChecked).
    ui.SetCheck(0);
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_TRUE(ui.IsCheckSet());
    EXPECT_FALSE(ui.IsChecked());
    // A value other than 1 counts as checked too.
    ui.SetCheck(2);
    EXPECT_TRUE(ui.IsChecked());
}

TEST(CommandRoutingTest, ActiveWindowGivesItsViewThenItsFrameWhenEachIsATarget) {
    TargetLog log;
    QMdiArea area;
    EXPECT_TRUE(ActiveChildTargets(area).empty());

    // The area wraps the plain widget in a QMdiSubWindow of its own. Neither is an ICommandTarget,
    // so the list stays empty although a window is active.
    auto* plain = area.addSubWindow(new QWidget);
    plain->show();
    area.setActiveSubWindow(plain);
    EXPECT_TRUE(ActiveChildTargets(area).empty());

    // Neither object is deleted here: setWidget makes the view a child of the frame and
    // addSubWindow makes the frame a child of the area, which destroys both.
    auto* view = new CTestView({}, log);
    auto* frame = new CTestFrame({}, log);
    frame->setWidget(view);
    area.addSubWindow(frame);
    frame->show();
    area.setActiveSubWindow(frame);
    // The casts select the ICommandTarget part of each object, the pointer type the list holds.
    // The order matters as well: the view is asked before its frame.
    EXPECT_EQ(ActiveChildTargets(area),
              (std::vector<ICommandTarget*>{static_cast<ICommandTarget*>(view),
                                            static_cast<ICommandTarget*>(frame)}));

    // Here the area supplies the frame, a QMdiSubWindow that is no target, so the view stands
    // alone in the list.
    auto* lone = new CTestView({}, log);
    auto* loneFrame = area.addSubWindow(lone);
    loneFrame->show();
    area.setActiveSubWindow(loneFrame);
    EXPECT_EQ(ActiveChildTargets(area),
              std::vector<ICommandTarget*>{static_cast<ICommandTarget*>(lone)});
}

// A frame that puts a bar around its view and names the view itself.
class CTestChildFrame : public QMdiSubWindow, public CTestTarget, public IChildFrame {
public:
    CTestChildFrame(TargetSetup setup, TargetLog& log)
        : CTestTarget("frame", std::move(setup), log) {}

    // Answers null until a test sets m_pView, which stands for a frame that has no view to name.
    QWidget* GetActiveView() const override { return m_pView; }

    // Not owned; the view belongs to its parent widget.
    QWidget* m_pView = nullptr;
};

TEST(CommandRoutingTest, ChildFrameNamesItsViewInsideItsOwnWidget) {
    TargetLog log;
    QMdiArea area;
    auto* frame = new CTestChildFrame({}, log);
    // The view sits one level deeper than usual: the frame's own widget is inner, which is not a
    // target.
    auto* inner = new QWidget;
    auto* view = new CTestView({}, log);
    view->setParent(inner);
    frame->setWidget(inner);
    area.addSubWindow(frame);
    frame->show();
    area.setActiveSubWindow(frame);
    // With m_pView still null only the frame is listed, so a view nested inside the frame's widget
    // is not searched for.
    EXPECT_EQ(ActiveChildTargets(area),
              std::vector<ICommandTarget*>{static_cast<ICommandTarget*>(frame)});

    // Once the frame names the view, the view is listed first, just as if it were the frame's
    // direct widget.
    frame->m_pView = view;
    EXPECT_EQ(ActiveChildTargets(area),
              (std::vector<ICommandTarget*>{static_cast<ICommandTarget*>(view),
                                            static_cast<ICommandTarget*>(frame)}));
}

TEST(CommandRoutingTest, FirstTargetThatAnswersEndsTheWalk) {
    struct Case {
        const char* name;
        TargetSetup view;
        TargetSetup frame;
        TargetSetup last;
        bool handled;
        std::vector<std::string> commandLog;
    };
    // In "frame handles" the view logs and declines, the frame logs and accepts, and last is not
    // asked although it handles 7 too, which leaves two log entries. With no taker the walk
    // reaches all three and returns false.
    const Case cases[] = {
        {"view handles", {{7}, {}}, {{7}, {}}, {{7}, {}}, true, {"view command 7"}},
        {"frame handles", {}, {{7}, {}}, {{7}, {}}, true, {"view command 7", "frame command 7"}},
        {"last handles",
         {},
         {},
         {{7}, {}},
         true,
         {"view command 7", "frame command 7", "last command 7"}},
        {"nobody", {}, {}, {}, false, {"view command 7", "frame command 7", "last command 7"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new log for each case keeps the entries of the previous case out of the comparison.
        TargetLog log;
        CTestTarget view("view", test.view, log);
        CTestTarget frame("frame", test.frame, log);
        CTestTarget last("last", test.last, log);
        EXPECT_EQ(RouteCommand({&view, &frame, &last}, 7), test.handled);
        EXPECT_EQ(log.entries, test.commandLog);
    }
}

TEST(CommandRoutingTest, StateComesFromTheFirstTargetThatSetsIt) {
    TargetLog log;
    CTestTarget view("view", {{}, {}}, log);
    // The frame and last set opposite states (disabled and checked against enabled and unchecked),
    // so a walk that went on past the frame would change the result.
    CTestTarget frame("frame", {{}, {9}, false, 1}, log);
    CTestTarget last("last", {{}, {9}, true, 0}, log);
    CCmdUI ui(9);
    EXPECT_TRUE(RouteUpdateCommand({&view, &frame, &last}, 9, ui));
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_TRUE(ui.IsChecked());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"view update 9", "frame update 9"}));

    // No target sets the state of 10, so the route reports false; an empty target list gives the
    // same answer.
    CCmdUI unanswered(10);
    EXPECT_FALSE(RouteUpdateCommand({&view, &frame, &last}, 10, unanswered));
    EXPECT_FALSE(RouteUpdateCommand({}, 10, unanswered));
}

} // namespace
