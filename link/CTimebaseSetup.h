// CTimebaseSetup: the settings group of the instrument's time base (keys HORIZ-*). It
// writes into g_wfmParam the main and window time/div positions (UI indexes, 0-based, of
// the connected model's "TB" and "WINTB" lists) with their values in ns (fTimeDiv,
// fTrigTimeBase), the trigger time (fTrigTime in s, nTrigTimePos in fortieths of a
// window division) and the window time/div text; it keeps the trigger time text and the
// window state itself.
//
// Threads: the user-interface thread only; the parameter intake holds g_csLock while it
// calls the setters.
//
// Checked input: a time-base value whose global index the list does not hold leaves the
// position and the time/div as they were. SetTrigTime leaves nTrigTimePos as it was when
// the window time/div is 0 or the position would not fit an int (it still sets fTrigTime
// and the text). UpdateWinTbText leaves the text when the window position is not one of
// the list, and writes it only when it differs from the name.
#pragma once

#include "link/CDSOSetup.h"
#include "link/CKeptText.h"
#include "platform/CString.h"

#include <cstdint>

class CTimebaseSetup : public CDSOSetup {
public:
    CTimebaseSetup();

    // HORIZ-TB, a global index of "TB": nTimeBaseIndex and fTimeDiv (the choice's ns).
    void SetTb(int value);
    // HORIZ-WIN-TB, a global index of "WINTB": nWinTimeBaseIndex and fTrigTimeBase.
    void SetWinTb(int value);
    // HORIZ-TRIGTIME in ps: nTrigTimePos = t / (fTrigTimeBase x 1000) x 40 truncated,
    // fTrigTime = t / 10^12 s, and the trigger time text with 4 significant digits.
    void SetTrigTime(float t);
    // HORIZ-WIN-STATE, raw.
    void SetWinState(int value);
    // For window states 0, 1 and 2, strWinTimeBase = the "WINTB" name at
    // nWinTimeBaseIndex; other states leave it. The intake calls it after SetWinState.
    void UpdateWinTbText();

    int GetTbIndex() const { return *m_pTbIndex; }
    int GetWinTbIndex() const { return *m_pWinTbIndex; }
    int GetWinState() const { return m_nWinState; }
    CString GetTrigTimeText() const { return m_strTrigTime.Text(); }

    // Checks a typed trigger time against the window time/div (TimeProcess, type
    // TP_TRIG_TIME): on success replaces text with its normalised form, sets value (ps)
    // and returns nonzero; returns 0 and leaves both otherwise.
    int ParseTrigTimeText(CString& text, std::int64_t& value) const;

private:
    CKeptText m_strTrigTime;
    int m_nWinState = 0;
    int* const m_pTbIndex;       // g_wfmParam.nTimeBaseIndex
    int* const m_pWinTbIndex;    // g_wfmParam.nWinTimeBaseIndex
    float* const m_pTimeDiv;     // g_wfmParam.fTimeDiv, ns
    float* const m_pWinTimeDiv;  // g_wfmParam.fTrigTimeBase, ns
    float* const m_pTrigTime;    // g_wfmParam.fTrigTime, s
    int* const m_pTrigTimePos;   // g_wfmParam.nTrigTimePos
    CString* const m_pWinTbText; // g_wfmParam.strWinTimeBase
};
