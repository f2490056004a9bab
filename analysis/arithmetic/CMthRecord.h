// CMthRecord: the arithmetic window's record - the whole of its .mth file, and its entry in
// a workspace file (after the tag 5). No class record. Little-endian:
//   the frame's rectangle (four int32, as the files store it), n (int32, samples per
//   channel of the snapshot), the capacity (int32, samples per channel the buffers hold),
//   n CH1 then n CH2 samples (int8 counts), the input 1, input 2 and operation texts
//   (the archive's length-prefixed GBK strings), the time base (double, ns per division),
//   the CH1 and CH2 scales (double, mV per division) and the output full scale (double, as
//   the output axis shows it).
// Loading reads the whole record into this object and refuses (archive error) a negative
// n or capacity, an n above the capacity and a capacity whose buffers do not fit the
// window's reservation; nothing of a window changes unless the record is sound.
//
// User-interface thread only.
#pragma once

#include "platform/CArchive.h"
#include "platform/CRect.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

class CMthRecord {
public:
    // The window's reservation: 2560 pages of 4096 bytes for the snapshot (2 bytes per
    // sample) and the output (8 bytes per sample), each in whole pages.
    static constexpr int kReservePages = 2560;
    static constexpr int kPageBytes = 4096;
    // Whether buffers for capacity samples per channel fit the reservation.
    static bool CapacityFits(int capacity);

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    CRect m_rcFrame;
    int m_nLength = 0;                  // n
    int m_nCapacity = 0;                // samples per channel
    std::vector<std::int8_t> m_samples; // 2n: CH1 block, then CH2 block
    CString m_strInput1;
    CString m_strInput2;
    CString m_strOperation;
    double m_dTimeBase = 0;      // ns per division
    double m_dScale[2] = {0, 0}; // CH1, CH2, mV per division
    double m_dOutScale = 0;      // output full scale
};
