// The analysis windows' frame on its own (no main frame): its toolbar and status bar per
// window kind, Run and Stop by view kind, the source buttons, the page controls of the
// tabular window and the zoom and scale boxes of the waveform sheet.
#include "framework/frame/CChildFrame.h"
#include "framework/buttons/CIconButton.h"
#include "framework/frame/CPaneStatusBar.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/app/AppTestSupport.h"
#include "tests/framework/frame/FrameTestViews.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;
using namespace std::chrono_literals;

// The run state sits inside g_wfmParam, so the write holds g_csLock. Run reads it to decide
// whether to warn: "Ready" gives no message, "STOP" gives one.
void SetRunState(const char* state) {
    std::lock_guard lock(g_csLock);
    g_wfmParam.strRunState = state;
}

std::string Text(const QString& text) {
    return text.toStdString();
}

// The ids of the toolbar's items in order; 0 for a separator.
std::vector<int> ToolbarIds(const CChildFrame& frame) {
    std::vector<int> ids;
    for (const QAction* action : frame.m_wndToolBar->actions()) {
        ids.push_back(action->isSeparator() ? 0 : action->objectName().toInt());
    }
    return ids;
}

// Items are found by object name, which is the id in decimal. The result is null if this kind of
// window has no such item.
QAction* Button(const CChildFrame& frame, int id) {
    return frame.m_wndToolBar->findChild<QAction*>(QString::number(id));
}

// Puts the globals that a frame reads into a known state before each test: link down, language 0,
// one full page of samples and a running instrument.
class CChildFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bRunThreadR = 0;
        g_nLanguage = 0;
        waveDataLen = 3200;
        g_AcquireItemNum = CChildFrame::kRowsPerPage;
        SetRunState("Ready");
    }

    // The frame has no parent, so the returned pointer is its sole owner. The constructor reads
    // the record length and the link flag, so a test that needs other values sets them before this
    // call.
    std::unique_ptr<CChildFrame> MakeFrame(int templateId) {
        return std::make_unique<CChildFrame>(m_resources, templateId, nullptr);
    }

    // The frame owns the view; the reference is good only while the frame keeps it.
    template <class View, class... Args> View& SetView(CChildFrame& frame, Args&&... args) {
        auto view = std::make_unique<View>(std::forward<Args>(args)...);
        View& result = *view;
        frame.SetView(std::move(view));
        return result;
    }

    // Declared first, so it exists before SetUp changes the globals and is destroyed after the
    // other members.
    CSavedFrameGlobals m_saved;
    CResourceLibrary m_resources;
    CRecordingDialogService m_dialogs;
};

TEST_F(CChildFrameTest, EachKindHasItsToolbarControlsAndStatusBar) {
    // The items are listed in toolbar order with 0 for a separator; embedded names those that
    // carry a widget instead of being plain buttons.
    struct Case {
        int templateId;
        int toolbarId;
        std::vector<int> items;
        std::vector<int> embedded;
    };
    const Case cases[] = {
        {IDR_ANALYSE_BUS, 318, {32300, 32301, 0, 32878}, {}},
        {IDR_ARITHMETIC, 323, {32300, 32301}, {}},
        {IDR_POWER_SPECTRUM, 315, {32300, 32301}, {}},
        {IDR_MEASUREMENT, 209, {32300, 32301, 0, 32821, 32822}, {32821, 32822}},
        {IDR_TABULAR,
         211,
         {32300, 32301, 0, 32821, 32822, 32863, 0, 59147, 59148, 59150, 59151, 59149},
         {32821, 32822, 32863, 59147, 59148, 59150, 59151, 59149}},
        {IDR_YT_SHEET,
         213,
         {32300, 32301, 0, 32826, 32840, 32829, 0, 32302, 32303, 32304, 32305, 32839, 32306, 32307},
         {32302, 32306, 32307}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.templateId);
        const auto frame = MakeFrame(test.templateId);
        EXPECT_EQ(frame->m_nTemplateId, test.templateId);
        EXPECT_EQ(frame->m_wndToolBar->objectName().toInt(), test.toolbarId);
        EXPECT_EQ(ToolbarIds(*frame), test.items);
        for (const int id : test.items) {
            if (id == 0) {
                continue;
            }
            const bool embedded =
                std::find(test.embedded.begin(), test.embedded.end(), id) != test.embedded.end();
            QAction* item = frame->m_wndToolBar->findChild<QAction*>(QString::number(id));
            ASSERT_NE(item, nullptr) << id;
            // An embedded item is a QWidgetAction, and its widget bears the same id as object
            // name. For a plain button no widget of that name may exist.
            EXPECT_EQ(qobject_cast<QWidgetAction*>(item) != nullptr, embedded) << id;
            EXPECT_EQ(frame->findChild<QWidget*>(QString::number(id)) != nullptr, embedded) << id;
            // The tooltip is the part of the resource string after the line break. Without a
            // break, find gives npos, and npos + 1 wraps to 0, so the whole string is expected.
            const std::string text = m_resources.String(id).str();
            EXPECT_EQ(Text(embedded ? frame->findChild<QWidget*>(QString::number(id))->toolTip()
                                    : item->toolTip()),
                      text.substr(text.find('\n') + 1))
                << id;
        }

        const std::vector<std::pair<int, int>> panes = {
            {59143, 60}, {59144, 80}, {59145, 80}, {59146, 80}};
        for (const auto& [id, width] : panes) {
            const auto* pane = frame->GetStatusBar()->findChild<QLabel*>(QString::number(id));
            ASSERT_NE(pane, nullptr) << id;
            EXPECT_EQ(pane->width(), width);
        }
        ASSERT_EQ(frame->GetProgressCtrl(), frame->m_wndProgress);
        EXPECT_EQ(frame->GetProgressCtrl()->minimum(), 0);
        EXPECT_EQ(frame->GetProgressCtrl()->maximum(), 100);
        EXPECT_EQ(frame->size(), QSize(800, 600));
    }
}

TEST_F(CChildFrameTest, ControlsStartWithTheirListsAndSelections) {
    const auto sheet = MakeFrame(IDR_YT_SHEET);
    ASSERT_NE(sheet->m_pZoomCombo, nullptr);
    EXPECT_TRUE(sheet->m_pZoomCombo->isEditable());
    EXPECT_EQ(sheet->m_pZoomCombo->count(), 7);
    EXPECT_EQ(Text(sheet->m_pZoomCombo->currentText()), "100%");
    // isHidden tells an explicit hide from a parent that was never shown. This frame is not shown,
    // so isVisible would be false for all three boxes.
    EXPECT_FALSE(sheet->m_pZoomCombo->isHidden());
    ASSERT_NE(sheet->m_pVoltCombo, nullptr);
    EXPECT_EQ(sheet->m_pVoltCombo->count(), 11);
    EXPECT_EQ(Text(sheet->m_pVoltCombo->currentText()), "5.00v");
    EXPECT_TRUE(sheet->m_pVoltCombo->isHidden());
    ASSERT_NE(sheet->m_pTimeCombo, nullptr);
    EXPECT_EQ(sheet->m_pTimeCombo->count(), 31);
    EXPECT_EQ(Text(sheet->m_pTimeCombo->currentText()), "200us");
    EXPECT_EQ(Text(sheet->m_pTimeCombo->itemText(30)), "40.0s");
    EXPECT_TRUE(sheet->m_pTimeCombo->isHidden());
    // Controls that belong to another kind of window stay null, so code that uses them has to test
    // the pointer first.
    EXPECT_EQ(sheet->m_pCh1Button, nullptr);
    EXPECT_EQ(sheet->m_pPageEdit, nullptr);

    const auto measurement = MakeFrame(IDR_MEASUREMENT);
    ASSERT_NE(measurement->m_pCh1Button, nullptr);
    ASSERT_NE(measurement->m_pCh2Button, nullptr);
    EXPECT_TRUE(measurement->m_pCh1Button->isChecked());
    EXPECT_FALSE(measurement->m_pCh2Button->isChecked());
    EXPECT_TRUE(measurement->m_pCh1Button->isEnabled());
    EXPECT_EQ(measurement->m_pFftButton, nullptr);
    EXPECT_EQ(measurement->m_pZoomCombo, nullptr);

    // Set before the frame is made, because the page count is worked out then: 6401 samples fill
    // two pages of 3200 and leave one row for a third.
    waveDataLen = 6401;
    const auto tabular = MakeFrame(IDR_TABULAR);
    EXPECT_EQ(tabular->m_nPageCount, 3);
    EXPECT_EQ(tabular->m_nCurPage, 1);
    EXPECT_EQ(Text(tabular->m_pPageEdit->text()), "1");
    EXPECT_EQ(Text(tabular->m_pPageCountText->text()), "/3");
    tabular->m_pCh2Button->click();
    EXPECT_FALSE(tabular->m_pCh1Button->isChecked()); // one group of radio buttons
}

TEST_F(CChildFrameTest, RunAndStopReachTheViewOfEachKindAndFollowTheLink) {
    // sourceButtons marks the kinds whose toolbar holds the CH1 and CH2 buttons; for the others
    // those pointers are not touched.
    struct Case {
        LinkViewKind kind;
        int templateId;
        bool sourceButtons;
    };
    const Case cases[] = {
        {LinkViewKind::WaveSheet, IDR_YT_SHEET, false},
        {LinkViewKind::Measurement, IDR_MEASUREMENT, true},
        {LinkViewKind::Tabular, IDR_TABULAR, true},
        {LinkViewKind::PowerSpectrum, IDR_POWER_SPECTRUM, false},
        {LinkViewKind::Arithmetic, IDR_ARITHMETIC, false},
        {LinkViewKind::Bus, IDR_ANALYSE_BUS, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.templateId);
        const auto frame = MakeFrame(test.templateId);
        CTestView& view = SetView<CTestView>(*frame, test.kind);
        QAction* run = Button(*frame, ID_ACQUIRE_RUN);
        QAction* stop = Button(*frame, ID_ACQUIRE_STOP);

        g_bRunThreadR = 0;
        // Button states change only at the idle update, so each change of link or live state is
        // followed by one. Run needs the link and a view that is not live; Stop needs a live view.
        frame->OnIdleUpdateCmdUI();
        EXPECT_FALSE(run->isEnabled());
        EXPECT_FALSE(stop->isEnabled());
        g_bRunThreadR = 1;
        frame->OnIdleUpdateCmdUI();
        EXPECT_TRUE(run->isEnabled());
        EXPECT_FALSE(stop->isEnabled());

        // Switched off first, so that finding them enabled afterwards proves that Run did it.
        frame->EnableSourceButtons(false);
        run->trigger();
        EXPECT_TRUE(view.m_bLive);
        EXPECT_EQ(view.m_nStarts, 1);
        // The table flag is for the tabular window alone; it holds back the refill on a page
        // change while records are arriving.
        EXPECT_EQ(frame->m_bTableLive, test.kind == LinkViewKind::Tabular ? 1 : 0);
        if (test.sourceButtons) {
            EXPECT_TRUE(frame->m_pCh1Button->isEnabled());
            EXPECT_TRUE(frame->m_pCh2Button->isEnabled());
        }
        frame->OnIdleUpdateCmdUI();
        EXPECT_FALSE(run->isEnabled());
        EXPECT_TRUE(stop->isEnabled());

        // Marks a waveform as waiting, so that Stop can be seen to drop it along with the live
        // state.
        g_ReadWfm = 1;
        stop->trigger();
        EXPECT_FALSE(view.m_bLive);
        EXPECT_EQ(view.m_nStops, 1);
        EXPECT_EQ(g_ReadWfm, 0);
        EXPECT_EQ(frame->m_bTableLive, 0);
        if (test.sourceButtons) {
            EXPECT_FALSE(frame->m_pCh1Button->isEnabled());
            EXPECT_FALSE(frame->m_pCh2Button->isEnabled());
        }
        if (frame->m_pFftButton != nullptr) {
            EXPECT_FALSE(frame->m_pFftButton->isEnabled());
        }
        // The view is not live now, so only the lost link can keep Run disabled.
        g_bRunThreadR = 0;
        frame->OnIdleUpdateCmdUI();
        EXPECT_FALSE(run->isEnabled());
    }
    // The run state was "Ready" throughout, so none of the six Runs had cause to warn.
    EXPECT_TRUE(m_dialogs.Texts().empty());

    // A view of no known kind, and no view, leave Run and Stop unanswered.
    g_bRunThreadR = 1;
    const auto other = MakeFrame(IDR_ARITHMETIC);
    other->OnIdleUpdateCmdUI();
    EXPECT_FALSE(Button(*other, ID_ACQUIRE_RUN)->isEnabled());
    CTestView& stranger = SetView<CTestView>(*other, LinkViewKind::Other);
    other->OnIdleUpdateCmdUI();
    EXPECT_FALSE(Button(*other, ID_ACQUIRE_RUN)->isEnabled());
    // Called directly, past the disabled button: the handler itself must also leave a view of
    // unknown kind alone.
    other->OnRun();
    EXPECT_EQ(stranger.m_nStarts, 0);
}

TEST_F(CChildFrameTest, RunWhileTheInstrumentIsStoppedWarnsOnceAndGoesLive) {
    g_bRunThreadR = 1;
    // The text that marks the instrument as stopped; it is set before Run, which looks at it when
    // the command arrives.
    SetRunState("STOP");
    const auto frame = MakeFrame(IDR_YT_SHEET);
    CTestView& view = SetView<CTestSheetView>(*frame);
    frame->OnCommand(ID_ACQUIRE_RUN);
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, m_resources.String(IDS_RUN_OSCILLOGRAPH));
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].type, MB_OK);
    // The warning does not hold Run back: the view goes live after the single OK box.
    EXPECT_TRUE(view.m_bLive);
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(Button(*frame, ID_ACQUIRE_STOP)->isEnabled());
    EXPECT_FALSE(Button(*frame, ID_ACQUIRE_RUN)->isEnabled());
}

TEST_F(CChildFrameTest, AWindowMadeWhileLinkedRunsItselfOnceItsViewIsSet) {
    CQtWindowService windows;
    // The fixture installs no window service, so this test brings its own for the posted Run.
    CWindowService::Install(&windows);
    const auto unlinked = MakeFrame(IDR_POWER_SPECTRUM);
    CTestView& idle = SetView<CTestView>(*unlinked, LinkViewKind::PowerSpectrum);
    // The link comes up between the two frames. The first was made without it and must stay idle,
    // although events are pumped later while the link is up.
    g_bRunThreadR = 1;
    const auto linked = MakeFrame(IDR_MEASUREMENT);
    CTestView& live = SetView<CTestMeasurementView>(*linked);
    EXPECT_FALSE(live.m_bLive); // the Run is posted, not run at once
    EXPECT_TRUE(PumpUntil([&] { return live.m_bLive; }, kWaitLimit));
    // Pumps on after the first start, so that a second posted Run would show up in the count.
    PumpFor(50ms);
    EXPECT_EQ(live.m_nStarts, 1);
    EXPECT_FALSE(idle.m_bLive);
    // Uninstalled before the local service goes out of scope, so the global pointer does not
    // outlive it.
    CWindowService::Install(nullptr);
}

TEST_F(CChildFrameTest, ZoomBoxChoicesGiveTheirSteps) {
    const auto frame = MakeFrame(IDR_YT_SHEET);
    CTestSheetView& view = SetView<CTestSheetView>(*frame);
    for (int index = 0; index < frame->m_pZoomCombo->count(); ++index) {
        frame->m_pZoomCombo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt keeps for a choice by the user,
        // so the signal is sent by hand.
        emit frame->m_pZoomCombo->activated(index);
    }
    // The step is the percentage divided by 20, so 100% gives 5 and 20% gives 1.
    EXPECT_EQ(view.m_zooms, (std::vector<float>{1, 2, 3, 5, 7, 10, 20}));
    // One repaint and one recalculation for each of the seven choices.
    EXPECT_EQ(view.m_nInvalidates, 7);
    EXPECT_EQ(view.m_nRecalcs, 7);
}

TEST_F(CChildFrameTest, EnterInTheZoomBoxTakesATypedPercentage) {
    struct Case {
        const char* typed;
        bool taken;
        float step;
        const char* shown;
    };
    // Blanks, percent signs and one leading sign are dropped, then the number is held between 20
    // and 750 and divided by 20. "1 5 0%%" reads as 150 and gives 7.5; "-50%" reads as 50 and
    // gives 2.5; "10" rises to 20 and gives 1; "900%" falls to 750 and gives 37.5. Text with no
    // digits, with letters, or with a sign after the first place is refused: no zoom, and the box
    // keeps what was typed.
    const Case cases[] = {
        {"1 5 0%%", true, 7.5f, "150%"}, {"-50%", true, 2.5f, "50%"},
        {"+100", true, 5.0f, "100%"},    {"10", true, 1.0f, " 20%"},
        {"900%", true, 37.5f, "750%"},   {"62.5", true, 3.125f, "62.5%"},
        {"abc", false, 0, "abc"},        {"", false, 0, ""},
        {"%%", false, 0, "%%"},          {"12a", false, 0, "12a"},
        {"1-2", false, 0, "1-2"},        {"--5", false, 0, "--5"},
    };
    const auto frame = MakeFrame(IDR_YT_SHEET);
    CTestSheetView& view = SetView<CTestSheetView>(*frame);
    QLineEdit* edit = frame->m_pZoomCombo->lineEdit();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // Emptied for each entry, so a refused one must leave the list empty rather than show the
        // previous step.
        view.m_zooms.clear();
        frame->m_pZoomCombo->setEditText(QString::fromUtf8(test.typed));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        const bool consumed = QCoreApplication::sendEvent(edit, &enter);
        // Whether the box consumes Enter is checked only for an accepted entry; a refused one may
        // go either way.
        if (test.taken) {
            EXPECT_TRUE(consumed);
        }
        EXPECT_EQ(view.m_zooms, test.taken ? std::vector<float>{test.step} : std::vector<float>{});
        EXPECT_EQ(Text(frame->m_pZoomCombo->currentText()), test.shown);
    }
    EXPECT_EQ(frame->m_pZoomCombo->count(), 7); // typed texts are never added as items
}

// The tabular window with a record of the given length, its view set.
struct TabularWindow {
    std::unique_ptr<CChildFrame> frame;
    // Owned by the frame above it, so the pointer is valid only as long as that frame.
    CTestTabularView* view;
};

class CChildFramePageTest : public CChildFrameTest {
protected:
    TabularWindow MakeTabular(int recordLength) {
        // Comes before MakeFrame, which derives the page count from it; a later change would need
        // SetRecordCount.
        waveDataLen = recordLength;
        TabularWindow window{MakeFrame(IDR_TABULAR), nullptr};
        window.view = &SetView<CTestTabularView>(*window.frame);
        // Brings the enabled flags up to date, so that PageState can be read straight away.
        window.frame->OnIdleUpdateCmdUI();
        return window;
    }

    // prev, next, goto and edit: flag and control state agree, given as one string.
    static std::string PageState(const CChildFrame& frame) {
        // Also checks that the widget agrees with the flag, so each use of PageState tests both.
        // "0111" is the first of several pages: only Previous is off.
        const auto state = [](int flag, const QWidget* control) {
            EXPECT_EQ(flag != 0, control->isEnabled());
            return flag != 0 ? '1' : '0';
        };
        // The braces build the string from four characters, in the order Previous, Next, Go To,
        // edit box.
        return {state(frame.m_bPrevEnabled, frame.m_pPrevButton),
                state(frame.m_bNextEnabled, frame.m_pNextButton),
                state(frame.m_bGotoEnabled, frame.m_pGotoButton),
                state(frame.m_bPageEditEnabled, frame.m_pPageEdit)};
    }

    static void Goto(CChildFrame& frame, const char* page) {
        frame.m_pPageEdit->setText(QString::fromUtf8(page));
        frame.OnCommand(ID_PAGE_GOTO);
        // The command moves the page, but the buttons follow only at the next idle update.
        frame.OnIdleUpdateCmdUI();
    }
};

TEST_F(CChildFramePageTest, PageButtonsFollowThePageCount) {
    struct Case {
        int recordLength;
        int pages;
        const char* firstPage; // prev, next, goto, edit
        const char* lastPage;
    };
    // Pages are the record length divided by 3200, rounded up: 6400 gives 2 and 6401 gives 3. With
    // a single page only the edit box stays enabled.
    const Case cases[] = {
        {3200, 1, "0001", "0001"},
        {6400, 2, "0111", "1011"},
        {6401, 3, "0111", "1011"},
        {320000, 100, "0111", "1011"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.recordLength);
        TabularWindow window = MakeTabular(test.recordLength);
        CChildFrame& frame = *window.frame;
        EXPECT_EQ(frame.m_nPageCount, test.pages);
        EXPECT_EQ(PageState(frame), test.firstPage);
        // More than any page count in the table, so it is clamped to the last page.
        Goto(frame, "99999");
        EXPECT_EQ(frame.m_nCurPage, test.pages);
        EXPECT_EQ(PageState(frame), test.lastPage);
    }
}

TEST_F(CChildFramePageTest, PagingMovesRenumbersAndRefillsWhileNotLive) {
    TabularWindow window = MakeTabular(6401);
    CChildFrame& frame = *window.frame;
    CTestTabularView& view = *window.view;

    frame.OnCommand(ID_PAGE_NEXT);
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(frame.m_nCurPage, 2);
    EXPECT_EQ(view.m_nCurPage, 2);
    EXPECT_EQ(view.m_nPageCount, 3);
    EXPECT_EQ(Text(frame.m_pPageEdit->text()), "2");
    EXPECT_EQ(PageState(frame), "1111");
    // Two heading rows stand above the 3200 data rows, so data starts at grid row 2 and the last
    // data row is 3201.
    EXPECT_EQ(view.m_grid.m_nRows, 3202);
    EXPECT_EQ(view.m_grid.m_nCols, 3);
    // Numbering runs on across pages: page 2 starts at (2 - 1) * 3200 + 1 = 3201 and ends at 6400.
    EXPECT_EQ(view.m_grid.Cell(2, 0).text, "3201");
    EXPECT_EQ(view.m_grid.Cell(2, 0).alignment, 1);
    EXPECT_EQ(view.m_grid.Cell(2, 0).pictureAlignment, 4);
    EXPECT_EQ(view.m_grid.Cell(3201, 0).text, "6400");
    EXPECT_EQ(view.m_grid.Cell(1, 1).text, "Time");
    EXPECT_TRUE(view.m_grid.Cell(1, 2).bold);
    EXPECT_EQ(view.m_nClears, 1);
    EXPECT_EQ(view.m_nFills, 1);

    frame.OnCommand(ID_PAGE_NEXT);
    // One Next too many: page 3 is the last, so the page stays where it is.
    frame.OnCommand(ID_PAGE_NEXT);
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(frame.m_nCurPage, 3);
    EXPECT_EQ(PageState(frame), "1011");
    frame.OnCommand(ID_PAGE_PREV);
    EXPECT_EQ(frame.m_nCurPage, 2);
    // One fill for each of the four page commands so far, including the Next that could not move.
    EXPECT_EQ(view.m_nFills, 4);

    // Out-of-range numbers are clamped to 1 to 3, and text without a leading number counts as 0
    // and so gives page 1. The box is rewritten with the page really shown.
    const std::pair<const char*, int> entries[] = {{"0", 1},  {"abc", 1}, {"-4", 1},
                                                   {"99", 3}, {"2", 2},   {" 3x", 3}};
    for (const auto& [typed, page] : entries) {
        Goto(frame, typed);
        EXPECT_EQ(frame.m_nCurPage, page) << typed;
        EXPECT_EQ(Text(frame.m_pPageEdit->text()), std::to_string(page)) << typed;
    }

    // A live table is refilled by its next record, not by the page change.
    frame.m_bTableLive = 1;
    const int fills = view.m_nFills;
    frame.OnCommand(ID_PAGE_PREV);
    EXPECT_EQ(view.m_nFills, fills);
    // The page still moves from 3 to 2; only the refill is left out.
    EXPECT_EQ(frame.m_nCurPage, 2);

    // A new record length recounts the pages, 9601 samples giving 4, and goes back to page 1 with
    // the row numbers starting at 1 again.
    frame.SetRecordCount(9601);
    EXPECT_EQ(frame.m_nPageCount, 4);
    EXPECT_EQ(frame.m_nCurPage, 1);
    EXPECT_EQ(Text(frame.m_pPageCountText->text()), "/4");
    EXPECT_EQ(view.m_grid.Cell(2, 0).text, "1");
    // Fields set directly, to show that UpdatePageText writes out what they hold and neither
    // recounts nor moves the page.
    frame.m_nCurPage = 3;
    frame.m_nPageCount = 5;
    frame.UpdatePageText();
    EXPECT_EQ(Text(frame.m_pPageCountText->text()), "/5");
    EXPECT_EQ(Text(frame.m_pPageEdit->text()), "3");
}

TEST_F(CChildFramePageTest, GoToReadsTheLeadingNumberAndTheBoxShowsThePageShown) {
    struct Case {
        const char* typed;
        int page; // the page shown afterwards, which the box shows
    };
    // Four pages, page 2 shown before each entry.
    const Case cases[] = {
        {"abc", 1},
        {"", 1},
        {"0", 1},
        {"-2", 1},
        {"3x", 3},
        {"99", 4},
        {" 3", 3},
        {"+3", 3},
        {"4", 4},
        {"2 2", 2},
        {"-", 1},
        {"1", 1},
        {"99999999999999999999", 4},
    };
    // Three full pages of 3200 and one more row make the four pages.
    TabularWindow window = MakeTabular(9601);
    CChildFrame& frame = *window.frame;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        // Starting from page 2 makes a jump to 1, 3 or 4 visible. The fill count is taken after
        // this move, so it covers the tested entry alone.
        Goto(frame, "2");
        m_dialogs.Clear();
        const int fills = window.view->m_nFills;
        Goto(frame, test.typed);
        EXPECT_EQ(frame.m_nCurPage, test.page);
        EXPECT_EQ(window.view->m_nCurPage, test.page);
        // The first row number proves which page the grid shows: page 3 starts at 6401 and page 4
        // at 9601.
        EXPECT_EQ(window.view->m_grid.Cell(2, 0).text.str(),
                  std::to_string((test.page - 1) * CChildFrame::kRowsPerPage + 1));
        EXPECT_EQ(Text(frame.m_pPageEdit->text()), std::to_string(test.page));
        EXPECT_EQ(Text(frame.m_pPageCountText->text()), "/4");
        // One refill per entry, even for "2 2", which reads as 2 and stays on the page already
        // shown.
        EXPECT_EQ(window.view->m_nFills, fills + 1);
        // Unusable input is corrected without a message. The twenty-digit number, too big for a
        // 64-bit integer, ends on the last page.
        EXPECT_TRUE(m_dialogs.Texts().empty());
    }

    // Return in the box goes to the page typed, also with one page, where Go To is off.
    TabularWindow single = MakeTabular(3200);
    CChildFrame& one = *single.frame;
    EXPECT_EQ(PageState(one), "0001");
    for (const char* typed : {"999", "abc", "1"}) {
        SCOPED_TRACE(typed);
        m_dialogs.Clear();
        one.m_pPageEdit->setText(QString::fromUtf8(typed));
        // The key goes straight to the edit box, so the test does not depend on the Go To button,
        // which is disabled here.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(one.m_pPageEdit, &press);
        EXPECT_EQ(one.m_nCurPage, 1);
        EXPECT_EQ(Text(one.m_pPageEdit->text()), "1");
        EXPECT_EQ(Text(one.m_pPageCountText->text()), "/1");
        EXPECT_TRUE(m_dialogs.Texts().empty());
    }
}

TEST_F(CChildFramePageTest, FftSourceListsTheSpectrumRowsAndChannelsComeBackToPages) {
    TabularWindow window = MakeTabular(6401);
    CChildFrame& frame = *window.frame;
    CTestTabularView& view = *window.view;
    // Leaves page 1 first, so that the return to it on a change of source can be seen.
    frame.OnCommand(ID_PAGE_NEXT);

    frame.OnCommand(ID_SOURCE_FFT);
    frame.OnIdleUpdateCmdUI();
    // The source is 0 for CH1, 1 for CH2 and 2 for the spectrum; frame and view must hold the same
    // value.
    EXPECT_EQ(frame.m_nTableSource, 2);
    EXPECT_EQ(view.m_nSource, 2);
    // The global row count follows the source. The grid gets 1024 spectrum rows and the two
    // heading rows, 1026 in all, on one page.
    EXPECT_EQ(g_AcquireItemNum, 1024);
    EXPECT_EQ(frame.m_nCurPage, 1);
    EXPECT_EQ(view.m_grid.m_nRows, 1026);
    EXPECT_EQ(view.m_grid.Cell(2, 0).text, "1");
    EXPECT_EQ(view.m_grid.Cell(1025, 0).text, "1024");
    EXPECT_EQ(view.m_grid.Cell(1, 1).text, "Frequency");
    EXPECT_EQ(view.m_grid.Cell(1, 2).text, "Power");
    EXPECT_TRUE(view.m_grid.Cell(1, 1).bold);
    // Even the edit box is off here, unlike a channel record with one page, which gives "0001".
    EXPECT_EQ(PageState(frame), "0000");

    const int clears = view.m_nClears;
    frame.OnCommand(ID_SOURCE_FFT); // already the source
    // Choosing the source that is already active clears nothing, so the values in the table
    // survive.
    EXPECT_EQ(view.m_nClears, clears);

    // Switched between two sources to show that the headings are looked up again in the current
    // language when the table is rebuilt.
    g_nLanguage = 1;
    frame.OnCommand(ID_SOURCE_CH1);
    frame.OnIdleUpdateCmdUI();
    EXPECT_EQ(frame.m_nTableSource, 0);
    EXPECT_EQ(view.m_nSource, 0);
    EXPECT_EQ(g_AcquireItemNum, 3200);
    EXPECT_EQ(view.m_grid.m_nRows, 3202);
    EXPECT_EQ(view.m_grid.Cell(3201, 0).text, "3200");
    EXPECT_EQ(view.m_grid.Cell(1, 1).text, szTime[1]);
    EXPECT_EQ(view.m_grid.Cell(1, 2).text, szVolt[1]);
    // The three pages of the 6401 samples are back, with page 1 shown.
    EXPECT_EQ(PageState(frame), "0111");
    EXPECT_EQ(view.m_nClears, clears + 1);
}

TEST_F(CChildFrameTest, MeasurementSourceEmptiesTheValueColumnOnAChange) {
    const auto frame = MakeFrame(IDR_MEASUREMENT);
    CTestMeasurementView& view = SetView<CTestMeasurementView>(*frame);
    // CH1 is selected from the start, so this click is no change and clears nothing.
    frame->m_pCh1Button->click();
    EXPECT_TRUE(view.m_clearedColumns.empty());
    frame->m_pCh2Button->click();
    EXPECT_EQ(view.m_nSource, 1);
    frame->m_pCh1Button->click();
    EXPECT_EQ(view.m_nSource, 0);
    // Two real changes, to CH2 and back, each emptying column 2 once; the other columns are not
    // cleared.
    EXPECT_EQ(view.m_clearedColumns, (std::vector<int>{2, 2}));
    EXPECT_EQ(frame->m_nTableSource, 0);
}

// The waveform sheet's frame with a sheet view whose CH1 trace is enabled.
class CChildFrameScaleTest : public CChildFrameTest {
protected:
    void SetUp() override {
        CChildFrameTest::SetUp();
        m_frame = MakeFrame(IDR_YT_SHEET);
        m_view = &SetView<CTestSheetView>(*m_frame);
        m_view->m_pTrace = &m_trace;
        // The Pre values are the scales in use and are replaced by a choice; the Old values stay
        // as the base for the trace's ratio. Time is in nanoseconds and volts in microvolts, so
        // these are 250 us and 5 V in use against 500 us and 10 V.
        m_trace.m_fPreHz = 250000.0f;
        m_trace.m_fOldHz = 500000.0f;
        m_trace.m_fPreVt = 5000000.0f;
        m_trace.m_fOldVt = 10000000.0f;
        m_trace.m_bPosFollowsScale = true;
    }

    // Acts as a user choice, with the index set first so that the box already shows it when the
    // handler runs.
    static void Choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    std::unique_ptr<CChildFrame> m_frame;
    // Owned by m_frame, which received the view in SetUp.
    CTestSheetView* m_view = nullptr;
    CTestTrace m_trace;
};

TEST_F(CChildFrameScaleTest, VoltsChoiceRescalesTheEnabledTraceAndHorizontalCursors) {
    m_view->m_nCursorType = IWaveSheetView::kHorizontalCursors;
    m_frame->SetVoltBaseParam(10);
    Choose(m_frame->m_pVoltCombo, 5); // "1.00v": 1000 mV
    EXPECT_FLOAT_EQ(m_trace.m_fPreVt, 1e6f);
    // The trace is scaled from its base: 1e7 / 1e6 = 10.
    EXPECT_FLOAT_EQ(m_trace.m_fVtRatio, 10.0f);
    EXPECT_EQ(m_trace.m_nVtIndex, 5);
    ASSERT_EQ(m_view->m_cursorVtRatios.size(), 1u);
    // Cursors move from the scale just left, not from the base: 5e6 / 1e6 = 5.
    EXPECT_FLOAT_EQ(m_view->m_cursorVtRatios[0].first, 5.0f);
    EXPECT_EQ(m_view->m_cursorVtRatios[0].second, 1100); // the position at the new scale
    // The frame keeps the scales as read from the trace before the choice, so this is the previous
    // 5e6 and not the new 1e6.
    EXPECT_FLOAT_EQ(m_frame->m_fPreVtScale, 5e6f);
    EXPECT_FLOAT_EQ(m_frame->m_fOldVtScale, 1e7f);
    EXPECT_EQ(m_view->m_nInvalidates, 1);

    // Frequency domain: dB per division.
    m_frame->SetDomainMode(1);
    m_trace.m_fOldVt = 20.0f;
    Choose(m_frame->m_pVoltCombo, 2); // 5 dB
    EXPECT_FLOAT_EQ(m_trace.m_fPreVt, 5.0f);
    // The base was set to 20 dB, so 20 / 5 = 4; the value chosen is used as dB without conversion
    // to microvolts.
    EXPECT_FLOAT_EQ(m_trace.m_fVtRatio, 4.0f);

    // Vertical cursors are left alone by the volts axis.
    m_frame->SetDomainMode(0);
    m_view->m_nCursorType = IWaveSheetView::kVerticalCursors;
    Choose(m_frame->m_pVoltCombo, 7);
    // Still the two entries from the first two choices; the third added none.
    EXPECT_EQ(m_view->m_cursorVtRatios.size(), 2u);
    EXPECT_TRUE(m_view->m_cursorHzRatios.empty());
}

TEST_F(CChildFrameScaleTest, TimeChoiceRescalesTheEnabledTraceAndVerticalCursors) {
    m_view->m_nCursorType = IWaveSheetView::kVerticalCursors;
    Choose(m_frame->m_pTimeCombo, 14); // 200 us
    EXPECT_FLOAT_EQ(m_trace.m_fPreHz, 200000.0f);
    // 500000 / 200000 = 2.5 for the trace, while the cursors below use the scale in use before,
    // 250000 / 200000 = 1.25.
    EXPECT_FLOAT_EQ(m_trace.m_fHzRatio, 2.5f);
    EXPECT_EQ(m_trace.m_nHzIndex, 14);
    EXPECT_EQ(m_view->m_cursorHzRatios, (std::vector<float>{1.25f}));
    EXPECT_EQ(m_view->m_nInvalidates, 1);

    m_frame->SetDomainMode(1);
    Choose(m_frame->m_pTimeCombo, 0); // 250 mHz
    EXPECT_FLOAT_EQ(m_trace.m_fPreHz, 250.0f);
    // In the frequency domain the scale is in millihertz, so 500000 / 250 = 2000.
    EXPECT_FLOAT_EQ(m_trace.m_fHzRatio, 2000.0f);

    // Without an enabled handle the last scales read stay in use for the cursors.
    m_view->m_pTrace = nullptr;
    m_frame->SetDomainMode(0);
    Choose(m_frame->m_pTimeCombo, 8); // 2 us
    // The scale last read from the trace is the 200000 it had before the 250 mHz choice, so the
    // ratio to 2000 ns is 100.
    EXPECT_EQ(m_view->m_cursorHzRatios.back(), 200000.0f / 2000.0f);
    // Still the index of the previous choice, since no trace was there to receive the new one.
    EXPECT_EQ(m_trace.m_nHzIndex, 0);
}

TEST_F(CChildFrameScaleTest, AScaleOfZeroChangesNothing) {
    // A base of 0 makes the calculated scale 0, which would be a divisor in the ratios.
    m_frame->SetVoltBaseParam(0);
    Choose(m_frame->m_pVoltCombo, 3);
    // Brings the box from 31 to 71 items, so that index 60 can be selected although the time
    // sequence has no entry for it.
    for (int i = 0; i < 40; ++i) {
        m_frame->m_pTimeCombo->addItem(QStringLiteral("far"));
    }
    Choose(m_frame->m_pTimeCombo, 60); // past the end of the time sequence
    // The index is still -1, so the choice returned before it touched the trace.
    EXPECT_EQ(m_trace.m_nVtIndex, -1);
    EXPECT_EQ(m_trace.m_nHzIndex, -1);
    EXPECT_FLOAT_EQ(m_trace.m_fPreVt, 5e6f);
    EXPECT_EQ(m_view->m_nInvalidates, 0);
    // The frame holds its own value, not the trace's 500000, so the trace's scales were not read
    // either.
    EXPECT_FLOAT_EQ(m_frame->m_fOldHzScale, 250000.0f);
}

TEST_F(CChildFrameScaleTest, CustomVoltsEntryIsReplacedNeverAChoice) {
    QComboBox* volts = m_frame->m_pVoltCombo;
    m_frame->SetCustomVoltScale(0, 3300000.0f, 1);
    // The list of 11 gains one entry at index 11; the value is given in microvolts, so 3300000
    // reads "3.30 v".
    ASSERT_EQ(volts->count(), 12);
    EXPECT_EQ(Text(volts->itemText(11)), "3.30 v");
    m_frame->SetCustomVoltScale(1, 4500000.0f, 2);
    // Still 12: the second custom value takes the place of the first, and "50.0v", the last fixed
    // choice, stays at index 10.
    ASSERT_EQ(volts->count(), 12);
    EXPECT_EQ(Text(volts->itemText(10)), "50.0v");
    EXPECT_EQ(Text(volts->itemText(11)), "4.50 v");
    EXPECT_FLOAT_EQ(m_frame->m_fCustomVoltScale, 4500000.0f);

    // A first argument of 2 or a last argument of 0 is ignored; both the list and the stored value
    // stay as they were.
    m_frame->SetCustomVoltScale(2, 1.0f, 1);
    m_frame->SetCustomVoltScale(0, 1.0f, 0);
    EXPECT_EQ(volts->count(), 12);
    EXPECT_FLOAT_EQ(m_frame->m_fCustomVoltScale, 4500000.0f);

    Choose(volts, 11);
    // Choosing the custom entry uses the stored value itself, not a scale calculated from its
    // index.
    EXPECT_FLOAT_EQ(m_trace.m_fPreVt, 4500000.0f);

    // The sheet refills the list with twelve choices of its own: the custom entry goes after
    // them and the twelfth choice stays.
    volts->clear();
    for (int i = 0; i < 12; ++i) {
        volts->addItem(QStringLiteral("choice %1").arg(i));
    }
    m_frame->SetCustomVoltScale(0, 2000000.0f, 1);
    // Here index 11 is a real choice, so the custom entry has to be told apart by more than its
    // position.
    ASSERT_EQ(volts->count(), 13);
    EXPECT_EQ(Text(volts->itemText(11)), "choice 11");
    EXPECT_EQ(Text(volts->itemText(12)), "2.00 v");
    Choose(volts, 11); // a real choice: from the calculator, not the custom value
    EXPECT_FLOAT_EQ(m_trace.m_fPreVt, 1e8f);
}

TEST_F(CChildFrameTest, IdleUpdateDisablesUnansweredButtonsAndLeavesTheBoxesAlone) {
    const auto frame = MakeFrame(IDR_YT_SHEET);
    CTestSheetView& view = SetView<CTestSheetView>(*frame);
    // The view answers Zoom In and nothing else, so Zoom Out, which the frame does not answer
    // either, must go grey.
    view.m_handled = {ID_ZOOM_IN};
    // Disabled by hand; an idle update that treated the box like a button could switch it back on.
    frame->m_pZoomCombo->setEnabled(false);
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(Button(*frame, ID_ZOOM_IN)->isEnabled());
    EXPECT_FALSE(Button(*frame, ID_ZOOM_OUT)->isEnabled());
    // Answered by the frame itself, even without a main frame around it.
    EXPECT_TRUE(Button(*frame, ID_VIEW_FULL_SCREEN)->isEnabled());
    EXPECT_TRUE(Button(*frame, ID_VIEW_FULL_SCREEN)->isCheckable());
    EXPECT_FALSE(Button(*frame, ID_VIEW_FULL_SCREEN)->isChecked());
    EXPECT_FALSE(frame->m_pZoomCombo->isEnabled());

    Button(*frame, ID_ZOOM_IN)->trigger();
    // The button's command reaches the view once, by the same route that enabled it.
    EXPECT_EQ(view.m_log, (std::vector<unsigned int>{ID_ZOOM_IN}));
}

} // namespace
