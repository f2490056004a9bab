// CReplyHandler: checks each transfer the receive thread reads and handles a valid reply
// while it holds g_csLock: stores it in the shared buffers, sets the hand-shake flags and
// tells the windows that new data has arrived. Every reply is checked against the buffer
// it fills before anything is copied; a reply that does not fit is dropped and releases
// the hand-shake.
//
// Used by the receive thread only (tests call it directly); its waveform transfer state
// belongs to that thread. g_csLock is held for the whole handling of one valid reply,
// including the calls of the host's UpdateViewsValue and ClearCommandQueue and of the
// link's NotifyViews; a memory failure is reported after it has been released.
//
// What arrives is untrusted, so beyond the plain handling of each reply:
// - A payload byte is read only when the frame carries it: the check byte is never read
//   as data. Each reply needs its own bytes: a sub-code (byte 4) for RSP_WAVE,
//   RSP_FILE_DATA and RSP_SCREEN; byte 5 for RSP_LOCK and for a waveform chunk's channel;
//   bytes 5-7 for a length announcement; bytes 4-371 for RSP_PARAMS; byte 4 for
//   RSP_MENU_ITEM; bytes 4-7 + w for RSP_SYSPARAM_ITEM of width w; a sum byte after the
//   sub-code for the end of a configuration text.
// - Each reply must fit the buffer it fills: a RSP_SYSPARAM_ITEM value lies inside the
//   128-byte system-parameter area (address + w <= 128); a RSP_MENU_ITEM position (menu
//   group x 6 + item of cmdItem) inside the 240-byte menu area; a configuration chunk's
//   text within the 10239 characters that ADBufferConfig holds before its terminating
//   zero; RSP_SYSPARAM only while g_pSysParamBuffer exists, and only when the reply
//   carries at least g_SysParamLen bytes (a shorter block is dropped, not stored in part).
// - A reply that lacks its bytes or does not fit is dropped whole: nothing is stored, no
//   window is told, and the hand-shake is released (g_bSend = 1), also for the replies
//   that otherwise leave that to others (RSP_SYSPARAM, chunks). A dropped RSP_LOCK leaves
//   g_CT as it is. A dropped configuration chunk is not added to the running sum, and the
//   end of that text reports it as wrong (g_RecConfigRight = 0), so a text cut short is
//   never taken as whole.
// - Samples and screen bytes keep their own bounds: samples at or beyond g_DepthSize and
//   screen bytes beyond 307200 are left out while the rest of the chunk is stored, and
//   the end of the record or image is announced as usual.
// - A length announcement starts a new record: the channel counts (and the third count)
//   restart at 0, so a record whose end frame was lost is not continued by the next one.
// - WaveDots is waveDataLen / g_GridNum truncated, the grid count taken to a tenth (16.0,
//   19.2), so that the float's error does not cut 3840 / 19.2 to 199; 3000 / 16 gives 187.
//   While g_GridNum is not a positive finite number of at least 0.05 WaveDots keeps its
//   value.
// - A waveform chunk for a channel whose buffer does not exist (a store depth that could
//   not be committed) is the memory failure: the chunk is dropped (its channel count does
//   not grow), g_csLock is released and CInstrumentLink::ReportFailure is called with
//   LINK_FAILURE_MEMORY, once per record however many of its chunks are dropped. The
//   hand-shake is left as for any chunk.
// - Channel counts stop at their largest value instead of wrapping.
//
// Records are told to the windows whole, once, or not at all (the plain design tells them
// after every end sub-code, so a lost chunk showed the previous record's samples as new,
// and a sheet showed a new CH2 beside the previous CH1 between the two channels' ends):
// - Each channel's transfer ends complete when the samples that arrived equal the
//   announced length (unannounced: the length of the record's first complete channel, or
//   its own when it is the first), all of them fit the buffer (a record announced longer
//   than the store depth lost samples) and its chunks had a buffer. A channel that ends
//   short or long, a transfer cut off by the next announcement or by RSP_ABORT, and an
//   announced transfer whose every chunk was lost make the record incomplete.
// - ExpectRecord names the channels the data poll asked for; the views are told once,
//   when all of them have ended complete, so the channels a window shows always come from
//   one acquisition. An incomplete record is not told: the windows keep what they hold,
//   and the next data poll asks for a fresh record. Without an expectation (nothing
//   asked yet) every complete channel is a record of its own.
// - The status-form end (sub-code 3) closes a channel as the end does; in a run state
//   with a record it tells the views of a complete record, or, when the transfer carried
//   no samples, of the state alone, but only while the shared buffers still hold the last
//   record told. In other run states ("Scan") nothing is told, as before.
// - IncompleteRecordCount counts incomplete records: those found short, long or cut off,
//   and those still missing a channel when the next poll begins.
// The record state is guarded by g_csLock like the rest of the waveform transfer.
//
// A lock reply re-arms the data poll (g_WaveTransOver = 1) only when it answers a lock with
// flag 1, the data poll's own (the plain design re-armed on every lock reply, the unlocks
// included, so the poll queued a second lock-and-read pair while the first was still
// waiting): the link tells the handler the flag of each CMD_LOCK it sends; before any, a
// reply counts as the poll's. g_ReadWfm follows every lock reply as before.
//
// StoredBlockCount counts the RSP_SYSPARAM blocks stored into g_pSysParamBuffer, so that
// the main frame can tell a block that has arrived from the zero-filled one it
// allocated; any thread may read it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

class CInstrumentLink;

class CReplyHandler {
public:
    explicit CReplyHandler(CInstrumentLink& link);

    // Forgets any transfer in progress: sample counts 0, no announcement, no shortened
    // configuration text, UIDataPos 0.
    void Reset();
    // Handles one transport read of received bytes.
    void HandleRead(const unsigned char* data, std::size_t received);
    // RSP_SYSPARAM blocks stored since construction; never goes back.
    std::uint64_t StoredBlockCount() const { return m_nStoredBlocks.load(); }
    // Channel bits of ExpectRecord.
    static constexpr unsigned kCH1 = 1;
    static constexpr unsigned kCH2 = 2;
    // The data poll asks for a new record of these channels (kCH1 | kCH2, or 0 for none):
    // forgets the record and any transfer in progress. Any thread; takes g_csLock.
    void ExpectRecord(unsigned channels);
    // Records found incomplete since construction; never goes back. Any thread.
    std::uint64_t IncompleteRecordCount() const { return m_nIncomplete.load(); }
    // The link has sent frame (whole, check byte last): notes the flag of a CMD_LOCK, which
    // the next lock reply answers. The sender thread.
    void NoteFrameSent(std::span<const unsigned char> frame);

private:
    using Frame = std::span<const unsigned char>; // one checked frame, check byte last

    enum class Outcome {
        Handled,     // handled, or ignored as the protocol says
        Dropped,     // lacks its bytes or does not fit its buffer
        MemoryFault, // a waveform chunk for a channel without a buffer
    };

    Outcome HandleReply(Frame frame);
    Outcome HandleSysParam(Frame frame);
    Outcome HandleParams(Frame frame);
    void HandleAbort();
    Outcome HandleMenuItem(Frame frame);
    Outcome HandleSysParamItem(Frame frame);
    Outcome HandleLock(Frame frame);

    Outcome HandleWave(Frame frame);
    Outcome HandleAnnouncement(Frame frame);
    Outcome HandleWaveChunk(Frame frame);
    void HandleWaveEnd();
    void HandleWaveEndStatus();
    void RestartRecord();
    void UpdateWaveDots();
    bool CloseTransfer();
    void MarkIncomplete();
    bool IsRecordComplete() const;
    void DeliverRecord();
    void ForgetRecord();

    Outcome HandleFileData(Frame frame);
    Outcome HandleConfigChunk(Frame frame);
    Outcome HandleConfigEnd(Frame frame);

    Outcome HandleScreen(Frame frame);
    void HandleScreenChunk(Frame frame);
    void HandleScreenEnd();

    CInstrumentLink& m_link;
    std::uint32_t m_nCH1Count = 0;   // CH1 samples of the current record
    std::uint32_t m_nCH2Count = 0;   // CH2 samples of the current record
    std::uint32_t m_nThirdCount = 0; // reset with the others, never increased
    bool m_bAnnounced = false;       // a length announcement came in this record
    std::uint32_t m_nAnnounced = 0;  // samples announced, before the depth limits them
    bool m_bChunkLost = false;       // a chunk of this transfer found no buffer
    bool m_bMemoryReported = false;  // the current record's memory failure was reported
    bool m_bConfigShort = false;     // a chunk of the current configuration text was dropped
    std::atomic<std::uint64_t> m_nStoredBlocks{0}; // RSP_SYSPARAM blocks stored

    // The record being put together from its channels' transfers.
    struct Record {
        unsigned asked = 0;       // channels the poll asked for; 0: not known
        unsigned complete = 0;    // channels that ended complete
        std::uint32_t length = 0; // samples of its complete channels; 0 before the first
        bool incomplete = false;  // a channel ended short, long or cut off
        bool started = false;     // something of it arrived
    };
    Record m_record;
    bool m_bBuffersChanged = false; // samples stored since the last record told
    std::atomic<std::uint64_t> m_nIncomplete{0};
    std::atomic<int> m_nLockFlagSent{1}; // flag of the last CMD_LOCK sent
};
