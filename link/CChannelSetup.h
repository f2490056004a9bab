// CChannelSetup: the settings group of one vertical channel of the instrument (keys
// VERT-CH1-* or VERT-CH2-*), and the base of the math group. Bound to channel n (0 CH1,
// 1 CH2) by SetChannel, it writes entry n of g_wfmParam's per-channel values: display
// flag, zero level (screen points, 25 per division), position and volts/div (uV, probe
// factor included), the volts/div text, volts/div position (0-based UI index of the
// connected model's "VBASE" list) and fine count, probe position and factor, and the
// reverse-phase flag. Until SetChannel binds it, the group writes values of its own.
//
// Volts/div families: model types 0, 5 and 12 step a fine count below the coarse value,
// in fiftieths of the next smaller coarse value, and report one position below the
// coarse one; types 6, 8, 9 and 11 step it above, in fiftieths of the coarse value. Any
// other model type (or a model index outside 0..12) is in neither family: fine volts/div
// and ParseVoltText do nothing there.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters.
//
// Checked input: a list value whose global index the connected model's list does not
// hold leaves the group's values for that key as they were. SetProbe keeps its values
// for a probe position above 9 (10^ui would not fit an int). Fine volts/div steps are
// computed in 64 bits; a volts/div or position whose 64-bit value would overflow leaves
// llVoltDiv (with the volts/div position, fine count and text) or llPosition as they
// were. UpdateVoltText keeps the text for a volts/div position below 0 (left by a fine
// step below the first coarse value) or beyond the calculator's range. It formats the
// text only when the volts/div position, the probe factor or the text differ from those
// of its last formatting (otherwise the text it would write is already there), as the
// intake calls it for every parameter block.
//
// SetVoltBase with fine count 0 and a volts/div the list does not hold keeps every value
// and, instead of showing a message box while the intake holds g_csLock, records a
// notice: TakeVoltIndexNotice answers true once after such a call, so that the parameter
// intake (written separately) shows "!" after it has released the lock.
#pragma once

#include "link/CDSOSetup.h"
#include "link/CKeptText.h"
#include "platform/CString.h"

#include <cstdint>

class CChannelSetup : public CDSOSetup {
public:
    CChannelSetup();

    // Binds the group to channel n (0 or 1); any other n keeps the binding.
    virtual void SetChannel(int n);

    void SetDisp(int value);    // VERT-CHn-DISP (math: MATH-DISP), raw
    void SetBw20MHz(int value); // VERT-CHn-20MHZ, raw
    void SetFine(int value);    // VERT-CHn-FINE, raw (fine adjustment on)
    void SetCoup(int value);    // VERT-CHn-COUP, a global index of "VCOUP"
    void SetProbe(int value);   // VERT-CHn-PROBE, a global index of "PROBE": factor 10^ui
    void SetRPhase(int value);  // VERT-CHn-RPHASE, raw
    // VERT-CHn-POS, a signed 16-bit level in screen points: zero level, position
    // (llVoltDiv / 25 x level, uV) and the position text in divisions ("%0.2f").
    void SetPos(int value);
    // VERT-CHn-VB (a global index of "VBASE") with VERT-CHn-CNT-FINE (fine count): with
    // fine count 0 the coarse volts/div of the list (the text stays that of
    // UpdateVoltText); otherwise the fine volts/div of the model's family and its text.
    void SetVoltBase(int voltBase, int fine);
    // strVoltDiv = the calculator's volts/div at the volts/div position for the probe
    // factor, "%2.1f%s" (as "20.0mv"). The intake calls it before the vertical keys.
    void UpdateVoltText();
    // True once after SetVoltBase has refused a coarse volts/div; clears the notice.
    bool TakeVoltIndexNotice();

    // 1 when the display flag is 1, 2 or 3; the flag itself otherwise (0 when off).
    int IsDisplayed() const;
    int GetBw20MHz() const { return m_nBw20MHz; }
    int GetFine() const { return m_nFine; }
    int GetCoupIndex() const { return m_nCoupIndex; } // UI index in "VCOUP"
    int GetRPhase() const { return m_nRPhase; }
    CString GetPosText() const { return m_strPos.Text(); }
    CString GetVoltText() const { return *m_pVoltText; }
    int GetProbeIndex() const { return *m_pProbeIndex; } // UI index in "PROBE"

    // Checks a typed position in divisions (VtPosProcess with the channel's volts/div
    // and the low 16 bits of its probe factor): on success replaces text with its
    // normalised form, sets value (screen points) and returns nonzero.
    int ParsePosText(CString& text, std::int64_t& value) const;
    // Checks a typed volts/div for the model's family: on success replaces text with its
    // normalised form, sets index (the coarse position in the "VBASE" list plus one, 0 for
    // the list's first value) and fine (the fine count) and
    // returns nonzero. Returns 0 and leaves all three for a model in neither family, a
    // probe factor below 1, a refused text, and a "VBASE" list it cannot use (empty, a
    // value beyond the int range, no step holding the value, or a step whose fiftieth is
    // 0 uV).
    int ParseVoltText(CString& text, int& index, int& fine) const;

protected:
    // Points the display flag and zero level at entry n (0..2: CH1, CH2, math) of
    // g_wfmParam; any other n keeps them.
    void BindTrace(int n);

private:
    // The per-channel values of a group not bound to a channel.
    struct UnboundValues {
        int nShow = 0;
        short sZeroLevel = 0;
        std::int64_t llPosition = 0;
        std::int64_t llVoltDiv = 0;
        CString strVoltDiv;
        int nVoltIndex = 0;
        int nProbeFactor = 0;
        int nProbeIndex = 0;
        int nVoltFine = 0;
        int nRPhase = 0;
    };

    // What UpdateVoltText formatted last: from the volts/div position and probe factor,
    // the text (nothing formatted yet: position -1).
    struct FormattedVoltText {
        int nVoltIndex = -1;
        int nProbeFactor = 0;
        CString strVoltDiv;
    };

    void SetVoltBaseA(int voltBase, int fine);
    void SetVoltBaseB(int voltBase, int fine);
    // Fine volts/div: base - (step / 50) x fine below, base + (base / 50) x fine above;
    // leaves the values when the list does not hold voltBase or the value would overflow.
    void SetFineVoltBase(int voltBase, int fine, bool below);
    // Coarse volts/div of "VBASE" position ui, uV with the probe factor.
    std::int64_t CoarseVoltDiv(int ui) const;
    // strVoltDiv = volts/div (uV) with 3 significant digits.
    void ShowVoltDiv(std::int64_t voltDiv);
    // The volts/div parsers of the families with fine steps below (A) and above (B).
    int ParseVoltTextA(CString& text, int& index, int& fine) const;
    int ParseVoltTextB(CString& text, int& index, int& fine) const;
    int ParseVoltTextIn(bool below, CString& text, int& index, int& fine) const;

    CKeptText m_strPos;
    int m_nBw20MHz = 0;
    int m_nFine = 0;
    int m_nCoupIndex = 0;
    int m_nRPhase = 0;
    bool m_bVoltIndexNotice = false;
    FormattedVoltText m_formattedVoltText;
    UnboundValues m_unbound;
    int* m_pShow;              // nShow[n]
    short* m_pZeroLevel;       // sZeroLevel[n], screen points
    std::int64_t* m_pPosition; // llPosition[n], uV
    std::int64_t* m_pVoltDiv;  // llVoltDiv[n], uV
    CString* m_pVoltText;      // strVoltDiv[n]
    int* m_pVoltIndex;         // nVoltIndex[n]
    int* m_pProbeFactor;       // nProbeFactor[n]
    int* m_pProbeIndex;        // nProbeIndex[n]
    int* m_pVoltFine;          // nVoltFine[n]
    int* m_pRPhase;            // nRPhase[n]
};
