/*
 * Writes the math and FFT settings straight into g_wfmParam through pointers bound at
 * construction, so readers of that structure see a change at once. List values pass through
 * StoreChoiceUiIndex; the rest are range-checked here before they index a table.
 */
#include "link/CMathSetup.h"

#include "link/ChoiceLookup.h"
#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "shared/TextTables.h"

#include <iterator>

namespace {

constexpr int kLargestWinTbGlobal = 30; // the time-base sequence has 31 steps

} // namespace

CMathSetup::CMathSetup()
    : m_pFftCenter(&g_wfmParam.nFFTdBCenter), m_pFftSource(&g_wfmParam.nFFTSource),
      m_pFftWindow(&g_wfmParam.nFFTWindow), m_pFftDbIndex(&g_wfmParam.nFFTdBIndex),
      m_pFftDbDiv(&g_wfmParam.nFFTdBDiv), m_pFftDbText(&g_wfmParam.strFFTdBDiv),
      m_pFftHzDiv(&g_wfmParam.fFFTHzDiv), m_pFftHzText(&g_wfmParam.strFFTHzDiv),
      m_pMathMode(&g_wfmParam.nMathMode), m_pVoltDivs(g_wfmParam.llVoltDiv),
      m_pWinTbIndex(&g_wfmParam.nWinTimeBaseIndex) {}

void CMathSetup::SetChannel(int n) {
    BindTrace(n);
}

void CMathSetup::SetMode(int value) {
    StoreChoiceUiIndex("MTMODE", value, *m_pMathMode);
}

void CMathSetup::SetFftSrc(int source) {
    // The source also indexes the two volts/div entries below, so other values must not get
    // through.
    if (source < 0 || source > 1) {
        return;
    }
    *m_pFftSource = source;
    *m_pFftCenter = CalcFFTdBcenter(m_pVoltDivs[source]);
}

void CMathSetup::SetFftWin(int value) {
    StoreChoiceUiIndex("FFTWIN", value, *m_pFftWindow);
}

void CMathSetup::SetFftFactor(int value) {
    StoreChoiceUiIndex("FFTFACTOR", value, m_nFftFactorIndex);
}

void CMathSetup::SetFftDb(int index) {
    // CalcDbBase counts from 1: index 2 is passed as 3 and gives 5 dB/div.
    if (index >= 0 && index < static_cast<int>(std::size(strDbParam))) {
        *m_pFftDbIndex = index;
        *m_pFftDbDiv = static_cast<int>(CalcDbBase(index + 1));
        *m_pFftDbText = strDbParam[index];
    }
    // Runs even when the index above was refused.
    const int global = g_UISysTable.GetGlobeIndex(*m_pWinTbIndex, ChoiceList("WINTB"));
    // The sequence is walked backwards: global 30 gives CalcFqBase(1) and text 0, global 0 gives
    // CalcFqBase(31) and text 30.
    if (global >= 0 && global <= kLargestWinTbGlobal) {
        *m_pFftHzDiv = static_cast<float>(CalcFqBase(kLargestWinTbGlobal + 1 - global));
        *m_pFftHzText = strFqParam[1][kLargestWinTbGlobal - global];
    }
}
