// kalvenn-instrument-sim: runs the simulated instrument on 127.0.0.1 until SIGINT or
// SIGTERM. Bad options print a message and end with exit code 2.
#include "libs/halvenor/CUI_Sys_table.h"
#include "platform/NumberText.h"
#include "shared/UnitText.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kExitBadOption = 2;
constexpr int kExitCannotStart = 1;
constexpr std::uint16_t kDefaultPort = 9966;
constexpr std::size_t kMaxNumberDigits = 9;

constexpr const char* kUsage =
    "usage: kalvenn-instrument-sim [options]\n"
    "Plays the instrument over UDP on 127.0.0.1 until interrupted.\n"
    "  --port N                    UDP port (default 9966; 0 picks a free one)\n"
    "  --model N                   model index 0..12 (default 8, Roroz-402)\n"
    "  --depth 4K|20K|40K|512K|1M  store depth (default 4K)\n"
    "  --ch1 sine|square|ramp|record  CH1 signal (default sine)\n"
    "  --ch2 sine|square|ramp|record  CH2 signal (default square)\n"
    "  --ch1-volts NAME            CH1 volts/div, e.g. 500mV (default 500mV)\n"
    "  --ch2-volts NAME            CH2 volts/div (default 1V)\n"
    "  --timebase NAME             time/div, e.g. 200us (default 200us)\n"
    "  --run-state NAME            run state, e.g. Auto or STOP (default Auto)\n"
    "  --bus none|i2c|spi0..spi3   I2C or SPI traffic on CH1 (data) and CH2 (clock)\n"
    "                              instead of the two signals (default none)\n"
    "  --trigger follow|free       follow: the edge trigger holds the records in phase\n"
    "                              (default); free: records run free\n"
    "  --block-bytes N             a system-parameter block of N zero bytes instead of\n"
    "                              the model's\n"
    "  --loss P[,Q]                lose P percent of the commands and Q percent of the\n"
    "                              reply frames (one value: both; default 0)\n"
    "  --corrupt P[,Q]             spoil one byte of P percent of the commands and Q\n"
    "                              percent of the reply frames (default 0)\n"
    "  --seed N                    seed of the random losses and corruptions (default 1)\n"
    "  --help                      this text\n";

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
    for (const std::string& name : CUI_Sys_table::GlobalNames("ACDEPTH", 0)) {
        if (name == text) {
            return Ass_Depthstring(CString(name));
        }
    }
    return std::nullopt;
}

// The settings given by a choice name; the simulator checks the names when it starts.
std::string* NamedSetting(std::string_view name, SimOptions& options) {
    if (name == "--ch1-volts") {
        return &options.channels[0].voltsPerDiv;
    }
    if (name == "--ch2-volts") {
        return &options.channels[1].voltsPerDiv;
    }
    if (name == "--timebase") {
        return &options.timeDiv;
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
        options.sysParamBlock.assign(static_cast<std::size_t>(*bytes), 0);
    } else {
        return "unknown option '" + std::string(name) + "'";
    }
    return {};
}

// Reads the command line into options; an error text when it is bad. help is set by
// --help.
std::string ParseArguments(int argc, char** argv, SimOptions& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help") {
            help = true;
            continue;
        }
        if (!name.starts_with("--")) {
            return "unexpected argument '" + std::string(name) + "'";
        }
        std::string_view value;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < argc) {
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

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    options.port = kDefaultPort;
    options.followTrigger = true;
    bool help = false;
    if (const std::string error = ParseArguments(argc, argv, options, help); !error.empty()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s (see --help)\n", error.c_str());
        return kExitBadOption;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (const std::string error = CSimulatedInstrument::CheckOptions(options); !error.empty()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s (see --help)\n", error.c_str());
        return kExitBadOption;
    }

    // The signals are taken by sigwait below; the simulator's thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CSimulatedInstrument instrument(options);
    if (!instrument.Start()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s\n", instrument.Error().c_str());
        return kExitCannotStart;
    }
    std::printf("kalvenn-instrument-sim: %s listening on UDP 127.0.0.1:%u\n",
                SimParameterLayout::ModelName(options.model).c_str(),
                static_cast<unsigned>(instrument.Port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    instrument.Stop();
    return 0;
}
