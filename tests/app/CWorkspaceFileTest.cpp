// The workspace file of the main frame: its bytes (the tree's record, the name, the count,
// the sheets with one class record between them), the round trip, the commands with their
// dialogs and questions, damaged or hostile files, which change nothing, and the limits
// of reading, which writing keeps too.
#include "app/CWorkspaceFile.h"
#include "analysis/arithmetic/ArithmeticKind.h"
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"
#include "analysis/arithmetic/CArithmeticView.h"
#include "analysis/arithmetic/CMthRecord.h"
#include "analysis/frame/AnalysisWindow.h"
#include "analysis/measurement/CWaveformMeasurementView.h"
#include "analysis/measurement/MeasurementKind.h"
#include "analysis/spectrum/CPowerSpectrumPanelDlg.h"
#include "analysis/spectrum/CPowerSpectrumView.h"
#include "analysis/spectrum/PowerSpectrumKind.h"
#include "analysis/tabular/CTabularRecord.h"
#include "analysis/tabular/CWaveformTabularView.h"
#include "analysis/tabular/TabularKind.h"
#include "app/AnalysisKinds.h"
#include "app/CAnalysisWorkspaceRecord.h"
#include "app/CMainFrame.h"
#include "app/CSheetWorkspaceRecord.h"
#include "app/CWaveApp.h"
#include "bus/window/BusKind.h"
#include "bus/window/CAnalyse_BusView.h"
#include "display/CYTSheetView.h"
#include "display/YTSheetWindow.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "panel/CPartTreeView.h"
#include "platform/CArchive.h"
#include "platform/CWindowService.h"
#include "platform/FileBytes.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "tests/analysis/frame/AnalysisTestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace ResourceIds;
using Bytes = std::vector<std::uint8_t>;

// Five nonzero bytes, unlike the zeros that SetUp puts in the buffer, so finding them there later
// shows that they came from a file.
const Bytes kBlock = {0x11, 0x22, 0x33, 0x44, 0x55};
// The messages are compared word for word. These are the English ones; tests of the Chinese ones
// set g_nLanguage to 1 and put it back to 0.
constexpr const char* kDamaged = "This is not a workspace file, or the file is damaged.";
constexpr const char* kUnknownKind =
    "The workspace holds a kind of window that this program cannot open.";
constexpr const char* kTooLarge = "The workspace holds more windows or larger records than the "
                                  "program can open at once; nothing was opened.";
constexpr const char* kTooLargeToSave =
    "The open windows are more, or hold larger records, than a workspace can hold and open "
    "again at once; the workspace was not saved. Close some windows and save again.";

// The tree's record FF FF 03 00 0D 00 "CPartTreeView", N, the block.
Bytes TreeRecord(const Bytes& block) {
    // The class record takes 2 + 2 + 2 + 13 = 19 bytes and the length N another 4, so the block
    // starts at offset 23. An empty block gives a record of 23 bytes, kBlock one of 28.
    CArchive ar;
    ar.WriteClass("CPartTreeView", 3);
    ar << static_cast<std::int32_t>(block.size());
    ar.Write(block.data(), block.size());
    return ar.GetData();
}

// The first part is taken by value and extended, so the caller's own vector is unchanged and calls
// can be nested.
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Goes through CArchive so that the bytes match what the file holds: 1 becomes 01 00 00 00.
Bytes Int32(std::int32_t value) {
    CArchive ar;
    ar << value;
    return ar.GetData();
}

// The result includes whatever the archive writes besides the characters, so it can be searched
// for or compared as it stands in a file.
Bytes Text(const char* text) {
    CArchive ar;
    ar << CString(text);
    return ar.GetData();
}

// Whether again holds the bytes of saved up to its first sheet record, the analysis
// windows' records, which come back byte for byte (a sheet settles into the area on its
// first restore).
bool SameBeforeTheSheet(const Bytes& saved, const Bytes& again) {
    const std::string sheetClass = "CYTSheetView";
    // The class name is spelled out only at the first sheet; later sheets refer back to it. The
    // first match therefore marks where the sheets begin, and everything ahead of it, from the
    // tree's record on, is compared.
    const auto sheetAt =
        std::search(saved.begin(), saved.end(), sheetClass.begin(), sheetClass.end());
    // The result is false when saved holds no sheet. The size check comes before std::equal, which
    // would otherwise read past the end of a shorter second file.
    return sheetAt != saved.end() &&
           again.size() >= static_cast<std::size_t>(sheetAt - saved.begin()) &&
           std::equal(saved.begin(), sheetAt, again.begin());
}

// A registered view of no kind a workspace holds.
class COtherView : public IAnalysisView {
public:
    // The link control lists this view like the others, but the kind Other tells the writer to
    // leave it out. The remaining overrides are the least the interface demands.
    LinkViewKind Kind() const override { return LinkViewKind::Other; }
    HWND GetSafeHwnd() const override { return nullptr; }
    bool IsLive() const override { return false; }
    void StopLive() override {}
    int BufferCapacity() const override { return 0; }
    void SetDataLength(int) override {}
    int SampleCount() const override { return 0; }
    void SetRecordLength(int) override {}
    void OnWaveDataReady() override {}
};

// SetUp leaves a started program with no window and a zeroed five-byte block. The tests then drive
// either the frame's own workspace through its commands or one made by Limited, and check files,
// windows and recorded dialogs.
class CWorkspaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_app.InitInstance());
        // Each test opens the windows it needs: the start-up sheet goes.
        qDeleteAll(Frame().MdiArea().subWindowList());
        // The link is down and holds a block of five bytes, as after a connection.
        std::lock_guard lock(g_csLock);
        // The parentheses set the bytes to zero. Buffer and length change together under g_csLock,
        // the lock HeldBlock takes as well.
        g_pSysParamBuffer = new char[kBlock.size()]();
        g_SysParamLen = static_cast<int>(kBlock.size());
    }
    void TearDown() override {
        m_app.ExitInstance();
        g_SysParamLen = 0;
    }

    CMainFrame& Frame() { return *m_app.MainFrame(); }
    CWorkspaceFile& Workspace() { return Frame().Workspace(); }
    // A workspace file of the frame within limits, with every kind of the program.
    std::unique_ptr<CWorkspaceFile> Limited(const CWorkspaceFile::Limits& limits) {
        // This is a second workspace object over the same frame and tree, so it sees the same
        // windows but has limits and a path name of its own.
        auto file =
            std::make_unique<CWorkspaceFile>(Frame(), *Frame().findChild<CPartTreeView*>(), limits);
        const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
        for (const AnalysisKind* kind : AnalysisWindowKinds()) {
            file->AddRecordKind(std::make_unique<CAnalysisWorkspaceRecord>(*kind, context));
        }
        // Sheets have a record class of their own and are not among the analysis kinds, so they
        // are added separately. Without it a sheet's tag would have no reader here.
        file->AddRecordKind(std::make_unique<CSheetWorkspaceRecord>(
            m_app.Resources(), Frame().LinkControl(), &Frame()));
        return file;
    }
    std::string Path(const std::string& name) const {
        return m_folder.path().toStdString() + "/" + name;
    }
    std::string Put(const std::string& name, const Bytes& bytes) const {
        const std::string path = Path(name);
        // The function returns a value, so a failed write can only be noted with EXPECT_TRUE; the
        // test goes on with the path.
        EXPECT_TRUE(WriteFileSafely(path, bytes));
        return path;
    }
    Bytes Contents(const std::string& path) const {
        // A file that is missing or cannot be read gives an empty vector, so comparing with
        // Bytes{} also serves as a check that nothing was written.
        return ReadWholeFile(path, CWorkspaceFile::kReadLimit).value_or(Bytes{});
    }
    Bytes HeldBlock() const {
        // The bytes are copied while the lock is held, so the caller can compare them later
        // without it.
        std::lock_guard lock(g_csLock);
        return {g_pSysParamBuffer, g_pSysParamBuffer + g_SysParamLen};
    }

    void NewSheet() {
        Frame().AddChildWindow(
            CreateYTSheetWindow(m_app.Resources(), Frame().LinkControl(), &Frame(), CString()));
        // Lets the events posted while the window was made run before a test touches the sheet.
        QCoreApplication::processEvents();
    }
    std::vector<QMdiSubWindow*> Windows() {
        // The area lists its windows in order of creation by default: index 0 is the oldest and
        // back() the newest. The tests rely on this when they pick or delete a window.
        const QList<QMdiSubWindow*> list = Frame().MdiArea().subWindowList();
        return {list.begin(), list.end()};
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (QMdiSubWindow* window : Windows()) {
            titles.push_back(window->windowTitle().toStdString());
        }
        return titles;
    }
    CYTSheetView& SheetOf(QMdiSubWindow* window) {
        // Call this only for a window known to be a sheet. The cast gives null for a view of
        // another class, and the result is dereferenced at once.
        return *dynamic_cast<CYTSheetView*>(static_cast<CChildFrame*>(window)->GetActiveView());
    }
    // Opens path and lets the restored windows take their places.
    bool OpenPlaced(const std::string& path) {
        // The result of Open is kept while events run for 50 ms, so a caller that then looks at
        // window positions or saves again sees the settled state.
        const bool opened = Workspace().Open(path.c_str());
        PumpFor(50ms);
        return opened;
    }
    // Takes the five-byte block in (the tree remembers it as worth saving) and opens two
    // sheets restored from a workspace, the start of the tests below.
    void TwoRestoredSheets() {
        // The ASSERT macros leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        NewSheet();
        NewSheet();
        const std::string first = Path("first.wrk");
        // The tree has taken no block in yet, so this file starts with a tree record of length 0.
        ASSERT_TRUE(Workspace().Write(first.c_str(), " "));
        const Bytes bytes = Contents(first);
        // Swaps the 23-byte empty tree record at the front for the 28-byte one with kBlock and
        // keeps the rest of the file as written.
        const Bytes withBlock = Join(
            TreeRecord(kBlock),
            Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(TreeRecord({}).size()), bytes.end()));
        Workspace().OnCloseWorkspace(); // No: closes every window
        ASSERT_TRUE(OpenPlaced(Put("block.wrk", withBlock)));
        // SetUp left zeros in the buffer, so these bytes can only have come from opening the file.
        ASSERT_EQ(HeldBlock(), kBlock);
        // Once more: the first restore fits the windows into the area, which moves their
        // scroll positions; from then on they come back as they were saved.
        const std::string settled = Path("settled.wrk");
        ASSERT_TRUE(Workspace().Write(settled.c_str(), " "));
        Workspace().OnCloseWorkspace();
        ASSERT_TRUE(OpenPlaced(settled));
        ASSERT_EQ(Windows().size(), 2u);
    }

    // m_saved is constructed first and destroyed last, so it spans the whole life of the app.
    // m_dialogs has to precede m_app, which is constructed with it.
    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    QTemporaryDir m_folder;
};

TEST_F(CWorkspaceFileTest, TheTreesRecordTheNameTheCountAndTwoSheetsWithOneClassRecord) {
    ASSERT_NO_FATAL_FAILURE(TwoRestoredSheets());
    COtherView other;
    // The foreign view is registered only while the file is saved. The count of 2 in the expected
    // head shows that it was not written.
    Frame().LinkControl().AddView(&other);
    // The path has no extension; the save adds .wrk, which the later checks of the file and of the
    // path name expect.
    const std::string path = Path("two");
    m_dialogs.QueueFile(path.c_str());
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE_AS);
    // Removed before the first ASSERT, which could leave the test while the link control still
    // pointed to a local object.
    Frame().LinkControl().RemoveView(&other);

    const Bytes bytes = Contents(path + ".wrk");
    const std::vector<QMdiSubWindow*> windows = Windows();
    CArchive first;
    // In an archive of its own the sheet writes its class record in full. The first sheet in the
    // file does the same, so the two byte runs can be compared directly.
    SheetOf(windows[0]).SerializeState(first);
    const Bytes sheetRecord = first.GetData();
    // The expected start of the file: tree record, bare file name, the count 2 and the tag 1 of
    // the first sheet.
    const Bytes head = Join(Join(Join(TreeRecord(kBlock), Text("two.wrk")), Int32(2)), Int32(1));
    // Guards the iterator arithmetic below. The 6 extra bytes are the second sheet's tag of 4 and
    // its class reference of 2.
    ASSERT_GT(bytes.size(), head.size() + sheetRecord.size() + 6);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    // FF FF announces a new class, 03 00 is its schema and 0C 00 the length of the 12 letters that
    // follow.
    const Bytes sheetClass = {0xFF, 0xFF, 0x03, 0x00, 0x0C, 0x00, 'C', 'Y', 'T',
                              'S',  'h',  'e',  'e',  't',  'V',  'i', 'e', 'w'};
    EXPECT_TRUE(std::equal(sheetClass.begin(), sheetClass.end(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(head.size())));
    EXPECT_TRUE(std::equal(sheetRecord.begin(), sheetRecord.end(),
                           bytes.begin() + static_cast<std::ptrdiff_t>(head.size())));
    // The second sheet: its tag, then the reference to class 2 (the tree is class 1).
    const std::size_t second = head.size() + sheetRecord.size();
    // The last two bytes read 0x8002 in little-endian order: the high bit marks a reference to a
    // known class and the rest is its number, 2.
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(second),
                    bytes.begin() + static_cast<std::ptrdiff_t>(second) + 6),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0x02, 0x80}));
    EXPECT_EQ(Workspace().GetPathName(), (path + ".wrk").c_str());
}

TEST_F(CWorkspaceFileTest, SavingOpeningAndSavingAgainGivesTheSameBytes) {
    ASSERT_NO_FATAL_FAILURE(TwoRestoredSheets());
    const std::string path = Path("round.wrk");
    // The first argument is where the file goes, the second the name stored inside it; they are
    // independent of each other.
    ASSERT_TRUE(Workspace().Write(path.c_str(), "round.wrk"));
    const Bytes saved = Contents(path);

    Workspace().OnCloseWorkspace();
    EXPECT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Wave_1", "Wave_2"}));
    EXPECT_EQ(Workspace().GetPathName(), path.c_str());
    // Drops the question asked by OnCloseWorkspace, so the checks below see only what the save
    // itself shows.
    m_dialogs.Clear();
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE);
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    // Equality of the whole file holds because TwoRestoredSheets has already been through the
    // restore that shifts the sheets' scroll positions.
    EXPECT_EQ(Contents(path), saved);
    EXPECT_TRUE(m_dialogs.Texts().empty());

    // Opening it again adds a second set, numbered from 1 again.
    ASSERT_TRUE(OpenPlaced(path));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Wave_1", "Wave_2", "Wave_1", "Wave_2"}));
}

TEST_F(CWorkspaceFileTest, ASheetAndTwoMeasurementWindowsComeBackAsTheyWere) {
    NewSheet();
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    // The two windows get different sources, so a restore that mixed them up or used the defaults
    // for both would be noticed.
    for (int source : {1, 0}) {
        Frame().AddChildWindow(CreateAnalysisWindow(kMeasurementKind, context, CString()));
        QCoreApplication::processEvents();
        // The window just added is the active one, which is how the test reaches its view.
        auto& view = dynamic_cast<CWaveformMeasurementView&>(
            *static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow())->GetActiveView());
        view.SetSource(source);
        std::array<CString, 25> texts;
        texts.fill(source == 1 ? "1.00 v" : "?");
        view.SetValueTexts(texts);
    }
    PumpFor(50ms);
    const std::string path = Path("mixed.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "mixed.wrk"));
    const Bytes saved = Contents(path);
    // Measurement windows first (tag 2), the second with the short class reference.
    const Bytes measurementClass = {0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x18, 0x00};
    EXPECT_NE(
        std::search(saved.begin(), saved.end(), measurementClass.begin(), measurementClass.end()),
        saved.end());

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 3u);
    // The sheet was opened first but comes back last: the file groups windows by kind and not by
    // the order in which they were opened.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Measure_1", "Measure_2", "Wave_1"}));
    const auto& restored = dynamic_cast<CWaveformMeasurementView&>(
        *static_cast<CChildFrame*>(Windows()[0])->GetActiveView());
    EXPECT_EQ(restored.GetSource(), 1);
    EXPECT_EQ(restored.Grid().GetTextMatrix(2, 2), "1.00 v");
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "mixed.wrk"));
    // The measurement records come back byte for byte.
    EXPECT_TRUE(SameBeforeTheSheet(saved, Contents(Path("again.wrk"))));
    // The only text is the question from closing the workspace, so neither write nor the open
    // reported a problem.
    EXPECT_EQ(m_dialogs.Texts(),
              std::vector<CString>{"Save the changes to the Current WorkSpace?"});
}

TEST_F(CWorkspaceFileTest, AnArithmeticWindowComesBackWithItsRecordAndSelections) {
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    Frame().AddChildWindow(CreateAnalysisWindow(kArithmeticKind, context, CString()));
    QCoreApplication::processEvents();
    auto& view = dynamic_cast<CArithmeticView&>(
        *static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow())->GetActiveView());
    QComboBox* operation = view.Dialog().SetupDlg().m_cbOperation;
    operation->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. It is
    // emitted by hand so that the dialog reacts as to a real choice.
    emit operation->activated(4);
    PumpFor(50ms);
    const int samples = view.SampleCount();
    const std::string path = Path("arith.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "arith.wrk"));
    const Bytes saved = Contents(path);
    // Tag 5, then the .mth record without a class record: rectangle, n, capacity, samples.
    const Bytes operationText = Text("RMS-Sum");
    const auto textAt =
        std::search(saved.begin(), saved.end(), operationText.begin(), operationText.end());
    ASSERT_NE(textAt, saved.end());

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Arith_1"}));
    auto& restored =
        dynamic_cast<CArithmeticView&>(*static_cast<CChildFrame*>(Windows()[0])->GetActiveView());
    EXPECT_EQ(restored.Dialog().SetupDlg().m_cbOperation->currentText().toStdString(), "RMS-Sum");
    EXPECT_EQ(restored.SampleCount(), samples);
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "arith.wrk"));
    const Bytes again = Contents(Path("again.wrk"));
    // Equal sizes let the next check line up both files from their ends. It starts 8 bytes before
    // the operation text; what lies ahead of that, such as the rectangle, may differ after a
    // restore.
    ASSERT_EQ(again.size(), saved.size());
    // From the texts on, the record comes back byte for byte.
    EXPECT_TRUE(std::equal(textAt - 8, saved.end(), again.end() - (saved.end() - textAt + 8)));
}

TEST_F(CWorkspaceFileTest, TwoPowerSpectrumWindowsComeBackWithTheirRecordsAndChoices) {
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    // The first window gets 1 for both choices and the second gets 0, which the loop over the
    // restored windows expects in the same order.
    for (int input : {1, 0}) {
        Frame().AddChildWindow(CreateAnalysisWindow(kPowerSpectrumKind, context, CString()));
        QCoreApplication::processEvents();
        auto& view = dynamic_cast<CPowerSpectrumView&>(
            *static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow())->GetActiveView());
        view.Panel().BindPlots(input);
        view.Panel().SetFftMode(input);
    }
    PumpFor(50ms);
    const std::string path = Path("psm.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "psm.wrk"));
    const Bytes saved = Contents(path);
    // Tag 4 and the class record, then for the second window the short class reference.
    const std::string className = "CPowerSpectrumView";
    // The class name has 18 letters. The search stops 18 bytes before the end so that no
    // comparison runs past the file. One match for two windows means that the second refers back
    // to the first.
    EXPECT_EQ(std::count_if(saved.begin(), saved.end() - 18,
                            [&](const std::uint8_t& at) {
                                return std::equal(className.begin(), className.end(), &at);
                            }),
              1);

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Power_1", "Power_2"}));
    for (std::size_t i = 0; i < 2; ++i) {
        auto& restored = dynamic_cast<CPowerSpectrumView&>(
            *static_cast<CChildFrame*>(Windows()[i])->GetActiveView());
        EXPECT_EQ(restored.Panel().Computation().GetInput(), i == 0 ? 1 : 0);
        EXPECT_EQ(restored.Panel().Computation().GetWindow(), i == 0 ? 1 : 0);
    }
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "psm.wrk"));
    // With no sheet in the session the whole file is expected to come back the same, window
    // rectangles included.
    EXPECT_EQ(Contents(Path("again.wrk")), saved);
}

TEST_F(CWorkspaceFileTest, ATabularWindowComesBackWithItsSourcePageTextsAndPairs) {
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    Frame().AddChildWindow(CreateAnalysisWindow(kTabularKind, context, CString()));
    QCoreApplication::processEvents();
    auto& view = dynamic_cast<CWaveformTabularView&>(
        *static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow())->GetActiveView());
    // The record is made by hand with values easy to recognise: two rows of texts, three pairs,
    // and a capacity of 1500 that differs from the number of pairs.
    CTabularRecord record;
    record.m_nSource = kTabularSpectrum;
    record.m_nRowsPerPage = kTabularSpectrumRows;
    record.m_cells = {{"0.0000mHz", "-40.0dB"}, {"48.828mHz", "12.0dB"}};
    record.m_nPointCapacity = 1500;
    record.m_pairs = {{0.0f, -40.0f}, {48.828125f, 12.0f}, {97.65625f, -3.5f}};
    view.ApplyRecord(record);
    PumpFor(50ms);
    const std::string path = Path("tabular.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "tabular.wrk"));
    const Bytes saved = Contents(path);
    // Tag 3, then the .dat record with its class record.
    const Bytes tabularClass = {0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x14, 0x00};
    const auto tabularAt =
        std::search(saved.begin(), saved.end(), tabularClass.begin(), tabularClass.end());
    ASSERT_NE(tabularAt, saved.end());

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Data_1"}));
    auto& restored = dynamic_cast<CWaveformTabularView&>(
        *static_cast<CChildFrame*>(Windows()[0])->GetActiveView());
    EXPECT_EQ(restored.GetSource(), kTabularSpectrum);
    EXPECT_EQ(restored.FlexGrid().GetRows(), 1026);
    EXPECT_EQ(restored.FlexGrid().GetTextMatrix(1, 1), "Frequency");
    // The grid counts from 1 and has a heading row, so the second text of m_cells[1] is found at
    // row 3, column 2.
    EXPECT_EQ(restored.FlexGrid().GetTextMatrix(3, 2), "12.0dB");
    // Capacity and number of pairs are restored separately: 1500 here, 3 just below.
    EXPECT_EQ(restored.BufferCapacity(), 1500);
    ASSERT_EQ(restored.SampleCount(), 3);
    EXPECT_EQ(restored.Pairs()[2].y, -3.5f);
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "tabular.wrk"));
    const Bytes again = Contents(Path("again.wrk"));
    ASSERT_EQ(again.size(), saved.size());
    // From the source on, the record comes back byte for byte.
    const auto sourceAt = tabularAt - saved.begin() + 10 + 20 + 16;
    // The offset skips 10 bytes of tag and class header, the 20 letters of the name and the 16
    // bytes of the rectangle, which may change when the window is placed again.
    EXPECT_TRUE(std::equal(saved.begin() + sourceAt, saved.end(), again.begin() + sourceAt));
}

// A tabular window of a record of 40000 samples, some of its pages shown: its record in
// the workspace holds the pair of every sample, pages never shown included.
TEST_F(CWorkspaceFileTest, ATabularWindowsRecordHoldsEveryPageOfItsRecord) {
    constexpr int kSamples = 40000;
    const CSavedAnalysisGlobals globals;
    std::vector<unsigned char> samples(kSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The values run from -15 to 34. A negative one is stored as its unsigned byte, -15 as
        // 241, and the signed char cast in expected turns it back.
        samples[i] = static_cast<unsigned char>(i % 50 - 15);
    }
    const CTestChannels channels(samples, samples);
    {
        // The block limits the lock to the setting of the parameters; it is released before the
        // window is made.
        std::lock_guard lock(g_csLock);
        g_wfmParam.fTrigTimeBase = 1000000.0f; // 1 ms per division
        g_wfmParam.nTrigTimePos = 20;
        g_wfmParam.llVoltDiv[0] = 1000000; // 1 V
        g_wfmParam.sZeroLevel[0] = 10;
    }
    WaveDots = 100;
    // With these settings x = -8000000 + 500000 + i * 10000, so sample 0 lies at -7500000 and
    // sample 750 at 0. For y, sample 0 holds -15, which gives (-15 - 10) * 1000000 / 25 =
    // -1000000.
    const auto expected = [&](std::size_t i) {
        const float t = 1000000.0f;
        const float x = -16 * t / 2 + 20.0f * t / 40 + static_cast<float>(i) * (t / 100);
        return TabularPair{x, static_cast<float>(static_cast<signed char>(samples[i]) - 10) *
                                  1000000.0f / 25};
    };
    // Counts the mismatches so that a failure shows one number instead of thousands of lines. The
    // comparison has no tolerance, so regrouping the float operations in expected could make right
    // pairs look wrong. An empty span gives 0, hence the separate check of the size.
    const auto wrongPairs = [&](std::span<const TabularPair> pairs) {
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const TabularPair pair = expected(i);
            wrong += pairs[i].x != pair.x || pairs[i].y != pair.y ? 1 : 0;
        }
        return wrong;
    };

    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    Frame().AddChildWindow(CreateAnalysisWindow(kTabularKind, context, CString()));
    QCoreApplication::processEvents();
    auto& frame = *static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow());
    auto& view = dynamic_cast<CWaveformTabularView&>(*frame.GetActiveView());
    ASSERT_TRUE(CWindowService::Post(view.GetSafeHwnd(), WM_TABULAR_NEWDATA));
    PumpFor(50ms);
    // A page holds 3200 rows, as page 3 starts at pair 6400 below: 40000 / 3200 = 12.5, rounded up
    // to 13 pages.
    ASSERT_EQ(frame.m_nPageCount, 13);
    // Only some pages are visited, leaving gaps such as page 3. The last one, 10, is the page
    // expected after the restore.
    for (const char* page : {"2", "4", "5", "7", "10"}) {
        frame.m_pPageEdit->setText(QString::fromUtf8(page));
        frame.OnPageGoto();
    }
    // The right x for this pair is -7500000 + 6400 * 10000 = 56500000, so a 0 proves that the pair
    // was not filled in before the save. Without this check the test could pass without covering
    // its case.
    ASSERT_EQ(view.Pairs()[6400].x, 0.0f); // page 3 was never computed
    const std::string path = Path("pages.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "pages.wrk"));
    const Bytes saved = Contents(path);

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 1u);
    auto& restored = dynamic_cast<CWaveformTabularView&>(
        *static_cast<CChildFrame*>(Windows()[0])->GetActiveView());
    ASSERT_EQ(restored.Pairs().size(), static_cast<std::size_t>(kSamples));
    EXPECT_EQ(wrongPairs(restored.Pairs()), 0u);
    EXPECT_EQ(restored.GetCurPage(), 10);
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "pages.wrk"));
    const Bytes again = Contents(Path("again.wrk"));
    ASSERT_EQ(again.size(), saved.size());
    // Each pair is two floats of 4 bytes, and this only window's pairs end the file, so they fill
    // its last 40000 * 8 = 320000 bytes.
    const std::size_t pairsAt = saved.size() - kSamples * 8;
    EXPECT_TRUE(std::equal(saved.begin() + static_cast<std::ptrdiff_t>(pairsAt), saved.end(),
                           again.begin() + static_cast<std::ptrdiff_t>(pairsAt)));
}

TEST_F(CWorkspaceFileTest, ABusWindowComesBackWithItsRecordAndSettings) {
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    Frame().AddChildWindow(CreateAnalysisWindow(kBusKind, context, CString()));
    QCoreApplication::processEvents();
    auto& view = dynamic_cast<CAnalyse_BusView&>(
        *static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow())->GetActiveView());
    // Changed directly in the view, as settings kept apart from the samples; both are read back
    // after the restore.
    view.m_dRulerEnd = 7000.0;
    view.m_crTag[CAnalyse_BusView::kTagRes2] = RGB(1, 2, 3);
    const int samples = view.SampleCount();
    const std::string path = Path("bus.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "bus.wrk"));
    const Bytes saved = Contents(path);

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 1u);
    auto& restored =
        dynamic_cast<CAnalyse_BusView&>(*static_cast<CChildFrame*>(Windows()[0])->GetActiveView());
    EXPECT_EQ(restored.SampleCount(), samples);
    EXPECT_DOUBLE_EQ(restored.m_dRulerEnd, 7000.0);
    EXPECT_EQ(restored.m_crTag[CAnalyse_BusView::kTagRes2], RGB(1, 2, 3));
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "bus.wrk"));
    // Only the sizes are compared here, so this check says nothing about single bytes of the
    // second file.
    EXPECT_EQ(Contents(Path("again.wrk")).size(), saved.size());
}

TEST_F(CWorkspaceFileTest, SheetsInEveryStateTheySaveOpenAgain) {
    NewSheet();
    NewSheet();
    ASSERT_EQ(Windows().size(), 2u);
    // A fine setting below the lowest step, a math mode beyond the four, a spectrum
    // frequency/div that is not a number and a negative volts/div, as the sheets hold them.
    CYTSheetView& first = SheetOf(Windows()[0]);
    // The index is set in the sheet's parameters and in the channel's own object, so that both
    // hold the same out-of-range value when the sheet is saved.
    first.m_wfmParam.nVoltIndex[0] = -1;
    first.m_WfmCH1.SetVtScaleIndex(-1);
    first.m_wfmParam.nMathMode = 9;
    CYTSheetView& second = SheetOf(Windows()[1]);
    second.m_wfmParam.nMathMode = 3;
    second.m_wfmParam.fFFTHzDiv = std::numeric_limits<float>::quiet_NaN();
    second.m_wfmParam.llVoltDiv[1] = -4000;
    const std::string path = Path("states.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "states.wrk"));

    Workspace().OnCloseWorkspace();
    m_dialogs.Clear();
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(SheetOf(Windows()[0]).m_wfmParam.nVoltIndex[0], -1);
    EXPECT_EQ(SheetOf(Windows()[0]).m_wfmParam.nMathMode, 9);
    // A NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(SheetOf(Windows()[1]).m_wfmParam.fFFTHzDiv));
    EXPECT_EQ(SheetOf(Windows()[1]).m_wfmParam.llVoltDiv[1], -4000);
    const std::string again = Path("again.wrk");
    // The first restore may move the windows, so the first file is not the one to compare with.
    // The second is saved after that move, opened and saved as a third, and those two must match.
    ASSERT_TRUE(Workspace().Write(again.c_str(), "states.wrk"));
    Workspace().OnCloseWorkspace();
    m_dialogs.Clear();
    ASSERT_TRUE(OpenPlaced(again));
    EXPECT_EQ(Windows().size(), 2u);
    const std::string third = Path("third.wrk");
    ASSERT_TRUE(Workspace().Write(third.c_str(), "states.wrk"));
    EXPECT_EQ(Contents(third), Contents(again));
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

// One window entry of a generated workspace: its tag and what writes its record.
struct GeneratedEntry {
    // The tag is written ahead of the record and selects the reader; store must write a record
    // that fits it.
    std::int32_t tag;
    void (*store)(CArchive&);
};

// The tree's record, the name " ", the count and the entries.
Bytes GeneratedWorkspace(const std::vector<GeneratedEntry>& entries) {
    CArchive ar;
    ar.WriteClass("CPartTreeView", 3);
    ar << static_cast<std::int32_t>(kBlock.size());
    ar.Write(kBlock.data(), kBlock.size());
    // The name of a single blank stands for a workspace without a name. The count is taken from
    // the entries, so a generated file is consistent in itself.
    ar << CString(" ") << static_cast<std::int32_t>(entries.size());
    for (const GeneratedEntry& entry : entries) {
        ar << entry.tag;
        // All entries share one archive, so a class already written by an earlier entry can be
        // referred to in the short form, as in a real file.
        entry.store(ar);
    }
    return ar.GetData();
}

// A tabular window's record of the largest capacity and no pairs.
void StoreEmptyTabularRecord(CArchive& ar) {
    CTabularRecord record;
    record.m_rcFrame = CRect(0, 0, 400, 300);
    record.m_nSource = kTabularSpectrum;
    record.m_nRowsPerPage = kTabularSpectrumRows;
    // Capacity is only a number in the record, so a very small file can announce a very large
    // window. That is the case the limits have to catch.
    record.m_nPointCapacity = kTabularMaxPairs;
    record.Store(ar);
}

// An arithmetic window's record of a capacity of a million samples and no samples.
void StoreEmptyArithmeticRecord(CArchive& ar) {
    CMthRecord record;
    record.m_rcFrame = CRect(0, 0, 560, 520);
    // A million samples are announced, but m_samples stays empty, so the record remains small.
    record.m_nCapacity = 1000000;
    record.Store(ar);
}

// The most memory this process has held so far, bytes.
std::size_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is given in units of 1024 bytes. It is a high-water mark and does not
    // fall when memory is released.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

TEST_F(CWorkspaceFileTest, SeveralHundredWindowsAreRefusedBeforeAnyOpens) {
    struct Case {
        const char* name;
        int windows;
        std::int32_t tag;
        void (*store)(CArchive&);
    };
    const Case cases[] = {
        {"300 tabular windows", 300, 3, StoreEmptyTabularRecord},
        {"500 arithmetic windows", 500, 5, StoreEmptyArithmeticRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = GeneratedWorkspace(
            std::vector<GeneratedEntry>(static_cast<std::size_t>(c.windows), {c.tag, c.store}));
        // The file is below 1 MiB, so the refusal comes from the windows it announces and not from
        // its size on disk.
        EXPECT_LT(file.size(), std::size_t{1} << 20);
        // Taken after the file has been generated, so the memory used for building it does not
        // count against the open.
        const std::size_t peak = PeakMemory();
        m_dialogs.Clear();
        EXPECT_FALSE(Workspace().Open(Put("many.wrk", file).c_str()));
        EXPECT_EQ(m_dialogs.Texts(),
                  std::vector<CString>{"The workspace holds more windows or larger records than "
                                       "the program can open at once; nothing was opened."});
        EXPECT_TRUE(Windows().empty());
        // The mark may rise by less than 64 MiB. As it does not fall again, even buffers allocated
        // and released during the refused open would show.
        EXPECT_LT(PeakMemory(), peak + (std::size_t{64} << 20));
    }
    // The same refusal once more, to check the Chinese message.
    g_nLanguage = 1;
    m_dialogs.Clear();
    EXPECT_FALSE(Workspace().Open(Put("many.wrk", GeneratedWorkspace(std::vector<GeneratedEntry>(
                                                      300, {3, StoreEmptyTabularRecord})))
                                      .c_str()));
    EXPECT_EQ(
        m_dialogs.Texts(),
        std::vector<CString>{"工作空间中的窗口过多或记录过大，程序无法一次打开；未打开任何窗口。"});
    g_nLanguage = 0;
}

TEST_F(CWorkspaceFileTest, RestoredWindowsHoldTheirDataNotTheirCapacity) {
    const std::string path =
        Put("empty.wrk",
            GeneratedWorkspace({{3, StoreEmptyTabularRecord}, {5, StoreEmptyArithmeticRecord}}));
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 2u);
    auto& tabular = dynamic_cast<CWaveformTabularView&>(
        *static_cast<CChildFrame*>(Windows()[0])->GetActiveView());
    // The announced capacity is kept as a number, while the pairs hold only what the record
    // contained, which is nothing.
    EXPECT_EQ(tabular.BufferCapacity(), kTabularMaxPairs);
    EXPECT_TRUE(tabular.Pairs().empty());
    auto& arithmetic =
        dynamic_cast<CArithmeticView&>(*static_cast<CChildFrame*>(Windows()[1])->GetActiveView());
    EXPECT_EQ(arithmetic.BufferCapacity(), 1000000);
    EXPECT_TRUE(arithmetic.Dialog().Snapshot().Buffer().empty());
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), " "));
    EXPECT_EQ(Contents(Path("again.wrk")).size(), Contents(path).size());
}

// The limits at their edges, for reading and writing alike: a session of three windows
// (a tabular, an arithmetic window and a sheet) saved as it is; each case gives limits
// that the file just meets or just passes. What the reader refuses, the writer refuses
// too, before it writes; what it takes, the writer writes and the reader opens whole.
TEST_F(CWorkspaceFileTest, AWorkspaceJustWithinTheLimitsOpensAndOneJustBeyondIsRefused) {
    ASSERT_TRUE(OpenPlaced(
        Put("session.wrk",
            GeneratedWorkspace({{3, StoreEmptyTabularRecord}, {5, StoreEmptyArithmeticRecord}}))));
    // The two generated windows and this sheet make the three windows used in all the sums below.
    NewSheet();
    const std::string saved = Path("saved.wrk");
    ASSERT_TRUE(Workspace().Write(saved.c_str(), " "));
    const std::size_t fileBytes = Contents(saved).size();
    const std::size_t windows = 3;
    // The records' bytes: the file less the tree's record, the name, the count and the tags.
    const std::size_t recordBytes =
        fileBytes - GeneratedWorkspace({}).size() - windows * sizeof(std::int32_t);
    // The subtraction above is exact because the session was saved with the same name, a blank,
    // and the same five-byte block as the empty generated workspace. The 12 further bytes are the
    // three tags.
    ASSERT_GT(recordBytes, 100u);
    constexpr std::size_t kWindow = 1000;
    // The cost of a workspace is a fixed amount per window plus the bytes of its records. With
    // records of 5000 bytes it would be 3 * 1000 + 5000 = 8000: a budget of 8000 passes and 7999
    // is refused.
    const std::size_t estimate = windows * kWindow + recordBytes;

    struct Case {
        const char* name;
        CWorkspaceFile::Limits limits;
        // Doubles as the expected outcome: null means that both writing and opening succeed.
        const char* refusal; // the reader's message, or null when it opens
    };
    // Each entry of limits is the read limit, the budget and the cost per window. Setting the cost
    // to 0 tests the records alone; making the budget one less than the three windows' cost tests
    // the windows alone. Only the read limit has a message of its own on opening; on saving all
    // refusals share one.
    const Case cases[] = {
        {"the estimate at the budget", {fileBytes, estimate, kWindow}, nullptr},
        {"the estimate one byte beyond", {fileBytes, estimate - 1, kWindow}, kTooLarge},
        {"records alone at the budget", {fileBytes, recordBytes, 0}, nullptr},
        {"records alone one byte beyond", {fileBytes, recordBytes - 1, 0}, kTooLarge},
        {"windows alone one byte beyond",
         {fileBytes, windows * recordBytes - 1, recordBytes},
         kTooLarge},
        {"the file at the read limit", {fileBytes, estimate, kWindow}, nullptr},
        {"the file one byte beyond",
         {fileBytes - 1, estimate, kWindow},
         "Cannot read the workspace file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CWorkspaceFile> limited = Limited(c.limits);
        const std::string written = Path("written.wrk");
        // A file left by the previous case would hide a refused write, since the check below
        // expects no file at all. Removing a file that is not there does no harm.
        std::remove(written.c_str());
        m_dialogs.Clear();
        EXPECT_EQ(limited->Write(written.c_str(), " "), c.refusal == nullptr);
        EXPECT_EQ(m_dialogs.Texts(), c.refusal == nullptr ? std::vector<CString>{}
                                                          : std::vector<CString>{kTooLargeToSave});
        // A successful write must match the unlimited one byte for byte; a refused one must leave
        // nothing behind.
        EXPECT_EQ(Contents(written), c.refusal == nullptr ? Contents(saved) : Bytes{});

        m_dialogs.Clear();
        EXPECT_EQ(limited->Open(saved.c_str()), c.refusal == nullptr);
        EXPECT_EQ(m_dialogs.Texts(),
                  c.refusal == nullptr ? std::vector<CString>{} : std::vector<CString>{c.refusal});
        // Opening adds its three windows to the three already there. A refusal adds none, not even
        // those that would still have fitted.
        ASSERT_EQ(Windows().size(), c.refusal == nullptr ? 6u : 3u);
        // Deletes the newest windows until the original three are left, so every case starts from
        // the same session. The list is read anew each time, as a deleted window must not be used
        // again.
        while (Windows().size() > 3) {
            delete Windows().back();
        }
    }
}

// Windows gathered from several workspaces pass what one workspace may hold: the save says
// so before it writes and the file saved before stays; with a window fewer the session
// saves and opens again whole. In Chinese the save says it in Chinese.
TEST_F(CWorkspaceFileTest, ASessionBeyondTheBudgetIsRefusedAtSavingAndWhatIsSavedOpensAgain) {
    ASSERT_TRUE(OpenPlaced(
        Put("generated.wrk",
            GeneratedWorkspace({{3, StoreEmptyTabularRecord}, {5, StoreEmptyArithmeticRecord}}))));
    const std::string two = Path("two.wrk");
    ASSERT_TRUE(Workspace().Write(two.c_str(), "two.wrk"));
    // The answer No closes the windows without saving, so two.wrk stays as written above.
    m_dialogs.QueueAnswer(IDNO);
    Workspace().OnCloseWorkspace();
    const Bytes twoBytes = Contents(two);
    // Removes the tree's record, the name and three numbers of 4 bytes, the count and two tags,
    // leaving the bytes of two records.
    const std::size_t recordBytes = twoBytes.size() - TreeRecord(kBlock).size() -
                                    Text("two.wrk").size() - 3 * sizeof(std::int32_t);
    // Room for three windows of these records and no fourth.
    constexpr std::size_t kWindow = 1000;
    // With R for recordBytes the budget is 3000 + 2R. One opening costs 2000 + R and passes; the
    // four windows of two openings cost 4000 + 2R and are 1000 beyond.
    const std::unique_ptr<CWorkspaceFile> limited =
        Limited({CWorkspaceFile::kReadLimit, 3 * kWindow + recordBytes * 2, kWindow});
    ASSERT_TRUE(limited->Open(two.c_str()));
    m_dialogs.Clear();
    // The second opening is measured by its own file alone, without the windows already open. This
    // is how a session can grow past what one workspace may hold.
    ASSERT_TRUE(limited->Open(two.c_str()));
    PumpFor(50ms);
    ASSERT_EQ(Windows().size(), 4u);

    for (const int language : {0, 1}) {
        g_nLanguage = language;
        m_dialogs.Clear();
        // Yes leads to a save, which is refused. The close has to stop there, or the windows would
        // be lost unsaved.
        m_dialogs.QueueAnswer(IDYES);
        limited->OnCloseWorkspace(); // Yes: saves to two.wrk, which it came from
        EXPECT_EQ(m_dialogs.Texts(),
                  (std::vector<CString>{
                      "Save the changes to the Current WorkSpace?",
                      language == 0 ? kTooLargeToSave
                                    : "打开的窗口过多或记录过大，保存的工作空间将无法再次打开；"
                                      "未保存工作空间。请关闭部分窗口后再保存。"}));
        EXPECT_EQ(Windows().size(), 4u); // nothing closed
        // The refusal comes before the file is touched, so the earlier contents survive.
        EXPECT_EQ(Contents(two), twoBytes);
    }
    g_nLanguage = 0;

    ASSERT_EQ(Windows().size(), 4u);
    // two.wrk lists the arithmetic window before the tabular one, so the newest of the four is
    // tabular. Three windows cost 3000 plus less than 2R and fit again.
    delete Windows().back(); // the second tabular window
    const std::string three = Path("three.wrk");
    ASSERT_TRUE(limited->Write(three.c_str(), " "));
    m_dialogs.QueueAnswer(IDNO);
    limited->OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    // Drops the question from closing, so the last check covers only the opening.
    m_dialogs.Clear();
    ASSERT_TRUE(limited->Open(three.c_str()));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Arith_1", "Arith_2", "Data_1"}));
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CWorkspaceFileTest, AWorkspaceOfEveryKindWithFullRecordsOpensWhole) {
    // Opened first on purpose: it must still come last in the file, which SameBeforeTheSheet needs
    // in order to cover all the analysis records.
    NewSheet();
    const AnalysisContext context{m_app.Resources(), Frame().LinkControl(), &Frame()};
    // Evaluated anew at each call, so inside the loop it gives the view of the window just added.
    const auto activeView = [&] {
        return static_cast<CChildFrame*>(Frame().MdiArea().activeSubWindow())->GetActiveView();
    };
    for (const AnalysisKind* kind :
         {&kMeasurementKind, &kTabularKind, &kPowerSpectrumKind, &kArithmeticKind, &kBusKind}) {
        Frame().AddChildWindow(CreateAnalysisWindow(*kind, context, CString()));
        QCoreApplication::processEvents();
        if (kind == &kTabularKind) {
            // Every pair of the largest record.
            CTabularRecord record;
            // Adding one less than a page before dividing rounds up, so a partly filled last page
            // counts: 40000 pairs at 3200 rows give 43199 / 3200 = 13.
            record.m_nPageCount = (kTabularMaxPairs + kTabularWaveRows - 1) / kTabularWaveRows;
            record.m_nPointCapacity = kTabularMaxPairs;
            record.m_pairs.resize(kTabularMaxPairs);
            for (std::size_t i = 0; i < record.m_pairs.size(); ++i) {
                // Each pair carries its own index, so a lost or shifted pair changes the values
                // found at the end.
                record.m_pairs[i] = {static_cast<float>(i), -static_cast<float>(i)};
            }
            dynamic_cast<CWaveformTabularView&>(*activeView()).ApplyRecord(record);
        } else if (kind == &kArithmeticKind) {
            // A million samples per channel.
            auto& view = dynamic_cast<CArithmeticView&>(*activeView());
            CMthRecord record;
            // Starts from the window's present record, so that only the lengths and samples are
            // replaced and the other fields stay as the window had them.
            view.Dialog().Snapshot().Fill(record);
            record.m_nLength = record.m_nCapacity = 1000000;
            // Two channels of a million samples each, in one vector. The values run from -100 to
            // 99 and so fit a signed byte.
            record.m_samples.resize(2000000);
            for (std::size_t i = 0; i < record.m_samples.size(); ++i) {
                record.m_samples[i] = static_cast<std::int8_t>(i % 200 - 100);
            }
            view.ApplyRecord(record);
        }
    }
    PumpFor(50ms);
    const std::string path = Path("every.wrk");
    ASSERT_TRUE(Workspace().Write(path.c_str(), "every.wrk"));
    const Bytes saved = Contents(path);
    // Makes sure that the large records really reached the file; otherwise opening it would prove
    // little.
    EXPECT_GT(saved.size(), 10000000u);

    Workspace().OnCloseWorkspace();
    ASSERT_TRUE(Windows().empty());
    m_dialogs.Clear();
    ASSERT_TRUE(OpenPlaced(path));
    ASSERT_EQ(Windows().size(), 6u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Bus_1", "Arith_1", "Power_1", "Measure_1",
                                                  "Data_1", "Wave_1"}));
    EXPECT_TRUE(m_dialogs.Texts().empty());
    const auto& tabular = dynamic_cast<CWaveformTabularView&>(
        *static_cast<CChildFrame*>(Windows()[4])->GetActiveView());
    ASSERT_EQ(tabular.SampleCount(), kTabularMaxPairs);
    // The last pair is checked because a record cut short or read at a wrong offset would show
    // there first.
    EXPECT_EQ(tabular.Pairs()[kTabularMaxPairs - 1].x, static_cast<float>(kTabularMaxPairs - 1));
    const auto& arithmetic =
        dynamic_cast<CArithmeticView&>(*static_cast<CChildFrame*>(Windows()[1])->GetActiveView());
    EXPECT_EQ(arithmetic.SampleCount(), 1000000);
    // The analysis windows' records come back byte for byte.
    ASSERT_TRUE(Workspace().Write(Path("again.wrk").c_str(), "every.wrk"));
    EXPECT_TRUE(SameBeforeTheSheet(saved, Contents(Path("again.wrk"))));
}

TEST_F(CWorkspaceFileTest, SaveAsksForANameOnceAndStoresTheBareName) {
    NewSheet();
    m_dialogs.QueueFile(Path("test").c_str());
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE);
    // The flag is back at 0 once the command has returned, after a save as here and after a
    // cancelled open in a later test.
    EXPECT_EQ(g_bFileProcess, 0);
    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filter, "WorkData file(*.wrk)|*.wrk|All Files(*.*)|*.*");
    EXPECT_EQ(dialogs[0].initialName, "*.wrk");
    EXPECT_EQ(dialogs[0].defaultExtension, "");
    // The dialog itself asks before an existing file is overwritten, as OFN_OVERWRITEPROMPT is
    // among the flags.
    EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    const std::string file = Path("test.wrk");
    const Bytes bytes = Contents(file);
    // The tree's record is empty although the buffer holds five bytes: the tree has not taken a
    // block in from a file in this test.
    const Bytes head = Join(TreeRecord({}), Text("test.wrk"));
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(Workspace().GetPathName(), file.c_str());

    // Saved again without a question; Save As asks, and Cancel keeps the name.
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE);
    m_dialogs.QueueCancel();
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE_AS);
    // Two dialogs for three commands: the first save and Save As. The repeated save used the known
    // name.
    EXPECT_EQ(m_dialogs.FileDialogs().size(), 2u);
    EXPECT_EQ(Workspace().GetPathName(), file.c_str());

    // A name typed as test.WRK gets ".wrk" appended.
    m_dialogs.QueueFile(Path("test.WRK").c_str());
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE_AS);
    // The extension is compared with regard to case, so .WRK is not taken for .wrk.
    EXPECT_EQ(Workspace().GetPathName(), Path("test.WRK.wrk").c_str());
}

TEST_F(CWorkspaceFileTest, AFailedSaveSaysSoAndKeepsNoName) {
    // The folder named missing does not exist, so the file cannot be created.
    m_dialogs.QueueFile(Path("missing/folder.wrk").c_str());
    Frame().ExecuteCommand(ID_FILE_SAVE_WORKSPACE);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Cannot write the workspace file."});
    // A single blank is the value for no name. Keeping it means that the next save asks for a file
    // again.
    EXPECT_EQ(Workspace().GetPathName(), " ");

    // Closing the workspace after a failed save keeps its windows.
    NewSheet();
    m_dialogs.Clear();
    // Answers are queued before the command runs: first Yes to the question, then the path for the
    // dialog that follows because there is no name yet.
    m_dialogs.QueueAnswer(::IDYES);
    m_dialogs.QueueFile(Path("missing/folder.wrk").c_str());
    Frame().ExecuteCommand(ID_FILE_CLOSE_WORKSPACE);
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(CWorkspaceFileTest, CloseWorkspaceAsksInEnglishAndClosesEveryWindow) {
    NewSheet();
    NewSheet();
    // Yes on a workspace without a name: the dialog; Cancel there closes nothing.
    m_dialogs.QueueAnswer(::IDYES);
    m_dialogs.QueueCancel();
    Frame().ExecuteCommand(ID_FILE_CLOSE_WORKSPACE);
    EXPECT_EQ(Windows().size(), 2u);
    const std::vector<RecordedMessageBox> boxes = m_dialogs.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Save the changes to the Current WorkSpace?");
    // The mask removes icon and default-button bits and leaves the set of buttons. Closing a
    // workspace offers no Cancel, unlike leaving the program.
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNO);

    // Yes with a name typed: written with the old name " ", then every window closes
    // without the windows' own question.
    m_dialogs.Clear();
    m_dialogs.QueueAnswer(::IDYES);
    m_dialogs.QueueFile(Path("closed").c_str());
    Frame().ExecuteCommand(ID_FILE_CLOSE_WORKSPACE);
    EXPECT_TRUE(Windows().empty());
    // One question for the whole workspace, not a further one for each of the two sheets.
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    // The stored name is the one the workspace had before the dialog, the blank, although the file
    // is called closed.wrk. The count 2 shows that the sheets were written before they closed.
    const Bytes head = Join(TreeRecord({}), Join(Text(" "), Int32(2)));
    const Bytes bytes = Contents(Path("closed.wrk"));
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(Workspace().GetPathName(), " ");
    // The closed sheets have also left the link control's list of views.
    EXPECT_EQ(Frame().LinkControl().GetViewCount(), 0);

    // A workspace stored without a name opens without one: the next save asks.
    ASSERT_TRUE(OpenPlaced(Path("closed.wrk")));
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Workspace().GetPathName(), " ");
}

TEST_F(CWorkspaceFileTest, ExitAsksWhetherToSaveAndCancelKeepsTheProgramRunning) {
    NewSheet();
    // Cancel at the question itself leaves the frame open; cancelling the file dialog further on
    // must have the same effect.
    m_dialogs.QueueAnswer(::IDCANCEL);
    Frame().ExecuteCommand(ID_APP_EXIT);
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, "Save the changes to the Current WorkSpace?");
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);

    // Yes, then Cancel in the dialog: still running.
    m_dialogs.QueueAnswer(::IDYES);
    m_dialogs.QueueCancel();
    Frame().ExecuteCommand(ID_APP_EXIT);
    EXPECT_TRUE(Frame().isVisible());

    // Yes with the name a: a.wrk holds the name " ", and the program closes.
    m_dialogs.QueueAnswer(::IDYES);
    m_dialogs.QueueFile(Path("a").c_str());
    Frame().ExecuteCommand(ID_APP_EXIT);
    EXPECT_FALSE(Frame().isVisible());
    // As when closing a workspace, the name typed in the dialog names the file but is not stored
    // in it.
    const Bytes head = Join(TreeRecord({}), Text(" "));
    const Bytes bytes = Contents(Path("a.wrk"));
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
}

TEST_F(CWorkspaceFileTest, OpenAsksForAWorkspaceFile) {
    m_dialogs.QueueCancel();
    Frame().ExecuteCommand(ID_FILE_OPEN_WORKSPACE);
    EXPECT_EQ(g_bFileProcess, 0);
    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    // This filter ends with a bar, which the filter of the save dialog does not have.
    EXPECT_EQ(dialogs[0].filter, "WorkData file(*.wrk)|*.wrk|All Files(*.*)|*.*|");
    EXPECT_EQ(dialogs[0].initialName, "*.wrk");
    EXPECT_TRUE(Windows().empty());
}

TEST_F(CWorkspaceFileTest, DamagedAndHostileFilesChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(TwoRestoredSheets());
    const std::string good = Path("good.wrk");
    ASSERT_TRUE(Workspace().Write(good.c_str(), "good.wrk"));
    const Bytes bytes = Contents(good);
    Workspace().OnCloseWorkspace();
    {
        std::lock_guard lock(g_csLock);
        // Overwrites the held block with bytes that differ from those in the test files, so a
        // refused file that still replaced the block would be noticed.
        std::memset(g_pSysParamBuffer, 0x77, kBlock.size());
    }
    const Bytes held = HeldBlock();
    const CString name = Workspace().GetPathName();

    // A refused file must give exactly one message and leave no window, the same block and the
    // same path name. The messages are cleared first, so each call counts its own.
    const auto expectNothingChanged = [&](const Bytes& file, const char* message) {
        m_dialogs.Clear();
        EXPECT_FALSE(Workspace().Open(Put("bad.wrk", file).c_str()));
        EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{message});
        EXPECT_TRUE(Windows().empty());
        EXPECT_EQ(HeldBlock(), held);
        EXPECT_EQ(Workspace().GetPathName(), name);
    };
    // Cuts the file at every length from 0 to one byte short of the whole, so each field is cut
    // off somewhere.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        expectNothingChanged(
            Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), kDamaged);
    }
    // One byte too many is damage as well: the file has to end with its last record.
    expectNothingChanged(Join(bytes, {0}), kDamaged);

    const Bytes prefix = Join(TreeRecord(kBlock), Text("x.wrk"));
    // No entries follow the count, so a positive count promises windows that are not there, and a
    // negative one is no count at all.
    for (const std::int32_t count : {-1, 2, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        expectNothingChanged(Join(prefix, Int32(count)), kDamaged);
    }
    expectNothingChanged(Join(TreeRecord(kBlock), Join(Text("x"), Int32(0x7FFFFFFF))), kDamaged);
    // A count of 1000 with only the 4 bytes of one tag after it.
    expectNothingChanged(Join(prefix, Join(Int32(1000), Int32(1))), kDamaged);
    for (const std::int32_t tag : {0, 7, 8, 100, -1}) {
        SCOPED_TRACE(tag);
        // Nothing follows the tag, yet the message names an unknown kind and not damage: the tag
        // is judged before its record is read.
        expectNothingChanged(Join(prefix, Join(Int32(1), Int32(tag))), kUnknownKind);
    }
    // A block length beyond the file, and one that is negative.
    Bytes tree = TreeRecord(kBlock);
    // Bytes 19 to 22 hold the block length in little-endian order, 05 00 00 00 at first. With
    // bytes 19 and 22 changed it reads 0x7F0000FF = 2130706687, far beyond the file.
    tree[19] = 0xFF;
    tree[22] = 0x7F;
    expectNothingChanged(Join(tree, Join(Text(" "), Int32(0))), kDamaged);
    // The length now reads 0xFF0000FF, which as a signed number is -16776961.
    tree[22] = 0xFF;
    expectNothingChanged(Join(tree, Join(Text(" "), Int32(0))), kDamaged);

    // The fixed seed repeats the same noise in every run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> place(0, bytes.size() - 1);
    for (int round = 0; round < 50; ++round) {
        Bytes noise(place(random));
        for (std::uint8_t& b : noise) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        expectNothingChanged(noise, kDamaged);
    }
    m_dialogs.Clear();
    EXPECT_FALSE(Workspace().Open(Path("gone.wrk").c_str()));
    // A file that is not there gives the message about reading, not the one about damage.
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Cannot read the workspace file."});
}

TEST_F(CWorkspaceFileTest, RandomDamageInsideTheRecordsNeverCrashes) {
    ASSERT_NO_FATAL_FAILURE(TwoRestoredSheets());
    const std::string good = Path("good.wrk");
    ASSERT_TRUE(Workspace().Write(good.c_str(), "good.wrk"));
    const Bytes bytes = Contents(good);
    Workspace().OnCloseWorkspace();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> place(0, bytes.size() - 1);
    for (int round = 0; round < 60; ++round) {
        Bytes bad = bytes;
        // Changes one, two or three bytes in turn: round 0 one, round 2 three, round 3 one again.
        // A new value may equal the old one, so some files can be unharmed.
        for (int i = 0; i < 1 + round % 3; ++i) {
            bad[place(random)] = static_cast<std::uint8_t>(byte(random));
        }
        m_dialogs.Clear();
        const bool opened = Workspace().Open(Put("bad.wrk", bad).c_str());
        // Damage may go unnoticed, for example in a sample or a setting, so opening is allowed.
        // What is ruled out is a part: either both windows open without a message, or none opens
        // and there is one.
        EXPECT_EQ(Windows().size(), opened ? 2u : 0u);
        EXPECT_EQ(m_dialogs.Texts().size(), opened ? 0u : 1u);
        // Closes whatever was opened, so the next round counts its windows from none.
        Workspace().OnCloseWorkspace();
    }
}

} // namespace
