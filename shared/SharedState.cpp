/*
 * Gives the process-wide state its storage and load values; nothing is computed here. Numbers,
 * pointers, atomics and plain arrays have constant initialisers, so they hold their values before
 * any constructor of the library runs. g_wfmParam, the lock and the strings need constructors and
 * are built in the order written. The load values describe an idle program: null sample buffers,
 * depth 0, no link and an idle command in each queue slot.
 */
#include "shared/SharedState.h"

// Group 1: acquisition and screen buffers.
unsigned char* ADBufferCH1 = nullptr;
unsigned char* ADBufferCH2 = nullptr;
unsigned char* ADBufferMath = nullptr;
tagAcquireData* ADBufferData = nullptr;
int* ADBufferFlag = nullptr;
int* ADBufferSlope = nullptr;
unsigned char* g_ADBufferCH = nullptr;
unsigned char ADBufferUI[kScreenImageBytes] = {};
char ADBufferConfig[kConfigTextBytes] = {};
char ADBufferSysParam[kSysParamAreaBytes] = {};
char ADBufferMenuParam[kMenuParamAreaBytes] = {};
char* g_pSysParamBuffer = nullptr;
std::atomic<int> g_SysParamLen{0};

// Group 2: lengths and geometry.
std::atomic<int> waveDataLen{3200};
// Depth 0 means that no buffers exist yet. MallocWaveDataBuf accepts no depth below 1, so its
// first valid call cannot take the requested depth for the current one and skip the allocation.
std::atomic<int> g_DepthSize{0};
std::atomic<int> g_DepthNo{-1};
std::atomic<int> WaveDots{200};
int WaveDotsRate[8] = {1, 4, 5, 8, 10, 80, 100, 200};
// 16 divisions of 200 samples (WaveDots) make the 3200 samples that waveDataLen starts with, so
// the three load values belong together.
std::atomic<float> g_GridNum{16.0f};
int wndWidth = 3200;
int wndHeight = 1600;
int GraticuleWidth = 3200;
int GraticuleHeight = 1600;
long vwOrgX = 30;
long vwOrgY = 30;
long vwBaseWidth = 100;
long vwBaseHeight = 80;
float baseZoomScale = 5.0f;
float baseLogDevRatio = 5.0f;
float baseDevArmRatio = 2.0f;
int g_CH1DexY = 0;
int g_CH2DexY = 0;
int g_MthDexY = 0;
int g_OldPosY[3] = {0, 0, 0};
int g_wfmShow[3] = {1, 1, 1};

// Group 3: flags and counters shared by threads.
std::atomic<int> g_bSend{1};
std::atomic<int> g_WaveTransOver{1};
std::atomic<int> g_bRunThreadR{0};
std::atomic<int> g_bTransfering{0};
std::atomic<int> g_bRespose{0};
std::atomic<int> g_ReadWfm{0};
std::atomic<int> g_CT{0};
std::atomic<int> g_bGetUI{0};
std::atomic<int> UIDataPos{0};
std::atomic<int> g_OverRecConfig{0};
std::atomic<int> g_RecConfigRight{0};
std::atomic<char> g_ConfigCheck{0};
std::atomic<int> g_updateNum{0};
std::atomic<int> g_bFileProcess{0};
std::atomic<int> g_bPrintProcess{0};
std::atomic<int> g_bPreview{0};
std::atomic<int> g_openFileFlag{0};
std::atomic<int> g_bVKTable{0};
std::atomic<int> g_AcquireItemNum{0};
std::atomic<int> g_nSchema{0};
std::atomic<int> g_WfmRevOver{0};
std::atomic<int> RecHead{0};
std::atomic<int> RecEnd{0};
std::atomic<int> FrameDataLen{0};
std::atomic<int> LCDDataLen{0};
char g_testConfig = 0;

// Group 4: connection and options.
std::atomic<unsigned short> g_nConnectType{0};
std::atomic<unsigned int> g_nLANIP{kFactoryLanIp};
std::atomic<unsigned short> g_nPort{9966};
unsigned int g_nLanguage = 0;
LCD_MODE g_nLCDMode = LCD_MODE_1;

// Group 5: window handles.
std::atomic<HWND> g_hMainWnd{nullptr};
std::atomic<HWND> g_hLeftWnd{nullptr};
std::atomic<HWND> g_hVtBoardWnd{nullptr};
std::atomic<HWND> g_hViewWnd{nullptr};

// Dynamically initialised objects, in the order they are built at load; the text
// tables follow in their own translation unit.
tagWaveformParam g_wfmParam;
// Constructed after g_wfmParam and therefore destroyed before it at unload, so the destructor of
// g_wfmParam must not need this lock.
CCriticalSection g_csLock;
CString g_ConfigName("/protocol.inf");
// This name has 16 bytes against the 13 of "/protocol.inf", the load value of g_ConfignameLen, so
// the length has to follow the name that is requested.
CString g_VKConfigName("/keyprotocol.inf");
CString g_openFileName;

// Group 7: the file-name length that goes with g_ConfigName.
std::atomic<int> g_ConfignameLen{13};

// Group 8: records.
tagCommand CmdQueue[kCommandQueueSize] = {kIdleCommand, kIdleCommand, kIdleCommand, kIdleCommand,
                                          kIdleCommand, kIdleCommand, kIdleCommand, kIdleCommand,
                                          kIdleCommand, kIdleCommand};
tagMeasureValue g_mesValue = {};
tagOption g_option = {};

// Both numbers are needed to tell entries apart: {3, 2}, {4, 2} and {5, 2} below are three
// different Math entries. The -1 pair equals the one in kIdleCommand and none of the entries
// below.
const MenuCmd Null_Menu = {-1, -1};
MenuCmd Menu_Hold = {0, 0};
MenuCmd cmdItem = {0, 0};
const MenuCmd Ch1_Hold = {1, 0}, Ch1_Coupling = {1, 1}, Ch1_BandWidth = {1, 2},
              Ch1_VtAdjust = {1, 3}, Ch1_Probe = {1, 4}, Ch1_Invert = {1, 5};
const MenuCmd Ch2_Hold = {2, 0}, Ch2_Coupling = {2, 1}, Ch2_BandWidth = {2, 2},
              Ch2_VtAdjust = {2, 3}, Ch2_Probe = {2, 4}, Ch2_Invert = {2, 5};
const MenuCmd Math_Hold = {3, 0}, Math_Op = {3, 1}, Math_Add = {3, 2};
const MenuCmd Math_Ch1_Sub = {4, 2}, Math_Ch2_Sub = {4, 3};
const MenuCmd Math_FFT_Source = {5, 2}, Math_FFT_Window = {5, 4}, Math_FFT_Zoom = {5, 5};
const MenuCmd Trig_Type = {6, 0}, Trig_Source = {6, 2}, Trig_Slope = {6, 3}, Trig_Mode = {6, 4},
              Trig_Coupling = {6, 5};
const MenuCmd Trig_Video_Polarity = {7, 3}, Trig_Video_Sync = {7, 4}, Trig_Video_Standard = {7, 5};
const MenuCmd Trig_Pulse_When = {8, 3};
const MenuCmd Trig_Pulse_Polarity = {9, 2};
const MenuCmd Display_Hold = {11, 0}, Display_Style = {11, 1}, Display_Persistence = {11, 2},
              Display_Format = {11, 3}, Display_Contrast_Add = {11, 4},
              Display_Contrast_Sub = {11, 5};
const MenuCmd Acquire_Hold = {12, 0}, Acquire_AverageCount = {12, 4};
const MenuCmd Measure_Hold = {13, 0}, Measure_Op1 = {13, 1}, Measure_Op2 = {13, 2},
              Measure_Op3 = {13, 3}, Measure_Op4 = {13, 4}, Measure_Op5 = {13, 5};

// Group 9: choice counts and the volts/div table.
const int nDsParam[7] = {2, 20, 2, 3, 16, 3, 16};
// Entry n counts the texts in row n of strAcParam; the 6 here belongs to 4, 8, 16, 32, 64 and 128.
// The static_asserts on the table sources do not look at these counts, so a changed row needs its
// count changed too.
const int nAcParam[6] = {2, 3, 6, 2, 2, 5};
const int nVtParam[9] = {2, 2, 3, 11, 11, 11, 11, 4, 2};
const int nMtParam[5] = {2, 4, 2, 3, 4};
const int nDisPerNum[1] = {9};
const int nDisPerParam[1][9] = {{0, 2, 4, 8, 10, 11, 13, 17, 19}};
const int nHzParam[2] = {3, 31};
const int nDbParam[1] = {5};
const int nFqParam[2] = {31, 31};
const int nTgParam[18] = {2, 6, 5, 2, 5, 2, 2, 4, 5, 4, 2, 4, 4, 2, 3, 3, 5, 2};
const int nMsParam[2] = {2, 12};
const int nVpParam[2] = {21, 0};
// 64-bit because the last entry, 5000000000, does not fit a 32-bit int. CalcFFTdBcenter uses the
// position of an exact match as index into its dB table, so the order matters too.
const std::int64_t voltScaleParam[20] = {2000,      5000,      10000,      20000,      50000,
                                         100000,    200000,    500000,     1000000,    2000000,
                                         5000000,   10000000,  20000000,   50000000,   100000000,
                                         200000000, 500000000, 1000000000, 2000000000, 5000000000};
