// The common frame of the analysis windows, through a small kind of the test's own that
// plugs into it as every real kind does.
#include "analysis/frame/CAnalysisView.h"
#include "analysis/frame/AnalysisWindow.h"
#include "framework/frame/CChildFrame.h"
#include "framework/frame/CPaneStatusBar.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CArchiveException.h"
#include "platform/CWindowService.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CPrintInfo.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ResourceIds;

// The 0 becomes a separator, so the menu has four actions with the separator at index 1.
constexpr int kProbeMenu[] = {ID_EDIT_CUT, 0, ID_FILE_SAVE, ID_FILE_PRINT_BW};
// The number the next new probe window takes, reached through the kind's titleCounter. It runs on
// across the tests of one process, so a test reads it first instead of counting from 1.
int s_nNextProbe = 1;

std::unique_ptr<CAnalysisView> MakeProbeView(CChildFrame& frame, const AnalysisContext& context);
std::unique_ptr<IAnalysisRecord> MakeProbeRecord();

// The probe borrows the tabular kind's template, link kind and message. WM_TABULAR_NEWDATA
// therefore means a record for it, while WM_MEASURE_NEWDATA must leave it alone.
const AnalysisKind kProbeKind = {
    .templateId = IDR_TABULAR,
    .docName = "Probe",
    .titlePrefix = "Probe_",
    .extension = ".prb",
    .saveFilter = "Prb File(*.prb)|*.prb|All Files(*.*)|*.*|",
    .initialName = "*.prb",
    .linkKind = LinkViewKind::Tabular,
    .newDataMessage = WM_TABULAR_NEWDATA,
    .workspaceTag = 3,
    .contextMenuId = IDR_TABULAR_CONTEXT_MENU,
    .contextMenu = kProbeMenu,
    .progressFirst = false,
    .setsPreviewFlag = true,
    .setsPrintFlag = true,
    .saveAsInView = true,
    .dialogSetsFileFlag = true,
    .titleCounter = &s_nNextProbe,
    .makeView = MakeProbeView,
    .makeRecord = MakeProbeRecord,
};

// A kind whose file is its class record and one number; it counts its records and pages.
class CProbeView : public CAnalysisView {
public:
    CProbeView(CChildFrame& frame, const AnalysisContext& context)
        : CAnalysisView(kProbeKind, frame, context) {}

    // The probe holds no samples, so the length functions are stubs; its tests count calls instead
    // of looking at data.
    int BufferCapacity() const override { return 0; }
    void SetDataLength(int) override {}
    int SampleCount() const override { return 0; }
    void SetRecordLength(int) override {}
    // Three pages are enough to tell a full print, 1 to 3, from a chosen range such as 2 to 3.
    int PrintPageCount(CDC&) override { return 3; }
    void DrawPrintPage(CDC&, const CPrintInfo& info) override {
        m_pages.push_back(info.m_nCurPage);
        // Packs both flags into one number: the tens digit is the print flag and the units digit
        // the preview flag, so 10 means printing without preview.
        m_flagsWhilePrinting = g_bPrintProcess.load() * 10 + g_bPreview.load();
    }

    int m_nValue = 0;
    int m_nCopies = 0;
    int m_nRecords = 0;         // records shown
    int m_nRecordsAtExport = 0; // records shown when the export ran
    std::vector<int> m_pages;
    // Stays -1 until a page is drawn, which no pair of flags of 0 or 1 can give.
    int m_flagsWhilePrinting = -1;

protected:
    // Counted apart from the showing, because a hidden window copies each record but shows just
    // the newest.
    void CopyNewRecord() override { ++m_nCopies; }
    bool ShowCopiedRecord() override {
        ++m_nRecords;
        return true;
    }
    // Writes 20 bytes for the first object of an archive: a 2-byte tag, a 2-byte schema, a 2-byte
    // name length, the 10 letters of the class name and a 4-byte value. The name starts at offset
    // 6 and the value at 16; the tests below patch and read those offsets.
    void StoreRecord(CArchive& ar) override {
        ar.WriteClass("CProbeView", 3);
        ar << static_cast<std::int32_t>(m_nValue);
    }
    // Takes the export alone and returns false for other ids. It notes how many records had been
    // shown by then, which proves that a waiting record is shown before the export runs and not
    // after it.
    bool OnKindCommand(unsigned int id) override {
        if (id != ID_FILE_EXPORT) {
            return false;
        }
        m_nRecordsAtExport = m_nRecords;
        return true;
    }
};

// Holds what a file says until it is applied to a view, so reading a bad file changes no view.
class CProbeRecord : public IAnalysisRecord {
public:
    void Load(CArchive& ar) override {
        ar.ReadClass("CProbeView");
        std::int32_t value = 0;
        ar >> value;
        // Gives the tests a file that is well formed but refused. With 5 stored, setting the top
        // byte to 0x80 makes the value 0x80000005, which is negative as a signed number. The
        // member is assigned only after this check.
        if (value < 0) {
            throw CArchiveException(CArchiveException::generic, "negative");
        }
        m_nValue = value;
    }
    void ApplyTo(CAnalysisView& view) override {
        dynamic_cast<CProbeView&>(view).m_nValue = m_nValue;
    }

private:
    int m_nValue = 0;
};

std::unique_ptr<CAnalysisView> MakeProbeView(CChildFrame& frame, const AnalysisContext& context) {
    return std::make_unique<CProbeView>(frame, context);
}

std::unique_ptr<IAnalysisRecord> MakeProbeRecord() {
    return std::make_unique<CProbeRecord>();
}

// Throws std::bad_cast when the window holds a view of another kind.
CProbeView& ProbeOf(QWidget& window) {
    return dynamic_cast<CProbeView&>(AnalysisViewOf(window));
}

QString PaneText(QWidget& window, int pane) {
    // The status labels are found by object name, which is the pane's id as a number: pane 1 is
    // ID_INDICATOR_READ_COUNT, pane 2 the id after it. A missing label gives an empty text, so the
    // comparison fails instead of crashing.
    const auto* label = FrameOf(window).GetStatusBar()->findChild<QLabel*>(
        QString::number(ID_INDICATOR_READ_COUNT + pane - 1));
    return label != nullptr ? label->text() : QString();
}

using CAnalysisViewTest = CAnalysisWindowTest;

// The limit counts the windows open now, while the title number only goes up: a closed window
// frees its place but not its number.
TEST_F(CAnalysisViewTest, NewWindowsAreNumberedPerKindAndRefusedBeyondNineViews) {
    std::vector<std::unique_ptr<QWidget>> windows;
    const int first = s_nNextProbe;
    for (int i = 0; i < 9; ++i) {
        windows.push_back(Open(kProbeKind));
        ASSERT_NE(windows.back(), nullptr);
        EXPECT_EQ(AnalysisViewOf(*windows.back()).GetTitle(),
                  CString("Probe_" + std::to_string(first + i)));
        EXPECT_EQ(windows.back()->windowTitle().toStdString(),
                  "Probe_" + std::to_string(first + i));
    }
    // Nine are open; closing the first makes room for one more, which is numbered first + 9 and
    // does not take the freed number first.
    windows.erase(windows.begin());
    windows.push_back(Open(kProbeKind));
    EXPECT_EQ(AnalysisViewOf(*windows.back()).GetTitle(),
              CString("Probe_" + std::to_string(first + 9)));
    EXPECT_TRUE(m_dialogs.Texts().empty());

    // The tenth window gives a null pointer and one message, and registers no view.
    EXPECT_EQ(Open(kProbeKind), nullptr);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Exceed maximum window numbers limit!"});
    EXPECT_EQ(m_views.GetViewCount(), 9);
    windows.pop_back();
    const std::unique_ptr<QWidget> next = Open(kProbeKind);
    ASSERT_NE(next, nullptr);
    // The number is first + 10, so the refused attempt above used none up.
    EXPECT_EQ(AnalysisViewOf(*next).GetTitle(), CString("Probe_" + std::to_string(first + 10)));
}

// g_updateNum counts live windows, not calls: starting or stopping a window twice must count once.
// The poll timer starts with the first live window and is killed with the last.
TEST_F(CAnalysisViewTest, TheDataPollRunsWhileAnyWindowIsLive) {
    std::unique_ptr<QWidget> one = Open(kProbeKind);
    std::unique_ptr<QWidget> two = Open(kProbeKind);
    CAnalysisView& a = AnalysisViewOf(*one);
    CAnalysisView& b = AnalysisViewOf(*two);
    a.StartUpdate();
    a.StartUpdate();
    b.StartUpdate();
    EXPECT_EQ(g_updateNum, 2);
    // Two windows are live, yet the timer was started once.
    EXPECT_EQ(m_timers.Started().size(), 1u);
    EXPECT_TRUE(a.IsLive());
    EXPECT_EQ(PaneText(*one, 2), QStringLiteral("Status:Run"));

    a.StopUpdate();
    // If the second stop counted too, the number would fall to 0 and the poll would end while the
    // other window still needs it.
    a.StopUpdate();
    EXPECT_EQ(g_updateNum, 1);
    EXPECT_FALSE(m_timers.IsKilled(CLinkControl::IDT_DATA_POLL));
    EXPECT_EQ(PaneText(*one, 2), QStringLiteral("Status:Stop"));
    two.reset(); // a live window that goes stops the poll
    EXPECT_EQ(g_updateNum, 0);
    EXPECT_TRUE(m_timers.IsKilled(CLinkControl::IDT_DATA_POLL));
}

TEST_F(CAnalysisViewTest, ARecordIsTakenAtOnceOrWhenAHiddenWindowIsShown) {
    std::unique_ptr<QWidget> window = Open(kProbeKind);
    CProbeView& view = ProbeOf(*window);
    // Two records of the probe's kind and one message of another kind; the last must add no copy.
    ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_TABULAR_NEWDATA));
    ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_TABULAR_NEWDATA));
    ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_MEASURE_NEWDATA));
    PumpEvents();
    EXPECT_EQ(view.m_nCopies, 2);  // each record of the kind is copied
    EXPECT_EQ(view.m_nRecords, 0); // hidden: the newest shows later, once

    window->show();
    PumpEvents();
    // One showing for two copies: the older record is skipped, never shown late.
    EXPECT_EQ(view.m_nRecords, 1);
    EXPECT_EQ(PaneText(*window, 1), QStringLiteral("0%"));

    ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_TABULAR_NEWDATA));
    PumpEvents();
    EXPECT_EQ(view.m_nRecords, 2);
    EXPECT_EQ(FrameOf(*window).GetProgressCtrl()->value(), 0);
}

// The windows that take one record copy it at once and show it one per turn of the
// event loop, so the program answers between them.
TEST_F(CAnalysisViewTest, WindowsTakingOneRecordShowItOnePerTurn) {
    std::unique_ptr<QWidget> first = Open(kProbeKind);
    std::unique_ptr<QWidget> second = Open(kProbeKind);
    first->show();
    // Placed beside the first, because a window covered whole by another does not show its
    // records.
    second->move(first->width(), 0);
    second->show();
    PumpEvents();
    CProbeView& one = ProbeOf(*first);
    CProbeView& two = ProbeOf(*second);
    ASSERT_TRUE(CWindowService::Post(one.GetSafeHwnd(), WM_TABULAR_NEWDATA));
    ASSERT_TRUE(CWindowService::Post(two.GetSafeHwnd(), WM_TABULAR_NEWDATA));

    // Single turns are run by hand here, since PumpEvents would run three and hide the order. The
    // first turn makes both copies, the second shows the record in one window and the third in the
    // other.
    QCoreApplication::sendPostedEvents(); // the link's messages
    EXPECT_EQ(one.m_nCopies + two.m_nCopies, 2);
    EXPECT_EQ(one.m_nRecords + two.m_nRecords, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(one.m_nRecords, 1);
    EXPECT_EQ(two.m_nRecords, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(two.m_nRecords, 1);
}

TEST_F(CAnalysisViewTest, WhatReadsTheWindowFirstShowsTheRecordThatWaits) {
    std::unique_ptr<QWidget> window = Open(kProbeKind); // never shown
    CProbeView& view = ProbeOf(*window);
    const auto deliver = [&view] {
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_TABULAR_NEWDATA));
        PumpEvents();
    };
    deliver();
    // Switching the black-and-white option does not read the window's content, so the record goes
    // on waiting.
    EXPECT_TRUE(view.OnCommand(ID_FILE_PRINT_BW));
    EXPECT_EQ(view.m_nRecords, 0);
    EXPECT_TRUE(view.OnCommand(ID_FILE_EXPORT));
    EXPECT_EQ(view.m_nRecordsAtExport, 1);

    deliver();
    CArchive workspace; // as the workspace writer stores the window
    view.Store(workspace);
    EXPECT_EQ(view.m_nRecords, 2);
    // Nothing waits any more, so storing again must not show the same record twice.
    view.Store(workspace);
    EXPECT_EQ(view.m_nRecords, 2);

    deliver();
    // The save is cancelled in its dialog, yet the waiting record has been shown.
    m_dialogs.QueueCancel();
    EXPECT_TRUE(view.OnCommand(ID_FILE_SAVE));
    EXPECT_EQ(view.m_nRecords, 3);
}

TEST_F(CAnalysisViewTest, SaveAsksForANameUntilTheWindowComesFromAFile) {
    std::unique_ptr<QWidget> window = Open(kProbeKind);
    CProbeView& view = ProbeOf(*window);
    view.m_nValue = 7;
    struct Case {
        std::string typed;
        std::string written;
    };
    // The extension is added unless the name already ends in it, and case counts: "a" becomes
    // "a.prb", "b.prb" stays, and "c.PRB" becomes "c.PRB.prb".
    for (const Case& c : {Case{"a", "a.prb"}, Case{"b.prb", "b.prb"}, Case{"c.PRB", "c.PRB.prb"}}) {
        SCOPED_TRACE(c.typed);
        m_dialogs.Clear();
        m_dialogs.QueueFile(Path(c.typed.c_str()).c_str());
        EXPECT_TRUE(view.OnCommand(ID_FILE_SAVE));
        ASSERT_EQ(m_dialogs.FileDialogs().size(), 1u);
        EXPECT_TRUE(m_dialogs.FileDialogs()[0].save);
        EXPECT_EQ(m_dialogs.FileDialogs()[0].filter, kProbeKind.saveFilter);
        EXPECT_EQ(m_dialogs.FileDialogs()[0].initialName, "*.prb");
        // Tag, schema, name length, class name and value add up to 20 bytes.
        EXPECT_EQ(FileContents(Path(c.written.c_str())).size(), 2u + 2 + 2 + 10 + 4);
        // A single space stands for no file. Saving does not give the window a path, which is why
        // each case is asked for a name again.
        EXPECT_EQ(view.GetFilePath(), " ");
    }
    m_dialogs.Clear();
    m_dialogs.QueueCancel();
    view.OnCommand(ID_FILE_SAVE);
    // A cancelled dialog must not leave the file flag set.
    EXPECT_EQ(g_bFileProcess, 0);

    // A window of a file saves back to it; Save As still asks and keeps the window's path.
    const std::unique_ptr<QWidget> opened = Open(kProbeKind, Path("a.prb").c_str());
    ASSERT_NE(opened, nullptr);
    CProbeView& reopened = ProbeOf(*opened);
    EXPECT_EQ(reopened.m_nValue, 7);
    EXPECT_EQ(opened->windowTitle().toStdString(), Path("a.prb"));
    reopened.m_nValue = 9;
    m_dialogs.Clear();
    reopened.OnCommand(ID_FILE_SAVE);
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    // The value is stored low byte first, so 9 puts 9 at offset 16 and 0 in the last byte, offset
    // 19.
    EXPECT_EQ(FileContents(Path("a.prb")).back(), 0);
    EXPECT_EQ(FileContents(Path("a.prb"))[16], 9);
    m_dialogs.QueueFile(Path("d").c_str());
    reopened.OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 1u);
    EXPECT_EQ(FileContents(Path("d.prb")), FileContents(Path("a.prb")));
    // Save As wrote a copy under another name, so a later Save still goes to a.prb.
    EXPECT_EQ(reopened.GetFilePath(), CString(Path("a.prb")));

    // A folder that cannot be written.
    m_dialogs.Clear();
    m_dialogs.QueueFile("/nonexistent/folder/e.prb");
    reopened.OnCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Cannot write the data file."});
}

TEST_F(CAnalysisViewTest, AFileThatIsNotSoundOpensNoWindow) {
    const std::unique_ptr<QWidget> window = Open(kProbeKind);
    ProbeOf(*window).m_nValue = 5;
    // The window comes from no file, so Save asks for a name and needs an answer queued.
    m_dialogs.QueueFile(Path("good.prb").c_str());
    AnalysisViewOf(*window).OnFileSave();
    const std::vector<unsigned char> good = FileContents(Path("good.prb"));
    ASSERT_EQ(good.size(), 20u);

    std::vector<std::vector<unsigned char>> bad;
    // Each cut from 0 to 19 bytes is tried, so the file ends once inside every field, and once
    // before the first.
    for (std::size_t length = 0; length < good.size(); ++length) {
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    }
    bad.push_back(good);
    bad.back().push_back(0); // a trailing byte
    bad.push_back(good);
    bad.back()[19] = 0x80; // a value the record refuses
    bad.push_back(good);
    // Offset 6 is the first letter of the class name, after three 2-byte fields.
    bad.back()[6] = 'X'; // another class
    const int views = m_views.GetViewCount();
    for (const auto& bytes : bad) {
        m_dialogs.Clear();
        WriteFileContents(Path("bad.prb"), bytes);
        EXPECT_EQ(Open(kProbeKind, Path("bad.prb").c_str()), nullptr);
        EXPECT_EQ(m_dialogs.Texts(),
                  std::vector<CString>{
                      "This is not a data file of this window, or the file is damaged."});
        // A refused file must leave no view registered, or it would use up one of the nine places.
        EXPECT_EQ(m_views.GetViewCount(), views);
    }
    m_dialogs.Clear();
    // A file that cannot be read gets another message than one that is damaged.
    EXPECT_EQ(Open(kProbeKind, Path("missing.prb").c_str()), nullptr);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Cannot read the data file."});
}

TEST_F(CAnalysisViewTest, PrintingSetsTheKindsFlagsOnlyWhileTheJobRuns) {
    const std::unique_ptr<QWidget> window = Open(kProbeKind);
    CProbeView& view = ProbeOf(*window);
    EXPECT_EQ(view.m_bPrintBW, 1);
    // The command toggles the option, which starts at 1.
    view.OnCommand(ID_FILE_PRINT_BW);
    EXPECT_EQ(view.m_bPrintBW, 0);
    const std::string pdf = Path("job.pdf");
    m_dialogs.QueuePrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    });
    view.OnCommand(ID_FILE_PRINT);
    EXPECT_EQ(view.m_pages, (std::vector<int>{1, 2, 3}));
    // The print flag was set and the preview flag clear while pages were drawn; both are 0 again
    // once the command returns.
    EXPECT_EQ(view.m_flagsWhilePrinting, 10);
    EXPECT_EQ(g_bPrintProcess, 0);
    EXPECT_EQ(g_bPreview, 0);
    EXPECT_FALSE(FileContents(pdf).empty());
}

// The preview's Print ends the preview and prints the window, the pages chosen in its
// dialog.
TEST_F(CAnalysisViewTest, ThePreviewsPrintPrintsTheWindowsPagesChosen) {
    const std::unique_ptr<QWidget> window = Open(kProbeKind);
    CProbeView& view = ProbeOf(*window);
    QWidget mainWindow;
    mainWindow.show();
    SetAppMainWindow(&mainWindow);
    EXPECT_TRUE(view.OnCommand(ID_FILE_PRINT_PREVIEW));
    CPreviewFrame* preview = nullptr;
    // The preview is a top-level window of its own, so it is looked up among those; the first one
    // found is kept.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        preview = preview != nullptr ? preview : dynamic_cast<CPreviewFrame*>(widget);
    }
    ASSERT_NE(preview, nullptr);
    // The preview may have drawn pages already, so the list is emptied to hold just those of the
    // print job.
    view.m_pages.clear();
    const std::string pdf = Path("preview.pdf");
    m_dialogs.QueuePrint(
        [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
        },
        2, 3);
    preview->View().OnPreviewPrint();
    // Once the preview has ended, the test's window must be the application's main window again.
    EXPECT_EQ(GetAppMainWindow(), &mainWindow);
    // The dialog offers the whole range, 1 to 3, whatever pages are then chosen in it.
    EXPECT_EQ(m_dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(view.m_pages, (std::vector<int>{2, 3}));
    EXPECT_FALSE(FileContents(pdf).empty());
    // Widgets waiting for deletion go while the main window is still registered. The pointer is
    // cleared next, because mainWindow is a local and dies with the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetAppMainWindow(nullptr);
    EXPECT_EQ(g_bPrintProcess, 0);
    EXPECT_EQ(g_bPreview, 0);
}

TEST_F(CAnalysisViewTest, TheContextMenuShowsTheKindsItemsWithTheirStates) {
    const std::unique_ptr<QWidget> window = Open(kProbeKind);
    CProbeView& view = ProbeOf(*window);
    window->show();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                            view.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(&view, &event);
    // The menu is a child of the view named by its menu id, and is still open when sendEvent
    // returns, so its actions can be read.
    auto* menu = view.findChild<QMenu*>(QString::number(IDR_TABULAR_CONTEXT_MENU));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Cu&t"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Save DataFile"));
    EXPECT_TRUE(actions[2]->isEnabled());
    // Black-and-white printing is on in a new view, so its item starts checked.
    EXPECT_TRUE(actions[3]->isChecked());
    // The event's point is the view's corner; the menu opens 5 pixels right of it and 5 below.
    EXPECT_EQ(menu->pos(), view.mapToGlobal(QPoint(5, 5)));
    menu->close();
}

} // namespace
