// The same logic traces decoded by sigrok-cli (from a VCD file) and by our decoders
// give the same addresses, data and acknowledges. The differences the two designs mean
// to have are taken out before comparing: sigrok reports STARTs and repeated STARTs as
// records of their own and the acknowledge as one too, where our frames carry the
// acknowledge as their last bit and have no START record; sigrok gives a 7-bit address
// and a direction where our address frame holds the byte with its R/W bit; our SPI
// decoder makes one frame per burst, which here is one word.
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
