/*
 * Keeps one channel's vertical settings, mostly in g_wfmParam through pointers that SetChannel
 * binds, and reads typed positions and volts/div values back into numbers. The setters depend on
 * each other's results: volts/div is computed with the present probe factor, and the position with
 * the present volts/div, and neither is recomputed when its input changes later. A caller
 * therefore sets the probe first, then volts/div, then the position. Fine volts/div steps count
 * down from a list value or up from it, depending on the VoltFamily of the control type.
 */
#include "link/CChannelSetup.h"

#include "link/ChoiceLookup.h"
#include "link/VoltFamily.h"
#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "shared/UnitText.h"
#include "shared/ValueParsers.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr const char* kVoltList = "VBASE";
constexpr int kLargestProbePower = 9; // 10^9 is the largest power of ten in an int
constexpr int kFineStepsPerValue = 50;

// Volts/div in uV to kilovolts, the unit the formatter takes.
float Kilovolts(std::int64_t microvolts) {
    // 200000 uV gives 0.0002 kV. The division is done in double, so only the result is rounded to
    // float.
    return static_cast<float>(static_cast<double>(microvolts) / 1e9);
}

// A position in divisions as a text with 2 decimals.
void FormatDivisions(double divisions, CString& text) {
    text.Format("%0.2f", divisions);
}

// The volts/div values (uV, probe factor 1) of the "VBASE" names; empty when a name's
// value does not fit an int, as the volts/div parser needs.
std::vector<std::int64_t> ListVoltDivs(const SegmentData& list) {
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(list.count, 0)), list.names.size());
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t value = Assstring(CString(list.names[i]), 0, 1);
        // One value out of range rejects the whole list, since ParseVoltTextIn casts the first and
        // last values to int.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return {};
        }
        values.push_back(value);
    }
    return values;
}

} // namespace

// Until SetChannel is called, the pointers lead to the object's own m_unbound, so setters and
// getters work without touching g_wfmParam.
CChannelSetup::CChannelSetup()
    : m_pShow(&m_unbound.nShow), m_pZeroLevel(&m_unbound.sZeroLevel),
      m_pPosition(&m_unbound.llPosition), m_pVoltDiv(&m_unbound.llVoltDiv),
      m_pVoltText(&m_unbound.strVoltDiv), m_pVoltIndex(&m_unbound.nVoltIndex),
      m_pProbeFactor(&m_unbound.nProbeFactor), m_pProbeIndex(&m_unbound.nProbeIndex),
      m_pVoltFine(&m_unbound.nVoltFine), m_pRPhase(&m_unbound.nRPhase) {}

void CChannelSetup::SetChannel(int n) {
    if (n < 0 || n > 1) {
        return;
    }
    BindTrace(n);
    m_pPosition = &g_wfmParam.llPosition[n];
    m_pVoltDiv = &g_wfmParam.llVoltDiv[n];
    m_pVoltText = &g_wfmParam.strVoltDiv[n];
    m_pVoltIndex = &g_wfmParam.nVoltIndex[n];
    m_pProbeFactor = &g_wfmParam.nProbeFactor[n];
    m_pProbeIndex = &g_wfmParam.nProbeIndex[n];
    m_pVoltFine = &g_wfmParam.nVoltFine[n];
    m_pRPhase = &g_wfmParam.nRPhase[n];
}

// Accepts 0 to 2, one more than SetChannel. Called alone, it moves only these two pointers; the
// others stay on their former target.
void CChannelSetup::BindTrace(int n) {
    if (n < 0 || n > 2) {
        return;
    }
    m_pShow = &g_wfmParam.nShow[n];
    m_pZeroLevel = &g_wfmParam.sZeroLevel[n];
}

void CChannelSetup::SetDisp(int value) {
    *m_pShow = value;
}

void CChannelSetup::SetBw20MHz(int value) {
    m_nBw20MHz = value;
}

void CChannelSetup::SetFine(int value) {
    m_nFine = value;
}

void CChannelSetup::SetCoup(int value) {
    StoreChoiceUiIndex("VCOUP", value, m_nCoupIndex);
}

void CChannelSetup::SetProbe(int value) {
    const int ui = ChoiceUiIndex("PROBE", value);
    // The UI position is the power of ten, so position 2 gives factor 100. The upper limit keeps
    // the multiplication below within an int.
    if (ui < 0 || ui > kLargestProbePower) {
        return;
    }
    int factor = 1;
    for (int i = 0; i < ui; ++i) {
        factor *= 10;
    }
    *m_pProbeIndex = ui;
    *m_pProbeFactor = factor;
}

void CChannelSetup::SetRPhase(int value) {
    m_nRPhase = value;
    *m_pRPhase = value;
}

void CChannelSetup::SetPos(int value) {
    const short level = static_cast<short>(value);
    *m_pZeroLevel = level;
    std::int64_t position = 0;
    // One division is 25 levels: at 200000 uV/div, level 50 is 200000 / 25 * 50 = 400000 uV, shown
    // as 2.00 divisions. If the product overflows, the old position stays, though the zero level
    // is already stored.
    if (!__builtin_mul_overflow(*m_pVoltDiv / 25, static_cast<std::int64_t>(level), &position)) {
        *m_pPosition = position;
    }
    m_strPos.Take(level / 25.0, FormatDivisions);
}

// A fine value of 0 selects a plain list value; here the text is left to UpdateVoltText, whereas
// the fine setters write it themselves. A control type of family None ignores a non-zero fine
// value and changes nothing.
void CChannelSetup::SetVoltBase(int voltBase, int fine) {
    if (fine != 0) {
        switch (VoltFamilyOf(g_wfmParam.nControlType)) {
        case VoltFamily::FineBelow:
            SetVoltBaseA(voltBase, fine);
            break;
        case VoltFamily::FineAbove:
            SetVoltBaseB(voltBase, fine);
            break;
        case VoltFamily::None:
            break;
        }
        return;
    }
    const int ui = ChoiceUiIndex(kVoltList, voltBase);
    if (ui < 0) {
        // Remembered until TakeVoltIndexNotice reads it; the old volts/div stays in force.
        m_bVoltIndexNotice = true;
        return;
    }
    *m_pVoltIndex = ui;
    *m_pVoltFine = 0;
    *m_pVoltDiv = CoarseVoltDiv(ui);
}

void CChannelSetup::SetVoltBaseA(int voltBase, int fine) {
    SetFineVoltBase(voltBase, fine, true);
}

void CChannelSetup::SetVoltBaseB(int voltBase, int fine) {
    SetFineVoltBase(voltBase, fine, false);
}

void CChannelSetup::SetFineVoltBase(int voltBase, int fine, bool below) {
    const int ui = ChoiceUiIndex(kVoltList, voltBase);
    if (ui < 0) {
        return;
    }
    const std::int64_t base = CoarseVoltDiv(ui);
    // Counting down, a fine step is 1/50 of the next smaller list value. From 200 mV with fine 25:
    // 100 mV / 50 * 25 = 50 mV, giving 150 mV. Counting up from 100 mV with fine 25 also gives 150
    // mV.
    const std::int64_t step = below && ui > 0 ? CoarseVoltDiv(ui - 1) : base;
    std::int64_t change = 0;
    std::int64_t voltDiv = 0;
    // All the arithmetic is checked before the first write, so an overflow leaves index, fine
    // value and volts/div as they were.
    if (__builtin_mul_overflow(step / kFineStepsPerValue, static_cast<std::int64_t>(fine),
                               &change) ||
        (below ? __builtin_sub_overflow(base, change, &voltDiv)
               : __builtin_add_overflow(base, change, &voltDiv))) {
        return;
    }
    *m_pVoltIndex = below ? ui - 1 : ui;
    *m_pVoltFine = fine;
    *m_pVoltDiv = voltDiv;
    ShowVoltDiv(voltDiv);
}

// ui must be a valid position of the "VBASE" list, as it is not checked here.
std::int64_t CChannelSetup::CoarseVoltDiv(int ui) const {
    return Assstring(CString(ChoiceList(kVoltList).names[ui]), 0, *m_pProbeFactor);
}

void CChannelSetup::ShowVoltDiv(std::int64_t voltDiv) {
    float kilovolts = Kilovolts(voltDiv);
    DataAnalyse(kilovolts, 3, *m_pVoltText, 0, -1);
}

void CChannelSetup::UpdateVoltText() {
    const int index = *m_pVoltIndex;
    const int probe = *m_pProbeFactor;
    // The largest int is refused because index + 1 is passed on below.
    if (index < 0 || index == std::numeric_limits<int>::max()) {
        return;
    }
    const FormattedVoltText& last = m_formattedVoltText;
    // Comparing the text as well makes this format again when something else, such as ShowVoltDiv,
    // has replaced it since.
    if (index == last.nVoltIndex && probe == last.nProbeFactor && *m_pVoltText == last.strVoltDiv) {
        return;
    }
    int column = 2;
    CString unit;
    const float value = CalcVoltBaseEx(index + 1, column, unit, probe);
    if (unit.IsEmpty()) {
        return;
    }
    m_pVoltText->Format("%2.1f%s", value, unit.GetString());
    m_formattedVoltText = {index, probe, *m_pVoltText};
}

// Reading clears the notice, so several refused values between two calls are reported once.
bool CChannelSetup::TakeVoltIndexNotice() {
    return std::exchange(m_bVoltIndexNotice, false);
}

int CChannelSetup::IsDisplayed() const {
    const int show = *m_pShow;
    // Values 1 to 3 all count as displayed; any other value is returned unchanged.
    return show >= 1 && show <= 3 ? 1 : show;
}

int CChannelSetup::ParsePosText(CString& text, std::int64_t& value) const {
    return VtPosProcess(text, *m_pVoltDiv, static_cast<unsigned short>(*m_pProbeFactor), text,
                        value);
}

int CChannelSetup::ParseVoltText(CString& text, int& index, int& fine) const {
    switch (VoltFamilyOf(g_wfmParam.nControlType)) {
    case VoltFamily::FineBelow:
        return ParseVoltTextA(text, index, fine);
    case VoltFamily::FineAbove:
        return ParseVoltTextB(text, index, fine);
    case VoltFamily::None:
        break;
    }
    return 0;
}

int CChannelSetup::ParseVoltTextA(CString& text, int& index, int& fine) const {
    return ParseVoltTextIn(true, text, index, fine);
}

int CChannelSetup::ParseVoltTextB(CString& text, int& index, int& fine) const {
    return ParseVoltTextIn(false, text, index, fine);
}

int CChannelSetup::ParseVoltTextIn(bool below, CString& text, int& index, int& fine) const {
    const std::int64_t probe = *m_pProbeFactor;
    const std::vector<std::int64_t> v = ListVoltDivs(ChoiceList(kVoltList));
    if (probe < 1 || v.empty()) {
        return 0;
    }
    CString scratch;
    std::int64_t value = 0;
    if (VtScaleProcess(text, static_cast<unsigned int>(probe), scratch, value,
                       static_cast<int>(v.front()), static_cast<int>(v.back())) == 0) {
        return 0;
    }
    // The limits are list values at probe factor 1, so they are scaled by probe before value is
    // held between them.
    value = std::min(std::max(value, v.front() * probe), v.back() * probe);
    int foundIndex = 0;
    int foundFine = 0;
    if (value != v.front() * probe) {
        const auto upper = std::find_if(v.begin() + 1, v.end(),
                                        [&](std::int64_t vi) { return value <= vi * probe; });
        // The step i that holds value: v(i - 1) x p < value <= v(i) x p.
        if (upper == v.end() || *(upper - 1) * probe >= value) {
            return 0;
        }
        const std::int64_t lower = *(upper - 1);
        const std::int64_t divisor = lower / kFineStepsPerValue * probe;
        // A lower value under 50 uV makes the integer division give 0, which can't be divided by.
        if (divisor == 0) {
            return 0;
        }
        // Partial steps are dropped. For 151 mV between 100 and 200 mV at probe factor 1, the
        // divisor is 2000 uV: counting up gives 51000 / 2000 = 25, counting down 49000 / 2000 =
        // 24.
        const std::int64_t steps =
            below ? (*upper * probe - value) / divisor : (value - lower * probe) / divisor;
        if (steps < std::numeric_limits<int>::min() || steps > std::numeric_limits<int>::max()) {
            return 0;
        }
        const int i = static_cast<int>(upper - v.begin());
        foundIndex = below ? i + 1 : i;
        foundFine = static_cast<int>(steps);
    }
    // index and fine are written only here, so a failed parse leaves the caller's values alone.
    index = foundIndex;
    fine = foundFine;
    float kilovolts = Kilovolts(value);
    DataAnalyse(kilovolts, 3, text, 0, -1);
    return 1;
}
