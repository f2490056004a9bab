// BusTrafficGenerator: I2C and SPI traffic as two channels of signed 8-bit samples, the
// way an oscilloscope sees it: CH1 carries the data line (SDA, or SPI data) and CH2 the
// clock (SCL, or SPI clock), with exponential rise and fall and a little noise. Used by
// the simulated instrument's bus option, by the bus decoder tests and by the bus
// benchmark, so that all three see the same traffic.
//
// Timing is in samples; levels are counts (25 per division). The ideal logic levels
// (1 high, 0 low) of both lines are kept beside the analog samples. A plain value: no
// locking, any thread may use its own instance.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// One byte on the I2C bus and the acknowledge that follows it (true: SDA pulled low).
struct I2CByte {
    std::uint8_t value = 0;
    bool ack = true;
};

// A START (or, after the first, a repeated START) and its bytes; the first byte is the
// address byte with its R/W bit.
struct I2CSegment {
    std::vector<I2CByte> bytes;
};

// Segments joined by repeated STARTs and ended by a STOP.
struct I2CTransaction {
    std::vector<I2CSegment> segments;

    // Write of data to a 7-bit address, every byte acknowledged.
    static I2CTransaction Write(int address, std::vector<std::uint8_t> data);
    // Read of data from a 7-bit address; the master acknowledges every byte but the last.
    static I2CTransaction Read(int address, std::vector<std::uint8_t> data);
    // Register read: address (write), register, repeated START, address (read), data.
    static I2CTransaction RegisterRead(int address, std::uint8_t reg,
                                       std::vector<std::uint8_t> data);
    // An address byte (with R/W) that nobody acknowledges, then the STOP.
    static I2CTransaction Unanswered(int address, bool read);
};

// I2C phase lengths, samples.
struct I2CTiming {
    int low = 10;        // SCL low phase
    int high = 12;       // SCL high phase
    int startSetup = 14; // SCL high before a (repeated) START's SDA fall
    int startHold = 11;  // SCL high after it
    int stopSetup = 13;  // SCL high before a STOP's SDA rise
    int idle = 16;       // both lines high between transactions, and before the first
};

// SPI: clock polarity and phase, bits per word, phase lengths in samples.
struct SpiTiming {
    int cpol = 0;
    int cpha = 1;
    int bits = 8;
    int half = 9;  // clock high and low phase
    int idle = 40; // clock idle between words, and before the first
};

// How the lines look at the inputs.
struct LineShape {
    int lowCounts = 0;      // level of a low line
    int highCounts = 100;   // level of a high line
    double riseTau = 1.5;   // samples; exponential approach to a new high level
    double fallTau = 0.5;   // samples; the same going low
    int noise = 2;          // +- counts of uniform noise
    std::uint32_t seed = 1; // noise sequence
};

// Two channels of traffic, sample i of each line at index i.
struct BusRecord {
    std::vector<signed char> data;        // CH1: SDA, or SPI data
    std::vector<signed char> clock;       // CH2: SCL, or SPI clock
    std::vector<std::uint8_t> dataLogic;  // ideal level of the data line, 0 or 1
    std::vector<std::uint8_t> clockLogic; // ideal level of the clock line, 0 or 1
};

// Traffic that the simulated instrument sends on CH1 and CH2.
enum class SimBusTraffic { None, I2C, Spi0, Spi1, Spi2, Spi3 };

class BusTrafficGenerator {
public:
    explicit BusTrafficGenerator(LineShape shape = {}) : m_shape(shape) {}

    // The transactions one after another, each after the idle time, then idle to the end
    // of length samples (a transaction that does not fit is left out). 0 length: as long
    // as the traffic.
    BusRecord I2C(const std::vector<I2CTransaction>& transactions, const I2CTiming& timing,
                  int length = 0) const;
    // The words one after another, each after the idle time, the most significant bit
    // first; idle to the end of length samples.
    BusRecord Spi(const std::vector<std::uint32_t>& words, const SpiTiming& timing,
                  int length = 0) const;

    // Turns ideal levels into samples with this shape's rise, fall and noise.
    std::vector<signed char> Analog(const std::vector<std::uint8_t>& logic,
                                    std::uint32_t seed) const;

    // The traffic of the simulator's record `record`: I2C writes, reads, register reads
    // and an unanswered address in turn, or 8-bit SPI words in the mode of the kind,
    // with contents that change from one record to the next, filling length samples.
    static std::vector<I2CTransaction> SimulatorI2C(std::uint32_t record, int length,
                                                    const I2CTiming& timing);
    static std::vector<std::uint32_t> SimulatorSpiWords(std::uint32_t record, int length,
                                                        const SpiTiming& timing);
    // Timing of the simulator's traffic; SPI in the mode of kind.
    static SpiTiming SimulatorSpiTiming(SimBusTraffic kind);
    // The simulator's record of this kind (not None) and length.
    static BusRecord SimulatorRecord(SimBusTraffic kind, std::uint32_t record, int length);
    // "i2c", "spi0" .. "spi3", "none".
    static std::optional<SimBusTraffic> KindFromName(std::string_view name);

    // Samples one transaction takes, idle time before it included.
    static int I2CLength(const I2CTransaction& transaction, const I2CTiming& timing);
    static int SpiLength(const SpiTiming& timing);

private:
    LineShape m_shape;
};
