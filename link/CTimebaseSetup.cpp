#include "link/CTimebaseSetup.h"

#include "link/ChoiceLookup.h"
#include "shared/SharedState.h"
#include "shared/UnitText.h"
#include "shared/ValueParsers.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace {

// Stores the UI index of value in the time list key and that choice's time/div in ns;
// leaves both when the list does not hold value.
void SetTimeDiv(const char* key, int value, int& index, float& timeDiv) {
    const int ui = ChoiceUiIndex(key, value);
    if (ui < 0) {
        return;
    }
    index = ui;
    timeDiv = static_cast<float>(Assstring(CString(ChoiceList(key).names[ui]), 1, 1));
}

// The trigger time in seconds as a text with 4 significant digits.
void FormatTrigTime(double seconds, CString& text) {
    auto shown = static_cast<float>(seconds);
    DataAnalyse(shown, 4, text, 0, -1);
}

// x truncated toward zero, when it is finite and within [low, high].
bool TruncateWithin(double x, double low, double high, double& truncated) {
    if (!std::isfinite(x) || x < low || x > high) {
        return false;
    }
    truncated = std::trunc(x);
    return true;
}

} // namespace

CTimebaseSetup::CTimebaseSetup()
    : m_pTbIndex(&g_wfmParam.nTimeBaseIndex), m_pWinTbIndex(&g_wfmParam.nWinTimeBaseIndex),
      m_pTimeDiv(&g_wfmParam.fTimeDiv), m_pWinTimeDiv(&g_wfmParam.fTrigTimeBase),
      m_pTrigTime(&g_wfmParam.fTrigTime), m_pTrigTimePos(&g_wfmParam.nTrigTimePos),
      m_pWinTbText(&g_wfmParam.strWinTimeBase) {}

void CTimebaseSetup::SetTb(int value) {
    SetTimeDiv("TB", value, *m_pTbIndex, *m_pTimeDiv);
}

void CTimebaseSetup::SetWinTb(int value) {
    SetTimeDiv("WINTB", value, *m_pWinTbIndex, *m_pWinTimeDiv);
}

void CTimebaseSetup::SetTrigTime(float t) {
    const double winTimeDiv = *m_pWinTimeDiv;
    double position = 0;
    if (winTimeDiv != 0 &&
        TruncateWithin(t / (winTimeDiv * 1000.0) * 40.0, std::numeric_limits<int>::min(),
                       std::numeric_limits<int>::max(), position)) {
        *m_pTrigTimePos = static_cast<int>(position);
    }
    *m_pTrigTime = static_cast<float>(static_cast<double>(t) / 1e12);
    m_strTrigTime.Take(*m_pTrigTime, FormatTrigTime);
}

void CTimebaseSetup::SetWinState(int value) {
    m_nWinState = value;
}

void CTimebaseSetup::UpdateWinTbText() {
    if (m_nWinState < 0 || m_nWinState > 2) {
        return;
    }
    const SegmentData& list = ChoiceList("WINTB");
    if (!IsChoicePosition(list, *m_pWinTbIndex)) {
        return;
    }
    const std::string& name = list.names[static_cast<std::size_t>(*m_pWinTbIndex)];
    if (m_pWinTbText->str() != name) {
        *m_pWinTbText = CString(name);
    }
}

int CTimebaseSetup::ParseTrigTimeText(CString& text, std::int64_t& value) const {
    // The window time/div in whole ns; one that is not a finite int64 sets no limit.
    double winTimeDiv = 0;
    TruncateWithin(*m_pWinTimeDiv, -9.2e18, 9.2e18, winTimeDiv);
    return TimeProcess(text, static_cast<std::int64_t>(winTimeDiv), text, value, TP_TRIG_TIME, 0.0F,
                       0.0F);
}
