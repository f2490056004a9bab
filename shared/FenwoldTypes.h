// Records and enumerations that the shared library's exports are made of.
#pragma once

#include <cstdint>

// One entry of the instrument's menus: {menu group, item}; {-1, -1} is no entry.
struct MenuCmd {
    int group;
    int item;
};

// One instrument command, fields in the order of the command channel's send arguments.
struct tagCommand {
    int nCode;
    int nParam;
    MenuCmd menu;
    int nByte;
    std::int64_t llValue;
    int nChannel;
    int nReserved1;
    int nFlag;
    void* pData;
    int nLen;
    int nReserved2;
    int nReserved3;
    int nSpare[3];
};

// Measurement results of the measurement window: frequency in Hz, times in ns,
// voltages in uV, duty cycles and overshoots as fractions, slew rate in uV/us.
struct tagMeasureValue {
    float fFrequency;
    float fPosWidth;
    float fNegWidth;
    float fRiseTime;
    float fFallTime;
    float fPosDuty;
    float fNegDuty;
    float fOvershoot;
    float fPreshoot;
    float fVpp;
    float fVamp;
    float fVtop;
    float fVbase;
    float fVmin;
    float fVmax;
    float fVavg;
    float fVrms;
    float fPeriod;
    float fTopTime;
    float fBaseTime;
    float fRiseWidth;
    float fFallWidth;
    float fCycleMean;
    float fCycleRms;
    float fSlewRate;
    float fReserved[3];
};
static_assert(sizeof(tagMeasureValue) == 28 * sizeof(float));

// Program options record; nothing reads or writes its fields.
struct tagOption {
    int nReserved[6];
};
static_assert(sizeof(tagOption) == 24);

// One 8-byte depth record of the acquire-data run; committed and zeroed, never read.
struct tagAcquireData {
    std::int32_t nValue[2];
};
static_assert(sizeof(tagAcquireData) == 8);

// Opaque pointee types marking the start of a reserved address range.
struct WAVEDATA;
struct ACBUFFERDATA;

// One committed run inside a window's own reserved range; pages of 4096 bytes.
struct MEMBERSTRUCT {
    void* pBuffer;  // first byte of the run
    int nStartPage; // first page, counted from the start of the reservation
    int nPageCount; // pages the run occupies
};

enum LCD_MODE : int { LCD_MODE_0 = 0, LCD_MODE_1 = 1 };

// Which limits TimeProcess applies.
enum TIME_PROCESS_TYPE : int {
    TP_TRIG_TIME = 0,
    TP_HOLDOFF = 1,
    TP_PULSE_WIDTH = 2,
    TP_SLOPE_TIME = 3,
    TP_OVERTIME = 4,
};
