// CSimLinkNoise: seeded random faults of the simulated instrument's link, so that the
// program and the tests can run over a lossy line. Each datagram of one direction (the
// commands that reach the instrument, the reply frames it sends) is lost at the
// direction's loss rate; one that goes has one byte, anywhere in it, spoilt at the
// direction's corruption rate (exclusive-or with a nonzero random value). The same seed
// and the same traffic give the same faults.
//
// Threads: Apply belongs to the simulator's thread; the counters may be read from any
// thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

enum class SimDirection {
    ToInstrument, // the program's commands
    ToProgram,    // the instrument's reply frames
};

// Rates of one direction, as fractions 0 .. 1.
struct SimNoiseRates {
    double loss = 0.0;
    double corrupt = 0.0;
};

struct SimNoise {
    SimNoiseRates commands; // SimDirection::ToInstrument
    SimNoiseRates replies;  // SimDirection::ToProgram
    std::uint64_t seed = 1;

    // An empty text when every rate lies within 0 .. 1, else what is wrong.
    std::string Check() const;
    // Reads a rate option's value into both directions: "P" for both or "P,Q" (commands,
    // replies), each a percentage 0 .. 100 with an optional "%". Nothing when the text is
    // not such a value.
    static std::optional<std::pair<double, double>> ParseRates(std::string_view text);
};

class CSimLinkNoise {
public:
    explicit CSimLinkNoise(const SimNoise& noise);

    // Applies the direction's faults to datagram: false when it is lost; it may come back
    // spoilt.
    bool Apply(SimDirection direction, std::vector<unsigned char>& datagram);

    int Lost(SimDirection direction) const;
    int Corrupted(SimDirection direction) const;

private:
    const SimNoise m_noise;
    std::mt19937_64 m_random;
    std::array<std::atomic<int>, 2> m_lost{};
    std::array<std::atomic<int>, 2> m_corrupted{};
};
