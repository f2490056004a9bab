/*
 * Builds the parameter block's text from strings that the caller has already formatted. The show
 * flag picks which channels are asked for, the per-channel switches and the line limit then decide
 * which of them appear, and the model name goes on top. Nothing is cached here: Lines puts the
 * text together afresh on each call.
 */
#include "libs/graph/CDSOParam.h"

#include "libs/graph/GraphRecord.h"
#include "shared/TextTables.h"

#include <climits>
#include <cstdint>

namespace {

// Top-left corner of the block at first: near the screen's bottom-left corner.
const CPoint kInitialTopLeft(40, -1350);

// The first two values double as channel indices: Lines passes the flag itself to AddChannelLine.
constexpr int kFlagCh1 = 0;
constexpr int kFlagCh2 = 1;
constexpr int kFlagBoth = 2;
constexpr int kFlagSpectrum = 3;
constexpr int kFlagXy = 4;
constexpr unsigned kMath = 2;

CString Join(const char* label, const CString& a, const CString& b) {
    CString line;
    line.Format("%s  %s  %s", label, a.GetString(), b.GetString());
    return line;
}

} // namespace

CDSOParam::CDSOParam() : CDSOTextBlock(kInitialTopLeft, RGB(255, 255, 255)) {}

void CDSOParam::SetVoltScale(unsigned channel, const CString& text) {
    // A channel beyond the array is ignored.
    if (channel < m_strVolt.size()) {
        m_strVolt[channel] = text;
    }
}

void CDSOParam::SetTimeScale(unsigned channel, const CString& text) {
    if (channel < m_strTime.size()) {
        m_strTime[channel] = text;
    }
}

void CDSOParam::SetXyScale(const CString& x, const CString& y) {
    m_strXy = {x, y};
}

void CDSOParam::SetParamShow(int ch1, int ch2, int math) {
    // The order fixes the indices that AddChannelLine uses: 0 for CH1, 1 for CH2 and kMath for
    // Math.
    m_bShow = {ch1, ch2, math};
}

void CDSOParam::AddChannelLine(std::vector<CString>& lines, unsigned channel) const {
    // The limit counts lines already added, not channels. With a limit of 1 and both channels
    // asked for, CH2 appears only if CH1 is switched off.
    if (m_bShow[channel] == 0 || lines.size() >= m_nCount) {
        return;
    }
    if (channel == kMath) {
        lines.push_back(Join("Math", m_strDb, m_strFrequency));
        return;
    }
    lines.push_back(Join(channel == 0 ? "CH1" : "CH2", m_strVolt[channel], m_strTime[channel]));
}

// The X and Y lines obey the switches of CH1 and CH2 but not the line limit.
void CDSOParam::AddXyLines(std::vector<CString>& lines) const {
    if (m_bShow[0] != 0) {
        lines.push_back(Join("X", "CH1", m_strXy[0]));
    }
    if (m_bShow[1] != 0) {
        lines.push_back(Join("Y", "CH2", m_strXy[1]));
    }
}

std::vector<CString> CDSOParam::Lines() const {
    std::vector<CString> channels;
    switch (m_nShowFlag) {
    case kFlagCh1:
    case kFlagCh2:
        AddChannelLine(channels, static_cast<unsigned>(m_nShowFlag));
        break;
    case kFlagBoth:
        AddChannelLine(channels, 0);
        AddChannelLine(channels, 1);
        break;
    case kFlagSpectrum:
        AddChannelLine(channels, kMath);
        break;
    case kFlagXy:
        AddXyLines(channels);
        break;
    default:
        // An unknown flag leaves the block without any text, even the model name.
        return {};
    }
    std::vector<CString> lines;
    // A model number above INT_MAX does not fit the int parameter, so -1 is passed instead. The
    // name is added after the channel lines were gathered, so it does not use up the line limit.
    const CString& name = MachineTypeName(m_nModel > INT_MAX ? -1 : static_cast<int>(m_nModel));
    if (!name.IsEmpty()) {
        lines.push_back(name);
    }
    lines.insert(lines.end(), channels.begin(), channels.end());
    return lines;
}

void CDSOParam::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreBlock(ar);
        ar << static_cast<std::uint32_t>(m_nModel);
        // Both branches walk RecordTexts, which keeps the order of the strings the same for
        // writing and reading.
        for (const CString* text : RecordTexts(*this)) {
            ar << *text;
        }
        ar << static_cast<std::uint32_t>(m_nCount);
        for (const int show : m_bShow) {
            graph::StoreFlag(ar, show);
        }
        ar << static_cast<std::int32_t>(m_nShowFlag);
        return;
    }
    CDSOParam loaded(*this);
    loaded.LoadBlock(ar);
    std::uint32_t model = 0;
    ar >> model;
    loaded.m_nModel = model;
    for (CString* text : RecordTexts(loaded)) {
        ar >> *text;
    }
    // The count and the show flag pass through 32-bit variables, matching the widths written
    // above.
    std::uint32_t count = 0;
    ar >> count;
    loaded.m_nCount = count;
    for (int& show : loaded.m_bShow) {
        show = graph::LoadFlag(ar);
    }
    std::int32_t showFlag = 0;
    ar >> showFlag;
    loaded.m_nShowFlag = showFlag;
    *this = loaded;
}
