// The simulated instrument's command line: reads the options of kalvenn-instrument-sim
// into SimOptions. Plain functions, any thread.
#pragma once

#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <string>

// Reads argv[1 .. argc - 1] into options (which keeps what no option names); an error
// text when an option or its value is bad, else empty. help is set by --help. A choice
// name (volts/div, time/div, run state) is taken as given: CSimulatedInstrument::
// CheckOptions refuses one the lists do not hold. --timebase sets the main time/div and,
// with the zoom window off, the window time/div with it.
std::string ParseSimArguments(int argc, char** argv, SimOptions& options, bool& help);
// The options kalvenn-instrument-sim starts from before it reads its arguments: UDP port
// 9966 and the records held in phase by the edge trigger.
SimOptions SimProgramDefaults();
