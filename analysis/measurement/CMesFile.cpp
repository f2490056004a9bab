/*
 * Moves a measurement window's state to and from an archive. Store writes straight from the view,
 * while Load fills only this object and ApplyTo hands the result to a view afterwards, so a throw
 * in Load leaves the window as it was. Store and Load must keep the same field order and widths,
 * since the fields carry no tags of their own.
 */
#include "analysis/measurement/CMesFile.h"

#include "analysis/measurement/CWaveformMeasurementView.h"
#include "framework/frame/CChildFrame.h"
#include "platform/CArchiveException.h"

#include <QRadioButton>

#include <string>

namespace {

int LoadInt(CArchive& ar) {
    std::int32_t value = 0;
    ar >> value;
    return value;
}

void ThrowDamaged(const char* what) {
    throw CArchiveException(CArchiveException::generic, std::string("measurement record: ") + what);
}

} // namespace

void CMesFile::Store(const CWaveformMeasurementView& view, CArchive& ar) {
    ar.WriteClass(kClassName, kSchema);
    const CRect rc = view.FrameRectForFile();
    // The casts fix each edge at four bytes, also where long is wider.
    for (const long value : {rc.left, rc.top, rc.right, rc.bottom}) {
        ar << static_cast<std::int32_t>(value);
    }
    ar << static_cast<std::int32_t>(view.GetSource());
    for (const int item : kFileOrder) {
        ar << view.ValueTexts()[static_cast<std::size_t>(item)];
    }
    ar << static_cast<std::int32_t>(view.RecordSampleCount())
       << static_cast<std::int32_t>(view.BufferLength());
}

void CMesFile::Load(CArchive& ar) {
    ar.ReadClass(kClassName);
    m_rcFrame.left = LoadInt(ar);
    m_rcFrame.top = LoadInt(ar);
    m_rcFrame.right = LoadInt(ar);
    m_rcFrame.bottom = LoadInt(ar);
    m_nSource = LoadInt(ar);
    if (m_nSource != 0 && m_nSource != 1) {
        ThrowDamaged("source other than CH1 or CH2");
    }
    // The position in the file is not the item number: the first text read goes to m_strValues[3],
    // the second to m_strValues[6].
    for (const int item : kFileOrder) {
        ar >> m_strValues[static_cast<std::size_t>(item)];
    }
    m_nSampleCount = LoadInt(ar);
    m_nBufferLength = LoadInt(ar);
    if (m_nBufferLength < 0 || m_nBufferLength > CWaveformMeasurementView::kMaxBufferBytes) {
        ThrowDamaged("buffer length outside the window's reservation");
    }
}

void CMesFile::ApplyTo(CAnalysisView& view) {
    // A view of another kind makes this cast throw std::bad_cast before anything is changed.
    auto& measurement = dynamic_cast<CWaveformMeasurementView&>(view);
    // Sizing the buffer also drops a copied record that still waits, so it cannot later replace
    // the loaded texts.
    measurement.AllocDataBuffer(m_nBufferLength);
    measurement.SetSampleCount(m_nSampleCount);
    measurement.SetSource(m_nSource);
    measurement.SetStoredTexts(m_strValues);
    CChildFrame& frame = measurement.GetParentFrame();
    QRadioButton* chosen = m_nSource == 0 ? frame.m_pCh1Button : frame.m_pCh2Button;
    if (chosen != nullptr) {
        chosen->setChecked(true);
    }
    frame.EnableSourceButtons(false);
    frame.SetTableSource(m_nSource);
    measurement.PlaceFrame(m_rcFrame);
}
