// The same logic traces decoded by sigrok-cli (from a VCD file) and by our decoders
// give the same STARTs, repeated STARTs, addresses, data, acknowledges and STOPs. The
// differences the two designs mean to have are taken out before comparing: sigrok reports
// STARTs and repeated STARTs as records of their own and the acknowledge as one too, where
// our frames carry the acknowledge as their last bit and have no START record (the START
// or repeated START before each of our address frames is read from the frame before it:
// none or a STOP, or another frame); sigrok gives a 7-bit address
// and a direction where our address frame holds the byte with its R/W bit; our SPI
// decoder makes one frame per burst, which here is one word.
//
// A small corpus of records of the kinds that real captures hold and that once decoded
// wrong: long idle stretches (the lines sit at one level for more than 95 % of the
// record), repeated STARTs after acknowledged bytes, clock stretching (before a byte, a
// repeated START or a STOP, several in a row), bit rates that
// change from one transaction to the next, an SPI data line low most of the time or
// always. sigrok-cli reads the ideal logic levels; our decoders read the analog samples
// (with rise times and noise) through our digitizer.
#include "shared/SharedState.h"
#include "tests/bus/BusTestSupport.h"
#include "tools/instrument-sim/LogicVcd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

bool SigrokInstalled() {
    return std::system("sigrok-cli --version > /dev/null 2>&1") == 0;
}

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kalvenn-bus-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code error;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, error);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string File(const char* name) const { return (m_path / name).string(); }
    bool Valid() const { return !m_path.empty(); }

private:
    std::filesystem::path m_path;
};

// The annotations sigrok-cli prints for a decoder over a VCD file.
std::vector<std::string> RunSigrok(const std::string& vcd, const std::string& decoder,
                                   const std::string& annotations) {
    const std::string command =
        "sigrok-cli -I vcd -i '" + vcd + "' -P " + decoder + " -A " + annotations + " 2>/dev/null";
    std::vector<std::string> lines;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe) {
        return lines;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (const auto colon = line.find(": "); colon != std::string::npos) {
            lines.push_back(line.substr(colon + 2));
        }
    }
    return lines;
}

unsigned Hex(const std::string& text) {
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
}

// sigrok's I2C annotations as our frames: address byte with its R/W bit, acknowledge in
// the frame, no START records.
std::vector<FrameText> SigrokI2CFrames(const std::vector<std::string>& lines) {
    std::vector<FrameText> frames;
    const auto value = [](const std::string& line) {
        return Hex(line.substr(line.rfind(' ') + 1));
    };
    for (const std::string& line : lines) {
        if (line.starts_with("Address write: ")) {
            frames.push_back(FrameText{"Addr:", value(line) << 1, 8, ""});
        } else if (line.starts_with("Address read: ")) {
            frames.push_back(FrameText{"Addr:", (value(line) << 1) | 1U, 8, ""});
        } else if (line.starts_with("Data write: ") || line.starts_with("Data read: ")) {
            frames.push_back(FrameText{"Data:", value(line), 8, ""});
        } else if ((line == "ACK" || line == "NACK") && !frames.empty()) {
            frames.back().ack = line == "ACK" ? "A" : "N";
        } else if (line == "Stop") {
            frames.push_back(FrameText{"Stop", 0, 0, ""});
        } else if (line == "Start" || line == "Start repeat") {
            frames.push_back(FrameText{line == "Start" ? "Start" : "Sr", 0, 0, ""});
        }
    }
    return frames;
}

// Our frames, or those expected, with the START before each address frame that begins a
// transaction and the repeated START before each other one, as sigrok reports them (7-bit
// addresses: every address frame follows one or the other).
std::vector<FrameText> WithConditions(const std::vector<FrameText>& frames) {
    std::vector<FrameText> texts;
    for (const FrameText& frame : frames) {
        if (frame.label == "Addr:") {
            const bool first = texts.empty() || texts.back().label == "Stop";
            texts.push_back(FrameText{first ? "Start" : "Sr", 0, 0, ""});
        }
        texts.push_back(frame);
    }
    return texts;
}

// Starts, repeated STARTs, addresses, data, acknowledges and STOPs as sigrok-cli reads
// them from the ideal levels of a record.
std::vector<FrameText> SigrokI2CConditions(const std::string& vcd) {
    return SigrokI2CFrames(RunSigrok(
        vcd, "i2c:scl=scl:sda=sda",
        "i2c=start:repeat-start:address-read:address-write:data-read:data-write:ack:nack:stop"));
}

// The VCD of a record's ideal levels.
bool WriteIdealVcd(const std::string& path, const BusRecord& record, const char* clock,
                   const char* data) {
    const std::vector<BYTE> clockTrace = LogicTrace(record.clockLogic);
    const std::vector<BYTE> dataTrace = LogicTrace(record.dataLogic);
    return WriteLogicVcd(path, {{clock, &clockTrace}, {data, &dataTrace}});
}

// The ideal levels of record, as sigrok-cli decodes them, and our decoder's frames of its
// analog samples are both what was sent.
void ExpectI2CDecodesAlike(const TempFolder& folder, const BusRecord& record,
                           const std::vector<I2CTransaction>& sent) {
    const std::string vcd = folder.File("i2c.vcd");
    ASSERT_TRUE(WriteIdealVcd(vcd, record, "scl", "sda"));
    CI2CDecoder decoder;
    const std::vector<FrameText> ours = WithConditions(I2CText(DecodeI2C(record, decoder)));
    EXPECT_EQ(ours, SigrokI2CConditions(vcd));
    EXPECT_EQ(ours, WithConditions(ExpectedI2C(sent)));
}

struct tagI2CCorpusCase {
    const char* name;
    BusRecord record;
    std::vector<I2CTransaction> sent;
};

std::vector<I2CTransaction> CorpusTransactions() {
    return {I2CTransaction::Write(0x50, {0x00, 0x3C, 0xFF}),
            I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x00, 0x80}),
            I2CTransaction::Read(0x1D, {0x0F, 0xF0}), I2CTransaction::Unanswered(0x21, false),
            I2CTransaction::RegisterRead(0x3C, 0x00, {0x55})};
}

std::vector<tagI2CCorpusCase> I2CCorpus() {
    const LineShape shape;
    const std::vector<I2CTransaction> sent = CorpusTransactions();
    std::vector<tagI2CCorpusCase> corpus;

    I2CTiming idle;
    idle.idle = 40000;
    corpus.push_back({"LongIdle", BusTrafficGenerator(shape).I2C(sent, idle), sent});

    std::vector<I2CTransaction> reads;
    for (int i = 0; i < 6; ++i) {
        reads.push_back(I2CTransaction::RegisterRead(0x50 + i, static_cast<std::uint8_t>(i * 17),
                                                     {0x00, static_cast<std::uint8_t>(0xA5 + i)}));
    }
    corpus.push_back({"RepeatedStartsAfterAcks", BusTrafficGenerator(shape).I2C(reads, {}), reads});

    // The slave holds SCL low after an acknowledge, 2.5 to 4 times the low phase: after
    // the address and the first two data bytes of the write (clock rises 9, 18, 27),
    // after the register read's address (46: the STOP has a rise of its own) and after
    // its read address (65: so has the repeated START).
    BusRecord stretched = BusTrafficGenerator(shape).I2C(sent, {});
    for (const int pulse : {65, 46, 27, 18, 9}) {
        StretchClock(stretched, pulse, false, 15 + pulse % 16, shape);
    }
    corpus.push_back({"ClockStretching", stretched, sent});

    std::vector<BusRecord> parts;
    // Low and high phases, samples (nominal 10 and 11.75). The low phase after an
    // acknowledge may not be shorter than 95 % of the nominal one.
    const int rates[][2] = {{10, 9}, {12, 14}, {10, 12}, {13, 15}, {11, 10}};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        I2CTiming timing;
        timing.low = rates[i][0];
        timing.high = rates[i][1];
        parts.push_back(BusTrafficGenerator(shape).I2C({sent[i]}, timing));
    }
    corpus.push_back({"ChangingBitRates", Joined(parts, shape), sent});
    return corpus;
}

TEST(SigrokComparison, I2CCorpusDecodesAlike) {
    if (!SigrokInstalled()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/packages.sh installs it)";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    for (const tagI2CCorpusCase& c : I2CCorpus()) {
        SCOPED_TRACE(c.name);
        ExpectI2CDecodesAlike(folder, c.record, c.sent);
    }
}

// A slave holding SCL low: the low phase that ends at the clock rise of kind in the
// transaction, segment and byte given (a data or address byte's first bit, a repeated
// START, a STOP) lasts extra samples longer than the nominal 10.
struct tagStretch {
    I2CRise kind;
    int transaction;
    int segment;
    int byte;
    int extra;
};

// The traffic of sent with the clock stretched as listed, on lines with rise times and
// noise.
BusRecord StretchedTraffic(const std::vector<I2CTransaction>& sent,
                           const std::vector<tagStretch>& stretches) {
    const LineShape shape;
    BusRecord record = BusTrafficGenerator(shape).I2C(sent, {});
    const std::vector<I2CRisePlace> rises = I2CClockRises(sent);
    for (const tagStretch& stretch : stretches) {
        const auto rise = std::find_if(rises.begin(), rises.end(), [&](const I2CRisePlace& r) {
            return r.kind == stretch.kind && r.transaction == stretch.transaction &&
                   r.segment == stretch.segment && r.byte == stretch.byte && r.bit == 0;
        });
        if (rise != rises.end()) {
            StretchClock(record, static_cast<int>(rise - rises.begin()), false, stretch.extra,
                         shape);
        }
    }
    return record;
}

// A transaction of the segments given (START or repeated START, then the bytes).
I2CTransaction Segments(const std::vector<std::vector<I2CByte>>& segments) {
    I2CTransaction transaction;
    for (const std::vector<I2CByte>& bytes : segments) {
        transaction.segments.push_back(I2CSegment{bytes});
    }
    return transaction;
}

struct tagStretchCase {
    const char* name;
    std::vector<I2CTransaction> sent;
    std::vector<tagStretch> stretches;
};

std::vector<tagStretchCase> StretchCases() {
    const I2CRise stop = I2CRise::Stop;
    const I2CRise restart = I2CRise::RepeatedStart;
    const I2CRise byte = I2CRise::Bit;
    const I2CTransaction write = I2CTransaction::Write(0x50, {0xA5, 0x3C});
    const I2CTransaction registerRead = I2CTransaction::RegisterRead(0x68, 0x75, {0x71, 0x42});
    return {
        {"BeforeStop", {write}, {{stop, 0, 0, 2, 30}}},
        {"BeforeStopAfterTheMastersNack",
         {I2CTransaction::Read(0x3C, {0x12, 0xFE})},
         {{stop, 0, 0, 2, 45}}},
        {"BeforeRepeatedStart", {registerRead}, {{restart, 0, 1, 0, 25}}},
        {"BeforeDataBytes",
         {I2CTransaction::Write(0x50, {0x00, 0x3C, 0xFF})},
         {{byte, 0, 0, 1, 15}, {byte, 0, 0, 2, 40}, {byte, 0, 0, 3, 90}}},
        {"AfterAddressAcknowledgeBeforeData",
         {I2CTransaction::Write(0x50, {0x81})},
         {{byte, 0, 0, 1, 35}}},
        {"AfterAddressAcknowledgeBeforeStop",
         {I2CTransaction::Write(0x50, {})},
         {{stop, 0, 0, 0, 40}}},
        {"AfterAddressAcknowledgeBeforeRepeatedStart",
         {Segments({{{0xA0, true}}, {{0xA1, true}, {0x5A, false}}})},
         {{restart, 0, 1, 0, 40}}},
        {"AfterNackBeforeStop", {I2CTransaction::Unanswered(0x21, false)}, {{stop, 0, 0, 0, 30}}},
        {"AfterNackBeforeRepeatedStart",
         {Segments({{{0x42, false}}, {{0x43, true}, {0x99, false}}})},
         {{restart, 0, 1, 0, 30}}},
        {"SeveralInARow",
         {I2CTransaction::RegisterRead(0x1D, 0x0F, {0xE5, 0x00, 0xFF}),
          I2CTransaction::Write(0x50, {0x11, 0x22})},
         {{byte, 0, 0, 1, 20},
          {restart, 0, 1, 0, 60},
          {byte, 0, 1, 1, 12},
          {byte, 0, 1, 2, 200},
          {byte, 0, 1, 3, 7},
          {stop, 0, 1, 3, 33},
          {byte, 1, 0, 1, 5},
          {byte, 1, 0, 2, 18},
          {stop, 1, 0, 2, 120}}},
        {"NextTransactionAfterALongStop",
         {write, registerRead, write},
         {{stop, 0, 0, 2, 400}, {restart, 1, 1, 0, 150}, {stop, 1, 1, 2, 9}}},
    };
}

// A slave may hold SCL low after an acknowledge, before the next byte, a repeated START
// or a STOP, for as long as it likes: the traffic decodes as sigrok-cli decodes it
// (STARTs, repeated STARTs, addresses, data, acknowledges, STOPs) and as it was sent.
TEST(SigrokComparison, StretchedClockDecodesAlike) {
    if (!SigrokInstalled()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/packages.sh installs it)";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    for (const tagStretchCase& c : StretchCases()) {
        SCOPED_TRACE(c.name);
        ExpectI2CDecodesAlike(folder, StretchedTraffic(c.sent, c.stretches), c.sent);
    }
}

// Two hundred transactions of every kind, each with the clock stretched at random after
// its acknowledges (before a byte, a repeated START or the STOP, 1 to 250 samples), in
// one record: it decodes as sigrok-cli decodes it and as it was sent.
TEST(SigrokComparison, RandomlyStretchedTrafficDecodesAlike) {
    if (!SigrokInstalled()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/packages.sh installs it)";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    std::mt19937 random(37);
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<std::uint32_t>(n));
    };
    std::vector<I2CTransaction> sent;
    for (int i = 0; i < 200; ++i) {
        const auto address = 0x08 + below(0x70);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(below(4)));
        for (std::uint8_t& value : data) {
            value = static_cast<std::uint8_t>(below(256));
        }
        switch (below(4)) {
        case 0:
            sent.push_back(I2CTransaction::Write(address, data));
            break;
        case 1:
            data.push_back(static_cast<std::uint8_t>(below(256)));
            sent.push_back(I2CTransaction::Read(address, data));
            break;
        case 2:
            sent.push_back(I2CTransaction::RegisterRead(address,
                                                        static_cast<std::uint8_t>(below(256)),
                                                        {static_cast<std::uint8_t>(below(256))}));
            break;
        default:
            sent.push_back(I2CTransaction::Unanswered(address, below(2) == 1));
            break;
        }
    }
    std::vector<tagStretch> stretches;
    for (const I2CRisePlace& rise : I2CClockRises(sent)) {
        const bool afterAcknowledge = rise.kind == I2CRise::Stop ||
                                      rise.kind == I2CRise::RepeatedStart ||
                                      (rise.kind == I2CRise::Bit && rise.bit == 0 && rise.byte > 0);
        if (afterAcknowledge && below(2) == 0) {
            stretches.push_back(
                tagStretch{rise.kind, rise.transaction, rise.segment, rise.byte, 1 + below(250)});
        }
    }
    ExpectI2CDecodesAlike(folder, StretchedTraffic(sent, stretches), sent);
}

struct tagSpiCorpusCase {
    const char* name;
    BusRecord record;
    std::vector<std::uint32_t> sent;
    SpiTiming timing;
};

std::vector<tagSpiCorpusCase> SpiCorpus() {
    const LineShape shape;
    std::vector<tagSpiCorpusCase> corpus;
    const std::vector<std::uint32_t> words = {0xA5, 0x00, 0x81, 0xFF, 0x3C, 0x01};

    SpiTiming idle;
    idle.idle = 20000;
    corpus.push_back({"LongIdle", BusTrafficGenerator(shape).Spi(words, idle), words, idle});

    const std::vector<std::uint32_t> mostlyLow = {0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x10, 0x00};
    corpus.push_back(
        {"DataMostlyLow", BusTrafficGenerator(shape).Spi(mostlyLow, {}), mostlyLow, {}});

    const std::vector<std::uint32_t> zeros(8, 0x00);
    corpus.push_back({"DataAlwaysLow", BusTrafficGenerator(shape).Spi(zeros, {}), zeros, {}});

    std::vector<BusRecord> parts;
    for (std::size_t i = 0; i < words.size(); ++i) {
        SpiTiming timing;
        timing.half = 7 + static_cast<int>(i % 4); // nominal 9, +-40 %
        parts.push_back(BusTrafficGenerator(shape).Spi({words[i]}, timing));
    }
    corpus.push_back({"ChangingBitRates", Joined(parts, shape), words, {}});
    return corpus;
}

TEST(SigrokComparison, SpiCorpusDecodesAlike) {
    if (!SigrokInstalled()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/packages.sh installs it)";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    for (const tagSpiCorpusCase& c : SpiCorpus()) {
        SCOPED_TRACE(c.name);
        const std::string vcd = folder.File("corpus.vcd");
        ASSERT_TRUE(WriteIdealVcd(vcd, c.record, "clk", "data"));
        CSPIDecoder decoder;
        decoder.SetCPOL(std::to_string(c.timing.cpol).c_str());
        decoder.SetCPHA(std::to_string(c.timing.cpha).c_str());
        const std::vector<unsigned> ours = SpiWords(DecodeSpi(c.record, decoder));
        std::ostringstream options;
        options << "spi:clk=clk:mosi=data:cpol=" << c.timing.cpol << ":cpha=" << c.timing.cpha
                << ":wordsize=" << c.timing.bits;
        std::vector<unsigned> theirs;
        for (const std::string& line : RunSigrok(vcd, options.str(), "spi=mosi-data")) {
            theirs.push_back(Hex(line));
        }
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours, std::vector<unsigned>(c.sent.begin(), c.sent.end()));
    }
}

TEST(SigrokComparison, I2CTrafficDecodesAlike) {
    if (!SigrokInstalled()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/packages.sh installs it)";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    const I2CTiming timing;
    std::vector<I2CTransaction> sent = BusTrafficGenerator::SimulatorI2C(3, 60000, timing);
    sent.push_back(I2CTransaction::RegisterRead(0x1D, 0x0F, {0xE5, 0x00, 0xFF}));
    sent.push_back(I2CTransaction::Unanswered(0x7F, true));
    sent.push_back(I2CTransaction::Write(0x50, {0xA5}));
    const BusRecord record = BusTrafficGenerator().I2C(sent, timing);
    const std::vector<BYTE> sda = Digitize(record.data);
    const std::vector<BYTE> scl = Digitize(record.clock);
    const std::string vcd = folder.File("i2c.vcd");
    ASSERT_TRUE(WriteLogicVcd(vcd, {{"scl", &scl}, {"sda", &sda}}));

    CI2CDecoder decoder;
    WaveDots = kTestWaveDots;
    decoder.SetTimeBase(kI2CTimeBase);
    decoder.Decode(scl.data(), static_cast<int>(scl.size()), sda.data());
    const std::vector<FrameText> ours = WithConditions(I2CText(decoder.GetResults()));
    EXPECT_GT(ours.size(), 100U);
    EXPECT_EQ(ours, SigrokI2CConditions(vcd));
    EXPECT_EQ(ours, WithConditions(ExpectedI2C(sent)));
}

TEST(SigrokComparison, SpiTrafficDecodesAlikeInEveryMode) {
    if (!SigrokInstalled()) {
        GTEST_SKIP() << "sigrok-cli is not installed (scripts/packages.sh installs it)";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    for (int mode = 0; mode < 4; ++mode) {
        for (const int bits : {8, 16}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " bits " << bits);
            SpiTiming timing;
            timing.cpol = mode / 2;
            timing.cpha = mode % 2;
            timing.bits = bits;
            const std::vector<std::uint32_t> sent = BusTrafficGenerator::SimulatorSpiWords(
                static_cast<std::uint32_t>(mode), 4000, timing);
            const BusRecord record = BusTrafficGenerator().Spi(sent, timing);
            const std::vector<BYTE> data = Digitize(record.data);
            const std::vector<BYTE> clock = Digitize(record.clock);
            const std::string vcd = folder.File("spi.vcd");
            ASSERT_TRUE(WriteLogicVcd(vcd, {{"clk", &clock}, {"data", &data}}));

            CSPIDecoder decoder;
            decoder.SetCPOL(std::to_string(timing.cpol).c_str());
            decoder.SetCPHA(std::to_string(timing.cpha).c_str());
            decoder.SetBits(bits);
            WaveDots = kTestWaveDots;
            decoder.SetTimeBase(kSpiTimeBase);
            decoder.Decode(clock.data(), static_cast<int>(clock.size()), data.data());
            const std::vector<unsigned> ours = SpiWords(decoder.m_vecFrames);

            std::ostringstream options;
            options << "spi:clk=clk:mosi=data:cpol=" << timing.cpol << ":cpha=" << timing.cpha
                    << ":wordsize=" << bits;
            std::vector<unsigned> theirs;
            for (const std::string& line : RunSigrok(vcd, options.str(), "spi=mosi-data")) {
                theirs.push_back(Hex(line));
            }
            EXPECT_GT(ours.size(), 10U);
            EXPECT_EQ(ours, theirs);
            EXPECT_EQ(ours, std::vector<unsigned>(sent.begin(), sent.end()));
        }
    }
}

} // namespace
