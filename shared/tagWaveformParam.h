// tagWaveformParam: the instrument's settings as last received (the global g_wfmParam)
// or a window's copy of them. Written by the settings groups and read by every window,
// under g_csLock for the global. Screen points are 25 per vertical division; times are
// in nanoseconds and voltages in microvolts unless a field says otherwise.
#pragma once

#include "platform/CString.h"

#include <cstdint>

struct tagWaveformParam {
    int nShow[3] = {};               // CH1, CH2, Math switched on (1) or off (0)
    short sZeroLevel[3] = {};        // zero level of CH1, CH2, Math, screen points
    int nRPhase[2] = {};             // 1 when CH1 / CH2 is inverted
    std::int64_t llPosition[2] = {}; // vertical position of CH1, CH2, uV
    std::int64_t llVoltDiv[2] = {};  // volts/div of CH1, CH2, uV, probe factor included
    CString strVoltDiv[2];           // volts/div texts of CH1, CH2
    int nTrigTimePos = 0;            // trigger time in 1/40 division of the window time base
    float fTrigTime = 0;             // trigger time, seconds
    float fTimeDiv = 0;              // main time/div, ns
    CString strWinTimeBase;          // window time/div text
    int nFFTdBCenter = 0;            // FFT level offset for the source's volts/div, dB
    int nFFTSource = 0;              // 0 CH1, 1 CH2
    int nFFTWindow = 0;              // index in the FFT window list
    int nFFTdBIndex = 0;             // FFT dB/div index 0..4
    int nFFTdBDiv = 0;               // FFT dB per division: 1, 2, 5, 10, 20
    CString strFFTdBDiv;             // its text
    float fFFTHzDiv = 0;             // FFT frequency per division, mHz
    CString strFFTHzDiv;             // its text
    float fTrigTimeBase = 0;         // window time/div, ns
    int nTrigSource = 0;             // 0 CH1, 1 CH2, 2 EXT, 3 EXT/5, further list entries
    short sTrigLevel = 0;            // trigger level, screen points
    short sSwapTrigLevel[2] = {};    // alternate-trigger levels of CH1, CH2, screen points
    short sSlopeV1 = 0;              // slope level 1 minus the source's zero level
    short sSlopeV2 = 0;              // slope level 2 minus the source's zero level
    short sSwapSlopeLevel[4] = {};   // CH1 V1, CH1 V2, CH2 V1, CH2 V2 minus the zero level
    int nVoltIndex[2] = {};          // volts/div index of CH1, CH2
    int nTimeBaseIndex = 0;          // main time/div index
    int nWinTimeBaseIndex = 0;       // window time/div index
    int nMathMode = 0;               // index in the math mode list
    int nVideoStandard = 0;          // 0 the 525-line, 1 the 625-line standard
    int nDisplayFormat = 0;          // display format of the instrument
    int nProbeFactor[2] = {};        // 1, 10, 100, 1000
    int nProbeIndex[2] = {};         // index in the probe list
    int nVoltFine[2] = {};           // fine volts/div word of CH1, CH2
    CString strRunState;             // "STOP", "Ready", "Astop", "Armed", "Scan", ...
    int nMenuId = 0;                 // the instrument's current menu id
    int nControlType = 0;            // model index: row of g_Machinetype

    // Copies every field in declaration order; copying onto itself changes nothing.
    tagWaveformParam& operator=(const tagWaveformParam& other) = default;
};
