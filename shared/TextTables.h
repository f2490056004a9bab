// The bilingual text tables of the library: message-box texts, grid and plot captions,
// parameter-tree captions, measurement names, the choice texts of the property dialog,
// the unit and format tables of the engineering formatter and the model list.
//
// Language row 0 is English, row 1 Chinese. Texts are UTF-8; files convert them to GBK
// at their own boundary. The tables are filled while the library loads and never
// written afterwards, so any thread may read them.
//
// g_nLanguage comes from the INI file and the model index from the instrument, so the
// accessors below never index outside a table: a language other than 1 reads English,
// and a model index, row or choice outside its table reads an empty text.
#pragma once

#include "platform/CString.h"
#include "shared/FenwoldApi.h"
#include "shared/SharedState.h"

#include <array>
#include <cstddef>
#include <iterator>

// A table of texts built at load, [row][column].
template <std::size_t Rows, std::size_t Cols>
using TextTable = std::array<std::array<CString, Cols>, Rows>;

// Message-box texts, [language][byte].
extern FENWOLD_API const char szTGCoup[2][50];
extern FENWOLD_API const char szCloseWindow[2][50];
extern FENWOLD_API const char szSaveWorkSpace[2][50];
extern FENWOLD_API const char szLanguageActive[2][100];
extern FENWOLD_API const char szConnectFirst[2][50];
extern FENWOLD_API const char szCheckConnect[2][100];
extern FENWOLD_API const char szOnLineFail[2][100];
extern FENWOLD_API const char szDataTransFail[2][50];
extern FENWOLD_API const char szCommFail[2][50];
extern FENWOLD_API const char szExportFileFail[2][50];
extern FENWOLD_API const char szExceedFileNum[2][50];
extern FENWOLD_API const char szCheckPrinters[2][100];
extern FENWOLD_API const char szPrintErrors[2][100];
extern FENWOLD_API const char szFindNoHelp[2][50];
extern FENWOLD_API const char szState[2][50];
extern FENWOLD_API const char szXYMode[2][50];
extern FENWOLD_API const char szACAvg[2][50];
extern FENWOLD_API const char szFFTMode[2][50];
extern FENWOLD_API const char szScanMode[2][50];
extern FENWOLD_API const char szTGType[2][50];
extern FENWOLD_API const char szMathMode[2][50];
extern FENWOLD_API const char szACType[2][50];
extern FENWOLD_API const char szTgVideoSync[2][50];
extern FENWOLD_API const char szACStoreDepth[2][50];
extern FENWOLD_API const char szTGSrc[2][50];
extern FENWOLD_API const char szVKTableErr[2][100];
extern FENWOLD_API const char szLockErr[2][100];
extern FENWOLD_API const char szAlter_StoreDepth[2][100];
extern FENWOLD_API const char szAlter_XYmode[2][100];
extern FENWOLD_API const char szAlter_Mthmode[2][100];
extern FENWOLD_API const char szAlter_ACmode[2][100];
extern FENWOLD_API const char szAlter_Control[2][100];
extern FENWOLD_API const char szAlter_MulWin[2][100];

// Grid, plot and pane captions, [language][byte].
extern FENWOLD_API const char szNum[2][30];
extern FENWOLD_API const char szVolt[2][30];
extern FENWOLD_API const char szTime[2][30];
extern FENWOLD_API const char szFrq[2][30];
extern FENWOLD_API const char szPower[2][30];
extern FENWOLD_API const char szFigure[2][50];
extern FENWOLD_API const char szType[2][50];
extern FENWOLD_API const char szValue[2][50];
extern FENWOLD_API const char szInput[2][30];
extern FENWOLD_API const char szConfig[2][30];
extern FENWOLD_API const char szWindow[2][30];
extern FENWOLD_API const char szSignal[2][30];
extern FENWOLD_API const char szPwrSpectrum[2][30];
extern FENWOLD_API const char szAmplitude[2][30];
extern FENWOLD_API const char szMagnitude[2][30];
extern FENWOLD_API const char szSigFrq[2][30];
extern FENWOLD_API const char szSigTime[2][30];
extern FENWOLD_API const char szInputSignals[2][30];
extern FENWOLD_API const char szInputSignal1[2][30];
extern FENWOLD_API const char szInputSignal2[2][30];
extern FENWOLD_API const char szSignal1[2][30];
extern FENWOLD_API const char szSignal2[2][30];
extern FENWOLD_API const char szOperation[2][30];
extern FENWOLD_API const char szOutputSignal[2][30];

// Window and print titles, the same in both languages.
extern FENWOLD_API const char szAppName[52];
extern FENWOLD_API const char szPrintHeader[52];

// Small tables.
extern FENWOLD_API const CString g_strMemoryErr[2];       // [language]
extern FENWOLD_API const CString szStatus[2][2];          // [0 stop, 1 run][language]
extern FENWOLD_API const CString szColor[2][20];          // [0 colour, 1 black and white][language]
extern FENWOLD_API const CString szStyle[2][20];          // [0 dots, 1 vectors][language]
extern FENWOLD_API const TextTable<2, 5> szMthOperation;  // [language][arithmetic operation]
extern FENWOLD_API const TextTable<2, 4> szBusResultType; // [language][display radix]
extern FENWOLD_API const TextTable<2, 5> szTabName;       // [language][bus setup tab]
extern FENWOLD_API const TextTable<2, 6> szAddrType;      // [language][I2C address kind]
extern FENWOLD_API const CString strDbParam[5];           // FFT dB/div texts, 1 to 20 dB

// Measurement names, [measurement row][language].
extern FENWOLD_API const CString MesItem[27][2];
// Parameter-tree captions, [node id][language].
extern FENWOLD_API const CString ItemName[112][2];

// Choice texts of the instrument settings, [language x rows per language + row][choice];
// the matching option-count array gives how many choices each row holds, and the
// entries after them are empty. strHzParam, strFqParam and strMsParam have 2 rows per
// language.
extern FENWOLD_API const TextTable<14, 20> strDsParam; // display, 7 rows per language
extern FENWOLD_API const TextTable<12, 6> strAcParam;  // acquisition, 6 rows per language
extern FENWOLD_API const TextTable<18, 11> strVtParam; // channel, 9 rows per language
extern FENWOLD_API const TextTable<10, 4> strMtParam;  // math, 5 rows per language
extern FENWOLD_API const TextTable<4, 31> strHzParam;  // horizontal
extern FENWOLD_API const TextTable<4, 31> strFqParam;  // sample rate, FFT frequency/div
extern FENWOLD_API const TextTable<36, 6> strTgParam;  // trigger, 18 rows per language
extern FENWOLD_API const TextTable<4, 12> strMsParam;  // measurement
extern FENWOLD_API const CString strVpParam[28];       // menu names, English only; unused

// Unit texts of the engineering formatter, [unit family][unit column]: row 2 volts,
// row 3 seconds, row 4 hertz, row 5 decibels, largest unit in column 0.
extern FENWOLD_API const CString mark[8][5];
// printf formats of the formatter, [integer digits - 1][significant digits - 1].
extern FENWOLD_API const CString strFormat[3][8];

// Model names, [model index].
extern FENWOLD_API const CString g_Machinetype[13];

// An empty text, for the accessors below to return outside a table.
inline const CString& EmptyText() {
    static const CString empty;
    return empty;
}

// The row of a message or caption array in the current language.
template <std::size_t N> const char* LanguageText(const char (&table)[2][N]) {
    return table[Language()];
}

// The model name of a model index; empty outside 0..12.
inline const CString& MachineTypeName(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(g_Machinetype))) {
        return EmptyText();
    }
    return g_Machinetype[index];
}

// Choice `choice` (0-based) of row `row` (0-based, within one language) of a choice
// table with rowsPerLanguage rows per language, in the current language; empty when the
// row or the choice lies outside the table.
template <std::size_t Rows, std::size_t Cols>
const CString& ChoiceText(const TextTable<Rows, Cols>& table, int rowsPerLanguage, int row,
                          int choice) {
    if (row < 0 || row >= rowsPerLanguage || choice < 0 ||
        static_cast<std::size_t>(choice) >= Cols) {
        return EmptyText();
    }
    const std::size_t tableRow =
        Language() * static_cast<std::size_t>(rowsPerLanguage) + static_cast<std::size_t>(row);
    if (tableRow >= Rows) {
        return EmptyText();
    }
    return table[tableRow][choice];
}
