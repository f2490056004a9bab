/*
 * Checks how loss and corruption rates are parsed and validated, and how they act on datagrams
 * crossing a simulated link. The noise tests fill a SimNoise, build a CSimLinkNoise from it and
 * pass fresh 40-byte datagrams through Apply, which returns false for a lost one and otherwise may
 * change the buffer in place. The counters per direction are then compared with what came out.
 */
#include "tools/instrument-sim/CSimLinkNoise.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Datagram() {
    Bytes bytes(40);
    std::iota(bytes.begin(), bytes.end(), 1);
    return bytes;
}

// Walks the length of a, so b must be at least as long.
std::size_t DifferingBytes(const Bytes& a, const Bytes& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i];
    }
    return differing;
}

TEST(CSimLinkNoiseTest, RatesAreReadAsPercentagesForOneOrBothDirections) {
    using Rates = std::optional<std::pair<double, double>>;
    const struct {
        const char* text;
        Rates rates;
    } cases[] = {
        {"1", std::pair{0.01, 0.01}},
        {"2.5%", std::pair{0.025, 0.025}},
        {"0,100", std::pair{0.0, 1.0}},
        {"1%,3%", std::pair{0.01, 0.03}},
        {"", std::nullopt},
        {"101", std::nullopt},
        {"-1", std::nullopt},
        {"1,", std::nullopt},
        {"a", std::nullopt},
        {"1 ", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Rates rates = SimNoise::ParseRates(c.text);
        ASSERT_EQ(rates.has_value(), c.rates.has_value());
        if (rates) {
            EXPECT_DOUBLE_EQ(rates->first, c.rates->first);
            EXPECT_DOUBLE_EQ(rates->second, c.rates->second);
        }
    }
    SimNoise noise;
    EXPECT_TRUE(noise.Check().empty());
    // Rates are held as fractions of 1, so 1.5 is out of range although 1.5 would be a valid
    // percentage.
    noise.replies.corrupt = 1.5;
    EXPECT_FALSE(noise.Check().empty());
}

TEST(CSimLinkNoiseTest, EachDirectionHasItsOwnRates) {
    SimNoise settings;
    settings.commands.loss = 1.0;
    settings.replies.corrupt = 1.0;
    CSimLinkNoise noise(settings);
    for (int i = 0; i < 50; ++i) {
        Bytes command = Datagram();
        EXPECT_FALSE(noise.Apply(SimDirection::ToInstrument, command));
        Bytes reply = Datagram();
        ASSERT_TRUE(noise.Apply(SimDirection::ToProgram, reply));
        // A corrupted datagram differs in exactly one byte, so a rate of 1.0 gives one difference
        // per reply.
        EXPECT_EQ(DifferingBytes(reply, Datagram()), 1u);
    }
    EXPECT_EQ(noise.Lost(SimDirection::ToInstrument), 50);
    EXPECT_EQ(noise.Corrupted(SimDirection::ToInstrument), 0);
    EXPECT_EQ(noise.Lost(SimDirection::ToProgram), 0);
    EXPECT_EQ(noise.Corrupted(SimDirection::ToProgram), 50);
}

TEST(CSimLinkNoiseTest, RatesHoldOverManyDatagramsAndTheSeedRepeatsThem) {
    SimNoise settings;
    settings.replies = {0.1, 0.2};
    settings.seed = 42;
    // Captures the settings by reference, so the seed changed below reaches the third run. A lost
    // datagram is stored as an empty one, which keeps the outcomes aligned by index.
    const auto run = [&settings] {
        CSimLinkNoise noise(settings);
        std::vector<Bytes> outcome;
        for (int i = 0; i < 10000; ++i) {
            Bytes reply = Datagram();
            outcome.push_back(noise.Apply(SimDirection::ToProgram, reply) ? reply : Bytes{});
        }
        return std::pair{outcome, std::pair{noise.Lost(SimDirection::ToProgram),
                                            noise.Corrupted(SimDirection::ToProgram)}};
    };
    const auto first = run();
    // 10 % of 10000 lost, 20 % of the 9000 that go spoilt, each within about 4 sigma.
    EXPECT_NEAR(first.second.first, 1000, 120);
    // A reply is spoilt with probability 0.9 * 0.2 = 0.18, so sigma is sqrt(10000 * 0.18 * 0.82),
    // about 38; for the losses it is sqrt(900) = 30.
    EXPECT_NEAR(first.second.second, 1800, 160);
    EXPECT_EQ(run().first, first.first);
    settings.seed = 43;
    EXPECT_NE(run().first, first.first);
}

} // namespace
