// Helpers of the bus tests: digitizing generated traffic and reading decoded frames.
#pragma once

#include "bus/BusRecords.h"
#include "bus/CEdgeAnalyser.h"
#include "bus/CI2CDecoder.h"
#include "bus/CSPIDecoder.h"
#include "tools/instrument-sim/BusTrafficGenerator.h"

#include <string>
#include <vector>

// Samples per division the tests use, and the time bases that make one sample last
// 400 ns (I2C) or 10 ns (SPI).
inline constexpr int kTestWaveDots = 100;
inline constexpr float kI2CTimeBase = 40000.0F;
inline constexpr float kSpiTimeBase = 1000.0F;

// Lines that switch at once and carry no noise, so that phases last exactly as long as
// the generator's timing says.
LineShape IdealLines();

// The logic trace of one line, digitized in automatic mode (zero level 0, 1 V/div).
std::vector<BYTE> Digitize(const std::vector<signed char>& samples);

// The logic trace of ideal levels (1 high, 0 low) as the digitizer writes it.
std::vector<BYTE> LogicTrace(const std::vector<std::uint8_t>& levels);

// Lengthens one phase of the clock of a record's ideal levels by extra samples, both lines
// holding their levels: the low (or high) phase that ends at the clock's pulse-th rise
// (or fall), counted from 0; a negative extra shortens it by as many samples (its last
// ones). The analog samples are made again from the levels in shape.
void StretchClock(BusRecord& record, int pulse, bool high, int extra, LineShape shape);

// What the clock's rises of generated I2C traffic clock in: a data or address bit, an
// acknowledge, the rise of a repeated START or that of a STOP. Places name where each rise
// lies: the transaction, its segment and byte (a repeated START belongs to the segment it
// begins, a STOP to the last one) and the bit (0 the first sent; 8 the acknowledge).
enum class I2CRise { Bit, Acknowledge, RepeatedStart, Stop };
struct I2CRisePlace {
    I2CRise kind = I2CRise::Bit;
    int transaction = 0;
    int segment = 0;
    int byte = 0;
    int bit = 0;
};
// The rises of the traffic the generator makes of transactions, in order: rise i is the
// pulse i that StretchClock counts.
std::vector<I2CRisePlace> I2CClockRises(const std::vector<I2CTransaction>& transactions);

// Records one after another (their ideal levels), made analog again in shape.
BusRecord Joined(const std::vector<BusRecord>& parts, LineShape shape);

// The frames of an I2C decoder run on the logic traces scl and sda at 400 ns a sample.
std::vector<tagBusFrame> DecodeI2CTraces(const std::vector<BYTE>& scl, const std::vector<BYTE>& sda,
                                         CI2CDecoder& decoder, int* result = nullptr);

// The frames of an I2C decoder run on traffic (clock CH2, data CH1) at 400 ns a
// sample; WaveDots is set for the run. *result receives Decode's result when given.
std::vector<tagBusFrame> DecodeI2C(const BusRecord& record, CI2CDecoder& decoder,
                                   int* result = nullptr);
// The same for SPI at 10 ns a sample.
std::vector<tagBusFrame> DecodeSpi(const BusRecord& record, CSPIDecoder& decoder);

// A frame in words: label, value of its bits before the acknowledge (first received
// most significant), and for I2C its acknowledge ("A" acknowledged, "N" not) and R/W.
struct FrameText {
    std::string label;
    unsigned value = 0;
    int bits = 0; // bits counted into value
    std::string ack;

    friend bool operator==(const FrameText&, const FrameText&) = default;
};
std::ostream& operator<<(std::ostream& out, const FrameText& frame);

// I2C frames as text: "Addr:" and "Data:" with value and acknowledge, "Stop".
std::vector<FrameText> I2CText(const std::vector<tagBusFrame>& frames);
// The frames a decoder should give for transactions.
std::vector<FrameText> ExpectedI2C(const std::vector<I2CTransaction>& transactions);
// SPI frames as the value of their bits.
std::vector<unsigned> SpiWords(const std::vector<tagBusFrame>& frames);
