/*
 * Converts the instrument's settings to the parameter block and back, checks them, and works out
 * the volts/div of a channel. VisitChoices and VisitNumbers pair block keys with fields in one
 * place; StoreIn and WithBlock both go through them, so writing and reading cannot drift apart.
 * ToBlock fills a new block from the fixed tables and then calls StoreIn for the settings. Choices
 * are held as names and become indexes into the global lists only in the block. Check should pass
 * before a block is made, because an unknown name is stored as index -1.
 */
#include "tools/instrument-sim/SimSettings.h"

#include "libs/halvenor/CUI_Sys_table.h"
#include "shared/UnitText.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

constexpr std::int64_t kPicosecondsPerNanosecond = 1000;
constexpr std::int64_t kPicosecondsPerMicrosecond = 1000000;
constexpr std::int64_t kPicosecondsPerSecond = 1000000000000;
constexpr int kFineSteps = 50; // a fine count steps 1/50 of a coarse value
constexpr int kMaxByteValue = 255;
constexpr int kMeasureItems = 8;
constexpr int kMaxDisplayLevel = 15; // highest contrast and grid brightness

// Keys of channel 0 or 1: "VERT-CH1-" or "VERT-CH2-" and the suffix.
std::string ChannelKey(std::size_t channel, const char* suffix) {
    return std::string(channel == 0 ? "VERT-CH1-" : "VERT-CH2-") + suffix;
}

// The global index of name in list, or -1.
int GlobalIndex(const char* list, const std::string& name) {
    // The match is exact, and the first of equal names wins. Callers that write the result without
    // testing it store -1, which a 1-byte key holds as 255.
    const std::vector<std::string> names = CUI_Sys_table::GlobalNames(list, 0);
    const auto it = std::ranges::find(names, name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::optional<std::string> GlobalName(const char* list, std::int64_t index) {
    const std::vector<std::string> names = CUI_Sys_table::GlobalNames(list, 0);
    // The index may come from a block, where a byte can hold up to 255 whatever the list's length,
    // so it is tested before use.
    if (index < 0 || index >= static_cast<std::int64_t>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<std::size_t>(index)];
}

std::int64_t DepthSamples(const std::string& name) {
    return Ass_Depthstring(CString(name));
}

// The global index of the "ACDEPTH" choice of depth samples, or -1.
int DepthIndex(int depth) {
    // Depths are compared as sample counts and not as texts, since the setting holds a number
    // while the list holds names.
    const std::vector<std::string> names = CUI_Sys_table::GlobalNames("ACDEPTH", 0);
    const auto it = std::ranges::find_if(
        names, [depth](const std::string& name) { return DepthSamples(name) == depth; });
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Calls visit (key, list, name) for each setting that is a list choice. Settings is
// SimSettings or const SimSettings.
template <typename Settings, typename Visit> void VisitChoices(Settings& s, Visit visit) {
    // An entry added here is checked, stored and read back without further code. The name is
    // passed by reference so that WithBlock can replace it, while Check and StoreIn get it as
    // const.
    visit("TRIG-STATE", "TGSTATE", s.runState);
    visit("HORIZ-TB", "TB", s.timeDiv);
    visit("HORIZ-WIN-TB", "WINTB", s.windowTimeDiv);
    visit("TRIG-SRC", "TGSRC", s.triggerSource);
    visit("TRIG-TYPE", "TGTYPE", s.triggerType);
    for (std::size_t ch = 0; ch < s.channels.size(); ++ch) {
        visit(ChannelKey(ch, "VB"), "VBASE", s.channels[ch].voltsPerDiv);
        visit(ChannelKey(ch, "PROBE"), "PROBE", s.channels[ch].probe);
    }
}

// Calls visit (key, value) for each setting that the block holds as it is.
template <typename Settings, typename Visit> void VisitNumbers(Settings& s, Visit visit) {
    // Check does not go through this list: a number added here that needs a range must also be
    // added to CheckNumbers.
    visit("CONTROL-DISP-MENU", s.menuDisplay);
    visit("HORIZ-WIN-STATE", s.windowState);
    visit("HORIZ-TRIGTIME", s.triggerTime);
    visit("TRIG-VPOS", s.triggerLevel);
    for (std::size_t ch = 0; ch < s.channels.size(); ++ch) {
        visit(ChannelKey(ch, "CNT-FINE"), s.channels[ch].fine);
        visit(ChannelKey(ch, "POS"), s.channels[ch].zeroLevel);
        visit(ChannelKey(ch, "DISP"), s.channels[ch].display);
    }
}

// Writes a block value to a field of whatever type VisitNumbers passes. For a switch, any value
// other than 0 means on, so 2 reads as true.
template <typename T> void Assign(T& field, std::int64_t value) {
    if constexpr (std::is_same_v<T, bool>) {
        field = value != 0;
    } else {
        field = static_cast<T>(value);
    }
}

struct FixedValue {
    std::string key;
    std::int64_t value;
};

// A key whose value is given by name, so that the index is looked up in the list itself and stays
// right if the list's order changes.
struct FixedChoice {
    std::string key;
    const char* list;
    const char* name;
};

// Adds 20 keys for each channel. They are added for every model, as Write ignores the keys that a
// layout lacks.
void AddAlternateTrigger(std::vector<FixedValue>& values) {
    for (const char* channel : {"TRIG-SWAP-CH1-", "TRIG-SWAP-CH2-"}) {
        const std::string prefix = channel;
        for (const char* zero :
             {"TYPE", "MODE", "COUP", "EDGE-SLOPE", "VIDEO-NEG", "VIDEO-SYN", "PULSE-NEG",
              "PULSE-WHEN", "VPOS", "OVERTIME-NEG", "SLOPE-SET", "SLOPE-WIN", "SLOPE-WHEN"}) {
            values.push_back({prefix + zero, 0});
        }
        for (const char* time : {"PULSE-TIME", "OVERTIME-TIME", "SLOPE-TIME"}) {
            values.push_back({prefix + time, kPicosecondsPerMicrosecond});
        }
        values.push_back({prefix + "VIDEO-PAL", 1});
        values.push_back({prefix + "VIDEO-LINE", 1});
        // The two slope levels lie one division above and one below the centre, at 25 points per
        // division.
        values.push_back({prefix + "SLOPE-V1", 25});
        values.push_back({prefix + "SLOPE-V2", -25});
    }
}

// The raw values of the keys that no setting covers.
const std::vector<FixedValue>& FixedValues() {
    // Built once, on the first call, and then shared read-only. No key here may also be a
    // setting's key, since StoreIn would overwrite it. The order is free because Write finds
    // places by key.
    static const std::vector<FixedValue> values = [] {
        std::vector<FixedValue> all = {
            {"DISPLAY-FORMAT", 0},
            {"DISPLAY-MODE", 0},
            {"DISPLAY-CONTRAST", 8}, // the instrument's levels are 0 .. 15
            {"DISPLAY-MAXCONTRAST", kMaxDisplayLevel},
            {"DISPLAY-GRID-KIND", 0},
            {"DISPLAY-GRID-BRIGHT", 6},
            {"DISPLAY-MAXGRID-BRIGHT", kMaxDisplayLevel},
            {"ACQURIE-MODE", 0},
            {"MATH-DISP", 0},
            {"MATH-FFT-SRC", 0},
            {"MATH-FFT-DB", 2},
            {"TRIG-MODE", 0},
            {"TRIG-EDGE-SLOPE", 0},
            {"TRIG-VIDEO-NEG", 0},
            {"TRIG-VIDEO-PAL", 1},
            {"TRIG-PULSE-NEG", 0},
            {"TRIG-VIDEO-LINE", 1},
            {"TRIG-HOLDTIME", 500 * kPicosecondsPerNanosecond},
            {"TRIG-HOLDTIME-MIN", 100 * kPicosecondsPerNanosecond},
            {"TRIG-HOLDTIME-MAX", 10 * kPicosecondsPerSecond},
            {"TRIG-FREQUENCY", 1000000}, // 1 kHz, in millihertz
            {"TRIG-PULSE-TIME", kPicosecondsPerMicrosecond},
            {"TRIG-SLOPE-SET", 0},
            {"TRIG-SLOPE-WIN", 0},
            {"TRIG-SLOPE-V1", 25},
            {"TRIG-SLOPE-V2", -25},
            {"TRIG-SLOPE-TIME", kPicosecondsPerMicrosecond},
            {"TRIG-OVERTIME-NEG", 0},
            {"TRIG-OVERTIME-TIME", kPicosecondsPerMicrosecond},
            {"CONTROL-MENUID", 0},
            {"CONTROL-MUL-WIN", 0},
        };
        for (std::size_t ch = 0; ch < 2; ++ch) {
            all.push_back({ChannelKey(ch, "20MHZ"), 0});
            all.push_back({ChannelKey(ch, "RPHASE"), 0});
        }
        AddAlternateTrigger(all);
        return all;
    }();
    return values;
}

// The list choices of the keys that no setting covers.
const std::vector<FixedChoice>& FixedChoices() {
    // Check does not look at these names, so each must match its list exactly; a misspelt one
    // would be stored as 255.
    static const std::vector<FixedChoice> choices = [] {
        std::vector<FixedChoice> all = {
            {"DISPLAY-PERSIST", "PERSIST", "AUTO"},
            {"ACQURIE-AVG-CNT", "ACAVG", "16"},
            {"ACQURIE-TYPE", "ACTYPE", "Real Time"},
            {"MATH-MODE", "MTMODE", "CH1+CH2"},
            {"MATH-FFT-WIN", "FFTWIN", "Hanning"},
            {"MATH-FFT-FACTOR", "FFTFACTOR", "x1"},
            {"TRIG-COUP", "TGCOUP", "DC"},
            {"TRIG-VIDEO-SYN", "TGSYN", "FIELD"},
            {"TRIG-PULSE-WHEN", "TGWHEN", "OUTSIDE"},
            {"TRIG-SLOPE-WHEN", "TGWHEN", "EQUAL"},
        };
        for (std::size_t ch = 0; ch < 2; ++ch) {
            all.push_back({ChannelKey(ch, "COUP"), "VCOUP", "DC"});
        }
        constexpr const char* kItems[kMeasureItems] = {"FREQUENCY", "PERIOD",  "MEAN",    "PK2PK",
                                                       "CRMS",      "MINIMUM", "MAXIMUM", "RISE"};
        // Items count from 1 in the keys but from 0 in kItems. Odd items measure CH1 and even ones
        // CH2: item 1 is the frequency of CH1, item 4 the PK2PK of CH2.
        for (int n = 1; n <= kMeasureItems; ++n) {
            const std::string item = "MEASURE-ITEM" + std::to_string(n);
            all.push_back({item + "-SRC", "MSSRC", n % 2 == 1 ? "CH1" : "CH2"});
            all.push_back({item, "MSITEM", kItems[n - 1]});
        }
        return all;
    }();
    return choices;
}

// Both limits are allowed values. An empty text means that the value is in range.
std::string CheckRange(const char* name, std::int64_t value, std::int64_t low, std::int64_t high) {
    if (value < low || value > high) {
        return std::string(name) + " must be " + std::to_string(low) + " to " +
               std::to_string(high);
    }
    return {};
}

std::string CheckNumbers(const SimSettings& s) {
    // The limits are those of the keys' lengths in the block. Beyond them Write would keep only
    // the low bytes: a level of 40000 would read back as -25536, and a fine count of 300 as 44.
    constexpr std::int64_t kLevelLow = std::numeric_limits<std::int16_t>::min();
    constexpr std::int64_t kLevelHigh = std::numeric_limits<std::int16_t>::max();
    std::vector<std::string> errors = {
        CheckRange("the window state", s.windowState, 0, kMaxByteValue),
        CheckRange("the trigger level", s.triggerLevel, kLevelLow, kLevelHigh),
    };
    for (const SimChannelSettings& channel : s.channels) {
        errors.push_back(CheckRange("a fine count", channel.fine, 0, kMaxByteValue));
        errors.push_back(CheckRange("a zero level", channel.zeroLevel, kLevelLow, kLevelHigh));
    }
    // Every range has been tested by now, but just the first error in the order above is reported.
    const auto error = std::ranges::find_if(errors, [](const auto& e) { return !e.empty(); });
    return error == errors.end() ? std::string() : *error;
}

// Models whose fine count lowers the volts/div below the coarse value; see VoltsPerDiv.
bool InFamilyA(int model) {
    return model == 0 || model == 5 || model == 12;
}

// Models whose fine count raises the volts/div above the coarse value. A model must not be in both
// families, as VoltsPerDiv tests this one first.
bool InFamilyB(int model) {
    return model == 6 || model == 8 || model == 9 || model == 11;
}

} // namespace

// While the window state is 0 the window's time/div follows the main one; otherwise it keeps its
// own. The name is not tested here, so an unknown one shows up in Check.
void SimSettings::SetTimeDiv(const std::string& name) {
    timeDiv = name;
    if (windowState == 0) {
        windowTimeDiv = name;
    }
}

std::string SimSettings::Check() const {
    std::string error;
    VisitChoices(*this, [&error](const std::string&, const char* list, const std::string& name) {
        // The visitor cannot stop early, so this test keeps the first error and lets the remaining
        // choices pass.
        if (error.empty() && GlobalIndex(list, name) < 0) {
            error = "'" + name + "' is no " + list + " choice";
        }
    });
    if (!error.empty()) {
        return error;
    }
    if (DepthIndex(depth) < 0) {
        std::string depths;
        for (const std::string& name : CUI_Sys_table::GlobalNames("ACDEPTH", 0)) {
            depths += (depths.empty() ? "" : ", ") + std::to_string(DepthSamples(name));
        }
        return "depth must be one of " + depths + " samples";
    }
    return CheckNumbers(*this);
}

std::vector<unsigned char> SimSettings::ToBlock(const SimParameterLayout& layout) const {
    // Starting from zeros gives a defined value to any byte that no key below writes.
    std::vector<unsigned char> block(static_cast<std::size_t>(layout.BlockBytes()), 0);
    for (const FixedValue& fixed : FixedValues()) {
        layout.Write(block, fixed.key, fixed.value);
    }
    for (const FixedChoice& fixed : FixedChoices()) {
        layout.Write(block, fixed.key, GlobalIndex(fixed.list, fixed.name));
    }
    // The settings' keys are written by the same function that updates an existing block, so both
    // ways give the same bytes for them.
    StoreIn(layout, block);
    return block;
}

// Writes just the keys that follow from the settings and the model, and leaves the other bytes of
// block alone. It can therefore refresh a block whose remaining keys have changed since ToBlock.
void SimSettings::StoreIn(const SimParameterLayout& layout, std::span<unsigned char> block) const {
    layout.Write(block, "CONTROL-TYPE", layout.Model());
    layout.Write(block, "ACQURIE-STORE-DEPTH", DepthIndex(depth));
    for (std::size_t ch = 0; ch < channels.size(); ++ch) {
        // This switch is derived from the fine count and is not a setting of its own; WithBlock
        // takes the count from "CNT-FINE" and does not read the switch.
        layout.Write(block, ChannelKey(ch, "FINE"), channels[ch].fine != 0 ? 1 : 0);
    }
    VisitChoices(*this, [&](const std::string& key, const char* list, const std::string& name) {
        layout.Write(block, key, GlobalIndex(list, name));
    });
    VisitNumbers(*this, [&](const std::string& key, const auto& value) {
        layout.Write(block, key, static_cast<std::int64_t>(value));
    });
}

// Returns a changed copy and leaves this object as it is. A key that the layout lacks, or that
// lies beyond the end of a short block, keeps its present setting.
SimSettings SimSettings::WithBlock(const SimParameterLayout& layout,
                                   std::span<const unsigned char> block) const {
    SimSettings changed = *this;
    if (const auto index = layout.Read(block, "ACQURIE-STORE-DEPTH")) {
        // An index outside the list, or a choice that does not give a positive number of samples,
        // leaves the depth unchanged.
        if (const auto name = GlobalName("ACDEPTH", *index); name && DepthSamples(*name) > 0) {
            changed.depth = static_cast<int>(DepthSamples(*name));
        }
    }
    VisitChoices(changed, [&](const std::string& key, const char* list, std::string& name) {
        if (const auto index = layout.Read(block, key)) {
            // An unknown index, such as 255 in a shorter list, keeps the old name. The time/div is
            // set directly and not through SetTimeDiv, so the window's time/div comes from its own
            // key even when the window state is 0.
            name = GlobalName(list, *index).value_or(name);
        }
    });
    VisitNumbers(changed, [&](const std::string& key, auto& field) {
        if (const auto value = layout.Read(block, key)) {
            Assign(field, *value);
        }
    });
    return changed;
}

// Any channel other than 0 means the second one. The result is 0 for an unknown volts/div name, so
// a caller that divides by it must test for that.
std::int64_t SimSettings::VoltsPerDiv(int channel, int model) const {
    const SimChannelSettings& settings = channels[channel == 0 ? 0 : 1];
    const int index = GlobalIndex("VBASE", settings.voltsPerDiv);
    if (index < 0) {
        return 0;
    }
    const std::vector<std::string> names = CUI_Sys_table::GlobalNames("VBASE", 0);
    const std::int64_t base = Assstring(CString(names[static_cast<std::size_t>(index)]), 0, 1);
    if (InFamilyB(model)) {
        // The division comes first, so the step is a whole number: a base of 1000 with fine count
        // 10 gives 1000 + 20 * 10 = 1200.
        return base + base / kFineSteps * settings.fine;
    }
    if (InFamilyA(model)) {
        // The step is taken from the preceding list entry and not from the base: a base of 1000
        // after an entry of 500 with fine count 10 gives 1000 - 10 * 10 = 900. The first entry has
        // no predecessor and uses itself.
        const std::int64_t step =
            index > 0 ? Assstring(CString(names[static_cast<std::size_t>(index) - 1]), 0, 1) : base;
        // A fine count can reach 255, far more than 50 steps, which would take the example above
        // to -1550; the lower limit of 1 keeps the result positive.
        return std::max<std::int64_t>(base - step / kFineSteps * settings.fine, 1);
    }
    return base;
}
