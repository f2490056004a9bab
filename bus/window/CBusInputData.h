// CBusInputData: what the bus window's input pane holds apart from its drawing: the raw
// CH1 and CH2 record in the window's own sample memory, the record's time and volts per
// division, the pane's colours and its two cursors (positions in pane pixels, sample
// indices), with the cursor arithmetic and the pane's part of the .bus stream.
//
// The record held (the last one taken from the link or read from a file) keeps its own
// length and samples until the next one replaces it: a new capacity for the records to come
// (SetDataLength, when the store depth changes) keeps a record already held, whole, even
// where it is longer than the new capacity (the buffers then hold both). So a window that
// took a record but has not shown it yet (covered, minimised) shows and saves that record
// whole, whatever the record length did meanwhile. The plain design zeroes the buffers and
// sets the count to the new capacity, so such a window later showed and saved an empty
// record; and it let the announced length of a transfer set the count of the record held
// before the transfer's samples arrived, which showed and saved the held record cut short
// or padded. Here the count changes only with the record (TakeShared takes the received
// length with the samples).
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

    // The capacity for the records to come becomes n, clamped to 0 ... kMaxSamples. A
    // record held stays, whole; without one both buffers hold n zero samples and the count
    // is n. False, with no buffers and no record, when memory is refused.
    bool SetDataLength(int n);
    // Samples a record taken from the link may have (the expected record length).
    int Capacity() const { return m_nAllocLength.load(); }
    // Samples in the record held.
    int Length() const { return m_nLength.load(); }
    // Whether the buffers hold a record taken from the link or a file.
    bool HoldsRecord() const { return m_bHoldsRecord; }
    // Channel 0 (CH1) or 1 (CH2): at least Capacity() and Length() samples, or null
    // without buffers.
    const std::int8_t* Samples(int channel) const;

    // Copies the received record (waveDataLen samples, at most the capacity and what the
    // shared buffers hold) and the settings of g_wfmParam. Holds g_csLock.
    void TakeShared();

    // The pane's part of the .bus stream; the count is taken once, and the capacity is
    // at least the count.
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

    // Commits both buffers for n samples each, keeping the first keep samples of each.
    bool Allocate(int n, int keep);

    CViewSampleMemory m_memory{kReservePages};
    std::atomic<int> m_nAllocLength{0};
    std::atomic<int> m_nLength{0};
    bool m_bHoldsRecord = false;
};
