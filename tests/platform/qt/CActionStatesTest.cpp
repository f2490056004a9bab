// The idle tick's states: what the first answering target says, disabled when none
// answers, a check mark that makes an action checkable, and a check mark put back when the
// command refused the toggle that triggering the action made.
#include "platform/qt/CActionStates.h"

#include "platform/qt/CCmdUI.h"

#include <QAction>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

struct State {
    bool enabled = true;
    std::optional<bool> checked;
};

// Answers the commands it holds a state for.
class CStateTarget : public ICommandTarget {
public:
    bool OnCommand(unsigned int) override { return false; }
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override {
        const auto found = states.find(id);
        if (found == states.end()) {
            return false;
        }
        ui.Enable(found->second.enabled);
        if (found->second.checked) {
            ui.SetCheck(*found->second.checked ? 1 : 0);
        }
        return true;
    }
    std::map<unsigned int, State> states;
};

class CActionStatesTest : public ::testing::Test {
protected:
    CActionStatesTest() {
        m_states.Add(1, m_first);
        m_states.Add(2, m_second);
    }
    void Update() { m_states.Update({&m_view, &m_frame}); }

    QAction m_first;
    QAction m_second;
    CActionStates m_states;
    CStateTarget m_view;
    CStateTarget m_frame;
};

TEST_F(CActionStatesTest, TheFirstAnsweringTargetDecidesAndNoAnswerDisables) {
    m_view.states[1] = {.enabled = false, .checked = std::nullopt};
    m_frame.states[1] = {.enabled = true, .checked = std::nullopt};
    Update();
    EXPECT_FALSE(m_first.isEnabled());
    EXPECT_FALSE(m_second.isEnabled()); // nobody answers 2

    m_frame.states[2] = {.enabled = true, .checked = true};
    m_view.states.erase(1);
    Update();
    EXPECT_TRUE(m_first.isEnabled());
    EXPECT_TRUE(m_second.isEnabled());
    EXPECT_TRUE(m_second.isCheckable());
    EXPECT_TRUE(m_second.isChecked());
    EXPECT_FALSE(m_first.isCheckable());

    m_frame.states[2].checked = false;
    m_frame.states[1].enabled = false;
    Update();
    EXPECT_FALSE(m_second.isChecked());
    EXPECT_FALSE(m_first.isEnabled());
}

TEST_F(CActionStatesTest, ARefusedToggleGetsItsCheckMarkBack) {
    m_view.states[2] = {.enabled = true, .checked = false};
    Update();
    m_second.trigger(); // Qt checks it; the command changes nothing
    ASSERT_TRUE(m_second.isChecked());
    Update();
    EXPECT_FALSE(m_second.isChecked());
}

TEST_F(CActionStatesTest, ACheckMarkSetFromElsewhereIsSeen) {
    m_view.states[1] = {.enabled = true, .checked = true};
    Update();
    m_first.setChecked(false); // a menu or a test, not the tick
    Update();
    EXPECT_TRUE(m_first.isChecked());
    m_view.states[1].checked = false;
    m_first.setChecked(true);
    m_first.setChecked(false);
    Update();
    EXPECT_FALSE(m_first.isChecked());
}

TEST(CActionStatesLifeTest, AnActionToggledAfterTheListWentIsLeftAlone) {
    QAction action;
    action.setCheckable(true);
    {
        CActionStates states;
        states.Add(1, action);
    }
    action.toggle();
    EXPECT_TRUE(action.isChecked());
}

} // namespace
