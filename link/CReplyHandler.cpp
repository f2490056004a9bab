/*
 * Takes one read from the instrument, checks it as a reply frame and applies it to the program's
 * shared state while g_csLock is held. HandleRead drives this: HandleReply picks a handler by the
 * reply code, and the outcome decides whether the hand-shake (g_bSend) is released or a memory
 * failure reported after the unlock. Wave transfers run as announcement, chunks, end; the sample
 * counts live for one transfer, while m_record lasts until its channels are complete, so it can
 * span several. ExpectRecord names the channels wanted before their transfers arrive; with none
 * named, a transfer is a record of its own.
 */
#include "link/CReplyHandler.h"

#include "link/CInstrumentLink.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace {

// Offsets inside a reply frame.
constexpr std::size_t kCodeOffset = 3;
// Several offsets below share the value 5 because the byte after the sub-code means something
// different in each kind of reply.
constexpr std::size_t kSubCodeOffset = 4;
constexpr std::size_t kLockFlagOffset = 5;
constexpr std::size_t kAnnouncedLengthOffset = 5; // 24-bit record length, samples
constexpr std::size_t kChannelOffset = 5;
constexpr std::size_t kSamplesOffset = 6;
constexpr std::size_t kSeriesDataOffset = 5; // text or screen bytes after the sub-code
constexpr std::size_t kSysParamOffset = 4;
constexpr std::size_t kParamsMenuOffset = kSysParamOffset + kSysParamAreaBytes;
constexpr std::size_t kMenuValueOffset = 4;
constexpr std::size_t kItemWidthOffset = 4;
constexpr std::size_t kItemAddressOffset = 6; // 16-bit address in the system-parameter area
constexpr std::size_t kItemValueOffset = 8;
constexpr int kMenuItemsPerGroup = 6;

// True when the frame carries a payload byte at offset: the check byte is not data.
bool Carries(std::span<const unsigned char> frame, std::size_t offset) {
    // One byte for the payload and one for the check byte after it: in a frame of 6 bytes offset 4
    // passes (6 <= 6), while offset 5 is the check byte and fails (7 > 6).
    return offset + 2 <= frame.size();
}

// The payload bytes from offset on, up to the check byte; empty when there are none.
std::span<const unsigned char> PayloadFrom(std::span<const unsigned char> frame,
                                           std::size_t offset) {
    // The size leaves out the check byte: 10 bytes read from offset 5 give 4, bytes 5 to 8.
    // Carries is tested first because the unsigned subtraction would wrap for a frame that is too
    // short.
    return Carries(frame, offset) ? frame.subspan(offset, frame.size() - 1 - offset)
                                  : std::span<const unsigned char>();
}

// g_DepthSize, never below 0: the samples each channel buffer holds.
std::uint32_t CommittedDepth() {
    return static_cast<std::uint32_t>(std::max(0, g_DepthSize.load()));
}

// The limit comes from an int, so the cast cannot overflow: 10000 samples at a depth of 4000 give
// 4000.
int RecordLength(std::uint32_t samples) {
    return static_cast<int>(std::min(samples, CommittedDepth()));
}

bool IsValueWidth(unsigned width) {
    return width == 1 || width == 2 || width == 4 || width == 8;
}

// The run states at whose status-form end the views are told of a new record.
bool IsRunStateWithRecord(const CString& state) {
    return state == "STOP" || state == "Ready" || state == "Astop" || state == "Armed";
}

void PostSysParamNewData() {
    CWindowService::Post(g_hLeftWnd.load(), WM_SYSPARAM_NEWDATA);
}

// Stops at the largest 32-bit value. A count that wrapped to a small number would pass the depth
// test in HandleWaveChunk again and overwrite the start of the buffer.
void AddCounted(std::uint32_t& count, std::size_t samples) {
    const std::uint32_t room = std::numeric_limits<std::uint32_t>::max() - count;
    count += static_cast<std::uint32_t>(std::min<std::size_t>(samples, room));
}

} // namespace

CReplyHandler::CReplyHandler(CInstrumentLink& link) : m_link(link) {}

// Also drops the channels asked for, which ForgetRecord keeps. The running totals m_nIncomplete
// and m_nStoredBlocks are left as they are.
void CReplyHandler::Reset() {
    RestartRecord();
    m_record = {};
    m_bBuffersChanged = false;
    m_bConfigShort = false;
    UIDataPos = 0;
}

void CReplyHandler::HandleRead(const unsigned char* data, std::size_t received) {
    std::size_t size = 0;
    // A short or damaged frame releases the hand-shake without being handled; one with a bad start
    // changes nothing. The handlers see the size set by the check, not the number of bytes
    // received.
    switch (CheckReplyFrame({data, received}, size)) {
    case FrameCheck::TooShort:
    case FrameCheck::Damaged:
        g_bSend = 1;
        return;
    case FrameCheck::BadStart:
        return;
    case FrameCheck::Valid:
        break;
    }
    g_bRespose = 1;
    Outcome outcome = Outcome::Handled;
    {
        std::lock_guard lock(g_csLock);
        outcome = HandleReply({data, size});
    }
    // Runs after g_csLock is released, so the failure report is not made under the lock. A memory
    // fault does not release the hand-shake, and it is reported once until RestartRecord clears
    // the flag, however many chunks fail.
    if (outcome == Outcome::Dropped) {
        g_bSend = 1;
    } else if (outcome == Outcome::MemoryFault && !m_bMemoryReported) {
        m_bMemoryReported = true;
        CInstrumentLink::ReportFailure(LINK_FAILURE_MEMORY);
    }
}

// A valid frame carries at least its header and check byte, so the code is there.
CReplyHandler::Outcome CReplyHandler::HandleReply(Frame frame) {
    switch (frame[kCodeOffset]) {
    case RSP_ACK_STOP:
    case RSP_ACK_4:
    case RSP_ACK_WRITE_SYSPARAM:
    case RSP_ACK_KEY:
    case RSP_ACK_WRITE_MENU_ITEM:
    case RSP_ACK_WRITE_SYSPARAM_ITEM:
        g_bSend = 1;
        return Outcome::Handled;
    case RSP_SYSPARAM:
        return HandleSysParam(frame);
    case RSP_WAVE:
        return HandleWave(frame);
    case RSP_PARAMS:
        return HandleParams(frame);
    case RSP_ABORT:
        HandleAbort();
        return Outcome::Handled;
    case RSP_MENU_ITEM:
        return HandleMenuItem(frame);
    case RSP_SYSPARAM_ITEM:
        return HandleSysParamItem(frame);
    case RSP_FILE_DATA:
        return HandleFileData(frame);
    case RSP_LOCK:
        return HandleLock(frame);
    case RSP_SCREEN:
        return HandleScreen(frame);
    default:
        return Outcome::Handled;
    }
}

// The parameter tree releases the hand-shake after its intake of the block.
CReplyHandler::Outcome CReplyHandler::HandleSysParam(Frame frame) {
    const int length = g_SysParamLen;
    const std::span<const unsigned char> block = PayloadFrom(frame, kSysParamOffset);
    // A payload longer than g_SysParamLen is accepted and its surplus ignored; a shorter one is
    // dropped before a byte is copied, so the block is never half replaced.
    if (g_pSysParamBuffer == nullptr || length < 0 ||
        block.size() < static_cast<std::size_t>(length)) {
        return Outcome::Dropped;
    }
    std::copy_n(block.data(), length, g_pSysParamBuffer);
    ++m_nStoredBlocks;
    PostSysParamNewData();
    return Outcome::Handled;
}

CReplyHandler::Outcome CReplyHandler::HandleParams(Frame frame) {
    // Testing the last byte of the menu area covers both areas, so either both buffers are
    // replaced or neither is.
    if (!Carries(frame, kParamsMenuOffset + kMenuParamAreaBytes - 1)) {
        return Outcome::Dropped;
    }
    std::memcpy(ADBufferSysParam, frame.data() + kSysParamOffset, kSysParamAreaBytes);
    std::memcpy(ADBufferMenuParam, frame.data() + kParamsMenuOffset, kMenuParamAreaBytes);
    PostSysParamNewData();
    g_bSend = 1;
    return Outcome::Handled;
}

void CReplyHandler::HandleAbort() {
    // Must come before RestartRecord, which clears the counts tested here. If channels were asked
    // for, the record stays marked incomplete until the next ExpectRecord; otherwise it is
    // forgotten and the next transfer starts afresh.
    if (m_record.started || m_nCH1Count != 0 || m_nCH2Count != 0) {
        MarkIncomplete();
    }
    RestartRecord();
    if (m_record.asked == 0) {
        ForgetRecord();
    }
    m_link.Host().ClearCommandQueue();
    g_ReadWfm = 0;
    g_WaveTransOver = 1;
    g_bSend = 1;
}

CReplyHandler::Outcome CReplyHandler::HandleMenuItem(Frame frame) {
    // The reply carries just the value, so its place comes from cmdItem: group 2, item 3 gives 2 *
    // 6 + 3 = 15. The 64-bit arithmetic keeps a large group from overflowing before the range
    // check.
    const std::int64_t position =
        static_cast<std::int64_t>(cmdItem.group) * kMenuItemsPerGroup + cmdItem.item;
    if (!Carries(frame, kMenuValueOffset) || position < 0 || position >= kMenuParamAreaBytes) {
        return Outcome::Dropped;
    }
    ADBufferMenuParam[position] = static_cast<char>(frame[kMenuValueOffset]);
    PostSysParamNewData();
    g_bSend = 1;
    return Outcome::Handled;
}

// A width other than 1, 2, 4 or 8 stores nothing but is still announced.
CReplyHandler::Outcome CReplyHandler::HandleSysParamItem(Frame frame) {
    if (!Carries(frame, kItemWidthOffset)) {
        return Outcome::Dropped;
    }
    const unsigned width = frame[kItemWidthOffset];
    if (IsValueWidth(width)) {
        if (!Carries(frame, kItemValueOffset + width - 1)) {
            return Outcome::Dropped;
        }
        // Low byte first: 0x10 then 0x02 give 0x210, or 528. The check on the last value byte has
        // already shown that both address bytes are present.
        const std::size_t address = frame[kItemAddressOffset] |
                                    (static_cast<std::size_t>(frame[kItemAddressOffset + 1]) << 8);
        if (address + width > kSysParamAreaBytes) {
            return Outcome::Dropped;
        }
        std::memcpy(ADBufferSysParam + address, frame.data() + kItemValueOffset, width);
    }
    PostSysParamNewData();
    g_bSend = 1;
    return Outcome::Handled;
}

// Keeps the flag of the latest lock command so that HandleLock can tell which request a reply
// answers; other commands leave it unchanged.
void CReplyHandler::NoteFrameSent(std::span<const unsigned char> frame) {
    if (Carries(frame, kLockFlagOffset) && frame[kCodeOffset] == CMD_LOCK) {
        m_nLockFlagSent = frame[kLockFlagOffset];
    }
}

// The hand-shake is released first; a lock reply the parameter tree asked to skip
// changes nothing else, and only the answer to a lock re-arms the data poll.
CReplyHandler::Outcome CReplyHandler::HandleLock(Frame frame) {
    if (!Carries(frame, kLockFlagOffset)) {
        return Outcome::Dropped;
    }
    g_bSend = 1;
    if (g_CT == 1) {
        g_CT = 0;
        return Outcome::Handled;
    }
    if (m_nLockFlagSent.load() == 1) {
        g_WaveTransOver = 1;
    }
    const unsigned char hasRecord = frame[kLockFlagOffset];
    // A value above 1 leaves g_ReadWfm as it was.
    if (hasRecord <= 1) {
        g_ReadWfm = hasRecord;
    }
    return Outcome::Handled;
}

CReplyHandler::Outcome CReplyHandler::HandleWave(Frame frame) {
    if (!Carries(frame, kSubCodeOffset)) {
        return Outcome::Dropped;
    }
    // Announcements and chunks do not release the hand-shake; either form of end does, so no
    // release comes from here in the middle of a transfer.
    switch (frame[kSubCodeOffset]) {
    case WAVE_ANNOUNCE:
        return HandleAnnouncement(frame);
    case WAVE_CHUNK:
        return HandleWaveChunk(frame);
    case WAVE_END:
        HandleWaveEnd();
        return Outcome::Handled;
    case WAVE_END_STATUS:
        HandleWaveEndStatus();
        return Outcome::Handled;
    default:
        return Outcome::Handled;
    }
}

CReplyHandler::Outcome CReplyHandler::HandleAnnouncement(Frame frame) {
    if (!Carries(frame, kAnnouncedLengthOffset + 2)) {
        return Outcome::Dropped;
    }
    // Low byte first: 0x10, 0x27, 0x00 give 10000.
    const std::uint32_t announced = frame[kAnnouncedLengthOffset] |
                                    (frame[kAnnouncedLengthOffset + 1] << 8) |
                                    (frame[kAnnouncedLengthOffset + 2] << 16);
    if (m_nCH1Count != 0 || m_nCH2Count != 0) {
        MarkIncomplete(); // the previous transfer never ended
        if (m_record.asked == 0) {
            ForgetRecord(); // it was a record of its own
        }
    }
    // Has to follow the test of the old counts and precede the assignments below, since it clears
    // both the counts and the announcement.
    RestartRecord();
    waveDataLen = RecordLength(announced);
    UpdateWaveDots();
    m_bAnnounced = true;
    // Kept without the depth limit, unlike waveDataLen: with 10000 announced and a depth of 4000,
    // waveDataLen is 4000 but CloseTransfer still compares against 10000.
    m_nAnnounced = announced;
    m_record.started = true;
    m_link.Host().UpdateViewsValue(waveDataLen);
    return Outcome::Handled;
}

// Samples are stored at the running count of their channel; those at or beyond the
// committed depth are counted but not stored.
CReplyHandler::Outcome CReplyHandler::HandleWaveChunk(Frame frame) {
    if (!Carries(frame, kChannelOffset)) {
        return Outcome::Dropped;
    }
    const auto channel = static_cast<signed char>(frame[kChannelOffset]);
    if (channel != 0 && channel != 1) {
        return Outcome::Handled;
    }
    unsigned char* const target = channel == 0 ? ADBufferCH1 : ADBufferCH2;
    std::uint32_t& count = channel == 0 ? m_nCH1Count : m_nCH2Count;
    m_record.started = true;
    if (target == nullptr) {
        // Remembered so that CloseTransfer does not take the transfer as whole, even if the other
        // channel arrives in full.
        m_bChunkLost = true;
        return Outcome::MemoryFault;
    }
    const std::span<const unsigned char> samples = PayloadFrom(frame, kSamplesOffset);
    const std::uint32_t depth = CommittedDepth();
    // At a depth of 4000 and a count of 3900, a chunk of 200 stores 100 samples and moves the
    // count to 4100. The count passing the depth is what tells CloseTransfer that samples were cut
    // off.
    if (count < depth && !samples.empty()) {
        const std::size_t stored = std::min<std::size_t>(samples.size(), depth - count);
        std::copy_n(samples.data(), stored, target + count);
        m_bBuffersChanged = true;
    }
    AddCounted(count, samples.size());
    return Outcome::Handled;
}

// Without an announcement the record is as long as the first channel that sent samples.
void CReplyHandler::HandleWaveEnd() {
    if (!m_bAnnounced) {
        const std::uint32_t received = m_nCH1Count != 0   ? m_nCH1Count
                                       : m_nCH2Count != 0 ? m_nCH2Count
                                                          : m_nThirdCount;
        if (received != 0) {
            waveDataLen = RecordLength(received);
        }
        UpdateWaveDots();
        m_link.Host().UpdateViewsValue(waveDataLen);
    }
    // CloseTransfer moves the counts into m_record before RestartRecord clears them. With both
    // channels asked for, a first transfer with CH1 alone delivers nothing and keeps its result; a
    // second with CH2 completes the pair and delivers it.
    CloseTransfer();
    RestartRecord();
    g_bSend = 1;
    if (IsRecordComplete()) {
        DeliverRecord();
    } else if (m_record.asked == 0) {
        ForgetRecord();
    }
}

// Only a state with a record shows one; the state alone is told while the buffers still
// hold the last record told.
void CReplyHandler::HandleWaveEndStatus() {
    const bool carried = CloseTransfer();
    RestartRecord();
    g_bSend = 1;
    const bool shown = IsRunStateWithRecord(g_wfmParam.strRunState);
    if (IsRecordComplete()) {
        if (shown) {
            DeliverRecord();
        } else {
            // The samples are in the buffers but the views were not told, so m_bBuffersChanged
            // stays set and blocks the state-only notice below until a record is delivered.
            ForgetRecord();
        }
    } else if (m_record.asked == 0) {
        ForgetRecord();
    }
    // A delivery above implies that this transfer carried samples, so the views are not notified
    // twice for one end.
    if (shown && !carried && !m_bBuffersChanged) {
        m_link.NotifyViews();
    }
}

// Clears what belongs to one transfer. m_record and m_bBuffersChanged stay, because they must
// outlast it.
void CReplyHandler::RestartRecord() {
    m_nCH1Count = 0;
    m_nCH2Count = 0;
    m_nThirdCount = 0;
    m_bAnnounced = false;
    m_nAnnounced = 0;
    m_bChunkLost = false;
    m_bMemoryReported = false;
}

void CReplyHandler::ExpectRecord(unsigned channels) {
    // Replies change m_record under the same lock. A record already marked incomplete has been
    // counted, so it is not counted again here.
    std::lock_guard lock(g_csLock);
    if (m_record.started && !m_record.incomplete) {
        ++m_nIncomplete; // a channel it asked for never arrived
    }
    RestartRecord();
    m_record = {};
    // Bits other than the two channels are dropped; 0 makes each transfer stand alone.
    m_record.asked = channels & (kCH1 | kCH2);
}

// Checks each channel that carried samples in the transfer that ends; true when any did.
bool CReplyHandler::CloseTransfer() {
    bool carried = false;
    for (const auto& [bit, count] : {std::pair{kCH1, m_nCH1Count}, std::pair{kCH2, m_nCH2Count}}) {
        if (count == 0) {
            continue;
        }
        carried = true;
        // The announcement decides first, then the length of a channel already complete in this
        // record; with neither, the count is compared with itself and passes.
        const std::uint32_t expected = m_bAnnounced           ? m_nAnnounced
                                       : m_record.length != 0 ? m_record.length
                                                              : count;
        // Channels of one record must have equal lengths, also across transfers. With 5000
        // announced and enough depth, CH1 at 5000 is complete and sets the length; CH2 at 4999
        // then makes the whole record incomplete.
        const bool whole = count == expected && count <= CommittedDepth() && !m_bChunkLost &&
                           (m_record.length == 0 || count == m_record.length);
        if (!whole) {
            MarkIncomplete();
            continue;
        }
        m_record.complete |= bit;
        m_record.length = count;
    }
    // An end without samples is a loss if some were announced or a chunk found no buffer; an
    // announcement of 0 is not.
    if (!carried && (m_bChunkLost || (m_bAnnounced && m_nAnnounced != 0))) {
        MarkIncomplete();
    }
    return carried;
}

void CReplyHandler::MarkIncomplete() {
    // Counts a record once, however many of its transfers or channels fail.
    if (!m_record.incomplete) {
        m_record.incomplete = true;
        ++m_nIncomplete;
    }
    m_record.started = true;
}

bool CReplyHandler::IsRecordComplete() const {
    if (m_record.incomplete || m_record.complete == 0) {
        return false;
    }
    // With nothing asked for, both sides are 0, so one whole channel is enough. Extra channels
    // beyond those asked for do no harm.
    return (m_record.complete & m_record.asked) == m_record.asked;
}

void CReplyHandler::DeliverRecord() {
    m_link.NotifyViews();
    m_bBuffersChanged = false;
    ForgetRecord();
}

// The channels asked for stay asked: a later transfer alone does not make a record.
void CReplyHandler::ForgetRecord() {
    m_record = Record{.asked = m_record.asked};
}

void CReplyHandler::UpdateWaveDots() {
    const float grid = g_GridNum;
    // An unusable grid count keeps the previous WaveDots, as does one that rounds to 0 tenths,
    // which would divide by zero below.
    if (!std::isfinite(grid) || grid <= 0.0f) {
        return;
    }
    // Tenths of a division, exact for the grid counts in use; a count this large leaves
    // less than one sample per division.
    constexpr double kLargestTenths = 1e15;
    const double tenths = std::round(static_cast<double>(grid) * 10.0);
    if (tenths < 1.0) {
        return;
    }
    const std::int64_t samples = std::max(waveDataLen.load(), 0);
    // 10000 samples over 12.5 divisions: 100000 / 125 = 800 per division. The INT_MAX limit
    // matters for grids below one division, where the result exceeds the sample count.
    WaveDots = tenths >= kLargestTenths
                   ? 0
                   : static_cast<int>(std::min<std::int64_t>(
                         samples * 10 / static_cast<std::int64_t>(tenths), INT_MAX));
}

CReplyHandler::Outcome CReplyHandler::HandleFileData(Frame frame) {
    if (!Carries(frame, kSubCodeOffset)) {
        return Outcome::Dropped;
    }
    switch (frame[kSubCodeOffset]) {
    case SERIES_CHUNK:
        return HandleConfigChunk(frame);
    case SERIES_END:
        return HandleConfigEnd(frame);
    default:
        return Outcome::Handled;
    }
}

// Every byte of the chunk counts towards the sum; the text ends at its first zero byte.
CReplyHandler::Outcome CReplyHandler::HandleConfigChunk(Frame frame) {
    const std::span<const unsigned char> bytes = PayloadFrom(frame, kSeriesDataOffset);
    const std::size_t textLength =
        static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
    // Text is appended at the current terminator and the sum goes on from g_ConfigCheck; neither
    // Reset nor the two config handlers empties them.
    const std::size_t held = strnlen(ADBufferConfig, kConfigTextBytes);
    // One byte is kept for the terminator: with 5 bytes left, 4 characters fit and 5 do not. A
    // refused chunk adds nothing to text or sum, and the flag makes HandleConfigEnd report
    // failure.
    if (held + textLength >= kConfigTextBytes) {
        m_bConfigShort = true;
        return Outcome::Dropped;
    }
    auto sum = static_cast<unsigned char>(g_ConfigCheck.load());
    for (const unsigned char byte : bytes) {
        // The sum is kept modulo 256: 200 + 100 gives 44.
        sum = static_cast<unsigned char>(sum + byte);
    }
    g_ConfigCheck = static_cast<char>(sum);
    std::copy_n(bytes.data(), textLength, ADBufferConfig + held);
    ADBufferConfig[held + textLength] = '\0';
    return Outcome::Handled;
}

CReplyHandler::Outcome CReplyHandler::HandleConfigEnd(Frame frame) {
    if (!Carries(frame, kSeriesDataOffset)) {
        return Outcome::Dropped;
    }
    // The last payload byte, just before the frame's own check byte, holds the sum of the whole
    // text series.
    const unsigned char expected = frame[frame.size() - 2];
    const bool whole = !m_bConfigShort;
    m_bConfigShort = false;
    // Written before g_OverRecConfig, so code that waits for the end finds the verdict already
    // there.
    g_RecConfigRight =
        whole && static_cast<unsigned char>(g_ConfigCheck.load()) == expected ? 1 : 0;
    g_OverRecConfig = 1;
    g_bSend = 1;
    return Outcome::Handled;
}

CReplyHandler::Outcome CReplyHandler::HandleScreen(Frame frame) {
    if (!Carries(frame, kSubCodeOffset)) {
        return Outcome::Dropped;
    }
    switch (frame[kSubCodeOffset]) {
    case SERIES_CHUNK:
        HandleScreenChunk(frame);
        return Outcome::Handled;
    case SERIES_END:
        HandleScreenEnd();
        return Outcome::Handled;
    default:
        return Outcome::Handled;
    }
}

// A position outside the image starts a new one.
void CReplyHandler::HandleScreenChunk(Frame frame) {
    g_bGetUI = 0;
    int position = UIDataPos;
    // A position equal to the image size is still valid: it leaves no room, so surplus bytes are
    // ignored and the image stays whole. Clearing the buffer keeps pixels of an earlier image out
    // of the new one.
    if (position <= 0 || position > kScreenImageBytes) {
        position = 0;
        std::memset(ADBufferUI, 0, sizeof(ADBufferUI));
    }
    const std::span<const unsigned char> pixels = PayloadFrom(frame, kSeriesDataOffset);
    const std::size_t copied = std::min<std::size_t>(
        pixels.size(), static_cast<std::size_t>(kScreenImageBytes - position));
    std::copy_n(pixels.data(), copied, ADBufferUI + position);
    UIDataPos = position + static_cast<int>(copied);
}

// An image that is not whole is dropped without a message.
void CReplyHandler::HandleScreenEnd() {
    if (UIDataPos == kScreenImageBytes) {
        CWindowService::Post(g_hVtBoardWnd.load(), WM_LCD_NEWDATA);
    }
    // Reset for whole and partial images alike, so the next chunk begins at the top.
    UIDataPos = 0;
    g_bSend = 1;
    g_bGetUI = 1;
}
