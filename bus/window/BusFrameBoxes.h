// The Res2 row of the bus window's analyse pane as values: for each decoded frame a box
// (its span in samples, its name and value in the chosen radix), the idle line that leads
// to it, the direction label ("W1", "W2", "R1", "R2") drawn before it and whether its
// span is marked over the traces. Built once per decode; drawing only maps it to pixels.
//
// Units: sample indices of the analysis window, 0-based. Plain computation; any thread.
#pragma once

#include "bus/BusRecords.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

struct tagFrameBox {
    int nIdleFrom = 0;   // the idle line runs from here to nStart
    int nStart = 0;      // left edge of the box
    int nWidth = 0;      // box width; the box ends at nStart + nWidth
    CString strText;     // name and value, as "Addr:5A"
    bool bLabel = false; // a label is drawn before the box
    CString strLabel;    // its text (may be empty)
    int nLabelX = 0;     // its left end: 20 samples after the end of the box before
    bool bMarkers = true;
};

// The settings the boxes depend on.
struct tagBoxSettings {
    int nBits = 8;        // data bits per frame
    int nRadix = 3;       // 0 binary, 1 octal, 2 decimal, 3 hexadecimal; other: value text kept
    int nAddressBits = 7; // I2C
    int nAddressType = 3; // I2C, 0 ... 5
};

// The value text of the first m bits of a frame (first bit most significant) in the radix;
// binary is padded to m digits. An unknown radix keeps previous.
CString FrameValueText(std::uint64_t value, int m, int radix, const CString& previous);

std::vector<tagFrameBox> I2CFrameBoxes(const std::vector<tagBusFrame>& frames,
                                       const tagBoxSettings& settings);
std::vector<tagFrameBox> SPIFrameBoxes(const std::vector<tagBusFrame>& frames,
                                       const tagBoxSettings& settings);
