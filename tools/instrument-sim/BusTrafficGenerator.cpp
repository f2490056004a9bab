/*
 * Builds I2C and SPI traffic in two stages. The Put functions and Spi first append ideal 0/1
 * levels for data and clock, phase by phase, to a LogicLines; Analog then turns each line into
 * samples with slopes and noise. I2CLength and SpiLength predict how many samples a transaction or
 * word takes, and both the builders and the Simulator functions use them to stop before a record
 * overflows. They must therefore change together with the code that lays out the phases.
 * SimulatorRecord ties it together for one record number, from which contents and noise seed are
 * derived, so equal arguments give equal records.
 */
#include "tools/instrument-sim/BusTrafficGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

// Both lines' ideal levels, appended phase by phase.
struct LogicLines {
    // Both vectors grow only through Put, which keeps them equally long, so one index means the
    // same moment on both lines.
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> clock;

    void Put(int samples, int clockLevel, int dataLevel) {
        // A negative count appends nothing, so callers may pass the difference of two phase
        // lengths.
        const auto n = static_cast<std::size_t>(std::max(samples, 0));
        clock.insert(clock.end(), n, static_cast<std::uint8_t>(clockLevel));
        data.insert(data.end(), n, static_cast<std::uint8_t>(dataLevel));
    }
    int Size() const { return static_cast<int>(data.size()); }
    // Before anything is sent the data line counts as high.
    int LastData() const { return data.empty() ? 1 : data.back(); }
};

// One I2C clock pulse carrying bit: SDA changes halfway through the low phase.
void PutI2CBit(LogicLines& lines, const I2CTiming& t, int bit) {
    // The old level is held for the first half so that SDA never moves while SCL is high, which
    // would read as a START or STOP. Subtracting low / 2 below keeps the sum exact for odd
    // lengths: 11 becomes 5 + 6.
    lines.Put(t.low / 2, 0, lines.LastData());
    lines.Put(t.low - t.low / 2, 0, bit);
    lines.Put(t.high, 1, bit);
}

void PutI2CTransaction(LogicLines& lines, const I2CTransaction& transaction, const I2CTiming& t) {
    // SDA falling while SCL stays high is the START; the idle time is stretched to startSetup if
    // it is shorter.
    lines.Put(std::max(t.idle, t.startSetup), 1, 1);
    lines.Put(t.startHold, 1, 0);
    for (std::size_t s = 0; s < transaction.segments.size(); ++s) {
        if (s > 0) {
            // For a repeated START, SDA is first released during the low phase, then SCL rises,
            // and only then does SDA fall.
            lines.Put(t.low / 2, 0, lines.LastData());
            lines.Put(t.low - t.low / 2, 0, 1);
            lines.Put(t.startSetup, 1, 1);
            lines.Put(t.startHold, 1, 0);
        }
        for (const I2CByte& byte : transaction.segments[s].bytes) {
            for (int bit = 7; bit >= 0; --bit) {
                PutI2CBit(lines, t, (byte.value >> bit) & 1);
            }
            // The ninth clock carries the acknowledge, which is active low.
            PutI2CBit(lines, t, byte.ack ? 0 : 1);
        }
    }
    // SDA is brought low before SCL rises. The rise of SDA that completes the STOP comes from the
    // high level appended next, either the following transaction's idle time or the closing
    // padding.
    lines.Put(t.low / 2, 0, lines.LastData());
    lines.Put(t.low - t.low / 2, 0, 0);
    lines.Put(t.stopSetup, 1, 0);
}

// The address goes in the upper seven bits and R/W in bit 0: a read from 0x68 sends 0xD1. When the
// master reads, the last data byte is left unacknowledged, which tells the device to stop sending.
// Without data only the acknowledged address byte remains.
I2CSegment Segment(int address, bool read, const std::vector<std::uint8_t>& data,
                   bool masterReads) {
    I2CSegment segment;
    segment.bytes.push_back(
        I2CByte{static_cast<std::uint8_t>(((address & 0x7F) << 1) | (read ? 1 : 0)), true});
    for (std::size_t i = 0; i < data.size(); ++i) {
        const bool last = i + 1 == data.size();
        segment.bytes.push_back(I2CByte{data[i], !(masterReads && last)});
    }
    return segment;
}

// A xorshift step that updates the caller's state in place. Zero maps to zero for good, so the
// state must start nonzero.
std::uint32_t NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

I2CTransaction I2CTransaction::Write(int address, std::vector<std::uint8_t> data) {
    return I2CTransaction{{Segment(address, false, data, false)}};
}

I2CTransaction I2CTransaction::Read(int address, std::vector<std::uint8_t> data) {
    return I2CTransaction{{Segment(address, true, data, true)}};
}

I2CTransaction I2CTransaction::RegisterRead(int address, std::uint8_t reg,
                                            std::vector<std::uint8_t> data) {
    return I2CTransaction{
        {Segment(address, false, {reg}, false), Segment(address, true, data, true)}};
}

I2CTransaction I2CTransaction::Unanswered(int address, bool read) {
    I2CTransaction transaction{{Segment(address, read, {}, false)}};
    transaction.segments[0].bytes[0].ack = false;
    return transaction;
}

int BusTrafficGenerator::I2CLength(const I2CTransaction& transaction, const I2CTiming& t) {
    // Mirrors PutI2CTransaction. With the default timing the frame takes 16 + 11 + 10 + 13 = 50
    // samples and each byte 9 x 22 = 198, so a write of one data byte (two bytes with the address)
    // takes 446.
    int length = std::max(t.idle, t.startSetup) + t.startHold + t.low + t.stopSetup;
    for (std::size_t s = 0; s < transaction.segments.size(); ++s) {
        if (s > 0) {
            length += t.low + t.startSetup + t.startHold;
        }
        length += static_cast<int>(transaction.segments[s].bytes.size()) * 9 * (t.low + t.high);
    }
    return length;
}

int BusTrafficGenerator::SpiLength(const SpiTiming& t) {
    // Default timing gives 40 + 8 x 2 x 9 = 184 samples per word. In the cpha 0 layout this relies
    // on idle being at least half.
    return t.idle + t.bits * 2 * t.half;
}

BusRecord BusTrafficGenerator::I2C(const std::vector<I2CTransaction>& transactions,
                                   const I2CTiming& timing, int length) const {
    LogicLines lines;
    for (const I2CTransaction& transaction : transactions) {
        // The extra sample leaves room for SDA to rise after the last STOP. The first transaction
        // that does not fit ends the traffic, even if a later, shorter one would fit.
        if (length > 0 && lines.Size() + I2CLength(transaction, timing) + 1 > length) {
            break;
        }
        PutI2CTransaction(lines, transaction, timing);
    }
    lines.Put(length > 0 ? length - lines.Size() : timing.idle, 1, 1);
    // Neighbouring seeds give the two lines different noise.
    return BusRecord{Analog(lines.data, m_shape.seed), Analog(lines.clock, m_shape.seed + 1),
                     lines.data, lines.clock};
}

BusRecord BusTrafficGenerator::Spi(const std::vector<std::uint32_t>& words, const SpiTiming& t,
                                   int length) const {
    LogicLines lines;
    const int idle = t.cpol;
    const int active = 1 - t.cpol;
    // Data changes up to two samples after the clock edge, as from a real output; the limit keeps
    // half - delay from going negative.
    const int delay = std::min(2, t.half);
    for (const std::uint32_t word : words) {
        if (length > 0 && lines.Size() + SpiLength(t) > length) {
            break;
        }
        // b counts in sending order: with 8 bits, b = 0 picks bit 7 of the word.
        const auto bitAt = [&](int b) { return static_cast<int>((word >> (t.bits - 1 - b)) & 1U); };
        if (t.cpha == 0) {
            // The first bit is on the line before the first (sampling) edge.
            lines.Put(t.idle - t.half, idle, lines.LastData());
            lines.Put(t.half, idle, bitAt(0));
        } else {
            lines.Put(t.idle, idle, lines.LastData());
        }
        for (int b = 0; b < t.bits; ++b) {
            if (t.cpha == 0) {
                // Sampled at the leading edge; the next bit follows the trailing edge.
                lines.Put(t.half, active, bitAt(b));
                // After the last bit there is no next one, so the line keeps its level into the
                // idle time.
                const int next = b + 1 < t.bits ? bitAt(b + 1) : bitAt(b);
                lines.Put(delay, idle, bitAt(b));
                lines.Put(t.half - delay, idle, next);
            } else {
                // The bit follows the leading edge and is sampled at the trailing edge.
                lines.Put(delay, active, lines.LastData());
                lines.Put(t.half - delay, active, bitAt(b));
                lines.Put(t.half, idle, bitAt(b));
            }
        }
    }
    lines.Put(length > 0 ? length - lines.Size() : t.idle, idle, lines.LastData());
    return BusRecord{Analog(lines.data, m_shape.seed), Analog(lines.clock, m_shape.seed + 1),
                     lines.data, lines.clock};
}

std::vector<signed char> BusTrafficGenerator::Analog(const std::vector<std::uint8_t>& logic,
                                                     std::uint32_t seed) const {
    std::vector<signed char> out(logic.size());
    if (logic.empty()) {
        return out;
    }
    // Fraction of the remaining distance covered per sample. A riseTau of 1.5 gives about 0.49, so
    // a step from 0 to 100 passes 49 and then 74. The lower bound of 0.01 prevents division by
    // zero and makes the edge practically immediate.
    const double riseStep = 1.0 - std::exp(-1.0 / std::max(m_shape.riseTau, 0.01));
    const double fallStep = 1.0 - std::exp(-1.0 / std::max(m_shape.fallTau, 0.01));
    const int span = 2 * std::max(m_shape.noise, 0) + 1;
    // NextNoise would stay at zero forever from a zero seed.
    std::uint32_t state = seed == 0 ? 1 : seed;
    // Starting settled at the first level avoids a false edge at the beginning of the record.
    double v = logic[0] != 0 ? m_shape.highCounts : m_shape.lowCounts;
    for (std::size_t i = 0; i < logic.size(); ++i) {
        const double target = logic[i] != 0 ? m_shape.highCounts : m_shape.lowCounts;
        v += (target - v) * (target > v ? riseStep : fallStep);
        // A noise of 2 gives a span of 5 and values from -2 to 2. It is added to the output only,
        // not to v, so it does not build up.
        const int noise = static_cast<int>(NextNoise(state) % static_cast<std::uint32_t>(span)) -
                          std::max(m_shape.noise, 0);
        const long sample = std::lround(v) + noise;
        out[i] = static_cast<signed char>(std::clamp(sample, -128L, 127L));
    }
    return out;
}

std::vector<I2CTransaction> BusTrafficGenerator::SimulatorI2C(std::uint32_t record, int length,
                                                              const I2CTiming& timing) {
    std::vector<I2CTransaction> transactions;
    int used = 0;
    // The loop has no condition of its own; it ends by returning once the next transaction would
    // pass length.
    for (std::uint32_t i = 0;; ++i) {
        const auto value = static_cast<std::uint8_t>((record * 31U + i * 7U) & 0xFFU);
        I2CTransaction transaction;
        switch (i % 5) {
        case 0:
            transaction = I2CTransaction::Write(0x50, {value});
            break;
        case 1:
            transaction = I2CTransaction::RegisterRead(0x68, static_cast<std::uint8_t>(i & 0x3F),
                                                       {value, static_cast<std::uint8_t>(~value)});
            break;
        case 2:
            transaction = I2CTransaction::Read(0x3C, {value});
            break;
        case 3:
            transaction = I2CTransaction::Unanswered(0x21, false);
            break;
        default:
            transaction = I2CTransaction::Write(0x50, {static_cast<std::uint8_t>(i & 0xFF), value});
            break;
        }
        used += I2CLength(transaction, timing);
        // Same test as in I2C, including the sample for the final STOP, so I2C accepts the whole
        // list. With default timing and a length of 2000, three transactions ending at 1967 fit
        // and the fourth would end at 2215.
        if (used + 1 > length) {
            return transactions;
        }
        transactions.push_back(std::move(transaction));
    }
}

std::vector<std::uint32_t> BusTrafficGenerator::SimulatorSpiWords(std::uint32_t record, int length,
                                                                  const SpiTiming& timing) {
    std::vector<std::uint32_t> words;
    const int each = SpiLength(timing);
    // Shifting a 32-bit value by 32 is undefined, so full-width words get their mask directly.
    const std::uint32_t mask = timing.bits >= 32 ? 0xFFFFFFFFU : ((1U << timing.bits) - 1U);
    // Checking each first keeps a zero word length from looping without end. A length of 1000
    // holds five words of 184 samples.
    for (std::uint32_t i = 0; each > 0 && static_cast<int>(i + 1) * each <= length; ++i) {
        words.push_back((record * 37U + i * 11U + 0x5AU) & mask);
    }
    return words;
}

SpiTiming BusTrafficGenerator::SimulatorSpiTiming(SimBusTraffic kind) {
    SpiTiming timing;
    const int mode = kind == SimBusTraffic::Spi1   ? 1
                     : kind == SimBusTraffic::Spi2 ? 2
                     : kind == SimBusTraffic::Spi3 ? 3
                                                   : 0;
    // The mode number is 2 x cpol + cpha: mode 2 gives cpol 1 and cpha 0.
    timing.cpol = mode / 2;
    timing.cpha = mode % 2;
    return timing;
}

BusRecord BusTrafficGenerator::SimulatorRecord(SimBusTraffic kind, std::uint32_t record,
                                               int length) {
    LineShape shape;
    // Data takes this odd seed and clock the even one after it, so adjacent records do not share
    // noise: record 3 uses 7 and 8, record 4 uses 9 and 10.
    shape.seed = record * 2U + 1U;
    const BusTrafficGenerator generator(shape);
    if (kind == SimBusTraffic::I2C) {
        const I2CTiming timing;
        return generator.I2C(SimulatorI2C(record, length, timing), timing, length);
    }
    const SpiTiming timing = SimulatorSpiTiming(kind);
    return generator.Spi(SimulatorSpiWords(record, length, timing), timing, length);
}

// Matching is exact. An unknown name gives no value, which is distinct from "none".
std::optional<SimBusTraffic> BusTrafficGenerator::KindFromName(std::string_view name) {
    if (name == "none") {
        return SimBusTraffic::None;
    }
    if (name == "i2c") {
        return SimBusTraffic::I2C;
    }
    if (name == "spi0") {
        return SimBusTraffic::Spi0;
    }
    if (name == "spi1") {
        return SimBusTraffic::Spi1;
    }
    if (name == "spi2") {
        return SimBusTraffic::Spi2;
    }
    if (name == "spi3") {
        return SimBusTraffic::Spi3;
    }
    return std::nullopt;
}
