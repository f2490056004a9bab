/*
 * Forwards the scale calls straight to one CDSOWaveform. No scale, ratio or index is kept here, so
 * the trace stays the single place that holds them and there is no second copy to keep in step.
 */
#include "display/CSheetTraceScale.h"

#include "libs/graph/CDSOWaveform.h"

float CSheetTraceScale::GetPreHzScale() const {
    return m_trace.GetPreHzScale();
}

void CSheetTraceScale::SetPreHzScale(float scale) {
    m_trace.SetPreHzScale(scale);
}

float CSheetTraceScale::GetOldHzScale() const {
    return m_trace.GetOldHzScale();
}

void CSheetTraceScale::SetHzRatio(float ratio) {
    m_trace.SetHzRatio(ratio);
}

void CSheetTraceScale::SetHzScaleIndex(int index) {
    m_trace.SetHzScaleIndex(index);
}

float CSheetTraceScale::GetPreVtScale() const {
    return m_trace.GetPreVtScale();
}

void CSheetTraceScale::SetPreVtScale(float scale) {
    m_trace.SetPreVtScale(scale);
}

float CSheetTraceScale::GetOldVtScale() const {
    return m_trace.GetOldVtScale();
}

int CSheetTraceScale::GetVtPosY() const {
    // The interface wants a plain int, so the pivot's y is converted and its x is dropped.
    return static_cast<int>(m_trace.GetVtPos().y);
}

void CSheetTraceScale::SetVtRatio(float ratio) {
    m_trace.SetVtRatio(ratio);
}

void CSheetTraceScale::SetVtScaleIndex(int index) {
    m_trace.SetVtScaleIndex(index);
}
