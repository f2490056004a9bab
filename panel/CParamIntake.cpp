/*
 * Takes one received block through a fixed order of steps while g_csLock is held: the model index
 * first, then the choice lists for that model, then the settings, and last the waveform step or
 * the plain zero-level step, as g_ReadWfm decides. What the user must be told is collected in
 * Notices on the way and shown once the lock is gone. The baseline g_OldPosY and the three
 * zero-level deltas are globals that carry over from one block to the next, so the result for a
 * block depends on the blocks before it.
 */
#include "panel/CParamIntake.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/CParamBlockReader.h"
#include "link/ProtocolCodes.h"
#include "shared/SampleMemory.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "shared/UnitText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace {

constexpr char kNoConfiguration[2][50] = {
    "Not exsit configuration files to this machine!",
    "该机器配置文件不存在!",
};
constexpr char kVoltRefused[] = "!";
constexpr int kMaxKeyBytes = 8;

// Record geometry with and without the instrument's menu on screen.
constexpr float kMenuRatio = 0.8f;
// Each grid number belongs to its ratio: 16 / 0.8 and 19.2 / 0.96 both give 20. Change the two of
// a pair together.
constexpr float kMenuGridNum = 16.0f;
constexpr float kFullRatio = 0.96f;
constexpr float kFullGridNum = 19.2f;

// The run-state texts that freeze the zero-level baseline. Any other text, an empty one included,
// counts as running.
bool IsStopped(const CString& runState) {
    return runState == "STOP" || runState == "Astop" || runState == "Ready";
}

} // namespace

CParamIntake::CParamIntake(CParamControl& model, IIntakeHost& host)
    : m_model(model), m_host(host) {}

void CParamIntake::OnSysParamReceived() {
    if (m_bRefusing) {
        return;
    }
    Notices notices;
    {
        std::lock_guard lock(g_csLock);
        notices = TakeInBlock();
    }
    ShowNotices(notices);
}

CParamIntake::Notices CParamIntake::TakeInBlock() {
    Notices notices;
    ReadControlType();
    const CString name = MachineTypeName(g_wfmParam.nControlType);
    if (!Configure(name)) {
        notices.refused = true;
        return notices;
    }
    CParamBlockReader().ReadInto(m_model);
    for (CChannelSetup& channel : m_model.m_Channel) {
        notices.voltRefusals += channel.TakeVoltIndexNotice() ? 1 : 0;
    }
    if (g_ReadWfm == 1) {
        TakeInWaveform();
    } else {
        FollowZeroLevels();
    }
    g_bSend = 1;
    m_host.SetRootCaption(name);
    return notices;
}

void CParamIntake::ReadControlType() {
    const auto [offset, length] = CarrowelParam.DSOdataToPCParam("CONTROL-TYPE");
    const int blockBytes = g_SysParamLen;
    // The sum is formed in 64 bits because offset + length could overflow an int: 2147483647 + 4
    // gives 2147483651 here and is rejected. The limit on length also keeps the copy inside the
    // 8-byte array. When the check fails, the control type already set stays in force.
    if (g_pSysParamBuffer == nullptr || offset < 0 || length < 0 || length > kMaxKeyBytes ||
        std::int64_t{offset} + length > blockBytes) {
        return;
    }
    std::array<char, kMaxKeyBytes> bytes{};
    std::copy_n(g_pSysParamBuffer + offset, length, bytes.begin());
    const std::int64_t raw = Combine(bytes.data(), length);
    // Keeps the low 32 bits of the combined value, so 0x100000003 becomes 3.
    m_model.m_Sender.SetControlType(static_cast<int>(static_cast<std::uint32_t>(raw)));
}

bool CParamIntake::Configure(const CString& name) {
    if (name.IsEmpty()) {
        return false;
    }
    const int language = static_cast<int>(g_nLanguage);
    // A change of language alone also configures the lists again. After a failure the remembered
    // pair is left as it was, so the next block with the same name tries again.
    if (name.str() != m_strConfigModel || language != m_nConfigLanguage) {
        std::string buffer = name.str();
        if (g_UISysTable.ConfigueParam(buffer.data(), g_nLanguage) == 0) {
            return false;
        }
    }
    m_strConfigModel = name.str();
    m_nConfigLanguage = language;
    return true;
}

void CParamIntake::TakeInWaveform() {
    g_ReadWfm = 0;
    UpdateZeroLevelDeltas();
    const bool menuShown = m_model.m_Control.GetDispMenu() != 0;
    const float ratio = menuShown ? kMenuRatio : kFullRatio;
    g_GridNum = menuShown ? kMenuGridNum : kFullGridNum;
    SizeRecord(ratio);
    SendUnlock();
}

// While stopped, each delta is the distance moved since the baseline was last taken: with
// g_OldPosY at 100 and a zero level of 130 it is 30, and the baseline stays at 100. While running,
// the deltas are 0 and the baseline becomes the present levels.
void CParamIntake::UpdateZeroLevelDeltas() {
    const short* zero = g_wfmParam.sZeroLevel;
    if (IsStopped(g_wfmParam.strRunState)) {
        g_CH1DexY = zero[0] - g_OldPosY[0];
        g_CH2DexY = zero[1] - g_OldPosY[1];
        g_MthDexY = zero[2] - g_OldPosY[2];
        return;
    }
    g_CH1DexY = 0;
    g_CH2DexY = 0;
    g_MthDexY = 0;
    std::copy_n(zero, 3, g_OldPosY);
}

// For blocks without a new waveform. A trace with delta 0 takes its present level as the baseline;
// one with a pending delta keeps the old baseline, since the delta was measured from it.
void CParamIntake::FollowZeroLevels() {
    const int deltas[3] = {g_CH1DexY, g_CH2DexY, g_MthDexY};
    for (int n = 0; n < 3; ++n) {
        if (deltas[n] == 0) {
            g_OldPosY[n] = g_wfmParam.sZeroLevel[n];
        }
    }
}

void CParamIntake::SizeRecord(float ratio) {
    const SegmentData& list = *g_UISysTable.GetUISysData("ACDEPTH");
    const int ui = m_model.m_Acquire.GetStoreDepthIndex();
    if (ui < 0 || ui >= static_cast<int>(list.names.size())) {
        return;
    }
    // Two indexes are in play: ui picks the depth's name in the model's list, while the buffer
    // sizing gets the global index.
    const int global = g_UISysTable.GetGlobeIndex(ui, list);
    const int depth = Ass_Depthstring(CString(list.names[static_cast<std::size_t>(ui)]));
    MallocWaveDataBuf(depth, global, ratio);
    m_host.SetViewsDataLength(depth, ratio);
    m_host.OnParamChanged();
}

void CParamIntake::SendUnlock() {
    m_model.m_Sender.SendCommand(CMD_LOCK, 1, Null_Menu, -1, 0, -1, 0, 1, nullptr, 0, 0, 0, 0, -1);
}

void CParamIntake::ShowNotices(const Notices& notices) {
    if (notices.refused) {
        Refuse();
        return;
    }
    for (int i = 0; i < notices.voltRefusals; ++i) {
        m_host.ShowMessage(kVoltRefused);
    }
}

void CParamIntake::Refuse() {
    m_bRefusing = true;
    m_host.PostDisconnect();
    m_host.ShowMessage(LanguageText(kNoConfiguration));
    m_bRefusing = false;
}
