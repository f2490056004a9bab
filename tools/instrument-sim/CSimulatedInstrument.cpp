/*
 * Answers instrument commands over a loopback UDP socket from one background thread. Run waits in
 * poll(), ReceiveOne takes one datagram, and ParseCommand checks its framing and payload shape, so
 * the Answer methods can index the payload without checks of their own. Handle updates the
 * simulated state and builds the complete list of reply frames; SendAnswer then paces them out and
 * SendFrame applies the frame faults. The mutex is not recursive and TakeFault locks it, so no
 * caller may hold it when asking for a fault. Stop wakes the thread through an eventfd and joins
 * it before closing the descriptors.
 */
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include "link/FrameCodec.h"
#include "link/ProtocolCodes.h"
#include "tools/instrument-sim/SimScreen.h"
#include "tools/instrument-sim/SimTrigger.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

using Bytes = std::vector<unsigned char>;

// One command frame taken apart: its code and the payload between code and last byte.
struct SimCommand {
    int code = 0;
    // A view into the datagram buffer of ReceiveOne, not a copy; it is valid only while that
    // buffer lives and keeps its size.
    std::span<const unsigned char> payload;
    bool blockForm = false; // CMD_WRITE_SYSPARAM_ITEM with a data block
};

// The frames that answer one command, in sending order.
struct SimAnswer {
    // Empty for a command that gets no reply. SendAnswer moves the frames out, so an answer can be
    // sent only once.
    std::vector<Bytes> frames;
};

namespace {

// Larger than any UDP payload IPv4 can carry (65507 bytes).
constexpr std::size_t kReceiveBytes = 65536;
constexpr std::size_t kFrameOverhead = kMinFrameBytes; // header and last byte
// The start byte and the two length bytes. The length field counts what follows them: code,
// payload and last byte.
constexpr std::size_t kBytesBeforeCode = 3;
// Parameter-item commands: width, marker 0x01, 16-bit address, then the value.
constexpr std::size_t kItemHeaderBytes = 4;
constexpr unsigned char kItemMarker = 0x01;
// Places the width code in the top bits of its byte: width 4 has code 2, stored as 2 << 5 = 0x40.
constexpr int kWidthCodeShift = 5;
constexpr int kPixelBlock = 40;   // screen pattern: square blocks of this many pixels
constexpr int kBlocksPerRow = 16; // 640 / 40
// Lock commands: selector, flag.
constexpr unsigned char kLockFlag = 1;
constexpr std::string_view kProtocolFile = "/protocol.inf";
constexpr std::string_view kKeyProtocolFile = "/keyprotocol.inf";

constexpr std::size_t FaultIndex(SimFault fault) {
    return static_cast<std::size_t>(fault);
}

// The width code 0 .. 3 of the value widths 1, 2, 4 and 8; -1 for any other width.
int WidthCode(unsigned char width) {
    switch (width) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

// Needs a frame of at least kMinFrameBytes, since the unsigned subtraction would wrap below that;
// ParseCommand checks the size first. A frame of exactly that size gives an empty payload.
std::span<const unsigned char> PayloadOf(std::span<const unsigned char> frame) {
    return frame.subspan(kFrameHeaderBytes, frame.size() - kFrameOverhead);
}

// This command has a single valid form, so all five bytes are compared. It has its own start byte
// and is therefore tested before the check for kFrameStart.
bool IsCFrame(std::span<const unsigned char> d) {
    static constexpr unsigned char kCFrame[] = {kCFrameStart, 0x02, 0x00, CMD_C_FRAME, kFixedEnd};
    return std::ranges::equal(d, kCFrame);
}

// A frame that writes only the low byte of its length and ends in the fixed byte.
bool IsFixedEndFrame(std::span<const unsigned char> d) {
    // The high length byte stays 0 however long the frame is: a 300-byte frame has length 297 =
    // 0x129 and carries 0x29, 0x00. The caller must have checked the minimum size.
    const std::size_t length = d.size() - kBytesBeforeCode;
    return d[1] == (length & 0xFF) && d[2] == 0 && d.back() == kFixedEnd;
}

// The length is 16 bits, low byte first, and must match the datagram exactly: 7 bytes received
// need a length of 4. The last byte is the sum over everything before it.
bool IsSummedFrame(std::span<const unsigned char> d) {
    const std::size_t length = d[1] | (static_cast<std::size_t>(d[2]) << 8);
    return length + kBytesBeforeCode == d.size() && d.back() == FrameSum(d.first(d.size() - 1));
}

// Width, marker and address of the parameter-item commands, then w value bytes.
bool IsValueItem(std::span<const unsigned char> p, std::size_t valueBytes) {
    // The size test comes first so that p[0] and p[1] exist when they are read.
    return p.size() == kItemHeaderBytes + valueBytes && WidthCode(p[0]) >= 0 && p[1] == kItemMarker;
}

bool IsWriteValueItem(std::span<const unsigned char> p) {
    // The width byte is also the number of value bytes: width 2 needs a payload of 4 + 2 = 6
    // bytes.
    return !p.empty() && IsValueItem(p, p[0]);
}

// Width, count, width code x 32, 0, then the data block.
bool IsWriteBlockItem(std::span<const unsigned char> p) {
    if (p.size() < kItemHeaderBytes || WidthCode(p[0]) < 0) {
        return false;
    }
    const std::size_t count = p.size() - kItemHeaderBytes;
    // Only the low byte of the count is sent, so the real count comes from the payload size. A
    // 300-byte block of width 4 starts with 4, 0x2C, 0x40, 0.
    return p[1] == (count & 0xFF) && p[2] == (WidthCode(p[0]) << kWidthCodeShift) && p[3] == 0;
}

// Guards the handlers, which read payload bytes by fixed index. A new command needs a case here as
// well as in Handle, or its frames are rejected.
bool PayloadFits(int code, std::span<const unsigned char> p) {
    switch (code) {
    case CMD_STOP:
    case CMD_READ_SYSPARAM:
    case CMD_READ_PARAMS:
    case CMD_RESERVED_4:
    case CMD_READ_SCREEN:
    case CMD_RESERVED_33:
        return p.empty();
    case CMD_READ_WAVE:
        // Either a lone 0, which Handle answers with channel 0, or 1 followed by the channel 0 or
        // 1. The limit on p[1] keeps the generator index in range.
        return (p.size() == 1 && p[0] == 0) || (p.size() == 2 && p[0] == 1 && p[1] <= 1);
    case CMD_READ_MENU_ITEM:
    case CMD_LOCK:
    case CMD_KEY_PRESS:
        return p.size() == 2;
    case CMD_WRITE_MENU_ITEM:
        return p.size() == 3;
    case CMD_READ_SYSPARAM_ITEM:
        // A read names an item without sending a value, so the payload is just the 4 header bytes.
        return IsValueItem(p, 0);
    case CMD_WRITE_SYSPARAM_ITEM:
        return IsWriteValueItem(p);
    case CMD_WRITE_SYSPARAM:
        // Any length is well formed; AnswerWriteSysParam decides whether the block is taken over.
        return true;
    default:
        return false;
    }
}

// A whole datagram read as one command frame; nothing when it is not a valid one.
std::optional<SimCommand> ParseCommand(std::span<const unsigned char> d) {
    if (IsCFrame(d)) {
        return SimCommand{CMD_C_FRAME, {}, false};
    }
    // Must precede the read of d[3] and the call of PayloadOf, which both rely on the minimum
    // size.
    if (d.size() < kMinFrameBytes || d[0] != kFrameStart) {
        return std::nullopt;
    }
    const int code = d[3];
    const std::span<const unsigned char> payload = PayloadOf(d);
    // File requests end in the fixed byte instead of a sum. The payload may not be empty because
    // Handle skips its first byte to reach the name.
    if (code == CMD_READ_FILE) {
        if (IsFixedEndFrame(d) && !payload.empty()) {
            return SimCommand{code, payload, false};
        }
        return std::nullopt;
    }
    if (IsSummedFrame(d) && PayloadFits(code, payload)) {
        return SimCommand{code, payload, false};
    }
    // The block form of this command fails the summed test above: it ends in the fixed byte and
    // its second payload byte is a count, not the marker. blockForm tells the handler which layout
    // it has.
    if (code == CMD_WRITE_SYSPARAM_ITEM && IsFixedEndFrame(d) && IsWriteBlockItem(payload)) {
        return SimCommand{code, payload, true};
    }
    return std::nullopt;
}

// Low byte first: 0x10, 0x01 is address 0x110 = 272. The result may lie beyond the parameter
// table, so users compare it with the table size.
std::size_t ItemAddress(std::span<const unsigned char> p) {
    return p[2] | (static_cast<std::size_t>(p[3]) << 8);
}

// The reply to a command that carries no data.
int AckCode(int code) {
    return code + 0x80;
}

SimAnswer Single(int code, std::span<const unsigned char> payload = {}) {
    SimAnswer answer;
    answer.frames.push_back(BuildReplyFrame(code, payload));
    return answer;
}

// Sub-code 1 chunks of data, chunkBytes at a time, then the end frame.
void AppendSeries(SimAnswer& answer, int code, std::span<const unsigned char> data,
                  std::size_t chunkBytes, const Bytes& endPayload) {
    // chunkBytes must be at least 1 or the loop would not advance; CheckOptions ensures it. 2500
    // bytes in chunks of 1000 give frames of 1000, 1000 and 500 data bytes, then the end frame.
    // Empty data gives the end frame alone.
    for (std::size_t at = 0; at < data.size(); at += chunkBytes) {
        Bytes payload{SERIES_CHUNK};
        const auto part = data.subspan(at, std::min(chunkBytes, data.size() - at));
        payload.insert(payload.end(), part.begin(), part.end());
        answer.frames.push_back(BuildReplyFrame(code, payload));
    }
    answer.frames.push_back(BuildReplyFrame(code, endPayload));
}

bool FromLoopback(const sockaddr_in& from) {
    return from.sin_family == AF_INET && from.sin_addr.s_addr == htonl(INADDR_LOOPBACK);
}

// Counts scaled by a volts/div ratio, within the 16 bits the generator takes.
int ScaledCount(int count, double scale) {
    constexpr double kLow = -32768.0;
    constexpr double kHigh = 32767.0;
    // Clamping before rounding keeps the conversion to int in range even for a very large scale.
    return static_cast<int>(std::llround(std::clamp(count * scale, kLow, kHigh)));
}

// The shape of a signal of fixed voltage, drawn at the current volts/div instead of the
// configured one (both uV); unchanged when either is not positive.
WaveShape ScaledShape(WaveShape shape, std::int64_t configured, std::int64_t current) {
    // Also keeps the division below away from zero.
    if (configured <= 0 || current <= 0) {
        return shape;
    }
    // Doubling the volts/div halves the counts: amplitude 100 configured at 500000 uV becomes 50
    // at 1000000 uV.
    const double scale = static_cast<double>(configured) / static_cast<double>(current);
    shape.amplitude = ScaledCount(shape.amplitude, scale);
    shape.offset = ScaledCount(shape.offset, scale);
    return shape;
}

// Returns an empty text when the size is acceptable, the convention CheckOptions uses for all its
// checks.
std::string CheckChunk(const char* name, std::size_t bytes, std::size_t limit) {
    if (bytes < 1 || bytes > limit) {
        return std::string(name) + " must be 1 to " + std::to_string(limit);
    }
    return {};
}

} // namespace

// Members are initialised in the order the header declares them, and later ones read earlier ones:
// the texts need m_layout, m_sysParam needs m_laidOut and m_panel needs m_keyProtocolText. Keep
// that order when adding members. m_settings takes the SimSettings part of the options. The
// options are checked later, in Start.
CSimulatedInstrument::CSimulatedInstrument(SimOptions options)
    : m_options(std::move(options)), m_layout(m_options.model),
      m_laidOut(m_options.sysParamBlock.empty()),
      m_protocolText(m_options.protocolText.empty() ? m_layout.ProtocolText()
                                                    : m_options.protocolText),
      m_keyProtocolText(m_options.keyProtocolText.empty() ? m_layout.KeyProtocolText()
                                                          : m_options.keyProtocolText),
      m_noise(m_options.noise),
      m_settings(m_options), m_generators{WaveformGenerator(m_options.ch1),
                                          WaveformGenerator(m_options.ch2)},
      m_recordReady(m_options.recordReady),
      m_sysParam(m_laidOut ? m_options.ToBlock(m_layout) : m_options.sysParamBlock),
      m_panel(m_keyProtocolText) {}

// A std::thread destroyed while still joinable ends the process, so the thread is joined here.
CSimulatedInstrument::~CSimulatedInstrument() {
    Stop();
}

std::string CSimulatedInstrument::CheckOptions(const SimOptions& options) {
    if (options.model < 0 || options.model >= SimParameterLayout::kModelCount) {
        return "model must be 0 to " + std::to_string(SimParameterLayout::kModelCount - 1);
    }
    if (std::string error = options.Check(); !error.empty()) {
        return error;
    }
    if (options.sysParamBlock.size() > kMaxBlockBytes) {
        return "the system-parameter block must be at most " + std::to_string(kMaxBlockBytes) +
               " bytes";
    }
    if (std::string error = options.noise.Check(); !error.empty()) {
        return error;
    }
    // poll() takes a negative timeout as no limit, so a negative pause would hold up Pause until
    // Stop.
    if (options.pacingBytes < 1 || options.pacingPauseMs < 0) {
        return "pacing needs at least 1 byte and a pause of 0 ms or more";
    }
    // Wave chunks carry a channel byte besides the sub-code, hence the limit one lower: 2 + 65500
    // and 1 + 65501 both give a payload of 65502 bytes, the same as kMaxBlockBytes. The first
    // error found is reported.
    for (const std::string& error :
         {CheckChunk("chunk samples", options.chunkSamples, kMaxChunkBytes - 1),
          CheckChunk("file chunk bytes", options.fileChunkBytes, kMaxChunkBytes),
          CheckChunk("screen chunk bytes", options.screenChunkBytes, kMaxChunkBytes)}) {
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

// Multiplies before dividing so that little is lost to rounding: a depth of 10000 gives 8000
// samples with the menu shown and 9600 without.
int CSimulatedInstrument::RecordLength(const SimSettings& settings) {
    return settings.menuDisplay ? settings.depth * 4 / 5 : settings.depth * 24 / 25;
}

// Pixel 25650 is x 50, y 40, so block 1 + 16 * 1 = 17. The highest block, 15 + 16 * 11 = 191, fits
// a byte. An index past the last pixel wraps to the top of the image.
unsigned char CSimulatedInstrument::ScreenPixel(std::size_t index) {
    const std::size_t x = index % kScreenWidth;
    const std::size_t y = index / kScreenWidth % kScreenHeight;
    return static_cast<unsigned char>(x / kPixelBlock + kBlocksPerRow * (y / kPixelBlock));
}

bool CSimulatedInstrument::Start() {
    // Stays true until Stop has joined, even if Run has already returned by itself.
    if (m_thread.joinable()) {
        m_error = "the simulator already runs";
        return false;
    }
    m_error = CheckOptions(m_options);
    if (!m_error.empty()) {
        return false;
    }
    m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // m_port is 0 until the first successful bind; from then on it takes precedence over the
    // configured port.
    const std::uint16_t port = m_port != 0 ? m_port : m_options.port;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_socket < 0 || m_wake < 0 ||
        bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Built before Stop is called, because closing descriptors may change errno.
        m_error = std::string("cannot bind 127.0.0.1:") + std::to_string(port) + ": " +
                  std::strerror(errno);
        // Closes whichever of the two descriptors was opened and resets both to -1, so Start can
        // be tried again.
        Stop();
        return false;
    }
    // getsockname has filled in the port the system picked when 0 was asked for.
    m_port = ntohs(address.sin_port);
    // An earlier Stop leaves the flag set; it must be cleared before the thread starts, or Run
    // would return at once.
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// May be called repeatedly or without a successful Start: each step is skipped when there is
// nothing to wake, join or close.
void CSimulatedInstrument::Stop() {
    // Set before the wake-up, so that the thread finds the flag set when poll() returns.
    m_stopping = true;
    if (m_wake >= 0) {
        // An eventfd takes writes of 8 bytes. Nothing reads the value back, so the descriptor
        // stays readable and ends both the poll in Run and one in Pause.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Only after the join, since the thread uses both descriptors until it ends.
    for (int* fd : {&m_socket, &m_wake}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

void CSimulatedInstrument::Run() {
    pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake, POLLIN, 0}};
    while (!m_stopping) {
        // An interrupted wait is simply repeated; any other failure ends the thread.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        // Reacts to error flags as well as data. ReceiveOne does not block, so a wake-up without a
        // datagram does no harm.
        if (!m_stopping && fds[0].revents != 0) {
            ReceiveOne();
        }
    }
}

void CSimulatedInstrument::ReceiveOne() {
    Bytes datagram(kReceiveBytes);
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    // MSG_TRUNC makes recvfrom return the datagram's real length even when the buffer is shorter,
    // which is why the size is compared with the buffer below.
    const ssize_t received =
        recvfrom(m_socket, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_TRUNC,
                 reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (received < 0) {
        return;
    }
    const std::size_t size = static_cast<std::size_t>(received);
    if (size <= datagram.size()) {
        datagram.resize(size);
        // A datagram lost to the noise is counted neither as a command nor as rejected; a spoilt
        // one goes on to the parser.
        if (!m_noise.Apply(SimDirection::ToInstrument, datagram)) {
            return;
        }
    }
    std::optional<SimCommand> command;
    if (FromLoopback(from) && size <= kReceiveBytes) {
        // The command points into datagram, which must stay unchanged until Handle has returned.
        command = ParseCommand(datagram);
    }
    {
        // The lock ends with this block because Handle takes the same mutex again.
        std::lock_guard lock(m_mutex);
        if (!command) {
            ++m_rejected;
            return;
        }
        ++m_commandCounts[static_cast<std::size_t>(command->code)];
    }
    // The state changes here, before any fault on the reply is considered: a key press whose
    // answer is silenced has still taken effect.
    SimAnswer answer = Handle(*command);
    SendAnswer(answer, from);
}

SimAnswer CSimulatedInstrument::Handle(const SimCommand& command) {
    const auto& p = command.payload;
    switch (command.code) {
    case CMD_STOP:
    case CMD_RESERVED_4:
        return Single(AckCode(command.code));
    case CMD_KEY_PRESS: {
        std::lock_guard lock(m_mutex);
        m_keys.push_back(p[0]);
        // ApplySettings must run before StoreIn so that the block receives the settings after the
        // key press. A block supplied through the options is left alone.
        ApplySettings(m_panel.Press(p[0], m_settings));
        if (m_laidOut) {
            m_settings.StoreIn(m_layout, m_sysParam);
        }
        return Single(RSP_ACK_KEY);
    }
    case CMD_WRITE_MENU_ITEM:
        return AnswerMenuItem(command, true);
    case CMD_READ_MENU_ITEM:
        return AnswerMenuItem(command, false);
    case CMD_WRITE_SYSPARAM_ITEM:
        return AnswerWriteParamItem(command);
    case CMD_READ_SYSPARAM_ITEM:
        return AnswerParamItem(command);
    case CMD_READ_PARAMS: {
        std::lock_guard lock(m_mutex);
        // The parameter table followed by the menu table: 128 + 240 = 368 bytes.
        Bytes payload(m_paramTable.begin(), m_paramTable.end());
        payload.insert(payload.end(), m_menuTable.begin(), m_menuTable.end());
        return Single(RSP_PARAMS, payload);
    }
    case CMD_READ_SYSPARAM: {
        std::lock_guard lock(m_mutex);
        return Single(RSP_SYSPARAM, m_sysParam);
    }
    case CMD_WRITE_SYSPARAM:
        return AnswerWriteSysParam(command);
    case CMD_LOCK:
        return AnswerLock(command);
    case CMD_READ_WAVE:
        return AnswerWave(p[0] == 0 ? 0 : p[1]);
    case CMD_READ_FILE:
        return AnswerFile(p.subspan(1));
    case CMD_READ_SCREEN:
        return AnswerScreen();
    default: // CMD_RESERVED_33, CMD_C_FRAME
        // An answer without frames: the command is counted but nothing is sent, and SendAnswer
        // uses up no fault for it.
        return {};
    }
}

SimAnswer CSimulatedInstrument::AnswerMenuItem(const SimCommand& command, bool write) {
    const auto& p = command.payload;
    // Groups lie one after the other, 6 entries each: group 2, item 3 is entry 15. Past the
    // table's 240 entries a write is acknowledged without effect and a read gives 0.
    const std::size_t entry = p[0] * kMenuItemsPerGroup + p[1];
    std::lock_guard lock(m_mutex);
    if (write) {
        if (entry < m_menuTable.size()) {
            m_menuTable[entry] = p[2];
        }
        return Single(RSP_ACK_WRITE_MENU_ITEM);
    }
    const unsigned char value = entry < m_menuTable.size() ? m_menuTable[entry] : 0;
    return Single(RSP_MENU_ITEM, Bytes{value});
}

SimAnswer CSimulatedInstrument::AnswerParamItem(const SimCommand& command) {
    const auto& p = command.payload;
    const std::size_t address = ItemAddress(p);
    // The reply repeats the 4 request bytes and appends the value.
    Bytes payload(p.begin(), p.end());
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < p[0]; ++i) {
        // Bytes beyond the table read as 0: width 2 at address 127 gives the last table byte and a
        // 0.
        payload.push_back(address + i < m_paramTable.size() ? m_paramTable[address + i] : 0);
    }
    return Single(RSP_SYSPARAM_ITEM, payload);
}

SimAnswer CSimulatedInstrument::AnswerWriteParamItem(const SimCommand& command) {
    const auto& p = command.payload;
    if (!command.blockForm) {
        const std::size_t address = ItemAddress(p);
        std::lock_guard lock(m_mutex);
        // Stops at the end of the table: width 4 at address 126 stores two bytes. The
        // acknowledgement is the same either way.
        for (std::size_t i = 0; i < p[0] && address + i < m_paramTable.size(); ++i) {
            m_paramTable[address + i] = p[kItemHeaderBytes + i];
        }
    }
    return Single(RSP_ACK_WRITE_SYSPARAM_ITEM);
}

SimAnswer CSimulatedInstrument::AnswerWriteSysParam(const SimCommand& command) {
    std::lock_guard lock(m_mutex);
    // Recorded whatever the length, so a block that is not taken over can still be inspected.
    m_lastSysParamWritten.assign(command.payload.begin(), command.payload.end());
    // The block keeps the length it had at construction; a write of another length is acknowledged
    // but changes neither block nor settings.
    if (command.payload.size() == m_sysParam.size()) {
        m_sysParam = m_lastSysParamWritten;
        if (m_laidOut) {
            ApplySettings(m_settings.WithBlock(m_layout, m_sysParam));
        }
    }
    return Single(RSP_ACK_WRITE_SYSPARAM);
}

// Echoes the selector and reports 1 when a new record is ready. Only WhileRunning looks at the
// lock flag; Always advances the record on an unlock too.
SimAnswer CSimulatedInstrument::AnswerLock(const SimCommand& command) {
    const unsigned char selector = command.payload[0];
    const bool lock = command.payload[1] == kLockFlag;
    std::lock_guard guard(m_mutex);
    bool ready = false;
    switch (m_recordReady) {
    case RecordReady::WhileRunning:
        ready = lock && m_settings.Running();
        break;
    case RecordReady::Always:
        ready = true;
        break;
    case RecordReady::Never:
        break;
    }
    if (ready) {
        ++m_record;
    }
    return Single(RSP_LOCK, Bytes{selector, static_cast<unsigned char>(ready ? 1 : 0)});
}

// Copies what it needs under the lock and builds the frames without it, so a change of settings
// during the build cannot mix two states in one record.
SimAnswer CSimulatedInstrument::AnswerWave(int channel) {
    std::unique_lock lock(m_mutex);
    const std::uint32_t record = m_record;
    std::int64_t samples = RecordLength(m_settings);
    const int depth = m_settings.depth;
    WaveformGenerator generator = m_generators[static_cast<std::size_t>(channel)];
    std::uint32_t phaseRecord = record;
    std::int64_t phaseShift = 0;
    if (m_options.followTrigger && m_laidOut) {
        // A slope of 1 selects the falling edge; a block without this item counts as 0.
        const bool falling = m_layout.Read(m_sysParam, "TRIG-EDGE-SLOPE").value_or(0) == 1;
        // Without a shift the record keeps its free-running phase. With one, record number 0 and
        // the steady generator give successive records the same phase, moved by the shift.
        if (const auto shift = TriggerShift(m_settings, m_generators, falling, samples)) {
            generator = SteadyGenerator(generator);
            phaseRecord = 0;
            phaseShift = *shift;
        }
    }
    // Must come before TakeFault, which locks the same mutex.
    lock.unlock();
    bool announce = true;
    if (TakeFault(SimFault::UnannouncedRecord)) {
        announce = false;
    }
    if (TakeFault(SimFault::OverlongRecord)) {
        // Changed before the announcement and the chunks are built, so both use the longer count.
        samples = depth + kOverlongExtraSamples;
    }
    SimAnswer answer;
    if (announce) {
        const auto n = static_cast<std::uint32_t>(samples);
        // The sample count goes out in 24 bits, low byte first: 8000 = 0x1F40 is sent as 0x40,
        // 0x1F, 0x00.
        answer.frames.push_back(
            BuildReplyFrame(RSP_WAVE, Bytes{WAVE_ANNOUNCE, static_cast<unsigned char>(n & 0xFF),
                                            static_cast<unsigned char>((n >> 8) & 0xFF),
                                            static_cast<unsigned char>((n >> 16) & 0xFF)}));
    }
    const auto chunk = static_cast<std::int64_t>(m_options.chunkSamples);
    BusRecord bus;
    if (m_options.bus != SimBusTraffic::None) {
        // Made for the final sample count, after the overlong fault, because the chunk loop copies
        // that many values from it.
        bus =
            BusTrafficGenerator::SimulatorRecord(m_options.bus, record, static_cast<int>(samples));
    }
    // Empty when no bus traffic is configured; the loop then draws from the generator.
    const std::vector<signed char>& line = channel == 0 ? bus.data : bus.clock;
    // The last chunk takes the remainder: 80000 samples in chunks of 32000 give 32000, 32000 and
    // 16000.
    for (std::int64_t first = 0; first < samples; first += chunk) {
        std::vector<signed char> values(static_cast<std::size_t>(std::min(chunk, samples - first)));
        if (line.empty()) {
            generator.Fill(phaseRecord, first + phaseShift, values);
        } else {
            std::copy_n(line.begin() + first, values.size(), values.begin());
        }
        Bytes payload{WAVE_CHUNK, static_cast<unsigned char>(channel)};
        for (const signed char value : values) {
            payload.push_back(static_cast<unsigned char>(value));
        }
        answer.frames.push_back(BuildReplyFrame(RSP_WAVE, payload));
    }
    answer.frames.push_back(BuildReplyFrame(RSP_WAVE, Bytes{WAVE_END}));
    return answer;
}

// An unknown name is answered like an empty file, with the end frame alone. The texts are const
// members, so no lock is needed.
SimAnswer CSimulatedInstrument::AnswerFile(std::span<const unsigned char> name) {
    const std::string_view fileName(reinterpret_cast<const char*>(name.data()), name.size());
    std::string_view text;
    if (fileName == kProtocolFile) {
        text = m_protocolText;
    } else if (fileName == kKeyProtocolFile) {
        text = m_keyProtocolText;
    }
    const std::span data(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    SimAnswer answer;
    // The end frame carries a sum over the whole text, separate from the check byte of each frame.
    AppendSeries(answer, RSP_FILE_DATA, data, m_options.fileChunkBytes,
                 Bytes{SERIES_END, FrameSum(data)});
    return answer;
}

std::vector<unsigned char> CSimulatedInstrument::ScreenImage() const {
    if (m_options.numberedScreen) {
        Bytes image(kScreenBytes);
        for (std::size_t i = 0; i < image.size(); ++i) {
            image[i] = ScreenPixel(i);
        }
        return image;
    }
    SimScreenContent content;
    {
        // Covers only the copying of state; the drawing below runs without the lock.
        std::lock_guard lock(m_mutex);
        content.settings = m_settings;
        content.menu = m_panel.Menu();
        const int length = RecordLength(m_settings);
        for (std::size_t ch = 0; ch < content.traces.size(); ++ch) {
            // One record spread over the graticule, a sample per column at most.
            const int samples = std::min(length, kSimGraticuleWidth);
            std::vector<signed char> trace(static_cast<std::size_t>(std::max(samples, 0)));
            for (std::size_t i = 0; i < trace.size(); ++i) {
                // Picks evenly spaced samples: 8000 samples over 400 columns would put sample 20 *
                // i in column i. The product is taken in 64 bits so that a deep record cannot
                // overflow it.
                trace[i] = m_generators[ch].Sample(
                    static_cast<std::int64_t>(i) * length / std::max(samples, 1), m_record);
            }
            content.traces[ch] = std::move(trace);
        }
    }
    return DrawSimScreen(content);
}

SimMenu CSimulatedInstrument::Menu() const {
    std::lock_guard lock(m_mutex);
    return m_panel.Menu();
}

SimAnswer CSimulatedInstrument::AnswerScreen() const {
    const Bytes image = ScreenImage();
    SimAnswer answer;
    // With the default chunk size, 307200 pixels make 10 chunks of 30720 and an end frame.
    AppendSeries(answer, RSP_SCREEN, image, m_options.screenChunkBytes, Bytes{SERIES_END});
    return answer;
}

void CSimulatedInstrument::SendAnswer(SimAnswer& answer, const sockaddr_in& peer) {
    // The empty test comes first, so a command without a reply does not use up a Silence fault.
    if (answer.frames.empty() || TakeFault(SimFault::Silence)) {
        return;
    }
    if (TakeFault(SimFault::Abort)) {
        // The answer has at least one frame here, so the position after the first exists; for a
        // single-frame answer the abort goes last.
        answer.frames.insert(answer.frames.begin() + 1, BuildReplyFrame(RSP_ABORT, {}));
    }
    std::size_t sinceLastPause = 0;
    for (Bytes& frame : answer.frames) {
        if (m_stopping) {
            return;
        }
        // Checked before a frame goes out, so no pause follows the last one. With the defaults,
        // the announcement and one full 32007-byte chunk pass the 32000 limit and the next frame
        // waits.
        if (sinceLastPause >= m_options.pacingBytes) {
            sinceLastPause = 0;
            if (!Pause(m_options.pacingPauseMs)) {
                return;
            }
        }
        // Counted before the frame is moved away, and at full size even if a fault then drops or
        // shortens it.
        sinceLastPause += frame.size();
        SendFrame(std::move(frame), peer);
    }
}

void CSimulatedInstrument::SendFrame(Bytes frame, const sockaddr_in& peer) {
    // A dropped frame returns before the other checks and so leaves their counts as they were.
    if (frame.empty() || TakeFault(SimFault::DropFrame)) {
        return;
    }
    if (TakeFault(SimFault::TruncateFrame)) {
        frame.pop_back();
    }
    if (TakeFault(SimFault::CorruptFrame)) {
        const std::size_t payload = frame.size() - kFrameOverhead;
        frame[payload == 0 ? kFrameHeaderBytes - 1 : kFrameHeaderBytes + payload / 2] ^= 0xFF;
    }
    if (TakeFault(SimFault::BadChecksum)) {
        // Wraps from 0xFF to 0x00, so the byte differs from the sum in that case too.
        frame.back() = static_cast<unsigned char>(frame.back() + 1);
    }
    // The random noise acts last, on the frame as the injected faults have left it.
    if (!m_noise.Apply(SimDirection::ToProgram, frame)) {
        return;
    }
    sendto(m_socket, frame.data(), frame.size(), MSG_DONTWAIT,
           reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
}

bool CSimulatedInstrument::Pause(int ms) {
    pollfd wake{m_wake, POLLIN, 0};
    // A timeout gives 0 and means carry on; a readable m_wake gives 1 and means stop. An
    // interrupted wait counts as a finished pause.
    return poll(&wake, 1, ms) <= 0 && !m_stopping;
}

// The delay runs down before the count: InjectFault(f, 2, 3) lets three replies pass, hits the
// next two and is then spent. Each call counts as one reply, so ask once per reply and without
// holding the mutex.
bool CSimulatedInstrument::TakeFault(SimFault fault) {
    std::lock_guard lock(m_mutex);
    int& left = m_faults[FaultIndex(fault)];
    if (left == 0) {
        return false;
    }
    if (int& delay = m_faultDelays[FaultIndex(fault)]; delay > 0) {
        --delay;
        return false;
    }
    // kUntilCleared is negative and is therefore not counted down.
    if (left > 0) {
        --left;
    }
    return true;
}

void CSimulatedInstrument::InjectFault(SimFault fault, int count, int after) {
    std::lock_guard lock(m_mutex);
    // Replaces what was set for this fault instead of adding to it; any negative count means until
    // cleared.
    m_faults[FaultIndex(fault)] = count < 0 ? kUntilCleared : count;
    m_faultDelays[FaultIndex(fault)] = std::max(after, 0);
}

void CSimulatedInstrument::ClearFault(SimFault fault) {
    InjectFault(fault, 0);
}

void CSimulatedInstrument::ClearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.fill(0);
    m_faultDelays.fill(0);
}

void CSimulatedInstrument::ApplySettings(const SimSettings& settings) {
    // Assigned first because the lambda below reads the new volts/div from m_settings.
    m_settings = settings;
    const auto shape = [this](const WaveShape& configured, int channel) {
        // Scales from the configured shape, not from the present generator, so rounding does not
        // build up over repeated volts/div changes.
        return WaveformGenerator(ScaledShape(configured,
                                             m_options.VoltsPerDiv(channel, m_layout.Model()),
                                             m_settings.VoltsPerDiv(channel, m_layout.Model())));
    };
    m_generators = {shape(m_options.ch1, 0), shape(m_options.ch2, 1)};
}

void CSimulatedInstrument::SetRunning(bool running) {
    std::lock_guard lock(m_mutex);
    m_settings.runState = running ? "Auto" : "STOP";
    if (m_laidOut) {
        // Keeps the block that CMD_READ_SYSPARAM returns in step with the run state.
        m_settings.StoreIn(m_layout, m_sysParam);
    }
}

void CSimulatedInstrument::SetRecordReady(RecordReady ready) {
    std::lock_guard lock(m_mutex);
    m_recordReady = ready;
}

std::uint32_t CSimulatedInstrument::RecordNumber() const {
    std::lock_guard lock(m_mutex);
    return m_record;
}

WaveformGenerator CSimulatedInstrument::Generator(int channel) const {
    std::lock_guard lock(m_mutex);
    // Any channel other than 0 selects CH2. The caller gets a copy, which later settings do not
    // change.
    return m_generators[channel == 0 ? 0 : 1];
}

SimSettings CSimulatedInstrument::Settings() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

int CSimulatedInstrument::CommandCount(int code) const {
    std::lock_guard lock(m_mutex);
    // A code outside the table gives 0 instead of an invalid access.
    return code >= 0 && code < static_cast<int>(m_commandCounts.size())
               ? m_commandCounts[static_cast<std::size_t>(code)]
               : 0;
}

int CSimulatedInstrument::RejectedCount() const {
    std::lock_guard lock(m_mutex);
    return m_rejected;
}

std::vector<unsigned char> CSimulatedInstrument::LastSysParamWritten() const {
    std::lock_guard lock(m_mutex);
    // Empty until the first block write arrives.
    return m_lastSysParamWritten;
}

std::vector<unsigned char> CSimulatedInstrument::SysParamBlock() const {
    std::lock_guard lock(m_mutex);
    return m_sysParam;
}

std::vector<unsigned char> CSimulatedInstrument::KeysPressed() const {
    std::lock_guard lock(m_mutex);
    return m_keys;
}
