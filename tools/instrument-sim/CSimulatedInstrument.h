// CSimulatedInstrument: plays the instrument's side of the frame protocol over UDP on
// 127.0.0.1, so that the program and the tests run end to end without hardware. It
// answers each command datagram from 127.0.0.1 to the sender's address and port, from one
// thread of its own that waits in poll().
//
// Threads: Start, Stop and Error belong to the thread that owns the object; the fault
// setters, the state setters and the inspection getters may be called from any thread
// (one mutex guards the simulated state, the faults and the counters; it is never held
// while a frame is sent or while the simulator pauses).
//
// The instrument is one model (SimOptions::model) with the settings of SimSettings. It
// serves the model's configuration text and key table (SimParameterLayout) and keeps its
// system-parameter block laid out by them; a CMD_WRITE_SYSPARAM of the block's length
// replaces the block and the settings follow it (SimSettings::WithBlock), so the store
// depth, menu display, volts/div and run state written by the program change what the
// instrument sends. Tests may give a block of their own instead (SimOptions::sysParamBlock);
// the settings then stay as configured whatever is written.
//
// Behaviour chosen where the instrument's own is not known:
// - A new waveform record becomes ready at each CMD_LOCK with lock flag 1 while the
//   instrument runs (RecordReady::WhileRunning: its run state is not "STOP"); the reply to
//   an unlock says 0, so a record is announced once. Each ready answer starts the next
//   record (RecordNumber() + 1), which both channels share until the next one.
// - A record holds the displayed part of the store depth: depth x 4 / 5 samples, or
//   depth x 24 / 25 with the menu display off (integer arithmetic).
// - Each channel's signal is a fixed voltage: the amplitude and offset of its WaveShape
//   are counts (25 per division) at the volts/div configured at the start, and follow
//   a changed volts/div as count x configured / current, rounded; samples are clamped to
//   -128..127. The probe factor does not change the samples.
// - CMD_STOP is acknowledged and changes nothing; SetRunning sets the run state.
// - CMD_KEY_PRESS works the front panel (SimFrontPanel): run and stop, volts/div, time/div,
//   positions and menus; the block follows the changed settings. The screen image
//   (SimScreen) shows the settings, the menu and the present record's traces.
// - Pacing: after every pacingBytes bytes of one answer the simulator pauses
//   pacingPauseMs, so a reader that drains its socket finds at most about pacingBytes
//   (plus one frame) queued per pause. The defaults send about 10 MB/s, the pace of a
//   100 Mbit/s link: a 32000-sample chunk (32007 bytes), then 3 ms; a 640000-sample
//   record takes about 60 ms, and a reader with a 200 KiB socket buffer may fall about
//   15 ms behind without losing a frame. Stop interrupts a pause at once.
// - A datagram that is not exactly one well-formed command frame gets no reply and is
//   counted by RejectedCount(); so is a datagram from any other address.
// - A send that the socket refuses (buffer full) loses that frame.
#pragma once

#include "tools/instrument-sim/BusTrafficGenerator.h"
#include "tools/instrument-sim/CSimLinkNoise.h"
#include "tools/instrument-sim/SimFrontPanel.h"
#include "tools/instrument-sim/SimParameterLayout.h"
#include "tools/instrument-sim/SimSettings.h"
#include "tools/instrument-sim/WaveformGenerator.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct sockaddr_in;
// A received command frame and the frames that answer it; defined with the simulator.
struct SimCommand;
struct SimAnswer;

// When CMD_LOCK reports a new record.
enum class RecordReady {
    WhileRunning, // at a lock with flag 1 while the instrument runs
    Always,       // at every lock
    Never,        // never
};

// Faults, each for a number of replies or until cleared. Frame faults count reply frames
// (a record or a screen image is a series of frames); the others count answers to
// commands that have a reply (UnannouncedRecord and OverlongRecord only answers to
// CMD_READ_WAVE).
enum class SimFault {
    DropFrame,         // the frame is not sent
    TruncateFrame,     // the frame goes out without its last byte
    CorruptFrame,      // one payload byte (the code byte of a frame without payload) is
                       // inverted; the check byte is left as it was
    BadChecksum,       // the check byte is one more than the sum
    UnannouncedRecord, // the record's chunks and end go without the sub-code 0 announcement
    OverlongRecord,    // store depth + kOverlongExtraSamples samples announced and sent
    Silence,           // the command is not answered at all
    Abort,             // an unsolicited RSP_ABORT follows the answer's first frame
};
inline constexpr std::size_t kSimFaultKinds = static_cast<std::size_t>(SimFault::Abort) + 1;

// The instrument's settings (SimSettings: store depth, menu display, run state, volts/div,
// ...) and how the simulator plays it.
struct SimOptions : SimSettings {
    std::uint16_t port = 0; // UDP port on 127.0.0.1; 0 picks a free one
    // Model index 0 .. 12 (the row of g_Machinetype).
    int model = SimParameterLayout::kDefaultModel;
    // Signals in counts at the configured volts/div of CH1 and CH2.
    WaveShape ch1{WaveKind::Sine, 100, 0, 400, 25};
    WaveShape ch2{WaveKind::Square, 60, 0, 200, 25};
    // I2C or SPI traffic on CH1 (data) and CH2 (clock) instead of the two signals:
    // BusTrafficGenerator::SimulatorRecord of each record, at every volts/div.
    SimBusTraffic bus = SimBusTraffic::None;
    RecordReady recordReady = RecordReady::WhileRunning;
    // The edge trigger holds the records in phase (SimTrigger); off: every record is one
    // phase step (WaveShape::recordShift) on from the one before, whatever the trigger.
    bool followTrigger = false;
    // Samples per RSP_WAVE chunk, 1 .. kMaxChunkBytes - 1.
    std::size_t chunkSamples = 32000;
    // Text bytes per RSP_FILE_DATA chunk and pixels per RSP_SCREEN chunk, 1 .. kMaxChunkBytes.
    std::size_t fileChunkBytes = 1000;
    std::size_t screenChunkBytes = 30720;
    // Pause of pacingPauseMs milliseconds after every pacingBytes bytes of one answer.
    std::size_t pacingBytes = 32000;
    int pacingPauseMs = 3;
    // A system-parameter block of its own (at most kMaxBlockBytes), or empty for the
    // model's block holding the settings.
    std::vector<unsigned char> sysParamBlock;
    // Texts of "/protocol.inf" and "/keyprotocol.inf" of their own, or empty for the
    // model's.
    std::string protocolText;
    std::string keyProtocolText;
    // Random loss and corruption of the datagrams of each direction (CSimLinkNoise).
    SimNoise noise;
    // The screen image: the drawn screen (SimScreen), or numbered 40 x 40 blocks
    // (ScreenPixel) that show where each byte of the image lands.
    bool numberedScreen = false;
};

class CSimulatedInstrument {
public:
    static constexpr int kUntilCleared = -1;
    static constexpr int kOverlongExtraSamples = 1000;
    // Payload bytes of one sub-coded chunk frame: the sub-code and the data.
    static constexpr std::size_t kMaxChunkBytes = 65501;
    static constexpr std::size_t kMaxBlockBytes = 65502;
    static constexpr std::size_t kParamTableBytes = 128;
    static constexpr std::size_t kMenuTableBytes = 240;
    static constexpr std::size_t kMenuItemsPerGroup = 6;
    static constexpr std::size_t kScreenWidth = 640;
    static constexpr std::size_t kScreenHeight = 480;
    static constexpr std::size_t kScreenBytes = kScreenWidth * kScreenHeight;

    explicit CSimulatedInstrument(SimOptions options = {});
    ~CSimulatedInstrument();
    CSimulatedInstrument(const CSimulatedInstrument&) = delete;
    CSimulatedInstrument& operator=(const CSimulatedInstrument&) = delete;

    // Checks the options, binds 127.0.0.1 and starts the thread; after a Stop it binds the
    // port it had, so a program linked to it finds it again. False, with Error() set,
    // when the options are bad, the port is taken or the simulator already runs.
    bool Start();
    // Stops and joins the thread and closes the socket; a series being sent is cut off.
    void Stop();
    // The bound port after Start.
    std::uint16_t Port() const { return m_port; }
    const std::string& Error() const { return m_error; }

    // An empty text when the options can be used, else what is wrong with them.
    static std::string CheckOptions(const SimOptions& options);
    // Samples per record for these settings.
    static int RecordLength(const SimSettings& settings);
    // Palette index of screen pixel `index` (0-based, row by row from the top left) of the
    // numbered screen: a pattern of 40 x 40 blocks numbered 0 .. 191.
    static unsigned char ScreenPixel(std::size_t index);
    // The screen image that CMD_READ_SCREEN sends now (kScreenBytes palette indexes).
    std::vector<unsigned char> ScreenImage() const;
    // The menu the screen shows.
    SimMenu Menu() const;

    // Run state "Auto" (running) or "STOP"; the block's "TRIG-STATE" follows.
    void SetRunning(bool running);
    void SetRecordReady(RecordReady ready);
    // The record that a waveform read sends now (0 before any ready lock).
    std::uint32_t RecordNumber() const;
    // The generator of channel 0 (CH1) or 1 (CH2) at the present volts/div.
    WaveformGenerator Generator(int channel) const;
    // The settings as the last block written has left them.
    SimSettings Settings() const;
    // The model's layout of the system-parameter block.
    const SimParameterLayout& Layout() const { return m_layout; }

    // count replies (frames or answers, see SimFault), or kUntilCleared, after the next
    // `after` replies that the fault would have applied to have gone unharmed. A count of
    // 0 clears the fault.
    void InjectFault(SimFault fault, int count = 1, int after = 0);
    void ClearFault(SimFault fault);
    void ClearFaults();

    // Valid commands received with this code.
    int CommandCount(int code) const;
    // Datagrams without a reply because they were not a valid command or not from
    // 127.0.0.1.
    int RejectedCount() const;
    // Datagrams of one direction that the random faults lost or spoilt.
    int NoiseLost(SimDirection direction) const { return m_noise.Lost(direction); }
    int NoiseCorrupted(SimDirection direction) const { return m_noise.Corrupted(direction); }
    // The block of the last CMD_WRITE_SYSPARAM, whatever its length.
    std::vector<unsigned char> LastSysParamWritten() const;
    std::vector<unsigned char> SysParamBlock() const;
    // The key positions of every CMD_KEY_PRESS, in order.
    std::vector<unsigned char> KeysPressed() const;

private:
    void Run();
    void ReceiveOne();
    SimAnswer Handle(const SimCommand& command);
    SimAnswer AnswerLock(const SimCommand& command);
    SimAnswer AnswerWave(int channel);
    SimAnswer AnswerFile(std::span<const unsigned char> name);
    SimAnswer AnswerScreen() const;
    SimAnswer AnswerParamItem(const SimCommand& command);
    SimAnswer AnswerWriteParamItem(const SimCommand& command);
    SimAnswer AnswerMenuItem(const SimCommand& command, bool write);
    SimAnswer AnswerWriteSysParam(const SimCommand& command);
    void SendAnswer(SimAnswer& answer, const sockaddr_in& peer);
    void SendFrame(std::vector<unsigned char> frame, const sockaddr_in& peer);
    // Waits ms unless Stop comes first; false when stopping.
    bool Pause(int ms);
    // True when the fault applies to this reply; counts it down.
    bool TakeFault(SimFault fault);
    // Takes new settings: the generators follow the volts/div. Called with m_mutex held.
    void ApplySettings(const SimSettings& settings);

    const SimOptions m_options;
    const SimParameterLayout m_layout;
    const bool m_laidOut; // the block is the model's, holding the settings
    const std::string m_protocolText;
    const std::string m_keyProtocolText;

    CSimLinkNoise m_noise; // used by the simulator's thread
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    int m_socket = -1;
    int m_wake = -1; // eventfd that Stop signals
    std::uint16_t m_port = 0;
    std::string m_error;

    // Guards everything below.
    mutable std::mutex m_mutex;
    SimSettings m_settings;
    std::array<WaveformGenerator, 2> m_generators;
    RecordReady m_recordReady;
    std::uint32_t m_record = 0;
    std::vector<unsigned char> m_sysParam;
    std::array<unsigned char, kParamTableBytes> m_paramTable{};
    std::array<unsigned char, kMenuTableBytes> m_menuTable{};
    std::array<int, kSimFaultKinds> m_faults{};      // per SimFault: replies left, or kUntilCleared
    std::array<int, kSimFaultKinds> m_faultDelays{}; // per SimFault: replies to let pass first
    std::array<int, 256> m_commandCounts{};
    int m_rejected = 0;
    std::vector<unsigned char> m_lastSysParamWritten;
    std::vector<unsigned char> m_keys;
    SimFrontPanel m_panel; // what the key presses do, and the menu shown
};
