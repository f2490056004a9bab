// CTriggerSetup: the settings group of the instrument's trigger (keys TRIG-*), and the
// per-channel copy of its settings for the alternate trigger (TRIG-SWAP-CH1-*,
// TRIG-SWAP-CH2-*). It keeps list choices of the main trigger as UI indexes of the
// Halvenor lists and the alternate trigger's values raw, formats times, levels and the
// trigger frequency as texts (each again only when its number changed: CKeptText),
// writes the trigger source, levels, video standard and run state into g_wfmParam, and
// checks typed values for the editors.
//
// Threads: user-interface thread only. The setters write g_wfmParam and are called under
// g_csLock; the getters and parsers read it (the parsers also write levels) and are
// called under g_csLock too. g_UISysTable must be configured for the connected model.
//
// Units: times in seconds (setters, as the intake converts them) and picoseconds (parser
// results); levels in screen points, 25 per vertical division; volts/div and positions
// in microvolts. Channel arguments `ch` are 0 for CH1 and 1 for CH2. Texts: times with 4
// significant digits ("500.0 ns"), voltages with 3 ("120 mv"), the frequency with 5.
//
// Behaviour chosen where the instrument's data could do harm or the results would be
// wrong:
// - A list value that the connected model's list does not hold (UI index -1) keeps the
//   previous index. SetState keeps m_nStateIndex and strRunState unless the UI index
//   names an entry of the "TGSTATE" choice names.
// - A channel argument other than 0 or 1 changes nothing: the setters ignore it, the
//   getters answer 0 or an empty text, the parsers return 0. Only sources 0 and 1 index
//   the channel arrays of g_wfmParam.
// - Received levels are signed 16-bit screen points: SetVPos, SetSwapVPos, SetSlopeV1 and
//   SetSlopeV2 take the low 16 bits of the value (a 2-byte level of -10 arrives as 65526)
//   and convert that, for every source. Level-to-voltage products are formed in 128 bits.
// - The external sources use 8 mV per screen point (EXT) and 40 mV (EXT/5) in every
//   conversion, the slope levels included. Their typed levels are passed to
//   TgVoltProcess with a volts/div of 200000 uV (EXT) or 1000000 uV (EXT/5) and position
//   0, whose 1/25 is exactly that step, so TgVoltProcess's own EXT limits and steps
//   apply unchanged.
// - The level parsers return 0 and leave everything unset when the source channel's
//   volts/div is not positive (before the first parameter block), when the source is
//   none of CH1, CH2, EXT, EXT/5, and, for ParseSlopeV1/V2 on CH1 or CH2, when the model
//   type is in neither volts/div family (0, 5, 12 and 6, 8, 9, 11; a model index outside
//   0..12 is in neither). A level beyond the 16-bit range is held at its nearest end.
// - The hold-off limits are kept as the numbers received: ParseHoldTime passes the
//   smallest hold-off (in ns) and the largest (in s) to TimeProcess, so that a typed time
//   equal to a limit stays; until they have been received, 500 ns and 10 s.
// - ParseSwapSlopeTime parses slope times as ParseSlopeTime does (20 ns to 10 s).
#pragma once

#include "link/CDSOSetup.h"
#include "link/CKeptText.h"
#include "platform/CString.h"
#include "shared/FenwoldTypes.h"

#include <cstdint>
#include <optional>

class CTriggerSetup : public CDSOSetup {
public:
    CTriggerSetup();

    // Raw values of the main trigger (TRIG-MODE, -EDGE-SLOPE, -VIDEO-NEG, -PULSE-NEG,
    // -SLOPE-SET, -SLOPE-WIN, -OVERTIME-NEG).
    void SetMode(int value);
    void SetEdgeSlope(int value);
    void SetVideoNeg(int value);
    void SetPulseNeg(int value);
    void SetSlopeSet(int value);
    void SetSlopeWin(int value);
    void SetOvertimeNeg(int value);
    // g_wfmParam.nVideoStandard = value (TRIG-VIDEO-PAL).
    void SetVideoPal(int value);

    // Global indexes of list choices, stored as UI indexes of "TGTYPE", "TGCOUP",
    // "TGSYN", "TGWHEN", "TGWHEN" and, for SetSrc, as g_wfmParam.nTrigSource ("TGSRC").
    void SetType(int value);
    void SetCoup(int value);
    void SetVideoSyn(int value);
    void SetPulseWhen(int value);
    void SetSlopeWhen(int value);
    void SetSrc(int value);
    // m_nStateIndex = UI index of "TGSTATE"; g_wfmParam.strRunState = its choice name.
    void SetState(int value);

    // Video line numbers (counted from 1), shown as "%d".
    void SetVideoLine(int value);
    void SetSwapVideoLine(int value, int ch);

    // Times in seconds, shown with 4 significant digits. SetHoldTimeMin/Max also keep
    // the number as the hold-off limit of ParseHoldTime.
    void SetHoldTime(float seconds);
    void SetHoldTimeMin(float seconds);
    void SetHoldTimeMax(float seconds);
    void SetPulseTime(float seconds);
    void SetSlopeTime(float seconds);
    void SetOvertimeTime(float seconds);
    void SetSwapPulseTime(float seconds, int ch);
    void SetSwapOvertimeTime(float seconds, int ch);
    // The measured trigger frequency in GHz, shown with 5 significant digits.
    void SetFrequency(float gigahertz);

    // Raw values of the alternate trigger per channel (TRIG-SWAP-CHn-*).
    void SetSwapType(int value, int ch);
    void SetSwapMode(int value, int ch);
    void SetSwapCoup(int value, int ch);
    void SetSwapEdgeSlope(int value, int ch);
    void SetSwapVideoNeg(int value, int ch);
    void SetSwapVideoPal(int value, int ch);
    void SetSwapVideoSyn(int value, int ch);
    void SetSwapPulseNeg(int value, int ch);
    void SetSwapPulseWhen(int value, int ch);
    void SetSwapOvertimeNeg(int value, int ch);

    // The trigger level in screen points on the scale of the source's zero level:
    // sTrigLevel = level; the text is the level's voltage above the source channel's zero
    // level (negated when the channel is inverted), or level x 8 mV (EXT), x 40 mV
    // (EXT/5); 0 for any other source.
    void SetVPos(int level);
    // The alternate-trigger level of channel ch, as SetVPos for that channel.
    void SetSwapVPos(int level, int ch);
    // Slope levels: sSlopeV1 (sSlopeV2) = level - zero, both 16-bit screen points; the
    // text is that difference as a voltage of the source (no inversion).
    void SetSlopeV1(int level, int zero);
    void SetSlopeV2(int level, int zero);

    int GetMode() const { return m_nMode; }
    int GetTypeIndex() const { return m_nTypeIndex; }
    int GetCoupIndex() const { return m_nCoupIndex; }
    int GetEdgeSlope() const { return m_nEdgeSlope; }
    int GetVideoNeg() const { return m_nVideoNeg; }
    int GetVideoPal() const { return *m_pVideoPal; }
    int GetVideoSynIndex() const { return m_nVideoSynIndex; }
    CString GetVideoLineText() const { return m_strVideoLine; }
    int GetPulseNeg() const { return m_nPulseNeg; }
    int GetPulseWhenIndex() const { return m_nPulseWhenIndex; }
    CString GetPulseTimeText() const { return m_strPulseTime.Text(); }
    int GetSlopeSet() const { return m_nSlopeSet; }
    int GetSlopeWin() const { return m_nSlopeWin; }
    CString GetSlopeV1Text() const { return m_strSlopeV1.Text(); }
    CString GetSlopeV2Text() const { return m_strSlopeV2.Text(); }
    int GetSlopeWhenIndex() const { return m_nSlopeWhenIndex; }
    CString GetSlopeTimeText() const { return m_strSlopeTime.Text(); }
    int GetOvertimeNeg() const { return m_nOvertimeNeg; }
    CString GetOvertimeTimeText() const { return m_strOvertimeTime.Text(); }
    CString GetHoldTimeText() const { return m_strHoldTime.Text(); }
    CString GetVPosText() const { return m_strVPos.Text(); }
    CString GetFrequencyText() const { return m_strFrequency.Text(); }
    // The instrument's run-state text, g_wfmParam.strRunState.
    CString GetModeText() const { return *m_pRunState; }
    // The run state's UI index in "TGSTATE" (0-based).
    int GetStateIndex() const { return m_nStateIndex; }

    // Every trigger type shares one source: each returns g_wfmParam.nTrigSource.
    int GetEdgeSrc() const { return *m_pSource; }
    int GetVideoSrc() const { return *m_pSource; }
    int GetPulseSrc() const { return *m_pSource; }
    int GetSlopeSrc() const { return *m_pSource; }
    int GetOvertimeSrc() const { return *m_pSource; }

    // Alternate-trigger values of channel ch, raw; 0 or "" for a channel other than 0, 1.
    int GetSwapType(int ch) const;
    int GetSwapCoup(int ch) const;
    int GetSwapEdgeSlope(int ch) const;
    int GetSwapVideoNeg(int ch) const;
    int GetSwapVideoPal(int ch) const;
    int GetSwapVideoSyn(int ch) const;
    CString GetSwapVideoLineText(int ch) const;
    int GetSwapPulseNeg(int ch) const;
    int GetSwapPulseWhen(int ch) const;
    CString GetSwapPulseTimeText(int ch) const;
    int GetSwapSlopeSet(int ch) const;
    CString GetSwapSlopeV1Text(int ch) const;
    CString GetSwapSlopeV2Text(int ch) const;
    int GetSwapSlopeWhen(int ch) const;
    CString GetSwapSlopeTimeText(int ch) const;
    int GetSwapOvertimeNeg(int ch) const;
    CString GetSwapOvertimeTimeText(int ch) const;
    CString GetSwapVPosText(int ch) const;

    // Text parsers for the editors. Each returns nonzero when it accepts the text, then
    // replaces the text with its normalised form and leaves the value in the out
    // argument; on 0 both are unchanged. Times in ps.
    int ParseHoldTime(CString& text, std::int64_t& value) const;
    int ParsePulseTime(CString& text, std::int64_t& value) const;
    int ParseSwapPulseTime(CString& text, std::int64_t& value, int ch) const;
    int ParseSlopeTime(CString& text, std::int64_t& value) const;
    int ParseSwapSlopeTime(CString& text, std::int64_t& value, int ch) const;
    int ParseOvertimeTime(CString& text, std::int64_t& value) const;
    int ParseSwapOvertimeTime(CString& text, std::int64_t& value, int ch) const;
    // Video line for the main trigger's standard (nVideoStandard) or the alternate
    // trigger's standard of ch.
    int ParseVideoLine(CString& text, int& line) const;
    int ParseSwapVideoLine(CString& text, int& line, int ch) const;
    // Trigger and slope levels typed as voltages, to screen points; the accepted level is
    // also stored into g_wfmParam (sTrigLevel, sSwapTrigLevel[ch], sSlopeV1, sSlopeV2,
    // sSwapSlopeLevel[2 x ch], sSwapSlopeLevel[2 x ch + 1]). ParseSlopeV1/V2 on CH1 or
    // CH2 limit the level to 5 divisions either side of zero for the model types with fine
    // volts/div steps below the coarse value (0, 5, 12), and rewrite the text for the
    // limited value; types 6, 8, 9, 11 take the level as typed.
    int ParseVPos(CString& text, short& level);
    int ParseSwapVPos(CString& text, short& level, int ch);
    int ParseSlopeV1(CString& text, short& level);
    int ParseSlopeV2(CString& text, short& level);
    int ParseSwapSlopeV1(CString& text, short& level, int ch);
    int ParseSwapSlopeV2(CString& text, short& level, int ch);

private:
    void SetSlopeLevel(int level, int zero, short* slope, CKeptText& text);
    int ParseTime(CString& text, std::int64_t& value, TIME_PROCESS_TYPE type, float lower,
                  float upper) const;
    // The typed level of a source in screen points; empty when it cannot be read.
    std::optional<short> ReadLevel(CString& text, int source) const;
    std::optional<short> ReadSlopeLevel(CString& text) const;

    CKeptText m_strHoldTime{"500.00 ns"};
    CKeptText m_strHoldTimeMin;
    CKeptText m_strHoldTimeMax;
    CKeptText m_strVPos{"0.0000 V"};
    int m_nMode = 0;
    int m_nTypeIndex = 0;
    int m_nCoupIndex = 0;
    int m_nEdgeSlope = 0;
    int m_nVideoNeg = 1;
    int m_nVideoSynIndex = 0;
    CString m_strVideoLine = "1";
    int m_nPulseNeg = 0;
    int m_nPulseWhenIndex = 1;
    CKeptText m_strPulseTime{"1.00"};
    int m_nSlopeSet = 0;
    int m_nSlopeWin = 0;
    CKeptText m_strSlopeV1{"0.0000 V"};
    CKeptText m_strSlopeV2{"0.0000 V"};
    int m_nSlopeWhenIndex = 0;
    CKeptText m_strSlopeTime{"1.00"};
    int m_nOvertimeNeg = 0;
    CKeptText m_strOvertimeTime;
    int m_nSwapOvertimeNeg[2] = {};
    CKeptText m_strSwapOvertimeTime[2];
    CKeptText m_strFrequency;
    int m_nSwapMode[2] = {};
    int m_nSwapType[2] = {};
    int m_nSwapCoup[2] = {};
    int m_nSwapEdgeSlope[2] = {};
    int m_nSwapVideoNeg[2] = {};
    int m_nSwapVideoSyn[2] = {};
    CString m_strSwapVideoLine[2];
    int m_nSwapPulseNeg[2] = {};
    int m_nSwapPulseWhen[2] = {};
    CKeptText m_strSwapPulseTime[2];
    int m_nSwapSlopeSet[2] = {};   // never received: stays 0
    CString m_strSwapSlopeV1[2];   // never received: stays empty
    CString m_strSwapSlopeV2[2];   // never received: stays empty
    int m_nSwapSlopeWhen[2] = {};  // never received: stays 0
    CString m_strSwapSlopeTime[2]; // never received: stays empty
    CKeptText m_strSwapVPos[2] = {CKeptText("0.0000 V"), CKeptText("0.0000 V")};
    int* const m_pVideoPal;            // g_wfmParam.nVideoStandard
    int m_nSwapVideoPal[2] = {};       // raw TRIG-SWAP-CHn-VIDEO-PAL
    int* const m_pSource;              // g_wfmParam.nTrigSource
    CString* const m_pRunState;        // g_wfmParam.strRunState
    short* const m_pLevel;             // g_wfmParam.sTrigLevel
    short* const m_pSwapLevel[2];      // g_wfmParam.sSwapTrigLevel[0], [1]
    short* const m_pSlopeV1;           // g_wfmParam.sSlopeV1
    short* const m_pSlopeV2;           // g_wfmParam.sSlopeV2
    short* const m_pSwapSlopeLevel[4]; // CH1 V1, CH1 V2, CH2 V1, CH2 V2
    std::int64_t* const m_pVoltDivs;   // g_wfmParam.llVoltDiv, 2 entries, uV
    std::int64_t* const m_pPositions;  // g_wfmParam.llPosition, 2 entries, uV
    float* const m_pTimeDiv;           // g_wfmParam.fTimeDiv, ns
    int m_nStateIndex = 0;             // UI index in "TGSTATE"
    float m_fHoldTimeMin = 500e-9f;    // smallest hold-off, s (TRIG-HOLDTIME-MIN)
    float m_fHoldTimeMax = 10.0f;      // largest hold-off, s (TRIG-HOLDTIME-MAX)
};
