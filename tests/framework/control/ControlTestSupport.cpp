#include "tests/framework/control/ControlTestSupport.h"

#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "link/FrameCodec.h"
#include "link/ProtocolCodes.h"

#include <algorithm>
#include <cstring>

unsigned int CRecordingTimerHost::StartTimer(unsigned int id, int periodMs) {
    m_started.push_back({id, periodMs});
    return id;
}

void CRecordingTimerHost::KillTimer(unsigned int id) {
    m_killed.push_back(id);
}

void CRecordingTimerHost::ShowLinkState(LinkLamp lamp) {
    m_linkStates.push_back(lamp);
}

bool CRecordingTimerHost::IsKilled(unsigned int id) const {
    return std::find(m_killed.begin(), m_killed.end(), id) != m_killed.end();
}

void CRecordingTimerHost::Clear() {
    m_started.clear();
    m_killed.clear();
    m_linkStates.clear();
}

void CFakeAnalysisView::StartLive() {
    m_live = true;
    m_control.StartLiveView();
}

// The live flag drops before the control is told, so a control that asks IsLive during the call
// already gets false. The count rises even if the view was not live.
void CFakeAnalysisView::StopLive() {
    ++m_stops;
    m_live = false;
    m_control.StopLiveView();
}

void CFakeAnalysisView::SetDataLength(int len) {
    m_capacity = len;
    m_dataLengths.push_back(len);
}

void CFakeAnalysisView::SetRecordLength(int n) {
    m_samples = n;
    m_recordLengths.push_back(n);
}

BOOL CFrameLog::Send(const unsigned char* frame, int length) {
    const Bytes bytes(frame, frame + length);
    IFrameSender* target = nullptr;
    std::function<void(const Bytes&)> onFrame;
    {
        // The target and the hook are copied under the lock but called after it is released. The
        // mutex is not recursive, so a hook that reads Frames or Count would otherwise deadlock.
        std::lock_guard lock(m_mutex);
        m_frames.push_back(bytes);
        target = m_target;
        onFrame = m_onFrame;
    }
    if (onFrame) {
        onFrame(bytes);
    }
    if (target == nullptr) {
        g_bSend = 1;
        return TRUE;
    }
    return target->Send(frame, length);
}

void CFrameLog::SetTarget(IFrameSender* target) {
    std::lock_guard lock(m_mutex);
    m_target = target;
}

void CFrameLog::SetOnFrame(std::function<void(const Bytes&)> onFrame) {
    std::lock_guard lock(m_mutex);
    m_onFrame = std::move(onFrame);
}

std::vector<Bytes> CFrameLog::Frames() const {
    std::lock_guard lock(m_mutex);
    return m_frames;
}

std::size_t CFrameLog::Count() const {
    std::lock_guard lock(m_mutex);
    return m_frames.size();
}

std::vector<Bytes> CFrameLog::FramesWithCode(int code) const {
    std::lock_guard lock(m_mutex);
    std::vector<Bytes> matching;
    for (const Bytes& frame : m_frames) {
        // The size test keeps index 3 in range; a frame of three bytes or fewer never matches.
        if (frame.size() > 3 && frame[3] == code) {
            matching.push_back(frame);
        }
    }
    return matching;
}

Bytes FileRequestFrame(const char* name, int nameLength) {
    const int saved = g_ConfignameLen;
    // The name length travels through the global, not through the argument list, so it is swapped
    // in for this one call and then put back.
    g_ConfignameLen = nameLength;
    Bytes frame = BuildCommandFrame({.nCode = CMD_READ_FILE,
                                     .nParam = 0,
                                     .pData = reinterpret_cast<const unsigned char*>(name)});
    g_ConfignameLen = saved;
    return frame;
}

CSavedGlobals::CSavedGlobals() = default;

CSavedGlobals::~CSavedGlobals() {
    {
        std::lock_guard lock(g_csLock);
        delete[] g_pSysParamBuffer;
        g_pSysParamBuffer = nullptr;
        std::memset(ADBufferConfig, 0, sizeof ADBufferConfig);
        g_wfmParam = m_wfmParam;
    }
    CarrowelParam.TableClear();
    g_VKTable.TableClear();
    g_SysParamLen = m_sysParamLen;
    g_ConfignameLen = m_confignameLen;
    g_nConnectType = m_connectType;
    g_nLANIP = m_lanIp;
    g_nPort = m_port;
    g_hMainWnd = m_mainWnd;
    g_hLeftWnd = m_leftWnd;
    // From here on the flags get fixed idle values instead of saved ones, whatever they held
    // before the test.
    g_OverRecConfig = 0;
    g_RecConfigRight = 0;
    g_ConfigCheck = 0;
    g_bVKTable = 0;
    g_updateNum = 0;
    g_bFileProcess = 0;
    g_bPrintProcess = 0;
    g_bRunThreadR = 0;
    g_bTransfering = 0;
    g_bSend = 1;
    g_ReadWfm = 0;
    g_WaveTransOver = 1;
}
