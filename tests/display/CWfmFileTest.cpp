// The waveform sheet's .wfm file: its bytes, the round trip through a file, the save
// commands and their dialog, and damaged or hostile files, which change nothing.
#include "display/CWfmFile.h"
#include "display/CYTSheetView.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/ResourceIds.h"
#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/FileBytes.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/DialogCodes.h"
#include "shared/SharedState.h"
#include "shared/StepCalculators.h"
#include "tests/display/SheetTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets in a sheet's record that holds the first class record of the archive.
constexpr std::size_t kColourMode = 18;
// The class header takes bytes 0 to 17: a two-byte tag, a two-byte schema, a two-byte name length
// of 12 and the 12 letters of the name. The colour mode fills the next four bytes, so the zoom
// float starts at 22. A change to the class name or to the fields before these would shift every
// offset here.
constexpr std::size_t kZoom = 22;
constexpr std::size_t kFrameRect = 58;
constexpr std::size_t kVoltsCh1 = 78;
constexpr std::size_t kVoltsCh2 = 82;

// A default-constructed archive stores into memory, while one built from bytes loads. Serialize
// handles both directions, so this is the counterpart of the CArchive in(bytes) calls in the
// tests.
Bytes Store(CYTSheetView& sheet) {
    CArchive ar;
    sheet.Serialize(ar);
    return ar.GetData();
}

// Assembles the value low byte first, whatever the host's byte order: 00 00 A0 40 gives
// 0x40A00000. The at() call throws on a record that is too short instead of reading past its end.
std::uint32_t Get32(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
    }
    return value;
}

// Inverse of Get32. It overwrites four bytes in place and leaves the length alone, so a load that
// then fails does so because of the value and not because the record is short or long.
void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Fixture for the file tests: the sheet, its frame and the recorded dialogs come from CSheetTest,
// and this class adds a scratch folder and sample buffers. A typical test turns the sheet into
// bytes with Store, writes them with Put, opens them with OpenPlaced and compares records.
class CWfmFileTest : public CSheetTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Only joins the names and touches no file, so it also serves for paths that must not exist.
    std::string Path(const std::string& name) const {
        return m_folder.path().toStdString() + "/" + name;
    }
    // Writing to a name again replaces the earlier file, which the loops over cases rely on. The
    // check is EXPECT because ASSERT macros can't be used in a function that returns a value.
    std::string Put(const std::string& name, const Bytes& bytes) const {
        const std::string path = Path(name);
        EXPECT_TRUE(WriteFileSafely(path, bytes));
        return path;
    }

    // Sheet() with traces, zoom, scroll position and cursors of its own.
    void MakeBusySheet() {
        // The two channels get different data, a ramp and a flat line, so that mixing them up on
        // loading would show. The state set below differs from a new sheet's for the same reason:
        // a field that was not loaded would keep its default and change the bytes.
        SetClientSize(QSize(400, 300));
        m_buffers.ch1.assign(64, 0x20);
        m_buffers.ch2.assign(64, 0xE0);
        for (std::size_t i = 0; i < 64; ++i) {
            // The highest sample is 63 * 3 = 189, so the ramp fits a byte without wrapping.
            m_buffers.ch1[i] = static_cast<unsigned char>(i * 3);
        }
        Sheet().SetWaveLength(64);
        Rebuild(TwoChannelSettings());
        CYTSheetView& sheet = Sheet();
        sheet.m_fZoom = 9.0f;
        // The zoom was assigned straight to the field, so the scroll sizes have to be brought in
        // line by hand before OnZoomIn works from them.
        sheet.RecalcScrollSizes();
        sheet.m_ptZoomCenter = CPoint(570, 480);
        // One step in takes the zoom from 9 to 10, the value the round trip test expects and the
        // one the zoom box shows as 200%.
        sheet.OnZoomIn();
        sheet.m_Cursor1.SetCursorType(CURSOR_VERTICAL);
        sheet.m_Cursor2.SetCursorType(CURSOR_VERTICAL);
        sheet.m_Cursor2.SetPos(-700, 0);
        sheet.m_WfmCH2.SetWfmColor(RGB(1, 2, 3));
        sheet.m_Info.MoveInfo(200, -100);
        sheet.m_nColorMode = 1;
        // Runs the events that the changes above have queued, so that a record taken next
        // describes a settled sheet.
        QCoreApplication::processEvents();
    }

    // Opens path as File > Open does and lets the window take its place.
    std::unique_ptr<QWidget> OpenPlaced(const std::string& path) {
        // The result is null when the file is refused, so callers check it before they pass it to
        // ViewOf.
        std::unique_ptr<QWidget> window = OpenSheet(path.c_str());
        QCoreApplication::processEvents();
        // The second pass picks up events that handling the first ones has queued. Geometry and
        // viewport size are compared afterwards and must be final by then.
        QCoreApplication::processEvents();
        return window;
    }

    // QTemporaryDir deletes the folder and its files when the fixture goes, so tests can reuse
    // file names without meeting each other's files.
    QTemporaryDir m_folder;
    CTestSampleBuffers m_buffers{64};
};

TEST_F(CWfmFileTest, ARecordBeginsWithTheSheetsClassAndItsDisplayState) {
    // Volts/div are held as whole microvolts but stored as float millivolts. 2000000 converts
    // exactly to 2000.0, while 1234 becomes 1.234, which a float can't hold exactly.
    Sheet().m_wfmParam.llVoltDiv[0] = 2000000;
    Sheet().m_wfmParam.llVoltDiv[1] = 1234;
    const Bytes bytes = Store(Sheet());
    const Bytes head = {0xFF, 0xFF, 0x03, 0x00, 0x0C, 0x00, 'C',  'Y', 'T',
                        'S',  'h',  'e',  'e',  't',  'V',  'i',  'e', 'w',
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x40};
    // Stops the test before the iterator range and the offset reads below if the record does not
    // reach past the CH2 volts/div.
    ASSERT_GT(bytes.size(), kVoltsCh2 + 4);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(Get32(bytes, kZoom), 0x40A00000u);     // 5.0
    EXPECT_EQ(Get32(bytes, kVoltsCh1), 0x44FA0000u); // 2000.0
    EXPECT_EQ(Get32(bytes, kVoltsCh2), 0x3F9DF3B6u); // 1.234
    EXPECT_EQ(Get32(bytes, kColourMode), 0u);

    // Millivolt floats come back as microvolts, truncated.
    std::unique_ptr<QWidget> window = OpenSheet();
    CYTSheetView& other = ViewOf(*window);
    CArchive in(bytes);
    other.Serialize(in);
    // Loading must use up the record exactly; bytes left over would mean that the storing and
    // loading sides disagree on the layout.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(other.m_wfmParam.llVoltDiv[0], 2000000);
    // The float nearest to 1.234 is about 1.23399997, so a thousand times that is 1233.99997 and
    // truncation gives 1233. Rounding on load would give 1234 and break this expectation.
    EXPECT_EQ(other.m_wfmParam.llVoltDiv[1], 1233);
}

TEST_F(CWfmFileTest, SavingOpeningAndSavingAgainGivesTheSameBytes) {
    // Loading rebuilds a live sheet's scales from its choices, so the round trip starts
    // from a sheet that came from a file.
    MakeBusySheet();
    std::unique_ptr<QWidget> first = OpenPlaced(Put("live.wfm", Store(Sheet())));
    ASSERT_NE(first, nullptr);
    // This second-generation record is the reference, not the live sheet's own, for the reason
    // given above.
    const Bytes saved = Store(ViewOf(*first));
    const std::string path = Put("busy.wfm", saved);

    std::unique_ptr<QWidget> second = OpenPlaced(path);
    ASSERT_NE(second, nullptr);
    CYTSheetView& loaded = ViewOf(*second);
    EXPECT_EQ(second->windowTitle().toStdString(), path);
    EXPECT_EQ(loaded.m_strWfmPath, path.c_str());
    // The points are compared with the live sheet's, two loads back, so they must come through
    // both files unchanged.
    EXPECT_EQ(loaded.m_WfmCH1.Points(), Sheet().m_WfmCH1.Points());
    EXPECT_EQ(loaded.m_fZoom, 10.0f);
    // The record carries the window's place too: the reopened window must match the frame of the
    // sheet that was first saved.
    EXPECT_EQ(second->geometry(), Frame().geometry());
    EXPECT_EQ(loaded.viewport()->size(), Sheet().viewport()->size());
    EXPECT_EQ(Store(loaded), saved);
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

// A sheet as it shows: painted once, then its record.
Bytes PaintAndStore(CYTSheetView& sheet) {
    // The picture itself is thrown away. Rendering comes before Store so that anything painting
    // changes in the sheet is in the bytes, and both sides of a comparison go through the same two
    // steps.
    QImage picture(sheet.viewport()->size(), QImage::Format_RGB32);
    sheet.RenderScene(picture, QPoint());
    return Store(sheet);
}

// The texts of the scale information block, as its record holds them.
Bytes ReadoutRecord(CYTSheetView& sheet) {
    // Stores only the information block, so a difference in its texts shows up apart from the rest
    // of the sheet's record.
    CArchive ar;
    sheet.m_Param.Serialize(ar);
    return ar.GetData();
}

TEST_F(CWfmFileTest, ALiveSheetReopensShowingAndSavingWhatWasSavedInEveryDisplay) {
    // Each case edits a fresh copy of the two-channel settings. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*change)(tagWaveformParam&);
    };
    const Case cases[] = {
        {"time display", [](tagWaveformParam&) {}},
        {"X-Y display", [](tagWaveformParam& p) { p.nDisplayFormat = 1; }},
        {"math CH1-CH2",
         [](tagWaveformParam& p) {
             p.nShow[2] = 1;
             p.nMathMode = 1;
         }},
        {"spectrum",
         [](tagWaveformParam& p) {
             p.nShow[2] = 1;
             p.nMathMode = 3;
             p.nFFTdBIndex = 2;
             p.nFFTdBDiv = 5;
             p.strFFTdBDiv = "5.00dB";
             p.fFFTHzDiv = 12500.0f;
             p.strFFTHzDiv = "12.5Hz";
         }},
    };
    SetClientSize(QSize(400, 300));
    Sheet().SetWaveLength(64);
    Sheet().StartLiveUpdate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the spectrum settings, for example, never build on those of
        // the math case before it.
        tagWaveformParam settings = TwoChannelSettings();
        settings.nVoltIndex[0] = 7; // 500mV, the step of llVoltDiv
        settings.nVoltIndex[1] = 8; // 1.00V
        settings.strVoltDiv[0] = "500mv";
        settings.strVoltDiv[1] = "1.00v";
        c.change(settings);
        Rebuild(settings);
        const Bytes saved = PaintAndStore(Sheet());
        const Bytes readout = ReadoutRecord(Sheet());

        // Two generations: the live sheet's file, and the file of the sheet that opened it.
        std::unique_ptr<QWidget> first = OpenPlaced(Put("live.wfm", saved));
        ASSERT_NE(first, nullptr);
        // Painting the reopened sheet must not alter its record either; a scale recomputed while
        // rendering would show up here.
        EXPECT_EQ(PaintAndStore(ViewOf(*first)), saved);
        EXPECT_EQ(ReadoutRecord(ViewOf(*first)), readout);
        std::unique_ptr<QWidget> second = OpenPlaced(Put("again.wfm", Store(ViewOf(*first))));
        ASSERT_NE(second, nullptr);
        // Compared with the first record and not with the previous generation, so that small
        // drifts can't add up unnoticed from one save to the next.
        EXPECT_EQ(PaintAndStore(ViewOf(*second)), saved);
        EXPECT_EQ(ReadoutRecord(ViewOf(*second)), readout);
    }
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CWfmFileTest, AReopenedSheetShowsTheScalesTheUserChoosesInItsBoxes) {
    MakeBusySheet();
    std::unique_ptr<QWidget> window = OpenPlaced(Put("boxes.wfm", PaintAndStore(Sheet())));
    ASSERT_NE(window, nullptr);
    CYTSheetView& loaded = ViewOf(*window);
    CChildFrame& frame = static_cast<CChildFrame&>(*window);
    // Looks for the text's UTF-8 bytes as one unbroken run anywhere in the record. An empty text
    // would count as found in any record that isn't empty.
    const auto holds = [](const Bytes& record, const QString& text) {
        const QByteArray bytes = text.toUtf8();
        return std::search(record.begin(), record.end(), bytes.begin(), bytes.end()) !=
               record.end();
    };
    const QString time = frame.m_pTimeCombo->itemText(3);
    const QString volts = frame.m_pVoltCombo->itemText(2);
    // Makes sure the text is not there beforehand; otherwise finding it after the choice would
    // prove nothing.
    ASSERT_FALSE(holds(ReadoutRecord(loaded), time));
    frame.m_pTimeCombo->setCurrentIndex(3);
    // Setting the index from code does not emit activated in Qt, which is reserved for a user's
    // choice. The signal is sent by hand so that the sheet reacts as it would to a click.
    emit frame.m_pTimeCombo->activated(3);
    frame.m_pVoltCombo->setCurrentIndex(2);
    emit frame.m_pVoltCombo->activated(2);
    EXPECT_TRUE(holds(ReadoutRecord(loaded), time));
    EXPECT_TRUE(holds(ReadoutRecord(loaded), volts));
}

TEST_F(CWfmFileTest, ANewSheetReopensShowingAndSavingWhatWasSaved) {
    // No wave length is set and no settings are applied here, so this covers the record of a sheet
    // as it is first created.
    SetClientSize(QSize(400, 300));
    const Bytes saved = PaintAndStore(Sheet());
    std::unique_ptr<QWidget> first = OpenPlaced(Put("new.wfm", saved));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PaintAndStore(ViewOf(*first)), saved);
    EXPECT_EQ(ReadoutRecord(ViewOf(*first)), ReadoutRecord(Sheet()));
}

TEST_F(CWfmFileTest, EveryStateTheSheetSavesOpensAgainAndSavesTheSameBytes) {
    // The check runs after both loads, because equal bytes alone would not tell whether the
    // unusual value survived or was replaced by a default the same way each time.
    struct Case {
        const char* name;
        void (*change)(tagWaveformParam&);
        void (*check)(const tagWaveformParam&);
    };
    const Case cases[] = {
        {"fine setting below the lowest step",
         [](tagWaveformParam& p) {
             p.nVoltIndex[0] = -1;
             p.nVoltFine[0] = 0;
         },
         [](const tagWaveformParam& p) { EXPECT_EQ(p.nVoltIndex[0], -1); }},
        {"fine setting below the lowest step, fine word set",
         [](tagWaveformParam& p) {
             p.nVoltIndex[1] = -1;
             p.nVoltFine[1] = 40;
         },
         [](const tagWaveformParam& p) { EXPECT_EQ(p.nVoltIndex[1], -1); }},
        {"negative volts/div",
         [](tagWaveformParam& p) {
             // -200000 microvolts are stored as -200.0 millivolts, which a float holds exactly, so
             // the value returns without the loss that truncation can cause.
             p.llVoltDiv[0] = -200000;
             p.nVoltFine[0] = 90;
         },
         [](const tagWaveformParam& p) { EXPECT_EQ(p.llVoltDiv[0], -200000); }},
        {"math mode beyond the four",
         [](tagWaveformParam& p) {
             p.nShow[2] = 1;
             p.nMathMode = 7;
         },
         [](const tagWaveformParam& p) { EXPECT_EQ(p.nMathMode, 7); }},
        {"math mode below 0",
         [](tagWaveformParam& p) {
             p.nShow[2] = 1;
             p.nMathMode = -1;
         },
         [](const tagWaveformParam& p) { EXPECT_EQ(p.nMathMode, -1); }},
        {"FFT frequency/div not a number",
         [](tagWaveformParam& p) {
             p.nShow[2] = 1;
             p.nMathMode = 3;
             // A NaN is unequal to itself, so the check uses isnan; the comparison of whole
             // records works on bytes and is not affected.
             p.fFFTHzDiv = std::numeric_limits<float>::quiet_NaN();
         },
         [](const tagWaveformParam& p) { EXPECT_TRUE(std::isnan(p.fFFTHzDiv)); }},
        {"FFT frequency/div infinite",
         [](tagWaveformParam& p) {
             p.nMathMode = 3;
             p.fFFTHzDiv = std::numeric_limits<float>::infinity();
         },
         [](const tagWaveformParam& p) { EXPECT_TRUE(std::isinf(p.fFFTHzDiv)); }},
    };
    SetClientSize(QSize(400, 300));
    Sheet().SetWaveLength(64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagWaveformParam settings = TwoChannelSettings();
        c.change(settings);
        Rebuild(settings);
        std::unique_ptr<QWidget> first = OpenPlaced(Put("state.wfm", Store(Sheet())));
        ASSERT_NE(first, nullptr);
        c.check(ViewOf(*first).m_wfmParam);
        // Taken from the reopened sheet, since loading may rebuild scales of the live one; from
        // here on the bytes must stay fixed.
        const Bytes saved = Store(ViewOf(*first));
        std::unique_ptr<QWidget> second = OpenPlaced(Put("again.wfm", saved));
        ASSERT_NE(second, nullptr);
        c.check(ViewOf(*second).m_wfmParam);
        EXPECT_EQ(Store(ViewOf(*second)), saved);
    }
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

TEST_F(CWfmFileTest, AFileThatCannotBeTakenMakesNoWindow) {
    MakeBusySheet();
    // A valid record is the base for the damaged ones, so the cut and the lengthened file each
    // differ from a good file by a single byte.
    const Bytes good = Store(Sheet());
    Bytes trailing = good;
    trailing.push_back(0);
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    // The messages separate two failures: bytes that can't be read at all, and bytes that were
    // read but are not one complete sheet record. An empty file belongs to the second kind. The
    // last case has a well-formed header, but its 13-letter name belongs to a different class.
    const std::vector<Case> cases = {
        {"missing", Path("gone.wfm"), "Cannot read the waveform file."},
        {"a folder", m_folder.path().toStdString(), "Cannot read the waveform file."},
        {"empty", Put("empty.wfm", {}), "This is not a waveform file, or the file is damaged."},
        {"cut short", Put("cut.wfm", Bytes(good.begin(), good.end() - 1)),
         "This is not a waveform file, or the file is damaged."},
        {"a byte too many", Put("long.wfm", trailing),
         "This is not a waveform file, or the file is damaged."},
        {"another class",
         Put("tree.wfm", {0xFF, 0xFF, 0x03, 0x00, 0x0D, 0x00, 'C', 'P', 'a', 'r', 't', 'T', 'r',
                          'e', 'e', 'V', 'i', 'e', 'w'}),
         "This is not a waveform file, or the file is damaged."},
    };
    // Counted before the loop, so a view that a failed open leaves registered would show as a
    // higher number.
    const int views = m_views.GetViewCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's message, because the list of texts must hold exactly one
        // entry.
        m_dialogs.Clear();
        EXPECT_EQ(OpenSheet(c.path.c_str()), nullptr);
        EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{c.message});
        EXPECT_EQ(m_views.GetViewCount(), views);
    }
}

TEST_F(CWfmFileTest, ADamagedRecordLeavesTheSheetAsItWas) {
    MakeBusySheet();
    const Bytes good = Store(Sheet());
    std::unique_ptr<QWidget> window = OpenSheet();
    CYTSheetView& sheet = ViewOf(*window);
    const Bytes before = Store(sheet);
    // Tries every proper prefix, from no bytes to one short of the full record, so the data ends
    // once inside or between each of the stored fields.
    for (std::size_t length = 0; length < good.size(); ++length) {
        CArchive in(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_THROW(sheet.Serialize(in), CArchiveException) << length;
    }
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each case spoils one four-byte field of a good record. The volts/div limits matter because
    // converting a float outside the range of int64 is undefined in C++, so the range has to be
    // checked before the conversion.
    const Case cases[] = {
        {"colour mode 2", kColourMode, 2},
        {"zoom 0", kZoom, 0},
        {"zoom 37", kZoom, 0x42140000}, // 37.0
        {"zoom not a number", kZoom, 0x7FC00000},
        {"volts/div not a number", kVoltsCh1, 0x7FC00000},
        {"volts/div beyond int64", kVoltsCh1, 0x7F000000}, // 1.7e38
        {"volts/div below -int64", kVoltsCh1, 0xFF000000}, // -1.7e38
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        Put32(bad, c.offset, c.value);
        CArchive in(bad);
        EXPECT_THROW(sheet.Serialize(in), CArchiveException) << c.name;
    }
    // Scale indexes a trace holds must name choices of the scale boxes (or the step below
    // the first volts/div).
    for (const auto& [volts, time] : {std::pair{12, 0}, std::pair{-2, 0}, std::pair{0, 31}}) {
        // The bad index is set on a real sheet and stored by it, so no offset into the trace's
        // record is needed. The -1 case is missing because that is the permitted step below the
        // first; -2 is beyond it.
        std::unique_ptr<QWidget> source = OpenSheet();
        ViewOf(*source).m_WfmMath.SetVtScaleIndex(volts);
        ViewOf(*source).m_WfmMath.SetHzScaleIndex(time);
        CArchive in(Store(ViewOf(*source)));
        EXPECT_THROW(sheet.Serialize(in), CArchiveException) << volts << " " << time;
    }
    // One comparison after all the failed loads is enough: if any of them had changed a stored
    // field, the record would differ from the one taken at the start.
    EXPECT_EQ(Store(sheet), before);
}

TEST_F(CWfmFileTest, RandomDamageNeverCrashesOrHalfLoads) {
    MakeBusySheet();
    const Bytes good = Store(Sheet());
    std::unique_ptr<QWidget> window = OpenSheet();
    CYTSheetView& sheet = ViewOf(*window);
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failing round number can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> place(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        Bytes bad = good;
        // Damages one to four bytes: round 0 changes one, round 3 four, round 4 one again. A place
        // may be drawn twice, or a byte replaced by its own value.
        for (int i = 0; i < 1 + round % 4; ++i) {
            bad[place(random)] = static_cast<std::uint8_t>(byte(random));
        }
        // Taken again each round, because damage that still forms a valid record loads and changes
        // the sheet for the rounds after it.
        const Bytes before = Store(sheet);
        try {
            CArchive in(bad);
            sheet.Serialize(in);
        } catch (const CArchiveException&) {
            // Only a refused record must leave the sheet alone. An exception of another type is
            // not caught here and fails the test.
            EXPECT_EQ(Store(sheet), before) << round;
        }
    }
    for (int round = 0; round < 100; ++round) {
        // The length runs from 0 to one less than the good record's size, so an empty record may
        // be among them.
        Bytes noise(place(random));
        for (std::uint8_t& b : noise) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        CArchive in(noise);
        EXPECT_THROW(sheet.Serialize(in), CArchiveException);
    }
}

TEST_F(CWfmFileTest, SaveAsksForANameUntilTheSheetComesFromAFile) {
    const std::string named = Path("trace");
    const std::string upper = Path("trace.WFM");
    // The answer is queued before the command, since the dialog takes it while the command is
    // running.
    m_dialogs.QueueFile(named.c_str());
    ASSERT_TRUE(Sheet().OnCommand(ResourceIds::ID_FILE_SAVE));
    m_dialogs.QueueFile(upper.c_str());
    ASSERT_TRUE(Sheet().OnCommand(ResourceIds::ID_FILE_SAVE));
    // A cancelled dialog still counts as handled, and the file-process flag checked below must be
    // back at 0 after it as well.
    m_dialogs.QueueCancel();
    ASSERT_TRUE(Sheet().OnCommand(ResourceIds::ID_FILE_SAVE_AS));
    EXPECT_EQ(g_bFileProcess, 0);

    const std::vector<RecordedFileDialog> dialogs = m_dialogs.FileDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    for (const RecordedFileDialog& dialog : dialogs) {
        EXPECT_TRUE(dialog.save);
        EXPECT_EQ(dialog.filter, "Wfm File(*.wfm)|*.wfm|All Files(*.*)|*.*|");
        EXPECT_EQ(dialog.initialName, "*.wfm");
        EXPECT_EQ(dialog.defaultExtension, "");
        EXPECT_EQ(dialog.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    }
    // ReadWholeFile returns an optional, and an empty one is unequal to any record, so a missing
    // file fails here too. The name was given without an extension and .wfm was added.
    EXPECT_EQ(ReadWholeFile(named + ".wfm", CWfmFile::kReadLimit), Store(Sheet()));
    // The extension test is case-sensitive: trace.WFM does not count as ending in .wfm and becomes
    // trace.WFM.wfm.
    EXPECT_TRUE(ReadWholeFile(upper + ".wfm", CWfmFile::kReadLimit).has_value());
    // A single space stands for a sheet without a file. Saving does not replace it with the chosen
    // name, which is why the second Save asked again.
    EXPECT_EQ(Sheet().m_strWfmPath, " ");

    // A sheet from a file saves back to it without asking; Save As still asks.
    std::unique_ptr<QWidget> window = OpenPlaced(named + ".wfm");
    ASSERT_NE(window, nullptr);
    CYTSheetView& loaded = ViewOf(*window);
    // Changes the sheet after opening, so the file can match it only if Save has really written it
    // again.
    loaded.m_fZoom = 12.0f;
    m_dialogs.Clear();
    ASSERT_TRUE(loaded.OnCommand(ResourceIds::ID_FILE_SAVE));
    EXPECT_TRUE(m_dialogs.FileDialogs().empty());
    EXPECT_EQ(ReadWholeFile(named + ".wfm", CWfmFile::kReadLimit), Store(loaded));
    for (const unsigned int id : {ResourceIds::ID_FILE_SAVE, ResourceIds::ID_FILE_SAVE_AS}) {
        CCmdUI ui(id);
        EXPECT_TRUE(loaded.OnUpdateCommand(id, ui));
        EXPECT_TRUE(ui.IsEnabled());
    }
}

TEST_F(CWfmFileTest, AFailedSaveSaysSo) {
    // The folder in this path is never created, so the dialog succeeds and the write is what
    // fails.
    m_dialogs.QueueFile((Path("no-such-folder") + "/trace.wfm").c_str());
    Sheet().OnFileSave();
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{"Cannot write the waveform file."});
}

TEST_F(CWfmFileTest, TheLoadedSheetShowsTheScalesOfItsHandle) {
    MakeBusySheet();
    const std::string path = Put("scales.wfm", Store(Sheet()));
    std::unique_ptr<QWidget> window = OpenPlaced(path);
    ASSERT_NE(window, nullptr);
    CYTSheetView& loaded = ViewOf(*window);
    CChildFrame& frame = static_cast<CChildFrame&>(*window);
    // CH1 has the handle: the boxes follow its volts/div and time/div choices; the traces
    // keep the scales they were saved with.
    ASSERT_NE(loaded.m_Block1.GetBlockEnable(), 0);
    EXPECT_EQ(frame.m_pVoltCombo->currentIndex(), loaded.m_WfmCH1.GetVtScaleIndex());
    EXPECT_EQ(frame.m_pTimeCombo->currentIndex(), loaded.m_WfmCH1.GetHzScaleIndex());
    // Pairs each loaded trace with its live counterpart, so that filling the boxes from the
    // handle's trace is shown not to rescale any of the three.
    for (const auto& [trace, saved] : {std::pair{&loaded.m_WfmCH1, &Sheet().m_WfmCH1},
                                       std::pair{&loaded.m_WfmCH2, &Sheet().m_WfmCH2},
                                       std::pair{&loaded.m_WfmMath, &Sheet().m_WfmMath}}) {
        EXPECT_EQ(trace->GetPreVtScale(), saved->GetPreVtScale());
        EXPECT_EQ(trace->GetOldVtScale(), saved->GetOldVtScale());
        EXPECT_EQ(trace->GetPreHzScale(), saved->GetPreHzScale());
        EXPECT_EQ(trace->GetOldHzScale(), saved->GetOldHzScale());
    }
    // The live sheet's time scales are nanoseconds: its window time/div.
    EXPECT_EQ(loaded.m_WfmCH1.GetOldHzScale(), TwoChannelSettings().fTrigTimeBase);
    EXPECT_EQ(loaded.m_WfmCH2.GetOldHzScale(), TwoChannelSettings().fTrigTimeBase);
    // A new sheet has zoom 5.0, and this one was saved at 10.0, twice that, hence 200%.
    EXPECT_EQ(frame.m_pZoomCombo->currentText(), "200%");
    // The same number as the schema word after the FF FF tag at the start of the record.
    EXPECT_EQ(g_nSchema, 3);
}

} // namespace
