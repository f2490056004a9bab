// The process-wide state that more than one subsystem or thread touches. The library
// only keeps it; the program's subsystems write and read it.
//
// Locking: g_csLock guards the contents of the sample buffers, ADBufferUI,
// ADBufferConfig, g_pSysParamBuffer and g_wfmParam; the buffer pointers change only
// inside MallocWaveDataBuf under that lock. The flags and counters shared by threads
// are atomics: setting or clearing one never blocks, and a reader may see a change one
// poll later. g_csLock is taken before the command queue's own lock, never after it.
#pragma once

#include "platform/CCriticalSection.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "shared/FenwoldApi.h"
#include "shared/FenwoldTypes.h"
#include "shared/tagWaveformParam.h"

#include <atomic>
#include <cstdint>

// Sizes of the fixed buffers.
inline constexpr int kScreenImageBytes = 307200; // 640 x 480, one palette index per pixel
inline constexpr int kConfigTextBytes = 10240;
inline constexpr int kSysParamAreaBytes = 128;
inline constexpr int kMenuParamAreaBytes = 240;
inline constexpr int kCommandQueueSize = 10;

// Group 1: acquisition and screen buffers.
extern FENWOLD_API unsigned char* ADBufferCH1;   // CH1 samples, g_DepthSize bytes committed
extern FENWOLD_API unsigned char* ADBufferCH2;   // CH2 samples
extern FENWOLD_API unsigned char* ADBufferMath;  // math trace, one byte per sample
extern FENWOLD_API tagAcquireData* ADBufferData; // depth records, committed and zeroed
extern FENWOLD_API int* ADBufferFlag;            // unused
extern FENWOLD_API int* ADBufferSlope;           // unused
extern FENWOLD_API unsigned char* g_ADBufferCH;  // unused
extern FENWOLD_API unsigned char ADBufferUI[kScreenImageBytes];
extern FENWOLD_API char ADBufferConfig[kConfigTextBytes];       // configuration text or key table
extern FENWOLD_API char ADBufferSysParam[kSysParamAreaBytes];   // system-parameter area
extern FENWOLD_API char ADBufferMenuParam[kMenuParamAreaBytes]; // six bytes per menu group
extern FENWOLD_API char* g_pSysParamBuffer;                     // mirrored parameter block
extern FENWOLD_API std::atomic<int> g_SysParamLen;              // its length in bytes

// Group 2: lengths and geometry.
extern FENWOLD_API std::atomic<int> waveDataLen; // displayed record length, samples
extern FENWOLD_API std::atomic<int> g_DepthSize; // store depth, samples per channel run
extern FENWOLD_API std::atomic<int> g_DepthNo;   // index of the store depth in its list
extern FENWOLD_API std::atomic<int> WaveDots;    // samples per horizontal division
extern FENWOLD_API int WaveDotsRate[8];          // unused
extern FENWOLD_API std::atomic<float> g_GridNum; // horizontal divisions of the record
extern FENWOLD_API int wndWidth;                 // logical size of the sheet's drawing area
extern FENWOLD_API int wndHeight;
extern FENWOLD_API int GraticuleWidth; // logical size of its graticule
extern FENWOLD_API int GraticuleHeight;
extern FENWOLD_API long vwOrgX; // logical origin offset of the drawing
extern FENWOLD_API long vwOrgY;
extern FENWOLD_API long vwBaseWidth; // border base sizes, times the zoom factor
extern FENWOLD_API long vwBaseHeight;
extern FENWOLD_API float baseZoomScale;   // unused
extern FENWOLD_API float baseLogDevRatio; // unused
extern FENWOLD_API float baseDevArmRatio; // unused
extern FENWOLD_API int g_CH1DexY;         // zero-level changes since the last
extern FENWOLD_API int g_CH2DexY;         // new waveform, screen points
extern FENWOLD_API int g_MthDexY;
extern FENWOLD_API int g_OldPosY[3]; // zero levels at the last new waveform
extern FENWOLD_API int g_wfmShow[3]; // CH1, CH2, Math shown in the sheets

// Group 3: flags and counters shared by threads.
extern FENWOLD_API std::atomic<int> g_bSend;          // the sender may send the next command
extern FENWOLD_API std::atomic<int> g_WaveTransOver;  // no waveform poll is outstanding
extern FENWOLD_API std::atomic<int> g_bRunThreadR;    // the link is up
extern FENWOLD_API std::atomic<int> g_bTransfering;   // the receive thread is alive
extern FENWOLD_API std::atomic<int> g_bRespose;       // a valid reply frame arrived
extern FENWOLD_API std::atomic<int> g_ReadWfm;        // the instrument has a new waveform
extern FENWOLD_API std::atomic<int> g_CT;             // ignore the next lock reply once
extern FENWOLD_API std::atomic<int> g_bGetUI;         // a screen-image request may be sent
extern FENWOLD_API std::atomic<int> UIDataPos;        // screen-image bytes received, 0..307200
extern FENWOLD_API std::atomic<int> g_OverRecConfig;  // the configuration transfer ended
extern FENWOLD_API std::atomic<int> g_RecConfigRight; // its sum byte matched
extern FENWOLD_API std::atomic<char> g_ConfigCheck;   // running 8-bit sum of its bytes
extern FENWOLD_API std::atomic<int> g_updateNum;      // number of live windows
extern FENWOLD_API std::atomic<int> g_bFileProcess;   // a file dialog is open
extern FENWOLD_API std::atomic<int> g_bPrintProcess;  // a print job is running
extern FENWOLD_API std::atomic<int> g_bPreview;       // a print preview is shown
extern FENWOLD_API std::atomic<int> g_openFileFlag;   // g_openFileName holds a loaded setup
extern FENWOLD_API std::atomic<int> g_bVKTable;       // the key table was loaded
extern FENWOLD_API std::atomic<int> g_AcquireItemNum; // rows per page of the tabular grid
extern FENWOLD_API std::atomic<int> g_nSchema;        // schema of the last waveform file read
extern FENWOLD_API std::atomic<int> g_WfmRevOver;     // unused
extern FENWOLD_API std::atomic<int> RecHead;          // unused
extern FENWOLD_API std::atomic<int> RecEnd;           // unused
extern FENWOLD_API std::atomic<int> FrameDataLen;     // unused
extern FENWOLD_API std::atomic<int> LCDDataLen;       // unused
extern FENWOLD_API char g_testConfig;                 // unused

// Group 4: connection and options. The connection settings are read by the link's
// threads while the Options dialog may change them.
extern FENWOLD_API std::atomic<unsigned short> g_nConnectType; // 0 USB, any other value LAN
extern FENWOLD_API std::atomic<unsigned int> g_nLANIP; // instrument IPv4 address, first octet in bits 24-31
extern FENWOLD_API std::atomic<unsigned short> g_nPort; // instrument UDP port
extern FENWOLD_API unsigned int g_nLanguage; // 0 English, 1 Chinese; read it through Language()
extern FENWOLD_API LCD_MODE g_nLCDMode;      // screen-image mode

// The instrument's factory address, the load value of g_nLANIP.
inline constexpr unsigned int kFactoryLanIp = 0xC0A8014Eu;

// The language row of every bilingual table: g_nLanguage, with any value other than 1
// read as English, so that no table is ever indexed outside its two rows.
inline unsigned int Language() {
    return g_nLanguage == 1 ? 1u : 0u;
}

// Group 5: window handles.
extern FENWOLD_API std::atomic<HWND> g_hMainWnd;    // the main frame
extern FENWOLD_API std::atomic<HWND> g_hLeftWnd;    // the parameter tree
extern FENWOLD_API std::atomic<HWND> g_hVtBoardWnd; // the virtual front panel
extern FENWOLD_API std::atomic<HWND> g_hViewWnd;    // unused

// Group 6: the one process-wide lock.
extern FENWOLD_API CCriticalSection g_csLock;

// Group 7: file names.
extern FENWOLD_API CString g_ConfigName;             // "/protocol.inf"
extern FENWOLD_API CString g_VKConfigName;           // "/keyprotocol.inf"
extern FENWOLD_API std::atomic<int> g_ConfignameLen; // name bytes that the file request sends
extern FENWOLD_API CString g_openFileName;           // full path of the setup file last loaded

// Group 8: records.
extern FENWOLD_API tagWaveformParam g_wfmParam;
extern FENWOLD_API tagCommand CmdQueue[kCommandQueueSize];
extern FENWOLD_API tagMeasureValue g_mesValue;
extern FENWOLD_API tagOption g_option;

// The command record that CmdQueue holds at load and after each reset.
inline constexpr tagCommand kIdleCommand = {0, -1,      {-1, -1}, -1, -1, -1,       0,
                                            1, nullptr, 0,        0,  0,  {0, 0, 0}};

extern FENWOLD_API const MenuCmd Null_Menu;
extern FENWOLD_API MenuCmd Menu_Hold; // unused
extern FENWOLD_API MenuCmd cmdItem;   // menu entry of a single menu-item reply
extern FENWOLD_API const MenuCmd Ch1_Hold, Ch1_Coupling, Ch1_BandWidth, Ch1_VtAdjust, Ch1_Probe,
    Ch1_Invert;
extern FENWOLD_API const MenuCmd Ch2_Hold, Ch2_Coupling, Ch2_BandWidth, Ch2_VtAdjust, Ch2_Probe,
    Ch2_Invert;
extern FENWOLD_API const MenuCmd Math_Hold, Math_Op, Math_Add;
extern FENWOLD_API const MenuCmd Math_Ch1_Sub, Math_Ch2_Sub;
extern FENWOLD_API const MenuCmd Math_FFT_Source, Math_FFT_Window, Math_FFT_Zoom;
extern FENWOLD_API const MenuCmd Trig_Type, Trig_Source, Trig_Slope, Trig_Mode, Trig_Coupling;
extern FENWOLD_API const MenuCmd Trig_Video_Polarity, Trig_Video_Sync, Trig_Video_Standard;
extern FENWOLD_API const MenuCmd Trig_Pulse_When;
extern FENWOLD_API const MenuCmd Trig_Pulse_Polarity;
extern FENWOLD_API const MenuCmd Display_Hold, Display_Style, Display_Persistence, Display_Format,
    Display_Contrast_Add, Display_Contrast_Sub;
extern FENWOLD_API const MenuCmd Acquire_Hold, Acquire_AverageCount;
extern FENWOLD_API const MenuCmd Measure_Hold, Measure_Op1, Measure_Op2, Measure_Op3, Measure_Op4,
    Measure_Op5;

// Group 9: choice counts of the choice tables, and the volts/div table.
extern FENWOLD_API const int nDsParam[7];
extern FENWOLD_API const int nAcParam[6];
extern FENWOLD_API const int nVtParam[9];
extern FENWOLD_API const int nMtParam[5];
extern FENWOLD_API const int nDisPerNum[1];      // unused
extern FENWOLD_API const int nDisPerParam[1][9]; // unused
extern FENWOLD_API const int nHzParam[2];
extern FENWOLD_API const int nDbParam[1];
extern FENWOLD_API const int nFqParam[2];
extern FENWOLD_API const int nTgParam[18];
extern FENWOLD_API const int nMsParam[2];                 // unused
extern FENWOLD_API const int nVpParam[2];                 // unused
extern FENWOLD_API const std::int64_t voltScaleParam[20]; // volts/div in 1-2-5 steps, uV
