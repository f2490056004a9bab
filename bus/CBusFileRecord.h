// CBusFileRecord: everything a bus-analysis window keeps in its .bus file, and in its
// entry of a workspace file (after the tag 6): the same stream, with no header, magic,
// version or class record. Little-endian, fields in this order:
//   view      the frame's rectangle (four int32, screen coordinates), the time base
//             (float, ns per division), the CH1 and CH2 scales (float, uV per division),
//             the colour print flag (int32), the ruler end then start (double, ns), the
//             CH1, CH2, Res1 and Res2 tag colours (COLORREF), the positive and negative
//             threshold magnitudes (double, uV) and the threshold mode (int32): 84 bytes.
//   input     time base and CH1/CH2 scales (float), the sample count n and the capacity
//             (int32, samples per channel), n pairs (CH1 sample i, CH2 sample i, signed
//             bytes), the background, CH1 and CH2 colours, the two cursors (two int32
//             each, pane pixels): 48 + 2n bytes.
//   analyse   see Analyse below, in its field order.
//   setup     see Setup below, in its field order.
//   pages     start condition, stop time, decode type, address type, area: see Pages.
// Texts are the archive's length-prefixed GBK strings.
//
// Load reads the whole stream into a temporary and refuses (CArchiveException) a count
// or capacity outside 0 <= n <= capacity <= kMaxSamples, a trace length outside
// 0 ... kMaxSamples, a fraction outside [0, 1], bits other than 8, 16 or 32, address bits
// other than 7 or 10, an address type or radix outside its list, a text longer than the
// bytes left, and a stream that ends early. It reads nothing past the stream's end (a
// workspace goes on after it). Nothing of this object changes unless the whole stream
// is good.
//
// User-interface thread only; no locking of its own.
#pragma once

#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"

#include <cstdint>
#include <vector>

class CBusFileRecord {
public:
    // Largest sample count and capacity a file may give, samples per channel.
    static constexpr int kMaxSamples = 1 << 20;
    // Entries of the radix list (binary, octal, decimal, hexadecimal) and of the I2C
    // address types.
    static constexpr int kRadixCount = 4;
    static constexpr int kAddressTypeCount = 6;

    struct View {
        CRect rcFrame;                    // the child frame's window rectangle, screen pixels
        float fTimePerDiv = 0;            // ns
        float fVoltsPerDiv[2] = {0, 0};   // CH1, CH2, uV
        int nColorPrint = 0;              // 0 black and white, 1 colour
        double dRulerEnd = 0;             // ns
        double dRulerStart = 0;           // ns
        COLORREF crTag[4] = {0, 0, 0, 0}; // CH1, CH2, Res1, Res2
        double dPosThreshold = 0;         // uV, magnitude
        double dNegThreshold = 0;         // uV, magnitude
        int nThresholdMode = 0;           // 0 default area, 1 custom area
    };

    struct Input {
        float fTimePerDiv = 0;          // ns
        float fVoltsPerDiv[2] = {0, 0}; // CH1, CH2, uV
        int nCapacity = 0;              // samples per channel the buffers hold
        // The record held, interleaved: CH1 sample i at 2i, CH2 sample i at 2i + 1; the
        // sample count is half its size.
        std::vector<std::int8_t> samples;
        COLORREF crBack = 0;
        COLORREF crChannel[2] = {0, 0}; // CH1, CH2
        CPoint ptCursor[2];             // cursors 1 and 2, pane pixels
    };

    struct Analyse {
        float fTimePerDiv = 0;          // ns
        float fVoltsPerDiv[2] = {0, 0}; // CH1, CH2, uV
        COLORREF crBack = 0;
        COLORREF crTrace[4] = {0, 0, 0, 0}; // CH1, CH2, Res1, Res2
        int nEndIndex = 0;            // end of the analysis window, 0-based sample of the input
        int nStartIndex = 0;          // start of the analysis window
        int nTraceLength[2] = {0, 0}; // samples in the CH1 and CH2 logic traces
        int nAllocLength = 0;         // samples each trace buffer holds
        double dStartFraction = 0;    // of the record, 0 ... 1
        double dEndFraction = 0;      // of the record, 0 ... 1
        CString strBusType;           // "I2C" or "SPI"
        CString strLine[2];           // CH1, CH2: "SDA", "SCL", "DATA" or "CLK"
        int nBits = 8;                // 8, 16 or 32
        int nRadix = 0;               // 0 binary, 1 octal, 2 decimal, 3 hexadecimal
        CString strRadixName;
        CString strI2CHighPulseWidth; // time texts with unit
        CString strI2CLowPulseWidth;
        CString strI2CStartBuildTime;
        CString strI2CKeepTime;
        CString strI2CStopTime;
        int nAddressBits = 7; // 7 or 10
        int nAddressType = 3; // 0 ... 5
        int nI2CDataLevelBase = 100;
        int nI2CClockLevelBase = 100;
        CString strCPHA; // "0" or "1"
        CString strCPOL; // "0" or "1"
        CString strSPIHighPulseWidth;
        CString strSPILowPulseWidth;
        CString strSPIStartBuildTime;
        int nSPILevelBase = 100;
    };

    struct Setup {
        CString strBusName; // "I2C" or "SPI"
        CString strBits;    // "8", "16" or "32"
        CString strHighPulseWidth;
        CString strLowPulseWidth;
        CString strStartTime;
        CString strStopTime;
        CString strLine[2];                       // CH1, CH2
        float fTimePerDiv = 0;                    // ns
        CString strAddressBits;                   // "7" or "10"
        CString strUnit[4];                       // high width, low width, start time, stop time
        int nUnitSelection[4] = {-1, -1, -1, -1}; // item indexes, -1 for none
    };

    struct Pages {
        CString strBuildTime; // start-condition page
        CString strKeepTime;
        CString strCPOL;       // "0" or "1"
        CString strCPHA;       // "0" or "1"
        int nShowCPOLCPHA = 0; // 0 hidden, 5 shown
        int nShowKeepTime = 0; // 0 hidden, 5 shown
        CString strStopTime;   // stop-time page
        int nStopTimeEnabled = 0;
        int nRadix = 0; // decode-type page: index in the radix list
        CString strRadixName;
        int nAddressType = 3; // address-type page: 0 ... 5
        CString strAddressType;
        int nAddressTypeEnabled = 0;
        CString strPosThreshold; // area page, such as "0v"
        CString strNegThreshold;
        int nThresholdEditsEnabled = 0;
        int nDefaultAreaChecked = 1;
        int nCustomAreaChecked = 0;
    };

    // Writes the stream. The capacity written is at least the sample count, so the file
    // always opens again.
    void Store(CArchive& ar) const;
    // Reads a whole stream; see above for what it refuses.
    void Load(CArchive& ar);

    View m_view;
    Input m_input;
    Analyse m_analyse;
    Setup m_setup;
    Pages m_pages;
};
