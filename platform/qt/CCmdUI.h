// CCmdUI: the state of one command (menu item, toolbar button) asked of a command target
// at idle time: enabled or not, and its check mark. Starts enabled and without a check
// mark. User-interface thread only.
#pragma once

class CCmdUI {
public:
    explicit CCmdUI(unsigned int id) : m_nID(id) {}

    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    // check: 0 clear, any other value checked; the command shows a check mark from now on.
    void SetCheck(int check = 1) {
        m_bCheckSet = true;
        m_bChecked = check != 0;
    }

    bool IsEnabled() const { return m_bEnabled; }
    // True once SetCheck was called: the command is a checkable one.
    bool IsCheckSet() const { return m_bCheckSet; }
    bool IsChecked() const { return m_bChecked; }

    const unsigned int m_nID; // the command id

private:
    bool m_bEnabled = true;
    bool m_bCheckSet = false;
    bool m_bChecked = false;
};
