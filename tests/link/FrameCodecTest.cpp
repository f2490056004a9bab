/*
 * Checks the codec that turns CommandArgs into command frames, wraps payloads in reply frames,
 * sums bytes and validates received replies. Most tests run tables of cases: each row is passed to
 * BuildCommandFrame or CheckReplyFrame and the result is compared with bytes written out by hand,
 * so a codec error can't cancel itself out. Longer frames use generated data and are checked by
 * size, header, body and end byte. File requests also depend on the shared g_ConfignameLen, which
 * has to be set before the build and put back afterwards.
 */
#include "link/FrameCodec.h"

#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const unsigned char kThreeBytes[] = {0x01, 0x02, 0x03};
const unsigned char kBlockBytes[] = {0xAA, 0xBB, 0xCC};

// The 8-bit sum computed apart from the codec.
unsigned char SumOf(const Bytes& bytes, std::size_t count) {
    // The 0u start makes accumulate add in unsigned int, and the cast then keeps the low 8 bits.
    // Callers pass a count that leaves out the frame's last byte, since the sum doesn't cover
    // itself.
    return static_cast<unsigned char>(
        std::accumulate(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), 0u));
}

// Bytes 0, 1, 2, ... wrapping at 256.
Bytes Ramp(std::size_t count) {
    // Neighbouring bytes differ, so a payload that was shifted or lost a byte no longer compares
    // equal.
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The cast does the wrapping: index 299 gives 299 - 256 = 43, or 0x2B.
        bytes[i] = static_cast<unsigned char>(i);
    }
    return bytes;
}

// Sets g_ConfignameLen for one test and restores it afterwards.
class ConfigNameLength {
public:
    // The old length is read in the initializer list, before the body overwrites it; reversing the
    // two would save the test's own value.
    explicit ConfigNameLength(int length) : m_saved(g_ConfignameLen.load()) {
        g_ConfignameLen.store(length);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
    // test's length does not leak into the next one.
    ~ConfigNameLength() { g_ConfignameLen.store(m_saved); }

private:
    int m_saved;
};

struct CommandCase {
    const char* name;
    CommandArgs args;
    // The whole expected frame, start and end bytes included. The refusal table leaves it empty.
    Bytes frame;
};

// A frame is a start byte, a length L in two bytes with the low one first, the code, the payload
// and an end byte. L counts everything after itself, so the frame has L + 3 bytes: lock has L = 4
// and 7 bytes. The end byte is usually the 8-bit sum of all bytes before it, for lock 0x53 + 0x04
// + 0x12 + 0x01 + 0x01 = 0x6B. The block form of the item write, the file request and the C frame
// end in a fixed 0x66 instead. The empty sysparam block also ends in 0x66, but there it is the
// real sum.
TEST(FrameCodecTest, BuildsEveryCommandFormByteForByte) {
    // For item commands the width code is nParam / 32 rounded toward zero, and the width sent is 1
    // << code: 0x45 is 69, code 2, width 4, while -5 gives code 0. A single write takes llValue
    // when nByte is -1, and nByte when llValue is -1; with neither at -1 the value bytes are
    // zeros. The block form sends the data length where single items send 1, and the first
    // parameter of the group instead of nParam: 100 has code 3, so 3 * 32 = 0x60 goes out.
    const CommandCase cases[] = {
        {"stop", {.nCode = CMD_STOP}, {0x53, 0x02, 0x00, 0x00, 0x55}},
        {"read sysparam", {.nCode = CMD_READ_SYSPARAM}, {0x53, 0x02, 0x00, 0x01, 0x56}},
        {"read wave short form",
         {.nCode = CMD_READ_WAVE, .nForm = 0},
         {0x53, 0x03, 0x00, 0x02, 0x00, 0x58}},
        {"read wave CH1",
         {.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 1},
         {0x53, 0x04, 0x00, 0x02, 0x01, 0x00, 0x5A}},
        {"read wave CH2",
         {.nCode = CMD_READ_WAVE, .nChannel = 1, .nForm = 1},
         {0x53, 0x04, 0x00, 0x02, 0x01, 0x01, 0x5B}},
        {"read params", {.nCode = CMD_READ_PARAMS}, {0x53, 0x02, 0x00, 0x03, 0x58}},
        {"reserved 4", {.nCode = CMD_RESERVED_4}, {0x53, 0x02, 0x00, 0x04, 0x59}},
        {"read menu item",
         {.nCode = CMD_READ_MENU_ITEM, .menu = {6, 3}},
         {0x53, 0x04, 0x00, 0x0E, 0x06, 0x03, 0x6E}},
        {"read sysparam item, width 1",
         {.nCode = CMD_READ_SYSPARAM_ITEM, .nParam = 5},
         {0x53, 0x06, 0x00, 0x0F, 0x01, 0x01, 0x05, 0x00, 0x6F}},
        {"read sysparam item, width 4",
         {.nCode = CMD_READ_SYSPARAM_ITEM, .nParam = 0x45},
         {0x53, 0x06, 0x00, 0x0F, 0x04, 0x01, 0x45, 0x00, 0xB2}},
        {"read sysparam item, width 8",
         {.nCode = CMD_READ_SYSPARAM_ITEM, .nParam = 0x7F},
         {0x53, 0x06, 0x00, 0x0F, 0x08, 0x01, 0x7F, 0x00, 0xF0}},
        {"read sysparam item, -5 rounds to width code 0",
         {.nCode = CMD_READ_SYSPARAM_ITEM, .nParam = -5},
         {0x53, 0x06, 0x00, 0x0F, 0x01, 0x01, 0xFB, 0x00, 0x65}},
        {"write sysparam",
         {.nCode = CMD_WRITE_SYSPARAM, .pData = kThreeBytes, .nLen = 3},
         {0x53, 0x05, 0x00, 0x11, 0x01, 0x02, 0x03, 0x6F}},
        {"write sysparam, empty block",
         {.nCode = CMD_WRITE_SYSPARAM},
         {0x53, 0x02, 0x00, 0x11, 0x66}},
        {"lock",
         {.nCode = CMD_LOCK, .nParam = 1, .llValue = 1},
         {0x53, 0x04, 0x00, 0x12, 0x01, 0x01, 0x6B}},
        {"unlock",
         {.nCode = CMD_LOCK, .nParam = 1, .llValue = 0},
         {0x53, 0x04, 0x00, 0x12, 0x01, 0x00, 0x6A}},
        {"lock flag from the low byte only",
         {.nCode = CMD_LOCK, .nParam = 1, .llValue = 0x100000001},
         {0x53, 0x04, 0x00, 0x12, 0x01, 0x01, 0x6B}},
        {"key press",
         {.nCode = CMD_KEY_PRESS, .llValue = 0x25, .nFlag = 1},
         {0x53, 0x04, 0x00, 0x13, 0x25, 0x01, 0x90}},
        {"write menu item",
         {.nCode = CMD_WRITE_MENU_ITEM, .menu = {11, 3}, .nByte = 2},
         {0x53, 0x05, 0x00, 0x1E, 0x0B, 0x03, 0x02, 0x86}},
        {"write item, value from llValue",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0x21, .nByte = -1, .llValue = 0x1234},
         {0x53, 0x08, 0x00, 0x1F, 0x02, 0x01, 0x21, 0x00, 0x34, 0x12, 0xE4}},
        {"write item, negative llValue",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0x20, .nByte = -1, .llValue = -2},
         {0x53, 0x08, 0x00, 0x1F, 0x02, 0x01, 0x20, 0x00, 0xFE, 0xFF, 0x9A}},
        {"write item, eight value bytes least significant first",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM,
          .nParam = 0x61,
          .nByte = -1,
          .llValue = 0x0102030405060708},
         {0x53, 0x0E, 0x00, 0x1F, 0x08, 0x01, 0x61, 0x00, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
          0x01, 0x0E}},
        {"write item, value from nByte",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 3, .nByte = 0x7A, .llValue = -1},
         {0x53, 0x07, 0x00, 0x1F, 0x01, 0x01, 0x03, 0x00, 0x7A, 0xF8}},
        {"write item, both -1 gives all 0xFF",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0x60, .nByte = -1, .llValue = -1},
         {0x53, 0x0E, 0x00, 0x1F, 0x08, 0x01, 0x60, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF, 0xE1}},
        {"write item, neither -1 gives zeros",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0x40, .nByte = 5, .llValue = 7},
         {0x53, 0x0A, 0x00, 0x1F, 0x04, 0x01, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC1}},
        {"write item, block form",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0x25, .pData = kBlockBytes, .nLen = 3},
         {0x53, 0x09, 0x00, 0x1F, 0x02, 0x03, 0x20, 0x00, 0xAA, 0xBB, 0xCC, 0x66}},
        {"write item, block form with width code 3",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 100, .pData = kThreeBytes, .nLen = 1},
         {0x53, 0x07, 0x00, 0x1F, 0x08, 0x01, 0x60, 0x00, 0x01, 0x66}},
        {"read screen", {.nCode = CMD_READ_SCREEN}, {0x53, 0x02, 0x00, 0x20, 0x75}},
        {"reserved 33", {.nCode = CMD_RESERVED_33}, {0x53, 0x02, 0x00, 0x21, 0x76}},
        {"C frame", {.nCode = CMD_C_FRAME}, {0x43, 0x02, 0x00, 0x7F, 0x66}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildCommandFrame(c.args), c.frame);
    }
}

// The request ignores any terminator in the name and copies exactly g_ConfignameLen bytes. L is
// that length plus 3, for the code, the byte after it and the end byte: 13 gives 0x10. A null name
// is accepted with length 0.
TEST(FrameCodecTest, FileRequestTakesItsNameLengthFromTheSharedLength) {
    struct FileCase {
        const char* name;
        int nameLength;
        Bytes frame;
    };
    const FileCase cases[] = {
        {"/protocol.inf", 13, {0x53, 0x10, 0x00, 0x10, 0x00}},
        {"/keyprotocol.inf", 16, {0x53, 0x13, 0x00, 0x10, 0x00}},
        {"/keyprotocol.inf", 4, {0x53, 0x07, 0x00, 0x10, 0x00}}, // only the first 4 bytes
        {nullptr, 0, {0x53, 0x03, 0x00, 0x10, 0x00}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.nameLength);
        // Must stay alive until the frame is built, as BuildCommandFrame reads the shared length
        // during the call.
        ConfigNameLength length(c.nameLength);
        Bytes expected = c.frame;
        if (c.name != nullptr) {
            expected.insert(expected.end(), c.name, c.name + c.nameLength);
        }
        // The fixed end byte. Only in the row without a name does it equal the sum as well (0x53 +
        // 0x03 + 0x10), so the named rows are the ones that tell the two apart.
        expected.push_back(0x66);
        const auto* name = reinterpret_cast<const unsigned char*>(c.name);
        EXPECT_EQ(BuildCommandFrame({.nCode = CMD_READ_FILE, .nParam = 0, .pData = name}),
                  expected);
    }
}

// 300 data bytes make L = 302 = 0x012E, the smallest kind of case where the high length byte is
// not zero.
TEST(FrameCodecTest, LongSysParamBlockWritesBothLengthBytes) {
    const Bytes block = Ramp(300);
    const Bytes frame =
        BuildCommandFrame({.nCode = CMD_WRITE_SYSPARAM, .pData = block.data(), .nLen = 300});
    // An ASSERT, because the indexing and iterator arithmetic below need a frame of this size.
    ASSERT_EQ(frame.size(), 305u);
    EXPECT_EQ(frame[0], 0x53);
    EXPECT_EQ(frame[1], 0x2E);
    EXPECT_EQ(frame[2], 0x01);
    EXPECT_EQ(frame[3], 0x11);
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.end() - 1), block);
    EXPECT_EQ(frame.back(), SumOf(frame, 304));
}

// Unlike the sysparam block, the two forms with the fixed 0x66 end send 0 as the high length byte,
// so L no longer tells the real size of a long frame. The frame itself still carries all the data.
TEST(FrameCodecTest, LongFixedEndFramesKeepOnlyTheLowLengthByte) {
    const Bytes data = Ramp(300);
    const Bytes block = BuildCommandFrame(
        {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0x21, .pData = data.data(), .nLen = 300});
    ASSERT_EQ(block.size(), 309u);
    // L would be 300 + 6 = 306 = 0x132 and goes out as 0x32, 0x00. The data length 300 = 0x12C is
    // cut to 0x2C in the same way.
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8),
              (Bytes{0x53, 0x32, 0x00, 0x1F, 0x02, 0x2C, 0x20, 0x00}));
    EXPECT_EQ(Bytes(block.begin() + 8, block.end() - 1), data);
    EXPECT_EQ(block.back(), 0x66);

    ConfigNameLength length(300);
    const Bytes file =
        BuildCommandFrame({.nCode = CMD_READ_FILE, .nParam = 0, .pData = data.data()});
    ASSERT_EQ(file.size(), 306u);
    // Here L would be 300 + 3 = 303 = 0x12F, sent as 0x2F, 0x00.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0x53, 0x2F, 0x00, 0x10, 0x00}));
    EXPECT_EQ(Bytes(file.begin() + 5, file.end() - 1), data);
    EXPECT_EQ(file.back(), 0x66);
}

// A refusal is an empty vector. Width codes outside 0 to 3 are refused: 128 / 32 = 4 and -32 / 32
// = -1, whereas -5 still rounds to 0. The code is compared as a whole int, so 0x101 must not pass
// as 1 by losing its high byte.
TEST(FrameCodecTest, RefusesWhatCannotBeBuilt) {
    // The INT_MAX rows point at only three bytes, so the length has to be refused before any data
    // is read, and the size check must not overflow when the header bytes are added.
    const CommandCase cases[] = {
        {"read item, width code 4", {.nCode = CMD_READ_SYSPARAM_ITEM, .nParam = 128}, {}},
        {"read item, width code -1", {.nCode = CMD_READ_SYSPARAM_ITEM, .nParam = -32}, {}},
        {"write item, width code 4",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 128, .nByte = 1},
         {}},
        {"write item block, width code -1",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = -32, .pData = kBlockBytes, .nLen = 3},
         {}},
        {"write item, negative length",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 1, .pData = kBlockBytes, .nLen = -1},
         {}},
        {"write item, length without data",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 1, .nLen = 3},
         {}},
        {"write sysparam, negative length",
         {.nCode = CMD_WRITE_SYSPARAM, .pData = kBlockBytes, .nLen = -1},
         {}},
        {"write sysparam, length without data", {.nCode = CMD_WRITE_SYSPARAM, .nLen = 3}, {}},
        {"write sysparam, INT_MAX length",
         {.nCode = CMD_WRITE_SYSPARAM, .pData = kBlockBytes, .nLen = INT_MAX},
         {}},
        {"write item block, INT_MAX length",
         {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 1, .pData = kBlockBytes, .nLen = INT_MAX},
         {}},
        {"read wave, form -1", {.nCode = CMD_READ_WAVE, .nChannel = 0}, {}},
        {"read wave, form 2", {.nCode = CMD_READ_WAVE, .nChannel = 0, .nForm = 2}, {}},
        {"unknown code 5", {.nCode = 5}, {}},
        {"unknown code 0x22", {.nCode = 0x22}, {}},
        {"unknown code 0x7E", {.nCode = 0x7E}, {}},
        {"reply code 0x81", {.nCode = 0x81}, {}},
        {"unknown code -1", {.nCode = -1}, {}},
        {"code 0x101 is not code 1", {.nCode = 0x101}, {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(BuildCommandFrame(c.args).empty());
    }
}

TEST(FrameCodecTest, RefusesFileRequestsWithoutAUsableName) {
    const unsigned char name[] = "/protocol.inf";
    {
        ConfigNameLength length(-1);
        EXPECT_TRUE(
            BuildCommandFrame({.nCode = CMD_READ_FILE, .nParam = 0, .pData = name}).empty());
    }
    // A null name is refused once the length is above 0, as there would be 13 bytes to copy from
    // nowhere.
    ConfigNameLength length(13);
    EXPECT_TRUE(BuildCommandFrame({.nCode = CMD_READ_FILE, .nParam = 0}).empty());
}

TEST(FrameCodecTest, FramesStopAtTheLargestDatagram) {
    const std::size_t largest = kMaxDatagramFrameBytes;
    // As long as a whole frame, so even the lengths one past the limit stay inside this buffer.
    const Bytes data(largest, 0x5A);
    // The bytes around the data differ by form: 5 for a sysparam block (start, two length bytes,
    // code, sum), 9 for an item block, which adds four header bytes, and 6 for a file request.
    // Each form is tried at the exact fit and one byte beyond.
    const int sysParamFit = static_cast<int>(largest - 5);
    const int blockFit = static_cast<int>(largest - 9);
    const int nameFit = static_cast<int>(largest - 6);

    EXPECT_EQ(
        BuildCommandFrame({.nCode = CMD_WRITE_SYSPARAM, .pData = data.data(), .nLen = sysParamFit})
            .size(),
        largest);
    EXPECT_TRUE(BuildCommandFrame(
                    {.nCode = CMD_WRITE_SYSPARAM, .pData = data.data(), .nLen = sysParamFit + 1})
                    .empty());
    EXPECT_EQ(
        BuildCommandFrame(
            {.nCode = CMD_WRITE_SYSPARAM_ITEM, .nParam = 0, .pData = data.data(), .nLen = blockFit})
            .size(),
        largest);
    EXPECT_TRUE(BuildCommandFrame({.nCode = CMD_WRITE_SYSPARAM_ITEM,
                                   .nParam = 0,
                                   .pData = data.data(),
                                   .nLen = blockFit + 1})
                    .empty());
    {
        // The inner scope restores the shared length before the next guard saves it.
        ConfigNameLength length(nameFit);
        EXPECT_EQ(
            BuildCommandFrame({.nCode = CMD_READ_FILE, .nParam = 0, .pData = data.data()}).size(),
            largest);
    }
    ConfigNameLength length(nameFit + 1);
    EXPECT_TRUE(
        BuildCommandFrame({.nCode = CMD_READ_FILE, .nParam = 0, .pData = data.data()}).empty());
}

// Replies share the layout of summed commands: the lock reply ends in 0x53 + 0x04 + 0x92 + 0x00 +
// 0x01 = 0xEA. An empty payload is valid, and one byte over the largest size gives an empty
// vector.
TEST(FrameCodecTest, BuildsReplyFrames) {
    const unsigned char lockPayload[] = {0x00, 0x01};
    EXPECT_EQ(BuildReplyFrame(RSP_LOCK, lockPayload),
              (Bytes{0x53, 0x04, 0x00, 0x92, 0x00, 0x01, 0xEA}));
    EXPECT_EQ(BuildReplyFrame(RSP_ABORT, {}), (Bytes{0x53, 0x02, 0x00, 0x85, 0xDA}));

    const Bytes largest(kMaxDatagramFrameBytes - 5, 0xC3);
    const Bytes frame = BuildReplyFrame(RSP_SCREEN, largest);
    ASSERT_EQ(frame.size(), kMaxDatagramFrameBytes);
    EXPECT_EQ(frame[1], 0xE0); // L = 65504
    EXPECT_EQ(frame[2], 0xFF);
    EXPECT_EQ(frame.back(), SumOf(frame, frame.size() - 1));
    const Bytes tooLarge(kMaxDatagramFrameBytes - 4, 0xC3);
    EXPECT_TRUE(BuildReplyFrame(RSP_SCREEN, tooLarge).empty());
}

TEST(FrameCodecTest, FrameSumWrapsAtEightBits) {
    EXPECT_EQ(FrameSum({}), 0x00);
    const unsigned char bytes[] = {0xFF, 0x02};
    // 0xFF + 0x02 = 0x101, of which 0x01 remains.
    EXPECT_EQ(FrameSum(bytes), 0x01);
    const Bytes ramp = Ramp(256); // 0 + 1 + ... + 255 = 32640 = 0x7F80
    EXPECT_EQ(FrameSum(ramp), 0x80);
}

TEST(FrameCodecTest, FrameSumMatchesAPlainSumOnRandomData) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Has to cover the largest offset plus the longest length, 3 + 65507 = 65510.
    Bytes bytes(70000);
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(random());
    }
    // Lengths around the word and block sizes, and a long one; offsets that misalign.
    for (const std::size_t length : {0u, 1u, 7u, 8u, 9u, 1023u, 1024u, 1025u, 1031u, 65507u}) {
        for (const std::size_t offset : {0u, 1u, 3u}) {
            SCOPED_TRACE(testing::Message() << length << " at " << offset);
            const std::span<const unsigned char> part(bytes.data() + offset, length);
            // Wide enough not to wrap, since 65507 * 255 is under 17 million; the reduction to 8
            // bits happens once, in the comparison.
            unsigned int plain = 0;
            for (const unsigned char byte : part) {
                plain += byte;
            }
            EXPECT_EQ(FrameSum(part), static_cast<unsigned char>(plain));
        }
    }
}

// Fewer than four bytes is TooShort; from four on, a wrong L or sum is Damaged. L must be at least
// 2, for the code and the sum, and L + 3 bytes must have arrived: L = 5 needs 8 bytes, but that
// row has 6. Several rows carry a matching sum, so that only the check of L can reject them. Bytes
// after the frame are allowed and not counted in the size.
TEST(FrameCodecTest, ChecksReplyFrames) {
    struct CheckCase {
        const char* name;
        Bytes received;
        FrameCheck check;
        std::size_t size;
    };
    const CheckCase cases[] = {
        {"smallest frame", {0x53, 0x02, 0x00, 0x80, 0xD5}, FrameCheck::Valid, 5},
        {"lock reply", {0x53, 0x04, 0x00, 0x92, 0x00, 0x01, 0xEA}, FrameCheck::Valid, 7},
        {"extra bytes after the frame",
         {0x53, 0x02, 0x00, 0x80, 0xD5, 0x11, 0x22},
         FrameCheck::Valid,
         5},
        {"bad start", {0x43, 0x02, 0x00, 0x7F, 0x66}, FrameCheck::BadStart, 0},
        {"nothing", {}, FrameCheck::TooShort, 0},
        {"one byte", {0x53}, FrameCheck::TooShort, 0},
        {"three bytes", {0x53, 0x02, 0x00}, FrameCheck::TooShort, 0},
        {"four bytes", {0x53, 0x02, 0x00, 0x80}, FrameCheck::Damaged, 0},
        {"L past the end", {0x53, 0x05, 0x00, 0x81, 0x01, 0x02}, FrameCheck::Damaged, 0},
        {"L past the end in its high byte", {0x53, 0x02, 0x01, 0x80, 0xD6}, FrameCheck::Damaged, 0},
        {"L of 1 with a matching sum", {0x53, 0x01, 0x00, 0x54}, FrameCheck::Damaged, 0},
        {"L of 0", {0x53, 0x00, 0x00, 0x53, 0xA6}, FrameCheck::Damaged, 0},
        {"bad sum", {0x53, 0x02, 0x00, 0x80, 0xD6}, FrameCheck::Damaged, 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no row expects, which shows that the check writes the size itself, 0 on each
        // failure.
        std::size_t size = 99;
        EXPECT_EQ(CheckReplyFrame(c.received, size), c.check);
        EXPECT_EQ(size, c.size);
    }
}

TEST(FrameCodecTest, BuiltRepliesPassTheCheck) {
    const Bytes payload = Ramp(1000);
    Bytes received = BuildReplyFrame(RSP_WAVE, payload);
    // One byte beyond the frame; the size must still come out as 1000 + 5.
    received.push_back(0x00);
    std::size_t size = 0;
    EXPECT_EQ(CheckReplyFrame(received, size), FrameCheck::Valid);
    EXPECT_EQ(size, 1005u);
}

} // namespace
