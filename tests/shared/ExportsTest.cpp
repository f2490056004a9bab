// The program reaches the shared library only through its exported names: every one
// of them must be in the dynamic symbol table of libFenwold.so.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

// Each entry must match the text nm prints for the symbol exactly, since the test looks it up in a
// set of strings. Variables carry no parameter list, so the bare name is enough, and the order
// here has no effect on the result. Adding or removing an entry also means changing the 223
// asserted in the first test.
const char* const kVariables[] = {
    // Buffers.
    "ADBufferCH1",
    "ADBufferCH2",
    "ADBufferMath",
    "ADBufferData",
    "ADBufferFlag",
    "ADBufferSlope",
    "g_ADBufferCH",
    "ADBufferUI",
    "ADBufferConfig",
    "ADBufferSysParam",
    "ADBufferMenuParam",
    "g_pSysParamBuffer",
    "g_SysParamLen",
    "g_pWaveVirtualPage",
    "g_pACBufVirtualPage",
    // Lengths and geometry.
    "waveDataLen",
    "g_DepthSize",
    "g_DepthNo",
    "WaveDots",
    "WaveDotsRate",
    "g_GridNum",
    "wndWidth",
    "wndHeight",
    "GraticuleWidth",
    "GraticuleHeight",
    "vwOrgX",
    "vwOrgY",
    "vwBaseWidth",
    "vwBaseHeight",
    "baseZoomScale",
    "baseLogDevRatio",
    "baseDevArmRatio",
    "g_CH1DexY",
    "g_CH2DexY",
    "g_MthDexY",
    "g_OldPosY",
    "g_wfmShow",
    // Flags and counters.
    "g_bSend",
    "g_WaveTransOver",
    "g_bRunThreadR",
    "g_bTransfering",
    "g_bRespose",
    "g_ReadWfm",
    "g_CT",
    "g_bGetUI",
    "UIDataPos",
    "g_OverRecConfig",
    "g_RecConfigRight",
    "g_ConfigCheck",
    "g_updateNum",
    "g_bFileProcess",
    "g_bPrintProcess",
    "g_bPreview",
    "g_openFileFlag",
    "g_bVKTable",
    "g_AcquireItemNum",
    "g_nSchema",
    "g_WfmRevOver",
    "RecHead",
    "RecEnd",
    "FrameDataLen",
    "LCDDataLen",
    "g_testConfig",
    // Connection, windows, lock, file names.
    "g_nConnectType",
    "g_nLANIP",
    "g_nPort",
    "g_nLanguage",
    "g_nLCDMode",
    "g_hMainWnd",
    "g_hLeftWnd",
    "g_hVtBoardWnd",
    "g_hViewWnd",
    "g_csLock",
    "g_ConfigName",
    "g_VKConfigName",
    "g_ConfignameLen",
    "g_openFileName",
    // Records and menu entries.
    "g_wfmParam",
    "CmdQueue",
    "g_mesValue",
    "g_option",
    "Null_Menu",
    "Menu_Hold",
    "cmdItem",
    "Ch1_Hold",
    "Ch1_Coupling",
    "Ch1_BandWidth",
    "Ch1_VtAdjust",
    "Ch1_Probe",
    "Ch1_Invert",
    "Ch2_Hold",
    "Ch2_Coupling",
    "Ch2_BandWidth",
    "Ch2_VtAdjust",
    "Ch2_Probe",
    "Ch2_Invert",
    "Math_Hold",
    "Math_Op",
    "Math_Add",
    "Math_Ch1_Sub",
    "Math_Ch2_Sub",
    "Math_FFT_Source",
    "Math_FFT_Window",
    "Math_FFT_Zoom",
    "Trig_Type",
    "Trig_Source",
    "Trig_Slope",
    "Trig_Mode",
    "Trig_Coupling",
    "Trig_Video_Polarity",
    "Trig_Video_Sync",
    "Trig_Video_Standard",
    "Trig_Pulse_When",
    "Trig_Pulse_Polarity",
    "Display_Hold",
    "Display_Style",
    "Display_Persistence",
    "Display_Format",
    "Display_Contrast_Add",
    "Display_Contrast_Sub",
    "Acquire_Hold",
    "Acquire_AverageCount",
    "Measure_Hold",
    "Measure_Op1",
    "Measure_Op2",
    "Measure_Op3",
    "Measure_Op4",
    "Measure_Op5",
    // Choice counts and the volts/div table.
    "nDsParam",
    "nAcParam",
    "nVtParam",
    "nMtParam",
    "nDisPerNum",
    "nDisPerParam",
    "nHzParam",
    "nDbParam",
    "nFqParam",
    "nTgParam",
    "nMsParam",
    "nVpParam",
    "voltScaleParam",
    // Text tables.
    "ItemName",
    "MesItem",
    "mark",
    "strFormat",
    "szMthOperation",
    "strDsParam",
    "strAcParam",
    "strVtParam",
    "strMtParam",
    "strHzParam",
    "strDbParam",
    "strFqParam",
    "strTgParam",
    "strMsParam",
    "strVpParam",
    "szBusResultType",
    "szTabName",
    "szAddrType",
    "szStatus",
    "szColor",
    "szStyle",
    "g_Machinetype",
    "g_strMemoryErr",
    "szAppName",
    "szPrintHeader",
    "szTGCoup",
    "szCloseWindow",
    "szSaveWorkSpace",
    "szLanguageActive",
    "szConnectFirst",
    "szCheckConnect",
    "szOnLineFail",
    "szDataTransFail",
    "szCommFail",
    "szExportFileFail",
    "szExceedFileNum",
    "szCheckPrinters",
    "szPrintErrors",
    "szFindNoHelp",
    "szState",
    "szXYMode",
    "szACAvg",
    "szFFTMode",
    "szScanMode",
    "szTGType",
    "szMathMode",
    "szACType",
    "szTgVideoSync",
    "szACStoreDepth",
    "szTGSrc",
    "szVKTableErr",
    "szLockErr",
    "szAlter_StoreDepth",
    "szAlter_XYmode",
    "szAlter_Mthmode",
    "szAlter_ACmode",
    "szAlter_Control",
    "szAlter_MulWin",
    "szNum",
    "szVolt",
    "szTime",
    "szFrq",
    "szPower",
    "szFigure",
    "szType",
    "szValue",
    "szInput",
    "szConfig",
    "szWindow",
    "szSignal",
    "szPwrSpectrum",
    "szAmplitude",
    "szMagnitude",
    "szSigFrq",
    "szSigTime",
    "szInputSignals",
    "szInputSignal1",
    "szInputSignal2",
    "szSignal1",
    "szSignal2",
    "szOperation",
    "szOutputSignal",
};

// Functions are listed without parameters because ExportedNames cuts them off, while a namespace
// stays part of the name, as in fenwold::round. Overloads share one entry: the lookup succeeds as
// soon as one of them is exported.
const char* const kFunctions[] = {
    "ObligateMemSpace",    "FreeMemSpace",       "MallocWaveDataBuf", "MemberCommitMem",
    "FreeMemberCommitMem", "FreeMemberMemSpace", "CalcTimeBase",      "CalcFqBase",
    "CalcVoltBase",        "CalcDbBase",         "CalcTimeBaseEx",    "CalcVoltBaseEx",
    "CalcFFTdBcenter",     "DataAnalyse",        "fenwold::round",    "Combine",
    "Assstring",           "Ass_Depthstring",    "DlgLayOut",         "DoEvent",
    "TimeProcess",         "VtScaleProcess",     "TgVoltProcess",     "VtPosProcess",
    "TgLineProcess",
};

// Names of the defined dynamic symbols, demangled; functions without their parameters.
std::set<std::string> ExportedNames() {
    // The -D switch reads the dynamic symbol table, the one the loader uses, and -C turns mangled
    // names into readable ones. With --defined-only the imports drop out; without it, a platform
    // function that the library merely calls would be listed too, and the second test would take
    // it for a copy.
    const std::string command =
        std::string("nm -D --defined-only -C '") + FENWOLD_LIBRARY_PATH + "'";
    // pclose as the deleter closes the stream and waits for nm on every way out of the function.
    // unique_ptr skips the deleter for a null pointer, so a failed popen needs no extra care. The
    // exit status of nm is dropped here.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (!pipe) {
        return names;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::string text(line);
        // "<address> <type> <name>"
        const auto first = text.find(' ');
        // With no first space the search is skipped and npos is carried over; npos + 1 would wrap
        // to 0 and restart the search at the beginning of the line.
        const auto second = first == std::string::npos ? first : text.find(' ', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        // Everything after the second space belongs to the name, so a demangled name that contains
        // spaces itself stays in one piece.
        std::string name = text.substr(second + 1);
        // The cut falls at the parameter list or, for a variable, at the line end that fgets
        // keeps: "FreeMemSpace()" followed by a newline becomes "FreeMemSpace". If neither is
        // found, find_first_of gives npos and substr keeps the whole text.
        name = name.substr(0, name.find_first_of("(\n"));
        names.insert(name);
    }
    return names;
}

TEST(Exports, EveryNameOfTheLibraryIsExported) {
    // The counts are fixed at compile time, so an entry lost from a list stops the build instead
    // of quietly narrowing the check.
    static_assert(std::size(kVariables) == 223);
    static_assert(std::size(kFunctions) == 25);
    const std::set<std::string> names = ExportedNames();
    // ASSERT ends the test here: with no symbols at all, the loops below would add 223 + 25 = 248
    // failures that say the same thing.
    ASSERT_FALSE(names.empty()) << "nm gave no symbols";
    for (const char* name : kVariables) {
        // EXPECT lets the loop go on, so one run names all the missing symbols.
        EXPECT_TRUE(names.count(name)) << name;
    }
    for (const char* name : kFunctions) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

// The platform's process-wide state (reserved ranges, the window service) must exist
// once: the library uses the platform library and carries no copy of its own.
TEST(Exports, PlatformIsNotCopiedIntoTheLibrary) {
    const std::set<std::string> names = ExportedNames();
    // Both lookups use the qualified name without parameters, the form ExportedNames stores, so a
    // definition with any signature would be found.
    EXPECT_FALSE(names.count("CAddressSpace::Commit"));
    EXPECT_FALSE(names.count("CWindowService::Current"));
}

} // namespace
