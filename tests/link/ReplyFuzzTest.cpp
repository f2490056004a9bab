// Hostile input for the reply handling: random and mutated frames of every reply code,
// with and without a valid sum, from a fixed seed. Nothing may be written outside the
// shared buffers; the sanitizer build reports any stray access.
#include "link/CReplyHandler.h"

#include "link/CInstrumentLink.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// ExpectBuffersIntact reads the spare bytes behind this depth, so a new value has to leave a
// partly filled last page or that check has nothing to look at.
constexpr int kDepth = 20000;            // 5 pages per channel run: 480 spare bytes in the last
constexpr int kSysParamLen = 700;        // bytes of the mirrored parameter block
constexpr std::size_t kCanaryBytes = 64; // guard bytes after the parameter block
constexpr unsigned char kCanary = 0xCD;
constexpr int kRounds = 30000;

// Transfer picks from this table in 95 of 100 draws and otherwise takes any byte as the code, so
// codes outside the table turn up as well.
const int kReplyCodes[] = {
    RSP_ACK_STOP,
    RSP_SYSPARAM,
    RSP_WAVE,
    RSP_PARAMS,
    RSP_ACK_4,
    RSP_ABORT,
    RSP_MENU_ITEM,
    RSP_SYSPARAM_ITEM,
    RSP_FILE_DATA,
    RSP_ACK_WRITE_SYSPARAM,
    RSP_LOCK,
    RSP_ACK_KEY,
    RSP_ACK_WRITE_MENU_ITEM,
    RSP_ACK_WRITE_SYSPARAM_ITEM,
    RSP_SCREEN,
    0x86,
};

// Makes the transfers from a single random engine. Each draw advances that engine, so adding,
// dropping or reordering one changes every later frame of the run. A seed repeats a run on the
// same standard library; another library may map the same engine output to other numbers in
// uniform_int_distribution.
class FrameFuzzer {
public:
    explicit FrameFuzzer(unsigned seed) : m_random(seed) {}

    // Gives 0 to bound - 1. The bound must be at least 1, because a distribution whose upper end
    // lies below its lower end is undefined; callers therefore check for empty data first.
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool Chance(int percent) { return Below(100) < percent; }
    unsigned char Byte() { return static_cast<unsigned char>(Below(256)); }

    // Four bytes from each draw: long chunks are cheap to make.
    Bytes RandomBytes(std::size_t count) {
        Bytes bytes(count);
        // Steps by draw, not by byte. A count of 6 takes two draws: the first fills bytes 0 to 3,
        // the second bytes 4 and 5, and the test on i + k drops its other two bytes.
        for (std::size_t i = 0; i < count; i += 4) {
            const std::uint32_t draw = m_random();
            for (std::size_t k = 0; k < 4 && i + k < count; ++k) {
                bytes[i + k] = static_cast<unsigned char>(draw >> (8 * k));
            }
        }
        return bytes;
    }

    // A length of payload data: mostly short, sometimes up to what one frame carries.
    std::size_t DataLength() {
        // Four in 100 lengths come from the full range below the datagram limit. The rest split
        // evenly between 0 to 15 and 0 to 1999 bytes, so an empty data part is a normal outcome.
        if (Chance(4)) {
            return static_cast<std::size_t>(Below(kMaxDatagramFrameBytes - 12));
        }
        return static_cast<std::size_t>(Below(Chance(50) ? 16 : 2000));
    }

    // A well-formed payload of the reply code, as the instrument would send it.
    Bytes Payload(int code) {
        switch (code) {
        case RSP_SYSPARAM:
            // Gives 699, 700 or 701 bytes: one short of the parameter block, exact, or one too
            // many. The last would spill into the first guard byte if it were copied whole.
            return RandomBytes(static_cast<std::size_t>(kSysParamLen + Below(3) - 1));
        case RSP_WAVE:
            return WavePayload();
        case RSP_PARAMS:
            // Either the two areas together or one byte less, so the last byte of the second area
            // is missing in about half of these replies.
            return RandomBytes(kSysParamAreaBytes + kMenuParamAreaBytes + Below(2) - 1);
        case RSP_MENU_ITEM:
            return {Byte()};
        case RSP_SYSPARAM_ITEM:
            return ItemPayload();
        case RSP_FILE_DATA:
            return SeriesPayload(Chance(80) ? SERIES_CHUNK : SERIES_END, true);
        case RSP_LOCK:
            return {1, static_cast<unsigned char>(Below(3))};
        case RSP_SCREEN:
            return SeriesPayload(Chance(85) ? SERIES_CHUNK : SERIES_END, false);
        default:
            return RandomBytes(static_cast<std::size_t>(Below(4)));
        }
    }

    // Changes the fields that decide where bytes go.
    void Mutate(Bytes& payload) {
        // Values 0 to 4 each pick one change and 5 and 6 fall to the default, so about two
        // payloads in seven stay as Payload built them.
        switch (Below(7)) {
        case 0: // length
            // Growing a payload pads it with zeros, while shrinking can cut into the leading
            // fields or leave nothing at all.
            payload.resize(Chance(50) ? static_cast<std::size_t>(Below(10)) : DataLength());
            break;
        case 1: // sub-code or width
            if (!payload.empty()) {
                payload[0] = Chance(50) ? static_cast<unsigned char>(Below(10)) : Byte();
            }
            break;
        case 2: // channel byte or address low byte
            if (payload.size() > 2) {
                // Edge values around the channel numbers and the sign bit, plus one random byte.
                // That Byte() is drawn even when another choice wins.
                const unsigned char choices[] = {0, 1, 2, 0x7F, 0x80, 0xFF, Byte()};
                payload[Chance(50) ? 1 : 2] = choices[Below(7)];
            }
            break;
        case 3: // announced length, address or count bytes
            // Starts at 1 to keep the sub-code, so the payload still reaches the branch it was
            // built for with bytes 1 to 3 altered. The 0xFF share favours very large numbers.
            for (std::size_t i = 1; i < std::min<std::size_t>(payload.size(), 4); ++i) {
                payload[i] = Chance(30) ? 0xFF : Byte();
            }
            break;
        case 4: // a few bytes anywhere
            for (int i = 0; i < 4 && !payload.empty(); ++i) {
                payload[static_cast<std::size_t>(Below(static_cast<int>(payload.size())))] = Byte();
            }
            break;
        default: // nothing: the well-formed reply
            break;
        }
    }

    // A transfer: a frame with a valid sum, a damaged one, or noise.
    Bytes Transfer() {
        const int code = Chance(95) ? kReplyCodes[Below(std::size(kReplyCodes))] : Byte();
        Bytes payload = Payload(code);
        Mutate(payload);
        // Holds the payload five bytes under the datagram limit, to leave room for what a frame
        // adds around it.
        payload.resize(std::min<std::size_t>(payload.size(), kMaxDatagramFrameBytes - 5));
        Bytes frame = BuildReplyFrame(code, payload);
        // Half of the transfers, values 5 to 9, go out as built with a valid sum. Without that
        // share most frames could be turned away early and the copying code would see little of
        // the mutated payloads.
        switch (Below(10)) {
        case 0: // damaged anywhere
            // Flips exactly one bit, which may sit in the code, the length field, the payload or
            // the sum itself.
            frame[static_cast<std::size_t>(Below(static_cast<int>(frame.size())))] ^= 1 << Below(8);
            break;
        case 1: // cut short
            // The new size runs from 0 to one less than before, so at least one byte is lost and
            // the transfer may be empty.
            frame.resize(static_cast<std::size_t>(Below(static_cast<int>(frame.size()))));
            break;
        case 2: // another length field, summed again when it still fits
            ResizeLengthField(frame);
            break;
        case 3: // trailing bytes
            Append(frame, RandomBytes(static_cast<std::size_t>(Below(40))));
            break;
        case 4: // noise
            frame = RandomBytes(static_cast<std::size_t>(Below(12)));
            break;
        default:
            break;
        }
        return frame;
    }

private:
    static void Append(Bytes& to, const Bytes& from) {
        to.insert(to.end(), from.begin(), from.end());
    }

    Bytes WavePayload() {
        // The fallback Below(5) can also give the chunk or announce code, so chunks are somewhat
        // more frequent than 70 in 100. Sub-codes other than these two travel as a single byte.
        const int subCode = Chance(70) ? WAVE_CHUNK : Below(5);
        Bytes payload = {static_cast<unsigned char>(subCode)};
        if (subCode == WAVE_ANNOUNCE) {
            // Half of the announced lengths reach up to 20099, just past kDepth, and the rest are
            // the largest 24-bit number. The low byte goes first: 20099 is 0x4E83 and is stored as
            // 0x83, 0x4E, 0x00.
            const std::uint32_t length =
                Chance(50) ? static_cast<std::uint32_t>(Below(kDepth + 100)) : 0xFFFFFFu;
            payload.insert(payload.end(), {static_cast<unsigned char>(length & 0xFF),
                                           static_cast<unsigned char>((length >> 8) & 0xFF),
                                           static_cast<unsigned char>((length >> 16) & 0xFF)});
        } else if (subCode == WAVE_CHUNK) {
            payload.push_back(static_cast<unsigned char>(Chance(90) ? Below(2) : Byte()));
            Append(payload, RandomBytes(DataLength()));
        }
        return payload;
    }

    Bytes ItemPayload() {
        const unsigned char widths[] = {1, 2, 4, 8};
        const unsigned char width = widths[Below(4)];
        // The cast keeps the low eight bits of the drawn address and the byte after it is 0, so
        // built addresses stay within 0 to 255. Larger ones come from Mutate.
        Bytes payload = {width, 1, static_cast<unsigned char>(Below(kSysParamAreaBytes)), 0};
        Append(payload, RandomBytes(width));
        return payload;
    }

    Bytes SeriesPayload(int subCode, bool text) {
        Bytes payload = {static_cast<unsigned char>(subCode)};
        if (subCode == SERIES_CHUNK) {
            Bytes data = RandomBytes(DataLength());
            if (text) {
                // Chance is drawn once per chunk. In nine chunks of ten no zero is left, so the
                // text has no terminator of its own; in the others the zeros stay and end the text
                // early.
                std::replace(data.begin(), data.end(), static_cast<unsigned char>(0),
                             static_cast<unsigned char>(Chance(90) ? 'a' : 0));
            }
            Append(payload, data);
        } else if (text) {
            payload.push_back(Byte());
        }
        return payload;
    }

    void ResizeLengthField(Bytes& frame) {
        if (frame.size() < 3) {
            return;
        }
        // Half of the lengths are 0 to 7 and the rest span all 16 bits, so the field usually
        // disagrees with the bytes that follow it.
        const std::size_t length = static_cast<std::size_t>(Below(Chance(50) ? 8 : 0x10000));
        frame[1] = static_cast<unsigned char>(length & 0xFF);
        frame[2] = static_cast<unsigned char>(length >> 8);
        // The length field doesn't count the three bytes up to its own end. A length of 5 gives a
        // size of 8: the sum goes into byte 7 and covers bytes 0 to 6.
        const std::size_t size = length + 3;
        // A length of 0 leaves no room for a sum, and a size beyond the frame has no byte to hold
        // it. Both keep their old bytes.
        if (size >= 4 && size <= frame.size()) {
            frame[size - 1] = FrameSum(std::span<const unsigned char>(frame).first(size - 1));
        }
    }

    std::mt19937 m_random;
};

// Gives the link real shared buffers with a known layout, so that each frame can be followed by a
// check of the bytes just behind them.
class ReplyFuzzTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ObligateMemSpace(), 1);
        ASSERT_EQ(MallocWaveDataBuf(kDepth, 1, 0.8f), 1);
        // Rounds kDepth up to whole pages. With pages of 4096 bytes, 24095 / 4096 gives 5, so a
        // run is 20480 bytes long.
        m_runBytes = static_cast<std::size_t>(kDepth + kMemoryPageBytes - 1) / kMemoryPageBytes *
                     kMemoryPageBytes;
        // The vector is longer than the length told to the link, so an overrun lands in the guard
        // bytes. It must not be resized later, because g_pSysParamBuffer points into it.
        m_block.assign(kSysParamLen + kCanaryBytes, kCanary);
        g_pSysParamBuffer = m_block.data();
        g_SysParamLen = kSysParamLen;
        g_hLeftWnd = FakeHandle(1);
        g_hVtBoardWnd = FakeHandle(2);
        g_hMainWnd = FakeHandle(3);
        std::memset(ADBufferConfig, 0, sizeof(ADBufferConfig));
        std::memset(ADBufferUI, 0, sizeof(ADBufferUI));
        m_link.Replies().Reset();
    }

    void TearDown() override {
        FreeMemSpace();
        // The block belongs to this fixture and dies with it, so the shared pointer must stop
        // pointing there.
        g_pSysParamBuffer = m_savedBlock;
        g_SysParamLen = m_savedLength;
        g_hLeftWnd = nullptr;
        g_hVtBoardWnd = nullptr;
        g_hMainWnd = nullptr;
        g_GridNum = m_savedGrid;
        cmdItem = m_savedItem;
        waveDataLen = m_savedWaveLen;
        WaveDots = m_savedDots;
        g_bSend = 1;
        g_WaveTransOver = 1;
        g_ReadWfm = 0;
        g_CT = 0;
        g_bGetUI = 0;
        UIDataPos = 0;
        g_OverRecConfig = 0;
        g_RecConfigRight = 0;
        g_ConfigCheck = 0;
        g_bRespose = 0;
        g_wfmParam.strRunState = m_savedRunState;
        std::memset(ADBufferConfig, 0, sizeof(ADBufferConfig));
        std::memset(ADBufferUI, 0, sizeof(ADBufferUI));
        std::memset(ADBufferSysParam, 0, sizeof(ADBufferSysParam));
        std::memset(ADBufferMenuParam, 0, sizeof(ADBufferMenuParam));
    }

    // What the other threads change between replies.
    void ShakeSharedState(FrameFuzzer& fuzzer) {
        if (fuzzer.Chance(2)) {
            // Zero, negative, tiny, NaN and infinite values are here because a division by the
            // grid number, or a conversion of the result to an integer, goes wrong on them first.
            const float grids[] = {16.0f,
                                   19.2f,
                                   0.0f,
                                   -1.0f,
                                   1e-30f,
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity()};
            g_GridNum = grids[fuzzer.Below(7)];
        }
        if (fuzzer.Chance(2)) {
            // Gives -5 to 44 and -2 to 7, so both members also take values below zero.
            cmdItem = {fuzzer.Below(50) - 5, fuzzer.Below(10) - 2};
        }
        if (fuzzer.Chance(5)) {
            g_CT = 1;
        }
        if (fuzzer.Chance(2)) {
            g_wfmParam.strRunState = fuzzer.Chance(50) ? "STOP" : "Scan";
        }
        if (fuzzer.Chance(1)) { // the shell asks for a new text
            std::memset(ADBufferConfig, 0, sizeof(ADBufferConfig));
        }
        if (fuzzer.Chance(1)) { // the panel asks for a new image
            UIDataPos = 0;
        }
    }

    void ExpectBuffersIntact(int round) {
        SCOPED_TRACE(round);
        // m_runBytes and the limits below are worked out from kDepth, so they would watch the
        // wrong bytes if a reply changed the depth.
        ASSERT_EQ(g_DepthSize, kDepth);
        for (const unsigned char* run : {ADBufferCH1, ADBufferCH2}) {
            // The spare bytes belong to the allocation, so a sanitizer doesn't notice a write
            // there. They start as zero and have to stay zero.
            ASSERT_TRUE(std::all_of(run + kDepth, run + m_runBytes, [](auto b) { return b == 0; }));
        }
        // strnlen returns the full buffer size when it finds no zero, so a smaller result proves
        // that the text is still terminated inside its buffer.
        ASSERT_LT(strnlen(ADBufferConfig, kConfigTextBytes),
                  static_cast<std::size_t>(kConfigTextBytes));
        ASSERT_GE(UIDataPos, 0);
        ASSERT_LE(UIDataPos, kScreenImageBytes);
        ASSERT_GE(waveDataLen, 0);
        ASSERT_LE(waveDataLen, kDepth);
        // The cast is needed where char is signed: there the guard byte 0xCD reads as -51 and
        // would not equal 205.
        ASSERT_TRUE(std::all_of(m_block.begin() + kSysParamLen, m_block.end(),
                                [](char b) { return static_cast<unsigned char>(b) == kCanary; }));
    }

    // These members are filled when the fixture is constructed, before SetUp overwrites the
    // globals, so they hold the values TearDown has to put back.
    char* const m_savedBlock = g_pSysParamBuffer;
    const int m_savedLength = g_SysParamLen;
    const float m_savedGrid = g_GridNum;
    const MenuCmd m_savedItem = cmdItem;
    const int m_savedWaveLen = waveDataLen;
    const int m_savedDots = WaveDots;
    const CString m_savedRunState = g_wfmParam.strRunState;
    std::size_t m_runBytes = 0;
    std::vector<char> m_block;
    CRecordingWindowService m_windows;
    CFakeLinkHost m_host;
    CInstrumentLink m_link{m_host};
};

TEST_F(ReplyFuzzTest, MutatedFramesNeverWriteOutsideTheBuffers) {
    FrameFuzzer fuzzer(20240611u);
    for (int round = 0; round < kRounds; ++round) {
        ShakeSharedState(fuzzer);
        const Bytes transfer = fuzzer.Transfer();
        m_link.Replies().HandleRead(transfer.data(), transfer.size());
        ExpectBuffersIntact(round);
        // Empties the recorded window messages now and then, so that the list does not grow
        // through all 30000 rounds.
        if (round % 1000 == 0) {
            m_windows.Clear();
        }
    }
    const unsigned char* math = ADBufferMath;
    EXPECT_TRUE(std::all_of(math, math + m_runBytes, [](auto b) { return b == 0; }));
    EXPECT_TRUE(g_csLock.try_lock());
    g_csLock.unlock();
}

TEST_F(ReplyFuzzTest, ChannelsWithoutBuffersOnlyReportTheFailure) {
    // The loop below has no assertion that could leave the test early, so the pointers are back in
    // place before TearDown frees the memory.
    unsigned char* const buffers[] = {ADBufferCH1, ADBufferCH2};
    ADBufferCH1 = nullptr;
    ADBufferCH2 = nullptr;
    FrameFuzzer fuzzer(7u);
    for (int round = 0; round < kRounds / 10; ++round) {
        Bytes payload = {WAVE_CHUNK, static_cast<unsigned char>(fuzzer.Below(2))};
        const Bytes samples = fuzzer.RandomBytes(fuzzer.DataLength());
        payload.insert(payload.end(), samples.begin(), samples.end());
        const Bytes frame = BuildReplyFrame(RSP_WAVE, payload);
        m_link.Replies().HandleRead(frame.data(), frame.size());
    }
    ADBufferCH1 = buffers[0];
    ADBufferCH2 = buffers[1];
    // One record, however many chunks: the failure is told once.
    EXPECT_EQ(m_windows.Posted(WM_LINK_FAILURE).size(), 1u);
    // The range starts at ADBufferCH1 and spans three runs, so it also shows a sample that was
    // written at an offset from the channel pointers.
    EXPECT_TRUE(
        std::all_of(ADBufferCH1, ADBufferCH1 + 3 * m_runBytes, [](auto b) { return b == 0; }));
}

} // namespace
