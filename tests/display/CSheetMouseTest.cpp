// The waveform sheet's mouse and keyboard interaction, driven by synthetic mouse and key
// events on a headless sheet: cursor drags and the readout, tracking, drags dropped at the
// client's edge, handle and rail drags, cursor rebinding, panning, window zoom, the arrow
// keys and the tool commands.
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CQtWindowService.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/display/SheetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ResourceIds;

class CSheetMouseTest : public CSheetTest {
protected:
    void SetUp() override {
        SetClientSize(QSize(500, 400));
        ASSERT_EQ(Sheet().viewport()->size(), QSize(500, 400));
        Sheet().SetWaveLength(100);
        Rebuild(TwoChannelSettings());
        // CH2's handle below CH1's, so that each can be pointed at.
        Sheet().m_WfmCH2.SetPivot(CPoint(0, 400));
        Render();
    }

    // A paint of the whole scene: it shows, places and measures the objects.
    QImage Render() {
        QImage image(625, 500, QImage::Format_RGB32);
        Sheet().RenderScene(image, ScrollPosition());
        return image;
    }
    // The cursor readout alone, as it draws.
    QImage RenderReadout() {
        QImage image(625, 500, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CDC dc = CDC::ForImage(painter, image);
        CYTSheetView::PrepareMapping(dc, Sheet().m_fZoom);
        Sheet().m_Info.DrawInfo(&dc);
        return image;
    }

    QPoint ScrollPosition() {
        return {Sheet().horizontalScrollBar()->value(), Sheet().verticalScrollBar()->value()};
    }
    CPoint LogicalOf(QPoint client) {
        QPainter unused;
        CDC dc(unused, CDeviceCaps{}, false);
        CYTSheetView::PrepareMapping(dc, Sheet().m_fZoom);
        const QPoint logical = dc.DPtoLP(client + ScrollPosition());
        return {logical.x(), logical.y()};
    }
    // The first client point of area (row by row) where hit holds.
    std::optional<QPoint> Find(const QRect& area, const std::function<bool(CPoint)>& hit) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (hit(LogicalOf(QPoint(x, y)))) {
                    return QPoint(x, y);
                }
            }
        }
        return std::nullopt;
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* viewport = Sheet().viewport();
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void Hover(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void Press(QPoint at) { Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void MoveHeld(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void Drag(QPoint from, QPoint to) {
        Hover(from);
        Press(from);
        MoveHeld(to);
        Release(to);
    }
    void KeyUp(int key, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&Sheet(), &event);
    }

    void ShowHorizontalCursors() {
        Sheet().m_Cursor1.SetCursorType(CURSOR_HORIZONTAL);
        Sheet().m_Cursor2.SetCursorType(CURSOR_HORIZONTAL);
        Render();
    }
    Qt::CursorShape Shape() { return Sheet().viewport()->cursor().shape(); }
    // The time/div box holds the window time bases of a model's parameter table, as after
    // the link's configuration, from a record built with them.
    void TakeModelTable() {
        std::string model = "Roroz-402";
        ASSERT_NE(g_UISysTable.ConfigueParam(model.data(), 0), 0);
        Rebuild(TwoChannelSettings());
        Sheet().m_WfmCH2.SetPivot(CPoint(0, 400));
    }
    // A click on the handle that lies in area (client pixels), after a paint has placed it.
    void ClickHandle(const QRect& area, CDSOMoveBlock& block) {
        Render();
        const std::optional<QPoint> handle =
            Find(area, [&](CPoint p) { return block.IsSelRect(p) != 0; });
        ASSERT_TRUE(handle.has_value());
        Drag(*handle, *handle);
        ASSERT_EQ(block.GetBlockEnable(), 1);
    }

    CTestSampleBuffers m_buffers{100};
};

// Cursor 1 (200, 100) lies at client y 205, cursor 2 (500, 500) at y 105; one pixel down is
// 4 logical units, one across 6.4.
constexpr QPoint kOnCursor1(100, 205);

TEST_F(CSheetMouseTest, DraggingACursorMovesItAndItsReadout) {
    ShowHorizontalCursors();
    Hover(kOnCursor1);
    EXPECT_EQ(Sheet().m_Cursor1.GetFocus(), 1);
    EXPECT_EQ(Shape(), Qt::SizeVerCursor);
    Press(kOnCursor1);
    EXPECT_EQ(Sheet().m_Cursor1.GetSelFlag(), 1);
    MoveHeld(kOnCursor1);
    const QImage readout = RenderReadout();

    MoveHeld(QPoint(100, 255));
    EXPECT_EQ(Sheet().m_Cursor1.GetPos().y, -100);
    EXPECT_NE(RenderReadout(), readout);
    // Back at its place, the readout reads as before.
    MoveHeld(kOnCursor1);
    EXPECT_EQ(Sheet().m_Cursor1.GetPos().y, 100);
    EXPECT_EQ(RenderReadout(), readout);

    MoveHeld(QPoint(100, 255));
    Release(QPoint(100, 255));
    EXPECT_EQ(Sheet().m_Cursor1.GetSelFlag(), 0);
    EXPECT_EQ(Sheet().m_Cursor1.GetPos().y, -100);
    EXPECT_EQ(Sheet().m_Cursor2.GetPos().y, 500);
}

TEST_F(CSheetMouseTest, ATrackingCursorPullsTheOtherByTheSameDistance) {
    ShowHorizontalCursors();
    Sheet().m_Cursor1.SetTrackFlag(1);
    Sheet().m_Cursor2.SetTrackFlag(1);
    Drag(kOnCursor1, QPoint(100, 255));
    EXPECT_EQ(Sheet().m_Cursor1.GetPos().y, -100);
    EXPECT_EQ(Sheet().m_Cursor2.GetPos().y, 300);
    EXPECT_EQ(Sheet().m_Cursor2.GetSelFlag(), 0);
}

TEST_F(CSheetMouseTest, ACursorDragLeavingTheClientIsDropped) {
    ShowHorizontalCursors();
    Hover(kOnCursor1);
    Press(kOnCursor1);
    MoveHeld(QPoint(100, 255));
    MoveHeld(QPoint(-5, 300));
    EXPECT_EQ(Sheet().m_Cursor1.GetSelFlag(), 0);
    MoveHeld(QPoint(100, 300));
    Release(QPoint(100, 300));
    EXPECT_EQ(Sheet().m_Cursor1.GetPos().y, -100);
}

TEST_F(CSheetMouseTest, ReleasingAHandleMovesItsTraceAndBothCursors) {
    CYTSheetView& sheet = Sheet();
    const std::optional<QPoint> handle =
        Find(QRect(0, 180, 30, 80), [&](CPoint p) { return sheet.m_Block1.IsSelRect(p) != 0; });
    ASSERT_TRUE(handle.has_value());
    const CPoint pivot = sheet.m_WfmCH1.GetPivot();
    const CPoint cursor1 = sheet.m_Cursor1.GetPos();
    const CPoint cursor2 = sheet.m_Cursor2.GetPos();

    Hover(*handle);
    EXPECT_EQ(Shape(), Qt::SizeVerCursor);
    // 25 pixels up: 100 logical units.
    Drag(*handle, *handle - QPoint(0, 25));
    EXPECT_EQ(sheet.m_Block1.GetSelFlag(), 0);
    EXPECT_EQ(sheet.m_WfmCH1.GetPivot(), pivot + CPoint(0, 100));
    EXPECT_EQ(sheet.m_WfmCH2.GetPivot(), CPoint(0, 400));
    EXPECT_EQ(sheet.m_Cursor1.GetPos(), cursor1 + CPoint(0, 100));
    EXPECT_EQ(sheet.m_Cursor2.GetPos(), cursor2 + CPoint(0, 100));
}

// The readout's record: what it was last given, with its bases.
std::vector<std::uint8_t> RecordOf(CDSOInfo& readout) {
    CArchive ar;
    readout.Serialize(ar);
    return ar.GetData();
}

// Let go, a handle gives the readout its trace's zero level at 8 logical units per screen
// point, as the traces are drawn, and never at 10: CH1's and CH2's with the trigger's place,
// the spectrum's with the spectrum's fixed place.
TEST_F(CSheetMouseTest, ALetGoHandleGivesTheReadoutTheZeroLevelAtEightUnitsAPoint) {
    CYTSheetView& sheet = Sheet();
    tagWaveformParam spectrum = TwoChannelSettings();
    spectrum.nShow[2] = 1;
    spectrum.nMathMode = CYTSheetView::kFftMode;
    spectrum.nFFTdBDiv = 10;
    const struct {
        int trace;
        tagWaveformParam settings;
        QRect area; // where the handle lies, client pixels
        CDSOMoveBlock& block;
        long trigger;
    } cases[] = {{0, TwoChannelSettings(), QRect(0, 180, 30, 80), sheet.m_Block1, -7 * 10},
                 {1, TwoChannelSettings(), QRect(0, 110, 30, 60), sheet.m_Block2, -7 * 10},
                 {2, spectrum, QRect(0, 0, 30, 400), sheet.m_Block3, -1250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        Rebuild(c.settings);
        sheet.m_WfmCH2.SetPivot(CPoint(0, 400));
        sheet.m_wfmParam.sZeroLevel[0] = 20;
        sheet.m_wfmParam.sZeroLevel[1] = -15;
        sheet.m_wfmParam.sZeroLevel[2] = 9;
        sheet.m_wfmParam.nTrigTimePos = 7;
        ShowHorizontalCursors();
        const std::optional<QPoint> handle =
            Find(c.area, [&](CPoint p) { return c.block.IsSelRect(p) != 0; });
        ASSERT_TRUE(handle.has_value());
        Drag(*handle, *handle - QPoint(0, 10));
        ASSERT_EQ(c.block.GetBlockEnable(), 1);
        const short zero = sheet.m_wfmParam.sZeroLevel[c.trace];
        for (const int unitsPerPoint : {8, 10}) {
            CDSOInfo expected = sheet.m_Info;
            expected.ProcessInfo(sheet.m_Cursor1, sheet.m_Cursor2,
                                 static_cast<short>(zero * unitsPerPoint), c.trigger);
            EXPECT_EQ(RecordOf(sheet.m_Info) == RecordOf(expected), unitsPerPoint == 8)
                << unitsPerPoint;
        }
    }
}

TEST_F(CSheetMouseTest, PressingCh2sHandleRebindsTheCursorsInTheirPlaces) {
    CYTSheetView& sheet = Sheet();
    for (const CURSOR_TYPE type : {CURSOR_HORIZONTAL, CURSOR_NONE}) {
        SCOPED_TRACE(type);
        sheet.m_Cursor1.SetCursorType(type);
        sheet.m_Cursor2.SetCursorType(type);
        sheet.m_Cursor1.m_nChannel = sheet.m_Cursor2.m_nChannel = 1;
        sheet.m_Cursor1.SetPos(-300, 250);
        sheet.m_Block1.SetBlockEnable(1);
        sheet.m_Block2.SetBlockEnable(0);
        Render();
        const std::optional<QPoint> handle =
            Find(QRect(0, 110, 30, 60), [&](CPoint p) { return sheet.m_Block2.IsSelRect(p) != 0; });
        ASSERT_TRUE(handle.has_value());
        Drag(*handle, *handle);
        EXPECT_EQ(sheet.m_Block2.GetBlockEnable(), 1);
        EXPECT_EQ(sheet.m_Block1.GetBlockEnable(), 0);
        EXPECT_EQ(sheet.m_Cursor1.m_nChannel, 2);
        EXPECT_EQ(sheet.m_Cursor2.m_nChannel, 2);
        EXPECT_EQ(sheet.m_Cursor1.GetPos(), CPoint(-300, 250));
        EXPECT_EQ(sheet.m_Cursor2.GetPos(), CPoint(500, 500));
    }
}

TEST_F(CSheetMouseTest, ARailDragMovesTheEnabledTraceOrAllWithTheTriggerLock) {
    CYTSheetView& sheet = Sheet();
    for (const int locked : {0, 1}) {
        SCOPED_TRACE(locked);
        sheet.m_Rail.SetTrigLockFlag(locked);
        Render();
        const std::optional<QPoint> rail =
            Find(QRect(40, 0, 480, 30), [&](CPoint p) { return sheet.m_Rail.IsSelRect(p) != 0; });
        ASSERT_TRUE(rail.has_value());
        const CPoint ch1 = sheet.m_WfmCH1.GetPivot();
        const CPoint ch2 = sheet.m_WfmCH2.GetPivot();
        const CPoint math = sheet.m_WfmMath.GetPivot();
        const CPoint cursor = sheet.m_Cursor1.GetPos();

        Hover(*rail);
        EXPECT_EQ(Shape(), Qt::SizeHorCursor);
        // 10 pixels right: 64 logical units.
        Drag(*rail, *rail + QPoint(10, 0));
        EXPECT_EQ(sheet.m_WfmCH1.GetPivot(), ch1 + CPoint(64, 0));
        EXPECT_EQ(sheet.m_WfmCH2.GetPivot(), locked ? ch2 + CPoint(64, 0) : ch2);
        EXPECT_EQ(sheet.m_WfmMath.GetPivot(), locked ? math + CPoint(64, 0) : math);
        EXPECT_EQ(sheet.m_Cursor1.GetPos(), cursor + CPoint(64, 0));
    }
}

TEST_F(CSheetMouseTest, NothingIsPickedUpWhileNoTraceTakesPart) {
    ShowHorizontalCursors();
    Sheet().m_WfmCH1.m_bEnable = 0;
    Sheet().m_WfmCH2.m_bEnable = 0;
    Sheet().m_WfmMath.m_bEnable = 0;
    Drag(kOnCursor1, QPoint(100, 255));
    EXPECT_EQ(Sheet().m_Cursor1.GetPos().y, 100);
}

TEST_F(CSheetMouseTest, PanningScrollsTheZoomedScene) {
    CYTSheetView& sheet = Sheet();
    CCmdUI before(ID_TOOL_PAN);
    ASSERT_TRUE(sheet.OnUpdateCommand(ID_TOOL_PAN, before));
    EXPECT_TRUE(before.IsEnabled()); // the 625 x 500 scene is larger than the client
    EXPECT_FALSE(before.IsChecked());
    ASSERT_TRUE(sheet.OnCommand(ID_TOOL_PAN));
    CCmdUI on(ID_TOOL_PAN);
    sheet.OnUpdateCommand(ID_TOOL_PAN, on);
    EXPECT_TRUE(on.IsChecked());

    Hover(QPoint(200, 200));
    EXPECT_EQ(Shape(), Qt::OpenHandCursor);
    Press(QPoint(200, 200));
    EXPECT_EQ(Shape(), Qt::ClosedHandCursor);
    MoveHeld(QPoint(150, 180));
    EXPECT_EQ(ScrollPosition(), QPoint(50, 20));
    Release(QPoint(150, 180));
    EXPECT_EQ(Shape(), Qt::OpenHandCursor);

    ASSERT_TRUE(sheet.OnCommand(ID_TOOL_SELECT));
    EXPECT_EQ(sheet.m_bPanMode, 0);
}

TEST_F(CSheetMouseTest, PanningMovesOnlyAlongTheAxesTheClientDoesNotHold) {
    SetClientSize(QSize(700, 400));
    Sheet().OnCommand(ID_TOOL_PAN);
    Hover(QPoint(200, 200));
    Press(QPoint(200, 200));
    MoveHeld(QPoint(150, 180));
    Release(QPoint(150, 180));
    EXPECT_EQ(ScrollPosition(), QPoint(0, 20));
}

TEST_F(CSheetMouseTest, WindowZoomStepsInOnceAndCentresTheRectangle) {
    CYTSheetView& sheet = Sheet();
    ASSERT_TRUE(sheet.OnCommand(ID_TOOL_WINDOW_ZOOM));
    CCmdUI armed(ID_TOOL_WINDOW_ZOOM);
    sheet.OnUpdateCommand(ID_TOOL_WINDOW_ZOOM, armed);
    EXPECT_TRUE(armed.IsChecked());

    const CPoint centre = LogicalOf(QPoint(350, 290));
    Press(QPoint(300, 250));
    MoveHeld(QPoint(400, 330));
    // The rectangle is drawn white and dashed while it is dragged.
    const QImage dragging = Render();
    int white = 0;
    for (int x = 300; x <= 400; ++x) {
        white += dragging.pixelColor(x, 250) == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GE(white, 50);
    Release(QPoint(400, 330));

    EXPECT_EQ(sheet.m_fZoom, 6.0f);
    EXPECT_EQ(Frame().m_pZoomCombo->currentText(), QStringLiteral("120%"));
    CCmdUI used(ID_TOOL_WINDOW_ZOOM);
    sheet.OnUpdateCommand(ID_TOOL_WINDOW_ZOOM, used);
    EXPECT_FALSE(used.IsChecked());
    const CPoint shown = LogicalOf(QPoint(250, 200));
    EXPECT_LE(std::abs(shown.x - centre.x), 7);
    EXPECT_LE(std::abs(shown.y - centre.y), 5);

    // The tool is used once: the next drag picks up nothing and zooms nothing.
    Drag(QPoint(300, 250), QPoint(400, 330));
    EXPECT_EQ(sheet.m_fZoom, 6.0f);
}

TEST_F(CSheetMouseTest, WindowZoomAtTheLastStepStaysThereAndRecentres) {
    CYTSheetView& sheet = Sheet();
    sheet.SetZoom(36);
    sheet.RecalcScrollSizes();
    sheet.OnCommand(ID_TOOL_WINDOW_ZOOM);
    const CPoint centre = LogicalOf(QPoint(350, 290));
    Press(QPoint(300, 250));
    MoveHeld(QPoint(400, 330));
    Release(QPoint(400, 330));
    EXPECT_EQ(sheet.m_fZoom, 36.0f);
    const CPoint shown = LogicalOf(QPoint(250, 200));
    EXPECT_LE(std::abs(shown.x - centre.x), 1);
    EXPECT_LE(std::abs(shown.y - centre.y), 1);
}

TEST_F(CSheetMouseTest, SwitchingTheWindowZoomToolOffDisarmsIt) {
    CYTSheetView& sheet = Sheet();
    sheet.OnCommand(ID_TOOL_WINDOW_ZOOM);
    sheet.OnCommand(ID_TOOL_WINDOW_ZOOM);
    Drag(QPoint(300, 250), QPoint(400, 330));
    EXPECT_EQ(sheet.m_fZoom, 5.0f);
}

TEST_F(CSheetMouseTest, ArrowKeysMoveCh1WhicheverHandleIsEnabled) {
    CYTSheetView& sheet = Sheet();
    sheet.m_Block1.SetBlockEnable(0);
    sheet.m_Block2.SetBlockEnable(1);
    const CPoint ch1 = sheet.m_WfmCH1.GetPivot();
    const CPoint ch2 = sheet.m_WfmCH2.GetPivot();
    const CPoint cursor = sheet.m_Cursor2.GetPos();
    const struct {
        int key;
        CPoint move;
    } keys[] = {{Qt::Key_Up, {0, 50}},
                {Qt::Key_Down, {0, -50}},
                {Qt::Key_Left, {-50, 0}},
                {Qt::Key_Right, {50, 0}}};
    CPoint total;
    for (const auto& one : keys) {
        SCOPED_TRACE(one.key);
        KeyUp(one.key);
        total += one.move;
        EXPECT_EQ(sheet.m_WfmCH1.GetPivot(), ch1 + total);
        EXPECT_EQ(sheet.m_Cursor2.GetPos(), cursor + total);
    }
    KeyUp(Qt::Key_Up, true);
    KeyUp(Qt::Key_A);
    EXPECT_EQ(sheet.m_WfmCH1.GetPivot(), ch1 + total);
    EXPECT_EQ(sheet.m_WfmCH2.GetPivot(), ch2);
}

// Where the handles lie after the fixture's paint, client pixels.
const QRect kCh1Handle(0, 180, 30, 80);
const QRect kCh2Handle(0, 110, 30, 60);
const QRect kMathHandle(0, 0, 30, 400);

// The box's choice at index, as the user makes it.
void Choose(QComboBox* combo, int index) {
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(index >= 0 && index < combo->count()) << index;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The control panel's eye of CH1 (0), CH2 (1) or Math (2) set to shown, as a click on it
// does: the flag, then a WM_PAINT posted to the sheet.
void SetEye(CYTSheetView& sheet, int trace, int shown) {
    g_wfmShow[trace] = shown;
    ASSERT_TRUE(CWindowService::Post(sheet.GetSafeHwnd(), WM_PAINT));
    PumpFor(std::chrono::milliseconds(50));
}

// The eye hides the channel whose handle is enabled on a stopped sheet: the handle moves to
// the other channel, and the scale boxes and the cursor readout show that channel's scales
// at once, as a click on its handle then gives them; CH2 is shown at another time/div.
TEST_F(CSheetMouseTest, TheHandleOfAHiddenChannelHandsOnItsBoxesAndReadout) {
    CQtWindowService windows;
    CWindowService::Install(&windows);
    TakeModelTable();
    CYTSheetView& sheet = Sheet();
    CChildFrame& frame = Frame();
    sheet.m_Cursor1.SetCursorType(CURSOR_VERTICAL);
    sheet.m_Cursor2.SetCursorType(CURSOR_VERTICAL);
    ClickHandle(kCh2Handle, sheet.m_Block2);
    Choose(frame.m_pTimeCombo, frame.m_pTimeCombo->currentIndex() + 2);
    const auto boxes = [&] {
        return std::pair{frame.m_pVoltCombo->currentText(), frame.m_pTimeCombo->currentText()};
    };
    const struct {
        int hidden;
        QRect fromArea;
        CDSOMoveBlock& from;
        QRect toArea;
        CDSOMoveBlock& to;
    } cases[] = {{0, kCh1Handle, sheet.m_Block1, kCh2Handle, sheet.m_Block2},
                 {1, kCh2Handle, sheet.m_Block2, kCh1Handle, sheet.m_Block1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden);
        ClickHandle(c.fromArea, c.from);
        const auto ownBoxes = boxes();
        const std::vector<std::uint8_t> ownReadout = RecordOf(sheet.m_Info);

        SetEye(sheet, c.hidden, 0);
        EXPECT_EQ(c.from.GetBlockEnable(), 0);
        EXPECT_EQ(c.to.GetBlockEnable(), 1);
        const auto handedOnBoxes = boxes();
        const std::vector<std::uint8_t> handedOnReadout = RecordOf(sheet.m_Info);
        EXPECT_NE(handedOnBoxes, ownBoxes);
        EXPECT_NE(handedOnReadout, ownReadout);

        SetEye(sheet, c.hidden, 1);
        ClickHandle(c.toArea, c.to);
        EXPECT_EQ(boxes(), handedOnBoxes);
        EXPECT_EQ(RecordOf(sheet.m_Info), handedOnReadout);
    }
    CWindowService::Install(nullptr);
}

// A scale chosen in a box of a stopped sheet reaches the cursor readout at once: it reads
// what a click on the handle then gives - time/div and volts/div for CH1, Hz/div and dB/div
// for the spectrum.
TEST_F(CSheetMouseTest, AScaleChosenInABoxReachesTheReadoutAtOnce) {
    TakeModelTable();
    CYTSheetView& sheet = Sheet();
    CChildFrame& frame = Frame();
    tagWaveformParam spectrum = TwoChannelSettings();
    spectrum.nShow[2] = 1;
    spectrum.nMathMode = CYTSheetView::kFftMode;
    spectrum.nFFTdBDiv = 10;
    spectrum.nFFTdBIndex = 3;
    spectrum.fFFTHzDiv = 50000000.0f;
    const struct {
        const char* name;
        tagWaveformParam settings;
        CURSOR_TYPE cursors;
        QComboBox* box;
        QRect area;
        CDSOMoveBlock& block;
    } cases[] = {
        {"time/div", TwoChannelSettings(), CURSOR_VERTICAL, frame.m_pTimeCombo, kCh1Handle,
         sheet.m_Block1},
        {"volts/div", TwoChannelSettings(), CURSOR_HORIZONTAL, frame.m_pVoltCombo, kCh1Handle,
         sheet.m_Block1},
        {"Hz/div", spectrum, CURSOR_VERTICAL, frame.m_pTimeCombo, kMathHandle, sheet.m_Block3},
        {"dB/div", spectrum, CURSOR_HORIZONTAL, frame.m_pVoltCombo, kMathHandle, sheet.m_Block3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild(c.settings);
        sheet.m_WfmCH2.SetPivot(CPoint(0, 400));
        sheet.m_Cursor1.SetCursorType(c.cursors);
        sheet.m_Cursor2.SetCursorType(c.cursors);
        ClickHandle(c.area, c.block);
        const std::vector<std::uint8_t> before = RecordOf(sheet.m_Info);
        const int index = c.box->currentIndex();
        Choose(c.box, index + 2 < c.box->count() ? index + 2 : index - 2);
        const std::vector<std::uint8_t> chosen = RecordOf(sheet.m_Info);
        EXPECT_NE(chosen, before);
        ClickHandle(c.area, c.block);
        EXPECT_EQ(RecordOf(sheet.m_Info), chosen);
    }
}

} // namespace
