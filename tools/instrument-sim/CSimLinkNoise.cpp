/*
 * Decides for each datagram whether it is lost, spoilt or passed on. ParseRates turns option text
 * into fractions, Check validates the rates, and Apply draws from one random engine shared by both
 * directions. The faults therefore depend on the order in which the two directions' datagrams
 * arrive, not only on the seed.
 */
#include "tools/instrument-sim/CSimLinkNoise.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

constexpr double kPercent = 100.0;

std::size_t Index(SimDirection direction) {
    return direction == SimDirection::ToInstrument ? 0 : 1;
}

bool IsRate(double rate) {
    return std::isfinite(rate) && rate >= 0.0 && rate <= 1.0;
}

// A percentage 0 .. 100 with an optional "%", as a fraction.
std::optional<double> ParsePercent(std::string_view text) {
    if (text.ends_with('%')) {
        text.remove_suffix(1);
    }
    double value = 0.0;
    // from_chars stops at the first character it cannot use, so comparing end with the end of the
    // text rejects leftovers such as the second sign in "5%%".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !IsRate(value / kPercent)) {
        return std::nullopt;
    }
    return value / kPercent;
}

} // namespace

std::string SimNoise::Check() const {
    for (const SimNoiseRates& rates : {commands, replies}) {
        if (!IsRate(rates.loss) || !IsRate(rates.corrupt)) {
            return "loss and corruption rates must lie within 0 and 1";
        }
    }
    return {};
}

std::optional<std::pair<double, double>> SimNoise::ParseRates(std::string_view text) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes the whole text, and that one value serves both directions.
    const std::optional<double> first = ParsePercent(text.substr(0, comma));
    if (comma == std::string_view::npos) {
        return first ? std::optional(std::pair{*first, *first}) : std::nullopt;
    }
    const std::optional<double> second = ParsePercent(text.substr(comma + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair{*first, *second};
}

CSimLinkNoise::CSimLinkNoise(const SimNoise& noise) : m_noise(noise), m_random(noise.seed) {}

bool CSimLinkNoise::Apply(SimDirection direction, std::vector<unsigned char>& datagram) {
    const SimNoiseRates& rates =
        direction == SimDirection::ToInstrument ? m_noise.commands : m_noise.replies;
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // A zero rate draws no random number, so switching a fault on or off shifts all later draws.
    // Draws stay below 1, so a rate of 1 loses every datagram.
    if (rates.loss > 0.0 && chance(m_random) < rates.loss) {
        ++m_lost[Index(direction)];
        return false;
    }
    if (rates.corrupt > 0.0 && !datagram.empty() && chance(m_random) < rates.corrupt) {
        // The empty check above keeps size() - 1 from wrapping around.
        std::uniform_int_distribution<std::size_t> position(0, datagram.size() - 1);
        // Zero is left out because exclusive-or with it would change nothing.
        std::uniform_int_distribution<int> flip(1, 255);
        datagram[position(m_random)] ^= static_cast<unsigned char>(flip(m_random));
        ++m_corrupted[Index(direction)];
    }
    return true;
}

int CSimLinkNoise::Lost(SimDirection direction) const {
    return m_lost[Index(direction)].load();
}

int CSimLinkNoise::Corrupted(SimDirection direction) const {
    return m_corrupted[Index(direction)].load();
}
