// kalvenn-instrument-sim: runs the simulated instrument on 127.0.0.1 until SIGINT or
// SIGTERM. Bad options print a message and end with exit code 2.
#include "tools/instrument-sim/CSimulatedInstrument.h"
#include "tools/instrument-sim/SimCommandLine.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace {

// Used both for arguments that do not parse and for values that CheckOptions refuses.
constexpr int kExitBadOption = 2;
// Tells a failed start, with valid options, apart from a usage mistake.
constexpr int kExitCannotStart = 1;

// The defaults and ranges are written out by hand here, so they must be changed together with the
// code that sets them, such as the port and the trigger mode in SimProgramDefaults.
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
    "  --timebase NAME             time/div, main and window (default 200us)\n"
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

} // namespace

// Parses, checks, blocks the signals, starts the simulator and then sleeps until a signal asks it
// to stop. Diagnostics go to stderr, the help text and the ready line to stdout.
int main(int argc, char** argv) {
    SimOptions options = SimProgramDefaults();
    bool help = false;
    // Errors are tested before help, so "--help --bogus=1" prints the error and ends with code 2.
    if (const std::string error = ParseSimArguments(argc, argv, options, help); !error.empty()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s (see --help)\n", error.c_str());
        return kExitBadOption;
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Choice names pass the parser unchecked, so this has to run before the simulator is built
    // from them.
    if (const std::string error = CSimulatedInstrument::CheckOptions(options); !error.empty()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s (see --help)\n", error.c_str());
        return kExitBadOption;
    }

    // The signals are taken by sigwait below; the simulator's thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before Start: a thread created earlier would keep the signals unblocked, and the
    // default action of SIGINT or SIGTERM would end the process without reaching Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CSimulatedInstrument instrument(options);
    if (!instrument.Start()) {
        std::fprintf(stderr, "kalvenn-instrument-sim: %s\n", instrument.Error().c_str());
        return kExitCannotStart;
    }
    // The port is asked of the instrument, since with "--port 0" the number in options is not the
    // one in use.
    std::printf("kalvenn-instrument-sim: %s listening on UDP 127.0.0.1:%u\n",
                SimParameterLayout::ModelName(options.model).c_str(),
                static_cast<unsigned>(instrument.Port()));
    // Output to a pipe is buffered in full, so without the flush a program waiting for this line
    // would not see it while the simulator runs.
    std::fflush(stdout);

    int received = 0;
    // Blocks the main thread until one of the two signals is pending; either leads to the same
    // orderly stop and exit code 0.
    sigwait(&signals, &received);
    instrument.Stop();
    return 0;
}
