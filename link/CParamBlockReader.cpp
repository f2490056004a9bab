#include "link/CParamBlockReader.h"

#include "libs/carrowel/CCarrowel.h"
#include "link/CParamControl.h"
#include "shared/SharedState.h"
#include "shared/UnitText.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxKeyBytes = 8;
constexpr double kPicosecondsPerSecond = 1e12;
constexpr int kMeasureItems = 8;

std::string ChannelPrefix(const char* first, const char* second, int channel) {
    return channel == 0 ? first : second;
}

} // namespace

CParamBlockReader::CParamBlockReader()
    : CParamBlockReader(g_pSysParamBuffer, g_SysParamLen.load(), [](const std::string& key) {
          return CarrowelParam.DSOdataToPCParam(key);
      }) {}

CParamBlockReader::CParamBlockReader(const char* block, int length, KeyPlaceFinder findPlace)
    : m_block(block), m_length(length), m_findPlace(std::move(findPlace)) {}

void CParamBlockReader::ReadInto(CParamControl& model) const {
    ReadLeadingKeys(model);
    model.m_Channel[0].UpdateVoltText();
    model.m_Channel[1].UpdateVoltText();
    ReadChannelKeys(model);
    ReadMathAndTriggerKeys(model);
    ReadAlternateTrigger(model);
    ReadClosingKeys(model);
    model.m_Timebase.UpdateWinTbText();
}

bool CParamBlockReader::ReadRaw(const std::string& key, Form form, std::int64_t& raw) const {
    if (m_block == nullptr || m_length <= 0) {
        return false;
    }
    const auto [offset, length] = m_findPlace(key);
    const std::int64_t readBytes = form == Form::Byte ? 1 : length;
    if (offset < 0 || length < 0 || length > kMaxKeyBytes ||
        std::int64_t{offset} + length > m_length || std::int64_t{offset} + readBytes > m_length) {
        return false;
    }
    if (form == Form::Byte) {
        raw = static_cast<signed char>(m_block[offset]);
        return true;
    }
    std::array<char, kMaxKeyBytes> bytes{};
    std::copy_n(m_block + offset, length, bytes.begin());
    raw = Combine(bytes.data(), length);
    return true;
}

bool CParamBlockReader::ReadInt(const std::string& key, Form form, int& value) const {
    std::int64_t raw = 0;
    if (!ReadRaw(key, form, raw)) {
        return false;
    }
    value = static_cast<int>(static_cast<std::uint32_t>(raw));
    return true;
}

bool CParamBlockReader::ReadFloat(const std::string& key, Form form, float& value) const {
    std::int64_t raw = 0;
    if (!ReadRaw(key, form, raw)) {
        return false;
    }
    value = form == Form::Time
                ? static_cast<float>(static_cast<double>(raw) / kPicosecondsPerSecond)
                : static_cast<float>(raw);
    return true;
}

void CParamBlockReader::ReadRows(CParamControl& model, std::span<const Row> rows) const {
    for (const Row& row : rows) {
        int whole = 0;
        float real = 0;
        if (row.setInt != nullptr) {
            if (ReadInt(row.key, row.form, whole)) {
                row.setInt(model, whole);
            }
        } else if (ReadFloat(row.key, row.form, real)) {
            row.setFloat(model, real);
        }
    }
}

void CParamBlockReader::ReadChannelRows(CParamControl& model, const std::string& prefix,
                                        int channel, std::span<const ChannelRow> rows) const {
    for (const ChannelRow& row : rows) {
        const std::string key = prefix + row.suffix;
        int whole = 0;
        float real = 0;
        if (row.setInt != nullptr) {
            if (ReadInt(key, row.form, whole)) {
                row.setInt(model, whole, channel);
            }
        } else if (ReadFloat(key, row.form, real)) {
            row.setFloat(model, real, channel);
        }
    }
}

void CParamBlockReader::ReadLeadingKeys(CParamControl& model) const {
    static constexpr Row kRows[] = {
        {"CONTROL-TYPE", Form::Int, [](CParamControl& m, int v) { m.m_Sender.SetControlType(v); },
         nullptr},
        {"DISPLAY-FORMAT", Form::Byte, [](CParamControl& m, int v) { m.m_Display.SetFormat(v); },
         nullptr},
        {"DISPLAY-PERSIST", Form::Byte, [](CParamControl& m, int v) { m.m_Display.SetPersist(v); },
         nullptr},
        {"DISPLAY-MODE", Form::Byte, [](CParamControl& m, int v) { m.m_Display.SetMode(v); },
         nullptr},
        {"DISPLAY-CONTRAST", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetContrast(v); }, nullptr},
        {"DISPLAY-MAXCONTRAST", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetMaxContrast(v); }, nullptr},
        {"DISPLAY-GRID-KIND", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetGridKind(v); }, nullptr},
        {"DISPLAY-GRID-BRIGHT", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetGridBright(v); }, nullptr},
        {"DISPLAY-MAXGRID-BRIGHT", Form::Byte,
         [](CParamControl& m, int v) { m.m_Display.SetMaxGridBright(v); }, nullptr},
        {"ACQURIE-AVG-CNT", Form::Byte, [](CParamControl& m, int v) { m.m_Acquire.SetAvgCnt(v); },
         nullptr},
        {"ACQURIE-MODE", Form::Int, [](CParamControl& m, int v) { m.m_Acquire.SetMode(v); },
         nullptr},
        {"ACQURIE-TYPE", Form::Byte, [](CParamControl& m, int v) { m.m_Acquire.SetType(v); },
         nullptr},
        {"ACQURIE-STORE-DEPTH", Form::Byte,
         [](CParamControl& m, int v) { m.m_Acquire.SetStoreDepth(v); }, nullptr},
    };
    ReadRows(model, kRows);
}

void CParamBlockReader::ReadChannelKeys(CParamControl& model) const {
    static constexpr ChannelRow kSwitches[] = {
        {"20MHZ", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetBw20MHz(v); }, nullptr},
        {"COUP", Form::Byte, [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetCoup(v); },
         nullptr},
        {"FINE", Form::Byte, [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetFine(v); },
         nullptr},
        {"PROBE", Form::Byte, [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetProbe(v); },
         nullptr},
        {"RPHASE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Channel[ch].SetRPhase(v); }, nullptr},
    };
    static constexpr Row kLevels[] = {
        {"VERT-CH1-POS", Form::Int, [](CParamControl& m, int v) { m.m_Channel[0].SetPos(v); },
         nullptr},
        {"VERT-CH2-POS", Form::Int, [](CParamControl& m, int v) { m.m_Channel[1].SetPos(v); },
         nullptr},
        {"VERT-CH1-DISP", Form::Int, [](CParamControl& m, int v) { m.m_Channel[0].SetDisp(v); },
         nullptr},
        {"VERT-CH2-DISP", Form::Int, [](CParamControl& m, int v) { m.m_Channel[1].SetDisp(v); },
         nullptr},
    };
    for (int channel = 0; channel < 2; ++channel) {
        ReadChannelRows(model, ChannelPrefix("VERT-CH1-", "VERT-CH2-", channel), channel,
                        kSwitches);
    }
    ReadRows(model, kLevels);
    ReadVoltBase(model, 0);
    ReadVoltBase(model, 1);
}

void CParamBlockReader::ReadVoltBase(CParamControl& model, int channel) const {
    const std::string prefix = ChannelPrefix("VERT-CH1-", "VERT-CH2-", channel);
    int voltBase = 0;
    int fine = 0;
    if (ReadInt(prefix + "VB", Form::Int, voltBase) &&
        ReadInt(prefix + "CNT-FINE", Form::Int, fine)) {
        model.m_Channel[channel].SetVoltBase(voltBase, fine);
    }
}

void CParamBlockReader::ReadMathAndTriggerKeys(CParamControl& model) const {
    static constexpr Row kRows[] = {
        {"MATH-DISP", Form::Int, [](CParamControl& m, int v) { m.m_Math.SetDisp(v); }, nullptr},
        {"MATH-MODE", Form::Int, [](CParamControl& m, int v) { m.m_Math.SetMode(v); }, nullptr},
        {"MATH-FFT-SRC", Form::Byte, [](CParamControl& m, int v) { m.m_Math.SetFftSrc(v); },
         nullptr},
        {"MATH-FFT-WIN", Form::Byte, [](CParamControl& m, int v) { m.m_Math.SetFftWin(v); },
         nullptr},
        {"MATH-FFT-FACTOR", Form::Byte, [](CParamControl& m, int v) { m.m_Math.SetFftFactor(v); },
         nullptr},
        {"MATH-FFT-DB", Form::Int, [](CParamControl& m, int v) { m.m_Math.SetFftDb(v); }, nullptr},
        {"TRIG-TYPE", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetType(v); }, nullptr},
        {"TRIG-MODE", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetMode(v); }, nullptr},
        {"TRIG-COUP", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetCoup(v); }, nullptr},
        {"TRIG-EDGE-SLOPE", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetEdgeSlope(v); }, nullptr},
        {"TRIG-SRC", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetSrc(v); }, nullptr},
        {"TRIG-VIDEO-NEG", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetVideoNeg(v); },
         nullptr},
        {"TRIG-VIDEO-PAL", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetVideoPal(v); },
         nullptr},
        {"TRIG-VIDEO-SYN", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetVideoSyn(v); },
         nullptr},
        {"TRIG-PULSE-NEG", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetPulseNeg(v); },
         nullptr},
        {"TRIG-PULSE-WHEN", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetPulseWhen(v); }, nullptr},
        {"TRIG-VPOS", Form::Int, [](CParamControl& m, int v) { m.m_Trigger.SetVPos(v); }, nullptr},
        {"TRIG-VIDEO-LINE", Form::Int, [](CParamControl& m, int v) { m.m_Trigger.SetVideoLine(v); },
         nullptr},
        {"TRIG-HOLDTIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetHoldTime(t); }},
        {"TRIG-HOLDTIME-MIN", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetHoldTimeMin(t); }},
        {"TRIG-HOLDTIME-MAX", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetHoldTimeMax(t); }},
        {"TRIG-FREQUENCY", Form::Time, nullptr,
         [](CParamControl& m, float f) { m.m_Trigger.SetFrequency(f); }},
        {"TRIG-PULSE-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetPulseTime(t); }},
        {"TRIG-STATE", Form::Int, [](CParamControl& m, int v) { m.m_Trigger.SetState(v); },
         nullptr},
        {"TRIG-SLOPE-SET", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetSlopeSet(v); },
         nullptr},
        {"TRIG-SLOPE-WIN", Form::Byte, [](CParamControl& m, int v) { m.m_Trigger.SetSlopeWin(v); },
         nullptr},
        {"TRIG-SLOPE-WHEN", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetSlopeWhen(v); }, nullptr},
    };
    static constexpr Row kSlopeTime[] = {
        {"TRIG-SLOPE-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetSlopeTime(t); }},
    };
    ReadRows(model, kRows);
    ReadSlopeLevels(model);
    ReadRows(model, kSlopeTime);
}

void CParamBlockReader::ReadSlopeLevels(CParamControl& model) const {
    short zero = 0;
    if (g_wfmParam.nTrigSource == 0) {
        zero = g_wfmParam.sZeroLevel[0];
    } else if (g_wfmParam.nTrigSource == 1) {
        zero = g_wfmParam.sZeroLevel[1];
    }
    int level = 0;
    if (ReadInt("TRIG-SLOPE-V1", Form::Int, level)) {
        model.m_Trigger.SetSlopeV1(level, zero);
    }
    if (ReadInt("TRIG-SLOPE-V2", Form::Int, level)) {
        model.m_Trigger.SetSlopeV2(level, zero);
    }
}

void CParamBlockReader::ReadAlternateTrigger(CParamControl& model) const {
    static constexpr ChannelRow kRows[] = {
        {"TYPE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapType(v, ch); }, nullptr},
        {"MODE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapMode(v, ch); }, nullptr},
        {"COUP", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapCoup(v, ch); }, nullptr},
        {"EDGE-SLOPE", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapEdgeSlope(v, ch); }, nullptr},
        {"VIDEO-NEG", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoNeg(v, ch); }, nullptr},
        {"VIDEO-PAL", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoPal(v, ch); }, nullptr},
        {"VIDEO-SYN", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoSyn(v, ch); }, nullptr},
        {"VIDEO-LINE", Form::Int,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVideoLine(v, ch); }, nullptr},
        {"PULSE-NEG", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapPulseNeg(v, ch); }, nullptr},
        {"PULSE-WHEN", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapPulseWhen(v, ch); }, nullptr},
        {"PULSE-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t, int ch) { m.m_Trigger.SetSwapPulseTime(t, ch); }},
        {"VPOS", Form::Int, [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapVPos(v, ch); },
         nullptr},
        {"OVERTIME-NEG", Form::Byte,
         [](CParamControl& m, int v, int ch) { m.m_Trigger.SetSwapOvertimeNeg(v, ch); }, nullptr},
        {"OVERTIME-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t, int ch) { m.m_Trigger.SetSwapOvertimeTime(t, ch); }},
    };
    for (int channel = 0; channel < 2; ++channel) {
        ReadChannelRows(model, ChannelPrefix("TRIG-SWAP-CH1-", "TRIG-SWAP-CH2-", channel), channel,
                        kRows);
    }
}

void CParamBlockReader::ReadClosingKeys(CParamControl& model) const {
    static constexpr Row kOvertime[] = {
        {"TRIG-OVERTIME-NEG", Form::Byte,
         [](CParamControl& m, int v) { m.m_Trigger.SetOvertimeNeg(v); }, nullptr},
        {"TRIG-OVERTIME-TIME", Form::Time, nullptr,
         [](CParamControl& m, float t) { m.m_Trigger.SetOvertimeTime(t); }},
    };
    static constexpr ChannelRow kMeasureItem[] = {
        {"-SRC", Form::Byte,
         [](CParamControl& m, int v, int item) { m.m_Measure[item].SetItemSrc(v); }, nullptr},
        {"", Form::Byte, [](CParamControl& m, int v, int item) { m.m_Measure[item].SetItem(v); },
         nullptr},
    };
    static constexpr Row kControlAndTimebase[] = {
        {"CONTROL-DISP-MENU", Form::Int,
         [](CParamControl& m, int v) { m.m_Control.SetDispMenu(v); }, nullptr},
        {"CONTROL-MENUID", Form::Int, [](CParamControl& m, int v) { m.m_Control.SetMenuId(v); },
         nullptr},
        {"CONTROL-MUL-WIN", Form::Int, [](CParamControl& m, int v) { m.m_Control.SetMulWin(v); },
         nullptr},
        {"HORIZ-TB", Form::Int, [](CParamControl& m, int v) { m.m_Timebase.SetTb(v); }, nullptr},
        {"HORIZ-WIN-TB", Form::Int, [](CParamControl& m, int v) { m.m_Timebase.SetWinTb(v); },
         nullptr},
        {"HORIZ-TRIGTIME", Form::Float, nullptr,
         [](CParamControl& m, float t) { m.m_Timebase.SetTrigTime(t); }},
        {"HORIZ-WIN-STATE", Form::Int, [](CParamControl& m, int v) { m.m_Timebase.SetWinState(v); },
         nullptr},
    };
    ReadRows(model, kOvertime);
    for (int item = 0; item < kMeasureItems; ++item) {
        ReadChannelRows(model, "MEASURE-ITEM" + std::to_string(item + 1), item, kMeasureItem);
    }
    ReadRows(model, kControlAndTimebase);
}
