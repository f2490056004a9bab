// The waveform sheet as a registered analysis view: live start and stop with g_updateNum
// and the data-poll timer, record lengths from the registry, the new-data message, a
// hidden sheet that builds the newest record when it is shown or written, exported,
// printed or previewed, the frame's Run and Stop, the key filter and the context menu.
#include "display/CSheetPrinter.h"
#include "display/CYTSheetView.h"
#include "framework/control/CLinkControl.h"
#include "framework/frame/CChildFrame.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/resources/ResourceIds.h"
#include "libs/graph/GraphPaint.h"
#include "link/LinkMessages.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/FileBytes.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/display/SheetTestSupport.h"
#include "tests/framework/preview/PreviewPageShot.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace ResourceIds;
using namespace std::chrono_literals;

constexpr unsigned int kDataPoll = CLinkControl::IDT_DATA_POLL;

using CYTSheetViewLiveTest = CSheetTest;

TEST_F(CYTSheetViewLiveTest, StartAndStopCountOnceEach) {
    CYTSheetView& sheet = Sheet();
    EXPECT_FALSE(sheet.IsLive());
    // A stop before any start changes nothing.
    sheet.StopLiveUpdate();
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_TRUE(m_timers.Killed().empty());

    sheet.StartLiveUpdate();
    sheet.StartLiveUpdate();
    EXPECT_TRUE(sheet.IsLive());
    EXPECT_EQ(g_updateNum, 1);
    EXPECT_EQ(m_timers.Started(),
              (std::vector<TimerStart>{{kDataPoll, CLinkControl::kDefaultPollIntervalMs}}));

    // A second live view keeps the poll running when the sheet stops, however often.
    CFakeAnalysisView other(m_views, LinkViewKind::Measurement, nullptr);
    other.StartLive();
    sheet.StopLiveUpdate();
    sheet.StopLiveUpdate();
    EXPECT_FALSE(sheet.IsLive());
    EXPECT_EQ(g_updateNum, 1);
    EXPECT_TRUE(m_timers.Killed().empty());
    other.StopLive();
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_EQ(m_timers.Killed(), std::vector<unsigned int>{kDataPoll});
}

TEST_F(CYTSheetViewLiveTest, RunAndStopOfTheFrameDriveTheSheet) {
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam.strRunState = "Auto";
    }
    ASSERT_TRUE(Frame().OnCommand(ID_ACQUIRE_RUN));
    EXPECT_TRUE(Sheet().IsLive());
    EXPECT_EQ(g_updateNum, 1);
    ASSERT_TRUE(Frame().OnCommand(ID_ACQUIRE_STOP));
    EXPECT_FALSE(Sheet().IsLive());
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CYTSheetViewLiveTest, ASheetClosedWhileLiveLeavesTheProtocolAndTheRegistry) {
    Sheet().StartLiveUpdate();
    ASSERT_EQ(m_views.GetViewCount(), 1);
    EXPECT_EQ(m_views.GetViewAt(0), static_cast<IAnalysisView*>(&Sheet()));
    m_window.reset();
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_EQ(m_timers.Killed(), std::vector<unsigned int>{kDataPoll});
    EXPECT_EQ(m_views.GetViewCount(), 0);
}

TEST_F(CYTSheetViewLiveTest, TheRegistrySizesALiveSheet) {
    CYTSheetView& sheet = Sheet();
    EXPECT_EQ(sheet.Kind(), LinkViewKind::WaveSheet);
    EXPECT_NE(sheet.GetSafeHwnd(), nullptr);
    // A static sheet is not resized.
    m_views.SetViewsDataLength(4000, 0.8f);
    EXPECT_EQ(sheet.BufferCapacity(), 0);

    sheet.StartLiveUpdate();
    m_views.SetViewsDataLength(4000, 0.8f);
    EXPECT_EQ(sheet.BufferCapacity(), 3200);
    EXPECT_EQ(sheet.SampleCount(), 3200);
    m_views.UpdateViewsValue(1234);
    EXPECT_EQ(sheet.SampleCount(), 1234);
    EXPECT_EQ(sheet.BufferCapacity(), 3200);

    // Disconnect stops every sheet.
    sheet.StopLive();
    EXPECT_FALSE(sheet.IsLive());
    EXPECT_EQ(g_updateNum, 0);
}

TEST_F(CYTSheetViewLiveTest, NewDataPostedToTheSheetRebuildsIt) {
    CQtWindowService windows;
    CWindowService::Install(&windows);
    CTestSampleBuffers buffers(16, 0x02);
    Sheet().SetWaveLength(16);
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam = TwoChannelSettings();
    }
    ASSERT_TRUE(CWindowService::Post(Sheet().GetSafeHwnd(), WM_WAVE_NEWDATA));
    EXPECT_TRUE(PumpUntil(
        [&] {
            std::lock_guard lock(Sheet().m_WfmCH1.m_csWave);
            return Sheet().m_WfmCH1.Points().size() == 16;
        },
        kWaitLimit));
    EXPECT_EQ(Sheet().m_WfmCH1.GetPoint(15), CPoint(15 * 200, 16));
    CWindowService::Install(nullptr);
}

TEST_F(CYTSheetViewLiveTest, ALiveSheetPaintsOncePerRecord) {
    CQtWindowService windows;
    CWindowService::Install(&windows);
    CTestSampleBuffers buffers(3840, 0x02);
    SetClientSize(QSize(625, 500));
    Sheet().SetWaveLength(3840);
    Sheet().StartLiveUpdate();
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam = TwoChannelSettings();
    }
    PumpFor(300ms);
    CPaintCounter paints;
    Sheet().viewport()->installEventFilter(&paints);
    constexpr int kRecords = 5;
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_TRUE(CWindowService::Post(Sheet().GetSafeHwnd(), WM_WAVE_NEWDATA));
        // The record, its paint and the progress bar's run.
        PumpFor(300ms);
    }
    EXPECT_EQ(paints.m_nPaints, kRecords);
    Sheet().viewport()->removeEventFilter(&paints);
    CWindowService::Install(nullptr);
}

// A shown sheet copies a record at once and builds it on the next turn of the event loop;
// the link's next record, written into the shared buffers meanwhile, is not what it shows.
// A paint before that turn builds the record first.
TEST_F(CYTSheetViewLiveTest, AShownSheetBuildsTheRecordItTookOnTheNextTurn) {
    CTestSampleBuffers buffers(3200, 0x02);
    CYTSheetView& sheet = Sheet();
    sheet.SetWaveLength(3200);
    sheet.StartLiveUpdate();
    Rebuild(TwoChannelSettings());
    QApplication::processEvents(); // the window is on the screen
    ASSERT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x02 * 8);

    std::fill(buffers.ch1.begin(), buffers.ch1.end(), 0x05);
    sheet.OnWaveDataReady();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x02 * 8);
    std::fill(buffers.ch1.begin(), buffers.ch1.end(), 0x30);
    QApplication::sendPostedEvents();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x05 * 8);

    std::fill(buffers.ch1.begin(), buffers.ch1.end(), 0x14);
    sheet.OnWaveDataReady();
    sheet.viewport()->repaint();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x14 * 8);
    sheet.StopLiveUpdate();
}

TEST_F(CYTSheetViewLiveTest, KeyFilterTakesEscAndFAndCtrlFGoesFullScreen) {
    CChildFrame& frame = Frame();
    frame.show();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int fullScreen; // afterwards
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 0},
        {Qt::Key_F, Qt::NoModifier, 0},
        {Qt::Key_F, Qt::ControlModifier, 1},
        {Qt::Key_F, Qt::ControlModifier, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.key << " " << test.modifiers);
        QKeyEvent press(QEvent::KeyPress, test.key, test.modifiers);
        QApplication::sendEvent(&Sheet(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_EQ(frame.m_bFullScreen, test.fullScreen);
    }
    // Other keys are left alone (no scrolling).
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&Sheet(), &down);
    EXPECT_FALSE(down.isAccepted());
}

TEST_F(CYTSheetViewLiveTest, ContextMenuOffersMenu102FromTheKeyboardInsideTheCorner) {
    Frame().show();
    CYTSheetView& sheet = Sheet();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(sheet.viewport(), &event);
    auto* menu = sheet.findChild<QMenu*>(QString::number(IDR_SHEET_CONTEXT_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), sheet.viewport()->mapToGlobal(QPoint(5, 5)));

    std::vector<std::string> texts;
    std::vector<bool> enabled;
    for (QAction* action : menu->actions()) {
        texts.push_back(action->text().toStdString());
        enabled.push_back(action->isEnabled());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Cu&t", "&Copy", "&Paste", "Properties...",
                                               "Save DataFile", "Full Screen(&F)\tCtrl+F"}));
    // Cut, Copy and Paste have no handler; Properties and Save are the sheet's, Full Screen
    // is the frame's.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true}));
    menu->actions().back()->trigger();
    EXPECT_EQ(Frame().m_bFullScreen, 1);
    menu->close();
}

} // namespace

namespace {

// How many pixels of row y (device) of the sheet's scene have CH1's colour.
int CH1PixelsInRow(CYTSheetView& sheet, int y) {
    QImage image(625, 500, QImage::Format_RGB32);
    sheet.RenderScene(image, QPoint());
    const QColor colour = graph::ToQColor(sheet.m_WfmCH1.GetWfmColor());
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The device row of a CH1 sample byte at zoom 5 with the zero level at the centre line:
// 8 logical units per point, 4 logical units per pixel, centre line at row 230.
int RowOf(unsigned char sample) {
    return 230 - static_cast<signed char>(sample) * 8 / 4;
}

TEST_F(CYTSheetViewLiveTest, AHiddenSheetDrawsTheNewestRecordWhenShown) {
    CTestSampleBuffers buffers(3200, 0x02);
    CYTSheetView& sheet = Sheet();
    sheet.SetWaveLength(3200);
    sheet.StartLiveUpdate();
    Rebuild(TwoChannelSettings());
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x02 * 8);

    Frame().hide();
    QApplication::processEvents();
    for (const unsigned char sample : {0x05, 0x14}) {
        std::fill(buffers.ch1.begin(), buffers.ch1.end(), sample);
        sheet.OnWaveDataReady();
    }
    // Nothing is built while the sheet cannot be seen.
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x02 * 8);
    // The link already writes the next record, which has not been announced.
    std::fill(buffers.ch1.begin(), buffers.ch1.end(), 0x30);

    Frame().show();
    QApplication::processEvents();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(3199).y, 0x14 * 8);
    EXPECT_GT(CH1PixelsInRow(sheet, RowOf(0x14)), 400);
    for (const unsigned char older : {0x02, 0x05, 0x30}) {
        EXPECT_LT(CH1PixelsInRow(sheet, RowOf(older)), 20) << int(older);
    }
    sheet.StopLiveUpdate();
}

TEST_F(CYTSheetViewLiveTest, ARecordOfAHiddenSheetIsBuiltBeforeItIsWritten) {
    CTestSampleBuffers buffers(100, 0x02);
    CYTSheetView& sheet = Sheet();
    sheet.SetWaveLength(100);
    Frame().hide();
    Rebuild(TwoChannelSettings());
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99), CPoint());
    CArchive ar;
    sheet.Serialize(ar);
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99), CPoint(99 * 32, 0x02 * 8));
}

} // namespace

namespace {

TEST_F(CYTSheetViewLiveTest, ASheetCoveredByAnotherWindowBuildsWhenUncovered) {
    CTestSampleBuffers buffers(100, 0x02);
    QMdiArea area;
    area.resize(800, 600);
    std::unique_ptr<QWidget> window = OpenSheet();
    CYTSheetView& sheet = ViewOf(*window);
    sheet.SetWaveLength(100);
    area.addSubWindow(window.release())->show();
    auto* cover = new QWidget;
    cover->setAutoFillBackground(true);
    QMdiSubWindow* over = area.addSubWindow(cover);
    over->showMaximized();
    area.show();
    QApplication::processEvents();
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam = TwoChannelSettings();
    }
    sheet.OnWaveDataReady();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99), CPoint());

    over->hide();
    QApplication::processEvents();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99), CPoint(99 * 32, 0x02 * 8));
}

TEST_F(CYTSheetViewLiveTest, ASheetOfAMinimisedProgramBuildsWhenTheProgramIsRestored) {
    CTestSampleBuffers buffers(100, 0x02);
    QMdiArea area;
    area.resize(800, 600);
    std::unique_ptr<QWidget> window = OpenSheet();
    CYTSheetView& sheet = ViewOf(*window);
    sheet.SetWaveLength(100);
    area.addSubWindow(window.release())->show();
    area.show();
    area.showMinimized();
    QApplication::processEvents();
    {
        std::lock_guard lock(g_csLock);
        g_wfmParam = TwoChannelSettings();
    }
    sheet.OnWaveDataReady();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99), CPoint());

    area.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99), CPoint(99 * 32, 0x02 * 8));
}

} // namespace

namespace {

// What a sheet gives out of its scene: the exported bitmap file, page 1 as a printer of the
// screen's resolution prints it, and the print preview's view of that page.
struct SheetOutputs {
    std::vector<std::uint8_t> exported;
    QImage printed;
    QImage previewed;
};

class CUnseenSheetOutputTest : public CSheetTest {
protected:
    ~CUnseenSheetOutputTest() override { std::filesystem::remove(m_path); }

    SheetOutputs Outputs(CYTSheetView& sheet) {
        SheetOutputs outputs;
        std::filesystem::remove(m_path);
        m_dialogs.QueueFile(CString(m_path));
        EXPECT_TRUE(sheet.OnCommand(ID_FILE_EXPORT));
        outputs.exported = ReadWholeFile(m_path, 16u << 20).value_or(std::vector<std::uint8_t>{});

        const CDeviceCaps caps{780, 1080, 96, 96, 800, 1100, 10, 10};
        outputs.printed = QImage(caps.physicalWidth, caps.physicalHeight, QImage::Format_RGB32);
        outputs.printed.fill(Qt::white);
        {
            QPainter painter(&outputs.printed);
            CDC dc(painter, caps, true);
            CSheetPrinter printer(sheet);
            CPrintInfo info;
            info.m_rectDraw = CRect(0, 0, caps.horzRes, caps.vertRes);
            printer.OnBeginPrinting(&dc, &info);
            printer.OnPrint(&dc, &info);
            printer.OnEndPrinting(&dc, &info);
        }

        EXPECT_TRUE(sheet.OnCommand(ID_FILE_PRINT_PREVIEW));
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* frame = dynamic_cast<CPreviewFrame*>(widget); frame != nullptr) {
                QApplication::processEvents();
                outputs.previewed = CPreviewPageShot(frame->View().PreviewWidget()).Image();
                frame->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return outputs;
    }

    const std::string m_path = (std::filesystem::temp_directory_path() /
                                ("unseen_sheet-" + std::to_string(::getpid()) + ".bmp"))
                                   .string();
};

// A minimised sheet stays the active window, and File > Export, Print and Print Preview
// reach a covered one through its menu: each gives the newest record, the very scene the
// sheet shows once it is seen again, not the one it showed before it went out of sight.
TEST_F(CUnseenSheetOutputTest, AnUnseenSheetExportsPrintsAndPreviewsTheNewestRecord) {
    const struct {
        const char* name;
        std::function<void(QMdiSubWindow& sheet, QMdiSubWindow& neighbour)> hide;
        std::function<void(QMdiSubWindow& sheet, QMdiSubWindow& neighbour)> show;
    } cases[] = {
        {"minimised", [](QMdiSubWindow& sheet, QMdiSubWindow&) { sheet.showMinimized(); },
         [](QMdiSubWindow& sheet, QMdiSubWindow&) { sheet.showNormal(); }},
        {"covered by its neighbour",
         [](QMdiSubWindow&, QMdiSubWindow& neighbour) { neighbour.showMaximized(); },
         [](QMdiSubWindow&, QMdiSubWindow& neighbour) { neighbour.hide(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestSampleBuffers buffers(100, 0x02);
        QMdiArea area;
        area.resize(900, 700);
        SetAppMainWindow(&area);
        std::unique_ptr<QWidget> window = OpenSheet();
        CYTSheetView& sheet = ViewOf(*window);
        sheet.SetWaveLength(100);
        QMdiSubWindow* sheetWindow = area.addSubWindow(window.release());
        sheetWindow->resize(640, 520);
        sheetWindow->show();
        auto* cover = new QWidget;
        cover->setAutoFillBackground(true);
        QMdiSubWindow* neighbour = area.addSubWindow(cover);
        neighbour->setGeometry(700, 0, 100, 100);
        neighbour->show();
        area.show();
        QApplication::processEvents();
        {
            std::lock_guard lock(g_csLock);
            g_wfmParam = TwoChannelSettings();
        }
        sheet.OnWaveDataReady();
        QApplication::processEvents();
        ASSERT_EQ(sheet.m_WfmCH1.GetPoint(99).y, 0x02 * 8);
        const SheetOutputs before = Outputs(sheet);

        c.hide(*sheetWindow, *neighbour);
        QApplication::processEvents();
        for (const unsigned char sample : {0x05, 0x14}) {
            std::fill(buffers.ch1.begin(), buffers.ch1.end(), sample);
            sheet.OnWaveDataReady();
        }
        QApplication::processEvents();
        ASSERT_EQ(sheet.m_WfmCH1.GetPoint(99).y, 0x02 * 8); // nothing built unseen
        // The link already writes the next record, which has not been announced.
        std::fill(buffers.ch1.begin(), buffers.ch1.end(), 0x30);
        const SheetOutputs unseen = Outputs(sheet);
        EXPECT_EQ(sheet.m_WfmCH1.GetPoint(99).y, 0x14 * 8);

        c.show(*sheetWindow, *neighbour);
        QApplication::processEvents();
        const SheetOutputs seen = Outputs(sheet);

        ASSERT_FALSE(unseen.exported.empty());
        ASSERT_FALSE(unseen.printed.isNull());
        ASSERT_FALSE(unseen.previewed.isNull());
        EXPECT_TRUE(unseen.exported == seen.exported);
        EXPECT_TRUE(unseen.printed == seen.printed);
        EXPECT_TRUE(unseen.previewed == seen.previewed);
        EXPECT_FALSE(unseen.exported == before.exported);
        EXPECT_FALSE(unseen.printed == before.printed);
        EXPECT_FALSE(unseen.previewed == before.previewed);
        SetAppMainWindow(nullptr);
    }
}

} // namespace
