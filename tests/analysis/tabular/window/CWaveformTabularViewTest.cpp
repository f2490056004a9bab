// The tabular data window in its frame: the grid a new window shows, the pages of a
// record and of the spectrum, each window's own page size, the .dat file through the
// window, the exports and the printed pages.
#include "analysis/tabular/CWaveformTabularView.h"
#include "analysis/tabular/TabularExport.h"
#include "analysis/tabular/TabularGridLayout.h"
#include "analysis/tabular/TabularKind.h"
#include "framework/buttons/CIconButton.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CWindowService.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"
#include "tests/analysis/frame/PrintedGlyphs.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;
using Bytes = std::vector<unsigned char>;

constexpr int kSamples = 6401;      // three pages: 3200, 3200 and 1
constexpr int kLongSamples = 40000; // thirteen pages, the last with 1600 rows

// CH1: a saw of 50 counts around the zero level 10; CH2: a sine of 100 counts.
std::vector<unsigned char> Saw(int n) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i % 50 - 15);
    }
    return samples;
}

std::vector<unsigned char> Sine(int n) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        samples[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(static_cast<signed char>(100 * std::sin(i * 0.0625)));
    }
    return samples;
}

class CWaveformTabularViewTest : public CAnalysisWindowTest {
protected:
    CWaveformTabularViewTest() : m_channels(Saw(kSamples), Sine(kSamples)) {
        std::lock_guard lock(g_csLock);
        g_wfmParam.fTrigTimeBase = 1000000.0f; // 1 ms per division
        g_wfmParam.nTrigTimePos = 20;          // half a division right
        g_wfmParam.llVoltDiv[0] = 1000000;     // 1 V
        g_wfmParam.llVoltDiv[1] = 2000000;     // 2 V
        g_wfmParam.sZeroLevel[0] = 10;
        g_wfmParam.sZeroLevel[1] = 0;
        g_wfmParam.nFFTSource = 1;
        g_wfmParam.nFFTWindow = 0;
        g_wfmParam.nFFTdBCenter = 0;
        g_wfmParam.fFFTHzDiv = 5000000.0f; // 5 Hz per division
        WaveDots = 100;
    }

    static CWaveformTabularView& Tabular(QWidget& window) {
        return dynamic_cast<CWaveformTabularView&>(AnalysisViewOf(window));
    }
    std::unique_ptr<QWidget> NewWindow() {
        std::unique_ptr<QWidget> window = Open(kTabularKind);
        EXPECT_NE(window, nullptr);
        window->show();
        return window;
    }
    static void NewRecord(CWaveformTabularView& view) {
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_TABULAR_NEWDATA));
        PumpEvents();
    }
    // The pair of sample i of channel ch of the record the test starts with (or of its
    // longer form, Saw and Sine of kLongSamples).
    static TabularPair Expected(int ch, int i) {
        static const std::vector<unsigned char> saw = Saw(kLongSamples);
        static const std::vector<unsigned char> sine = Sine(kLongSamples);
        const auto& samples = ch == 0 ? saw : sine;
        const float t = 1000000.0f;
        const float x = -16 * t / 2 + 20.0f * t / 40 + static_cast<float>(i) * (t / 100);
        const int zero = ch == 0 ? 10 : 0;
        const float volts = ch == 0 ? 1000000.0f : 2000000.0f;
        const auto s = static_cast<signed char>(samples[static_cast<std::size_t>(i)]);
        return {x, static_cast<float>(s - zero) * volts / 25};
    }
    // Line `line` (0-based) of the grid shown.
    static std::vector<std::string> Line(const CWaveformTabularView& view, int line) {
        const CFlexGrid& grid = view.FlexGrid();
        std::vector<std::string> texts;
        for (int col = 0; col < 3; ++col) {
            texts.push_back(grid.GetTextMatrix(line + 2, col).str());
        }
        return texts;
    }
    static std::vector<std::string> Listed(const char* number, const TabularPair& pair,
                                           bool spectrum = false) {
        const TabularCells texts = TabularPairTexts(pair, spectrum);
        return {number, texts.x.str(), texts.y.str()};
    }
    // The index of each pair that differs from the pair of the same sample of channel ch.
    static std::vector<int> WrongPairs(std::span<const TabularPair> pairs, int ch) {
        std::vector<int> wrong;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const TabularPair expected = Expected(ch, static_cast<int>(i));
            if (pairs[i].x != expected.x || pairs[i].y != expected.y) {
                wrong.push_back(static_cast<int>(i));
            }
        }
        return wrong;
    }
    std::string Export(QWidget& window, const char* name) {
        m_dialogs.QueueFile(Path(name).c_str());
        EXPECT_TRUE(Tabular(window).OnCommand(ID_FILE_EXPORT));
        const Bytes bytes = FileContents(Path(name));
        return {bytes.begin(), bytes.end()};
    }

    CTestChannels m_channels;
};

bool SamePair(const TabularPair& a, const TabularPair& b) {
    return a.x == b.x && a.y == b.y;
}

TEST_F(CWaveformTabularViewTest, ANewWindowShowsTitlesAndNumberedRows) {
    const std::unique_ptr<QWidget> window = NewWindow();
    const CWaveformTabularView& view = Tabular(*window);
    const CFlexGrid& grid = view.FlexGrid();
    EXPECT_EQ(grid.GetRows(), 3202);
    EXPECT_EQ(grid.GetCols(), 3);
    EXPECT_EQ(grid.GetFixedRows(), 2);
    EXPECT_EQ(grid.GetFixedCols(), 1);
    EXPECT_EQ(grid.GetTextMatrix(0, 1), szAppName);
    EXPECT_EQ(grid.Model().ColumnSpan(0, 1), 2);
    EXPECT_EQ(grid.Model().Cell(0, 1).fontSize, 15.0f);
    EXPECT_EQ(Line(view, -1), (std::vector<std::string>{"NO.", "Time", "Voltage"}));
    EXPECT_TRUE(grid.Model().Cell(1, 2).bold);
    EXPECT_EQ(Line(view, 0), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(Line(view, 3199), (std::vector<std::string>{"3200", "", ""}));
    EXPECT_EQ(grid.Model().Cell(5, 0).alignment, CGridModel::kLeftCenter);
    EXPECT_EQ(grid.GetRowHeight(100), 300);
    EXPECT_EQ(grid.GetColWidth(1), 2880);
    EXPECT_EQ(grid.GetColWidth(2), 2880);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Data_")));
    EXPECT_EQ(view.SampleCount(), kSamples);
    EXPECT_EQ(view.BufferCapacity(), kSamples);
}

TEST_F(CWaveformTabularViewTest, ARecordFillsOnlyThePageShownAndPagingListsTheWindowsOwnRecord) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    CChildFrame& frame = FrameOf(*window);
    NewRecord(view);
    EXPECT_EQ(frame.m_nPageCount, 3);
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_EQ(frame.m_pPageCountText->text(), QStringLiteral("/3"));
    EXPECT_EQ(Line(view, 0), Listed("1", Expected(0, 0)));
    EXPECT_EQ(Line(view, 3199), Listed("3200", Expected(0, 3199)));
    EXPECT_TRUE(SamePair(view.Pairs()[3199], Expected(0, 3199)));
    EXPECT_TRUE(SamePair(view.Pairs()[3200], {}));
    // The sample at the zero level shows 0 V.
    EXPECT_EQ(Line(view, 25)[2], TabularPairTexts({0, 0}, false).y.str());

    // The shared buffer moves on; the stopped window pages through its own record.
    std::fill(m_channels.m_ch1.begin(), m_channels.m_ch1.end(), 0x7F);
    frame.OnPageNext();
    EXPECT_EQ(view.GetCurPage(), 2);
    EXPECT_EQ(Line(view, 0), Listed("3201", Expected(0, 3200)));
    EXPECT_EQ(Line(view, 3199), Listed("6400", Expected(0, 6399)));
    frame.OnPageNext();
    EXPECT_EQ(Line(view, 0), Listed("6401", Expected(0, 6400)));
    EXPECT_EQ(Line(view, 1), (std::vector<std::string>{"6402", "", ""}));
    EXPECT_FALSE(frame.m_pNextButton->isEnabled());
    // Letters, or a number below the first page, go to page 1.
    frame.m_pPageEdit->setText(QStringLiteral("x"));
    frame.OnPageGoto();
    EXPECT_EQ(view.GetCurPage(), 1);
    EXPECT_EQ(frame.m_pPageEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(Line(view, 0), Listed("1", Expected(0, 0)));
    frame.OnPageNext();
    frame.m_pPageEdit->setText(QStringLiteral("0"));
    frame.OnPageGoto();
    EXPECT_EQ(view.GetCurPage(), 1);
    EXPECT_EQ(Line(view, 0), Listed("1", Expected(0, 0)));
}

TEST_F(CWaveformTabularViewTest, ADisconnectLeavesAStoppedTableThatPagesFromItsRecord) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    CChildFrame& frame = FrameOf(*window);
    frame.OnRun();
    ASSERT_TRUE(view.IsLive());
    ASSERT_EQ(frame.m_bTableLive, 1);
    NewRecord(view);
    view.StopLive(); // as the main frame's disconnect does
    EXPECT_FALSE(view.IsLive());
    EXPECT_EQ(frame.m_bTableLive, 0);
    EXPECT_FALSE(frame.m_pCh1Button->isEnabled());
    EXPECT_EQ(g_updateNum, 0);
    frame.OnPageNext();
    EXPECT_EQ(Line(view, 0), Listed("3201", Expected(0, 3200)));
}

TEST_F(CWaveformTabularViewTest, TheRecordLengthFromTheLinkRepagesWhenTheRecordArrives) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    CChildFrame& frame = FrameOf(*window);
    NewRecord(view);
    frame.OnPageNext();
    ASSERT_EQ(view.GetCurPage(), 2);
    view.SetRecordLength(3201); // as the receive thread does, under the lock
    EXPECT_EQ(view.SampleCount(), 3201);
    EXPECT_EQ(frame.m_nPageCount, 3); // nothing on the frame from that thread
    NewRecord(view);
    EXPECT_EQ(frame.m_nPageCount, 2);
    EXPECT_EQ(view.GetCurPage(), 1);
    view.SetRecordLength(3200);
    NewRecord(view);
    EXPECT_EQ(frame.m_nPageCount, 1);
    EXPECT_FALSE(frame.m_pNextButton->isEnabled());
    EXPECT_FALSE(frame.m_pPrevButton->isEnabled());
}

TEST_F(CWaveformTabularViewTest, TheSpectrumListsItsLinesOnOnePageWithItsOwnTitles) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    CChildFrame& frame = FrameOf(*window);
    frame.EnableSourceButtons(true);
    frame.OnSourceFft();
    EXPECT_EQ(view.GetSource(), 2);
    EXPECT_EQ(view.RowsPerPage(), 1024);
    NewRecord(view);
    const CFlexGrid& grid = view.FlexGrid();
    EXPECT_EQ(grid.GetRows(), 1026);
    EXPECT_EQ(Line(view, -1), (std::vector<std::string>{"NO.", "Frequency", "Power"}));
    EXPECT_EQ(Line(view, 1023)[0], "1024");
    EXPECT_FLOAT_EQ(view.Pairs()[1023].x, 1023 * 10 * 5000000.0f / 1024);
    EXPECT_EQ(Line(view, 1023), Listed("1024", view.Pairs()[1023], true));
    for (int k = 0; k < 1024; ++k) {
        ASSERT_GE(view.Pairs()[static_cast<std::size_t>(k)].y, -40.0f);
    }
    // The sine's line (bin 2048 / 100.5) stands out far above the floor.
    float peak = -40.0f;
    for (std::size_t k = 15; k < 26; ++k) {
        peak = std::max(peak, view.Pairs()[k].y);
    }
    EXPECT_GT(peak, 0.0f);
    // A new record length keeps the one page and its titles.
    view.SetRecordLength(40000);
    NewRecord(view);
    EXPECT_EQ(grid.GetRows(), 1026);
    EXPECT_EQ(grid.GetTextMatrix(1, 1), "Frequency");
    EXPECT_FALSE(frame.m_pPageEdit->isEnabled());
    // Back to CH2: pages of 3200 for the new length.
    frame.OnSourceCh2();
    NewRecord(view);
    EXPECT_EQ(grid.GetRows(), 3202);
    EXPECT_EQ(frame.m_nPageCount, 13);
    EXPECT_EQ(Line(view, 0), Listed("1", Expected(1, 0)));
}

TEST_F(CWaveformTabularViewTest, EachWindowPagesWithItsOwnPageSize) {
    const std::unique_ptr<QWidget> list = NewWindow();
    const std::unique_ptr<QWidget> spectrum = NewWindow();
    FrameOf(*spectrum).EnableSourceButtons(true);
    FrameOf(*spectrum).OnSourceFft();
    ASSERT_EQ(g_AcquireItemNum, 1024); // the shared value the other window set
    CWaveformTabularView& view = Tabular(*list);
    NewRecord(view);
    FrameOf(*list).OnPageNext();
    EXPECT_EQ(view.FlexGrid().GetRows(), 3202);
    EXPECT_EQ(Line(view, 0), Listed("3201", Expected(0, 3200)));
    EXPECT_EQ(Line(view, 3199)[0], "6400");
    EXPECT_EQ(Tabular(*spectrum).FlexGrid().GetRows(), 1026);
}

TEST_F(CWaveformTabularViewTest, AFileOpensAgainAsItWasSavedAndPagesThroughItsPairs) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    NewRecord(view);
    FrameOf(*window).OnPageNext();
    const Bytes first = SaveAs(*window, "first.dat");
    ASSERT_GT(first.size(), 26u + 16 + 16 + 8 + 6400u * 8);

    const std::unique_ptr<QWidget> opened = Open(kTabularKind, Path("first.dat").c_str());
    ASSERT_NE(opened, nullptr);
    CWaveformTabularView& loaded = Tabular(*opened);
    CChildFrame& frame = FrameOf(*opened);
    EXPECT_EQ(opened->windowTitle().toStdString(), Path("first.dat"));
    EXPECT_EQ(loaded.GetCurPage(), 2);
    EXPECT_EQ(frame.m_nCurPage, 2);
    EXPECT_EQ(frame.m_nPageCount, 3);
    EXPECT_EQ(frame.m_pPageEdit->text(), QStringLiteral("2"));
    EXPECT_EQ(frame.m_pPageCountText->text(), QStringLiteral("/3"));
    EXPECT_TRUE(frame.m_pCh1Button->isChecked());
    EXPECT_FALSE(frame.m_pCh1Button->isEnabled());
    EXPECT_FALSE(frame.m_pFftButton->isEnabled());
    EXPECT_EQ(Line(loaded, 0), Listed("3201", Expected(0, 3200)));
    EXPECT_EQ(SaveAs(*opened, "second.dat").size(), first.size());
    // From the source on the bytes are the same (the frame rectangle is the new window's).
    const Bytes second = FileContents(Path("second.dat"));
    EXPECT_TRUE(std::equal(first.begin() + 42, first.end(), second.begin() + 42));
    // Paging the loaded window lists the file's pairs, whatever the shared buffers hold.
    std::fill(m_channels.m_ch1.begin(), m_channels.m_ch1.end(), 0x7F);
    frame.OnPagePrev();
    EXPECT_EQ(Line(loaded, 0), Listed("1", Expected(0, 0)));
    // Page 3, never shown before the save, lists its sample too.
    frame.OnPageNext();
    frame.OnPageNext();
    EXPECT_EQ(Line(loaded, 0), Listed("6401", Expected(0, 6400)));
}

// The last count pairs of a saved file.
std::vector<TabularPair> FilePairs(const Bytes& file, std::size_t count) {
    std::vector<TabularPair> pairs(count);
    if (file.size() >= count * 8) {
        std::memcpy(pairs.data(), file.data() + (file.size() - count * 8), count * 8);
    }
    return pairs;
}

TEST_F(CWaveformTabularViewTest, ASaveHoldsEveryPageOfTheRecordAlsoPagesNeverShown) {
    const CTestChannels channels(Saw(kLongSamples), Sine(kLongSamples));
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    CChildFrame& frame = FrameOf(*window);
    NewRecord(view);
    ASSERT_EQ(frame.m_nPageCount, 13);
    for (const char* page : {"2", "4", "5", "7", "10"}) {
        frame.m_pPageEdit->setText(QString::fromUtf8(page));
        frame.OnPageGoto();
    }
    ASSERT_EQ(view.GetCurPage(), 10);
    ASSERT_TRUE(SamePair(view.Pairs()[2 * 3200], {})); // page 3 was never computed
    const std::string exported = Export(*window, "before.csv");

    const Bytes saved = SaveAs(*window, "long.dat");
    EXPECT_TRUE(WrongPairs(FilePairs(saved, kLongSamples), 0).empty());
    // The window lists, exports and saves as before.
    EXPECT_TRUE(SamePair(view.Pairs()[2 * 3200], {}));
    EXPECT_EQ(Line(view, 0), Listed("28801", Expected(0, 28800)));
    EXPECT_EQ(Export(*window, "after.csv"), exported);
    EXPECT_EQ(SaveAs(*window, "long2.dat"), saved);

    const std::unique_ptr<QWidget> opened = Open(kTabularKind, Path("long.dat").c_str());
    ASSERT_NE(opened, nullptr);
    CWaveformTabularView& loaded = Tabular(*opened);
    ASSERT_EQ(loaded.Pairs().size(), static_cast<std::size_t>(kLongSamples));
    EXPECT_TRUE(WrongPairs(loaded.Pairs(), 0).empty());
    EXPECT_EQ(loaded.GetCurPage(), 10);
    EXPECT_EQ(Line(loaded, 0), Line(view, 0));
    // Saved again, the file gives the same bytes from the source on (the frame rectangle
    // is the new window's).
    const Bytes again = SaveAs(*opened, "again.dat");
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_TRUE(std::equal(saved.begin() + 42, saved.end(), again.begin() + 42));
    // Page 3, never shown before the save, lists its samples.
    FrameOf(*opened).m_pPageEdit->setText(QStringLiteral("3"));
    FrameOf(*opened).OnPageGoto();
    EXPECT_EQ(Line(loaded, 0), Listed("6401", Expected(0, 6400)));
    EXPECT_EQ(Line(loaded, 3199), Listed("9600", Expected(0, 9599)));
}

TEST_F(CWaveformTabularViewTest, AFileSavedWithEveryPageShownHoldsThePairsTheWindowComputed) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    FrameOf(*window).EnableSourceButtons(true);
    FrameOf(*window).OnSourceCh2();
    NewRecord(view);
    FrameOf(*window).OnPageNext();
    FrameOf(*window).OnPageNext();
    const std::vector<TabularPair> shown(view.Pairs().begin(), view.Pairs().end());
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kSamples));
    ASSERT_TRUE(WrongPairs(shown, 1).empty());
    const Bytes saved = SaveAs(*window, "all.dat");
    const std::vector<TabularPair> stored = FilePairs(saved, kSamples);
    EXPECT_EQ(std::memcmp(stored.data(), shown.data(), shown.size() * 8), 0);

    // The spectrum list writes its 1024 lines and, for the rest of the record, the zero
    // pairs it holds.
    const std::unique_ptr<QWidget> spectrum = NewWindow();
    CWaveformTabularView& list = Tabular(*spectrum);
    FrameOf(*spectrum).EnableSourceButtons(true);
    FrameOf(*spectrum).OnSourceFft();
    NewRecord(list);
    const std::vector<TabularPair> lines = FilePairs(SaveAs(*spectrum, "lines.dat"), kSamples);
    ASSERT_EQ(list.Pairs().size(), 1024u);
    EXPECT_EQ(std::memcmp(lines.data(), list.Pairs().data(), 1024 * 8), 0);
    EXPECT_TRUE(std::all_of(lines.begin() + 1024, lines.end(),
                            [](const TabularPair& pair) { return SamePair(pair, {}); }));
}

TEST_F(CWaveformTabularViewTest, ASpectrumFileShowsItsOwnTitlesAndRows) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    FrameOf(*window).EnableSourceButtons(true);
    FrameOf(*window).OnSourceFft();
    NewRecord(view);
    const Bytes first = SaveAs(*window, "spectrum.dat");

    const std::unique_ptr<QWidget> opened = Open(kTabularKind, Path("spectrum.dat").c_str());
    ASSERT_NE(opened, nullptr);
    CWaveformTabularView& loaded = Tabular(*opened);
    EXPECT_EQ(loaded.RowsPerPage(), 1024);
    EXPECT_EQ(loaded.FlexGrid().GetRows(), 1026);
    EXPECT_EQ(Line(loaded, -1), (std::vector<std::string>{"NO.", "Frequency", "Power"}));
    EXPECT_EQ(Line(loaded, 1023), Line(view, 1023));
    EXPECT_TRUE(FrameOf(*opened).m_pFftButton->isChecked());
    EXPECT_FALSE(FrameOf(*opened).m_pPageEdit->isEnabled());
    const Bytes again = SaveAs(*opened, "again.dat");
    ASSERT_EQ(again.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin() + 42, first.end(), again.begin() + 42));
}

TEST_F(CWaveformTabularViewTest, HostileFilesOpenNoWindowAndChangeNoWindow) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    NewRecord(view);
    const Bytes good = SaveAs(*window, "good.dat");
    const Bytes shownBefore = SaveAs(*window, "before.dat");
    const auto refused = [&](const Bytes& bytes) {
        m_dialogs.Clear();
        WriteFileContents(Path("bad.dat"), bytes);
        const int views = m_views.GetViewCount();
        const bool none = Open(kTabularKind, Path("bad.dat").c_str()) == nullptr;
        const bool unchanged = !view.LoadFromFile(Path("bad.dat").c_str());
        return none && unchanged && m_dialogs.Texts().size() == 2 &&
               m_views.GetViewCount() == views;
    };
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{5}, std::size_t{30}, std::size_t{58}, std::size_t{59},
          good.size() / 2, good.size() - 1}) {
        EXPECT_TRUE(
            refused(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
    }
    EXPECT_TRUE(refused([&] {
        Bytes longer = good;
        longer.push_back(0);
        return longer;
    }()));
    const std::size_t sourceAt = 26 + 16;
    const std::size_t countAt = good.size() - 8 - static_cast<std::size_t>(kSamples) * 8;
    struct Patch {
        std::size_t at;
        Bytes bytes;
    };
    for (const Patch& patch : {
             Patch{sourceAt, {3, 0, 0, 0}},                // source
             Patch{sourceAt + 4, {0x00, 0x04, 0, 0}},      // 1024 rows with 3200 texts
             Patch{sourceAt + 4, {0x10, 0, 0, 0}},         // rows per page 16
             Patch{sourceAt + 8, {0, 0, 0, 0}},            // no pages
             Patch{sourceAt + 12, {4, 0, 0, 0}},           // page 4 of 3
             Patch{countAt, {0xFF, 0xFF, 0xFF, 0x7F}},     // count above the capacity
             Patch{countAt + 4, {0x00, 0x00, 0x20, 0x00}}, // capacity beyond the reservation
             Patch{0, {'X'}},                              // another class
         }) {
        Bytes bad = good;
        std::copy(patch.bytes.begin(), patch.bytes.end(),
                  bad.begin() + static_cast<std::ptrdiff_t>(patch.at));
        EXPECT_TRUE(refused(bad)) << patch.at;
    }
    std::mt19937 random(17);
    for (int round = 0; round < 100; ++round) {
        Bytes bad = good;
        // Damage inside the header and the first texts, where values are checked.
        const std::size_t at = random() % 400;
        bad[at] = static_cast<unsigned char>(random());
        WriteFileContents(Path("random.dat"), bad);
        Open(kTabularKind, Path("random.dat").c_str());
    }
    m_dialogs.Clear();
    EXPECT_EQ(SaveAs(*window, "after.dat"), shownBefore);
}

TEST_F(CWaveformTabularViewTest, ExportsWriteThePageShownAndReportFailure) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    NewRecord(view);
    FrameOf(*window).OnPageNext();
    FrameOf(*window).OnPageNext();

    const std::string text = Export(*window, "page.txt");
    EXPECT_EQ(text.substr(0, 21), "NO.\tTime\t\tVoltage\r\n64");
    const TabularCells last = TabularPairTexts(Expected(0, 6400), false);
    EXPECT_NE(text.find("6401\t" + last.x.str() + "\t" + last.y.str() + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n9600\t\t\r\n"), std::string::npos); // every row of the page
    EXPECT_EQ(text.size() - text.rfind("9600"), 8u);

    FrameOf(*window).OnPagePrev();
    const std::string csv = Export(*window, "page.csv");
    const std::size_t header = csv.find("\r\n");
    // Units and divisors follow the texts of the page's first row.
    const TabularCells first = TabularPairTexts(Expected(0, 3200), false);
    double xDivisor = 0;
    double yDivisor = 0;
    const std::string xUnit = ExportUnit(first.x, kTabularTimeUnit, xDivisor).str();
    const std::string yUnit = ExportUnit(first.y, kTabularVoltageUnit, yDivisor).str();
    EXPECT_EQ(xUnit, "ms");
    EXPECT_EQ(csv.substr(0, header), "Time (" + xUnit + "),Voltage (" + yUnit + ")");
    // The page's 3200 pairs, parsed back into the same numbers.
    std::size_t at = header + 2;
    for (int i = 3200; i < 6400; ++i) {
        const std::size_t end = csv.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << i;
        const std::string line = csv.substr(at, end - at);
        char* comma = nullptr;
        const double x = std::strtod(line.c_str(), &comma);
        const double y = std::strtod(comma + 1, nullptr);
        EXPECT_NEAR(x, Expected(0, i).x / xDivisor, 1e-6) << i;
        EXPECT_NEAR(y, Expected(0, i).y / yDivisor, 1e-6) << i;
        at = end + 2;
    }
    EXPECT_EQ(at, csv.size());

    m_dialogs.Clear();
    m_dialogs.QueueFile((Path("missing") + "/page.csv").c_str());
    EXPECT_TRUE(view.OnCommand(ID_FILE_EXPORT));
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Export the file fail!"});
    // ".CSV" is no CSV ending: nothing is written, and the user is told.
    m_dialogs.Clear();
    EXPECT_TRUE(Export(*window, "page.CSV").empty());
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Nothing was exported: the file name "
                                                      "must end in .txt or .csv."});
}

class CTabularPrintTest : public CWaveformTabularViewTest {
protected:
    // Prints page `page` of view into an A4 page at 300 dpi; the page's last page number.
    int PrintPage(CWaveformTabularView& view, int page) {
        const CDeviceCaps caps{2480, 3508, 300, 300, 2480, 3508, 0, 0};
        m_page = QImage(caps.horzRes, caps.vertRes, QImage::Format_RGB32);
        m_page.fill(Qt::white);
        QPainter painter(&m_page);
        CDC dc(painter, caps, true);
        CPrintInfo info;
        view.Printer().OnBeginPrinting(&dc, &info);
        info.m_nCurPage = page;
        view.Printer().OnPrint(&dc, &info);
        view.Printer().OnEndPrinting(&dc, &info);
        return info.GetMaxPage();
    }
    QImage m_page;
};

TEST_F(CTabularPrintTest, PagesOfFortyLinesWithRealPairsOnPagesNeverShown) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    NewRecord(view);
    const std::vector<std::string> shown = Line(view, 0);
    ASSERT_TRUE(SamePair(view.Pairs()[6400], {}));
    EXPECT_EQ(PrintPage(view, 161), 161); // ceil(6401 / 40)
    EXPECT_TRUE(SamePair(view.Pairs()[6400], Expected(0, 6400)));
    EXPECT_TRUE(SamePair(view.Pairs()[4000], {})); // only the printed page is computed
    EXPECT_EQ(PrintPage(view, 100), 161);
    EXPECT_TRUE(SamePair(view.Pairs()[3960], Expected(0, 3960)));
    EXPECT_TRUE(SamePair(view.Pairs()[3999], Expected(0, 3999)));
    EXPECT_EQ(g_bPrintProcess, 0);
    // The grid shown stays as it was.
    EXPECT_EQ(view.FlexGrid().GetRows(), 3202);
    EXPECT_EQ(Line(view, 0), shown);
}

// A record formats the rows in sight; the others take the newest record's texts when they
// are scrolled to, exported, saved or printed, also where an older record's texts were
// shown before.
TEST_F(CTabularPrintTest, RowsOutOfSightShowTheNewestRecordWhenScrolledToExportedSavedOrPrinted) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    CFlexGrid& grid = view.FlexGrid();
    NewRecord(view);
    grid.SetTopRow(3000);
    PumpEvents();
    grid.grab(); // the rows around line 2999 are drawn from the first record
    EXPECT_EQ(Line(view, 2999), Listed("3000", Expected(0, 2999)));

    // The next record holds 35 counts everywhere: 1 V above the zero level of 10.
    std::fill(m_channels.m_ch1.begin(), m_channels.m_ch1.end(), 35);
    NewRecord(view);
    auto newest = [](int i) { return TabularPair{Expected(0, i).x, 1000000.0f}; };
    grid.grab();
    EXPECT_EQ(Line(view, 2999), Listed("3000", newest(2999)));
    grid.SetTopRow(2);
    PumpEvents();
    grid.grab();
    EXPECT_EQ(Line(view, 0), Listed("1", newest(0)));
    EXPECT_EQ(Line(view, 1500), Listed("1501", newest(1500)));

    const std::string text = Export(*window, "newest.txt");
    const TabularCells line3100 = TabularPairTexts(newest(3100), false);
    EXPECT_NE(text.find("\r\n3101\t" + line3100.x.str() + "\t" + line3100.y.str() + "\r\n"),
              std::string::npos);
    const Bytes saved = SaveAs(*window, "newest.dat");
    const TabularCells line3199 = TabularPairTexts(newest(3199), false);
    std::string stored;
    for (const CString& cell : {line3199.x, line3199.y}) {
        stored += static_cast<char>(cell.GetLength());
        stored += cell.str();
    }
    EXPECT_NE(std::string(saved.begin(), saved.end()).find(stored), std::string::npos);

    PrintPage(view, 80); // lines 3161 to 3200
    EXPECT_TRUE(SamePair(view.Pairs()[3180], newest(3180)));
    EXPECT_EQ(Line(view, 3180), Listed("3181", newest(3180)));
}

TEST_F(CTabularPrintTest, ARecordOf100SamplesPrintsThreePagesAndTheSpectrumTwentySix) {
    waveDataLen = 100;
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    NewRecord(view);
    EXPECT_EQ(PrintPage(view, 3), 3);
    // The body of the last page: 20 lines and the two title rows, in black and white.
    QImage body(800, 600, QImage::Format_RGB32);
    body.fill(Qt::white);
    {
        QPainter painter(&body);
        CDC dc = CDC::ForImage(painter, body);
        CPrintInfo info;
        info.m_nCurPage = 3;
        view.DrawPrintPage(dc, info);
    }
    bool grey = false;
    for (int y = 0; y < body.height(); ++y) {
        for (int x = 0; x < body.width(); ++x) {
            const QColor c = body.pixelColor(x, y);
            grey = grey || (c != QColor(Qt::black) && c != QColor(Qt::white));
        }
    }
    EXPECT_FALSE(grey);
    // The outline around (64 + 192 + 192) pixels across and 22 rows of 20 pixels down.
    EXPECT_EQ(body.pixelColor(448, 100), QColor(Qt::black));
    EXPECT_EQ(body.pixelColor(100, 440), QColor(Qt::black));
    EXPECT_EQ(body.pixelColor(100, 445), QColor(Qt::white));
    EXPECT_EQ(body.pixelColor(455, 100), QColor(Qt::white));

    FrameOf(*window).EnableSourceButtons(true);
    FrameOf(*window).OnSourceFft();
    NewRecord(view);
    EXPECT_EQ(PrintPage(view, 26), 26); // the last with lines 1001 to 1024
}

// Printed in black and white, the Chinese page keeps every pixel of each glyph of its colour
// print black: the titles (时间 and 电压 for a channel, 频率 and 幅值 for the spectrum), the
// program's name and the listed lines.
TEST_F(CTabularPrintTest, TheBlackAndWhitePageKeepsEveryPixelOfEachChineseGlyph) {
    g_nLanguage = 1;
    const std::unique_ptr<QWidget> window = NewWindow();
    CWaveformTabularView& view = Tabular(*window);
    NewRecord(view);
    constexpr int kRow = 20;     // pixels
    constexpr int kNumbers = 64; // pixels, column 0
    constexpr int kColumn = 192; // pixels, columns 1 and 2
    const QSize size(kNumbers + 2 * kColumn + 20, 42 * kRow + 20);
    for (const bool spectrum : {false, true}) {
        SCOPED_TRACE(spectrum);
        if (spectrum) {
            FrameOf(*window).EnableSourceButtons(true);
            FrameOf(*window).OnSourceFft();
            NewRecord(view);
        }
        const TabularTitles titles = TabularTitlesOf(spectrum ? kTabularSpectrum : 0);
        ASSERT_EQ(titles.value, spectrum ? "幅值" : "电压");
        const QImage colour = PrintedBody(view, 1, size, false);
        const QImage mono = PrintedBody(view, 1, size, true);
        for (const int column : {0, 1}) {
            const std::vector<QPoint> title =
                GlyphPixels(colour, QRect(kNumbers + column * kColumn, kRow, kColumn, kRow));
            EXPECT_GT(title.size(), 40u) << column;
            EXPECT_EQ(NotBlack(mono, title).size(), 0u) << column;
        }
        const std::vector<QPoint> glyphs = GlyphPixels(colour, QRect(QPoint(0, 0), size));
        EXPECT_GT(glyphs.size(), 5000u);
        EXPECT_EQ(NotBlack(colour, glyphs).size(), 0u);
        EXPECT_EQ(NotBlack(mono, glyphs).size(), 0u);
    }
}

} // namespace
