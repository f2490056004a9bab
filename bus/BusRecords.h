// The result records of the bus decoders: one decoded bit (tagBusBit) and one decoded
// frame (tagBusFrame). Plain values: the decoders build them and append copies to their
// frame lists; readers take copies. No locking of their own.
#pragma once

#include "platform/CString.h"

#include <vector>

struct tagBusBit {
    int nLevel = 0; // decoded level, 0 or 1
    int nWidth = 0; // width used to draw the bit, samples
    int nStart = 0; // first sample of the bit, 0-based index into the decoded trace
};

struct tagBusFrame {
    // I2C: accepted clock high pulses of the frame (acknowledge clock included; 1 for a
    // "Stop" frame); SPI: data bits sampled.
    int nBitCount = 0;
    // The bits in order of arrival; for I2C the acknowledge bit is the last one.
    std::vector<tagBusBit> vecBits;
    CString strLabel; // "Addr:", "Data:" or "Stop"
    // I2C: the R/W bit of the first address frame after a START or repeated START; else 0.
    int nRW = 0;
    // I2C: 1 on the first acknowledged data frame after an address with R/W 0; else 0.
    int nWriteAck = 0;
    // I2C: acknowledge (1 = acknowledged) of the first data frame after an address with
    // R/W 1; else 0.
    int nReadAck = 0;
    // I2C: class of an address frame, 0-5 (see CI2CDecoder); 3 when not classified.
    int nAddrType = 3;
};
