// ILinkView: what the instrument link needs of a registered analysis view: its kind, its
// window and whether it follows the instrument. Called from the receive thread while it
// holds g_csLock; implementations read their own state only.
#pragma once

#include "platform/Types.h"

enum class LinkViewKind {
    WaveSheet,     // CYTSheetView
    Measurement,   // CWaveformMeasurementView
    Tabular,       // CWaveformTabularView
    PowerSpectrum, // CPowerSpectrumView
    Arithmetic,    // CArithmeticView
    Bus,           // CAnalyse_BusView
    Other,
};

class ILinkView {
public:
    virtual ~ILinkView() = default;

    virtual LinkViewKind Kind() const = 0;
    // The view's window, or null when it has none.
    virtual HWND GetSafeHwnd() const = 0;
    // True while the view follows the instrument (its live flag).
    virtual bool IsLive() const = 0;
};
