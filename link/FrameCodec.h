// The frame codec: builds the command frames the program sends and checks the reply
// frames it receives. Pure functions, callable from any thread.
#pragma once

#include "link/ProtocolCodes.h"
#include "shared/FenwoldTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The arguments of one command, with the values callers pass for fields a code does
// not use.
struct CommandArgs {
    int nCode = 0;
    int nParam = -1;
    MenuCmd menu = {-1, -1};
    int nByte = -1;
    std::int64_t llValue = -1;
    int nChannel = -1;
    int nFlag = 1;
    const unsigned char* pData = nullptr; // nLen bytes, or null
    int nLen = 0;
    int nForm = -1;
};

// The frame of a command, or an empty vector when the command cannot be built: an
// unknown code or form, a width code outside 0..3, a negative length or missing data,
// or a frame larger than one datagram carries. Only CMD_WRITE_SYSPARAM and
// CMD_WRITE_SYSPARAM_ITEM read nLen (CMD_WRITE_SYSPARAM_ITEM takes its value form when
// pData is null, its block form otherwise); CMD_READ_FILE sends the first
// g_ConfignameLen bytes at pData as the file name (refused when g_ConfignameLen is below
// 0). CMD_READ_FILE and the block form of CMD_WRITE_SYSPARAM_ITEM carry only the low
// byte of their length (byte 2 is 0), also when the length exceeds 255: the instrument
// reads them that way.
std::vector<unsigned char> BuildCommandFrame(const CommandArgs& args);

// A reply frame: start byte, length, code, payload and the 8-bit sum. Empty when the
// frame would be larger than one datagram carries. Used by the simulated instrument
// and by tests.
std::vector<unsigned char> BuildReplyFrame(int code, std::span<const unsigned char> payload);

// The 8-bit sum of bytes.
unsigned char FrameSum(std::span<const unsigned char> bytes);

enum class FrameCheck {
    Valid,
    TooShort, // 3 bytes or fewer arrived
    BadStart, // the first byte is not the start byte
    Damaged,  // the length is below 2 (no room for the code byte), runs past what
              // arrived, or the sum is wrong
};

// Checks the frame at the start of what one transport read received. On Valid, size is
// the frame's size (bytes after it are ignored); otherwise size is 0.
FrameCheck CheckReplyFrame(std::span<const unsigned char> received, std::size_t& size);
