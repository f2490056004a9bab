// The Properties dialog of the waveform sheet, run from its command and driven while it
// runs modally: it shows the drawing objects' settings, applies them on OK and Apply,
// keeps what Apply did after Cancel, changes the cursor style in place, copies the trigger
// point under the lock, and takes colours and fonts from their dialogs.
#include "display/CWfmPropertiesDlg.h"
#include "display/CYTSheetView.h"
#include "framework/buttons/CIconButton.h"
#include "framework/resources/ResourceIds.h"
#include "tests/display/SheetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using ResourceIds::ID_VIEW_PROPERTIES;
using Dlg = CWfmPropertiesDlg;

// The dialog's controls carry their numeric id as object name, so id 7 is looked up as "7".
// findChild gives null when no child has both that name and the type Widget, and the callers use
// the result unchecked, so the id and the widget type must match the dialog.
template <typename Widget> Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

// Looks the control up as QAbstractButton, so one helper serves push buttons, icon buttons and
// check boxes. A click toggles a check box from its present state, so a test must know how the box
// starts.
void Click(QWidget* dialog, int id) {
    Control<QAbstractButton>(dialog, id)->click();
}

class CWfmPropertiesDlgTest : public CSheetTest {
protected:
    // The sample buffers are a member and so exist before this runs. The wave length is set before
    // Rebuild and equals their 100 samples.
    void SetUp() override {
        Sheet().SetWaveLength(100);
        Rebuild(TwoChannelSettings());
    }

    // Runs the Properties command; drive works on the open dialog and closes it (Cancel
    // closes it when drive has not).
    void RunProperties(const std::function<void(QWidget*)>& drive) {
        bool driven = false;
        // The command blocks in the dialog's own event loop, so the driver has to be queued before
        // it. The zero timer fires once that loop runs, and the locals captured by reference are
        // still alive because OnCommand has not returned.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // The cast also gives null when no modal window is open. Then drive is skipped and the
            // check of driven after the command fails, so a dialog that did not appear cannot pass
            // unnoticed.
            if (dynamic_cast<CWfmPropertiesDlg*>(dialog) != nullptr) {
                drive(dialog);
                driven = true;
                // A drive that clicked OK or Cancel has already hidden the dialog. One that only
                // looked at it leaves it open, and without this click the modal loop would not
                // end.
                if (dialog->isVisible()) {
                    Click(dialog, IDCANCEL);
                }
            }
        });
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_TRUE(Sheet().OnCommand(ID_VIEW_PROPERTIES));
        EXPECT_TRUE(driven);
    }

    // 100 samples, the same figure SetUp passes to SetWaveLength; change both together.
    CTestSampleBuffers m_buffers{100};
};

TEST_F(CWfmPropertiesDlgTest, ShowsTheObjectsSettings) {
    CYTSheetView& sheet = Sheet();
    sheet.m_Graticule.SetGraticuleType(GRATICULE_CROSSHAIR);
    sheet.m_WfmCH1.SetDisplayStyle(WFM_DISPLAY_DOTS);
    sheet.m_WfmCH2.SetWfmShow(0);
    sheet.m_Cursor1.SetCursorType(CURSOR_VERTICAL);
    sheet.m_Cursor1.SetTrackFlag(1);
    sheet.m_Rail.SetTrigLockFlag(1);
    sheet.m_nColorMode = 1;
    RunProperties([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Properties"));
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::IDC_GRATICULE_STYLE)->currentText(),
                  QStringLiteral("Crosshair"));
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::IDC_WFM_STYLE)->currentText(),
                  QStringLiteral("Dots"));
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::IDC_COLOR_MODE)->currentText(),
                  QStringLiteral("B&W"));
        EXPECT_EQ(Control<QComboBox>(dialog, Dlg::IDC_CURSOR_STYLE)->currentText(),
                  QStringLiteral("Vertical"));
        EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::IDC_SHOW_CH1)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(dialog, Dlg::IDC_SHOW_CH2)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::IDC_TRACKING)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::IDC_LOCK_TRIGGER)->isChecked());
        // CH1 takes part and is shown: its trigger marker is visible.
        EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::IDC_SHOW_TRIGGER)->isChecked());
        EXPECT_EQ(Control<CIconButton>(dialog, Dlg::IDC_CH1_COLOR)->text(), QStringLiteral("Ch1"));
        EXPECT_EQ(Control<QPushButton>(dialog, Dlg::IDC_APPLY)->text(), QStringLiteral("Apply"));
    });
}

// OK writes the settings back even when nothing was touched. The cursors take the readout's text
// colour, while the values read from the sheet beforehand must come back unchanged.
TEST_F(CWfmPropertiesDlgTest, OkWithoutChangesOnlyRecoloursTheCursors) {
    CYTSheetView& sheet = Sheet();
    // An arbitrary colour unlike the readout's text colour, so that the recolouring can be seen.
    sheet.m_Cursor1.SetCursorColor(RGB(1, 2, 3));
    const COLORREF ch1 = sheet.m_WfmCH1.GetWfmColor();
    const CPoint cursor = sheet.m_Cursor1.GetPos();
    const int graticule = sheet.m_Graticule.GetGraticuleType();
    RunProperties([](QWidget* dialog) { Click(dialog, IDOK); });
    EXPECT_EQ(sheet.m_Cursor1.GetCursorColor(), sheet.m_Info.GetTextColor());
    EXPECT_EQ(sheet.m_Cursor2.GetCursorColor(), sheet.m_Info.GetTextColor());
    EXPECT_EQ(sheet.m_WfmCH1.GetWfmColor(), ch1);
    EXPECT_EQ(sheet.m_Cursor1.GetPos(), cursor);
    EXPECT_EQ(sheet.m_Graticule.GetGraticuleType(), graticule);
    EXPECT_EQ(sheet.m_nUserColorMode, 0);
}

TEST_F(CWfmPropertiesDlgTest, ApplyThenCancelKeepsWhatApplyDid) {
    CYTSheetView& sheet = Sheet();
    RunProperties([&](QWidget* dialog) {
        // The enum value serves as the list index, so the box's entries must stand in the order of
        // the enum.
        Control<QComboBox>(dialog, Dlg::IDC_GRATICULE_STYLE)->setCurrentIndex(GRATICULE_FRAME);
        Control<QComboBox>(dialog, Dlg::IDC_COLOR_MODE)->setCurrentIndex(1);
        // CH2 starts shown, so this click clears its box.
        Click(dialog, Dlg::IDC_SHOW_CH2);
        Click(dialog, Dlg::IDC_APPLY);
        EXPECT_TRUE(dialog->isVisible());
        // Checked while the dialog is still open: Apply has to reach the sheet at once, not when
        // the dialog closes.
        EXPECT_EQ(sheet.m_Graticule.GetGraticuleType(), GRATICULE_FRAME);

        // Changed after Apply, so Cancel must drop it; the traces are still drawn as vectors at
        // the end.
        Control<QComboBox>(dialog, Dlg::IDC_WFM_STYLE)->setCurrentIndex(WFM_DISPLAY_DOTS);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(sheet.m_Graticule.GetGraticuleType(), GRATICULE_FRAME);
    EXPECT_EQ(sheet.m_nColorMode, 1);
    // Both modes have to change: a paint sets m_nColorMode from m_nUserColorMode, so a change to
    // the former alone would be lost at the next paint.
    EXPECT_EQ(sheet.m_nUserColorMode, 1);
    EXPECT_EQ(sheet.m_WfmCH2.GetWfmShow(), 0);
    EXPECT_EQ(sheet.m_WfmCH1.GetDisplayStyle(), WFM_DISPLAY_VECTORS);
}

TEST_F(CWfmPropertiesDlgTest, ChangingTheCursorStyleKeepsThePlaces) {
    CYTSheetView& sheet = Sheet();
    sheet.m_Cursor1.SetCursorType(CURSOR_HORIZONTAL);
    sheet.m_Cursor2.SetCursorType(CURSOR_HORIZONTAL);
    // Only the first cursor is moved. The second stays where the sheet put it, which the checks
    // below expect to be (500, 500).
    sheet.m_Cursor1.SetPos(-400, 300);
    RunProperties([](QWidget* dialog) {
        Control<QComboBox>(dialog, Dlg::IDC_CURSOR_STYLE)->setCurrentIndex(CURSOR_VERTICAL);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(sheet.m_Cursor1.GetCursorType(), CURSOR_VERTICAL);
    EXPECT_EQ(sheet.m_Cursor2.GetCursorType(), CURSOR_VERTICAL);
    EXPECT_EQ(sheet.m_Cursor1.GetPos(), CPoint(-400, 300));
    EXPECT_EQ(sheet.m_Cursor2.GetPos(), CPoint(500, 500));
    // Half a graticule right and down, in logical units.
    EXPECT_EQ(sheet.m_Cursor1.GetPrePos(), CPoint(1200, -500));
    // Half a graticule is 1600 across and 800 down, and y falls downwards: 500 + 1600 = 2100 and
    // 500 - 800 = -300. For the first cursor, -400 + 1600 = 1200 and 300 - 800 = -500.
    EXPECT_EQ(sheet.m_Cursor2.GetPrePos(), CPoint(2100, -300));
}

TEST_F(CWfmPropertiesDlgTest, LockingTheTriggerPointCopiesTheEnabledTracesOffset) {
    CYTSheetView& sheet = Sheet();
    // The enabled handle picks the trace whose offset is copied. With the second one enabled,
    // CH2's (30, 40) is the source.
    sheet.m_Block1.SetBlockEnable(0);
    sheet.m_Block2.SetBlockEnable(1);
    sheet.m_WfmCH2.SetOffSet(30, 40);
    // The math trace receives the offset only while it is enabled; the second half of the test
    // switches it off.
    sheet.m_WfmMath.m_bEnable = 1;
    RunProperties([](QWidget* dialog) {
        Click(dialog, Dlg::IDC_LOCK_TRIGGER);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(sheet.m_Rail.GetTrigLockFlag(), 1);
    for (const CDSOWaveform* trace : {&sheet.m_WfmCH1, &sheet.m_WfmMath}) {
        long dx = 0;
        long dy = 0;
        trace->GetOffSet(dx, dy);
        EXPECT_EQ(dx, 30);
        EXPECT_EQ(dy, 40);
    }

    // A hidden trace keeps its own.
    sheet.m_WfmCH2.SetOffSet(70, 80);
    sheet.m_WfmMath.m_bEnable = 0;
    // The lock is still on from the first run, so the box opens checked and OK alone copies again:
    // CH1 goes from 30 to 70, and the disabled math trace stays at 30.
    RunProperties([](QWidget* dialog) { Click(dialog, IDOK); });
    long dx = 0;
    long dy = 0;
    sheet.m_WfmMath.GetOffSet(dx, dy);
    EXPECT_EQ(dx, 30);
    sheet.m_WfmCH1.GetOffSet(dx, dy);
    EXPECT_EQ(dx, 70);
}

TEST_F(CWfmPropertiesDlgTest, ColourDialogsColourTheSwatchesAndTheTraces) {
    CYTSheetView& sheet = Sheet();
    // Two answers are queued for three dialogs. They are used in order, CH1 then background, and
    // the third dialog finds none left and counts as cancelled.
    m_dialogs.QueueColor(RGB(10, 20, 30));
    m_dialogs.QueueColor(RGB(40, 50, 60));
    RunProperties([&](QWidget* dialog) {
        Click(dialog, Dlg::IDC_CH1_COLOR);
        Click(dialog, Dlg::IDC_BG_COLOR);
        // A cancelled colour dialog keeps the colour.
        Click(dialog, Dlg::IDC_GT_COLOR);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(sheet.m_WfmCH1.GetWfmColor(), RGB(10, 20, 30));
    // The trace's handle takes the new colour along with the trace.
    EXPECT_EQ(sheet.m_Block1.GetBlockColor(), RGB(10, 20, 30));
    EXPECT_EQ(sheet.m_Graticule.GetBgColor(), RGB(40, 50, 60));
    const std::vector<COLORREF> started = m_dialogs.ColorDialogs();
    ASSERT_EQ(started.size(), 3u);
    // The recorded colours are those the dialogs started with. The third equals the grid colour
    // after OK, so that dialog opened on the current colour and its cancelling changed nothing.
    EXPECT_EQ(started[2], sheet.m_Graticule.GetGtColor());

    // The swatch shows the chosen colour.
    RunProperties([](QWidget* dialog) {
        CIconButton* swatch = Control<CIconButton>(dialog, Dlg::IDC_CH1_COLOR);
        QImage face(swatch->size(), QImage::Format_RGB32);
        swatch->render(&face);
        EXPECT_EQ(face.pixelColor(face.width() / 2, 4), QColor(10, 20, 30));
    });
}

TEST_F(CWfmPropertiesDlgTest, FontsAreStoredAtFiveTimesTheDialogsHeight) {
    CYTSheetView& sheet = Sheet();
    m_dialogs.QueueFont(QFont(QStringLiteral("Serif"), 10), RGB(200, 100, 50));
    RunProperties([](QWidget* dialog) {
        Click(dialog, Dlg::IDC_INFO_FONT);
        Click(dialog, IDOK);
    });
    // A 10 point font is 13 pixels high at 96 dots per inch (10 x 96 / 72 = 13.3), and 5 x 13 =
    // 65. The minus sign marks a character height, as in a LOGFONT.
    EXPECT_EQ(sheet.m_Info.GetTextFont().lfHeight, -65);
    EXPECT_EQ(sheet.m_Info.GetTextFont().lfFaceName, "Serif");
    EXPECT_EQ(sheet.m_Info.GetTextColor(), RGB(200, 100, 50));
    EXPECT_EQ(sheet.m_Cursor1.GetCursorColor(), RGB(200, 100, 50));

    // No font is queued now, but the dialog still records what it was opened with. This tests the
    // way back: 65 / 5 = 13 pixels, or 9.75 points, shown as 10.
    RunProperties([](QWidget* dialog) { Click(dialog, Dlg::IDC_INFO_FONT); });
    const std::vector<RecordedFontDialog> fonts = m_dialogs.FontDialogs();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[1].font.pointSize(), 10);
    EXPECT_EQ(fonts[1].colour, RGB(200, 100, 50));
}

TEST_F(CWfmPropertiesDlgTest, ScaleInformationAndTriggerMarkerFollowTheirChecks) {
    CYTSheetView& sheet = Sheet();
    // Made visible first, so that the click on the scale box clears it.
    sheet.m_Param.SetVisible(1);
    RunProperties([](QWidget* dialog) {
        Click(dialog, Dlg::IDC_SHOW_SCALE);
        Click(dialog, Dlg::IDC_SHOW_TRIGGER);
        Click(dialog, Dlg::IDC_TRACKING);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(sheet.m_Param.GetVisible(), 0);
    EXPECT_EQ(sheet.m_Cursor1.GetTrackFlag(), 1);
    EXPECT_EQ(sheet.m_Cursor2.GetTrackFlag(), 1);
    // The one check governs the markers of all three traces, including the math trace.
    for (const CDSOWaveform* trace : {&sheet.m_WfmCH1, &sheet.m_WfmCH2, &sheet.m_WfmMath}) {
        EXPECT_EQ(trace->GetTrigVisible(), 0);
    }
    // The choice outlasts the next paint, and the dialog shows it again.
    QImage image(625, 500, QImage::Format_RGB32);
    // A paint must not switch the markers back on just because their traces are shown.
    sheet.RenderScene(image, QPoint());
    EXPECT_EQ(sheet.m_WfmCH1.GetTrigVisible(), 0);
    EXPECT_EQ(sheet.m_WfmCH2.GetTrigVisible(), 0);
    RunProperties([](QWidget* dialog) {
        EXPECT_FALSE(Control<QCheckBox>(dialog, Dlg::IDC_SHOW_TRIGGER)->isChecked());
        // The box opened cleared, so this click checks it again and the marker has to return with
        // the next paint.
        Click(dialog, Dlg::IDC_SHOW_TRIGGER);
        Click(dialog, IDOK);
    });
    sheet.RenderScene(image, QPoint());
    EXPECT_EQ(sheet.m_WfmCH1.GetTrigVisible(), 1);
}

} // namespace
