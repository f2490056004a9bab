#include "tools/instrument-sim/SimCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses the arguments after the program's name.
std::string Parse(std::vector<std::string> arguments, SimOptions& options) {
    arguments.insert(arguments.begin(), "kalvenn-instrument-sim");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    bool help = false;
    return ParseSimArguments(static_cast<int>(argv.size()), argv.data(), options, help);
}

// A fresh instrument has its zoom window off, so its window time/div is the main one;
// the time/div given on the command line sets both.
TEST(SimCommandLineTest, TimeDivSetsTheMainAndTheWindowTimeDiv) {
    struct Case {
        std::vector<std::string> arguments;
        const char* timeDiv;
    };
    const Case cases[] = {
        {{}, "200us"},
        {{"--timebase", "80us"}, "80us"},
        {{"--timebase=4ms", "--ch1-volts", "1V"}, "4ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeDiv);
        SimOptions options;
        EXPECT_EQ(Parse(c.arguments, options), "");
        EXPECT_EQ(options.timeDiv, c.timeDiv);
        EXPECT_EQ(options.windowTimeDiv, c.timeDiv);
        EXPECT_EQ(CSimulatedInstrument::CheckOptions(options), "");
    }
}

TEST(SimCommandLineTest, ChoiceNamesAndValuesThatAreBadAreRefused) {
    SimOptions options;
    EXPECT_EQ(Parse({"--timebase"}, options), "option '--timebase' needs a value");
    EXPECT_EQ(Parse({"--timebase", "3us"}, options), "");
    EXPECT_NE(CSimulatedInstrument::CheckOptions(options), "");
    EXPECT_NE(Parse({"--depth", "8K"}, options), "");
    EXPECT_NE(Parse({"--model", "13"}, options), "");
    EXPECT_NE(Parse({"--frobnicate", "1"}, options), "");
}

} // namespace
