/*
 * Checks the text tables: that both languages are filled, that the option counts agree with the
 * texts, that the lookups stay inside their tables and that the Chinese texts survive conversion
 * to GBK. The tables differ in shape, so helpers first bring them into common forms: CharTable for
 * the fixed-width message arrays, ChoiceTable for the option tables and labelled strings for the
 * GBK checks. The tests then loop over these forms or compare chosen entries with literal texts.
 * Tests that depend on the current language set g_nLanguage through LanguageScope, which puts the
 * old value back.
 */
#include "shared/TextTables.h"

#include "platform/GbkText.h"
#include "shared/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Sets g_nLanguage for one test and restores the previous value afterwards.
class LanguageScope {
public:
    // The initializer list saves the old value before the body overwrites it; the other way round
    // the destructor would restore the new one.
    explicit LanguageScope(unsigned int language) : m_saved(g_nLanguage) { g_nLanguage = language; }
    // Runs on every exit from the block, also when a fatal assertion returns early, so the next
    // loop pass starts from the old language.
    ~LanguageScope() { g_nLanguage = m_saved; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    unsigned int m_saved;
};

// One message or caption array: both rows and the declared width in bytes.
struct CharTable {
    const char* name;
    const char* english;
    const char* chinese;
    // Counts the terminator too, as it is the size of the second array dimension.
    std::size_t width;
};

// Taking the table by reference keeps N, which a decayed pointer would lose; this is how the
// declared width reaches the GBK width test. An array without exactly two rows does not compile
// here.
template <std::size_t N> CharTable Rows(const char* name, const char (&table)[2][N]) {
    return {name, table[0], table[1], N};
}

// The list is kept by hand: a new message array must be added here to be covered, and the count of
// 57 in EveryMessageAndCaptionArrayHasBothRows has to follow.
std::vector<CharTable> AllCharTables() {
    return {
        Rows("szTGCoup", szTGCoup),
        Rows("szCloseWindow", szCloseWindow),
        Rows("szSaveWorkSpace", szSaveWorkSpace),
        Rows("szLanguageActive", szLanguageActive),
        Rows("szConnectFirst", szConnectFirst),
        Rows("szCheckConnect", szCheckConnect),
        Rows("szOnLineFail", szOnLineFail),
        Rows("szDataTransFail", szDataTransFail),
        Rows("szCommFail", szCommFail),
        Rows("szExportFileFail", szExportFileFail),
        Rows("szExceedFileNum", szExceedFileNum),
        Rows("szCheckPrinters", szCheckPrinters),
        Rows("szPrintErrors", szPrintErrors),
        Rows("szFindNoHelp", szFindNoHelp),
        Rows("szState", szState),
        Rows("szXYMode", szXYMode),
        Rows("szACAvg", szACAvg),
        Rows("szFFTMode", szFFTMode),
        Rows("szScanMode", szScanMode),
        Rows("szTGType", szTGType),
        Rows("szMathMode", szMathMode),
        Rows("szACType", szACType),
        Rows("szTgVideoSync", szTgVideoSync),
        Rows("szACStoreDepth", szACStoreDepth),
        Rows("szTGSrc", szTGSrc),
        Rows("szVKTableErr", szVKTableErr),
        Rows("szLockErr", szLockErr),
        Rows("szAlter_StoreDepth", szAlter_StoreDepth),
        Rows("szAlter_XYmode", szAlter_XYmode),
        Rows("szAlter_Mthmode", szAlter_Mthmode),
        Rows("szAlter_ACmode", szAlter_ACmode),
        Rows("szAlter_Control", szAlter_Control),
        Rows("szAlter_MulWin", szAlter_MulWin),
        Rows("szNum", szNum),
        Rows("szVolt", szVolt),
        Rows("szTime", szTime),
        Rows("szFrq", szFrq),
        Rows("szPower", szPower),
        Rows("szFigure", szFigure),
        Rows("szType", szType),
        Rows("szValue", szValue),
        Rows("szInput", szInput),
        Rows("szConfig", szConfig),
        Rows("szWindow", szWindow),
        Rows("szSignal", szSignal),
        Rows("szPwrSpectrum", szPwrSpectrum),
        Rows("szAmplitude", szAmplitude),
        Rows("szMagnitude", szMagnitude),
        Rows("szSigFrq", szSigFrq),
        Rows("szSigTime", szSigTime),
        Rows("szInputSignals", szInputSignals),
        Rows("szInputSignal1", szInputSignal1),
        Rows("szInputSignal2", szInputSignal2),
        Rows("szSignal1", szSignal1),
        Rows("szSignal2", szSignal2),
        Rows("szOperation", szOperation),
        Rows("szOutputSignal", szOutputSignal),
    };
}

// A choice table copied out as [language x rows + row][choice], with its option counts.
struct ChoiceTable {
    std::string name;
    // The rows of the first language come first, so the Chinese twin of row r is at counts.size()
    // + r: with 18 counts, row 11 pairs with row 29.
    std::vector<std::vector<std::string>> cells;
    std::vector<int> counts; // one per row of each language
};

// Tables of different sizes are different types; copying them into vectors of strings gives one
// type that a single loop can walk. The texts are copies, so a snapshot does not follow later
// changes to the table.
template <std::size_t Rows, std::size_t Cols, std::size_t N>
ChoiceTable Snapshot(const char* name, const TextTable<Rows, Cols>& table, const int (&counts)[N]) {
    static_assert(Rows == 2 * N, "one option count per row of each language");
    ChoiceTable snapshot{name, {}, std::vector<int>(counts, counts + N)};
    for (const auto& row : table) {
        snapshot.cells.emplace_back();
        for (const CString& text : row) {
            snapshot.cells.back().push_back(text.str());
        }
    }
    return snapshot;
}

std::vector<ChoiceTable> AllChoiceTables() {
    // strDbParam and strVpParam are left out: they hold one language, a shape Snapshot does not
    // take, and have a test of their own.
    return {
        Snapshot("strDsParam", strDsParam, nDsParam), Snapshot("strAcParam", strAcParam, nAcParam),
        Snapshot("strVtParam", strVtParam, nVtParam), Snapshot("strMtParam", strMtParam, nMtParam),
        Snapshot("strHzParam", strHzParam, nHzParam), Snapshot("strFqParam", strFqParam, nFqParam),
        Snapshot("strTgParam", strTgParam, nTgParam), Snapshot("strMsParam", strMsParam, nMsParam),
    };
}

const ChoiceTable& FindTable(const std::vector<ChoiceTable>& tables, std::string_view name) {
    // The name must be in the list, as the iterator is dereferenced directly. The reference leads
    // into the caller's vector, so that vector has to be a named object; a temporary would be gone
    // at the end of the statement.
    return *std::find_if(tables.begin(), tables.end(),
                         [name](const ChoiceTable& table) { return table.name == name; });
}

// Number of texts before the first empty one.
int LeadingTexts(const std::vector<std::string>& row) {
    return static_cast<int>(std::find(row.begin(), row.end(), std::string()) - row.begin());
}

// Counts texts wherever they stand. Compared with LeadingTexts it reveals a gap: for A, empty, B
// it gives 2 and LeadingTexts gives 1.
int NonEmptyTexts(const std::vector<std::string>& row) {
    return static_cast<int>(std::count_if(row.begin(), row.end(),
                                          [](const std::string& text) { return !text.empty(); }));
}

// Every Chinese text of the bilingual CString tables, labelled for the trace.
std::vector<std::pair<std::string, std::string>> AllChineseStrings() {
    std::vector<std::pair<std::string, std::string>> texts;
    // Empty texts are dropped: they pad the rows behind their last choice and have nothing to
    // convert.
    const auto add = [&texts](const std::string& label, const CString& text) {
        if (!text.IsEmpty()) {
            texts.emplace_back(label, text.str());
        }
    };
    for (std::size_t id = 0; id < std::size(ItemName); ++id) {
        // In ItemName and MesItem the language is the second index, so [1] picks the Chinese
        // column.
        add("ItemName " + std::to_string(id), ItemName[id][1]);
    }
    for (std::size_t item = 0; item < std::size(MesItem); ++item) {
        add("MesItem " + std::to_string(item), MesItem[item][1]);
    }
    for (const ChoiceTable& table : AllChoiceTables()) {
        const std::size_t rows = table.counts.size();
        for (std::size_t row = 0; row < rows; ++row) {
            for (const std::string& text : table.cells[rows + row]) {
                add(table.name + " row " + std::to_string(row), text);
            }
        }
    }
    for (int n = 0; n < 2; ++n) {
        // The first index is the state, the second the language; szMthOperation and the three
        // tables after it have them the other way round.
        add("szStatus", szStatus[n][1]);
        add("szColor", szColor[n][1]);
        add("szStyle", szStyle[n][1]);
    }
    for (const CString& text : szMthOperation[1]) {
        add("szMthOperation", text);
    }
    for (const CString& text : szBusResultType[1]) {
        add("szBusResultType", text);
    }
    for (const CString& text : szTabName[1]) {
        add("szTabName", text);
    }
    for (const CString& text : szAddrType[1]) {
        add("szAddrType", text);
    }
    add("g_strMemoryErr", g_strMemoryErr[1]);
    return texts;
}

// GBK length of a UTF-8 text whose characters are ASCII or double-byte in GBK.
std::size_t GbkLength(std::string_view utf8) {
    // Lead bytes decide the length: ASCII adds 1, the first byte of a longer sequence adds 2, and
    // the continuation bytes 0x80 to 0xBF add nothing. The text "50％" has 5 UTF-8 bytes and a GBK
    // length of 1 + 1 + 2 = 4.
    std::size_t length = 0;
    for (unsigned char byte : utf8) {
        if (byte < 0x80) {
            length += 1;
        } else if ((byte & 0xC0) != 0x80) {
            length += 2;
        }
    }
    return length;
}

// The text converts to GBK of the expected length and back to the same UTF-8.
void ExpectGbkRoundTrip(std::string_view utf8) {
    const auto gbk = Utf8ToGbk(utf8);
    ASSERT_TRUE(gbk.has_value());
    EXPECT_EQ(gbk->size(), GbkLength(utf8));
    // Equal sizes are allowed because a Chinese entry can be pure ASCII, such as CH1.
    EXPECT_LE(gbk->size(), utf8.size());
    EXPECT_EQ(GbkToUtf8(*gbk), std::string(utf8));
}

} // namespace

TEST(TextTables, MessageAndCaptionArraysHoldBothLanguages) {
    struct Case {
        const char* english;
        const char* chinese;
        std::string_view expectedEnglish;
        std::string_view expectedChinese;
    };
    // The punctuation is part of the check: szTGCoup ends in an ASCII exclamation mark in both
    // rows, whereas szTGType has none in English and a full-width one in Chinese. The last two
    // names hold one text for both languages and are passed twice.
    const Case cases[] = {
        {szTGCoup[0], szTGCoup[1], "Control is inactive in this Trig type!",
         "此操作在该触发类型下无效!"},
        {szTGType[0], szTGType[1], "Control is inactive in this Trig type",
         "此操作在该触发类型下无效！"},
        {szLanguageActive[0], szLanguageActive[1],
         "Please run the application again,then new language active!",
         "请重新运行应用程序，新的语言才能生效！"},
        {szOnLineFail[0], szOnLineFail[1],
         "On-line fail! Please open the oscillograph again, then connects!",
         "联机失败！请重启示波器，然后重新连接！"},
        {szExportFileFail[0], szExportFileFail[1], "Export the file fail!", "导出文件失败!"},
        {szVKTableErr[0], szVKTableErr[1],
         "The Virtual Keyboard of configuration files  not exist!", "虚拟键盘配置文件不存在!"},
        {szAlter_MulWin[0], szAlter_MulWin[1],
         "Alter trigger mode is inactive in Dual-Window mode!", "双窗口模式不支持交替触发!"},
        {szNum[0], szNum[1], "NO.", "序号"},
        {szPower[0], szPower[1], "Power", "幅值"},
        {szValue[0], szValue[1], "Value", "测量值"},
        {szMagnitude[0], szMagnitude[1], "Magnitude(Db)", "大小(Db)"},
        {szInputSignal2[0], szInputSignal2[1], "Input Signal 2", "输入信号2"},
        {szOutputSignal[0], szOutputSignal[1], "Output Signal", "输出信号"},
        {szAppName, szAppName, "Vorlen Roroz", "Vorlen Roroz"},
        {szPrintHeader, szPrintHeader, "Vorlen-Roroz", "Vorlen-Roroz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedEnglish);
        // The expected side is a string_view, so the characters are compared and not the
        // addresses.
        EXPECT_EQ(c.english, c.expectedEnglish);
        EXPECT_EQ(c.chinese, c.expectedChinese);
    }
}

TEST(TextTables, EveryMessageAndCaptionArrayHasBothRows) {
    const std::vector<CharTable> tables = AllCharTables();
    EXPECT_EQ(tables.size(), 57u);
    for (const CharTable& table : tables) {
        SCOPED_TRACE(table.name);
        EXPECT_GT(std::strlen(table.english), 0u);
        EXPECT_GT(std::strlen(table.chinese), 0u);
        EXPECT_STRNE(table.english, table.chinese);
    }
}

TEST(TextTables, TrailingBlanksTabAndWideCharactersAreKept) {
    EXPECT_EQ(ItemName[15][0], "Format ");
    EXPECT_EQ(ItemName[15][1], "格式 ");
    EXPECT_EQ(MesItem[7][0], "Rise Time ");
    EXPECT_EQ(MesItem[7][1], "上升时间");
    EXPECT_EQ(szCheckPrinters[0][0], '\t');
    EXPECT_STREQ(szCheckPrinters[0] + 1,
                 "Can not find printer. Please check installed/default printers!");
    EXPECT_EQ(ItemName[106][0], "Trigger Level 50％");
    EXPECT_EQ(ItemName[106][1], "设置为50％");
    // strTgParam has 18 rows per language, so 18 + 11 is the Chinese row 11; its signs for choices
    // 0 and 1 are the full-width ＝ and ≠.
    EXPECT_EQ(strTgParam[18 + 11][0], "＝");
    EXPECT_EQ(strTgParam[18 + 11][1], "≠");
    EXPECT_EQ(strVtParam[7][3], "1000×");
    EXPECT_EQ(strMtParam[4][3], "×10");
}

TEST(TextTables, SmallTablesHoldBothLanguages) {
    struct Case {
        const CString& text;
        const char* expected;
    };
    const Case cases[] = {
        {g_strMemoryErr[0], "over range for memory!"},
        {g_strMemoryErr[1], "超出存储范围!"},
        {szStatus[0][0], "Status:Stop"},
        {szStatus[0][1], "状态：停止"},
        {szStatus[1][0], "Status:Run"},
        {szStatus[1][1], "状态：运行"},
        {szColor[0][0], "Color:RGB"},
        {szColor[1][1], "颜色：黑白"},
        {szStyle[0][1], "类型：点"},
        {szStyle[1][0], "Style:VECTORS"},
        {szMthOperation[0][0], "Add"},
        {szMthOperation[0][4], "RMS-Sum"},
        {szMthOperation[1][1], "减法"},
        {szMthOperation[1][4], "均方根"},
        {szBusResultType[0][1], "octonary"},
        {szBusResultType[1][3], "十六进制"},
        {szTabName[0][0], "area of Valve Setup"},
        {szTabName[1][4], "总线解码设置"},
        {szAddrType[0][5], "10-Bit"},
        {szAddrType[1][2], "CBUS地址"},
        {strDbParam[0], "1.00 dB"},
        {strDbParam[4], "20.0 dB"},
        {MesItem[0][0], "Frequency"},
        {MesItem[9][1], "正频宽"},
        {MesItem[26][0], "MSD"},
        {MesItem[26][1], "均方差"},
        {ItemName[0][0], "NULL"},
        {ItemName[0][1], "无"},
        {ItemName[1][1], "Roroz"},
        {ItemName[26][1], "停止原因"},
        {ItemName[35][1], "伏/格"},
        {ItemName[40][1], "操作"},
        {ItemName[48][1], "时基"},
        {ItemName[73][1], "设脉冲"},
        {ItemName[89][1], "状态标记"},
        {ItemName[111][0], "Panel"},
        {ItemName[111][1], "面板"},
        {ItemName[4][1], "CH1"},
        {ItemName[6][1], "数学"},
        {ItemName[52][1], "触发"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(TextTables, OnlyTheUsedEntriesOfColourAndStyleAreFilled) {
    for (int mode = 0; mode < 2; ++mode) {
        // From 2 on, the second index has no language behind it. The arrays are wider than the two
        // used entries, so reading there gives an empty text.
        for (std::size_t n = 2; n < std::size(szColor[mode]); ++n) {
            EXPECT_TRUE(szColor[mode][n].IsEmpty());
            EXPECT_TRUE(szStyle[mode][n].IsEmpty());
        }
    }
}

TEST(TextTables, EveryCaptionAndMeasurementNameHasBothLanguages) {
    for (std::size_t id = 0; id < std::size(ItemName); ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ItemName[id][0].IsEmpty());
        EXPECT_FALSE(ItemName[id][1].IsEmpty());
    }
    for (std::size_t item = 0; item < std::size(MesItem); ++item) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(MesItem[item][0].IsEmpty());
        EXPECT_FALSE(MesItem[item][1].IsEmpty());
    }
}

TEST(TextTables, OptionCountsMatchTheChoiceRowsInBothLanguages) {
    for (const ChoiceTable& table : AllChoiceTables()) {
        const std::size_t rows = table.counts.size();
        for (std::size_t language = 0; language < 2; ++language) {
            for (std::size_t row = 0; row < rows; ++row) {
                SCOPED_TRACE(table.name + " language " + std::to_string(language) + " row " +
                             std::to_string(row));
                const std::vector<std::string>& cells = table.cells[language * rows + row];
                // Both checks are needed: the first fixes how many texts there are, the second
                // that they stand at the front without gaps. With both, a count can serve as the
                // upper bound for a choice index in either language.
                EXPECT_EQ(NonEmptyTexts(cells), table.counts[row]);
                EXPECT_EQ(LeadingTexts(cells), table.counts[row]);
            }
        }
    }
}

TEST(TextTables, SingleLanguageTablesMatchTheirCounts) {
    EXPECT_EQ(std::count_if(std::begin(strDbParam), std::end(strDbParam),
                            [](const CString& text) { return !text.IsEmpty(); }),
              nDbParam[0]);
    for (std::size_t n = 0; n < std::size(strVpParam); ++n) {
        SCOPED_TRACE(n);
        // Filled below the count and empty from it on, checked for each entry, so a gap would show
        // at its index.
        EXPECT_EQ(strVpParam[n].IsEmpty(), static_cast<int>(n) >= nVpParam[0]);
    }
    EXPECT_EQ(strVpParam[0], "Hold");
    EXPECT_EQ(strVpParam[20], "Utility_Options");
}

TEST(TextTables, SameRowsAreIdenticalInBothLanguages) {
    const std::vector<ChoiceTable> tables = AllChoiceTables();
    struct Case {
        const char* table;
        std::vector<int> rows;
    };
    // Listed are rows that read the same in both languages. A row of numbers is not automatically
    // one of them: strVtParam row 5 starts with 200.0mV Bw in one language and 200mV Bw in the
    // other.
    const Case cases[] = {
        {"strDsParam", {0, 1, 3, 4, 6}},
        {"strAcParam", {2, 5}},
        {"strVtParam", {7}},
        {"strMtParam", {1, 2, 3, 4}},
        {"strHzParam", {1}},
        {"strFqParam", {0, 1}},
        {"strTgParam", {6, 7, 9, 12, 14, 16, 17}},
        {"strMsParam", {0}},
    };
    for (const Case& c : cases) {
        const ChoiceTable& table = FindTable(tables, c.table);
        for (int row : c.rows) {
            SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(row));
            EXPECT_EQ(table.cells[table.counts.size() + row], table.cells[row]);
        }
    }
}

TEST(TextTables, ChoiceTextsInBothLanguages) {
    const std::vector<ChoiceTable> tables = AllChoiceTables();
    struct Case {
        const char* table;
        int row;
        int choice;
        const char* english;
        const char* chinese;
    };
    // A choice has to be carried by its index, as the two texts can differ in more than the
    // language: 10.0mV against 10mV, or INSIDE against <.
    const Case cases[] = {
        {"strDsParam", 1, 19, "INF", "INF"},
        {"strDsParam", 2, 0, "VECTORS", "矢量"},
        {"strDsParam", 5, 1, "Real line", "实线"},
        {"strAcParam", 4, 0, "RUNSTOP", "运行/停止"},
        {"strAcParam", 5, 3, "512k", "512k"},
        {"strVtParam", 1, 1, "20MHZ", "开20MHZ"},
        {"strVtParam", 3, 2, "10.0mV", "10mV"},
        {"strVtParam", 5, 0, "200.0mV Bw", "200mV Bw"},
        {"strVtParam", 6, 10, "5.00kV", "5.00kV"},
        {"strMtParam", 3, 2, "Rectangular", "Rectangular"},
        {"strHzParam", 0, 2, "ZONE", "视窗扩展"},
        {"strHzParam", 1, 30, "40.0s", "40.0s"},
        {"strFqParam", 0, 30, "50.0GS/s", "50.0GS/s"},
        {"strFqParam", 1, 0, "250mHz", "250mHz"},
        {"strTgParam", 4, 4, "LINE", "市电"},
        {"strTgParam", 8, 4, "EVEN", "所有场"},
        {"strTgParam", 11, 1, "NOTEQUAL", "≠"},
        {"strTgParam", 15, 2, "INSIDE", "<"},
        {"strTgParam", 16, 3, "Trigd", "Trigd"},
        {"strMsParam", 1, 11, "NWIDTH", "负频宽"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(c.row));
        const ChoiceTable& table = FindTable(tables, c.table);
        const std::size_t rows = table.counts.size();
        EXPECT_EQ(table.cells[c.row][c.choice], c.english);
        EXPECT_EQ(table.cells[rows + c.row][c.choice], c.chinese);
    }
}

TEST(TextTables, FormatterTablesHoldTheUnitsAndFormats) {
    // Within the time and frequency rows each column is a thousandth of the one before, which is
    // why a unit can be chosen by counting divisions by 1000. Rows 2 to 5 are in use; the others
    // are empty.
    const char* const units[8][5] = {
        {"", "", "", "", ""},
        {"", "", "", "", ""},
        {"kv", "v", "mv", "uv", "div"},
        {"s", "ms", "us", "ns", "ps"},
        {"GHz", "MHz", "kHz", "Hz", "mHz"},
        {"dB", "mdB", "", "", ""},
        {"", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            EXPECT_EQ(mark[row][column], units[row][column]);
        }
    }
    for (int integerDigits = 1; integerDigits <= 3; ++integerDigits) {
        for (int digits = 1; digits <= 8; ++digits) {
            SCOPED_TRACE(std::to_string(integerDigits) + "," + std::to_string(digits));
            CString expected;
            // A total below the integer digits leaves no valid precision, so that entry stays
            // empty: 2 digits in all cannot hold 3 before the point.
            if (digits >= integerDigits) {
                // The doubled percent signs survive this Format call as single ones. One integer
                // digit and 4 digits in all give "%1.3f %s", that is a width of 1, 3 decimals and
                // the unit.
                expected.Format("%%%d.%df %%s", integerDigits, digits - integerDigits);
            }
            EXPECT_EQ(strFormat[integerDigits - 1][digits - 1], expected);
        }
    }
}

TEST(TextTables, FormatterTablesFormatAValueWithItsUnit) {
    CString text;
    // %s in a variable argument list takes a character pointer, so the unit is passed through
    // GetString and not as a CString object.
    text.Format(strFormat[0][3], 4.2, mark[3][1].GetString());
    EXPECT_EQ(text, "4.200 ms");
    // The entry is "%2.1f %s"; -12.5 goes beyond the width of 2, which is a minimum and cuts
    // nothing off.
    text.Format(strFormat[1][2], -12.5, mark[2][1].GetString());
    EXPECT_EQ(text, "-12.5 v");
    text.Format(strFormat[2][4], 250.0, mark[4][3].GetString());
    EXPECT_EQ(text, "250.00 Hz");
}

TEST(TextTables, ModelNamesAreOurOwnAndDistinct) {
    std::set<std::string> names;
    for (const CString& name : g_Machinetype) {
        EXPECT_EQ(name.Left(6), "Roroz-");
        names.insert(name.str());
    }
    // The set merges equal names, so its size matches the array only if no name occurs twice.
    EXPECT_EQ(names.size(), std::size(g_Machinetype));
    EXPECT_EQ(g_Machinetype[0], "Roroz-102");
    EXPECT_EQ(g_Machinetype[12], "Roroz-900");
}

TEST(TextTables, LanguageTextPicksTheRowAndReadsEnglishOutsideIt) {
    struct Case {
        unsigned int language;
        const char* expected;
    };
    // 7 and the largest unsigned value fall back to row 0, as Language() does.
    const Case cases[] = {
        {0, "Continue to close this window?"},
        {1, "关闭当前窗口？"},
        {7, "Continue to close this window?"},
        {0xFFFFFFFFu, "Continue to close this window?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageScope scope(c.language);
        EXPECT_STREQ(LanguageText(szCloseWindow), c.expected);
    }
}

TEST(TextTables, MachineTypeNameIsEmptyOutsideTheModelList) {
    struct Case {
        int index;
        const char* expected;
    };
    // 0 to 12 are the valid indices, so -1 and 13 are the nearest wrong ones. The smallest int is
    // written as a difference because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {0, "Roroz-102"}, {12, "Roroz-900"},     {-1, ""},
        {13, ""},         {-2147483647 - 1, ""}, {2147483647, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(MachineTypeName(c.index), c.expected);
    }
}

TEST(TextTables, ChoiceTextReadsTheCurrentLanguageInsideTheTable) {
    struct Case {
        unsigned int language;
        int row;
        int choice;
        const char* expected;
    };
    // The row counts within one language: row 17 with Chinese reads table row 18 + 17 = 35, the
    // last one, and row 18 would be 36, past the end. A language value of 7 reads the English
    // half.
    const Case cases[] = {
        {0, 1, 1, "VIDEO"}, {1, 1, 1, "视频"}, {7, 1, 1, "VIDEO"},
        {1, 17, 1, "CH2"},  {1, 0, 5, ""}, // past the row's choices: the table's empty entry
        {0, -1, 0, ""},                    // row before the table
        {1, 18, 0, ""},                    // row past the rows of one language
        {0, 0, -1, ""},                    // choice before the row
        {1, 0, 6, ""},                     // choice past the row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + ":" + std::to_string(c.row) + "," +
                     std::to_string(c.choice));
        LanguageScope scope(c.language);
        EXPECT_EQ(ChoiceText(strTgParam, 18, c.row, c.choice), c.expected);
    }
}

TEST(TextTables, ChoiceTextIsEmptyForAWrongRowsPerLanguage) {
    LanguageScope scope(1);
    EXPECT_EQ(ChoiceText(strHzParam, 0, 0, 0), "");
    EXPECT_EQ(ChoiceText(strHzParam, -2, 0, 0), "");
    EXPECT_EQ(ChoiceText(strHzParam, 3, 2, 0), ""); // Chinese row 3 + 2 lies past the table
    // The matching value for this table: row 2 + 1 = 3, the last of its four rows.
    EXPECT_EQ(ChoiceText(strHzParam, 2, 1, 30), "40.0s");
}

TEST(TextTables, ChineseTextsRoundTripThroughGbk) {
    for (const auto& [label, text] : AllChineseStrings()) {
        SCOPED_TRACE(label + ": " + text);
        ExpectGbkRoundTrip(text);
    }
}

TEST(TextTables, ChineseMessageRowsFitTheirWidthInGbk) {
    for (const CharTable& table : AllCharTables()) {
        SCOPED_TRACE(table.name);
        ExpectGbkRoundTrip(table.chinese);
        const auto gbk = Utf8ToGbk(table.chinese);
        // ExpectGbkRoundTrip cannot hand back its result, and its failure does not stop this test,
        // so the value is checked before it is dereferenced.
        ASSERT_TRUE(gbk.has_value());
        // Strictly less, because the terminator needs a byte of the width as well.
        EXPECT_LT(gbk->size(), table.width);
        // A common Chinese character takes 3 bytes in UTF-8 and 2 in GBK, so the GBK text is
        // shorter as soon as the row holds one such character.
        EXPECT_LT(gbk->size(), std::strlen(table.chinese));
    }
}
