/*
 * Runs the simulated instrument behind a real UDP socket on the loopback interface and compares
 * its replies byte by byte with expected frames. The free functions build command frames,
 * UdpClient sends them and collects single datagrams or whole series, and the fixture holds one
 * client and one simulator per test. StartSim has to come before Send or Ask, because both take
 * the port from the running simulator. Settings, tables, record number, counters and pending
 * faults live in that simulator, so the steps of a test build on each other. Tests that expect
 * silence send a marker command afterwards and rely on replies coming in order.
 */
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include "link/ProtocolCodes.h"
#include "tests/platform/WaitLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <numeric>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine; a passing test never waits for it.
constexpr auto kReplyDeadline = kWaitLimit;
// A source address on the loopback interface other than 127.0.0.1.
constexpr std::uint32_t kOtherLoopback = INADDR_LOOPBACK + 1;

// Adds up every byte given, the start byte included, and keeps the low 8 bits. For the stop
// command 0x53 + 0x02 + 0x00 + 0x00 gives 0x55.
unsigned char Sum(const Bytes& bytes) {
    return static_cast<unsigned char>(std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFF);
}

// A frame with both length bytes and the sum at the end.
Bytes Frame(int code, const Bytes& payload = {}) {
    // The length counts the code, the payload and the check byte, but not the start byte or the
    // length bytes themselves. A payload of 300 gives 302 = 0x012E, sent as 0x2E 0x01, and a frame
    // of 305 bytes.
    const std::size_t length = payload.size() + 2;
    Bytes frame{0x53, static_cast<unsigned char>(length & 0xFF),
                static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(code)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The sum is taken before the check byte is appended, so it covers everything in front of it.
    frame.push_back(Sum(frame));
    return frame;
}

// A frame with only the low length byte and the fixed end byte 0x66.
Bytes FixedEndFrame(int code, const Bytes& payload) {
    // The high length byte stays 0, so the length is right only for payloads of up to 253 bytes.
    Bytes frame{0x53, static_cast<unsigned char>((payload.size() + 2) & 0xFF), 0x00,
                static_cast<unsigned char>(code)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0x66);
    return frame;
}

// The name follows a leading zero byte and has no terminator; its length comes from the frame
// length alone.
Bytes ReadFile(const std::string& name) {
    Bytes payload{0x00};
    payload.insert(payload.end(), name.begin(), name.end());
    return FixedEndFrame(CMD_READ_FILE, payload);
}

// The reply repeats the selector, so a test can pass an unusual one and check that it comes back.
Bytes Lock(unsigned char flag, unsigned char selector = 1) {
    return Frame(CMD_LOCK, {selector, flag});
}

// The leading 0x01 selects the form that names a channel, counted from 0. The short form sends
// 0x00 and no channel.
Bytes ReadWave(unsigned char channel) {
    return Frame(CMD_READ_WAVE, {0x01, channel});
}

// A plain UDP socket on a loopback address and a free port, talking to the simulator.
class UdpClient {
public:
    // The local port stays 0, so the kernel picks a free one. A constructor cannot use the ASSERT
    // macros, so the outcome of bind is kept for the caller to check through Bound().
    explicit UdpClient(std::uint32_t address = INADDR_LOOPBACK) {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int receiveBuffer = 4 << 20; // the kernel caps it at its own limit
        // UDP drops datagrams that do not fit into the receive buffer, and the largest record here
        // arrives as more than 640000 bytes in a row while the test is still reading.
        setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(address);
        m_bound = bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
    }
    ~UdpClient() { close(m_socket); }
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    bool Bound() const { return m_bound; }

    void Send(std::uint16_t port, const Bytes& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed ASSERT leaves only this function; the calling test carries on and would then
        // run into its receive timeout.
        ASSERT_EQ(sendto(m_socket, bytes.data(), bytes.size(), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to),
                  static_cast<ssize_t>(bytes.size()));
    }

    // The next datagram within the timeout.
    std::optional<Bytes> Receive(std::chrono::milliseconds timeout = kReplyDeadline) const {
        pollfd readable{m_socket, POLLIN, 0};
        // poll gives 0 on a timeout and -1 on an error; both are reported as no datagram.
        if (poll(&readable, 1, static_cast<int>(timeout.count())) != 1) {
            return std::nullopt;
        }
        // Larger than any UDP payload over IPv4 (65507 bytes), so recv cannot cut a datagram
        // short.
        Bytes datagram(65536);
        const ssize_t received = recv(m_socket, datagram.data(), datagram.size(), 0);
        if (received < 0) {
            return std::nullopt;
        }
        datagram.resize(static_cast<std::size_t>(received));
        return datagram;
    }

    // Frames up to and including the first whose code and sub-code end a series.
    std::vector<Bytes> ReceiveSeries(int code, int endSubCode) const {
        // Collects whatever arrives, frames with other codes included, so an abort in the middle
        // of a series shows up in the result. Without an end frame the loop stops at the first
        // receive timeout and returns what it has; callers therefore check the number or content
        // of the frames.
        std::vector<Bytes> frames;
        while (auto frame = Receive()) {
            frames.push_back(*frame);
            // The size check comes first because a frame without payload has only 5 bytes and a
            // truncated one may have 4, which leaves no index 4.
            if (frame->size() > 4 && (*frame)[3] == code && (*frame)[4] == endSubCode) {
                break;
            }
        }
        return frames;
    }

private:
    int m_socket = -1;
    bool m_bound = false;
};

class SimulatedInstrumentTest : public ::testing::Test {
protected:
    // Replaces a simulator from an earlier call, so one test can go through several sets of
    // options with the same client socket.
    void StartSim(SimOptions options = {}) {
        m_sim = std::make_unique<CSimulatedInstrument>(std::move(options));
        ASSERT_TRUE(m_sim->Start()) << m_sim->Error();
        ASSERT_NE(m_sim->Port(), 0);
    }
    void SetUp() override { ASSERT_TRUE(m_client.Bound()); }

    void Send(const Bytes& bytes) { m_client.Send(m_sim->Port(), bytes); }
    // Returns only the first datagram of the answer, or empty bytes on a timeout. Further frames
    // stay queued in the socket and would be taken for the next reply, so series need
    // ReceiveSeries instead.
    Bytes Ask(const Bytes& command) {
        Send(command);
        const auto reply = m_client.Receive();
        return reply ? *reply : Bytes{};
    }
    // The sim answers in order: when the marker's reply is the next datagram, nothing was
    // sent for the commands before it.
    void ExpectNextIsMarkerReply() {
        // The expected check byte is 0x53 + 0x02 + 0x84 = 0xD9. Any unexpected earlier reply would
        // be received here in its place and fail the comparison.
        Send(Frame(CMD_RESERVED_4));
        EXPECT_EQ(m_client.Receive(), Bytes({0x53, 0x02, 0x00, 0x84, 0xD9}));
    }
    // Waits until the sim has taken in and dealt with everything sent before: it handles
    // datagrams one after the other and CMD_RESERVED_33 has no answer.
    void WaitUntilHandled() {
        // Read before sending: the simulator runs concurrently and could count the command first,
        // and the loop would then wait for an increase that had already happened.
        const int before = m_sim->CommandCount(CMD_RESERVED_33);
        Send(Frame(CMD_RESERVED_33));
        const auto deadline = Clock::now() + kReplyDeadline;
        while (m_sim->CommandCount(CMD_RESERVED_33) == before && Clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        // The loop also ends at the deadline, so this tells a handled command from one that never
        // got through.
        ASSERT_GT(m_sim->CommandCount(CMD_RESERVED_33), before);
    }

    // Samples of the chunks of a record, checked frame by frame.
    Bytes ChunkSamples(const std::vector<Bytes>& frames, unsigned char channel) {
        // In a chunk frame index 4 holds the sub-code, index 5 the channel, the samples start at 6
        // and the last byte is the sum, which makes 7 bytes besides the samples. Announcement, end
        // and abort frames are passed over.
        Bytes samples;
        for (const Bytes& frame : frames) {
            if (frame.size() > 6 && frame[4] == WAVE_CHUNK) {
                EXPECT_EQ(frame[5], channel);
                EXPECT_EQ(frame.back(), Sum(Bytes(frame.begin(), frame.end() - 1)));
                samples.insert(samples.end(), frame.begin() + 6, frame.end() - 1);
            }
        }
        return samples;
    }

    void ExpectRecord(const Bytes& samples, int channel, std::uint32_t record, std::size_t n) {
        // Checked first and fatally, because the loop below indexes samples up to n.
        ASSERT_EQ(samples.size(), n);
        const WaveformGenerator& generator = m_sim->Generator(channel);
        for (std::size_t i = 0; i < n; ++i) {
            // Samples travel as two's complement bytes, so 0xCE stands for -50. The expected value
            // is computed again from the sample index and the record number, so a record with the
            // wrong number or a shifted chunk fails as well.
            ASSERT_EQ(static_cast<signed char>(samples[i]),
                      generator.Sample(static_cast<std::int64_t>(i), record))
                << "sample " << i;
        }
    }

    // Members are destroyed in reverse order, so the simulator goes first, while the client socket
    // is still open.
    UdpClient m_client;
    std::unique_ptr<CSimulatedInstrument> m_sim;
};

struct ReplyCase {
    const char* name;
    Bytes command;
    Bytes reply;
};

TEST_F(SimulatedInstrumentTest, AnswersEachSingleFrameCommand) {
    SimOptions options;
    // A block of three bytes: the write case below sends three bytes too, which matches this
    // length and is therefore kept and returned by the next read.
    options.sysParamBlock = {0x10, 0x20, 0x30};
    StartSim(options);
    // The cases run in order against one simulator, and the read cases return what the write cases
    // before them stored. The two-byte value 0x1234 is written low byte first as 0x34 0x12, and
    // its read reply repeats width, count and offset in front of it. That makes 6 payload bytes,
    // hence length 0x08.
    const ReplyCase cases[] = {
        {"stop", {0x53, 0x02, 0x00, 0x00, 0x55}, {0x53, 0x02, 0x00, 0x80, 0xD5}},
        {"reserved 4", Frame(CMD_RESERVED_4), {0x53, 0x02, 0x00, 0x84, 0xD9}},
        {"key press", Frame(CMD_KEY_PRESS, {0x21, 0x01}), {0x53, 0x02, 0x00, 0x93, 0xE8}},
        {"write menu item", Frame(CMD_WRITE_MENU_ITEM, {2, 3, 7}), {0x53, 0x02, 0x00, 0x9E, 0xF3}},
        {"read menu item", Frame(CMD_READ_MENU_ITEM, {2, 3}), {0x53, 0x03, 0x00, 0x8E, 0x07, 0xEB}},
        {"write parameter item",
         Frame(CMD_WRITE_SYSPARAM_ITEM, {2, 1, 10, 0, 0x34, 0x12}),
         {0x53, 0x02, 0x00, 0x9F, 0xF4}},
        {"read parameter item",
         Frame(CMD_READ_SYSPARAM_ITEM, {2, 1, 10, 0}),
         {0x53, 0x08, 0x00, 0x8F, 0x02, 0x01, 0x0A, 0x00, 0x34, 0x12, 0x3D}},
        {"write parameter block item",
         FixedEndFrame(CMD_WRITE_SYSPARAM_ITEM, {1, 3, 0, 0, 9, 8, 7}),
         {0x53, 0x02, 0x00, 0x9F, 0xF4}},
        {"read system parameters",
         Frame(CMD_READ_SYSPARAM),
         {0x53, 0x05, 0x00, 0x81, 0x10, 0x20, 0x30, 0x39}},
        {"write system parameters",
         Frame(CMD_WRITE_SYSPARAM, {1, 2, 3}),
         {0x53, 0x02, 0x00, 0x91, 0xE6}},
        {"read them back", Frame(CMD_READ_SYSPARAM), {0x53, 0x05, 0x00, 0x81, 1, 2, 3, 0xDF}},
        {"lock",
         {0x53, 0x04, 0x00, 0x12, 0x01, 0x01, 0x6B},
         {0x53, 0x04, 0x00, 0x92, 0x01, 0x01, 0xEB}},
        {"unlock", Lock(0), {0x53, 0x04, 0x00, 0x92, 0x01, 0x00, 0xEA}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ask(c.command), c.reply);
    }
    // Only the first payload byte of a key press is recorded.
    EXPECT_EQ(m_sim->KeysPressed(), Bytes{0x21});
}

TEST_F(SimulatedInstrumentTest, ReadsParameterAndMenuTables) {
    StartSim();
    // The payload is value width, value count, a byte offset with the low byte first, then the
    // values. This one puts four bytes at offsets 0 to 3.
    Ask(Frame(CMD_WRITE_SYSPARAM_ITEM, {4, 1, 0, 0, 0x78, 0x56, 0x34, 0x12}));
    // This lands on the last byte of the table. The 8-byte write at 126 then replaces it with 2,
    // so 0xAB must not show up in the final table.
    Ask(Frame(CMD_WRITE_SYSPARAM_ITEM, {1, 1, 127, 0, 0xAB}));
    // Bytes past the 128-byte table are dropped on writing and read as 0.
    Ask(Frame(CMD_WRITE_SYSPARAM_ITEM, {8, 1, 126, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The entry numbers fit first byte * 6 + second byte: 39 * 6 + 5 = 239 and 40 * 6 + 0 = 240,
    // in a table of 240 entries.
    Ask(Frame(CMD_WRITE_MENU_ITEM, {39, 5, 0x44}));    // entry 239, the last
    Ask(Frame(CMD_WRITE_MENU_ITEM, {40, 0, 0x55}));    // entry 240: outside, ignored
    Ask(Frame(CMD_WRITE_MENU_ITEM, {255, 255, 0x66})); // the no-entry menu: ignored

    const Bytes item = Ask(Frame(CMD_READ_SYSPARAM_ITEM, {4, 1, 126, 0}));
    // Four bytes are read from offset 126: 126 and 127 hold 1 and 2, while 128 and 129 lie outside
    // the table and come back as 0.
    EXPECT_EQ(Bytes(item.begin() + 4, item.end() - 1), Bytes({4, 1, 126, 0, 1, 2, 0, 0}));
    EXPECT_EQ(Ask(Frame(CMD_READ_MENU_ITEM, {40, 0})), Frame(RSP_MENU_ITEM, {0}));

    const Bytes params = Ask(Frame(CMD_READ_PARAMS));
    ASSERT_EQ(params.size(), 5u + 128 + 240);
    // Framing the received payload again and comparing checks the start byte, length, code and sum
    // in one step.
    EXPECT_EQ(params, Frame(RSP_PARAMS, Bytes(params.begin() + 4, params.end() - 1)));
    EXPECT_EQ(Bytes(params.begin() + 4, params.begin() + 8), Bytes({0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(params[4 + 126], 1);
    EXPECT_EQ(params[4 + 127], 2);
    EXPECT_EQ(params[4 + 128 + 239], 0x44);
    const int nonZero = static_cast<int>(std::count_if(params.begin() + 4, params.end() - 1,
                                                       [](unsigned char b) { return b != 0; }));
    // Four bytes at the start, two at offsets 126 and 127 and one menu entry make 7. A dropped
    // write that had landed anywhere in the two tables would normally raise this number.
    EXPECT_EQ(nonZero, 7);
}

TEST_F(SimulatedInstrumentTest, KeepsOnlyAWrittenBlockOfTheBlockLength) {
    SimOptions options;
    options.sysParamBlock = Bytes(300, 0x5A);
    StartSim(options);
    // One byte short of the block: the write is acknowledged and remembered as the last one
    // written, but the stored block stays as it was.
    const Bytes shortBlock(299, 0x01);
    EXPECT_EQ(Ask(Frame(CMD_WRITE_SYSPARAM, shortBlock)), Frame(RSP_ACK_WRITE_SYSPARAM));
    EXPECT_EQ(m_sim->LastSysParamWritten(), shortBlock);
    EXPECT_EQ(m_sim->SysParamBlock(), Bytes(300, 0x5A));

    Bytes block(300);
    // The values wrap after 255, so the block holds 0 to 255 and then 0 to 43. With 300 bytes the
    // frame length also needs its high byte.
    std::iota(block.begin(), block.end(), 0);
    EXPECT_EQ(Ask(Frame(CMD_WRITE_SYSPARAM, block)), Frame(RSP_ACK_WRITE_SYSPARAM));
    EXPECT_EQ(m_sim->LastSysParamWritten(), block);
    EXPECT_EQ(m_sim->SysParamBlock(), block);
    EXPECT_EQ(Ask(Frame(CMD_READ_SYSPARAM)), Frame(RSP_SYSPARAM, block));
}

TEST_F(SimulatedInstrumentTest, AWrittenBlockChangesWhatTheInstrumentSends) {
    StartSim();
    const SimParameterLayout& layout = m_sim->Layout();
    Bytes block = m_sim->SysParamBlock();
    // The edits below start from a block that encodes the default settings, so each later
    // difference comes from one of them.
    ASSERT_EQ(block, SimSettings().ToBlock(layout));
    // The layout finds the field by name and changes only this local copy; the simulator learns of
    // it when the block is sent.
    layout.Write(block, "ACQURIE-STORE-DEPTH", 2); // "40K"
    layout.Write(block, "CONTROL-DISP-MENU", 0);
    layout.Write(block, "VERT-CH1-VB", 8); // "1V": half the amplitude
    layout.Write(block, "VERT-CH2-VB", 6); // "200mV": five times, clamped
    layout.Write(block, "TRIG-STATE", 0);  // "STOP"
    EXPECT_EQ(Ask(Frame(CMD_WRITE_SYSPARAM, block)), Frame(RSP_ACK_WRITE_SYSPARAM));
    EXPECT_EQ(m_sim->SysParamBlock(), block);

    const SimSettings settings = m_sim->Settings();
    EXPECT_EQ(settings.depth, 40000);
    EXPECT_FALSE(settings.menuDisplay);
    EXPECT_EQ(settings.channels[0].voltsPerDiv, "1V");
    EXPECT_EQ(settings.runState, "STOP");
    EXPECT_EQ(m_sim->Generator(0).Shape().amplitude, 50);
    // The generator keeps the unclamped amplitude of 300. Clamping shows only in the samples,
    // which end at 127 and -128.
    EXPECT_EQ(m_sim->Generator(1).Shape().amplitude, 300);
    EXPECT_EQ(Ask(Lock(1)), Frame(RSP_LOCK, {1, 0})); // stopped: no new record

    for (const int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        Send(ReadWave(static_cast<unsigned char>(channel)));
        const Bytes samples = ChunkSamples(m_client.ReceiveSeries(RSP_WAVE, WAVE_END),
                                           static_cast<unsigned char>(channel));
        // The stopped lock above started no new record, so this is still record 0. Its length is
        // 38400, the 40000 depth times 0.96 with the menu hidden.
        ExpectRecord(samples, channel, 0, 38400);
        // The projection compares the bytes as signed values; compared unsigned, -1 (0xFF) would
        // count as the highest. minmax still returns the raw bytes, so they are cast again below.
        const auto [low, high] = std::ranges::minmax(
            samples, {}, [](unsigned char b) { return static_cast<signed char>(b); });
        EXPECT_EQ(static_cast<signed char>(high), channel == 0 ? 50 : 127);
        EXPECT_EQ(static_cast<signed char>(low), channel == 0 ? -50 : -128);
    }
}

TEST_F(SimulatedInstrumentTest, ABlockOfAnotherLengthLeavesTheSettings) {
    StartSim();
    const Bytes before = m_sim->SysParamBlock();
    Bytes longer = before;
    // The block carries a valid change of depth, but the extra byte makes its length wrong, so the
    // whole block is ignored although the write is acknowledged.
    m_sim->Layout().Write(longer, "ACQURIE-STORE-DEPTH", 4);
    longer.push_back(0);
    EXPECT_EQ(Ask(Frame(CMD_WRITE_SYSPARAM, longer)), Frame(RSP_ACK_WRITE_SYSPARAM));
    EXPECT_EQ(m_sim->SysParamBlock(), before);
    EXPECT_EQ(m_sim->Settings(), SimSettings());
}

TEST_F(SimulatedInstrumentTest, AnOwnBlockIsKeptButChangesNoSetting) {
    SimOptions options;
    const SimParameterLayout layout(options.model);
    SimSettings other;
    other.depth = 800000;
    // A block given in the options replaces the generated one but is not decoded. The settings
    // stay at their defaults even when the same block, of the right length, is written back: the
    // depth remains 4000 and not 800000.
    options.sysParamBlock = other.ToBlock(layout);
    StartSim(options);
    EXPECT_EQ(m_sim->Settings(), SimSettings());
    EXPECT_EQ(Ask(Frame(CMD_WRITE_SYSPARAM, options.sysParamBlock)), Frame(RSP_ACK_WRITE_SYSPARAM));
    EXPECT_EQ(m_sim->Settings().depth, 4000);
}

TEST_F(SimulatedInstrumentTest, RunningStateIsWrittenIntoTheBlock) {
    StartSim();
    const SimParameterLayout& layout = m_sim->Layout();
    Bytes block = m_sim->SysParamBlock();
    layout.Write(block, "DISPLAY-CONTRAST", 77); // a value the program wrote stays
    Ask(Frame(CMD_WRITE_SYSPARAM, block));
    // Updates the trigger field inside the stored block and leaves the other bytes alone, so the
    // contrast written before survives. Running again gives "Auto", stored as 3.
    m_sim->SetRunning(false);
    EXPECT_EQ(layout.Read(m_sim->SysParamBlock(), "TRIG-STATE"), 0); // "STOP"
    EXPECT_EQ(layout.Read(m_sim->SysParamBlock(), "DISPLAY-CONTRAST"), 77);
    m_sim->SetRunning(true);
    EXPECT_EQ(m_sim->Settings().runState, "Auto");
    EXPECT_EQ(layout.Read(m_sim->SysParamBlock(), "TRIG-STATE"), 3);
}

TEST_F(SimulatedInstrumentTest, ServesTheChosenModel) {
    for (const int model : {0, 2, 10, 12}) {
        SCOPED_TRACE(model);
        SimOptions options;
        options.model = model;
        options.channels[0].voltsPerDiv = "5V";
        StartSim(options);
        const SimParameterLayout layout(model);
        Send(ReadFile("/protocol.inf"));
        std::string text;
        for (const Bytes& frame : m_client.ReceiveSeries(RSP_FILE_DATA, SERIES_END)) {
            if (frame[4] == SERIES_CHUNK) {
                // File frames have no channel byte, so the text starts at index 5 and ends before
                // the sum.
                text.append(frame.begin() + 5, frame.end() - 1);
            }
        }
        EXPECT_EQ(text, layout.ProtocolText());
        const Bytes reply = Ask(Frame(CMD_READ_SYSPARAM));
        // Start byte, two length bytes, code and sum add 5 bytes to the block.
        ASSERT_EQ(reply.size(), static_cast<std::size_t>(layout.BlockBytes()) + 5);
        const Bytes block(reply.begin() + 4, reply.end() - 1);
        EXPECT_EQ(layout.Read(block, "CONTROL-TYPE"), model);
        EXPECT_EQ(layout.Read(block, "VERT-CH1-VB"), 10); // "5V"
        // Ends this model's simulator before the next pass replaces it.
        m_sim->Stop();
    }
}

struct LockCase {
    const char* name;
    RecordReady mode;
    bool running;
    unsigned char flag;
    unsigned char ready;
};

TEST_F(SimulatedInstrumentTest, LockReportsANewRecordByMode) {
    const LockCase cases[] = {
        {"running, lock", RecordReady::WhileRunning, true, 1, 1},
        {"running, unlock", RecordReady::WhileRunning, true, 0, 0},
        {"stopped, lock", RecordReady::WhileRunning, false, 1, 0},
        {"always, stopped, lock", RecordReady::Always, false, 1, 1},
        {"always, unlock", RecordReady::Always, true, 0, 1},
        {"never, running, lock", RecordReady::Never, true, 1, 0},
    };
    StartSim();
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim->SetRecordReady(c.mode);
        m_sim->SetRunning(c.running);
        const std::uint32_t before = m_sim->RecordNumber();
        // The ready value, 0 or 1, is also the expected step of the record number. The number
        // carries over from case to case, so it is compared with the value read just before. In
        // the Always mode even an unlock starts a new record.
        EXPECT_EQ(Ask(Lock(c.flag, 5)), Frame(RSP_LOCK, {5, c.ready}));
        EXPECT_EQ(m_sim->RecordNumber(), before + c.ready);
    }
}

struct LengthCase {
    int depth;
    bool menuDisplay;
    int samples;
};

TEST_F(SimulatedInstrumentTest, RecordLengthIsTheDisplayedPartOfTheDepth) {
    const LengthCase cases[] = {
        {4000, true, 3200},      {4000, false, 3840},     {20000, true, 16000},
        {20000, false, 19200},   {40000, true, 32000},    {40000, false, 38400},
        {400000, true, 320000},  {400000, false, 384000}, {800000, true, 640000},
        {800000, false, 768000},
    };
    // The record is 80 % of the depth with the menu shown and 96 % without it: 4000 gives 3200 or
    // 3840, and 800000 gives 640000 or 768000.
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << (c.menuDisplay ? " menu" : " no menu"));
        SimOptions options;
        options.depth = c.depth;
        options.menuDisplay = c.menuDisplay;
        EXPECT_EQ(CSimulatedInstrument::RecordLength(options), c.samples);
    }
}

TEST_F(SimulatedInstrumentTest, SendsOneRecordOfTheAskedChannel) {
    StartSim();
    Send(ReadWave(1));
    const std::vector<Bytes> record = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    ASSERT_EQ(record.size(), 3u);
    // The announcement carries the sample count in three bytes, low byte first: 3200 = 0x000C80 is
    // sent as 0x80 0x0C 0x00. The sum of the frame is 0x167, of which 0x67 is kept.
    EXPECT_EQ(record[0], Bytes({0x53, 0x06, 0x00, 0x82, 0x00, 0x80, 0x0C, 0x00, 0x67}));
    EXPECT_EQ(record[1].size(), 7u + 3200);
    EXPECT_EQ(record[2], Bytes({0x53, 0x03, 0x00, 0x82, 0x02, 0xDA}));
    ExpectRecord(ChunkSamples(record, 1), 1, 0, 3200);
}

TEST_F(SimulatedInstrumentTest, ShortFormSendsChannelOne) {
    StartSim();
    Send(Frame(CMD_READ_WAVE, {0x00}));
    // Without a channel in the request the record comes from channel index 0, and its chunks are
    // marked with 0.
    ExpectRecord(ChunkSamples(m_client.ReceiveSeries(RSP_WAVE, WAVE_END), 0), 0, 0, 3200);
}

TEST_F(SimulatedInstrumentTest, SplitsARecordIntoChunks) {
    SimOptions options;
    options.depth = 40000;
    options.menuDisplay = false;
    options.chunkSamples = 5000;
    StartSim(options);
    Send(ReadWave(0));
    const std::vector<Bytes> record = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    // Announcement, 7 full chunks and one of 3400 samples (38400 in all), end.
    ASSERT_EQ(record.size(), 10u);
    // 38400 = 0x009600, low byte first.
    EXPECT_EQ(record[0], Frame(RSP_WAVE, {WAVE_ANNOUNCE, 0x00, 0x96, 0x00}));
    for (std::size_t i = 1; i <= 7; ++i) {
        EXPECT_EQ(record[i].size(), 7u + 5000) << i;
    }
    EXPECT_EQ(record[8].size(), 7u + 3400);
    ExpectRecord(ChunkSamples(record, 0), 0, 0, 38400);
}

TEST_F(SimulatedInstrumentTest, EachReadyLockStartsTheNextRecord) {
    StartSim();
    for (std::uint32_t record = 1; record <= 3; ++record) {
        SCOPED_TRACE(record);
        // A fresh simulator is at record 0, so the first ready lock leads to record 1. Reading a
        // channel does not advance the number, which lets both channels be fetched from the same
        // record in either order.
        EXPECT_EQ(Ask(Lock(1)), Frame(RSP_LOCK, {1, 1}));
        EXPECT_EQ(m_sim->RecordNumber(), record);
        // Both channels of one record, then the unlock that reports nothing new.
        for (unsigned char channel : {1, 0}) {
            Send(ReadWave(channel));
            ExpectRecord(ChunkSamples(m_client.ReceiveSeries(RSP_WAVE, WAVE_END), channel), channel,
                         record, 3200);
        }
        EXPECT_EQ(Ask(Lock(0)), Frame(RSP_LOCK, {1, 0}));
    }
}

TEST_F(SimulatedInstrumentTest, SendsTheLargestRecordWithoutLoss) {
    SimOptions options;
    options.depth = 800000;
    StartSim(options);
    Send(ReadWave(0));
    const std::vector<Bytes> record = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    ASSERT_EQ(record.size(), 22u); // announcement, 20 chunks of 32000, end
    // 640000 = 0x09C400, low byte first, split into 20 * 32000 samples.
    EXPECT_EQ(record[0], Frame(RSP_WAVE, {WAVE_ANNOUNCE, 0x00, 0xC4, 0x09}));
    ExpectRecord(ChunkSamples(record, 0), 0, 0, 640000);
}

TEST_F(SimulatedInstrumentTest, PausesBetweenBurstsOfFrames) {
    SimOptions options;
    options.chunkSamples = 800; // 4 chunks of a 3200-sample record
    options.pacingBytes = 1;    // a pause before every frame but the first
    options.pacingPauseMs = 20;
    StartSim(options);
    const auto start = Clock::now();
    Send(ReadWave(0));
    const std::vector<Bytes> record = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    EXPECT_EQ(record.size(), 6u);
    // Announcement, four chunks and the end make 6 frames with 5 pauses between them, at least 100
    // ms. Only a lower limit is checked, because a busy machine can only make it longer.
    EXPECT_GE(Clock::now() - start, 5 * 20ms);
}

struct FileCase {
    const char* name;
    std::string file;
    std::vector<std::string> chunks;
};

TEST_F(SimulatedInstrumentTest, SendsFilesInChunksWithTheirSum) {
    SimOptions options;
    // Ten characters in chunks of 4 make chunks of 4, 4 and 2, so the last one is short.
    options.protocolText = "abcdefghij";
    options.keyProtocolText = "KEY";
    options.fileChunkBytes = 4;
    StartSim(options);
    const FileCase cases[] = {
        {"parameter table", "/protocol.inf", {"abcd", "efgh", "ij"}},
        {"key table", "/keyprotocol.inf", {"KEY"}},
        {"unknown file", "/other.inf", {}},
        {"no name", "", {}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Send(ReadFile(c.file));
        const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_FILE_DATA, SERIES_END);
        // A file the simulator does not know yields only the end frame, with a sum of 0.
        ASSERT_EQ(frames.size(), c.chunks.size() + 1);
        unsigned sum = 0;
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            Bytes payload{SERIES_CHUNK};
            payload.insert(payload.end(), c.chunks[i].begin(), c.chunks[i].end());
            EXPECT_EQ(frames[i], Frame(RSP_FILE_DATA, payload));
            // The sum runs on over all chunks of the file and covers the text alone, not the frame
            // bytes. The cast keeps characters above 127 from being added as negative numbers
            // where char is signed. "KEY" gives 75 + 69 + 89 = 233 = 0xE9.
            sum = std::accumulate(
                c.chunks[i].begin(), c.chunks[i].end(), sum,
                [](unsigned s, char ch) { return s + static_cast<unsigned char>(ch); });
        }
        EXPECT_EQ(frames.back(),
                  Frame(RSP_FILE_DATA, {SERIES_END, static_cast<unsigned char>(sum & 0xFF)}));
    }
}

TEST_F(SimulatedInstrumentTest, DefaultTextsAreTheModelsAndEndWithTheirSum) {
    StartSim();
    const SimParameterLayout layout(SimOptions().model);
    // The pairs deduce const char* for the file names, so both have the same type although the
    // literals differ in length.
    for (const auto& [file, text] : {std::pair{"/protocol.inf", layout.ProtocolText()},
                                     std::pair{"/keyprotocol.inf", layout.KeyProtocolText()}}) {
        SCOPED_TRACE(file);
        Send(ReadFile(file));
        const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_FILE_DATA, SERIES_END);
        std::string received;
        // Written as i + 1 < size so that an empty series does not wrap around, as size - 1 would.
        for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
            received.append(frames[i].begin() + 5, frames[i].end() - 1);
        }
        EXPECT_EQ(received, text);
        const Bytes textBytes(text.begin(), text.end());
        EXPECT_EQ(frames.back(), Frame(RSP_FILE_DATA, {SERIES_END, Sum(textBytes)}));
    }
}

TEST_F(SimulatedInstrumentTest, SendsTheWholeScreenImage) {
    SimOptions options;
    // With this option the image is the numbered block pattern, which ScreenPixel can compute for
    // every position.
    options.numberedScreen = true;
    StartSim(options);
    Send(Frame(CMD_READ_SCREEN));
    const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_SCREEN, SERIES_END);
    ASSERT_EQ(frames.size(), 11u); // 10 chunks of 30720 pixels, end
    Bytes image;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        EXPECT_EQ(frames[i][4], SERIES_CHUNK);
        EXPECT_EQ(frames[i].back(), Sum(Bytes(frames[i].begin(), frames[i].end() - 1)));
        image.insert(image.end(), frames[i].begin() + 5, frames[i].end() - 1);
    }
    EXPECT_EQ(frames.back(), Frame(RSP_SCREEN, {SERIES_END}));
    ASSERT_EQ(image.size(), CSimulatedInstrument::kScreenBytes);
    for (std::size_t i = 0; i < image.size(); ++i) {
        ASSERT_EQ(image[i], CSimulatedInstrument::ScreenPixel(i)) << i;
    }
}

TEST_F(SimulatedInstrumentTest, ScreenPatternNumbersItsBlocks) {
    EXPECT_EQ(CSimulatedInstrument::ScreenPixel(0), 0);
    EXPECT_EQ(CSimulatedInstrument::ScreenPixel(39), 0);
    EXPECT_EQ(CSimulatedInstrument::ScreenPixel(40), 1);
    // Blocks are 40 by 40 pixels, 16 to a row of 640. Forty lines down starts the second row of
    // blocks with number 16; twelve such rows end at 12 * 16 - 1 = 191.
    EXPECT_EQ(CSimulatedInstrument::ScreenPixel(40 * 640), 16);
    EXPECT_EQ(CSimulatedInstrument::ScreenPixel(CSimulatedInstrument::kScreenBytes - 1), 191);
}

TEST_F(SimulatedInstrumentTest, KeyPressesWorkTheSettingsTheBlockAndTheScreen) {
    StartSim();
    const SimParameterLayout& layout = m_sim->Layout();
    // Taken before any key press, for the comparison at the end.
    const Bytes before = m_sim->ScreenImage();
    // "CT-RS-KEY" is at 22 and "VT-CH1-VBADD-KEY" at 46 in the default key table.
    EXPECT_EQ(Ask(Frame(CMD_KEY_PRESS, {22, 0x01})), Frame(RSP_ACK_KEY));
    EXPECT_EQ(Ask(Frame(CMD_KEY_PRESS, {46, 0x01})), Frame(RSP_ACK_KEY));
    const SimSettings settings = m_sim->Settings();
    EXPECT_EQ(settings.runState, "STOP");
    EXPECT_EQ(settings.channels[0].voltsPerDiv, "1V");
    EXPECT_EQ(m_sim->Menu(), SimMenu::CH1);
    // Decoding the stored block on top of default settings must give the current settings, so a
    // key press has to change the block and the settings together.
    EXPECT_EQ(SimSettings{}.WithBlock(layout, m_sim->SysParamBlock()), settings);
    EXPECT_NE(m_sim->ScreenImage(), before);
}

TEST_F(SimulatedInstrumentTest, CommandsWithoutReplyAreCounted) {
    StartSim();
    Send(Frame(CMD_RESERVED_33));
    // This frame starts with 0x43 and ends with the fixed byte 0x66; a sum would be 0xC4.
    Send({0x43, 0x02, 0x00, 0x7F, 0x66});
    Send(Frame(CMD_KEY_PRESS, {0x05, 0x01}));
    Send(Frame(CMD_KEY_PRESS, {0x17, 0x01}));
    // Both replies belong to the key presses. As commands are handled in order, the two silent
    // ones sent earlier have been dealt with by then, and their counters can be read.
    EXPECT_EQ(m_client.Receive(), Frame(RSP_ACK_KEY));
    EXPECT_EQ(m_client.Receive(), Frame(RSP_ACK_KEY));
    EXPECT_EQ(m_sim->CommandCount(CMD_RESERVED_33), 1);
    EXPECT_EQ(m_sim->CommandCount(CMD_C_FRAME), 1);
    EXPECT_EQ(m_sim->CommandCount(CMD_KEY_PRESS), 2);
    EXPECT_EQ(m_sim->CommandCount(CMD_STOP), 0);
    EXPECT_EQ(m_sim->KeysPressed(), Bytes({0x05, 0x17}));
    EXPECT_EQ(m_sim->RejectedCount(), 0);
}

TEST_F(SimulatedInstrumentTest, BadFramesGetNoReply) {
    Bytes badSum = Frame(CMD_STOP);
    // One flipped bit makes the check byte wrong while the rest of the frame stays valid.
    badSum.back() ^= 0x01;
    Bytes trailing = Frame(CMD_STOP);
    trailing.push_back(0x00);
    Bytes fileWithSum = ReadFile("/protocol.inf");
    // The sum is correct for the frame, yet a file request must end with 0x66.
    fileWithSum.back() = Sum(Bytes(fileWithSum.begin(), fileWithSum.end() - 1));
    // Each entry breaks one rule and keeps the rest plausible: the first has the right sum for its
    // wrong start byte (0x54 + 0x02 = 0x56), and the third has the right sum for a length one byte
    // too large.
    const Bytes bad[] = {
        {0x54, 0x02, 0x00, 0x00, 0x56},                  // start byte
        badSum,                                          // check byte
        {0x53, 0x03, 0x00, 0x00, 0x56},                  // length beyond the datagram
        trailing,                                        // bytes after the frame
        {0x53, 0x02, 0x00, 0x00},                        // too short
        fileWithSum,                                     // file request without 0x66
        ReadWave(2),                                     // no such channel
        Frame(CMD_READ_WAVE, {0x02, 0x00}),              // no such form
        Frame(0x05),                                     // no such command
        Frame(CMD_LOCK, {0x01}),                         // payload too short
        Frame(CMD_READ_SYSPARAM_ITEM, {3, 1, 0, 0}),     // width 3
        Frame(CMD_WRITE_SYSPARAM_ITEM, {2, 1, 0, 0, 9}), // value shorter than its width
        FixedEndFrame(CMD_WRITE_SYSPARAM_ITEM, {1, 4, 0, 0, 9, 8, 7}), // count mismatch
        {0x43, 0x02, 0x00, 0x7F, 0x67},                                // C frame with another end
        {0x43, 0x02, 0x00, 0x00, 0x66}, // C start byte on another code
    };
    StartSim();
    for (const Bytes& datagram : bad) {
        Send(datagram);
    }
    ExpectNextIsMarkerReply();
    // The marker's reply has arrived, so every bad frame has been handled. Each counts as one
    // rejection, and the ones with the stop code are not counted as commands.
    EXPECT_EQ(m_sim->RejectedCount(), static_cast<int>(std::size(bad)));
    EXPECT_EQ(m_sim->CommandCount(CMD_STOP), 0);
}

TEST_F(SimulatedInstrumentTest, IgnoresOtherSourceAddresses) {
    UdpClient stranger(kOtherLoopback);
    if (!stranger.Bound()) {
        GTEST_SKIP() << "no second loopback address";
    }
    StartSim();
    stranger.Send(m_sim->Port(), Frame(CMD_STOP));
    // Once the marker is answered the foreign command has been handled, so the short wait below is
    // enough to notice a stray reply.
    ExpectNextIsMarkerReply();
    EXPECT_FALSE(stranger.Receive(50ms).has_value());
    EXPECT_EQ(m_sim->RejectedCount(), 1);
    EXPECT_EQ(m_sim->CommandCount(CMD_STOP), 0);
}

struct FrameFaultCase {
    const char* name;
    SimFault fault;
    Bytes command;
    Bytes reply;
};

TEST_F(SimulatedInstrumentTest, FrameFaultsChangeTheNextReplies) {
    // Truncation drops the last byte. Corruption inverts the last payload byte (0x01 to 0xFE), or
    // the code when there is no payload (0x80 to 0x7F), and leaves the original sum in place. A
    // bad checksum turns 0xD5 into 0xD6.
    const FrameFaultCase cases[] = {
        {"truncated", SimFault::TruncateFrame, Frame(CMD_STOP), {0x53, 0x02, 0x00, 0x80}},
        {"corrupt, no payload",
         SimFault::CorruptFrame,
         Frame(CMD_STOP),
         {0x53, 0x02, 0x00, 0x7F, 0xD5}},
        {"corrupt payload",
         SimFault::CorruptFrame,
         Lock(1),
         {0x53, 0x04, 0x00, 0x92, 0x01, 0xFE, 0xEB}},
        {"bad checksum", SimFault::BadChecksum, Frame(CMD_STOP), {0x53, 0x02, 0x00, 0x80, 0xD6}},
    };
    StartSim();
    for (const FrameFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each command here is answered with one frame, so a count of 2 covers exactly two replies
        // and the third is normal again.
        m_sim->InjectFault(c.fault, 2);
        EXPECT_EQ(Ask(c.command), c.reply);
        EXPECT_EQ(Ask(c.command), c.reply);
        EXPECT_NE(Ask(c.command), c.reply); // the count has run out
    }
}

TEST_F(SimulatedInstrumentTest, DroppedFramesAreNotSent) {
    StartSim();
    m_sim->InjectFault(SimFault::DropFrame, 2);
    Send(Frame(CMD_STOP));
    Send(Frame(CMD_STOP));
    ExpectNextIsMarkerReply();
    // The fault affects only the sending; the commands are still carried out and counted.
    EXPECT_EQ(m_sim->CommandCount(CMD_STOP), 2);
}

TEST_F(SimulatedInstrumentTest, FaultsLastUntilClearedWhenAskedTo) {
    StartSim();
    m_sim->InjectFault(SimFault::BadChecksum, CSimulatedInstrument::kUntilCleared);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Ask(Frame(CMD_STOP)), Bytes({0x53, 0x02, 0x00, 0x80, 0xD6})) << i;
    }
    m_sim->ClearFault(SimFault::BadChecksum);
    EXPECT_EQ(Ask(Frame(CMD_STOP)), Frame(RSP_ACK_STOP));

    m_sim->InjectFault(SimFault::TruncateFrame, CSimulatedInstrument::kUntilCleared);
    // Both kinds are pending here, one without limit and one with a count left; ClearFaults has to
    // remove both.
    m_sim->InjectFault(SimFault::BadChecksum, 3);
    m_sim->ClearFaults();
    EXPECT_EQ(Ask(Frame(CMD_STOP)), Frame(RSP_ACK_STOP));
}

TEST_F(SimulatedInstrumentTest, SilenceAnswersNothingUntilCleared) {
    StartSim();
    m_sim->InjectFault(SimFault::Silence, CSimulatedInstrument::kUntilCleared);
    Send(Frame(CMD_STOP));
    Send(ReadWave(0));
    Send(Frame(CMD_READ_SCREEN));
    // Needed before the fault is cleared: commands still waiting in the simulator's socket would
    // otherwise be answered. The marker cannot serve here, as silence would swallow its reply, so
    // a counted command without an answer is used.
    WaitUntilHandled();
    m_sim->ClearFault(SimFault::Silence);
    ExpectNextIsMarkerReply();
    EXPECT_EQ(m_sim->CommandCount(CMD_READ_WAVE), 1);

    // With a count of 1 a single command goes unanswered, and the marker after it gets its reply.
    m_sim->InjectFault(SimFault::Silence, 1);
    Send(Frame(CMD_STOP));
    ExpectNextIsMarkerReply();
}

TEST_F(SimulatedInstrumentTest, AbortFollowsTheFirstFrameOfAnAnswer) {
    StartSim();
    const Bytes abort{0x53, 0x02, 0x00, 0x85, 0xDA};
    // The count refers to answers, not frames: one abort follows the lock reply and one goes into
    // the wave series. The stop command after them is answered normally.
    m_sim->InjectFault(SimFault::Abort, 2);
    EXPECT_EQ(Ask(Lock(1)), Frame(RSP_LOCK, {1, 1}));
    EXPECT_EQ(m_client.Receive(), abort);

    Send(ReadWave(0));
    const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    // Announcement, abort, chunk and end: the series goes on after the abort instead of breaking
    // off.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0][4], WAVE_ANNOUNCE);
    EXPECT_EQ(frames[1], abort);
    EXPECT_EQ(frames[2][4], WAVE_CHUNK);

    EXPECT_EQ(Ask(Frame(CMD_STOP)), Frame(RSP_ACK_STOP));
    ExpectNextIsMarkerReply();
}

TEST_F(SimulatedInstrumentTest, UnannouncedRecordHasNoAnnouncement) {
    StartSim();
    // Without a count the fault lasts for one record; the second read has its announcement back.
    m_sim->InjectFault(SimFault::UnannouncedRecord);
    Send(ReadWave(0));
    const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][4], WAVE_CHUNK);
    ExpectRecord(ChunkSamples(frames, 0), 0, 0, 3200);

    Send(ReadWave(0));
    EXPECT_EQ(m_client.ReceiveSeries(RSP_WAVE, WAVE_END).size(), 3u);
}

TEST_F(SimulatedInstrumentTest, OverlongRecordExceedsTheStoreDepth) {
    SimOptions options;
    options.chunkSamples = 2000;
    StartSim(options);
    m_sim->InjectFault(SimFault::OverlongRecord);
    Send(ReadWave(1));
    const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    // 5000 = 0x001388, low byte first, which is above the default depth of 4000. The samples past
    // the usual 3200 still follow the generator.
    EXPECT_EQ(frames[0], Frame(RSP_WAVE, {WAVE_ANNOUNCE, 0x88, 0x13, 0x00})); // 5000
    ExpectRecord(ChunkSamples(frames, 1), 1, 0, 5000);
}

TEST_F(SimulatedInstrumentTest, FrameFaultsCountTheFramesOfASeries) {
    StartSim();
    m_sim->InjectFault(SimFault::TruncateFrame, 1);
    Send(ReadWave(0));
    const std::vector<Bytes> frames = m_client.ReceiveSeries(RSP_WAVE, WAVE_END);
    ASSERT_EQ(frames.size(), 3u);
    // The announcement uses up the count and lacks only its sum, 0x67; the chunk after it arrives
    // whole.
    EXPECT_EQ(frames[0], Bytes({0x53, 0x06, 0x00, 0x82, 0x00, 0x80, 0x0C, 0x00}));
    EXPECT_EQ(frames[1].size(), 7u + 3200);
}

TEST_F(SimulatedInstrumentTest, StopJoinsPromptlyEvenInAPause) {
    SimOptions options;
    options.pacingBytes = 1;
    options.pacingPauseMs = 10000;
    StartSim(options);
    Send(ReadWave(0));
    ASSERT_TRUE(m_client.Receive().has_value()); // the announcement; a long pause follows
    // The clock starts after the announcement has arrived, when the 10 s pause lies ahead, so a
    // Stop that slept through it would exceed the limit. Nothing may be sent once Stop has
    // returned.
    const auto start = Clock::now();
    m_sim->Stop();
    EXPECT_LT(Clock::now() - start, 5s); // far below the pause, also on a busy machine
    EXPECT_FALSE(m_client.Receive(20ms).has_value());
}

TEST_F(SimulatedInstrumentTest, StartRefusesBadOptionsAndATakenPort) {
    StartSim();
    SimOptions taken;
    taken.port = m_sim->Port();
    CSimulatedInstrument second(taken);
    EXPECT_FALSE(second.Start());
    EXPECT_NE(second.Error().find("cannot bind"), std::string::npos) << second.Error();

    // A simulator that is already running refuses a second Start and gives a reason.
    EXPECT_FALSE(m_sim->Start());
    EXPECT_FALSE(m_sim->Error().empty());

    struct BadOption {
        const char* name;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own change to otherwise default options.
        void (*spoil)(SimOptions&);
    };
    const BadOption bad[] = {
        {"depth 0", [](SimOptions& o) { o.depth = 0; }},
        {"depth no store depth", [](SimOptions& o) { o.depth = 5000; }},
        {"chunk 0", [](SimOptions& o) { o.chunkSamples = 0; }},
        {"chunk beyond a datagram", [](SimOptions& o) { o.chunkSamples = 65501; }},
        {"file chunk 0", [](SimOptions& o) { o.fileChunkBytes = 0; }},
        {"screen chunk beyond a datagram", [](SimOptions& o) { o.screenChunkBytes = 65502; }},
        {"block beyond a datagram", [](SimOptions& o) { o.sysParamBlock.resize(65503); }},
        {"no pacing bytes", [](SimOptions& o) { o.pacingBytes = 0; }},
        {"model 13", [](SimOptions& o) { o.model = 13; }},
        {"model -1", [](SimOptions& o) { o.model = -1; }},
        {"no such volts/div", [](SimOptions& o) { o.channels[0].voltsPerDiv = "7V"; }},
    };
    for (const BadOption& b : bad) {
        SCOPED_TRACE(b.name);
        SimOptions options;
        b.spoil(options);
        // Refused options are reported twice: by the static check, which needs no simulator, and
        // by Start.
        EXPECT_FALSE(CSimulatedInstrument::CheckOptions(options).empty());
        CSimulatedInstrument sim(options);
        EXPECT_FALSE(sim.Start());
    }
    // The limits follow from the largest UDP payload over IPv4, 65507 bytes, less what each frame
    // adds: 65500 samples + 7, 65501 file bytes + 6 and a block of 65502 + 5 fill it exactly. One
    // byte more is refused above.
    SimOptions largest;
    largest.chunkSamples = 65500;
    largest.fileChunkBytes = 65501;
    largest.sysParamBlock.resize(65502);
    EXPECT_EQ(CSimulatedInstrument::CheckOptions(largest), "");
}

} // namespace
