/*
 * Walks the arguments once, splits each option into a name and a value, and stores the value in
 * SimOptions through one dispatch function. Numbers, store depths and signal kinds are checked on
 * the spot, while volts/div, time/div and run-state names are stored unchecked. The first bad
 * argument ends the walk with an error text, and what earlier arguments set stays set. Parsing
 * overwrites only what an option names, so the program's defaults have to be in place before it
 * runs.
 */
#include "tools/instrument-sim/SimCommandLine.h"

#include "libs/halvenor/CUI_Sys_table.h"
#include "platform/NumberText.h"
#include "shared/UnitText.h"

#include <optional>
#include <string_view>

namespace {

// Nine digits reach at most 999999999, which fits a 32-bit int, so the conversion in ParseCount
// cannot overflow.
constexpr std::size_t kMaxNumberDigits = 9;
constexpr std::uint16_t kDefaultPort = 9966;

// Accepts plain digits only: "-1", "+5", " 7" and an empty text give no value. A result is
// therefore never negative, and callers check just the upper bound, or a lower bound of 1.
std::optional<int> ParseCount(std::string_view text) {
    if (text.empty() || text.size() > kMaxNumberDigits) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return AtoiC(std::string(text).c_str());
}

// The samples of a store-depth choice name.
std::optional<int> ParseDepth(std::string_view text) {
    // Only exact names from the list reach the conversion, so other text gives no value instead of
    // a depth.
    for (const std::string& name : CUI_Sys_table::GlobalNames("ACDEPTH", 0)) {
        if (name == text) {
            return Ass_Depthstring(CString(name));
        }
    }
    return std::nullopt;
}

// The settings given by a choice name; the simulator checks the names when it starts.
std::string* NamedSetting(std::string_view name, SimOptions& options) {
    // The result points into options, so the caller writes through it directly; null means that
    // the name belongs to another kind of option.
    if (name == "--ch1-volts") {
        return &options.channels[0].voltsPerDiv;
    }
    if (name == "--ch2-volts") {
        return &options.channels[1].voltsPerDiv;
    }
    if (name == "--run-state") {
        return &options.runState;
    }
    return nullptr;
}

// Applies one option and its value; an error text when either is bad.
std::string ApplyOption(std::string_view name, std::string_view value, SimOptions& options) {
    const std::string shown = std::string(name) + " " + std::string(value);
    if (name == "--port") {
        const auto port = ParseCount(value);
        if (!port || *port > 65535) {
            return "bad port in '" + shown + "': give 0 to 65535";
        }
        options.port = static_cast<std::uint16_t>(*port);
    } else if (name == "--model") {
        const auto model = ParseCount(value);
        if (!model || *model >= SimParameterLayout::kModelCount) {
            return "bad model in '" + shown + "': give 0 to " +
                   std::to_string(SimParameterLayout::kModelCount - 1);
        }
        options.model = *model;
    } else if (std::string* setting = NamedSetting(name, options)) {
        *setting = value;
    } else if (name == "--timebase") {
        // Goes through SetTimeDiv rather than a plain assignment because the window time/div may
        // have to follow the main one.
        options.SetTimeDiv(std::string(value));
    } else if (name == "--depth") {
        const auto depth = ParseDepth(value);
        if (!depth) {
            return "bad depth in '" + shown + "': give 4K, 20K, 40K, 512K or 1M";
        }
        options.depth = *depth;
    } else if (name == "--ch1" || name == "--ch2") {
        const auto kind = WaveformGenerator::KindFromName(value);
        if (!kind) {
            return "bad signal in '" + shown + "': give sine, square, ramp or record";
        }
        (name == "--ch1" ? options.ch1 : options.ch2).kind = *kind;
    } else if (name == "--bus") {
        const auto bus = BusTrafficGenerator::KindFromName(value);
        if (!bus) {
            return "bad traffic in '" + shown + "': give none, i2c, spi0, spi1, spi2 or spi3";
        }
        options.bus = *bus;
    } else if (name == "--trigger") {
        if (value != "follow" && value != "free") {
            return "bad trigger in '" + shown + "': give follow or free";
        }
        options.followTrigger = value == "follow";
    } else if (name == "--loss" || name == "--corrupt") {
        // A pair holds the commands' rate first and the replies' rate second: "--loss 5,10" loses
        // 5 percent of commands and 10 percent of replies.
        const auto rates = SimNoise::ParseRates(value);
        if (!rates) {
            return "bad rate in '" + shown + "': give a percentage 0 to 100, or two as P,Q";
        }
        const bool loss = name == "--loss";
        (loss ? options.noise.commands.loss : options.noise.commands.corrupt) = rates->first;
        (loss ? options.noise.replies.loss : options.noise.replies.corrupt) = rates->second;
    } else if (name == "--seed") {
        const auto seed = ParseCount(value);
        if (!seed) {
            return "bad seed in '" + shown + "': give 0 to 999999999";
        }
        options.noise.seed = static_cast<std::uint64_t>(*seed);
    } else if (name == "--block-bytes") {
        const auto bytes = ParseCount(value);
        if (!bytes || *bytes < 1 ||
            static_cast<std::size_t>(*bytes) > CSimulatedInstrument::kMaxBlockBytes) {
            return "bad length in '" + shown + "': give 1 to " +
                   std::to_string(CSimulatedInstrument::kMaxBlockBytes);
        }
        // Replaces the whole block with zero bytes; the check above keeps the length from 1 to
        // kMaxBlockBytes.
        options.sysParamBlock.assign(static_cast<std::size_t>(*bytes), 0);
    } else {
        return "unknown option '" + std::string(name) + "'";
    }
    return {};
}

} // namespace

std::string ParseSimArguments(int argc, char** argv, SimOptions& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help") {
            // Parsing goes on after --help, so a bad option later in the line is still reported.
            help = true;
            continue;
        }
        if (!name.starts_with("--")) {
            return "unexpected argument '" + std::string(name) + "'";
        }
        std::string_view value;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            // The value is cut out before name is shortened, since both are views of the same
            // argument. The split is at the first '=', so "--port=80" gives "--port" and "80", and
            // "--port=" gives an empty value.
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like: in "--port --model" the text
            // "--model" becomes the port's value and is refused as a number.
            value = argv[++i];
        } else {
            return "option '" + std::string(name) + "' needs a value";
        }
        if (std::string error = ApplyOption(name, value, options); !error.empty()) {
            return error;
        }
    }
    return {};
}

SimOptions SimProgramDefaults() {
    SimOptions options;
    options.port = kDefaultPort;
    options.followTrigger = true;
    return options;
}
