// CDSOParam: the scale information block: the model name and the scale texts the sheet
// gives (volts/div and time/div per channel, dB/div and frequency/div of the spectrum, the
// two volts/div of the X-Y display), as a movable text block. User-interface thread only.
#pragma once

#include "libs/graph/CDSOTextBlock.h"

#include <array>

class CDSOParam : public CDSOTextBlock {
public:
    CDSOParam();

    // The model index of the instrument; its model name heads the block.
    void SetBrand(unsigned modelIndex) { m_nModel = modelIndex; }
    // Channel 0 (CH1) or 1 (CH2); other channels are ignored.
    void SetVoltScale(unsigned channel, const CString& text);
    void SetTimeScale(unsigned channel, const CString& text);
    void SetDbScale(const CString& text) { m_strDb = text; }
    void SetFrequency(const CString& text) { m_strFrequency = text; }
    void SetXyScale(const CString& x, const CString& y);
    // At most this many channel lines in the time and spectrum displays (the X-Y display
    // always shows both).
    void SetParamCount(unsigned count) { m_nCount = count; }
    // The show flags of CH1, CH2 and Math: a hidden trace's line is left out.
    void SetParamShow(int ch1, int ch2, int math);
    // 0 CH1, 1 CH2, 2 CH1 and CH2, 3 the spectrum, 4 X-Y; anything else shows nothing.
    void SetShowFlag(int flag) { m_nShowFlag = flag; }

    // Writes or reads the scale block's record (docs/graph-records.md): the block, then
    // the model, the texts, the line count and the show flags. Loading changes nothing
    // unless the whole record is sound; it throws CArchiveException otherwise.
    void Serialize(CArchive& ar);

private:
    std::vector<CString> Lines() const override;
    void AddChannelLine(std::vector<CString>& lines, unsigned channel) const;
    void AddXyLines(std::vector<CString>& lines) const;
    // The texts in the order of the record.
    template <typename Self> static auto RecordTexts(Self& self) {
        return std::array{&self.m_strVolt[0], &self.m_strVolt[1], &self.m_strTime[0],
                          &self.m_strTime[1], &self.m_strDb,      &self.m_strFrequency,
                          &self.m_strXy[0],   &self.m_strXy[1]};
    }

    unsigned m_nModel = 0;
    std::array<CString, 2> m_strVolt;
    std::array<CString, 2> m_strTime;
    CString m_strDb;
    CString m_strFrequency;
    std::array<CString, 2> m_strXy;
    unsigned m_nCount = 0;
    std::array<int, 3> m_bShow = {1, 1, 1};
    int m_nShowFlag = -1;
};
