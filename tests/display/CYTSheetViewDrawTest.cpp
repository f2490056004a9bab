// The waveform sheet's paint: the X-Y picture, the time display's traces, what the other
// display formats leave, the status panes, the scale boxes, and the handles and marks a
// paint shows, hides and hands on.
#include "display/CWfmPropertiesDlg.h"
#include "display/CYTSheetView.h"
#include "display/TraceBuilding.h"
#include "framework/frame/CChildFrame.h"
#include "framework/frame/CPaneStatusBar.h"
#include "platform/qt/CDC.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/display/SheetTestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

const QColor kMagenta(255, 0, 255);
const QColor kCh1Colour(255, 255, 0);
// The screen at zoom 5 (100 %), device pixels.
const QRect kScreen(30, 30, 500, 400);

class CYTSheetViewDrawTest : public CSheetTest {
protected:
    // The scene at zoom 5 from the scene's point scroll.
    QImage Render(QPoint scroll = QPoint()) {
        QImage image(625, 500, QImage::Format_RGB32);
        Sheet().RenderScene(image, scroll);
        return image;
    }
    // A paint of the view onto an image, as the screen gets it.
    QImage Paint() {
        QImage target(Sheet().viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter painter(&target);
        CDC dc = CDC::ForImage(painter, target);
        Sheet().OnDraw(&dc);
        painter.end();
        return target;
    }
    // The scene's point at the view's top-left corner, device pixels.
    QPoint ScrollPosition() {
        return {Sheet().horizontalScrollBar()->value(), Sheet().verticalScrollBar()->value()};
    }
    // The two scale boxes are not hidden (whether their toolbar shows is the frame's).
    bool BoxesShown() {
        return !Frame().m_pVoltCombo->isHidden() && !Frame().m_pTimeCombo->isHidden();
    }
};

TEST_F(CYTSheetViewDrawTest, XYOfZeroSamplesIsOneMagentaPixelAtTheScreensCentre) {
    CTestSampleBuffers buffers(100);
    Sheet().SetWaveLength(100);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nDisplayFormat = 1;
    Rebuild(settings);

    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(280, 230), kMagenta);
    EXPECT_EQ(PixelCount(image, kScreen, kMagenta), 1);
    // "X-Y Mode" above the screen.
    EXPECT_GT(PixelCount(image, QRect(0, 0, 625, 30), kMagenta), 0);
    EXPECT_FALSE(BoxesShown());

    // Scrolled, the pixel moves with the scene.
    EXPECT_EQ(Render(QPoint(10, 20)).pixelColor(270, 210), kMagenta);
    // At zoom 10 the screen's centre lies at (530, 430).
    Sheet().SetZoom(10.0f);
    QImage large(1100, 900, QImage::Format_RGB32);
    Sheet().RenderScene(large, QPoint());
    EXPECT_EQ(large.pixelColor(530, 430), kMagenta);
}

TEST_F(CYTSheetViewDrawTest, BlackAndWhiteDrawsBlackInkOnWhitePaper) {
    CTestSampleBuffers buffers(100);
    Sheet().SetWaveLength(100);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nDisplayFormat = 1;
    Rebuild(settings);
    Sheet().m_nColorMode = 1;
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(280, 230), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
    EXPECT_EQ(PixelCount(image, kScreen, kMagenta), 0);
}

TEST_F(CYTSheetViewDrawTest, XYPairsThePointsUpToTheShorterTrace) {
    CTestSampleBuffers buffers(4, 0x10);
    Sheet().SetWaveLength(4);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nDisplayFormat = 1;
    Rebuild(settings);
    {
        CDSOWaveform& ch2 = Sheet().m_WfmCH2;
        const std::vector<CPoint> two(ch2.Points().begin(), ch2.Points().begin() + 2);
        ch2.SetPoints(two.size(), [&](std::size_t i) { return two[i]; });
    }
    Sheet().ResizeWaveBuffers(50);
    const QImage image = Render();
    // (16 x 8 + 1600, 16 x 8 - 800) is (1728, -672): pixel (300, 198).
    EXPECT_EQ(image.pixelColor(300, 198), kMagenta);
    EXPECT_EQ(PixelCount(image, kScreen, kMagenta), 1);
}

TEST_F(CYTSheetViewDrawTest, TimeDisplayDrawsTheTracesThatAreOn) {
    CTestSampleBuffers buffers(100);
    Sheet().SetWaveLength(100);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[1] = 0;
    Rebuild(settings);
    const QImage image = Render();
    // CH1 at its zero line across the screen.
    EXPECT_EQ(image.pixelColor(280, 230), kCh1Colour);
    EXPECT_GT(PixelCount(image, QRect(31, 230, 498, 1), kCh1Colour), 450);
    EXPECT_EQ(PixelCount(image, kScreen, kMagenta), 0);

    // Hidden by the user: gone.
    Sheet().m_WfmCH1.SetWfmShow(0);
    EXPECT_EQ(PixelCount(Render(), QRect(31, 230, 498, 1), kCh1Colour), 0);
}

TEST_F(CYTSheetViewDrawTest, OtherDisplayFormatsLeaveTheGraticuleAlone) {
    CTestSampleBuffers buffers(100, 0x20);
    Sheet().SetWaveLength(100);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nDisplayFormat = 7;
    Rebuild(settings);

    QImage expected(625, 500, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        CDC dc = CDC::ForImage(painter, expected);
        CYTSheetView::PrepareMapping(dc, 5.0f);
        CDSOGraticule graticule;
        graticule.SetZoomScale(5.0f);
        graticule.DrawGraticule(&dc);
        graticule.DrawCoverArea(&dc, 625, 500);
    }
    EXPECT_EQ(Render(), expected);
}

TEST_F(CYTSheetViewDrawTest, EachPaintWritesTheStatusPanesInTheUsersColourMode) {
    Frame().show();
    Sheet().m_nColorMode = 1;
    Paint();
    CPaneStatusBar* status = Frame().GetStatusBar();
    EXPECT_EQ(status->GetPaneText(1), "0%");
    EXPECT_EQ(status->GetPaneText(2), szStatus[0][0]);
    EXPECT_EQ(status->GetPaneText(3), szColor[0][0]);
    EXPECT_EQ(status->GetPaneText(4), szStyle[1][0]);
    EXPECT_EQ(Sheet().m_nColorMode, 0);

    Sheet().m_nUserColorMode = 1;
    Sheet().m_WfmCH1.SetDisplayStyle(WFM_DISPLAY_DOTS);
    Sheet().StartLiveUpdate();
    Paint();
    EXPECT_EQ(status->GetPaneText(2), szStatus[1][0]);
    EXPECT_EQ(status->GetPaneText(3), szColor[1][0]);
    EXPECT_EQ(status->GetPaneText(4), szStyle[0][0]);
    EXPECT_EQ(Sheet().m_nColorMode, 1);
    Sheet().StopLiveUpdate();
}

TEST_F(CYTSheetViewDrawTest, ScaleBoxesShowOnlyWhileTheSheetIsNotLive) {
    CTestSampleBuffers buffers(10);
    Sheet().SetWaveLength(10);
    Rebuild(TwoChannelSettings());
    EXPECT_FALSE(BoxesShown()); // as the frame made them
    Paint();
    EXPECT_TRUE(BoxesShown());
    Sheet().StartLiveUpdate();
    EXPECT_FALSE(BoxesShown());
    Paint();
    EXPECT_FALSE(BoxesShown());
    Sheet().StopLiveUpdate();
    EXPECT_TRUE(BoxesShown());
}

TEST_F(CYTSheetViewDrawTest, AHiddenTracesHandleIsHandedOn) {
    CTestSampleBuffers buffers(10);
    Sheet().SetWaveLength(10);
    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[2] = 1;
    Rebuild(settings);
    ASSERT_EQ(Sheet().m_Block1.GetBlockEnable(), 1);

    // Hidden in the Properties: the handle moves on as they are applied; a paint draws the
    // handles as they are.
    const auto hide = [&](int CWfmPropertiesDlg::*shown) {
        CWfmPropertiesDlg dialog(m_resources);
        dialog.m_pView = &Sheet();
        dialog.FillFromView();
        dialog.*shown = 0;
        dialog.ApplyToView();
    };
    hide(&CWfmPropertiesDlg::m_bShowCH1);
    EXPECT_EQ(Sheet().m_Block1.GetBlockEnable(), 0);
    EXPECT_EQ(Sheet().m_Block2.GetBlockEnable(), 1);

    hide(&CWfmPropertiesDlg::m_bShowCH2);
    EXPECT_EQ(Sheet().m_Block2.GetBlockEnable(), 0);
    EXPECT_EQ(Sheet().m_Block3.GetBlockEnable(), 1);

    Sheet().m_WfmMath.SetWfmShow(0);
    Paint();
    EXPECT_EQ(Sheet().m_Block3.GetBlockEnable(), 1);
}

TEST_F(CYTSheetViewDrawTest, WithoutATraceTheMarksDisappear) {
    CTestSampleBuffers buffers(10);
    Sheet().SetWaveLength(10);
    Sheet().m_Cursor1.SetCursorType(CURSOR_HORIZONTAL);
    Rebuild(TwoChannelSettings());
    Paint();
    EXPECT_EQ(Sheet().m_Cursor1.GetVisible(), 1);
    EXPECT_EQ(Sheet().m_Rail.GetVisible(), 1);
    EXPECT_EQ(Sheet().m_Block1.GetVisible(), 1);

    tagWaveformParam settings = TwoChannelSettings();
    settings.nShow[0] = settings.nShow[1] = 0;
    Rebuild(settings);
    Sheet().m_Block3.SetVisible(1);
    Paint();
    const CDSOItem* hidden[] = {&Sheet().m_Cursor1, &Sheet().m_Cursor2, &Sheet().m_Info,
                                &Sheet().m_Block1,  &Sheet().m_Block2,  &Sheet().m_Rail};
    for (const CDSOItem* item : hidden) {
        EXPECT_EQ(item->GetVisible(), 0);
    }
    EXPECT_EQ(Sheet().m_Block3.GetVisible(), 1);
}

// The screen's paint copies the background it kept unless what the background shows has
// changed; each picture is the one drawn from scratch.
TEST_F(CYTSheetViewDrawTest, APaintOverTheKeptBackgroundIsThePictureDrawnAfresh) {
    CTestSampleBuffers buffers(100, 0x20);
    Sheet().SetWaveLength(100);
    Rebuild(TwoChannelSettings());
    SetClientSize(QSize(450, 350));
    struct Change {
        const char* name;
        std::function<void(CYTSheetView&)> apply;
    };
    const Change changes[] = {
        {"grid colour", [](CYTSheetView& s) { s.m_Graticule.SetGtColor(RGB(0, 200, 0)); }},
        {"background colour", [](CYTSheetView& s) { s.m_Graticule.SetBgColor(RGB(0, 0, 90)); }},
        {"graticule type",
         [](CYTSheetView& s) { s.m_Graticule.SetGraticuleType(GRATICULE_CROSSHAIR); }},
        {"scale block across the top edge", [](CYTSheetView& s) { s.m_Param.MoveInfo(300, 1360); }},
        {"black and white", [](CYTSheetView& s) { s.m_nUserColorMode = 1; }},
        {"zoom step", [](CYTSheetView& s) { s.SetZoom(7.0f); }},
        {"scroll position", [](CYTSheetView& s) { s.horizontalScrollBar()->setValue(40); }},
    };
    const auto freshPicture = [this](QSize size) {
        QImage fresh(size, QImage::Format_RGB32);
        Sheet().RenderScene(fresh, ScrollPosition());
        return fresh;
    };
    QImage previous = Paint();
    EXPECT_EQ(previous, freshPicture(previous.size()));
    EXPECT_EQ(Paint(), previous);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(Sheet());
        const QImage painted = Paint();
        EXPECT_NE(painted, previous);
        EXPECT_EQ(painted, freshPicture(painted.size()));
        previous = painted;
    }
    // A new record over the kept background.
    std::fill(buffers.ch1.begin(), buffers.ch1.end(), 0x50);
    Rebuild(TwoChannelSettings());
    const QImage painted = Paint();
    EXPECT_NE(painted, previous);
    EXPECT_EQ(painted, freshPicture(painted.size()));
}

// A record of the deepest store depth: the sheet keeps its samples, not a point per
// sample, and draws the same pixels as its traces given every sample as a point of its
// own, one at a time - at 100 %, zoomed in and scrolled, as lines and as dots.
TEST_F(CYTSheetViewDrawTest, ADeepSheetDrawsThePixelsOfEverySample) {
    constexpr int kDepth = 640000;
    CTestSampleBuffers buffers(kDepth);
    std::mt19937 generator(41);
    std::uniform_int_distribution<int> noise(-5, 5);
    for (int i = 0; i < kDepth; ++i) {
        buffers.ch1[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>(std::lround(80 * std::sin(i / 5300.0)) + noise(generator));
        buffers.ch2[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((i / 20000) % 2 == 0 ? 50 : -50);
    }
    g_CH1DexY = 0x10;
    Sheet().SetWaveLength(kDepth);
    Rebuild(TwoChannelSettings());
    CYTSheetView& sheet = Sheet();
    EXPECT_EQ(sheet.m_WfmCH1.m_vecPoint.capacity(), 0u);
    EXPECT_EQ(sheet.m_WfmCH1.GetPoint(kDepth - 1).y,
              ChannelSampleY(buffers.ch1.back(), g_CH1DexY, false));
    struct View {
        float zoom;
        QPoint scroll;
        WFM_DISPLAY_STYLE style;
    };
    const View views[] = {{5.0f, {0, 0}, WFM_DISPLAY_VECTORS},
                          {13.0f, {700, 250}, WFM_DISPLAY_VECTORS},
                          {5.0f, {0, 0}, WFM_DISPLAY_DOTS}};
    std::vector<QImage> drawn;
    for (const View& view : views) {
        sheet.m_fZoom = view.zoom;
        sheet.m_WfmCH1.SetDisplayStyle(view.style);
        sheet.m_WfmCH2.SetDisplayStyle(view.style);
        drawn.push_back(Render(view.scroll));
    }
    // The plain way: every sample added as a point.
    for (int channel = 0; channel < 2; ++channel) {
        CDSOWaveform& trace = channel == 0 ? sheet.m_WfmCH1 : sheet.m_WfmCH2;
        const std::vector<unsigned char>& samples = channel == 0 ? buffers.ch1 : buffers.ch2;
        const int offset = channel == 0 ? g_CH1DexY : g_CH2DexY;
        trace.RemoveAllPoint();
        for (int i = 0; i < kDepth; ++i) {
            trace.AddPoint(
                CPoint(static_cast<std::int32_t>(static_cast<float>(i) * sheet.m_fXStep),
                       ChannelSampleY(samples[static_cast<std::size_t>(i)], offset, false)));
        }
    }
    for (std::size_t i = 0; i < std::size(views); ++i) {
        SCOPED_TRACE(i);
        sheet.m_fZoom = views[i].zoom;
        sheet.m_WfmCH1.SetDisplayStyle(views[i].style);
        sheet.m_WfmCH2.SetDisplayStyle(views[i].style);
        EXPECT_EQ(Render(views[i].scroll), drawn[i]);
    }
}

} // namespace
