// The bus window in its frame: a new window and its layout, live records decoded between
// the cursors, thresholds, rulers and tags, the colour dialog, the settings area, the .bus
// file in both directions, a loaded file's own samples per division and thresholds, and
// damaged files.
#include "bus/window/CAnalyse_BusView.h"

#include "bus/BusMessages.h"
#include "bus/setup/CBusSetupDlg.h"
#include "bus/setup/CStartConditionPage.h"
#include "bus/window/BusKind.h"
#include "bus/window/CAnalyseView.h"
#include "bus/window/CBusPropertyDlg.h"
#include "bus/window/CInputView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/CWindowRegistry.h"
#include "shared/SharedState.h"
#include "tests/bus/window/BusWindowTestSupport.h"
#include "tests/bus/window/PanelTyping.h"
#include "tests/bus/window/ui/BusPaneTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;
using Bytes = std::vector<unsigned char>;

constexpr int kLength = 1600; // 16 divisions of 100 samples

const std::vector<I2CTransaction> kTraffic = {
    I2CTransaction::Write(0x5A, {0x3C, 0x81}),
    I2CTransaction::Read(0x21, {0x10}),
};

BusRecord Traffic() {
    return BusTrafficGenerator(IdealLines()).I2C(kTraffic, I2CTiming{}, kLength);
}

// A bus window test whose link channels hold known I2C traffic, so a record taken by a window can
// be checked against kBoxes. The helpers differ in timing: NewRecord posts and pumps events, while
// SendText runs the receiver before it returns and leaves any pending decode to a later
// PumpEvents.
class CAnalyse_BusViewTest : public CBusWindowTest {
protected:
    // The message is posted, so the view handles it only once events are pumped; on return the
    // record has been taken. A failed ASSERT here leaves this helper, not the test that called it.
    void NewRecord(CAnalyse_BusView& view) {
        ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_BUS_NEWDATA));
        PumpEvents();
    }
    // The receiver gets a pointer to a local CString. That is enough because Send is finished with
    // it on return; with a posted message the pointer would dangle.
    void SendText(HWND target, unsigned int message, std::uintptr_t wParam, const char* text) {
        CString value(text);
        CWindowRegistry::Instance().Send(target, message, wParam,
                                         reinterpret_cast<std::intptr_t>(&value));
    }
    // The whole record between the cursors, as typed times.
    void SelectWholeRecord(CAnalyse_BusView& view) {
        SendText(view.InputView().GetSafeHwnd(), WM_BUS_SETCURSOR1, 0, "0");
        // A time far beyond the record is held at the right edge, so the selection ends at the
        // last sample whatever the time base and pane width are.
        SendText(view.InputView().GetSafeHwnd(), WM_BUS_SETCURSOR2, 0, "1e12");
        PumpEvents();
    }
    std::vector<std::string> BoxTexts(CAnalyse_BusView& view) {
        std::vector<std::string> texts;
        for (const tagFrameBox& box : view.AnalyseView().Analysis().Boxes()) {
            texts.push_back(box.strText.str());
        }
        return texts;
    }

    // The traffic must be declared before the channels, which are initialised from its two lines.
    BusRecord m_traffic = Traffic();
    CTestChannels m_channels{Bytes8(m_traffic.data), Bytes8(m_traffic.clock)};
};

// What kTraffic decodes to, in order: the write's address, its two bytes and the stop, then the
// read's address, its byte and the stop. The addresses are the 7-bit ones given to the generator,
// without the read/write bit.
const std::vector<std::string> kBoxes = {"Addr:5A", "Data:3C", "Data:81", "T",
                                         "Addr:21", "Data:10", "T"};

} // namespace

TEST_F(CAnalyse_BusViewTest, ANewWindowIsLaidOutAsTheExample) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    EXPECT_EQ(std::string(view.GetTitle()).rfind("Bus_", 0), 0u);
    const tagBusLayout& layout = view.Layout();
    const int w = window->width();
    // The layout is worked out for a height 60 less than the window's.
    const int h = window->height() - 60;
    EXPECT_EQ(layout.rcInput, LayOutBusWindow(w, h).rcInput);
    EXPECT_EQ(view.InputView().size(), QSize(layout.rcInput.Width(), layout.rcInput.Height()));
    // The pane gets the width left after 297, but at least 647: a window 900 wide would leave 603,
    // and the pane would still take 647.
    EXPECT_EQ(view.AnalyseView().width(), std::max(w - 297, 647));
    EXPECT_EQ(view.SettingsArea().geometry().width(), 207);
    EXPECT_EQ(view.SettingsArea().geometry().height(), 494);
    EXPECT_FALSE(view.TagImage(CAnalyse_BusView::kTagCH1).isNull());
    EXPECT_EQ(view.BufferCapacity(), kLength);
}

TEST_F(CAnalyse_BusViewTest, ALiveRecordIsDecodedBetweenTheCursors) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    view.StartUpdate();
    NewRecord(view);
    EXPECT_EQ(view.SampleCount(), kLength);
    EXPECT_TRUE(view.AnalyseView().Analysis().Frames().empty()); // the window starts empty
    SelectWholeRecord(view);
    EXPECT_EQ(BoxTexts(view), kBoxes);
    EXPECT_EQ(I2CText(view.AnalyseView().Analysis().Frames()), ExpectedI2C(kTraffic));
    // A longer record than the buffers is cut to them.
    {
        // The link's shared values are changed under their lock, and the inner scope gives it back
        // before NewRecord makes the view read them.
        std::lock_guard lock(g_csLock);
        waveDataLen = kLength * 2;
    }
    NewRecord(view);
    EXPECT_EQ(view.SampleCount(), kLength);
    view.StopUpdate();
}

TEST_F(CAnalyse_BusViewTest, ThresholdTextsRulersAndTags) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    const HWND analyse = view.AnalyseView().GetSafeHwnd();
    // A threshold is kept as a size in microvolts and a separate sign: 200 mV gives 200000, and
    // the minus makes the sign 0. Sign entry 1 belongs to the positive threshold and entry 0 to
    // the negative one. After a threshold text the mode is expected to be 1.
    SendText(analyse, WM_BUS_SETPARAM, BUS_PARAM_POS_THRESHOLD, "-200mV");
    EXPECT_DOUBLE_EQ(view.m_dPositiveThreshold, 200000.0);
    EXPECT_EQ(view.m_nThresholdSign[1], 0);
    EXPECT_EQ(view.m_nThresholdMode, 1);
    // A reference, so the checks further down see what later messages change in the analysis.
    const tagThresholdSettings& digitizer = view.AnalyseView().Analysis().m_thresholds;
    EXPECT_EQ(digitizer.nMode, 1);
    EXPECT_EQ(digitizer.nSign[1], 0);
    EXPECT_DOUBLE_EQ(digitizer.dPositiveThreshold, 200000.0);
    // A number without a unit counts as 0 V, and without a minus its sign is 1.
    SendText(analyse, WM_BUS_SETPARAM, BUS_PARAM_NEG_THRESHOLD, "3");
    EXPECT_DOUBLE_EQ(view.m_dNegativeThreshold, 0.0);
    EXPECT_EQ(view.m_nThresholdSign[0], 1);
    SendText(analyse, WM_BUS_SETPARAM, BUS_PARAM_THRESHOLD_MODE, "0");
    EXPECT_EQ(digitizer.nMode, 0);

    // Each ruler message changes its own end alone, so the end may come before the start;
    // fractions are kept.
    SendText(view.GetSafeHwnd(), WM_BUS_SETRULEREND, 0, "2000");
    SendText(view.GetSafeHwnd(), WM_BUS_SETRULERSTART, 0, "1000.5");
    EXPECT_DOUBLE_EQ(view.m_dRulerStart, 1000.5);
    EXPECT_DOUBLE_EQ(view.m_dRulerEnd, 2000.0);

    SendText(view.GetSafeHwnd(), WM_BUS_SETTAGCOLOR, RGB(1, 2, 3), "Res2");
    EXPECT_EQ(view.m_crTag[CAnalyse_BusView::kTagRes2], RGB(1, 2, 3));
    EXPECT_EQ(view.TagImage(CAnalyse_BusView::kTagRes2).pixelColor(12, 2), QColor(1, 2, 3));
    // With the panel on another bus than I2C, a colour sent for the Res2 tag is ignored, so the
    // tag keeps the colour set above.
    CBusFileRecord other;
    other.m_setup.strBusName = "CAN";
    view.SetupDlg().FromRecord(other);
    ASSERT_EQ(view.SetupDlg().BusName(), "CAN");
    SendText(view.GetSafeHwnd(), WM_BUS_SETTAGCOLOR, RGB(9, 9, 9), "Res2");
    EXPECT_EQ(view.m_crTag[CAnalyse_BusView::kTagRes2], RGB(1, 2, 3));
}

TEST_F(CAnalyse_BusViewTest, TheColourDialogAppliesItsOwnColours) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    // The answer has to be queued before PickColor, which opens the colour picker and takes it
    // during the call.
    m_dialogs.QueueColor(RGB(0, 0, 90));
    view.PropertyDlg().PickColor(CBusPropertyDlg::kAnalyseBack);
    // The dialog sends its whole set and not just the colour picked: Res1's red reaches both the
    // tag and the analysis. The background picked is the analyse pane's alone, so the input pane
    // stays black.
    view.PropertyDlg().SendColors();
    EXPECT_EQ(view.m_crTag[CAnalyse_BusView::kTagRes1], RGB(246, 0, 0));
    EXPECT_EQ(view.AnalyseView().Analysis().m_crRes1, RGB(246, 0, 0));
    EXPECT_EQ(view.AnalyseView().Analysis().m_crBack, RGB(0, 0, 90));
    EXPECT_EQ(view.InputView().Data().m_crBack, RGB(0, 0, 0));
    EXPECT_EQ(view.InputView().Data().m_crCH2, RGB(0, 206, 206));
}

TEST_F(CAnalyse_BusViewTest, TheSettingsAreaToggleGivesItsRoomToTheAnalysePane) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    CCmdUI ui(ID_VIEW_SETTINGS_AREA);
    ASSERT_TRUE(view.OnUpdateCommand(ID_VIEW_SETTINGS_AREA, ui));
    EXPECT_TRUE(ui.IsChecked());
    ASSERT_TRUE(view.OnCommand(ID_VIEW_SETTINGS_AREA));
    EXPECT_FALSE(view.SettingsArea().isVisible());
    // With the settings area hidden, the analyse pane is as wide as the input pane above it.
    EXPECT_EQ(view.AnalyseView().width(), view.InputView().width());
    ASSERT_TRUE(view.OnCommand(ID_VIEW_SETTINGS_AREA));
    EXPECT_TRUE(view.SettingsArea().isVisible());
    // This leaves out the lower limit of 647, so it holds for a window at least 647 + 297 = 944
    // wide.
    EXPECT_EQ(view.AnalyseView().width(), window->width() - 297);
}

TEST_F(CAnalyse_BusViewTest, TheBusFileReopensByteForByteAndDecodesWithItsOwnDivisions) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    NewRecord(view);
    SelectWholeRecord(view);
    SendText(view.AnalyseView().GetSafeHwnd(), WM_BUS_SETPARAM, BUS_PARAM_POS_THRESHOLD, "0v");
    // The mode goes after the threshold, because a threshold text leaves it at 1; in the other
    // order the 0 would not be what is saved.
    SendText(view.AnalyseView().GetSafeHwnd(), WM_BUS_SETPARAM, BUS_PARAM_THRESHOLD_MODE, "0");
    SendText(view.GetSafeHwnd(), WM_BUS_SETRULEREND, 0, "64000");
    PumpEvents();
    ASSERT_EQ(BoxTexts(view), kBoxes);
    const Bytes saved = SaveAs(*window, "a.bus");
    // Both channels are saved with one byte per sample, so 1600 samples take 3200 bytes on top of
    // the 84 and 48 bytes ahead of them.
    ASSERT_GT(saved.size(), 84u + 48u + 2u * kLength);

    WaveDots = 3; // the live link's setting no longer fits the file's record
    const std::unique_ptr<QWidget> reopened = Open(kBusKind, Path("a.bus").c_str());
    ASSERT_NE(reopened, nullptr);
    PumpEvents();
    CAnalyse_BusView& copy = Bus(*reopened);
    EXPECT_EQ(std::string(copy.GetTitle()), "a.bus"); // the file's title, not its path
    EXPECT_EQ(FrameOf(*reopened).windowTitle().toStdString(), "a.bus");
    EXPECT_EQ(copy.SampleCount(), kLength);
    // The divisor comes from the file's own record, 1600 samples over 16 divisions making 100, and
    // not from the 3 just set for the link. With 3 the boxes checked next would not come out the
    // same.
    EXPECT_EQ(copy.AnalyseView().Analysis().m_nWaveDots, kLength / 16);
    EXPECT_EQ(BoxTexts(copy), kBoxes);
    EXPECT_DOUBLE_EQ(copy.m_dRulerEnd, 64000.0);
    // Everything after the frame's rectangle comes back byte for byte.
    const Bytes again = SaveAs(*reopened, "b.bus");
    ASSERT_EQ(again.size(), saved.size());
    // The first 16 bytes are left out, as the reopened frame may stand elsewhere. This form of
    // std::equal does not check the second range's end, so the sizes must have been compared
    // first.
    EXPECT_TRUE(std::equal(again.begin() + 16, again.end(), saved.begin() + 16));
}

// Cursors that a file puts anywhere are dragged as in a new window: each is grabbed at its
// own line, follows the mouse and sends its sample index.
TEST_F(CAnalyse_BusViewTest, CursorsOpenedFromAFileDragAsInANewWindow) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    NewRecord(view);
    // The places are written straight into the pane's data, so the file gets them without a drag
    // or a typed time having run.
    view.InputView().Data().m_ptCursor[0] = CPoint(200, 0);
    view.InputView().Data().m_ptCursor[1] = CPoint(400, 0);
    SaveAs(*window, "cursors.bus");

    const std::unique_ptr<QWidget> reopened = Open(kBusKind, Path("cursors.bus").c_str());
    ASSERT_NE(reopened, nullptr);
    PumpEvents();
    CInputView& input = Bus(*reopened).InputView();
    ASSERT_EQ(input.Data().m_ptCursor[0], CPoint(200, 0));
    ASSERT_EQ(input.Data().m_ptCursor[1], CPoint(400, 0));
    CBusMessageRecorder analyse;
    CBusMessageRecorder setup;
    CBusMessageRecorder bus;
    // From here the reopened pane reports to the recorders in place of the real analyse pane,
    // panel and bus view, so the counts below hold nothing but its own messages.
    input.SetTargets(analyse.GetSafeHwnd(), setup.GetSafeHwnd(), bus.GetSafeHwnd());
    const auto mouse = [&](QEvent::Type type, int x) {
        QMouseEvent event(type, QPointF(x, 30), QPointF(x, 30), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&input, &event);
    };
    const auto drag = [&](int from, int to) {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    };
    // The sample under pixel x, as the pane maps its width onto the record.
    const double pixelsPerSample = static_cast<float>(input.width()) / static_cast<float>(kLength);
    // The cast cuts towards zero. At half a pixel per sample, for example, pixel 300 is sample
    // 600.
    const auto index = [&](int x) { return static_cast<unsigned>(x / pixelsPerSample); };

    // The press lands on the line where the file put it. A pane that looked for the cursors at
    // their starting place would grab nothing here.
    drag(200, 300);
    EXPECT_EQ(input.Data().m_ptCursor[0], CPoint(300, 0));
    ASSERT_EQ(analyse.Of(WM_ANALYSE_SETSTART).size(), 1u);
    EXPECT_EQ(analyse.Of(WM_ANALYSE_SETSTART)[0].wParam, index(300));
    EXPECT_EQ(setup.Of(WM_BUS_CURSOR1TIME).size(), 1u);

    drag(400, 500);
    EXPECT_EQ(input.Data().m_ptCursor[1], CPoint(500, 0));
    ASSERT_EQ(analyse.Of(WM_ANALYSE_SETEND).size(), 1u);
    // The end index is one below the sample under the cursor, as in a new window.
    EXPECT_EQ(analyse.Of(WM_ANALYSE_SETEND)[0].wParam, index(500) - 1);
    EXPECT_EQ(bus.Of(WM_BUS_SETRULEREND).size(), 1u);
    // Cursor 1 stays where it was dragged to.
    EXPECT_EQ(input.Data().m_ptCursor[0], CPoint(300, 0));
}

TEST_F(CAnalyse_BusViewTest, ALoadedFilesThresholdsReachTheDigitizer) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    NewRecord(view);
    SendText(view.AnalyseView().GetSafeHwnd(), WM_BUS_SETPARAM, BUS_PARAM_POS_THRESHOLD, "1.5V");
    SaveAs(*window, "t.bus");
    const std::unique_ptr<QWidget> reopened = Open(kBusKind, Path("t.bus").c_str());
    ASSERT_NE(reopened, nullptr);
    // Read without pumping events: the thresholds have to be in the digitizer by the time Open
    // returns. 1.5 V is 1500000 microvolts.
    const tagThresholdSettings& digitizer = Bus(*reopened).AnalyseView().Analysis().m_thresholds;
    EXPECT_EQ(digitizer.nMode, 1);
    EXPECT_DOUBLE_EQ(digitizer.dPositiveThreshold, 1500000.0);
}

TEST_F(CAnalyse_BusViewTest, DamagedFilesOpenNoWindow) {
    const std::unique_ptr<QWidget> window = NewWindow();
    NewRecord(Bus(*window));
    const Bytes good = SaveAs(*window, "good.bus");
    // The offsets below reach to 84 + 48 bytes and a little beyond, so the file must be long
    // enough for each change to fall inside it.
    ASSERT_GT(good.size(), 140u);
    // One way to damage the file: a cut other than 0 shortens it to that many bytes and the other
    // two fields are not used; otherwise a single byte is replaced.
    struct Damage {
        const char* name;
        std::size_t at;
        unsigned char value;
        std::size_t cut; // bytes kept, or 0 for all
    };
    // The count is stored with its low byte first at 84 + 12. Its second byte set to 0x7F makes it
    // at least 0x7F00, 32512, far above the capacity of 1600; 0x80 in the fourth byte sets the
    // sign bit.
    const Damage damages[] = {
        {"count above capacity", 84 + 12 + 1, 0x7F, 0},
        {"negative count", 84 + 12 + 3, 0x80, 0},
        {"cut in the samples", 0, 0, 84 + 48 + 100},
        {"cut in the texts", 0, 0, good.size() - 3},
    };
    for (const Damage& damage : damages) {
        Bytes bytes = good;
        if (damage.cut != 0) {
            bytes.resize(damage.cut);
        } else {
            bytes[damage.at] = damage.value;
        }
        WriteFileContents(Path("bad.bus"), bytes);
        EXPECT_EQ(Open(kBusKind, Path("bad.bus").c_str()), nullptr) << damage.name;
    }
    // A complete file with one byte left over is refused too, so loading has to end exactly at the
    // file's end.
    Bytes trailing = good;
    trailing.push_back(0);
    WriteFileContents(Path("bad.bus"), trailing);
    EXPECT_EQ(Open(kBusKind, Path("bad.bus").c_str()), nullptr);
    // Each refused file shows one message box: four from the table and one for the extra byte.
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), std::size(damages) + 1);
}

TEST_F(CAnalyse_BusViewTest, FileCloseClosesAtOnceAndTheMenuNamesTheKind) {
    EXPECT_TRUE(kBusKind.closesAtOnce);
    EXPECT_EQ(kBusKind.workspaceTag, 6);
    EXPECT_STREQ(kBusKind.docName, "AnalyseBus");
    EXPECT_STREQ(kBusKind.extension, ".bus");
    EXPECT_EQ(kBusKind.templateId, 129);
}

TEST_F(CAnalyse_BusViewTest, ExportWritesABitmapAndThePrintedPageShowsTheWindow) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    NewRecord(view);
    SelectWholeRecord(view);
    // The file dialog is answered from this queue while the command runs, so the name has to be
    // there beforehand.
    m_dialogs.QueueFile(Path("bus.bmp").c_str());
    ASSERT_TRUE(view.OnCommand(ID_FILE_EXPORT));
    const Bytes bitmap = FileContents(Path("bus.bmp"));
    // A bitmap starts with a 14-byte file header and a 40-byte info header; more than 54 bytes
    // means that pixels follow.
    ASSERT_GT(bitmap.size(), 54u);
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');

    const tagBusPrintSource source = view.PrintSource();
    // The print source points to the pane's own analysis and not to a copy, so it must not outlive
    // the view.
    EXPECT_EQ(source.pAnalysis, &view.AnalyseView().Analysis());
    EXPECT_EQ(source.strLine[0], "SDA");
    EXPECT_EQ(source.nPaneWidth, view.AnalyseView().width());
    // Colour printing is off, so the grid comes out black. On the page below its corner is at 2480
    // / 8 = 310 and 3508 / 14 = 250, and the pixel one further in each direction is tested.
    EXPECT_EQ(source.nColorPrint, 0);
    EXPECT_TRUE(view.OwnsPrintedPage());
    const CDeviceCaps caps{2480, 3508, 300, 300, 2480, 3508, 0, 0};
    QImage page(caps.horzRes, caps.vertRes, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter ends with this scope, before the page's pixels are read.
        QPainter painter(&page);
        CDC dc(painter, caps, true);
        CPrintInfo info;
        view.DrawPrintPage(dc, info);
    }
    // The grid's top-left corner in black and white: (HR / 8, VR / 14).
    EXPECT_EQ(page.pixelColor(2480 / 8 + 1, 3508 / 14 + 1), QColor(Qt::black));
}

TEST_F(CAnalyse_BusViewTest, RandomDamageNeverCrashesAndNeverHalfLoads) {
    const std::unique_ptr<QWidget> window = NewWindow();
    NewRecord(Bus(*window));
    const Bytes good = SaveAs(*window, "good.bus");
    // A fixed seed gives the same 120 damaged files on each run with the same standard library, so
    // a failure can be repeated.
    std::mt19937 random(21);
    std::uniform_int_distribution<std::size_t> place(0, good.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int run = 0; run < 120; ++run) {
        Bytes bytes = good;
        // Every third run cuts the file at a random place, even to nothing. The others write one
        // to four random bytes, which may hit the same place twice or happen to equal what was
        // there.
        if (run % 3 == 0) {
            bytes.resize(place(random));
        } else {
            for (int k = 0; k < 1 + run % 4; ++k) {
                bytes[place(random)] = static_cast<unsigned char>(value(random));
            }
        }
        WriteFileContents(Path("damaged.bus"), bytes);
        const std::unique_ptr<QWidget> opened = Open(kBusKind, Path("damaged.bus").c_str());
        // Opening is allowed: a changed sample, for instance, still leaves a valid file. What is
        // not allowed is a view with more samples than its buffers hold.
        if (opened != nullptr) {
            // A file that opens shows a whole record within its buffers.
            CAnalyse_BusView& view = Bus(*opened);
            EXPECT_LE(view.SampleCount(), view.BufferCapacity());
            // Pumping events lets pending work run on the damaged settings and samples, so a crash
            // there is caught as well.
            PumpEvents();
        }
    }
}

// A record the window holds (here one read from a file, as long as its capacity or shorter)
// stays whole when the shell sizes the live window for a new record length, longer,
// shorter, the same or none: the window saves it with its own capacity, and the next
// record from the link comes in at the new length.
TEST_F(CAnalyse_BusViewTest, TheRecordHeldStaysWholeAcrossAChangeOfTheRecordLength) {
    // Lengths are in samples per channel. Held may be below capacity, and a newCapacity of 0
    // stands for no record length at all.
    struct Case {
        int capacity;
        int held;
        int newCapacity;
    };
    const Case cases[] = {{3840, 3840, 7680},
                          {3840, 3840, 800},
                          {3840, 1000, 3840},
                          {3840, 3840, 3840},
                          {3840, 2, 0}};
    // The link's global pointers are set to these buffers, so they are declared outside the loop
    // and outlive every window that reads through them.
    std::vector<unsigned char> link[2]; // the link's next record
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.held << " of " << c.capacity << " to " << c.newCapacity);
        const std::unique_ptr<QWidget> window = NewWindow();
        CAnalyse_BusView& view = Bus(*window);
        CBusFileRecord record;
        view.FillRecord(record);
        // The record was filled from the view, so its other parts are valid settings; only the
        // input samples and their capacity are replaced.
        record.m_input.nCapacity = c.capacity;
        record.m_input.samples.clear();
        // The two channels run through -125 to 125 and down from 120 to -120. The periods, 251 and
        // 241, differ, so swapped, shifted or cut samples would show in the comparison.
        for (int i = 0; i < c.held; ++i) {
            record.m_input.samples.push_back(static_cast<signed char>(i % 251 - 125));
            record.m_input.samples.push_back(static_cast<signed char>(120 - i % 241));
        }
        view.ApplyRecord(record);
        view.StartUpdate();

        // The views take a depth and a share of it: 7680 * 5 / 4 = 9600, and 0.8 of that is 7680
        // again.
        m_views.SetViewsDataLength(c.newCapacity * 5 / 4, 0.8F);
        m_views.UpdateViewsValue(c.newCapacity);
        PumpEvents();
        // The buffers have the new size while the record keeps its own count and, when saved, its
        // own capacity: in the first case 7680 and 3840 side by side.
        EXPECT_EQ(view.BufferCapacity(), c.newCapacity);
        EXPECT_EQ(view.SampleCount(), c.held);
        CBusFileRecord saved;
        view.FillRecord(saved);
        EXPECT_EQ(saved.m_input.samples, record.m_input.samples);
        EXPECT_EQ(saved.m_input.nCapacity, c.capacity);

        // One constant value per channel, so a single sample left from the old record is enough to
        // fail the check at the end.
        link[0].assign(static_cast<std::size_t>(c.newCapacity), 7);
        link[1].assign(static_cast<std::size_t>(c.newCapacity), 9);
        {
            // Pointers, depth and length change together under the lock, so no reader can pair the
            // new length with an old buffer.
            std::lock_guard lock(g_csLock);
            ADBufferCH1 = link[0].data();
            ADBufferCH2 = link[1].data();
            g_DepthSize = c.newCapacity;
            waveDataLen = c.newCapacity;
        }
        NewRecord(view);
        EXPECT_EQ(view.SampleCount(), c.newCapacity);
        view.FillRecord(saved);
        EXPECT_EQ(saved.m_input.nCapacity, c.newCapacity);
        EXPECT_EQ(saved.m_input.samples.size(), 2 * static_cast<std::size_t>(c.newCapacity));
        // For a new length of 0 this is true of the empty list; there the size check above is what
        // proves that the old record is gone.
        EXPECT_TRUE(std::all_of(saved.m_input.samples.begin(), saved.m_input.samples.end(),
                                [](signed char sample) { return sample == 7 || sample == 9; }));
        // Updating ends before the window is destroyed and before the next case refills the link's
        // buffers.
        view.StopUpdate();
    }
}

TEST_F(CAnalyse_BusViewTest, ThePanelsBusChoiceReachesTheAnalysisAndTheTags) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    // A copy of the image, so it keeps the old tag when the view draws a new one.
    const QImage before = view.TagImage(CAnalyse_BusView::kTagCH1);
    CBusSetupDlg& panel = view.SetupDlg();
    panel.m_cbBusName->setCurrentIndex(1);
    // Setting the index in code does not make a QComboBox emit activated, which is kept for a
    // user's choice, so the signal is sent by hand.
    emit panel.m_cbBusName->activated(1);
    PumpEvents();
    const CBusAnalysis& analysis = view.AnalyseView().Analysis();
    EXPECT_EQ(analysis.m_strBusType, "SPI");
    EXPECT_EQ(panel.LineName(0), "DATA");
    EXPECT_EQ(analysis.m_strLine1, panel.LineName(0));
    EXPECT_EQ(analysis.m_strLine2, panel.LineName(1));
    EXPECT_NE(view.TagImage(CAnalyse_BusView::kTagCH1), before); // now named DATA
    CBusFileRecord record;
    view.FillRecord(record);
    // The bus name is stored both with the panel's settings and with the analysis, and the two
    // have to agree.
    EXPECT_EQ(record.m_setup.strBusName, "SPI");
    EXPECT_EQ(record.m_analyse.strBusType, "SPI");
}

// An SPI window saved with each clock mode reopens showing, on its start page, the CPOL and
// CPHA it decodes with; a change to another setting afterwards (the build time on the same
// page, the bits on the panel) keeps that pair in the lists, the page, the decoder and the
// next save.
TEST_F(CAnalyse_BusViewTest, ReopenedSpiFilesShowTheClockModeTheyDecodeWith) {
    struct Pair {
        const char* cpol;
        const char* cpha;
    };
    // Chooses an entry as a user would, found by its text so that the order of the list does not
    // matter. If the text is missing, the ASSERT leaves the lambda before an index of -1 is set.
    const auto choose = [](QComboBox* list, const char* text) {
        const int index = list->findText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    for (const Pair pair : {Pair{"0", "0"}, Pair{"0", "1"}, Pair{"1", "0"}, Pair{"1", "1"}}) {
        SCOPED_TRACE(testing::Message() << "CPOL " << pair.cpol << ", CPHA " << pair.cpha);
        const std::unique_ptr<QWidget> window = NewWindow();
        CBusSetupDlg& panel = Bus(*window).SetupDlg();
        choose(panel.m_cbBusName, "SPI");
        choose(panel.StartPage().m_cbCPOL, pair.cpol);
        choose(panel.StartPage().m_cbCPHA, pair.cpha);
        // Each pair gets a file of its own, such as spi01.bus for CPOL 0 and CPHA 1.
        const std::string name = std::string("spi") + pair.cpol + pair.cpha + ".bus";
        SaveAs(*window, name.c_str());

        const std::unique_ptr<QWidget> reopened = Open(kBusKind, Path(name.c_str()).c_str());
        ASSERT_NE(reopened, nullptr);
        PumpEvents();
        CAnalyse_BusView& copy = Bus(*reopened);
        CStartConditionPage& page = copy.SetupDlg().StartPage();
        CSPIDecoder& decoder = copy.AnalyseView().Analysis().SPI();
        // Looks up the pair afresh on each call in its three holders: the lists shown, the page's
        // own strings and the decoder. The captures are references, so a change to any one of them
        // after the last call is noticed.
        const auto expectPairHeld = [&] {
            EXPECT_EQ(page.m_cbCPOL->currentText().toStdString(), pair.cpol);
            EXPECT_EQ(page.m_cbCPHA->currentText().toStdString(), pair.cpha);
            EXPECT_EQ(page.m_strCPOL, CString(pair.cpol));
            EXPECT_EQ(page.m_strCPHA, CString(pair.cpha));
            EXPECT_EQ(decoder.GetCPOL(), CString(pair.cpol));
            EXPECT_EQ(decoder.GetCPHA(), CString(pair.cpha));
        };
        expectPairHeld();

        page.m_edBuildTime->setText(QStringLiteral("300ns"));
        // Setting the text in code does not make a QLineEdit emit textEdited, so the signal is
        // sent by hand. The decoder has the new time straight afterwards, with no events pumped.
        emit page.m_edBuildTime->textEdited(page.m_edBuildTime->text());
        EXPECT_EQ(decoder.GetStartBuildTime(), CString("300ns"));
        expectPairHeld();
        choose(copy.SetupDlg().m_cbBits, "16");
        EXPECT_EQ(decoder.GetBits(), 16);
        expectPairHeld();
        CBusFileRecord record;
        copy.FillRecord(record);
        // The record holds the pair twice, with the pages and with the analysis. If they differed,
        // a reopened file could show one clock mode and decode with another.
        EXPECT_EQ(record.m_pages.strCPOL, CString(pair.cpol));
        EXPECT_EQ(record.m_pages.strCPHA, CString(pair.cpha));
        EXPECT_EQ(record.m_analyse.strCPOL, CString(pair.cpol));
        EXPECT_EQ(record.m_analyse.strCPHA, CString(pair.cpha));
    }
}

namespace {

// A live bus window in an MDI area that took record A and analyses the whole of it; the
// link's record and the record length then change while it does not show.
class HiddenBusWindowTest : public CAnalyse_BusViewTest {
protected:
    // The area has to be shown itself, since a window inside a hidden parent never counts as
    // visible.
    HiddenBusWindowTest() {
        m_area.resize(1100, 900);
        m_area.show();
    }

    // The link's buffers hold record, its two lines cut or stretched to length samples.
    void LinkHolds(const BusRecord& record, int length) {
        m_link[0] = Bytes8(record.data);
        m_link[1] = Bytes8(record.clock);
        for (std::vector<unsigned char>& line : m_link) {
            // Added samples repeat the line's last level, so a longer record gains no edges and no
            // further frames. The line must not be empty, as back() needs an element.
            line.resize(static_cast<std::size_t>(length), line.back());
        }
        std::lock_guard lock(g_csLock);
        ADBufferCH1 = m_link[0].data();
        ADBufferCH2 = m_link[1].data();
        g_DepthSize = length;
        waveDataLen = length;
    }

    // Opens a window on record A and takes it all the way to decoded boxes. The area owns the
    // frame; a test that is finished with it calls StopUpdate and deletes it, so that the next
    // window starts alone.
    QMdiSubWindow& LiveWindowWithA() {
        LinkHolds(m_traffic, kLength);
        QMdiSubWindow* frame = m_area.addSubWindow(Open(kBusKind).release());
        frame->resize(1000, 800);
        frame->show();
        CAnalyse_BusView& view = Bus(*frame);
        view.OnInitialUpdate();
        view.StartUpdate();
        NewRecord(view);
        SelectWholeRecord(view);
        return *frame;
    }

    // What the window shows of its record: the input samples (CH1, CH2 in turn), the
    // frames decoded from them and whether the logic traces show.
    struct Shown {
        std::vector<signed char> samples;
        std::vector<std::string> boxes;
        bool traces = false;
        // The comparison covers all three members, so one EXPECT_EQ checks samples, boxes and
        // traces together.
        bool operator==(const Shown&) const = default;
    };
    Shown ShownBy(CAnalyse_BusView& view) {
        CBusFileRecord record;
        view.FillRecord(record);
        return {record.m_input.samples, BoxTexts(view),
                !view.AnalyseView().Analysis().Trace(0).empty()};
    }
    // The .bus record the window writes (a save or its workspace record), read back.
    static CBusFileRecord Saved(CAnalyse_BusView& view) {
        // Writes the view to an archive and loads the bytes again, so the result is what a file
        // would hold, where FillRecord gives just the view's values in memory.
        CArchive ar;
        view.Store(ar);
        CArchive in(ar.GetData());
        CBusFileRecord record;
        record.Load(in);
        return record;
    }
    // Puts a generated record in the order of the input samples, data then clock for each index,
    // so the two can be compared directly. Both lines must have the same length.
    static std::vector<signed char> Interleaved(const BusRecord& record) {
        std::vector<signed char> samples;
        for (std::size_t i = 0; i < record.data.size(); ++i) {
            samples.push_back(record.data[i]);
            samples.push_back(record.clock[i]);
        }
        return samples;
    }

    // The area is declared after the link's buffers, so it and any windows left in it are
    // destroyed before the bytes they may read.
    std::vector<unsigned char> m_link[2];
    QMdiArea m_area;
};

// The same shape as kTraffic but with every address and byte different, so the box texts tell
// which of the two records was decoded.
const std::vector<I2CTransaction> kOtherTraffic = {
    I2CTransaction::Write(0x50, {0x11, 0x22}),
    I2CTransaction::Read(0x68, {0x44}),
};

} // namespace

TEST_F(HiddenBusWindowTest, AWindowThatDoesNotShowKeepsTheNewestWholeRecordOverALengthChange) {
    const BusRecord recordB =
        BusTrafficGenerator(IdealLines()).I2C(kOtherTraffic, I2CTiming{}, kLength);
    // What a window shows that shows all along.
    std::vector<std::string> boxesB;
    {
        LinkHolds(recordB, kLength);
        const std::unique_ptr<QWidget> shown = NewWindow();
        NewRecord(Bus(*shown));
        SelectWholeRecord(Bus(*shown));
        boxesB = BoxTexts(Bus(*shown));
    }
    // Were the two records to decode alike, the checks below could not tell a stale record from
    // the newest one.
    ASSERT_NE(boxesB, kBoxes);

    enum class Hidden { Covered, Minimised };
    struct Case {
        const char* name;
        Hidden hidden;
        bool recordWaits; // record B arrives while the window does not show
        int newLength;    // the record length the link sets (samples)
        bool announced;   // a transfer of that length is announced too
    };
    const Case cases[] = {
        {"covered, B waits, longer records", Hidden::Covered, true, 3200, false},
        {"covered, B waits, shorter records, a transfer announced", Hidden::Covered, true, 800,
         true},
        {"covered, nothing waits, longer records", Hidden::Covered, false, 3200, true},
        {"minimised, B waits, longer records", Hidden::Minimised, true, 3200, true},
        {"minimised, nothing waits, shorter records", Hidden::Minimised, false, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new window and puts record A back in the link, where the case
        // before left record B at another length.
        QMdiSubWindow& frame = LiveWindowWithA();
        CAnalyse_BusView& view = Bus(frame);
        ASSERT_EQ(BoxTexts(view), kBoxes);
        QMdiSubWindow* cover = nullptr;
        if (c.hidden == Hidden::Covered) {
            // A maximised window in the same area covers the live one without changing its state,
            // unlike minimising.
            cover = m_area.addSubWindow(new QWidget);
            cover->showMaximized();
        } else {
            frame.showMinimized();
        }
        PumpEvents();
        // Record B is taken while the window does not show. When none comes, record A remains the
        // newest and has to survive the length change in the same way.
        if (c.recordWaits) {
            LinkHolds(recordB, kLength);
            NewRecord(view);
        }
        const BusRecord& newest = c.recordWaits ? recordB : m_traffic;
        const std::vector<std::string>& newestBoxes = c.recordWaits ? boxesB : kBoxes;

        m_views.SetViewsDataLength(c.newLength * 5 / 4, 0.8F);
        // The buffers have the new size before any event is pumped: for 3200 the call passes 4000
        // and takes 0.8 of it.
        ASSERT_EQ(view.BufferCapacity(), c.newLength);
        if (c.announced) {
            m_views.UpdateViewsValue(c.newLength);
        }
        PumpEvents();
        // An export (cancelled here) reads the window: the newest record is analysed first.
        m_dialogs.QueueCancel();
        EXPECT_TRUE(view.OnCommand(ID_FILE_EXPORT));
        EXPECT_FALSE(view.AnalyseView().RefreshPending());
        EXPECT_EQ(BoxTexts(view), newestBoxes);
        // Saved while it does not show: the newest record, whole, and its frames.
        const CBusFileRecord saved = Saved(view);
        EXPECT_EQ(saved.m_input.samples, Interleaved(newest));
        EXPECT_EQ(saved.m_analyse.nTraceLength[0], kLength - 1); // to cursor 2, less 1
        EXPECT_EQ(BoxTexts(view), newestBoxes);

        if (cover != nullptr) {
            cover->close();
        } else {
            frame.showNormal();
        }
        PumpEvents();
        EXPECT_EQ(ShownBy(view), (Shown{Interleaved(newest), newestBoxes, true}));
        // The record held stays 1600 samples long, although the buffers are now sized for 800 or
        // 3200.
        EXPECT_EQ(view.SampleCount(), kLength);

        // The next record, of the new length, is taken whole.
        LinkHolds(recordB, c.newLength);
        NewRecord(view);
        EXPECT_EQ(view.SampleCount(), c.newLength);
        view.StopUpdate();
        // Deleting the frame also takes it out of the area, so the next case does not share the
        // area with an old live window.
        delete &frame;
    }
}

TEST_F(HiddenBusWindowTest, ATypedStopTimeKeepsItsSampleWhenTheTimeBaseAndLengthChange) {
    // Shown all along: the stop time is typed, then records twice as long arrive at twice
    // the time per division, and the panel sends the same time again.
    QMdiSubWindow& frame = LiveWindowWithA();
    CAnalyse_BusView& view = Bus(frame);
    CBusSetupDlg& panel = view.SetupDlg();
    TypeWithUnit(panel.m_edStopTime, panel.m_cbStopUnit, "200", "us"); // 5 of 10 divisions
    PumpEvents();
    const CBusAnalysis& analysis = view.AnalyseView().Analysis();
    // The record spans 400 us, so 200 us is sample 800, less 1 for an end. The cursor stands on a
    // whole pixel, which covers more than one sample here, hence the margin of 4.
    EXPECT_NEAR(analysis.End(), kLength / 2 - 1, 4);

    // The buffers grow to 4000 * 0.8 = 3200 before the record arrives; otherwise it would be cut
    // to the 1600 they held.
    m_views.SetViewsDataLength(2 * kLength * 5 / 4, 0.8F);
    LinkHolds(m_traffic, 2 * kLength);
    {
        std::lock_guard lock(g_csLock);
        // Twice the time per division over twice the samples leaves the time per sample at 0.25
        // us, so the typed 200 us still means sample 800. A cursor that kept its pixel, halfway
        // across, would end near sample 1600.
        g_wfmParam.fTimeDiv = 2 * kI2CTimeBase;
    }
    NewRecord(view);
    ASSERT_EQ(view.SampleCount(), 2 * kLength);
    // 200 us is a quarter of the new record's span: sample 800 of 3200, not 400.
    EXPECT_NEAR(analysis.End(), 2 * kLength / 4 - 1, 4);
    view.StopUpdate();
    delete &frame;
}
