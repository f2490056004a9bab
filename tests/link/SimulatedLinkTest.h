// SimulatedLinkTest: a fixture that plays the main frame against the simulated
// instrument over UDP on 127.0.0.1: a live waveform sheet registered with the host, the
// command channel attached to the link, the queue emptied on abort.
#pragma once

#include "link/CDSOSetup.h"
#include "link/CInstrumentLink.h"
#include "link/FrameCodec.h"
#include "tests/link/LinkTestSupport.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

class SimulatedLinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator and links to it on 127.0.0.1.
    void Connect(SimOptions options);
    void Queue(const CommandArgs& command);
    // What the data poll and the parameter intake do for one new record: lock, learn
    // that a record is ready, expect both channels, read them, unlock. Does not wait for
    // the record.
    void RequestOneRecord();
    // The second half of RequestOneRecord: once the lock has said a record is ready.
    void ReadBothChannels();
    // Waits until every queued command has gone and the last one has been answered (or
    // the watchdog gave up on it).
    bool WaitForPollEnd(std::chrono::milliseconds limit);
    // Samples of the shared CH1 and CH2 buffers that differ from the simulator's record
    // `record` over its first length samples (read under g_csLock).
    int Mismatches(std::uint32_t record, int length) const;
    // What connect does with the configuration text: request "/protocol.inf", load it
    // into CarrowelParam and allocate the zeroed parameter block it describes. TearDown
    // frees the block and empties the table.
    void DownloadConfiguration();
    // Requests the parameter block and waits until the link has stored it.
    void ReadBlock();
    std::size_t SheetNotices() const;

    CRecordingWindowService m_windows;
    CFakeLinkView m_sheet{LinkViewKind::WaveSheet, FakeHandle(10), true};
    CFakeLinkHost m_host;
    CInstrumentLink m_link{m_host};
    CDSOSetup m_channel;
    std::unique_ptr<CSimulatedInstrument> m_instrument;

private:
    char* m_savedBlock = nullptr;
    int m_savedBlockLength = 0;
    int m_savedNameLength = 0;
    bool m_downloaded = false;
};
