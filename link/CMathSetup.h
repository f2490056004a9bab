// CMathSetup: the settings group of the instrument's math trace and its FFT (keys
// MATH-*). Of the channel values it binds only the display flag and the zero level, to
// the math entries of g_wfmParam (SetChannel (2)); its other channel values are its own.
// It writes into g_wfmParam the math mode (UI index, 0-based, of the connected model's
// "MTMODE" list), the FFT source, window, dB/div and frequency/div with their texts,
// and the FFT level offset of the source's volts/div; it keeps the FFT zoom position.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters.
//
// Checked input: a list value whose global index the connected model's list does not
// hold leaves that position as it was; SetFftSrc keeps the source and level offset for a
// source other than 0 and 1; SetFftDb keeps the dB/div values for an index outside 0..4
// and the frequency/div values when the window time/div position has no global index in
// 0..30 of the "WINTB" list. Each part is checked on its own.
#pragma once

#include "link/CChannelSetup.h"
#include "platform/CString.h"

#include <cstdint>

class CMathSetup : public CChannelSetup {
public:
    CMathSetup();

    // Binds the display flag and the zero level to trace n (2 the math trace; 0 and 1
    // would reach CH1 and CH2); any other n keeps the binding.
    void SetChannel(int n) override;

    void SetMode(int value); // MATH-MODE, a global index of "MTMODE"
    // MATH-FFT-SRC, 0 CH1 or 1 CH2: nFFTSource and nFFTdBCenter of that channel's
    // volts/div.
    void SetFftSrc(int source);
    void SetFftWin(int value);    // MATH-FFT-WIN, a global index of "FFTWIN"
    void SetFftFactor(int value); // MATH-FFT-FACTOR, a global index of "FFTFACTOR"
    // MATH-FFT-DB, index 0..4: dB/div (1, 2, 5, 10, 20) and its text; and the frequency
    // per division (mHz) and its text from the window time/div's global index g:
    // CalcFqBase (31 - g), strFqParam[1][30 - g].
    void SetFftDb(int index);

    int GetModeIndex() const { return *m_pMathMode; }           // UI index in "MTMODE"
    int GetFftWinIndex() const { return *m_pFftWindow; }        // UI index in "FFTWIN"
    int GetFftFactorIndex() const { return m_nFftFactorIndex; } // UI index in "FFTFACTOR"
    int GetFftSrc() const { return *m_pFftSource; }

private:
    int m_nFftFactorIndex = 0;
    int* const m_pFftCenter;               // g_wfmParam.nFFTdBCenter, dB
    int* const m_pFftSource;               // g_wfmParam.nFFTSource
    int* const m_pFftWindow;               // g_wfmParam.nFFTWindow
    int* const m_pFftDbIndex;              // g_wfmParam.nFFTdBIndex
    int* const m_pFftDbDiv;                // g_wfmParam.nFFTdBDiv
    CString* const m_pFftDbText;           // g_wfmParam.strFFTdBDiv
    float* const m_pFftHzDiv;              // g_wfmParam.fFFTHzDiv, mHz
    CString* const m_pFftHzText;           // g_wfmParam.strFFTHzDiv
    int* const m_pMathMode;                // g_wfmParam.nMathMode
    const std::int64_t* const m_pVoltDivs; // g_wfmParam.llVoltDiv, both channels, uV
    const int* const m_pWinTbIndex;        // g_wfmParam.nWinTimeBaseIndex
};
