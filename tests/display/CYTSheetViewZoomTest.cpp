// Zoom commands of the waveform sheet: steps and texts, their ends, zoom to fit, the
// scroll sizes for the client, and the point kept at the centre.
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CCmdUI.h"
#include "tests/display/SheetTestSupport.h"

#include <QComboBox>
#include <QScrollBar>

namespace {

using namespace ResourceIds;

// Each test gets a new fixture and so its own sheet, opened by the first Frame() or Sheet() call.
// The helpers read the widgets, not the view's fields, to show that a command also reached the
// combo and the scroll bars.
class CYTSheetViewZoomTest : public CSheetTest {
protected:
    std::string ZoomText() { return Frame().m_pZoomCombo->currentText().toStdString(); }
    QPoint ScrollPosition() {
        return {Sheet().horizontalScrollBar()->value(), Sheet().verticalScrollBar()->value()};
    }
};

TEST_F(CYTSheetViewZoomTest, ZoomCommandsStepWithinOneTo36) {
    // A step adds or takes 1 without rounding to whole steps, so 7.5 becomes 8.5, and the text is
    // the step times 20 %, here 170 %. At 1 and 36 the command still counts as handled but leaves
    // the zoom alone.
    const struct {
        float from;
        unsigned int command;
        float to;
        const char* text;
    } cases[] = {
        {5, ID_ZOOM_IN, 6, "120%"},       {35, ID_ZOOM_IN, 36, "720%"},
        {36, ID_ZOOM_IN, 36, "720%"},     {5, ID_ZOOM_OUT, 4, "80%"},
        {2, ID_ZOOM_OUT, 1, "20%"},       {1, ID_ZOOM_OUT, 1, "20%"},
        {7.5f, ID_ZOOM_IN, 8.5f, "170%"},
    };
    SetClientSize(QSize(450, 350));
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.from << " " << test.command);
        Sheet().SetZoom(test.from);
        ASSERT_TRUE(Sheet().OnCommand(test.command));
        EXPECT_EQ(Sheet().m_fZoom, test.to);
        EXPECT_EQ(ZoomText(), test.text);
    }
    for (const unsigned int id : {ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_FIT}) {
        CCmdUI ui(id);
        EXPECT_TRUE(Sheet().OnUpdateCommand(id, ui));
        EXPECT_TRUE(ui.IsEnabled());
    }
}

TEST_F(CYTSheetViewZoomTest, ZoomToFitTakesTheLargestStepTheClientHolds) {
    SetClientSize(QSize(450, 350));
    // SetClientSize() gives up silently when the frame cannot reach the size, and the numbers
    // below need exactly this one: 450 / 100 and 350 / 80 both round down to 4.
    ASSERT_EQ(Sheet().viewport()->size(), QSize(450, 350));
    Sheet().SetZoom(20);
    Sheet().OnZoomFit();
    EXPECT_EQ(Sheet().m_fZoom, 4.0f);
    EXPECT_EQ(ZoomText(), "80%");
    EXPECT_EQ(Sheet().m_ptZoomCenter, CPoint(200, 160));
    // The centre (200, 160) cannot go to the client's centre: the scene starts at 0.
    EXPECT_EQ(ScrollPosition(), QPoint(0, 0));

    // Smaller than the 100 x 80 of step 1, so the lower end is taken.
    SetClientSize(QSize(90, 70));
    Sheet().OnZoomFit();
    EXPECT_EQ(Sheet().m_fZoom, 1.0f);
    EXPECT_EQ(ZoomText(), "20%");
}

TEST_F(CYTSheetViewZoomTest, ZoomingKeepsItsPointAtTheCentre) {
    SetClientSize(QSize(450, 350));
    Sheet().OnZoomFit();
    Sheet().OnZoomIn();
    // ((200 - 30) x 5 / 4 + 30, (160 - 30) x 5 / 4 + 30)
    EXPECT_EQ(Sheet().m_ptZoomCenter, CPoint(242, 192));
    EXPECT_EQ(ScrollPosition(), QPoint(242 - 225, 192 - 175));
    Sheet().OnZoomOut();
    // Centres are cut to whole pixels, so in and out do not cancel: (242 - 30) x 4 / 5 + 30 =
    // 199.6 gives 199, not the 200 of the start.
    EXPECT_EQ(Sheet().m_ptZoomCenter, CPoint(199, 159));
}

TEST_F(CYTSheetViewZoomTest, ScrollSizesCoverTheSceneOrTheClient) {
    SetClientSize(QSize(450, 350));
    Sheet().SetZoom(5);
    Sheet().RecalcScrollSizes();
    EXPECT_EQ(Sheet().horizontalScrollBar()->maximum(), 625 - 450);
    EXPECT_EQ(Sheet().verticalScrollBar()->maximum(), 500 - 350);
    EXPECT_EQ(Sheet().m_bPanPossible, 1);

    // Set by hand so that the recalculation has a mode to clear: at step 2 the scene of 250 x 200
    // fits the client, which ends panning.
    Sheet().m_bPanMode = 1;
    Sheet().SetZoom(2);
    Sheet().RecalcScrollSizes();
    EXPECT_EQ(Sheet().horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Sheet().verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(Sheet().m_bPanPossible, 0);
    EXPECT_EQ(Sheet().m_bPanMode, 0);
}

} // namespace
