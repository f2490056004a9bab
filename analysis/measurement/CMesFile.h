// CMesFile: the measurement window's record - the whole of its .mes file, and its entry in
// a workspace file (after the tag 2). Little-endian, texts as the archive's length-prefixed
// GBK strings:
//   class record of "CWaveformMeasurementView" (schema 3; a later measurement window of the
//   same archive writes the reference 0x8000 | n), the frame's rectangle (four int32, as
//   the files store it), the source (int32, 0 CH1, 1 CH2), the 25 value texts in file order
//   (items 3, 6, 5, 2, 4, 0, 7, 8, 1, then 9 to 24), the sample count (int32) and the
//   buffer length (int32, bytes), both those of the record the window holds (a record
//   length announced since then is not yet its own).
// Loading reads the whole record into this object and refuses (archive error) a source
// other than 0 or 1 and a buffer length outside 0..1 MiB, the window's reservation;
// nothing of a window changes unless the record is sound. A window that never measured
// stores 25 empty texts.
//
// User-interface thread only.
#pragma once

#include "analysis/frame/AnalysisKind.h"
#include "platform/CArchive.h"
#include "platform/CRect.h"
#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <string_view>

class CWaveformMeasurementView;

class CMesFile : public IAnalysisRecord {
public:
    static constexpr std::string_view kClassName = "CWaveformMeasurementView";
    static constexpr std::uint16_t kSchema = 3;
    // Items in the order the file holds their texts.
    static constexpr std::array<int, 25> kFileOrder = {
        3, 6, 5, 2, 4, 0, 7, 8, 1, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

    // Writes the window's record on ar.
    static void Store(const CWaveformMeasurementView& view, CArchive& ar);

    void Load(CArchive& ar) override;
    // The window shows the record: value texts, source (the frame's source buttons checked
    // and disabled), sizes and the frame's place.
    void ApplyTo(CAnalysisView& view) override;

    CRect m_rcFrame;
    int m_nSource = 0;
    std::array<CString, 25> m_strValues; // by item number
    int m_nSampleCount = 0;
    int m_nBufferLength = 0;
};
