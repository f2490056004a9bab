/*
 * Turns a key position into a key name through the table read at construction, then returns a
 * changed copy of the caller's settings. The menu on show is the only state that a press changes
 * in the object itself, and it matters because a channel's menu key acts differently while that
 * channel's menu shows. Presses must therefore arrive in order, each with the settings the
 * previous one returned.
 */
#include "tools/instrument-sim/SimFrontPanel.h"

#include "libs/halvenor/CUI_Sys_table.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

namespace {

// The first word of the key table's first line.
constexpr const char* kKeyTableHeader = "KALVENN-KEYS";

// The choice of list one step from name (+1 up, -1 down), kept at the list's ends; name
// itself when the list lacks it.
std::string StepChoice(const char* list, const std::string& name, int step) {
    const std::vector<std::string> names = CUI_Sys_table::GlobalNames(list, 0);
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        return name;
    }
    const auto index = static_cast<int>(found - names.begin()) + step;
    // Clamping makes a step past either end return the end choice again, so the index stays valid.
    return names[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(names.size()) - 1))];
}

// level moved by delta, kept within a 16-bit block value.
int Moved(int level, int delta) {
    // The sum is formed as int before it is limited: 32767 moved by 5 gives 32772, which becomes
    // 32767 instead of wrapping.
    return std::clamp(level + delta, static_cast<int>(std::numeric_limits<std::int16_t>::min()),
                      static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

SimMenu ChannelMenu(int channel) {
    return channel == 0 ? SimMenu::CH1 : SimMenu::CH2;
}

} // namespace

SimFrontPanel::SimFrontPanel(std::string_view keyTable) {
    std::istringstream lines{std::string(keyTable)};
    std::string name;
    std::string position;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int value = 0;
        // The header line must be skipped by name, because "KALVENN-KEYS 1" also reads as a name
        // and a position. It would claim position 1, and emplace keeps the first name for a
        // position, so the real key there would be lost. Lines without a number are ignored.
        if (fields >> name >> position && name != kKeyTableHeader &&
            std::from_chars(position.data(), position.data() + position.size(), value).ec ==
                std::errc()) {
            m_names.emplace(value, name);
        }
    }
}

std::string SimFrontPanel::KeyName(int position) const {
    const auto found = m_names.find(position);
    return found == m_names.end() ? std::string() : found->second;
}

SimSettings SimFrontPanel::Press(int position, const SimSettings& settings) {
    // A position missing from the table gives an empty name, which matches no branch, so the
    // settings come back unchanged.
    const std::string key = KeyName(position);
    SimSettings s = settings;
    for (int ch = 0; ch < 2; ++ch) {
        const std::string prefix = ch == 0 ? "VT-CH1-" : "VT-CH2-";
        SimChannelSettings& channel = s.channels[static_cast<std::size_t>(ch)];
        if (key == prefix + "VBADD-KEY" || key == prefix + "VBSUB-KEY") {
            channel.voltsPerDiv =
                StepChoice("VBASE", channel.voltsPerDiv, key == prefix + "VBADD-KEY" ? 1 : -1);
            channel.fine = 0;
            m_menu = ChannelMenu(ch);
        } else if (key == prefix + "MENU-KEY") {
            PressChannelMenu(ch, s);
        } else if (key == prefix + "PADD-KEY") {
            channel.zeroLevel = Moved(channel.zeroLevel, kPositionStep);
        } else if (key == prefix + "PSUB-KEY") {
            channel.zeroLevel = Moved(channel.zeroLevel, -kPositionStep);
        } else if (key == prefix + "PZERO-KEY") {
            channel.zeroLevel = 0;
        }
    }
    if (key == "CT-RS-KEY") {
        // Each running state stops, but a stopped instrument resumes in "Auto", whichever state it
        // ran in before.
        s.runState = s.Running() ? "STOP" : "Auto";
    } else if (key == "HZ-TBADD-KEY" || key == "HZ-TBSUB-KEY") {
        s.SetTimeDiv(StepChoice("TB", s.timeDiv, key == "HZ-TBADD-KEY" ? 1 : -1));
        m_menu = SimMenu::Horizontal;
    } else if (key == "VT-MATH-MENU-KEY") {
        m_menu = SimMenu::Math;
    } else if (key == "HZ-MENU-KEY") {
        m_menu = SimMenu::Horizontal;
    } else if (key == "TG-MENU-KEY") {
        m_menu = SimMenu::Trigger;
    } else if (key == "TG-PADD-KEY") {
        s.triggerLevel = Moved(s.triggerLevel, kPositionStep);
    } else if (key == "TG-PSUB-KEY") {
        s.triggerLevel = Moved(s.triggerLevel, -kPositionStep);
    } else if (key == "TG-PZERO-KEY" || key == "TG-PHALF-KEY") {
        s.triggerLevel = 0;
    } else if (key == "CT-MENUONOFF-KEY" || key == "FN-0-KEY") {
        m_menu = SimMenu::None;
    }
    return s;
}

void SimFrontPanel::PressChannelMenu(int channel, SimSettings& settings) {
    SimChannelSettings& ch = settings.channels[static_cast<std::size_t>(channel)];
    // While the menu shows, each further press flips the display. The volts/div keys also open
    // this menu, so a menu key pressed right after one of them turns a displayed channel off at
    // once.
    if (m_menu == ChannelMenu(channel)) {
        ch.display = !ch.display;
        return;
    }
    m_menu = ChannelMenu(channel);
    ch.display = true;
}
