// kalvenn-instrument-sim: runs the simulated instrument on 127.0.0.1 until SIGINT or
// SIGTERM. Bad options print a message and end with exit code 2.
#include "platform/NumberText.h"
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
    "  --depth 4K|20K|40K|512K|1M  store depth (default 4K)\n"
    "  --ch1 sine|square|ramp      CH1 signal (default sine)\n"
    "  --ch2 sine|square|ramp      CH2 signal (default square)\n"
    "  --block-bytes N             system-parameter block length (default 256)\n"
    "  --help                      this text\n";

struct DepthName {
    std::string_view name;
    int samples;
};

constexpr DepthName kDepths[] = {
    {"4K", 4000}, {"20K", 20000}, {"40K", 40000}, {"512K", 400000}, {"1M", 800000},
};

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

std::optional<int> ParseDepth(std::string_view text) {
    for (const DepthName& depth : kDepths) {
        if (depth.name == text) {
            return depth.samples;
        }
    }
    return std::nullopt;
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
    } else if (name == "--depth") {
        const auto depth = ParseDepth(value);
        if (!depth) {
            return "bad depth in '" + shown + "': give 4K, 20K, 40K, 512K or 1M";
        }
        options.depth = *depth;
    } else if (name == "--ch1" || name == "--ch2") {
        const auto kind = WaveformGenerator::KindFromName(value);
        if (!kind) {
            return "bad signal in '" + shown + "': give sine, square or ramp";
        }
        (name == "--ch1" ? options.ch1 : options.ch2).kind = *kind;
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
    bool help = false;
    if (const std::string error = ParseArguments(argc, argv, options, help); !error.empty()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s (see --help)\n", error.c_str());
        return kExitBadOption;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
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
    std::printf("kalvenn-instrument-sim: listening on UDP 127.0.0.1:%u\n",
                static_cast<unsigned>(instrument.Port()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    instrument.Stop();
    return 0;
}
