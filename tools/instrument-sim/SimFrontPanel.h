// SimFrontPanel: what the simulated instrument does with a front-panel key press. It
// knows the key positions from the key table the instrument serves ("/keyprotocol.inf")
// and keeps which menu the screen shows. The keys it acts on:
// - "CT-RS-KEY" toggles the run state between "Auto" and "STOP";
// - "VT-CH1-VBADD-KEY" / "VT-CH1-VBSUB-KEY" (and CH2) step the channel's volts/div one
//   "VBASE" choice up / down (the fine count returns to 0) and show its menu;
// - "HZ-TBADD-KEY" / "HZ-TBSUB-KEY" step the time/div one "TB" choice up / down and
//   show the horizontal menu;
// - "VT-CH1-MENU-KEY" (and CH2) shows the channel's menu and turns the channel on; pressed
//   again while its menu shows, it turns the channel off;
// - "VT-MATH-MENU-KEY", "HZ-MENU-KEY" and "TG-MENU-KEY" show their menus;
// - the position keys of CH1, CH2 and the trigger level move them 5 screen points up
//   ("PADD") or down ("PSUB"), and their middle keys ("PZERO") and "TG-PHALF-KEY" put
//   them at 0;
// - "CT-MENUONOFF-KEY" and "FN-0-KEY" hide the menu.
// Other keys change nothing. A value stops at the end of its range.
//
// Plain data; the simulator guards its copy. Any thread.
#pragma once

#include "tools/instrument-sim/SimSettings.h"

#include <map>
#include <string>
#include <string_view>

enum class SimMenu { None, CH1, CH2, Math, Horizontal, Trigger };

class SimFrontPanel {
public:
    // Screen points a position key moves its trace or level.
    static constexpr int kPositionStep = 5;

    // keyTable: the key table text, one "NAME POSITION" line per key.
    explicit SimFrontPanel(std::string_view keyTable);

    // The key name at position, or "" when the table has none.
    std::string KeyName(int position) const;
    // The settings after the key at position was pressed.
    SimSettings Press(int position, const SimSettings& settings);
    // The menu the screen shows.
    SimMenu Menu() const { return m_menu; }

private:
    void PressChannelMenu(int channel, SimSettings& settings);

    std::map<int, std::string> m_names; // by key position
    SimMenu m_menu = SimMenu::None;
};
