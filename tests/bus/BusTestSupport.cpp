/*
 * Turns generated bus traffic into decoder input and decoder output into values that tests can
 * compare. A record holds ideal levels and the analog samples made from them; Joined and
 * StretchClock edit the levels and then make the samples anew, so the two stay in step. DecodeI2C
 * and DecodeSpi digitize the samples, set the shared WaveDots and the time base, and run the
 * caller's decoder, whose other settings stay as the caller made them. I2CText and ExpectedI2C
 * bring decoded frames and sent transactions into the same form, so that a plain comparison shows
 * the first difference.
 */
#include "tests/bus/BusTestSupport.h"

#include "shared/SharedState.h"

#include <algorithm>
#include <ostream>

LineShape IdealLines() {
    LineShape shape;
    shape.riseTau = 0.01;
    shape.fallTau = 0.01;
    shape.noise = 0;
    return shape;
}

std::vector<BYTE> Digitize(const std::vector<signed char>& samples) {
    // A new analyser for each line, so nothing carries over from one line to the next. The trace
    // has its full size beforehand because the digitizer writes through a bare pointer.
    CEdgeAnalyser analyser;
    std::vector<BYTE> trace(samples.size(), 0);
    analyser.DigitizeChannel(samples.data(), static_cast<int>(samples.size()), 0, 1000000.0F,
                             tagThresholdSettings{}, trace.data());
    return trace;
}

std::vector<BYTE> LogicTrace(const std::vector<std::uint8_t>& levels) {
    std::vector<BYTE> trace;
    trace.reserve(levels.size());
    for (const std::uint8_t level : levels) {
        trace.push_back(level != 0 ? CEdgeAnalyser::kHigh : CEdgeAnalyser::kLow);
    }
    return trace;
}

namespace {

// The analog samples of a record's ideal levels in shape.
void MakeAnalog(BusRecord& record, LineShape shape) {
    const BusTrafficGenerator generator(shape);
    record.data = generator.Analog(record.dataLogic, shape.seed);
    // The clock gets the next seed, so the two lines do not share one random sequence.
    record.clock = generator.Analog(record.clockLogic, shape.seed + 1);
}

} // namespace

BusRecord Joined(const std::vector<BusRecord>& parts, LineShape shape) {
    BusRecord joined;
    for (const BusRecord& part : parts) {
        joined.dataLogic.insert(joined.dataLogic.end(), part.dataLogic.begin(),
                                part.dataLogic.end());
        joined.clockLogic.insert(joined.clockLogic.end(), part.clockLogic.begin(),
                                 part.clockLogic.end());
    }
    // The parts' own analog samples are not used: shaping the joined levels as one line lets an
    // edge at a seam take its form from the level before it.
    MakeAnalog(joined, shape);
    return joined;
}

// With clock 0 0 1 1 0, pulse 0 and high false, the edge found is at index 2. An extra of 2 gives
// 0 0 0 0 1 1 0, an extra of -1 gives 0 1 1 0. A pulse beyond the last edge leaves the levels
// alone, though the analog samples are still made again.
void StretchClock(BusRecord& record, int pulse, bool high, int extra, LineShape shape) {
    const std::vector<std::uint8_t>& clock = record.clockLogic;
    const std::uint8_t from = high ? 1 : 0;
    int seen = -1;
    for (std::size_t i = 1; i < clock.size(); ++i) {
        // The count goes up only at an edge that leaves the chosen level, as && stops before
        // ++seen otherwise. Starting at -1 makes the first such edge number 0.
        if (clock[i - 1] == from && clock[i] != from && ++seen == pulse) {
            const auto at = static_cast<std::ptrdiff_t>(i);
            if (extra < 0) {
                // Stops at the start of the record. An extra longer than the phase also removes
                // samples of the phase before it.
                const std::ptrdiff_t first = std::max<std::ptrdiff_t>(at + extra, 0);
                record.clockLogic.erase(record.clockLogic.begin() + first,
                                        record.clockLogic.begin() + at);
                record.dataLogic.erase(record.dataLogic.begin() + first,
                                       record.dataLogic.begin() + at);
                break;
            }
            record.clockLogic.insert(record.clockLogic.begin() + at,
                                     static_cast<std::size_t>(extra), from);
            // The data repeats its sample from before the edge, so a data change that falls on the
            // edge still falls on it afterwards.
            record.dataLogic.insert(record.dataLogic.begin() + at, static_cast<std::size_t>(extra),
                                    record.dataLogic[i - 1]);
            // The loop must end after the edit: clock refers to the vector just changed, and a
            // further pass would count on shifted samples.
            break;
        }
    }
    MakeAnalog(record, shape);
}

// Two segments of one and two bytes give 9 rises, one for the repeated START, 18 more and one for
// the STOP: 29 in all, with the repeated START as rise 9. The first segment's START adds none.
std::vector<I2CRisePlace> I2CClockRises(const std::vector<I2CTransaction>& transactions) {
    std::vector<I2CRisePlace> rises;
    for (std::size_t t = 0; t < transactions.size(); ++t) {
        const std::vector<I2CSegment>& segments = transactions[t].segments;
        I2CRisePlace place{I2CRise::Bit, static_cast<int>(t), 0, 0, 0};
        for (std::size_t s = 0; s < segments.size(); ++s) {
            place.segment = static_cast<int>(s);
            if (s > 0) {
                place.kind = I2CRise::RepeatedStart;
                // place is carried from rise to rise, so the last byte and bit of the segment
                // before must be cleared.
                place.byte = place.bit = 0;
                rises.push_back(place);
            }
            for (std::size_t b = 0; b < segments[s].bytes.size(); ++b) {
                place.byte = static_cast<int>(b);
                for (int bit = 0; bit <= 8; ++bit) {
                    place.kind = bit < 8 ? I2CRise::Bit : I2CRise::Acknowledge;
                    place.bit = bit;
                    rises.push_back(place);
                }
            }
        }
        place.kind = I2CRise::Stop;
        place.bit = 0;
        rises.push_back(place);
    }
    return rises;
}

// Only the length of scl is passed on, so sda must have at least as many samples. 40000 over 100
// dots gives the 400 ns. WaveDots keeps its new value after the call.
std::vector<tagBusFrame> DecodeI2CTraces(const std::vector<BYTE>& scl, const std::vector<BYTE>& sda,
                                         CI2CDecoder& decoder, int* result) {
    WaveDots = kTestWaveDots;
    decoder.SetTimeBase(kI2CTimeBase);
    const int decoded = decoder.Decode(scl.data(), static_cast<int>(scl.size()), sda.data());
    if (result != nullptr) {
        *result = decoded;
    }
    return decoder.GetResults();
}

std::vector<tagBusFrame> DecodeI2C(const BusRecord& record, CI2CDecoder& decoder, int* result) {
    return DecodeI2CTraces(Digitize(record.clock), Digitize(record.data), decoder, result);
}

std::vector<tagBusFrame> DecodeSpi(const BusRecord& record, CSPIDecoder& decoder) {
    WaveDots = kTestWaveDots;
    const std::vector<BYTE> data = Digitize(record.data);
    const std::vector<BYTE> clock = Digitize(record.clock);
    decoder.SetTimeBase(kSpiTimeBase);
    decoder.Decode(clock.data(), static_cast<int>(clock.size()), data.data());
    return decoder.m_vecFrames;
}

// Only the value is in hex: value 0x50 of 8 bits, acknowledged, prints as "Addr: 50/8 A". Going
// back to decimal also keeps later output to the stream unaffected.
std::ostream& operator<<(std::ostream& out, const FrameText& frame) {
    return out << frame.label << " " << std::hex << frame.value << std::dec << "/" << frame.bits
               << " " << frame.ack;
}

std::vector<FrameText> I2CText(const std::vector<tagBusFrame>& frames) {
    std::vector<FrameText> texts;
    for (const tagBusFrame& frame : frames) {
        FrameText text{frame.strLabel.str(), 0, 0, ""};
        if (frame.strLabel == "Stop") {
            texts.push_back(text);
            continue;
        }
        // The last bit is the acknowledge and stays out of value: nine bits give eight of data. A
        // frame without bits is handled apart, since size() - 1 would wrap around to a huge count.
        const std::size_t data = frame.vecBits.empty() ? 0 : frame.vecBits.size() - 1;
        for (std::size_t i = 0; i < data; ++i) {
            text.value = (text.value << 1) | static_cast<unsigned>(frame.vecBits[i].nLevel);
        }
        text.bits = static_cast<int>(data);
        if (!frame.vecBits.empty()) {
            // A low level acknowledges.
            text.ack.assign(1, frame.vecBits.back().nLevel == 0 ? 'A' : 'N');
        }
        texts.push_back(text);
    }
    return texts;
}

// The first byte of each segment is the address. A repeated START adds no frame of its own, so two
// segments of one and two bytes give "Addr:", "Addr:", "Data:", "Stop".
std::vector<FrameText> ExpectedI2C(const std::vector<I2CTransaction>& transactions) {
    std::vector<FrameText> texts;
    for (const I2CTransaction& transaction : transactions) {
        for (const I2CSegment& segment : transaction.segments) {
            for (std::size_t i = 0; i < segment.bytes.size(); ++i) {
                texts.push_back(FrameText{i == 0 ? "Addr:" : "Data:", segment.bytes[i].value, 8,
                                          segment.bytes[i].ack ? "A" : "N"});
            }
        }
        texts.push_back(FrameText{"Stop", 0, 0, ""});
    }
    return texts;
}

std::vector<unsigned> SpiWords(const std::vector<tagBusFrame>& frames) {
    std::vector<unsigned> words;
    for (const tagBusFrame& frame : frames) {
        unsigned value = 0;
        for (const tagBusBit& bit : frame.vecBits) {
            // Bits 1, 0, 1 give 5. There is no acknowledge to leave out here, and a frame without
            // bits gives 0.
            value = (value << 1) | static_cast<unsigned>(bit.nLevel);
        }
        words.push_back(value);
    }
    return words;
}
