#include "link/FrameCodec.h"

#include "shared/SharedState.h"

#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes of a frame up to and including its length field: start byte and two length bytes.
constexpr std::size_t kBytesBeforeCode = 3;
// The smallest length field: the code byte and the last byte.
constexpr std::size_t kMinLengthField = 2;
// The largest payload that still fits one datagram.
constexpr std::int64_t kMaxPayloadBytes = kMaxDatagramFrameBytes - kMinFrameBytes;
// Value and address width codes: k = nParam / kWidthCodeStep, valid from 0 to kMaxWidthCode.
constexpr int kWidthCodeStep = 32;
constexpr int kMaxWidthCode = 3;
constexpr int kWidthCodeShift = 5;
// The constant bytes of the parameter-item payloads.
constexpr unsigned char kItemMarker = 0x01;
constexpr unsigned char kItemPad = 0x00;

enum class LengthField { BothBytes, LowByteOnly };
enum class LastByte { Sum, Fixed };

struct FrameShape {
    unsigned char start;
    LengthField length;
    LastByte last;
};

constexpr FrameShape kSummedFrame{kFrameStart, LengthField::BothBytes, LastByte::Sum};
constexpr FrameShape kFixedEndFrame{kFrameStart, LengthField::LowByteOnly, LastByte::Fixed};
constexpr FrameShape kCFrame{kCFrameStart, LengthField::BothBytes, LastByte::Fixed};

unsigned char LowByte(std::int64_t value) {
    return static_cast<unsigned char>(value & 0xFF);
}

bool FitsDatagram(std::int64_t payloadBytes) {
    return payloadBytes <= kMaxPayloadBytes;
}

// True when nLen bytes can be read at pData.
bool DataUsable(const unsigned char* pData, int nLen) {
    return nLen >= 0 && (nLen == 0 || pData != nullptr);
}

// A frame of this shape around code and payload; empty when it exceeds a datagram.
Bytes MakeFrame(const FrameShape& shape, int code, std::span<const unsigned char> payload) {
    if (!FitsDatagram(static_cast<std::int64_t>(payload.size()))) {
        return {};
    }
    const std::size_t length = payload.size() + kMinLengthField;
    Bytes frame;
    frame.reserve(length + kBytesBeforeCode);
    frame.push_back(shape.start);
    frame.push_back(LowByte(static_cast<std::int64_t>(length)));
    frame.push_back(shape.length == LengthField::BothBytes
                        ? LowByte(static_cast<std::int64_t>(length >> 8))
                        : 0);
    frame.push_back(LowByte(code));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(shape.last == LastByte::Sum ? FrameSum(frame) : kFixedEnd);
    return frame;
}

void AppendData(Bytes& payload, const unsigned char* pData, int nLen) {
    if (nLen > 0) {
        payload.insert(payload.end(), pData, pData + nLen);
    }
}

Bytes BuildReadWave(const CommandArgs& args) {
    if (args.nForm == 0) {
        return MakeFrame(kSummedFrame, CMD_READ_WAVE, Bytes{0x00});
    }
    if (args.nForm == 1) {
        return MakeFrame(kSummedFrame, CMD_READ_WAVE, Bytes{0x01, LowByte(args.nChannel)});
    }
    return {};
}

Bytes BuildReadFile(const CommandArgs& args) {
    const int nameLength = g_ConfignameLen.load();
    if (!DataUsable(args.pData, nameLength) || !FitsDatagram(std::int64_t{1} + nameLength)) {
        return {};
    }
    Bytes payload{LowByte(args.nParam)};
    AppendData(payload, args.pData, nameLength);
    return MakeFrame(kFixedEndFrame, CMD_READ_FILE, payload);
}

Bytes BuildWriteSysParam(const CommandArgs& args) {
    if (!DataUsable(args.pData, args.nLen) || !FitsDatagram(args.nLen)) {
        return {};
    }
    Bytes payload;
    AppendData(payload, args.pData, args.nLen);
    return MakeFrame(kSummedFrame, CMD_WRITE_SYSPARAM, payload);
}

// The width code of nParam, or -1 outside 0..kMaxWidthCode.
int WidthCode(int nParam) {
    const int code = nParam / kWidthCodeStep;
    return code >= 0 && code <= kMaxWidthCode ? code : -1;
}

// Value bytes: 1, 2, 4 or 8.
int ValueWidth(int widthCode) {
    return 1 << widthCode;
}

Bytes BuildReadSysParamItem(const CommandArgs& args) {
    const int widthCode = WidthCode(args.nParam);
    if (widthCode < 0) {
        return {};
    }
    const Bytes payload{LowByte(ValueWidth(widthCode)), kItemMarker, LowByte(args.nParam),
                        kItemPad};
    return MakeFrame(kSummedFrame, CMD_READ_SYSPARAM_ITEM, payload);
}

// The w value bytes of the value form: nByte alone when llValue is -1, the w low bytes
// of llValue (least significant first) when nByte is -1, zeros otherwise.
Bytes ItemValueBytes(const CommandArgs& args, int width) {
    Bytes value(static_cast<std::size_t>(width), 0);
    if (args.llValue == -1) {
        value[0] = LowByte(args.nByte);
    }
    if (args.nByte == -1) {
        for (int i = 0; i < width; ++i) {
            value[static_cast<std::size_t>(i)] = LowByte(args.llValue >> (8 * i));
        }
    }
    return value;
}

Bytes BuildWriteSysParamItem(const CommandArgs& args) {
    const int widthCode = WidthCode(args.nParam);
    if (widthCode < 0 || !DataUsable(args.pData, args.nLen) ||
        !FitsDatagram(std::int64_t{4} + args.nLen)) {
        return {};
    }
    const unsigned char width = LowByte(ValueWidth(widthCode));
    if (args.pData == nullptr) {
        Bytes payload{width, kItemMarker, LowByte(args.nParam), kItemPad};
        const Bytes value = ItemValueBytes(args, width);
        payload.insert(payload.end(), value.begin(), value.end());
        return MakeFrame(kSummedFrame, CMD_WRITE_SYSPARAM_ITEM, payload);
    }
    Bytes payload{width, LowByte(args.nLen), LowByte(widthCode << kWidthCodeShift), kItemPad};
    AppendData(payload, args.pData, args.nLen);
    return MakeFrame(kFixedEndFrame, CMD_WRITE_SYSPARAM_ITEM, payload);
}

} // namespace

std::vector<unsigned char> BuildCommandFrame(const CommandArgs& args) {
    switch (args.nCode) {
    case CMD_STOP:
    case CMD_READ_SYSPARAM:
    case CMD_READ_PARAMS:
    case CMD_RESERVED_4:
    case CMD_READ_SCREEN:
    case CMD_RESERVED_33:
        return MakeFrame(kSummedFrame, args.nCode, {});
    case CMD_READ_WAVE:
        return BuildReadWave(args);
    case CMD_READ_MENU_ITEM:
        return MakeFrame(kSummedFrame, args.nCode,
                         Bytes{LowByte(args.menu.group), LowByte(args.menu.item)});
    case CMD_READ_SYSPARAM_ITEM:
        return BuildReadSysParamItem(args);
    case CMD_READ_FILE:
        return BuildReadFile(args);
    case CMD_WRITE_SYSPARAM:
        return BuildWriteSysParam(args);
    case CMD_LOCK:
        return MakeFrame(kSummedFrame, args.nCode,
                         Bytes{LowByte(args.nParam), LowByte(args.llValue)});
    case CMD_KEY_PRESS:
        return MakeFrame(kSummedFrame, args.nCode,
                         Bytes{LowByte(args.llValue), LowByte(args.nFlag)});
    case CMD_WRITE_MENU_ITEM:
        return MakeFrame(
            kSummedFrame, args.nCode,
            Bytes{LowByte(args.menu.group), LowByte(args.menu.item), LowByte(args.nByte)});
    case CMD_WRITE_SYSPARAM_ITEM:
        return BuildWriteSysParamItem(args);
    case CMD_C_FRAME:
        return MakeFrame(kCFrame, args.nCode, {});
    default:
        return {};
    }
}

std::vector<unsigned char> BuildReplyFrame(int code, std::span<const unsigned char> payload) {
    return MakeFrame(kSummedFrame, code, payload);
}

unsigned char FrameSum(std::span<const unsigned char> bytes) {
    // Eight bytes at a time: the even and the odd bytes of each word are added into four
    // 16-bit lanes, which 128 words cannot overflow (128 x 2 x 255 < 65536); the lanes
    // are folded into the total after each block. Waveform chunks are summed at close
    // to copying speed this way.
    constexpr std::uint64_t kLaneMask = 0x00FF00FF00FF00FFull;
    constexpr std::size_t kWordsPerBlock = 128;
    std::uint64_t total = 0;
    std::size_t i = 0;
    while (bytes.size() - i >= sizeof(std::uint64_t)) {
        const std::size_t words =
            std::min((bytes.size() - i) / sizeof(std::uint64_t), kWordsPerBlock);
        std::uint64_t lanes = 0;
        for (std::size_t k = 0; k < words; ++k, i += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            lanes += (word & kLaneMask) + ((word >> 8) & kLaneMask);
        }
        total +=
            (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    }
    for (; i < bytes.size(); ++i) {
        total += bytes[i];
    }
    return static_cast<unsigned char>(total & 0xFF);
}

FrameCheck CheckReplyFrame(std::span<const unsigned char> received, std::size_t& size) {
    size = 0;
    if (received.size() < kFrameHeaderBytes) {
        return FrameCheck::TooShort;
    }
    if (received[0] != kFrameStart) {
        return FrameCheck::BadStart;
    }
    const std::size_t length = received[1] | (static_cast<std::size_t>(received[2]) << 8);
    const std::size_t frameSize = length + kBytesBeforeCode;
    if (length < kMinLengthField || frameSize > received.size()) {
        return FrameCheck::Damaged;
    }
    if (received[frameSize - 1] != FrameSum(received.first(frameSize - 1))) {
        return FrameCheck::Damaged;
    }
    size = frameSize;
    return FrameCheck::Valid;
}
