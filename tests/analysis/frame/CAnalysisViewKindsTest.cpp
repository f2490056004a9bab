// Every analysis window kind in an MDI area, live: a window covered whole by another one
// or minimised only copies each record, computes nothing while it does not show, and
// shows the newest record once it comes into view; a save or the workspace record written
// meanwhile holds that newest record, not the one shown last. A record length that
// changes meanwhile spoils none of it: the window shows, saves, exports and prints the
// newest whole record it took, and the next record comes in whole at the new length.
#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticView.h"
#include "analysis/frame/CAnalysisView.h"
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "analysis/measurement/MeasurementKind.h"
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/CPowerSpectrumView.h"
#include "analysis/spectrum/PowerSpectrumKind.h"
#include "analysis/tabular/CWaveformTabularView.h"
#include "analysis/tabular/TabularKind.h"
#include "bus/BusMessages.h"
#include "bus/window/BusKind.h"
#include "bus/window/CAnalyseView.h"
#include "bus/window/CAnalyse_BusView.h"
#include "bus/window/CInputView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/qt/CWindowRegistry.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"
#include "tests/platform/qt/PdfPages.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kSamples = 3200;

// What a window shows of its last record, as text.
using ShownText = std::function<std::string(CAnalysisView&)>;

std::string MeasuredTexts(CAnalysisView& view) {
    std::string text;
    for (const CString& value : dynamic_cast<CWaveformMeasurementView&>(view).ValueTexts()) {
        text += std::string(value) + "|";
    }
    return text;
}

// The first 40 rows, the last rows of a record of 1600 and of 3200 samples, and the pages.
std::string ListedRows(CAnalysisView& view) {
    CFlexGrid& grid = dynamic_cast<CWaveformTabularView&>(view).FlexGrid();
    std::vector<long> lines(40);
    std::iota(lines.begin(), lines.end(), 0L);
    lines.insert(lines.end(), {1599L, 1600L, 3199L});
    std::string text;
    for (const long line : lines) {
        text += std::string(grid.GetTextMatrix(line + 2, 1)) + " " +
                std::string(grid.GetTextMatrix(line + 2, 2)) + "|";
    }
    return text + std::to_string(view.GetParentFrame().m_nPageCount) + " pages";
}

std::string SpectrumLines(CAnalysisView& view) {
    const SpectrumOrdinates& lines =
        dynamic_cast<CPowerSpectrumView&>(view).Panel().Computation().GetOrdinates();
    return {lines.begin(), lines.end()};
}

std::string ArithmeticOutput(CAnalysisView& view) {
    const CArithmeticDlg& dlg = dynamic_cast<CArithmeticView&>(view).Dialog();
    std::string text = std::to_string(dlg.Snapshot().m_dOutScale) + "|";
    for (const double value : dlg.Result().Output()) {
        text += std::to_string(value) + " ";
    }
    return text;
}

std::string LogicTraces(CAnalysisView& view) {
    const CBusAnalysis& analysis = dynamic_cast<CAnalyse_BusView&>(view).AnalyseView().Analysis();
    std::string text;
    for (int channel = 0; channel < 2; ++channel) {
        const std::span<const BYTE> trace = analysis.Trace(channel);
        text.append(trace.begin(), trace.end());
        text += "|";
    }
    return text;
}

// A bus window's cursors take in the whole record it holds (a new one analyses nothing
// until they are placed); the other kinds need nothing.
void AnalyseWholeRecord(CAnalysisView& view) {
    auto* bus = dynamic_cast<CAnalyse_BusView*>(&view);
    if (bus == nullptr) {
        return;
    }
    for (const auto& [message, text] :
         {std::pair{WM_BUS_SETCURSOR1, "0"}, std::pair{WM_BUS_SETCURSOR2, "1e12"}}) {
        CString value(text);
        CWindowRegistry::Instance().Send(bus->InputView().GetSafeHwnd(), message, 0,
                                         reinterpret_cast<std::intptr_t>(&value));
    }
    PumpEvents();
}

struct KindCase {
    const char* name;
    const AnalysisKind& kind;
    ShownText shown;
};

const KindCase kKinds[] = {
    {"measurement", kMeasurementKind, MeasuredTexts},
    {"tabular", kTabularKind, ListedRows},
    {"power spectrum", kPowerSpectrumKind, SpectrumLines},
    {"arithmetic", kArithmeticKind, ArithmeticOutput},
    {"bus", kBusKind, LogicTraces},
};

// CH1 a sine and CH2 a square, of the given heights (counts) and periods (samples).
std::vector<unsigned char> Sine(int height, int period, int count = kSamples) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(
            static_cast<signed char>(std::lround(height * std::sin(2 * M_PI * i / period))));
    }
    return samples;
}

std::vector<unsigned char> Square(int height, int period, int count = kSamples) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<std::size_t>(i)] = static_cast<unsigned char>(
            static_cast<signed char>(i % period < period / 2 ? height : -height));
    }
    return samples;
}

enum class Unseen { Covered, Minimised, InSight };

const char* NameOf(Unseen unseen) {
    switch (unseen) {
    case Unseen::Covered:
        return "covered";
    case Unseen::Minimised:
        return "minimised";
    case Unseen::InSight:
        break;
    }
    return "in sight";
}

class CAnalysisViewKindsTest : public CAnalysisWindowTest {
protected:
    CAnalysisViewKindsTest() {
        std::lock_guard lock(g_csLock);
        for (int ch = 0; ch < 2; ++ch) {
            g_wfmParam.llVoltDiv[ch] = 1'000'000;
            g_wfmParam.sZeroLevel[ch] = 0;
        }
        g_wfmParam.fTimeDiv = 1000;
        g_wfmParam.fTrigTimeBase = 1000;
        g_wfmParam.nTimeBaseIndex = 12;
        g_wfmParam.nFFTdBDiv = 10;
        g_wfmParam.fFFTHzDiv = 5e6F;
        g_wfmParam.strRunState = "Auto";
        WaveDots = kSamples / 16;
        m_area.resize(900, 700);
        m_area.show();
    }

    // The link's record becomes record A (0) or record B (1).
    void LinkHolds(int record) {
        std::lock_guard lock(g_csLock);
        m_channels.m_ch1 = record == 0 ? Sine(60, 256) : Sine(30, 800);
        m_channels.m_ch2 = record == 0 ? Square(40, 100) : Square(50, 640);
        ADBufferCH1 = m_channels.m_ch1.data();
        ADBufferCH2 = m_channels.m_ch2.data();
        g_DepthSize = kSamples;
        waveDataLen = kSamples;
    }

    // The store depth becomes len samples as the program changes it: the shell sizes the
    // live views for it, then the link announces it and its buffers hold record A of len
    // samples.
    void LengthChanges(int len) {
        m_views.SetViewsDataLength(len * 5 / 4, 0.8f);
        {
            std::lock_guard lock(g_csLock);
            m_channels.m_ch1 = Sine(60, 256, len);
            m_channels.m_ch2 = Square(40, 100, len);
            ADBufferCH1 = m_channels.m_ch1.data();
            ADBufferCH2 = m_channels.m_ch2.data();
            g_DepthSize = len;
            waveDataLen = len;
        }
        m_views.UpdateViewsValue(len);
    }

    // A live window of the kind in the area, shown, that took record A.
    QMdiSubWindow& LiveWindow(const AnalysisKind& kind) {
        QMdiSubWindow* frame = m_area.addSubWindow(Open(kind).release());
        frame->resize(800, 600);
        frame->show();
        AnalysisViewOf(*frame).OnInitialUpdate();
        AnalysisViewOf(*frame).StartUpdate();
        LinkHolds(0);
        Deliver(AnalysisViewOf(*frame));
        AnalyseWholeRecord(AnalysisViewOf(*frame));
        return *frame;
    }

    // Posts the kind's new-data message as the link does and runs the events.
    static void Deliver(CAnalysisView& view) {
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), view.GetKind().newDataMessage));
        PumpEvents();
    }

    // What a window of the kind that shows all along shows of the link's record.
    std::string ShownByAnOpenWindow(const KindCase& c) {
        const std::unique_ptr<QWidget> window = Open(c.kind);
        window->resize(800, 600);
        window->show();
        CAnalysisView& view = AnalysisViewOf(*window);
        view.OnInitialUpdate();
        view.StartUpdate();
        Deliver(view);
        AnalyseWholeRecord(view);
        const std::string shown = c.shown(view);
        view.StopUpdate();
        return shown;
    }

    // Save As under name with the kind's extension.
    Bytes SaveAs(QWidget& window, const std::string& name) {
        const std::string file = name + AnalysisViewOf(window).GetKind().extension;
        return CAnalysisWindowTest::SaveAs(window, file.c_str());
    }

    static Bytes Record(CAnalysisView& view) {
        CArchive ar;
        view.Store(ar);
        return ar.GetData();
    }

    // Keeps frame out of sight as unseen says (or in sight); the function returned brings
    // it back.
    std::function<void()> Hide(QMdiSubWindow& frame, Unseen unseen) {
        switch (unseen) {
        case Unseen::Covered: {
            QMdiSubWindow* cover = m_area.addSubWindow(new QWidget);
            cover->showMaximized();
            PumpEvents();
            return [cover] {
                cover->close();
                PumpEvents();
            };
        }
        case Unseen::Minimised:
            frame.showMinimized();
            PumpEvents();
            return [&frame] {
                frame.showNormal();
                PumpEvents();
            };
        case Unseen::InSight:
            break;
        }
        return [] {};
    }

    // What reads a window: the bytes it writes (none for coming into view and printing,
    // whose pages show what the window shows).
    using Reader = std::function<Bytes(QMdiSubWindow&, const std::string&)>;
    std::vector<std::pair<const char*, Reader>> Readers() {
        return {
            {"coming into view", [](QMdiSubWindow&, const std::string&) { return Bytes(); }},
            {"save",
             [this](QMdiSubWindow& frame, const std::string& name) { return SaveAs(frame, name); }},
            {"workspace record", [](QMdiSubWindow& frame,
                                    const std::string&) { return Record(AnalysisViewOf(frame)); }},
            {"export",
             [this](QMdiSubWindow& frame, const std::string& name) {
                 CAnalysisView& view = AnalysisViewOf(frame);
                 const std::string file = Path((name + ".txt").c_str());
                 m_dialogs.QueueFile(file.c_str());
                 const bool exports = &view.GetKind() == &kMeasurementKind ||
                                      &view.GetKind() == &kTabularKind ||
                                      &view.GetKind() == &kBusKind;
                 EXPECT_EQ(view.OnCommand(ResourceIds::ID_FILE_EXPORT), exports);
                 m_dialogs.Clear();
                 return FileContents(file);
             }},
            {"print",
             [this](QMdiSubWindow& frame, const std::string& name) {
                 const std::string pdf = Path((name + ".pdf").c_str());
                 m_dialogs.QueuePrint([pdf](QPrinter& printer) {
                     printer.setOutputFormat(QPrinter::PdfFormat);
                     printer.setOutputFileName(QString::fromStdString(pdf));
                 });
                 AnalysisViewOf(frame).OnCommand(ResourceIds::ID_FILE_PRINT);
                 EXPECT_FALSE(FileContents(pdf).empty());
                 return Bytes();
             }},
        };
    }

    CTestChannels m_channels{Bytes(kSamples), Bytes(kSamples)};
    QMdiArea m_area;
};

TEST_F(CAnalysisViewKindsTest, ACoveredWindowComputesNothingAndShowsTheNewestRecordWhenUncovered) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow& frame = LiveWindow(c.kind);
        CAnalysisView& view = AnalysisViewOf(frame);
        const std::string shownA = c.shown(view);
        LinkHolds(1);
        const std::string expectedB = ShownByAnOpenWindow(c);
        ASSERT_NE(expectedB, shownA);

        // A window maximised over it, of no kind that paints its whole area.
        QMdiSubWindow* cover = m_area.addSubWindow(new QWidget);
        cover->showMaximized();
        PumpEvents();
        LinkHolds(0);
        Deliver(view);
        LinkHolds(1);
        Deliver(view);
        EXPECT_EQ(c.shown(view), shownA);

        // Record A again in the shared buffers: the window shows the copy it took of B.
        LinkHolds(0);
        cover->close();
        PumpEvents();
        EXPECT_EQ(c.shown(view), expectedB);
        view.StopUpdate();
        delete &frame;
    }
}

TEST_F(CAnalysisViewKindsTest, AMinimisedWindowSavesTheRecordThatWaits) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow& frame = LiveWindow(c.kind);
        CAnalysisView& view = AnalysisViewOf(frame);
        frame.showMinimized();
        PumpEvents();
        const Bytes savedA = SaveAs(frame, "a");
        LinkHolds(1);
        Deliver(view);
        const Bytes saved = SaveAs(frame, "waiting");
        const Bytes workspaceRecord = Record(view);

        // Shown, it takes record B; minimised again, it saves what it shows.
        frame.showNormal();
        PumpEvents();
        frame.showMinimized();
        PumpEvents();
        const Bytes shown = SaveAs(frame, "shown");
        EXPECT_NE(shown, savedA);
        EXPECT_EQ(saved, shown);
        EXPECT_EQ(workspaceRecord, Record(view));
        view.StopUpdate();
        delete &frame;
    }
}

TEST_F(CAnalysisViewKindsTest, ARecordThatWaitsIsReadWholeAfterTheRecordLengthChanges) {
    constexpr int kLengths[] = {1600, 6400};
    for (const KindCase& c : kKinds) {
        // What a window that shows all along shows of record B, and of the link's record
        // A at each new length.
        LinkHolds(1);
        const std::string expectedB = ShownByAnOpenWindow(c);
        std::map<int, std::string> expectedNext;
        for (const int length : kLengths) {
            LengthChanges(length);
            expectedNext[length] = ShownByAnOpenWindow(c);
        }
        for (const Unseen unseen : {Unseen::Covered, Unseen::Minimised}) {
            for (const int length : kLengths) {
                for (const auto& [readerName, read] : Readers()) {
                    // A print (80 pages of a tabular record) once per kind.
                    if (std::string(readerName) == "print" &&
                        (unseen != Unseen::Covered || length != kLengths[0])) {
                        continue;
                    }
                    SCOPED_TRACE(std::string(c.name) + ", " + NameOf(unseen) + ", " +
                                 std::to_string(length) + " samples, " + readerName);
                    LinkHolds(0);
                    QMdiSubWindow& frame = LiveWindow(c.kind);
                    CAnalysisView& view = AnalysisViewOf(frame);

                    std::function<void()> show = Hide(frame, unseen);
                    LinkHolds(1);
                    Deliver(view);
                    LengthChanges(length);
                    const Bytes whileWaiting = read(frame, "waiting");
                    show();
                    EXPECT_EQ(c.shown(view), expectedB);

                    // The same reading of the window that shows record B.
                    show = Hide(frame, unseen);
                    EXPECT_EQ(read(frame, "shown"), whileWaiting);
                    show();

                    // The next record comes in whole at the new length (a bus window's
                    // cursors, placed on the shorter record, take in the whole of it again).
                    Deliver(view);
                    EXPECT_EQ(view.BufferCapacity(), length);
                    AnalyseWholeRecord(view);
                    EXPECT_EQ(c.shown(view), expectedNext[length]);
                    view.StopUpdate();
                    delete &frame;
                }
            }
        }
    }
}

TEST_F(CAnalysisViewKindsTest, ARecordShownStaysWholeWhenTheRecordLengthChanges) {
    for (const KindCase& c : kKinds) {
        for (const Unseen unseen : {Unseen::Covered, Unseen::Minimised, Unseen::InSight}) {
            SCOPED_TRACE(std::string(c.name) + ", " + NameOf(unseen));
            LinkHolds(0);
            QMdiSubWindow& frame = LiveWindow(c.kind);
            CAnalysisView& view = AnalysisViewOf(frame);
            LinkHolds(1);
            const std::string expectedB = ShownByAnOpenWindow(c);
            Deliver(view);
            ASSERT_EQ(c.shown(view), expectedB);

            // No record waits when the length changes.
            const std::function<void()> show = Hide(frame, unseen);
            const Bytes before = SaveAs(frame, "before");
            LengthChanges(1600);
            EXPECT_EQ(SaveAs(frame, "after"), before);
            show();
            EXPECT_EQ(c.shown(view), expectedB);
            view.StopUpdate();
            delete &frame;
        }
    }
}

// The Print command of view into a PDF file with the pages from to to chosen in the print
// dialog (0, 0: all); the PDF's page count.
int PrintToPdf(CRecordingDialogService& dialogs, CAnalysisView& view, const std::string& pdf,
               int from, int to) {
    dialogs.QueuePrint(
        [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
        },
        from, to);
    EXPECT_TRUE(view.OnCommand(ResourceIds::ID_FILE_PRINT));
    return PdfPageCount(QString::fromStdString(pdf));
}

// The print dialog offers the window's pages, from 1 to its page count, and the job prints
// the pages chosen there: 3 of the 800 pages of a tabular window of 32,000 samples.
TEST_F(CAnalysisViewKindsTest, APrintGivesThePagesChosenInThePrintDialog) {
    QMdiSubWindow& frame = LiveWindow(kTabularKind);
    CAnalysisView& view = AnalysisViewOf(frame);
    LengthChanges(32000);
    Deliver(view);
    const struct {
        const char* name;
        int from;
        int to;
        int pages;
    } cases[] = {
        {"pages 1 to 3", 1, 3, 3},
        {"pages 400 to 401", 400, 401, 2},
        {"pages 799 to 900", 799, 900, 2},
        {"pages 900 to 900", 900, 900, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.Clear();
        EXPECT_EQ(
            PrintToPdf(m_dialogs, view, Path((std::string(c.name) + ".pdf").c_str()), c.from, c.to),
            c.pages);
        EXPECT_EQ(m_dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{1, 800}}));
        EXPECT_TRUE(m_dialogs.Texts().empty());
        EXPECT_EQ(g_bPrintProcess, 0);
    }

    // None chosen: every page, 3 of a record of 100 samples.
    LengthChanges(100);
    Deliver(view);
    m_dialogs.Clear();
    EXPECT_EQ(PrintToPdf(m_dialogs, view, Path("all.pdf"), 0, 0), 3);
    EXPECT_EQ(m_dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{1, 3}}));
}

// Every kind offers its pages and prints the pages chosen: one page of a one-page window
// whatever range was chosen.
TEST_F(CAnalysisViewKindsTest, EveryKindPrintsThePagesChosenHeldToItsPages) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        CAnalysisView& view = AnalysisViewOf(LiveWindow(c.kind));
        m_dialogs.Clear();
        const int pages =
            PrintToPdf(m_dialogs, view, Path((std::string(c.name) + ".pdf").c_str()), 0, 0);
        ASSERT_EQ(m_dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{1, pages}}));
        EXPECT_EQ(PrintToPdf(m_dialogs, view, Path((std::string(c.name) + "-1.pdf").c_str()), 1, 1),
                  1);
        EXPECT_EQ(PrintToPdf(m_dialogs, view, Path((std::string(c.name) + "-2.pdf").c_str()), 2, 9),
                  pages == 1 ? 1 : std::min(pages, 9) - 1);
        EXPECT_TRUE(m_dialogs.Texts().empty());
    }
}

} // namespace
