/*
 * Takes trigger settings in as instrument values and turns typed text back into levels and times.
 * Setters keep a value raw, map it through a choice list to a UI index, or format it as text, and
 * some write straight into g_wfmParam through pointers set in the constructor. Level setters turn
 * screen points into microvolts with the source, volts/div and zero level found at the moment of
 * the call, so those must be stored first. Parse methods go the other way: times and video lines
 * are handed back to the caller, while accepted levels are also stored. A channel argument other
 * than 0 or 1 stores nothing and reads as a default value.
 */
#include "link/CTriggerSetup.h"

#include "link/ChoiceLookup.h"
#include "link/VoltFamily.h"
#include "shared/SharedState.h"
#include "shared/UnitText.h"
#include "shared/ValueParsers.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Scale between screen points and volts/div in both directions; ReadLevel also multiplies the
// external step by it to get a volts/div, 8000 x 25 = 200000 microvolts for EXT.
constexpr int kPointsPerDivision = 25;
constexpr double kMicrovoltsPerKilovolt = 1e9;
constexpr double kNanosecondsPerSecond = 1e9;
// Slope levels of the models with fine volts/div steps below the coarse value stay within
// this many divisions of zero.
constexpr int kFineBelowSlopeDivisions = 5;

bool IsChannel(int ch) {
    return ch == 0 || ch == 1;
}

// Microvolts per screen point of the external sources EXT (2) and EXT/5 (3); 0 for every
// other source.
std::int64_t ExternalStep(int source) {
    // A result of 0 has two uses: SetVPos and SetSlopeLevel then show 0 volts for an unknown
    // source, and ReadLevel rejects the text before it would divide by the step.
    switch (source) {
    case 2:
        return 8000;
    case 3:
        return 40000;
    default:
        return 0;
    }
}

// Outside channels 0 and 1 the result is a value-initialised T, which is 0 for the int settings,
// so the getters built on this never index past the two elements.
template <typename T> T ByChannel(const T (&values)[2], int ch) {
    return IsChannel(ch) ? values[ch] : T{};
}

template <typename T> void SetByChannel(T (&values)[2], int ch, T value) {
    if (IsChannel(ch)) {
        values[ch] = value;
    }
}

// Screen points of channel volts/div voltsDiv as microvolts, truncated toward zero.
double ChannelMicrovolts(int points, std::int64_t voltsDiv) {
    // The product is formed in 128 bits because points times a 64-bit volts/div can exceed 64
    // bits. Multiplying before dividing keeps the fraction of a division: 30 points at 100000
    // microvolts/div give 30 x 100000 / 25 = 120000.
    return static_cast<double>(static_cast<__int128>(points) * voltsDiv / kPointsPerDivision);
}

// Microvolts of a channel as screen points, truncated toward zero and held within the
// 16-bit range; voltsDiv is positive.
short ChannelPoints(std::int64_t microvolts, std::int64_t voltsDiv) {
    // Inverse of ChannelMicrovolts: 120000 microvolts at 100000 per division give 120000 x 25 /
    // 100000 = 30 points. The limits are tested while the value is still 128 bits wide, since a
    // cast to short first would wrap a large level to an unrelated one.
    const __int128 points = static_cast<__int128>(microvolts) * kPointsPerDivision / voltsDiv;
    if (points > std::numeric_limits<short>::max()) {
        return std::numeric_limits<short>::max();
    }
    if (points < std::numeric_limits<short>::min()) {
        return std::numeric_limits<short>::min();
    }
    return static_cast<short>(points);
}

// A voltage in microvolts as a text with 3 significant digits.
void FormatVolts(double microvolts, CString& text) {
    // The formatter is fed kilovolts, so 120000 microvolts go in as 0.00012.
    float kilovolts = static_cast<float>(microvolts / kMicrovoltsPerKilovolt);
    DataAnalyse(kilovolts, 3, text, 0, -1);
}

// A time in seconds as a text with 4 significant digits.
void FormatTime(double seconds, CString& text) {
    auto shown = static_cast<float>(seconds);
    DataAnalyse(shown, 4, text, 0, -1);
}

// A frequency in gigahertz as a text with 5 significant digits.
void FormatFrequency(double gigahertz, CString& text) {
    auto shown = static_cast<float>(gigahertz);
    DataAnalyse(shown, 5, text, 0, -1);
}

// The largest float not above seconds in ns, so that a typed time equal to the limit
// passes the lower test of TimeProcess.
float LowerBoundNs(float seconds) {
    // Clamping comes before the narrowing because converting a double beyond the float range is
    // undefined; a limit of 1e30 s would be 1e39 ns and becomes the largest float instead.
    // Narrowing may also round up, and then the next float below is taken.
    constexpr double kLargest = std::numeric_limits<float>::max();
    const double ns = std::fmax(-kLargest, std::fmin(kLargest, seconds * kNanosecondsPerSecond));
    const float bound = static_cast<float>(ns);
    return bound > ns ? std::nextafter(bound, -std::numeric_limits<float>::infinity()) : bound;
}

// Common end of the level parsers: without a value it returns 0 and leaves both the stored level
// and the caller's level alone, otherwise both receive the same points and it returns 1.
int Accept(std::optional<short> points, short* stored, short& level) {
    if (!points) {
        return 0;
    }
    *stored = *points;
    level = *points;
    return 1;
}

} // namespace

// Binds the object to fields of g_wfmParam, so the setters change shared state directly and later
// calls see what others have written there. The four swap slope levels are laid out as two per
// channel, V1 before V2.
CTriggerSetup::CTriggerSetup()
    : m_pVideoPal(&g_wfmParam.nVideoStandard), m_pSource(&g_wfmParam.nTrigSource),
      m_pRunState(&g_wfmParam.strRunState),
      m_pLevel(&g_wfmParam.sTrigLevel), m_pSwapLevel{&g_wfmParam.sSwapTrigLevel[0],
                                                     &g_wfmParam.sSwapTrigLevel[1]},
      m_pSlopeV1(&g_wfmParam.sSlopeV1),
      m_pSlopeV2(&g_wfmParam.sSlopeV2), m_pSwapSlopeLevel{&g_wfmParam.sSwapSlopeLevel[0],
                                                          &g_wfmParam.sSwapSlopeLevel[1],
                                                          &g_wfmParam.sSwapSlopeLevel[2],
                                                          &g_wfmParam.sSwapSlopeLevel[3]},
      m_pVoltDivs(g_wfmParam.llVoltDiv), m_pPositions(g_wfmParam.llPosition),
      m_pTimeDiv(&g_wfmParam.fTimeDiv) {}

// Mode, slope, polarity and similar flags are kept as received, without a choice list or range
// check.
void CTriggerSetup::SetMode(int value) {
    m_nMode = value;
}

void CTriggerSetup::SetEdgeSlope(int value) {
    m_nEdgeSlope = value;
}

void CTriggerSetup::SetVideoNeg(int value) {
    m_nVideoNeg = value;
}

void CTriggerSetup::SetPulseNeg(int value) {
    m_nPulseNeg = value;
}

void CTriggerSetup::SetSlopeSet(int value) {
    m_nSlopeSet = value;
}

void CTriggerSetup::SetSlopeWin(int value) {
    m_nSlopeWin = value;
}

void CTriggerSetup::SetOvertimeNeg(int value) {
    m_nOvertimeNeg = value;
}

void CTriggerSetup::SetVideoPal(int value) {
    *m_pVideoPal = value;
}

// Settings with a choice list are looked up by key, so the member receives a UI index and not the
// instrument's number.
void CTriggerSetup::SetType(int value) {
    StoreChoiceUiIndex("TGTYPE", value, m_nTypeIndex);
}

void CTriggerSetup::SetCoup(int value) {
    StoreChoiceUiIndex("TGCOUP", value, m_nCoupIndex);
}

void CTriggerSetup::SetVideoSyn(int value) {
    StoreChoiceUiIndex("TGSYN", value, m_nVideoSynIndex);
}

void CTriggerSetup::SetPulseWhen(int value) {
    StoreChoiceUiIndex("TGWHEN", value, m_nPulseWhenIndex);
}

// Shares the "TGWHEN" list with the pulse condition but keeps its own index.
void CTriggerSetup::SetSlopeWhen(int value) {
    StoreChoiceUiIndex("TGWHEN", value, m_nSlopeWhenIndex);
}

// Only the index changes here. Level texts already made for the former source are not recomputed,
// so the source has to be stored before SetVPos, SetSlopeV1 and SetSlopeV2 are called.
void CTriggerSetup::SetSrc(int value) {
    StoreChoiceUiIndex("TGSRC", value, *m_pSource);
}

void CTriggerSetup::SetState(int value) {
    const int ui = ChoiceUiIndex("TGSTATE", value);
    // Leaving before either write keeps the index and the shared run state text in step when the
    // list does not hold the value.
    if (ui < 0) {
        return;
    }
    m_nStateIndex = ui;
    *m_pRunState = CString(ChoiceList("TGSTATE").names[static_cast<std::size_t>(ui)]);
}

void CTriggerSetup::SetVideoLine(int value) {
    m_strVideoLine.Format("%d", value);
}

void CTriggerSetup::SetSwapVideoLine(int value, int ch) {
    if (IsChannel(ch)) {
        m_strSwapVideoLine[ch].Format("%d", value);
    }
}

void CTriggerSetup::SetHoldTime(float seconds) {
    m_strHoldTime.Take(seconds, FormatTime);
}

// The number is kept beside the text because ParseHoldTime needs it as a limit, and the text
// carries only 4 significant digits.
void CTriggerSetup::SetHoldTimeMin(float seconds) {
    m_fHoldTimeMin = seconds;
    m_strHoldTimeMin.Take(seconds, FormatTime);
}

void CTriggerSetup::SetHoldTimeMax(float seconds) {
    m_fHoldTimeMax = seconds;
    m_strHoldTimeMax.Take(seconds, FormatTime);
}

void CTriggerSetup::SetPulseTime(float seconds) {
    m_strPulseTime.Take(seconds, FormatTime);
}

void CTriggerSetup::SetSlopeTime(float seconds) {
    m_strSlopeTime.Take(seconds, FormatTime);
}

void CTriggerSetup::SetOvertimeTime(float seconds) {
    m_strOvertimeTime.Take(seconds, FormatTime);
}

void CTriggerSetup::SetSwapPulseTime(float seconds, int ch) {
    if (IsChannel(ch)) {
        m_strSwapPulseTime[ch].Take(seconds, FormatTime);
    }
}

void CTriggerSetup::SetSwapOvertimeTime(float seconds, int ch) {
    if (IsChannel(ch)) {
        m_strSwapOvertimeTime[ch].Take(seconds, FormatTime);
    }
}

void CTriggerSetup::SetFrequency(float gigahertz) {
    m_strFrequency.Take(gigahertz, FormatFrequency);
}

// Per-channel swap settings are stored raw, without the list lookup that SetType and its like
// perform.
void CTriggerSetup::SetSwapType(int value, int ch) {
    SetByChannel(m_nSwapType, ch, value);
}

void CTriggerSetup::SetSwapMode(int value, int ch) {
    SetByChannel(m_nSwapMode, ch, value);
}

void CTriggerSetup::SetSwapCoup(int value, int ch) {
    SetByChannel(m_nSwapCoup, ch, value);
}

void CTriggerSetup::SetSwapEdgeSlope(int value, int ch) {
    SetByChannel(m_nSwapEdgeSlope, ch, value);
}

void CTriggerSetup::SetSwapVideoNeg(int value, int ch) {
    SetByChannel(m_nSwapVideoNeg, ch, value);
}

void CTriggerSetup::SetSwapVideoPal(int value, int ch) {
    SetByChannel(m_nSwapVideoPal, ch, value);
}

void CTriggerSetup::SetSwapVideoSyn(int value, int ch) {
    SetByChannel(m_nSwapVideoSyn, ch, value);
}

void CTriggerSetup::SetSwapPulseNeg(int value, int ch) {
    SetByChannel(m_nSwapPulseNeg, ch, value);
}

void CTriggerSetup::SetSwapPulseWhen(int value, int ch) {
    SetByChannel(m_nSwapPulseWhen, ch, value);
}

void CTriggerSetup::SetSwapOvertimeNeg(int value, int ch) {
    SetByChannel(m_nSwapOvertimeNeg, ch, value);
}

void CTriggerSetup::SetVPos(int level) {
    // Keeps the low 16 bits of level, so 65486 is taken as -50.
    const short points = static_cast<short>(level);
    *m_pLevel = points;
    const int source = *m_pSource;
    double microvolts = 0.0;
    if (IsChannel(source)) {
        // The level is measured from the channel's zero level: 40 points with zero at 10 and
        // 100000 microvolts/div give 30 points, or 120000 microvolts. When nRPhase is 1 the sign
        // is turned, giving -120000.
        microvolts = ChannelMicrovolts(points - g_wfmParam.sZeroLevel[source], m_pVoltDivs[source]);
        if (g_wfmParam.nRPhase[source] == 1) {
            microvolts = -microvolts;
        }
    } else {
        // External sources have no zero level or phase here: 50 points on EXT are 50 x 8000 =
        // 400000 microvolts.
        microvolts = static_cast<double>(points * ExternalStep(source));
    }
    m_strVPos.Take(microvolts, FormatVolts);
}

// Uses the volts/div, zero level and phase of ch itself, whatever the current trigger source is.
void CTriggerSetup::SetSwapVPos(int level, int ch) {
    if (!IsChannel(ch)) {
        return;
    }
    const short points = static_cast<short>(level);
    *m_pSwapLevel[ch] = points;
    double microvolts = ChannelMicrovolts(points - g_wfmParam.sZeroLevel[ch], m_pVoltDivs[ch]);
    if (g_wfmParam.nRPhase[ch] == 1) {
        microvolts = -microvolts;
    }
    m_strSwapVPos[ch].Take(microvolts, FormatVolts);
}

// Stores a slope level relative to zero and makes its text from that same difference. Level 60
// with zero 10 stores 50, which at 100000 microvolts/div reads as 200000 microvolts. The
// subtraction is done in int and then cut to 16 bits, like its two inputs.
void CTriggerSetup::SetSlopeLevel(int level, int zero, short* slope, CKeptText& text) {
    const short difference =
        static_cast<short>(static_cast<short>(level) - static_cast<short>(zero));
    *slope = difference;
    const int source = *m_pSource;
    const double microvolts = IsChannel(source)
                                  ? ChannelMicrovolts(difference, m_pVoltDivs[source])
                                  : static_cast<double>(difference * ExternalStep(source));
    text.Take(microvolts, FormatVolts);
}

void CTriggerSetup::SetSlopeV1(int level, int zero) {
    SetSlopeLevel(level, zero, m_pSlopeV1, m_strSlopeV1);
}

void CTriggerSetup::SetSlopeV2(int level, int zero) {
    SetSlopeLevel(level, zero, m_pSlopeV2, m_strSlopeV2);
}

int CTriggerSetup::GetSwapType(int ch) const {
    return ByChannel(m_nSwapType, ch);
}

int CTriggerSetup::GetSwapCoup(int ch) const {
    return ByChannel(m_nSwapCoup, ch);
}

int CTriggerSetup::GetSwapEdgeSlope(int ch) const {
    return ByChannel(m_nSwapEdgeSlope, ch);
}

int CTriggerSetup::GetSwapVideoNeg(int ch) const {
    return ByChannel(m_nSwapVideoNeg, ch);
}

int CTriggerSetup::GetSwapVideoPal(int ch) const {
    return ByChannel(m_nSwapVideoPal, ch);
}

int CTriggerSetup::GetSwapVideoSyn(int ch) const {
    return ByChannel(m_nSwapVideoSyn, ch);
}

CString CTriggerSetup::GetSwapVideoLineText(int ch) const {
    return ByChannel(m_strSwapVideoLine, ch);
}

int CTriggerSetup::GetSwapPulseNeg(int ch) const {
    return ByChannel(m_nSwapPulseNeg, ch);
}

int CTriggerSetup::GetSwapPulseWhen(int ch) const {
    return ByChannel(m_nSwapPulseWhen, ch);
}

CString CTriggerSetup::GetSwapPulseTimeText(int ch) const {
    return ByChannel(m_strSwapPulseTime, ch).Text();
}

int CTriggerSetup::GetSwapSlopeSet(int ch) const {
    return ByChannel(m_nSwapSlopeSet, ch);
}

CString CTriggerSetup::GetSwapSlopeV1Text(int ch) const {
    return ByChannel(m_strSwapSlopeV1, ch);
}

CString CTriggerSetup::GetSwapSlopeV2Text(int ch) const {
    return ByChannel(m_strSwapSlopeV2, ch);
}

int CTriggerSetup::GetSwapSlopeWhen(int ch) const {
    return ByChannel(m_nSwapSlopeWhen, ch);
}

CString CTriggerSetup::GetSwapSlopeTimeText(int ch) const {
    return ByChannel(m_strSwapSlopeTime, ch);
}

int CTriggerSetup::GetSwapOvertimeNeg(int ch) const {
    return ByChannel(m_nSwapOvertimeNeg, ch);
}

CString CTriggerSetup::GetSwapOvertimeTimeText(int ch) const {
    return ByChannel(m_strSwapOvertimeTime, ch).Text();
}

CString CTriggerSetup::GetSwapVPosText(int ch) const {
    return ByChannel(m_strSwapVPos, ch).Text();
}

// The text is both input and output of TimeProcess. The shared time/div is cut to whole units
// before round sees it, so 2.9 is passed on as 2.
int CTriggerSetup::ParseTime(CString& text, std::int64_t& value, TIME_PROCESS_TYPE type,
                             float lower, float upper) const {
    const std::int64_t timeDiv = fenwold::round(std::trunc(static_cast<double>(*m_pTimeDiv)));
    return TimeProcess(text, timeDiv, text, value, type, lower, upper);
}

// Checks against limits held by this object, so SetHoldTimeMin and SetHoldTimeMax must have run
// first; the other time parsers pass 0 for both limits.
int CTriggerSetup::ParseHoldTime(CString& text, std::int64_t& value) const {
    return ParseTime(text, value, TP_HOLDOFF, LowerBoundNs(m_fHoldTimeMin), m_fHoldTimeMax);
}

int CTriggerSetup::ParsePulseTime(CString& text, std::int64_t& value) const {
    return ParseTime(text, value, TP_PULSE_WIDTH, 0.0f, 0.0f);
}

// The channel is only checked; the parsing is the same as for the main pulse time, and the result
// goes to the caller without being stored.
int CTriggerSetup::ParseSwapPulseTime(CString& text, std::int64_t& value, int ch) const {
    return IsChannel(ch) ? ParsePulseTime(text, value) : 0;
}

int CTriggerSetup::ParseSlopeTime(CString& text, std::int64_t& value) const {
    return ParseTime(text, value, TP_SLOPE_TIME, 0.0f, 0.0f);
}

int CTriggerSetup::ParseSwapSlopeTime(CString& text, std::int64_t& value, int ch) const {
    return IsChannel(ch) ? ParseSlopeTime(text, value) : 0;
}

int CTriggerSetup::ParseOvertimeTime(CString& text, std::int64_t& value) const {
    return ParseTime(text, value, TP_OVERTIME, 0.0f, 0.0f);
}

int CTriggerSetup::ParseSwapOvertimeTime(CString& text, std::int64_t& value, int ch) const {
    return IsChannel(ch) ? ParseOvertimeTime(text, value) : 0;
}

// Depends on the shared video standard, so SetVideoPal has to come before it; the swap form below
// uses the standard kept for its own channel instead.
int CTriggerSetup::ParseVideoLine(CString& text, int& line) const {
    return TgLineProcess(text, static_cast<unsigned int>(*m_pVideoPal), text, line);
}

int CTriggerSetup::ParseSwapVideoLine(CString& text, int& line, int ch) const {
    if (!IsChannel(ch)) {
        return 0;
    }
    return TgLineProcess(text, static_cast<unsigned int>(m_nSwapVideoPal[ch]), text, line);
}

std::optional<short> CTriggerSetup::ReadLevel(CString& text, int source) const {
    std::int64_t microvolts = 0;
    if (IsChannel(source)) {
        const std::int64_t voltsDiv = m_pVoltDivs[source];
        // A volts/div of 0 or less is refused first, because ChannelPoints divides by it.
        if (voltsDiv <= 0 ||
            !TgVoltProcess(text, source, voltsDiv, m_pPositions[source], text, microvolts)) {
            return std::nullopt;
        }
        return ChannelPoints(microvolts, voltsDiv);
    }
    const std::int64_t step = ExternalStep(source);
    // An external source is presented as a channel with position 0 and a volts/div of 25 steps,
    // 1000000 microvolts for EXT/5. The accepted voltage is then divided by the step: 400000 on
    // EXT gives 50 points.
    if (step == 0 || !TgVoltProcess(text, source, step * kPointsPerDivision, 0, text, microvolts)) {
        return std::nullopt;
    }
    return static_cast<short>(microvolts / step);
}

// Reads a slope level for the current source. External sources go through ReadLevel unchanged; a
// channel also needs a known model family, and VoltFamily::None rejects the text.
std::optional<short> CTriggerSetup::ReadSlopeLevel(CString& text) const {
    const int source = *m_pSource;
    if (!IsChannel(source)) {
        return ReadLevel(text, source);
    }
    const VoltFamily family = VoltFamilyOf(g_wfmParam.nControlType);
    const std::int64_t voltsDiv = m_pVoltDivs[source];
    std::int64_t microvolts = 0;
    if (family == VoltFamily::None || voltsDiv <= 0 ||
        !TgVoltProcess(text, source, voltsDiv, m_pPositions[source], text, microvolts)) {
        return std::nullopt;
    }
    if (family == VoltFamily::FineBelow) {
        // The bound is computed in 128 bits so that it cannot overflow. The casts back are exact,
        // since a bound is used only when it lies nearer zero than a 64-bit microvolts value. At
        // 100000 microvolts/div, 700000 is held to 500000, which is 125 points.
        const __int128 bound = static_cast<__int128>(voltsDiv) * kFineBelowSlopeDivisions;
        if (microvolts > bound) {
            microvolts = static_cast<std::int64_t>(bound);
        } else if (microvolts < -bound) {
            microvolts = static_cast<std::int64_t>(-bound);
        }
        // Rewrites the text from the held value, so what the user sees agrees with the points
        // returned.
        FormatVolts(static_cast<double>(microvolts), text);
    }
    return ChannelPoints(microvolts, voltsDiv);
}

// An accepted level goes straight into the shared trigger level; the voltage text kept by SetVPos
// is not renewed here.
int CTriggerSetup::ParseVPos(CString& text, short& level) {
    return Accept(ReadLevel(text, *m_pSource), m_pLevel, level);
}

// The channel serves as the source for ReadLevel, so the text is judged by that channel's
// volts/div and position and not by those of the current trigger source.
int CTriggerSetup::ParseSwapVPos(CString& text, short& level, int ch) {
    return IsChannel(ch) ? Accept(ReadLevel(text, ch), m_pSwapLevel[ch], level) : 0;
}

int CTriggerSetup::ParseSlopeV1(CString& text, short& level) {
    return Accept(ReadSlopeLevel(text), m_pSlopeV1, level);
}

int CTriggerSetup::ParseSlopeV2(CString& text, short& level) {
    return Accept(ReadSlopeLevel(text), m_pSlopeV2, level);
}

// V1 lives at 2 x ch and V2 at 2 x ch + 1, so channel 1 uses elements 2 and 3. The channel test
// comes first because ch also indexes the pointer array.
int CTriggerSetup::ParseSwapSlopeV1(CString& text, short& level, int ch) {
    return IsChannel(ch) ? Accept(ReadLevel(text, ch), m_pSwapSlopeLevel[2 * ch], level) : 0;
}

int CTriggerSetup::ParseSwapSlopeV2(CString& text, short& level, int ch) {
    return IsChannel(ch) ? Accept(ReadLevel(text, ch), m_pSwapSlopeLevel[2 * ch + 1], level) : 0;
}
