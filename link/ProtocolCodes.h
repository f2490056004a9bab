// The instrument's frame protocol: command codes, reply codes and the fixed bytes and
// sizes of a frame. A reply carries its command's code plus 0x80.
#pragma once

#include <cstddef>

enum CommandCode : int {
    CMD_STOP = 0x00,
    CMD_READ_SYSPARAM = 0x01,
    CMD_READ_WAVE = 0x02,
    CMD_READ_PARAMS = 0x03,
    CMD_RESERVED_4 = 0x04,
    CMD_READ_MENU_ITEM = 0x0E,
    CMD_READ_SYSPARAM_ITEM = 0x0F,
    CMD_READ_FILE = 0x10,
    CMD_WRITE_SYSPARAM = 0x11,
    CMD_LOCK = 0x12,
    CMD_KEY_PRESS = 0x13,
    CMD_WRITE_MENU_ITEM = 0x1E,
    CMD_WRITE_SYSPARAM_ITEM = 0x1F,
    CMD_READ_SCREEN = 0x20,
    CMD_RESERVED_33 = 0x21,
    CMD_C_FRAME = 0x7F,
};

enum ReplyCode : int {
    RSP_ACK_STOP = 0x80,
    RSP_SYSPARAM = 0x81,
    RSP_WAVE = 0x82,
    RSP_PARAMS = 0x83,
    RSP_ACK_4 = 0x84,
    RSP_ABORT = 0x85,
    RSP_MENU_ITEM = 0x8E,
    RSP_SYSPARAM_ITEM = 0x8F,
    RSP_FILE_DATA = 0x90,
    RSP_ACK_WRITE_SYSPARAM = 0x91,
    RSP_LOCK = 0x92,
    RSP_ACK_KEY = 0x93,
    RSP_ACK_WRITE_MENU_ITEM = 0x9E,
    RSP_ACK_WRITE_SYSPARAM_ITEM = 0x9F,
    RSP_SCREEN = 0xA0,
};

// Sub-codes at offset 4 of the replies that come as a series of frames.
enum WaveSubCode : int { WAVE_ANNOUNCE = 0, WAVE_CHUNK = 1, WAVE_END = 2, WAVE_END_STATUS = 3 };
enum SeriesSubCode : int { SERIES_CHUNK = 1, SERIES_END = 2 };

inline constexpr unsigned char kFrameStart = 0x53;  // "S"
inline constexpr unsigned char kCFrameStart = 0x43; // "C", start of CMD_C_FRAME only
inline constexpr unsigned char kFixedEnd = 0x66;    // last byte of the frames without a sum
inline constexpr std::size_t kFrameHeaderBytes = 4; // start, length (2), code
inline constexpr std::size_t kMinFrameBytes = 5;    // header and last byte, no payload
// One transport read or one datagram carries at most this many bytes.
inline constexpr std::size_t kMaxTransferBytes = 65535;
// The largest frame one UDP datagram over IPv4 can carry.
inline constexpr std::size_t kMaxDatagramFrameBytes = 65507;
