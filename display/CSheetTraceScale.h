// CSheetTraceScale: one trace of the waveform sheet as the frame's volts/div and time/div
// boxes see it (IScaledTrace): its display and acquisition scales, ratios, scale indexes
// and vertical position, passed on to the drawing object. User-interface thread only.
#pragma once

#include "framework/frame/IScaledTrace.h"

class CDSOWaveform;

class CSheetTraceScale : public IScaledTrace {
public:
    // trace must outlive the object.
    explicit CSheetTraceScale(CDSOWaveform& trace) : m_trace(trace) {}

    float GetPreHzScale() const override;
    void SetPreHzScale(float scale) override;
    float GetOldHzScale() const override;
    void SetHzRatio(float ratio) override;
    void SetHzScaleIndex(int index) override;

    float GetPreVtScale() const override;
    void SetPreVtScale(float scale) override;
    float GetOldVtScale() const override;
    // The y of the trace's drawn pivot, cursor units (what the cursors stretch around).
    int GetVtPosY() const override;
    void SetVtRatio(float ratio) override;
    void SetVtScaleIndex(int index) override;

private:
    CDSOWaveform& m_trace;
};
