// CBusAnalysis: what the bus window's analyse pane computes and keeps, apart from its
// drawing: the analysis window (start and end as fractions of the record), the two logic
// traces of that window, both decoders with every decode setting, the digitizer with its
// thresholds, and the results of the last decode (frames and Res2 boxes), with the pane's
// part of the .bus stream.
//
// Refresh digitizes and decodes; the pane calls it once per record and once per setting
// change, never to paint. Its results stay until the next Refresh.
//
// The window's first and end samples are the record length times the start and end
// fractions, truncated, except that a product within a millionth of a sample of a whole
// number is that number: a cursor's index kept as index / length came back one sample
// short for many indices (3 of a record of 2,500 samples gave 2), so the stop cursor at a
// sample cut the traffic a sample earlier than a record ending there, and the two could
// show different frames. Cut at the same sample, by the record's end or by the stop
// cursor, the window holds the same samples and shows the same frames.
//
// Units: window indices are 0-based samples of the input record; trace indices 0-based
// samples of the window; times ns; voltages uV.
// Threads: the user-interface thread only (no lock: nothing else reads it).
#pragma once

#include "analysis/frame/CViewSampleMemory.h"
#include "bus/BusRecords.h"
#include "bus/CBusFileRecord.h"
#include "bus/CEdgeAnalyser.h"
#include "bus/CI2CDecoder.h"
#include "bus/CSPIDecoder.h"
#include "bus/window/BusFrameBoxes.h"
#include "platform/CString.h"
#include "platform/ColorRef.h"

#include <cstdint>
#include <span>
#include <vector>

class CBusAnalysis {
public:
    // The reservation of the two trace buffers: 2 MiB.
    static constexpr int kReservePages = 512;

    // What a setting code asks of the pane.
    enum class ParamResult { Changed, ForwardToView, Ignored };

    // Trace buffers for length samples (clamped to 0 ... kMaxSamples).
    explicit CBusAnalysis(int length);

    // Commits both trace buffers for length samples; their contents start anew.
    void AllocSampleBuffers(int length);
    // Forgets both trace buffers until the next AllocSampleBuffers (the input pane is
    // re-committing its own).
    void ForgetSampleBuffers();
    // The window's start and end from a sample index of a record of recordLength samples:
    // index / length, or 1 when the index is not below the length.
    void SetStartIndex(unsigned int index, int recordLength);
    void SetEndIndex(unsigned int index, int recordLength);
    // A setting of the panel (codes 1 to 19, see the .cpp); codes 17 to 19 belong to the
    // bus view.
    ParamResult SetParam(int code, const CString& value);

    // Digitizes the window of the record (recordLength samples of ch1 and ch2) and decodes
    // it. The window is digitized while 0 < end - start <= length and fits the trace
    // buffers; it is decoded when it is not empty, unless the instrument is scanning.
    void Refresh(const std::int8_t* ch1, const std::int8_t* ch2, int recordLength);

    // Results of the last Refresh.
    int Start() const { return m_nStart; }
    int End() const { return m_nEnd; }
    int WindowCount() const { return m_nEnd > m_nStart ? m_nEnd - m_nStart : 0; }
    // Whether the last Refresh digitized the window (the traces show it).
    bool TracesShown() const { return m_bTracesShown; }
    // Channel 0 or 1: the valid part of its logic trace.
    std::span<const BYTE> Trace(int channel) const;
    // Frames of the last decode (none without a decode or for an unknown bus or line pair):
    // the decoder's own list, read in place.
    const std::vector<tagBusFrame>& Frames() const { return *m_pFrames; }
    const std::vector<tagFrameBox>& Boxes() const { return m_boxes; }

    // Settings.
    tagThresholdSettings m_thresholds;
    float m_fTimeBase = 0.0F;           // ns per division
    float m_fVoltDiv[2] = {0.0F, 0.0F}; // CH1, CH2, uV
    int m_nZero[2] = {0, 0};            // CH1, CH2 zero levels, counts
    // Samples per division of the record: the link's for a live record, the record length
    // / 16 for one read from a file.
    int m_nWaveDots = 0;
    bool m_bScanning = false; // the instrument's run state was "Scan"
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crCH1 = RGB(255, 255, 0);
    COLORREF m_crCH2 = RGB(0, 206, 206);
    COLORREF m_crRes1 = RGB(255, 0, 0);
    COLORREF m_crRes2 = RGB(0, 255, 255);
    CString m_strBusType = "I2C";
    CString m_strLine1 = "SDA";
    CString m_strLine2 = "SCL";
    int m_nBits = 8;
    int m_nRadix = 3;
    CString m_strRadixName; // "Hex", or its Chinese name
    int m_nSdaLevelBase = 100;
    int m_nSclLevelBase = 100;
    int m_nSpiLevelBase = 100;
    double m_dFracStart = 0.0;
    double m_dFracEnd = 0.0;

    CI2CDecoder& I2C() { return m_i2c; }
    CSPIDecoder& SPI() { return m_spi; }

    // The pane's part of the .bus stream.
    void ToRecord(CBusFileRecord::Analyse& analyse) const;
    // Takes a record's settings and window; the trace buffers are committed for
    // recordLength samples (the input just loaded) and the decoders get their settings.
    void FromRecord(const CBusFileRecord::Analyse& analyse, int recordLength);

private:
    BYTE* TraceBuffer(int channel) const;
    void Digitize(const std::int8_t* ch1, const std::int8_t* ch2);
    void Decode();
    // The decoder of the bus type, or null.
    CBusDecoder* DecoderOfBus();

    CViewSampleMemory m_memory{kReservePages};
    int m_nAllocLength = 0;
    bool m_bBuffers = false;
    int m_nReservedLength = 0;
    CEdgeAnalyser m_edges;
    CI2CDecoder m_i2c;
    CSPIDecoder m_spi;
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nCount[2] = {0, 0};
    bool m_bTracesShown = false;
    static const std::vector<tagBusFrame> kNoFrames;
    const std::vector<tagBusFrame>* m_pFrames = &kNoFrames; // the decoder's frames, or none
    std::vector<tagFrameBox> m_boxes;
};
