// CBusInputData: what the bus window's input pane holds apart from its drawing: the raw
// CH1 and CH2 record in the window's own sample memory, the record's time and volts per
// division, the pane's colours and its two cursors (positions in pane pixels, sample
// indices), with the cursor arithmetic and the pane's part of the .bus stream.
//
// The buffers hold one record: the last one taken from the link or read from a file. A new
// capacity (SetDataLength) sizes both buffers anew and empties them, as the bus window's
// frame asks it just before it copies the next record (CAnalysisView notes a change of the
// record length until then, so the record held stays whole across it). The count changes
// only with a record (TakeShared takes the received length with the samples) or with a
// new capacity; the length a transfer announces does not set it.
//
// Units: samples are signed counts; times ns; volts per division uV; indices 0-based.
// Threads: the user-interface thread, except Length, which the receive thread calls under
// g_csLock (an atomic). The buffers change only on the user-interface thread;
// SetDataLength and TakeShared hold g_csLock while they do.
#pragma once

#include "analysis/frame/CViewSampleMemory.h"
#include "bus/CBusFileRecord.h"
#include "platform/CPoint.h"
#include "platform/ColorRef.h"

#include <atomic>
#include <cstdint>

class CBusInputData {
public:
    // The reservation: room for two channels of CBusFileRecord::kMaxSamples.
    static constexpr int kReservePages = 1024;

    // Buffers for length samples per channel (clamped to 0 ... kMaxSamples).
    explicit CBusInputData(int length);

    // Buffers for n samples per channel (clamped to 0 ... kMaxSamples): both hold n zero
    // samples and the count is n. False, with no buffers and a count of 0, when memory is
    // refused.
    bool SetDataLength(int n);
    // Samples a record taken from the link may have (the expected record length).
    int Capacity() const { return m_nAllocLength.load(); }
    // Samples in the record held, at most Capacity().
    int Length() const { return m_nLength.load(); }
    // Channel 0 (CH1) or 1 (CH2): Capacity() samples, or null without buffers.
    const std::int8_t* Samples(int channel) const;

    // Copies the received record (waveDataLen samples, at most the capacity and what the
    // shared buffers hold) and the settings of g_wfmParam. Holds g_csLock.
    void TakeShared();

    // The pane's part of the .bus stream; the count is taken once.
    void ToRecord(CBusFileRecord::Input& input) const;
    // Buffers for the record's capacity, then its samples and settings; the record is held.
    void FromRecord(const CBusFileRecord::Input& input);

    // The sample under pixel x for xScale pixels per sample; an index beyond the record or
    // below 0 (or without a scale) becomes the record length.
    int IndexAt(int x, float xScale) const;
    // Whether pixel x falls exactly on the record length (before clamping): cursor 2 is
    // then drawn 2 pixels further left, so that it stays visible.
    bool ReachesEnd(int x, float xScale) const;
    // The pixel of a time of ns on a pane of gridDx pixels per division; 0 without a time
    // per division.
    int XOfTime(double ns, float gridDx) const;

    float m_fTimeBase = 0.0F;           // ns per division of the record
    float m_fVoltDiv[2] = {0.0F, 0.0F}; // CH1, CH2, uV
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crCH1 = RGB(255, 255, 0);
    COLORREF m_crCH2 = RGB(0, 206, 206);
    CPoint m_ptCursor[2] = {{1, 0}, {1, 0}}; // cursors 1 and 2, pane pixels
    int m_nCursorIndex[2] = {0, 0};          // samples under them

private:
    std::int8_t* Buffer(int channel) const;

    CViewSampleMemory m_memory{kReservePages};
    std::atomic<int> m_nAllocLength{0};
    std::atomic<int> m_nLength{0};
};
