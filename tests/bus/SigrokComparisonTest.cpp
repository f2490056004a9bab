// The same logic traces decoded by sigrok-cli (from a VCD file) and by our decoders
// give the same addresses, data and acknowledges. The differences the two designs mean
// to have are taken out before comparing: sigrok reports STARTs and repeated STARTs as
// records of their own and the acknowledge as one too, where our frames carry the
// acknowledge as their last bit and have no START record; sigrok gives a 7-bit address
// and a direction where our address frame holds the byte with its R/W bit; our SPI
// decoder makes one frame per burst, which here is one word.
//
// A small corpus of records of the kinds that real captures hold and that once decoded
// wrong: long idle stretches (the lines sit at one level for more than 95 % of the
// record), repeated STARTs after acknowledged bytes, clock stretching, bit rates that
// change from one transaction to the next, an SPI data line low most of the time or
// always. sigrok-cli reads the ideal logic levels; our decoders read the analog samples
// (with rise times and noise) through our digitizer.
#include "shared/SharedState.h"
#include "tests/bus/BusTestSupport.h"
#include "tools/instrument-sim/LogicVcd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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
        }
    }
    return frames;
}

// The VCD of a record's ideal levels.
bool WriteIdealVcd(const std::string& path, const BusRecord& record, const char* clock,
                   const char* data) {
    const std::vector<BYTE> clockTrace = LogicTrace(record.clockLogic);
    const std::vector<BYTE> dataTrace = LogicTrace(record.dataLogic);
    return WriteLogicVcd(path, {{clock, &clockTrace}, {data, &dataTrace}});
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
        const std::string vcd = folder.File("corpus.vcd");
        ASSERT_TRUE(WriteIdealVcd(vcd, c.record, "scl", "sda"));
        CI2CDecoder decoder;
        const std::vector<FrameText> ours = I2CText(DecodeI2C(c.record, decoder));
        const std::vector<FrameText> theirs = SigrokI2CFrames(
            RunSigrok(vcd, "i2c:scl=scl:sda=sda",
                      "i2c=address-read:address-write:data-read:data-write:ack:nack:stop"));
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours, ExpectedI2C(c.sent));
    }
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
    const std::vector<FrameText> ours = I2CText(decoder.GetResults());
    const std::vector<FrameText> theirs = SigrokI2CFrames(
        RunSigrok(vcd, "i2c:scl=scl:sda=sda",
                  "i2c=address-read:address-write:data-read:data-write:ack:nack:stop"));
    EXPECT_GT(ours.size(), 100U);
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(ours, ExpectedI2C(sent));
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
