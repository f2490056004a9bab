/*
 * Holds the program's texts in English and Chinese: message and caption arrays of plain
 * characters, and CString tables that are built at load. Settings whose choice lists differ in
 * length start as constexpr ChoiceRow sources, which AllWellFormed checks at compile time and
 * BuildChoiceTable copies into a table with the Chinese rows below the English ones. Lists without
 * gaps take the same path through TextPair, NoneEmpty and BuildLanguageTable. The order of the
 * indices differs between tables, so look at the declaration before indexing. Constructors of
 * globals in other translation units must not read the CString tables, which may not be built yet.
 */
#include "shared/TextTables.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

// One entry of a [language][n] table, both languages side by side.
struct TextPair {
    // Views of string literals, which live as long as the library, so nothing is owned here. They
    // also keep the sources constexpr, which the static_asserts below depend on.
    std::string_view english;
    std::string_view chinese;
};

// Marks a choice row whose Chinese texts are the English ones.
struct SameTexts {};
// Passed as second argument of a ChoiceRow, this object selects the constructor that copies the
// English texts, as in {{"YT", "XY"}, kSame}.
constexpr SameTexts kSame;

// The choices of one instrument setting in both languages; the choices after the last
// one are empty texts.
template <std::size_t Cols> struct ChoiceRow {
    using Texts = std::array<std::string_view, Cols>;

    // A list shorter than Cols leaves the remaining array elements as empty views, which later
    // mark the end of the choices; a list longer than Cols does not compile.
    constexpr ChoiceRow(const Texts& englishTexts, const Texts& chineseTexts)
        : english(englishTexts), chinese(chineseTexts) {}
    // Both members are filled from the one list, so the two languages cannot differ in count or
    // order.
    constexpr ChoiceRow(const Texts& englishTexts, SameTexts)
        : english(englishTexts), chinese(englishTexts) {}

    Texts english;
    Texts chinese;
};

// Number of texts before the first empty one.
template <std::size_t Cols>
constexpr std::size_t CountTexts(const std::array<std::string_view, Cols>& texts) {
    std::size_t count = 0;
    // The bound is tested first, so a row that fills all its columns ends the loop at Cols without
    // reading past the array. {"MAIN", "WINDOW", "ZONE"} in a row of 31 columns gives 3.
    while (count < Cols && !texts[count].empty()) {
        ++count;
    }
    return count;
}

// A row holds at least one choice, as many in Chinese as in English, and no text after
// its first empty one.
template <std::size_t Cols> constexpr bool IsWellFormed(const ChoiceRow<Cols>& row) {
    const std::size_t count = CountTexts(row.english);
    // Equal counts matter because one choice number, and one count per row in the n...Param
    // arrays, serves both languages. A count of 0 would leave the setting without any choice to
    // show.
    if (count == 0 || CountTexts(row.chinese) != count) {
        return false;
    }
    // CountTexts stops at the first gap and cannot see a text behind it. For {"A", "", "B"} it
    // returns 1, and this loop then finds "B" at index 2 and rejects the row.
    for (std::size_t choice = count; choice < Cols; ++choice) {
        if (!row.english[choice].empty() || !row.chinese[choice].empty()) {
            return false;
        }
    }
    return true;
}

// Every row of a choice table's source is well formed.
template <std::size_t Rows, std::size_t Cols>
constexpr bool AllWellFormed(const ChoiceRow<Cols> (&rows)[Rows]) {
    // The rows come in as a reference to an array, so their number is deduced and a newly added
    // row is checked without further changes.
    for (const ChoiceRow<Cols>& row : rows) {
        if (!IsWellFormed(row)) {
            return false;
        }
    }
    return true;
}

// No entry of a [language][n] table's source is empty.
template <std::size_t Count> constexpr bool NoneEmpty(const TextPair (&pairs)[Count]) {
    // These tables have no padding and no count that would mark an end, so an empty text could
    // only be a translation left out.
    for (const TextPair& pair : pairs) {
        if (pair.english.empty() || pair.chinese.empty()) {
            return false;
        }
    }
    return true;
}

// A choice table laid out as [language x rows + row][choice]: the English block of rows
// first, then the Chinese block.
template <std::size_t Rows, std::size_t Cols>
TextTable<2 * Rows, Cols> BuildChoiceTable(const ChoiceRow<Cols> (&rows)[Rows]) {
    // With 7 rows, row 2 of the source lands in table rows 2 (English) and 9 (Chinese). A reader
    // therefore forms the row as Language() x Rows + row; leaving out the product always reads
    // English.
    TextTable<2 * Rows, Cols> table;
    for (std::size_t row = 0; row < Rows; ++row) {
        for (std::size_t choice = 0; choice < Cols; ++choice) {
            // The empty views behind the last choice are converted as well, so each column of the
            // table can be read and unused ones give an empty text.
            table[row][choice] = CString(rows[row].english[choice]);
            table[Rows + row][choice] = CString(rows[row].chinese[choice]);
        }
    }
    return table;
}

// A table laid out as [language][n].
template <std::size_t Count>
TextTable<2, Count> BuildLanguageTable(const TextPair (&pairs)[Count]) {
    // Turns the source round: the pairs lie as [n][language], the result as [language][n], so that
    // one language forms a contiguous row.
    TextTable<2, Count> table;
    for (std::size_t i = 0; i < Count; ++i) {
        table[0][i] = CString(pairs[i].english);
        table[1][i] = CString(pairs[i].chinese);
    }
    return table;
}

} // namespace

// Message-box texts.
const char szTGCoup[2][50] = {"Control is inactive in this Trig type!",
                              "此操作在该触发类型下无效!"};
// The first index of these arrays is the language, 0 or 1 as Language() returns it. The second
// dimension is a size in bytes including the terminating zero, and a literal that does not fit
// fails to compile. In UTF-8 one Chinese character takes three bytes, so 50 bytes hold at most 16
// of them.
const char szCloseWindow[2][50] = {"Continue to close this window?", "关闭当前窗口？"};
const char szSaveWorkSpace[2][50] = {"Save the changes to the Current WorkSpace?",
                                     "保存改动到当前工作空间？"};
const char szLanguageActive[2][100] = {"Please run the application again,then new language active!",
                                       "请重新运行应用程序，新的语言才能生效！"};
const char szConnectFirst[2][50] = {"Please Connect Oscillograph First!", "请首先连接示波器！"};
const char szCheckConnect[2][100] = {"Please check the oscillograph whether already connected!",
                                     "请检查示波器是否已经连接！"};
const char szOnLineFail[2][100] = {
    "On-line fail! Please open the oscillograph again, then connects!",
    "联机失败！请重启示波器，然后重新连接！"};
const char szDataTransFail[2][50] = {"Data transmission fail!", "数据传输失败！"};
const char szCommFail[2][50] = {"Communication fail!", "通讯失败！"};
const char szExportFileFail[2][50] = {"Export the file fail!", "导出文件失败!"};
const char szExceedFileNum[2][50] = {"Exceed maximum window numbers limit!", "超出最大窗口数目!"};
const char szCheckPrinters[2][100] = {
    "\tCan not find printer. Please check installed/default printers!",
    "无法找到匹配的打印机。请检查已安装或默认打印机!"};
const char szPrintErrors[2][100] = {"Printing error occured. Unable to find printer.",
                                    "发生打印错误。无法找到打印机。"};
const char szFindNoHelp[2][50] = {"Can not find help file.", "找不到帮助文件!"};
const char szState[2][50] = {"Control is inactive in current state!", "此操作在当前状态无效！"};
const char szXYMode[2][50] = {"Control is inactive in XY mode!", "此操作在XY模式无效！"};
const char szACAvg[2][50] = {"Control is inactive in this mode!", "此操作在这种模式下无效!"};
const char szFFTMode[2][50] = {"Control is inactive in FFT mode!", "此操作在FFT模式无效！"};
const char szScanMode[2][50] = {"Control is inactive in Scan mode!", "此操作在扫描模式无效！"};
const char szTGType[2][50] = {"Control is inactive in this Trig type",
                              "此操作在该触发类型下无效！"};
// The English text equals that of szACAvg but the Chinese one is worded differently, so merging
// the two would change what a Chinese user reads.
const char szMathMode[2][50] = {"Control is inactive in this mode!", "此操作在该模式无效！"};
const char szACType[2][50] = {"Control is inactive in this Acquire Type",
                              "此操作在该采集类型下无效！"};
const char szTgVideoSync[2][50] = {"Control is inactive in this Video Sync",
                                   "此操作在该视频同步下无效！"};
const char szACStoreDepth[2][50] = {"Control is inactive in this Store Depth",
                                    "此操作在该存储深度下无效！"};
const char szTGSrc[2][50] = {"Control is inactive in this Trig source",
                             "此操作在该触发信源下无效！"};
const char szVKTableErr[2][100] = {"The Virtual Keyboard of configuration files  not exist!",
                                   "虚拟键盘配置文件不存在!"};
const char szLockErr[2][100] = {"Reading wavedata, this function not use!",
                                "正在读取波形数据，功能无法使用!"};
const char szAlter_StoreDepth[2][100] = {"Alter trigger mode is inactive in Long memery mode!",
                                         "深存储下不支持交替触发!"};
const char szAlter_XYmode[2][100] = {"Alter trigger mode is inactive in XY mode!",
                                     "XY模式下不支持交替触发!"};
const char szAlter_Mthmode[2][100] = {"Alter trigger mode is inactive in Math!",
                                      "数学模式下不支持交替触发!"};
const char szAlter_ACmode[2][100] = {"Alter trigger mode is inactive in this Acquire mode!",
                                     "该采集模式下不支持交替触发!"};
// The other way round from its neighbours: those refuse the alternating trigger because of some
// other setting, while this one refuses a control because that trigger is active.
const char szAlter_Control[2][100] = {"Control is inactive in Alter trigger mode!",
                                      "交替触发不支持该操作!"};
const char szAlter_MulWin[2][100] = {"Alter trigger mode is inactive in Dual-Window mode!",
                                     "双窗口模式不支持交替触发!"};

// Grid, plot and pane captions.
const char szNum[2][30] = {"NO.", "序号"};
const char szVolt[2][30] = {"Voltage", "电压"};
const char szTime[2][30] = {"Time", "时间"};
const char szFrq[2][30] = {"Frequency", "频率"};
const char szPower[2][30] = {"Power", "幅值"};
// The rows of this and the next two captions are 50 bytes long, those of the captions around them
// 30. The two kinds are different array types, so a pointer to a row of one does not accept the
// other.
const char szFigure[2][50] = {"Figure", "图形"};
const char szType[2][50] = {"Type", "类型"};
const char szValue[2][50] = {"Value", "测量值"};
const char szInput[2][30] = {"Input", "输入"};
const char szConfig[2][30] = {"Config", "配置"};
const char szWindow[2][30] = {"Window", "窗口"};
const char szSignal[2][30] = {"Input Signal", "输入信号"};
const char szPwrSpectrum[2][30] = {"Power Spectrum", "能量频谱"};
const char szAmplitude[2][30] = {"Amplitude(v)", "幅度(v)"};
const char szMagnitude[2][30] = {"Magnitude(Db)", "大小(Db)"};
const char szSigFrq[2][30] = {"Frequency(Hz)", "频率(Hz)"};
const char szSigTime[2][30] = {"Time(s)", "时间(s)"};
const char szInputSignals[2][30] = {"Input Signals", "输入信号"};
const char szInputSignal1[2][30] = {"Input Signal 1", "输入信号1"};
const char szInputSignal2[2][30] = {"Input Signal 2", "输入信号2"};
const char szSignal1[2][30] = {"Signal1", "信号1"};
const char szSignal2[2][30] = {"Signal2", "信号2"};
const char szOperation[2][30] = {"Operation", "操作"};
const char szOutputSignal[2][30] = {"Output Signal", "输出信号"};

// One text for both languages, so there is no language index here; szAppName[0] is a single
// character. The two names also differ in their separator and are not interchangeable in a
// comparison.
const char szAppName[52] = "Vorlen Roroz";
const char szPrintHeader[52] = "Vorlen-Roroz";

// The CString tables follow in the order in which they are to be constructed at load.

const CString ItemName[112][2] = {
    {"NULL", "无"},                       // 0
    {"Roroz", "Roroz"},                   // 1
    {"Data", "数据"},                     // 2
    {"Waveforms", "波形"},                // 3
    {"CH1", "CH1"},                       // 4
    {"CH2", "CH2"},                       // 5
    {"Math", "数学"},                     // 6
    {"Mesurements", "测量"},              // 7
    {"Meas1", "测量1"},                   // 8
    {"Meas2", "测量2"},                   // 9
    {"Meas3", "测量3"},                   // 10
    {"Meas4", "测量4"},                   // 11
    {"Meas5", "测量5"},                   // 12
    {"Setup", "设置"},                    // 13
    {"Display", "显示"},                  // 14
    {"Format ", "格式 "},                 // 15
    {"Persistence", "余辉"},              // 16
    {"Style", "类型"},                    // 17
    {"Contrast", "对比度"},               // 18
    {"GRID_TYPE", "网格类型"},            // 19
    {"GRID_BRIGHT", "网格亮度"},          // 20
    {"Acquire", "采集"},                  // 21
    {"Type", "类型"},                     // 22
    {"Mode", "模式"},                     // 23
    {"Average Count", "平均次数"},        // 24
    {"State", "状态"},                    // 25
    {"Stop After", "停止原因"},           // 26
    {"Store Capacity", "存储深度"},       // 27
    {"Vertical", "垂直"},                 // 28
    {"CH1", "CH1"},                       // 29
    {"CH2", "CH2"},                       // 30
    {"Display", "显示"},                  // 31
    {"Bandwidth", "带宽限制"},            // 32
    {"Coupling", "耦合"},                 // 33
    {"Position", "位置"},                 // 34
    {"Scale", "伏/格"},                   // 35
    {"Probe", "探头"},                    // 36
    {"Invert", "反相"},                   // 37
    {"Math", "数学"},                     // 38
    {"Display", "显示"},                  // 39
    {"Mode", "操作"},                     // 40
    {"FFT", "FFT"},                       // 41
    {"Source", "信源"},                   // 42
    {"Window", "窗口"},                   // 43
    {"Zoom", "缩放"},                     // 44
    {"Horizontal", "水平"},               // 45
    {"View", "视图"},                     // 46
    {"Window", "视窗"},                   // 47
    {"Scale", "时基"},                    // 48
    {"Main", "主时基"},                   // 49
    {"Position", "位置"},                 // 50
    {"Scale", "时基"},                    // 51
    {"Trigger", "触发"},                  // 52
    {"Main", "主触发"},                   // 53
    {"Holdoff", "释抑"},                  // 54
    {"Level", "电平"},                    // 55
    {"Mode", "模式"},                     // 56
    {"Type", "类型"},                     // 57
    {"Edge", "边沿"},                     // 58
    {"Coupling", "耦合"},                 // 59
    {"Slope", "斜率"},                    // 60
    {"Source", "信源"},                   // 61
    {"Video", "视频"},                    // 62
    {"Polarity", "极性"},                 // 63
    {"Standard", "制式"},                 // 64
    {"Source", "信源"},                   // 65
    {"Sync", "同步"},                     // 66
    {"Line", "线数"},                     // 67
    {"Pulse", "脉冲"},                    // 68
    {"Source", "信源"},                   // 69
    {"Width", "脉宽"},                    // 70
    {"Polarity", "极性"},                 // 71
    {"When", "条件"},                     // 72
    {"Width", "设脉冲"},                  // 73
    {"Slope", "斜率"},                    // 74
    {"Source", "信源"},                   // 75
    {"Slope Set", "斜率设置"},            // 76
    {"Vertical Window", "垂直窗口"},      // 77
    {"V1 Level", "V1电平"},               // 78
    {"V2 Level", "V2电平"},               // 79
    {"When", "条件"},                     // 80
    {"Time", "时间"},                     // 81
    {"CH1-Alter", "CH1-交替"},            // 82
    {"CH2-Alter", "CH2-交替"},            // 83
    {"OverTime", "超时"},                 // 84
    {"Source", "信源"},                   // 85
    {"Polarity", "极性"},                 // 86
    {"Time", "时间"},                     // 87
    {"Frequency", "频率"},                // 88
    {"State", "状态标记"},                // 89
    {"Mesurements", "测量"},              // 90
    {"Meas1", "测量1"},                   // 91
    {"Meas2", "测量2"},                   // 92
    {"Meas3", "测量3"},                   // 93
    {"Meas4", "测量4"},                   // 94
    {"Meas5", "测量5"},                   // 95
    {"Meas6", "测量6"},                   // 96
    {"Meas7", "测量7"},                   // 97
    {"Meas8", "测量8"},                   // 98
    {"Source", "信源"},                   // 99
    {"Type", "类型"},                     // 100
    {"Functions", "功能"},                // 101
    {"AutoSet", "自动设置"},              // 102
    {"Factory", "出厂设置"},              // 103
    {"Run", "运行"},                      // 104
    {"Stop", "停止"},                     // 105
    {"Trigger Level 50％", "设置为50％"}, // 106
    {"Force Trigger", "强制触发"},        // 107
    {"Lock", "锁定"},                     // 108
    {"UnLock", "解锁"},                   // 109
    {"Virtual Panel", "虚拟面板"},        // 110
    {"Panel", "面板"},                    // 111
};

// Indexed [n][language] like ItemName, the reverse of the tables made by BuildLanguageTable. The
// position identifies the measurement, so an entry put in the middle shifts the meaning of all
// later indices. Entry 7 ends in a blank in English, which counts when texts are compared.
const CString MesItem[27][2] = {
    {"Frequency", "频率"},        // 0
    {"Period", "周期"},           // 1
    {"Vavg", "平均值"},           // 2
    {"Vpp", "峰峰值"},            // 3
    {"Vrms", "均方根值"},         // 4
    {"Vmin", "最小值"},           // 5
    {"Vmax", "最大值"},           // 6
    {"Rise Time ", "上升时间"},   // 7
    {"Fall Time", "下降时间"},    // 8
    {"Pos.PulseWidth", "正频宽"}, // 9
    {"Neg.PulseWidth", "负频宽"}, // 10
    {"Pos.Duty", "正占空比"},     // 11
    {"Neg.Duty", "负占空比"},     // 12
    {"Vamp", "幅值"},             // 13
    {"Vtop", "顶端值"},           // 14
    {"Vbase", "底端值"},          // 15
    {"Vover", "过冲"},            // 16
    {"Vpre", "预冲"},             // 17
    {"Vtoptime", "顶部时间"},     // 18
    {"Vbasetime", "底部时间"},    // 19
    {"Vrisewidth", "上升沿宽度"}, // 20
    {"Vfallwidth", "下降沿宽度"}, // 21
    {"CMean", "周期平均值"},      // 22
    {"VCrms", "周期均方根"},      // 23
    {"Slew rate", "回转比率"},    // 24
    {"ACrms", "标准偏差"},        // 25
    {"MSD", "均方差"},            // 26
};

// Unit names by kind of quantity. The step calculators use row 2 for volts and row 3 for time, so
// the empty rows at the start must stay to keep those numbers. From right to left each time unit
// is 1000 times the one before: 2000 in column 3 ("ns") becomes 2.0 in column 2 ("us"). Column 0
// must hold the largest unit, because StepValueEx stops there. "div" in the volt row is outside
// this scale; the voltage sequences start at column 1 or 2 and move left, so they never reach it.
const CString mark[8][5] = {
    {},
    {},
    {"kv", "v", "mv", "uv", "div"},
    {"s", "ms", "us", "ns", "ps"},
    {"GHz", "MHz", "kHz", "Hz", "mHz"},
    {"dB", "mdB", "", "", ""},
    {},
    {},
};

// Formats for a floating-point number followed by a text. Row r has minimum width r + 1 and column
// c has c - r decimals, so a column keeps the number of digits constant while the row follows the
// digits before the point: column 2 prints 1.23, 12.3 and 123 from rows 0, 1 and 2. Where c is
// less than r the format is empty and prints nothing, so the column must not be smaller than the
// row.
const CString strFormat[3][8] = {
    {"%1.0f %s", "%1.1f %s", "%1.2f %s", "%1.3f %s", "%1.4f %s", "%1.5f %s", "%1.6f %s",
     "%1.7f %s"},
    {"", "%2.0f %s", "%2.1f %s", "%2.2f %s", "%2.3f %s", "%2.4f %s", "%2.5f %s", "%2.6f %s"},
    {"", "", "%3.0f %s", "%3.1f %s", "%3.2f %s", "%3.3f %s", "%3.4f %s", "%3.5f %s"},
};

// Arithmetic operations.
namespace {
constexpr TextPair kMthOperations[] = {
    {"Add", "加法"},    {"Subtract", "减法"},  {"Multiply", "乘法"},
    {"Divide", "除法"}, {"RMS-Sum", "均方根"},
};
} // namespace
// Checked at compile time, so a missing translation stops the build instead of showing up as a
// blank text.
static_assert(NoneEmpty(kMthOperations));
// The 5 has to equal the number of pairs, as the function returns a table type that carries the
// count. [1][2] is the Chinese text for "Multiply".
const TextTable<2, 5> szMthOperation = BuildLanguageTable(kMthOperations);

// Display settings.
namespace {
// Rows and choices are addressed by position, so new choices belong at the end of a row. In row 1,
// choices 1 to 9 are tenths of a second, 10 to 18 are whole seconds (choice minus 9, so 12 is
// "3s"), and 0 and 19 are the special cases "AUTO" and "INF". In rows 4 and 6 the choice number is
// the value shown.
constexpr ChoiceRow<20> kDsRows[] = {
    {{"YT", "XY"}, kSame},
    {{"AUTO", "0.1s", "0.2s", "0.3s", "0.4s", "0.5s", "0.6s", "0.7s", "0.8s", "0.9s",
      "1s",   "2s",   "3s",   "4s",   "5s",   "6s",   "7s",   "8s",   "9s",   "INF"},
     kSame},
    {{"VECTORS", "DOTS"}, {"矢量", "点"}},
    {{"CH1", "CH2", "Math"}, kSame},
    {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, kSame},
    {{"Dashed", "Real line", "Close"}, {"虚线", "实线", "关闭"}},
    {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, kSame},
};
} // namespace
// Compares the two languages of each row with each other only; the counts in nDsParam have to be
// kept in step by hand.
static_assert(AllWellFormed(kDsRows));
// 14 is twice the 7 source rows. The Chinese text for "DOTS" (row 2, choice 1) is at [9][1].
const TextTable<14, 20> strDsParam = BuildChoiceTable(kDsRows);

// Acquisition settings.
namespace {
// In row 2 choice n stands for 4 x 2^n averages, so choice 3 is "32". The depths in row 5 follow
// no such rule, and a depth cannot be worked out from its choice number.
constexpr ChoiceRow<6> kAcRows[] = {
    {{"Real Time", "Equal"}, {"实时采集", "等效采集"}},
    {{"SAMPLE", "PEAKDETECT", "AVERAGE"}, {"采样", "峰值", "平均值"}},
    {{"4", "8", "16", "32", "64", "128"}, kSame},
    {{"OFF", "ON"}, {"关闭", "开启"}},
    {{"RUNSTOP", "SEQUENCE"}, {"运行/停止", "单次序列"}},
    {{"4k", "20k", "40k", "512k", "1M"}, kSame},
};
} // namespace
static_assert(AllWellFormed(kAcRows));
const TextTable<12, 6> strAcParam = BuildChoiceTable(kAcRows);

// Channel settings; rows 3 to 6 are the volts/div steps with probe factor 1, 10, 100
// and 1000.
namespace {
// The probe choices in row 7 are in the order of rows 3 to 6, so probe choice p goes with
// volts/div row 3 + p. Each of those rows is ten times the one before: choice 3 reads 20 mV, 200
// mV, 2 V and 20 V. CalcVoltBase gives the same steps with an index one higher, as it counts from
// 1. The Chinese texts leave out some ".0" endings and are therefore listed in full. In row 1 they
// name the state of the bandwidth limit, so "FULL" corresponds to off.
constexpr ChoiceRow<11> kVtRows[] = {
    {{"OFF", "ON"}, {"关闭", "开启"}},
    {{"FULL", "20MHZ"}, {"关闭", "开20MHZ"}},
    {{"DC", "AC", "GND"}, {"直流", "交流", "接地"}},
    {{"2.0mV Bw", "5.0mV", "10.0mV", "20.0mV", "50.0mV", "100.0mV", "200.0mV", "500.0mV", "1.00V",
      "2.00V", "5.00V"},
     {"2.0mV Bw", "5.0mV", "10mV", "20mV", "50mV", "100mV", "200mV", "500mV", "1.00V", "2.00V",
      "5.00V"}},
    {{"20.0mV Bw", "50.0mV", "100.0mV", "200.0mV", "500.0mV", "1.00V", "2.00V", "5.00V", "10.0V",
      "20.0V", "50.0V"},
     {"20.0mV Bw", "50.0mV", "100mV", "200mV", "500mV", "1.00V", "2.00V", "5.00V", "10.0V", "20.0V",
      "50.0V"}},
    {{"200.0mV Bw", "500.0mV", "1.00V", "2.00V", "5.00V", "10.0V", "20.0V", "50.0V", "100.0V",
      "200.0V", "500.0V"},
     {"200mV Bw", "500mV", "1.00V", "2.00V", "5.00V", "10.0V", "20.0V", "50.0V", "100V", "200V",
      "500V"}},
    {{"2.00V Bw", "5.00V", "10.0V", "20.0V", "50.0V", "100.0V", "200.0V", "500.0V", "1.00kV",
      "2.00kV", "5.00kV"},
     {"2.00V Bw", "5.00V", "10.0V", "20.0V", "50.0V", "100V", "200V", "500V", "1.00kV", "2.00kV",
      "5.00kV"}},
    {{"1×", "10×", "100×", "1000×"}, kSame},
    {{"OFF", "ON"}, {"关闭", "开启"}},
};
} // namespace
static_assert(AllWellFormed(kVtRows));
const TextTable<18, 11> strVtParam = BuildChoiceTable(kVtRows);

// Math settings.
namespace {
// Choices 1 and 2 of row 1 differ only in the order of the operands, that is in the sign of the
// result; swapping them would invert the trace description.
constexpr ChoiceRow<4> kMtRows[] = {
    {{"OFF", "ON"}, {"关闭", "开启"}},
    {{"CH1+CH2", "CH1-CH2", "CH2-CH1", "FFT"}, kSame},
    {{"CH1", "CH2"}, kSame},
    {{"Hanning", "Flattop", "Rectangular"}, kSame},
    {{"×1", "×2", "×5", "×10"}, kSame},
};
} // namespace
static_assert(AllWellFormed(kMtRows));
const TextTable<10, 4> strMtParam = BuildChoiceTable(kMtRows);

// Horizontal view and time/div.
namespace {
// Choice n of row 1 is the time that CalcTimeBase(n + 1) returns in ns: choice 8, "2.00us", is
// index 9 with 2000. Row 0 fills 3 of the 31 columns that this row requires; the rest stay empty.
constexpr ChoiceRow<31> kHzRows[] = {
    {{"MAIN", "WINDOW", "ZONE"}, {"主时基", "视窗设定", "视窗扩展"}},
    {{"4.00ns", "8.00ns", "20.0ns", "40.0ns", "80ns",   "200ns",  "400ns", "800ns",
      "2.00us", "4.00us", "8.0us",  "20.0us", "40.0us", "80us",   "200us", "400us",
      "800us",  "2.00ms", "4.00ms", "8.0ms",  "20.0ms", "40.0ms", "80ms",  "200ms",
      "400ms",  "800ms",  "2.00s",  "4.00s",  "8.0s",   "20.0s",  "40.0s"},
     kSame},
};
} // namespace
static_assert(AllWellFormed(kHzRows));
const TextTable<4, 31> strHzParam = BuildChoiceTable(kHzRows);

// Without a language index, as the texts serve both languages. Choice n shows the value of
// CalcDbBase(n + 1), so choice 3 is 10 dB.
const CString strDbParam[5] = {"1.00 dB", "2.00 dB", "5.00 dB", "10.0 dB", "20.0 dB"};

// Sample rates and FFT frequency/div.
namespace {
// The two rows run in parallel: the sample rate of a choice is 20 times its frequency/div, as with
// 5 S/s and 250 mHz at choice 0 or 50 GS/s and 2.5 GHz at choice 30. Row 1 also follows
// CalcFqBase(n + 1), which counts in mHz, so a change to one step affects both rows and the
// calculator.
constexpr ChoiceRow<31> kFqRows[] = {
    {{"5.00S/s",  "10.0S/s",  "25.0S/s",  "50.0S/s",  "100S/s",   "250S/s",   "500S/s",  "1.00kS/s",
      "2.50kS/s", "5.00kS/s", "10.0kS/s", "25.0kS/s", "50.0kS/s", "100kS/s",  "250kS/s", "500kS/s",
      "1.00MS/s", "2.50MS/s", "5.00MS/s", "10.0MS/s", "25.0MS/s", "50.0MS/s", "100MS/s", "250MS/s",
      "500MS/s",  "1.00GS/s", "2.50GS/s", "5.00GS/s", "10.0GS/s", "25.0GS/s", "50.0GS/s"},
     kSame},
    {{"250mHz",  "500mHz",  "1.25Hz", "2.50Hz",  "5.00Hz",  "12.5Hz",  "25.0Hz",  "50.0Hz",
      "125Hz",   "250Hz",   "500Hz",  "1.25kHz", "2.50kHz", "5.00kHz", "12.5kHz", "25.0kHz",
      "50.0kHz", "125kHz",  "250kHz", "500kHz",  "1.25MHz", "2.50MHz", "5.00MHz", "12.5MHz",
      "25.0MHz", "50.0MHz", "125MHz", "250MHz",  "500MHz",  "1.25GHz", "2.50GHz"},
     kSame},
};
} // namespace
static_assert(AllWellFormed(kFqRows));
const TextTable<4, 31> strFqParam = BuildChoiceTable(kFqRows);

// Trigger settings.
namespace {
// Similar rows do not share their choice numbers. "OUTSIDE" is choice 2 in row 11 but 1 in row 15,
// which has no "NOTEQUAL". Of the source rows, row 4 has five choices, rows 7, 9 and 12 have four
// and row 17 has two, so a source number taken from one row may point at an empty text in another.
constexpr ChoiceRow<6> kTgRows[] = {
    {{"AUTO", "NORMAL"}, {"自动", "正常"}},
    {{"EDGE", "VIDEO", "PULSE", "SLOPE", "OVERTIME", "SWAP"},
     {"边沿", "视频", "脉冲", "斜率", "超时", "交替"}},
    {{"DC", "AC", "NOISEREJ", "HFREJ", "LFREJ"},
     {"直流", "交流", "噪音抑制", "高频抑制", "低频抑制"}},
    {{"RISE", "FALL"}, {"上升", "下降"}},
    {{"CH1", "CH2", "EXT", "EXT/5", "LINE"}, {"CH1", "CH2", "EXT", "EXT/5", "市电"}},
    {{"NORMAL", "INVERT"}, {"正常", "反相"}},
    {{"NTSC", "PAL"}, kSame},
    {{"CH1", "CH2", "EXT", "EXT/5"}, kSame},
    {{"FIELD", "LINE", "LINENUM", "ODD", "EVEN"}, {"扫描线", "线数", "奇数场", "偶数场", "所有场"}},
    {{"CH1", "CH2", "EXT", "EXT/5"}, kSame},
    {{"POSITIVE", "NEGATIVE"}, {"正", "负"}},
    {{"EQUAL", "NOTEQUAL", "OUTSIDE", "INSIDE"}, {"＝", "≠", ">", "<"}},
    {{"CH1", "CH2", "EXT", "EXT/5"}, kSame},
    {{"RISE SET", "FALL SET"}, {"上升沿设置", "下降沿设置"}},
    {{"V1", "V2", "V1,V2"}, kSame},
    {{"EQUAL", "OUTSIDE", "INSIDE"}, {"＝", ">", "<"}},
    {{"Stop", "Auto", "Ready", "Trigd", "Scan"}, kSame},
    {{"CH1", "CH2"}, kSame},
};
} // namespace
static_assert(AllWellFormed(kTgRows));
// With 18 source rows the Chinese block starts at row 18: the trigger type "PULSE" is [1][2] in
// English and [19][2] in Chinese.
const TextTable<36, 6> strTgParam = BuildChoiceTable(kTgRows);

// Measurement source and type.
namespace {
// "NONE" takes choice 0 of row 1, so the types that follow are one higher than their counterparts
// in MesItem: "PERIOD" is choice 2 here and entry 1 there.
constexpr ChoiceRow<12> kMsRows[] = {
    {{"CH1", "CH2"}, kSame},
    {{"NONE", "FREQUENCY", "PERIOD", "MEAN", "PK2PK", "CRMS", "MINIMUM", "MAXIMUM", "RISE", "FALL",
      "PWIDTH", "NWIDTH"},
     {"无", "频率", "周期", "平均值", "峰峰值", "均方根", "最小值", "最大值", "上升时间",
      "下降时间", "正频宽", "负频宽"}},
};
} // namespace
static_assert(AllWellFormed(kMsRows));
const TextTable<4, 12> strMsParam = BuildChoiceTable(kMsRows);

// Only the first 21 of the 28 elements have a text, the number that nVpParam[0] gives; the last
// seven are empty. There is no Chinese version and no language index.
const CString strVpParam[28] = {"Hold",           "CH1",         "CH2",       "Math_Add",
                                "Math_Sub",       "Math_FFT",    "Trig_Edge", "Trig_Video",
                                "Trig_Pluse1",    "Trig_Pluse2", "Cursor1",   "Display",
                                "Acquire",        "Measure1",    "Measure2",  "Save/Recall1",
                                "Save/Recall2",   "Horizontal",  "Utility",   "Utility_Status",
                                "Utility_Options"};

// Bus display radixes, bus setup tabs and I2C address kinds.
namespace {
constexpr TextPair kBusResultTypes[] = {
    {"binary", "二进制"},
    {"octonary", "八进制"},
    {"decimal", "十进制"},
    {"hex", "十六进制"},
};
constexpr TextPair kTabNames[] = {
    {"area of Valve Setup", "阀值区间设置"},   {"format of Data Choice", "数据格式选择"},
    {"Start condition Setup", "开始条件设置"}, {"Stop condition Setup", "结束条件设置"},
    {"Decode Setup", "总线解码设置"},
};
constexpr TextPair kAddrTypes[] = {
    {"Broadcast Address", "广播呼叫地址"},
    {"Bits of Start", "开始字节"},
    {"CBUS Address", "CBUS地址"},
    {"Simple Address", "普通地址"},
    {"HS mode", "HS模式"},
    {"10-Bit", "10位寻址"},
};
} // namespace
// The three checks stand before the tables are defined, and each source needs its own, since
// BuildLanguageTable itself would copy an empty text without complaint.
static_assert(NoneEmpty(kBusResultTypes));
static_assert(NoneEmpty(kTabNames));
static_assert(NoneEmpty(kAddrTypes));

// The language comes first here and in the next two tables: [1][3] is the Chinese text for "hex".
const TextTable<2, 4> szBusResultType = BuildLanguageTable(kBusResultTypes);
const TextTable<2, 5> szTabName = BuildLanguageTable(kTabNames);
const TextTable<2, 6> szAddrType = BuildLanguageTable(kAddrTypes);

// The state comes first (0 stop, 1 run) and the language second, the opposite of the three tables
// above; with mixed-up indices a wrong text appears but no access leaves the array.
const CString szStatus[2][2] = {
    {"Status:Stop", "状态：停止"},
    {"Status:Run", "状态：运行"},
};
// The second index is the language, not a character position: each element is a whole CString.
// Columns 2 to 19 are empty texts.
const CString szColor[2][20] = {
    {"Color:RGB", "颜色：彩色"},
    {"Color:B&W", "颜色：黑白"},
};
// "DOTS" is entry 0 here but choice 1 in row 2 of kDsRows, so a style choice from that table has
// to be turned round before it is used as an index.
const CString szStyle[2][20] = {
    {"Style:DOTS", "类型：点"},
    {"Style:VECTORS", "类型：矢量"},
};

// The model number cannot be computed from the position (entry 5 is the first of the 300 series),
// so only the order of the list links an index to its name.
const CString g_Machinetype[13] = {
    "Roroz-102", "Roroz-104", "Roroz-202", "Roroz-204", "Roroz-206", "Roroz-302", "Roroz-304",
    "Roroz-306", "Roroz-402", "Roroz-404", "Roroz-502", "Roroz-504", "Roroz-900",
};

// The index is the language itself, so each language has exactly one text.
const CString g_strMemoryErr[2] = {"over range for memory!", "超出存储范围!"};
