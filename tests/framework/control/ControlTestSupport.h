// Test doubles for the connection control: a main window that records its timers, icon
// and posted commands; analysis views that record what the control asks of them; a
// frame log that records every command frame on its way to the link; and the globals
// these tests change, restored when the guard goes.
#pragma once

#include "framework/control/CLinkControl.h"
#include "framework/control/IAnalysisView.h"
#include "framework/control/ITimerHost.h"
#include "link/IFrameSender.h"
#include "shared/SharedState.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct TimerStart {
    unsigned int id;
    int periodMs;
    friend bool operator==(const TimerStart&, const TimerStart&) = default;
};

// User-interface thread only, as the main window.
class CRecordingTimerHost : public ITimerHost {
public:
    unsigned int StartTimer(unsigned int id, int periodMs) override;
    void KillTimer(unsigned int id) override;
    void ShowLinkState(LinkLamp lamp) override;
    // The control never posts the command itself.

    const std::vector<TimerStart>& Started() const { return m_started; }
    const std::vector<unsigned int>& Killed() const { return m_killed; }
    const std::vector<LinkLamp>& LinkStates() const { return m_linkStates; }
    bool IsKilled(unsigned int id) const;
    void Clear();

private:
    std::vector<TimerStart> m_started;
    std::vector<unsigned int> m_killed;
    std::vector<LinkLamp> m_linkStates;
};

// A view of one kind that follows the live-view protocol through the control, as every
// real view kind does.
class CFakeAnalysisView : public IAnalysisView {
public:
    CFakeAnalysisView(CLinkControl& control, LinkViewKind kind, HWND window)
        : m_control(control), m_kind(kind), m_window(window) {}

    LinkViewKind Kind() const override { return m_kind; }
    HWND GetSafeHwnd() const override { return m_window; }
    bool IsLive() const override { return m_live; }
    void StopLive() override;
    int BufferCapacity() const override { return m_capacity; }
    void SetDataLength(int len) override;
    int SampleCount() const override { return m_samples; }
    void SetRecordLength(int n) override;
    void OnWaveDataReady() override { ++m_redraws; }

    // Starts following the instrument.
    void StartLive();
    // The live flag alone, without the protocol (a view that never started).
    void SetLiveFlag(bool live) { m_live = live; }
    void SetCapacity(int capacity) { m_capacity = capacity; }
    void SetSamples(int samples) { m_samples = samples; }

    const std::vector<int>& DataLengths() const { return m_dataLengths; }
    const std::vector<int>& RecordLengths() const { return m_recordLengths; }
    int Stops() const { return m_stops; }
    int Redraws() const { return m_redraws; }

private:
    CLinkControl& m_control;
    LinkViewKind m_kind;
    HWND m_window;
    bool m_live = false;
    int m_capacity = 0;
    int m_samples = 0;
    std::vector<int> m_dataLengths;
    std::vector<int> m_recordLengths;
    int m_stops = 0;
    int m_redraws = 0;
};

// Records each frame, runs onFrame on it, then passes it to the target; with no target it
// acknowledges (g_bSend = 1) as a reply would. Called by the sender thread; the getters
// from any thread.
class CFrameLog : public IFrameSender {
public:
    BOOL Send(const unsigned char* frame, int length) override;

    void SetTarget(IFrameSender* target);
    void SetOnFrame(std::function<void(const Bytes&)> onFrame);
    std::vector<Bytes> Frames() const;
    std::size_t Count() const;
    // Frames with this command code.
    std::vector<Bytes> FramesWithCode(int code) const;

private:
    mutable std::mutex m_mutex;
    std::vector<Bytes> m_frames;
    IFrameSender* m_target = nullptr;
    std::function<void(const Bytes&)> m_onFrame;
};

// The frame that the file request for name (nameLength bytes of it) sends.
Bytes FileRequestFrame(const char* name, int nameLength);

// The shared state these tests change, as it was; restored on destruction.
class CSavedGlobals {
public:
    CSavedGlobals();
    ~CSavedGlobals();
    CSavedGlobals(const CSavedGlobals&) = delete;
    CSavedGlobals& operator=(const CSavedGlobals&) = delete;

private:
    tagWaveformParam m_wfmParam = g_wfmParam;
    int m_sysParamLen = g_SysParamLen;
    int m_confignameLen = g_ConfignameLen;
    unsigned short m_connectType = g_nConnectType;
    unsigned int m_lanIp = g_nLANIP;
    unsigned short m_port = g_nPort;
    HWND m_mainWnd = g_hMainWnd;
    HWND m_leftWnd = g_hLeftWnd;
};
