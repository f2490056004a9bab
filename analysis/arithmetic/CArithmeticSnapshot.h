// CArithmeticSnapshot: what the arithmetic window computes from - one record of both
// channels as the window copied it, the channel scales and the time base that came with
// it, the two input selections and the operation, and the output full scale last shown.
//
// Snapshot buffer: the first n bytes are CH1's samples, the next n CH2's, each a signed
// count (25 counts per division). Take copies n = min(record length, capacity) samples per
// channel, so a copy never runs past the capacity or the shared record.
//
// Behaviour chosen where the plain design commits memory for nothing: the capacity is a
// number kept (and saved) with the window, not a buffer filled in advance; the buffer holds
// the n samples per channel of the record taken, so a window restored from a file holds no
// more than its record.
//
// The user-interface thread, except Length and Capacity, which the receive thread may read
// while it holds g_csLock: both change only under g_csLock (Take, AllocBuffers, Apply).
#pragma once

#include "analysis/arithmetic/CArithmeticComputation.h"
#include "analysis/arithmetic/CMthRecord.h"
#include "platform/CString.h"

#include <cstdint>
#include <span>
#include <vector>

class CArithmeticSnapshot {
public:
    static constexpr double kInitialScale = 5.0; // mV per division, ns per division

    // Capacity samples per channel (limited to what the reservation holds); n = capacity,
    // the samples zero.
    explicit CArithmeticSnapshot(int capacity);

    // A new capacity in samples per channel; n is kept where it fits, else limited to the
    // capacity, and the samples become zero. False, with nothing changed, for a capacity the
    // reservation cannot hold.
    bool AllocBuffers(int capacity);
    // Copies the shared record and its scales and time base (under g_csLock).
    void Take();
    // Takes a record read from a file: n, capacity, samples, texts, scales, time base,
    // output full scale. The record was checked when it was read.
    void Apply(const CMthRecord& record);
    // Writes everything but the frame's rectangle into record.
    void Fill(CMthRecord& record) const;

    int Length() const { return m_nLength; }
    int Capacity() const { return m_nCapacity; }
    // Channel 0 (CH1) or 1 (CH2) of the snapshot, n samples.
    std::span<const std::int8_t> Channel(int channel) const;
    // The snapshot's buffer, 2 x n bytes.
    std::span<std::int8_t> Buffer() { return m_buffer; }

    // Scale of channel 0 (CH1) or 1 (CH2), mV per division.
    double GetScale(int channel) const { return m_dScale[channel == 1 ? 1 : 0]; }
    void SetScale(double value, int channel) { m_dScale[channel == 1 ? 1 : 0] = value; }
    // The larger of the two scales.
    double MaxScale() const;
    double GetTimeBase() const { return m_dTimeBase; }
    void SetTimeBase(double ns) { m_dTimeBase = ns; }

    // What the output computation reads.
    ArithmeticInputs Inputs() const;

    CString m_strInput1; // "CH1" or "CH2"; empty until the setup reports it
    CString m_strInput2;
    CString m_strOperation; // an operation name in either language
    double m_dOutScale = 0; // output full scale as last reported

private:
    std::vector<std::int8_t> m_buffer; // 2 x n
    int m_nLength = 0;
    int m_nCapacity = 0;
    double m_dScale[2] = {kInitialScale, kInitialScale};
    double m_dTimeBase = kInitialScale;
};
