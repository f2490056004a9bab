// Headless tests of the property dialog, driven through the parameter tree as the user
// does it: the dialog's lists and texts, OK, Apply, Refresh, the volts/div spin, the
// refusals and the virtual panel item.
#include "panel/CPropertyDlg.h"

#include "framework/control/ITimerHost.h"
#include "framework/resources/CResourceLibrary.h"
#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/IFrameSender.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "platform/CWindowService.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/panel/EditorTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/SimParameterLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Dlg = CPropertyDlg;
// The parameter layout of every test is built for this model, so the block length and the keys
// that Held can read follow from it.
constexpr int kModel402 = 8;

// Lets the link control be built without real timers. Starting one echoes the id as if it had
// worked, but no tick ever comes from here, so nothing periodic adds commands to the queue that
// the tests count.
class CNullTimerHost : public ITimerHost {
public:
    unsigned int StartTimer(unsigned int id, int) override { return id; }
    void KillTimer(unsigned int) override {}
    void ShowLinkState(LinkLamp) override {}
};

// The dialog names its controls by their id in decimal, so the id is turned into text for the
// search. findChild gives null when no child of type Widget has that name, and the callers use the
// result unchecked: id and Widget must match.
template <typename Widget> Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Stands in for a connected instrument: the link flags are up, a zero-filled block serves as the
// global mirror of its settings, and sending is held back. A test edits rows through m_tree, then
// reads the effect from the block with Held and from the command queue with Queued.
class CPropertyDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // The service goes in before the tree and its dialog are built, and TearDown takes it out
        // after they are gone.
        CWindowService::Install(&m_service);
        g_wfmParam = tagWaveformParam{};
        g_nLanguage = 0;
        g_bSend = 0; // the queue keeps what the tests count
        // With both flags set the link counts as up, although no instrument answers.
        g_bTransfering = 1;
        g_bRunThreadR = 1;
        ASSERT_TRUE(ConfigureModel(m_layout));
        m_block.assign(static_cast<std::size_t>(m_layout.BlockBytes()), 0);
        // The global pointer leads into m_block, so whatever is written through it shows at once
        // in Held and in comparisons of m_block. The vector must not be resized while the pointer
        // is in use.
        g_pSysParamBuffer = reinterpret_cast<char*>(m_block.data());
        g_SysParamLen = static_cast<int>(m_block.size());
        m_tree = std::make_unique<CPartTreeView>(m_link, m_resources);
    }
    void TearDown() override {
        // The tree goes first, while the block, the model and the service it was built on are
        // still in place. The global pointer is then put back before m_block is destroyed with the
        // fixture.
        m_tree.reset();
        g_pSysParamBuffer = m_savedBlock;
        g_SysParamLen = m_savedLength;
        g_bTransfering = 0;
        g_bRunThreadR = 0;
        g_bSend = 1;
        ClearModel();
        g_wfmParam = tagWaveformParam{};
        CWindowService::Install(nullptr);
    }

    // Edits a row through the tree; drive works on the open dialog and closes it (Cancel
    // closes it when drive has not). Returns whether a dialog opened.
    bool Edit(int index, int sub, const std::function<void(QWidget*)>& drive) {
        bool opened = false;
        // EditParameter does not return while a modal dialog is open, so the work on the dialog
        // has to be scheduled beforehand. The zero-delay timer fires once the dialog's own event
        // loop runs.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Any other modal window leaves opened false and is not handed to drive.
            if (dynamic_cast<CPropertyDlg*>(dialog) != nullptr) {
                opened = true;
                drive(dialog);
                // A dialog left open would keep EditParameter from returning. This also covers an
                // ASSERT that leaves drive early, since such a failure returns from the lambda
                // without closing anything.
                if (dialog->isVisible()) {
                    Control<QAbstractButton>(dialog, IDCANCEL)->click();
                }
            }
        });
        m_tree->EditParameter(index, "Tree.Item", sub);
        return opened;
    }
    // Reads the block through the simulator's layout instead of the dialog's own code, so a value
    // written to the wrong place is noticed. The result is -1 when the layout yields no value for
    // the key; an untouched setting reads as zero bytes.
    std::int64_t Held(const char* key) const { return m_layout.Read(m_block, key).value_or(-1); }
    // Commands stay in this queue because SetUp cleared g_bSend, so the length tells how many the
    // edits so far have produced.
    std::size_t Queued() const { return m_tree->m_ParamControl.m_Sender.QueueLength(); }
    CParamControl& Model() { return m_tree->m_ParamControl; }

    CQtWindowService m_service;
    CRecordingDialogService m_dialogs;
    CResourceLibrary m_resources;
    CNullTimerHost m_host;
    // Built on m_host, which therefore has to be declared before it.
    CLinkControl m_link{m_host};
    SimParameterLayout m_layout{kModel402};
    std::vector<unsigned char> m_block;
    // Member initialisers run before SetUp, so these two hold what the globals were before the
    // test block replaced them.
    char* const m_savedBlock = g_pSysParamBuffer;
    const int m_savedLength = g_SysParamLen;
    std::unique_ptr<CPartTreeView> m_tree;
};

// Sub 2 of row 17 means CH2, which is m_Channel[1] in the model. Its coupling is preset to list
// entry 2, so the box must open at 2; choosing entry 1 and pressing OK must store that entry's
// value under the CH2 key and queue one command.
TEST_F(CPropertyDlgTest, ListRowShowsTheChoicesAndOkWritesTheSelection) {
    Model().m_Channel[1].SetCoup(Glob("VCOUP", 2));
    const bool opened = Edit(17, 2, [](QWidget* dialog) {
        auto* combo = Control<QComboBox>(dialog, Dlg::IDC_COMBO);
        EXPECT_TRUE(combo->isVisible());
        EXPECT_FALSE(Control<QLineEdit>(dialog, Dlg::IDC_EDIT)->isVisible());
        EXPECT_FALSE(Control<QAbstractButton>(dialog, Dlg::IDC_REFRESH)->isVisible());
        EXPECT_EQ(combo->count(), g_UISysTable.GetUISysData("VCOUP")->count);
        EXPECT_EQ(combo->currentIndex(), 2);
        EXPECT_EQ(Utf8(dialog->windowTitle()), "Tree.Item");
        combo->setCurrentIndex(1);
        Control<QAbstractButton>(dialog, IDOK)->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(Held("VERT-CH2-COUP"), Glob("VCOUP", 1));
    EXPECT_EQ(Queued(), 1u);
}

// Entries 0 to count - 1 of group g of a choice table with k groups per language, in
// the present language.
template <std::size_t Rows, std::size_t Cols, std::size_t K>
std::vector<std::string> Group(const TextTable<Rows, Cols>& table, const int (&counts)[K], int g) {
    std::vector<std::string> names;
    for (int i = 0; i < counts[g]; ++i) {
        // The rows of a table run through the K groups of one language before the next language
        // starts: group 4 is row 4 in language 0 and row K + 4 in language 1. The counts are the
        // same for both.
        names.push_back(table[K * g_nLanguage + static_cast<std::size_t>(g)][i].str());
    }
    return names;
}

// Gives the part of a named list that the box offers, which is its first count names. The list has
// to exist in g_UISysTable, because the lookup is dereferenced at once.
std::vector<std::string> Outside(const char* list) {
    const SegmentData& data = *g_UISysTable.GetUISysData(list);
    return {data.names.begin(), data.names.begin() + data.count};
}

// Shows the dialog for row (with m_bSwapChannel swap) and returns the list it offers.
std::vector<std::string> ShownList(CPropertyDlg& dialog, int row, BOOL swap) {
    // The dialog is opened directly, not through the tree, so the row, sub-item, swap flag and
    // value that an edit would supply are set here. They must be in place before DoModal, as the
    // dialog fills its controls from them.
    dialog.SetRowId(row);
    dialog.m_nIndex = row;
    dialog.m_nSub = 3;
    dialog.m_bSwapChannel = swap;
    dialog.m_nValue = 0;
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        auto* combo = Control<QComboBox>(&dialog, Dlg::IDC_COMBO);
        // A row edited as text hides the box and so yields an empty result, which is how the tests
        // tell text rows from list rows.
        if (combo->isVisible()) {
            for (int i = 0; i < combo->count(); ++i) {
                shown.push_back(Utf8(combo->itemText(i)));
            }
        }
        // Cancel ends DoModal without storing a choice, and the same dialog object can then be
        // shown for the next row.
        Control<QAbstractButton>(&dialog, IDCANCEL)->click();
    });
    dialog.DoModal();
    return shown;
}

TEST_F(CPropertyDlgTest, EveryListRowShowsItsOwnList) {
    // Rows 6 and 8 choose their lists by these maxima. With 0 each would offer the single entry
    // "0" instead of the full group expected below.
    Model().m_Display.SetMaxContrast(100);
    Model().m_Display.SetMaxGridBright(100);
    struct Case {
        int row;
        BOOL swap;
        std::function<std::vector<std::string>()> list;
    };
    // Each helper returns a function, not a finished list, because Group looks at g_nLanguage when
    // it is called. Building the lists here would fix them in language 0 and the second pass would
    // compare against the wrong texts.
    const auto ds = [](int g) { return [g] { return Group(strDsParam, nDsParam, g); }; };
    const auto ac = [](int g) { return [g] { return Group(strAcParam, nAcParam, g); }; };
    const auto vt = [](int g) { return [g] { return Group(strVtParam, nVtParam, g); }; };
    const auto mt = [](int g) { return [g] { return Group(strMtParam, nMtParam, g); }; };
    const auto hz = [](int g) { return [g] { return Group(strHzParam, nHzParam, g); }; };
    const auto tg = [](int g) { return [g] { return Group(strTgParam, nTgParam, g); }; };
    const auto ls = [](const char* key) { return [key] { return Outside(key); }; };
    // Row 35 appears twice because the swap flag exchanges its list for another. Rows between 3
    // and 61 that are absent, such as 18 and 19, are edited as text and are covered by the next
    // test.
    const Case cases[] = {
        {3, 0, ds(0)},
        {4, 0, ls("PERSIST")},
        {5, 0, ds(2)},
        {6, 0, ds(4)},
        {7, 0, ds(5)},
        {8, 0, ds(6)},
        {9, 0, ls("ACTYPE")},
        {10, 0, ac(1)},
        {11, 0, ls("ACAVG")},
        {12, 0, ac(3)},
        {13, 0, ac(4)},
        {14, 0, ls("ACDEPTH")},
        {15, 0, vt(0)},
        {16, 0, vt(1)},
        {17, 0, ls("VCOUP")},
        {20, 0, ls("PROBE")},
        {21, 0, vt(8)},
        {22, 0, mt(0)},
        {23, 0, ls("MTMODE")},
        {24, 0, mt(2)},
        {25, 0, ls("FFTWIN")},
        {26, 0, ls("FFTFACTOR")},
        {27, 0, hz(0)},
        {29, 0, ls("WINTB")},
        {31, 0, ls("TB")},
        {34, 0, tg(0)},
        {35, 0, ls("TGTYPE")},
        {35, 1, ls("SWAPTGTYPE")},
        {36, 0, ls("TGCOUP")},
        {37, 0, tg(3)},
        {38, 0, ls("TGSRC")},
        {39, 0, tg(5)},
        {40, 0, tg(6)},
        {41, 0, ls("TGVIDEOSRC")},
        {42, 0, ls("TGSYN")},
        {44, 0, ls("TGPLUESRC")},
        {45, 0, tg(10)},
        {46, 0, ls("TGWHEN")},
        {48, 0, ls("TGSLOPESRC")},
        {49, 0, tg(13)},
        {50, 0, tg(14)},
        {53, 0, ls("TGWHEN")},
        {55, 0, ls("TGOVERTSRC")},
        {56, 0, tg(10)},
        {60, 0, ls("MSSRC")},
        {61, 0, ls("MSITEM")},
    };
    for (const unsigned int language : {0u, 1u}) {
        g_nLanguage = language;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "row " << c.row << " swap " << c.swap << " language " << language);
            const std::vector<std::string> expected = c.list();
            // An empty expected list would also match a hidden box, so it has to be ruled out
            // before the comparison means anything.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(ShownList(m_tree->m_PropertyDlg, c.row, c.swap), expected);
        }
    }
    g_nLanguage = 0;
}

TEST_F(CPropertyDlgTest, ListsThatDependOnTheInstrumentsState) {
    CPropertyDlg& dialog = m_tree->m_PropertyDlg;
    const std::vector<std::string> zero{"0"};
    const std::vector<std::string> levels = Group(strDsParam, nDsParam, 4); // "0".."15"
    ASSERT_EQ(levels.size(), 16u);
    // Contrast lists by the model's maximum contrast, grid brightness by its maximum grid
    // brightness, each alone.
    struct Maxima {
        int contrast;
        int gridBright;
        std::vector<std::string> contrastList;
        std::vector<std::string> gridList;
    };
    // A maximum of 15 offers the sixteen levels 0 to 15, and a maximum of 0 leaves just "0".
    // Raising one maximum at a time shows that neither row looks at the other's limit.
    for (const Maxima& m :
         {Maxima{0, 0, zero, zero}, Maxima{15, 0, levels, zero}, Maxima{0, 15, zero, levels}}) {
        SCOPED_TRACE(testing::Message() << m.contrast << " " << m.gridBright);
        Model().m_Display.SetMaxContrast(m.contrast);
        Model().m_Display.SetMaxGridBright(m.gridBright);
        EXPECT_EQ(ShownList(dialog, 6, 0), m.contrastList);
        EXPECT_EQ(ShownList(dialog, 8, 0), m.gridList);
    }
    // In the run state "Scan" the persistence row offers no more than the first entry of its list.
    g_wfmParam.strRunState = "Scan";
    EXPECT_EQ(ShownList(dialog, 4, 0), std::vector<std::string>{Outside("PERSIST").front()});
    for (const int textRow : {18, 19, 28, 30, 32, 33, 43, 47, 51, 52, 54, 57, 58, 59, 62}) {
        EXPECT_TRUE(ShownList(dialog, textRow, 0).empty()) << textRow;
    }
}

// Keeps the code byte (the fourth byte) of every frame the command channel sends.
class CCodeRecorder : public IFrameSender {
public:
    BOOL Send(const unsigned char* frame, int length) override {
        // Send can be called from the channel's thread while the test polls Codes, so both take
        // the lock.
        std::lock_guard lock(m_mutex);
        // A frame of fewer than four bytes has no code byte and is left out, but is still reported
        // as sent.
        if (length > 3) {
            m_codes.push_back(frame[3]);
        }
        return TRUE;
    }
    // Returns a copy, so the caller can look at it after the lock has been released.
    std::vector<int> Codes() const {
        std::lock_guard lock(m_mutex);
        return m_codes;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_codes;
};

// A read command is queued first and the edited block second. Once sending is allowed, the first
// code to go out must nevertheless be the block's, which shows that the block is placed ahead of
// commands already waiting.
TEST_F(CPropertyDlgTest, TheBlockGoesOutBeforeCommandsQueuedEarlier) {
    CCodeRecorder recorder;
    CDisplaySetup& sender = Model().m_Sender;
    sender.AttachSender(&recorder);
    sender.SendCommand(CMD_READ_SYSPARAM, -1, Null_Menu, -1, -1, -1, 0, 1, nullptr, 0, 0, 0, 0, -1);
    Edit(17, 2, [](QWidget* dialog) {
        Control<QComboBox>(dialog, Dlg::IDC_COMBO)->setCurrentIndex(1);
        Control<QAbstractButton>(dialog, IDOK)->click();
    });
    // Both commands must still be waiting at this point, otherwise the order in which they leave
    // would prove nothing.
    ASSERT_EQ(Queued(), 2u);
    g_bSend = 1;
    EXPECT_TRUE(WaitFor([&] { return !recorder.Codes().empty(); }, kWaitLimit));
    // The sender is stopped before the recorder is detached, because the recorder is a local
    // object and must not be called after this test returns.
    sender.StopSender();
    sender.AttachSender(nullptr);
    ASSERT_FALSE(recorder.Codes().empty());
    EXPECT_EQ(recorder.Codes().front(), CMD_WRITE_SYSPARAM);
}

TEST_F(CPropertyDlgTest, PresetSelectionAndOkWithoutASelection) {
    struct Case {
        const char* name;
        int index;
        int preset;
        int selected;
    };
    const Case cases[] = {
        {"preset beyond the list selects the first entry", 17, 40, 0},
        {"coupling preset 5 selects nothing", 36, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.index == 17) {
            Model().m_Channel[0].SetCoup(-5);
        }
        m_tree->m_PropertyDlg.m_nValue = c.preset;
        // Neither a list position nor Qt's -1 for no selection, so a timer function that never ran
        // cannot pass for a result.
        int selected = -2;
        auto* dialog = &m_tree->m_PropertyDlg;
        dialog->SetRowId(c.index);
        dialog->m_nIndex = c.index;
        dialog->m_nSub = 3;
        QTimer::singleShot(0, [&] {
            selected = Control<QComboBox>(dialog, Dlg::IDC_COMBO)->currentIndex();
            Control<QAbstractButton>(dialog, IDOK)->click();
        });
        const int result = dialog->DoModal();
        EXPECT_EQ(selected, c.selected);
        // OK with nothing selected has no value to hand over, and the dialog then reports IDCANCEL
        // although OK was pressed.
        EXPECT_EQ(result, c.selected < 0 ? IDCANCEL : IDOK);
    }
}

// Row 59 shows the run state, which cannot be edited: the text and Apply are disabled. Refresh
// must fetch the text again from g_wfmParam, so the change made while the dialog is open appears
// after the click, and OK queues nothing.
TEST_F(CPropertyDlgTest, ReadOnlyRowShowsTheTextAndRefreshReloadsIt) {
    g_wfmParam.strRunState = "Ready";
    const bool opened = Edit(59, 0, [](QWidget* dialog) {
        auto* edit = Control<QLineEdit>(dialog, Dlg::IDC_EDIT);
        EXPECT_TRUE(edit->isVisible());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_FALSE(Control<QAbstractButton>(dialog, Dlg::IDC_APPLY)->isEnabled());
        EXPECT_EQ(Utf8(edit->text()), "Ready");
        g_wfmParam.strRunState = "Armed";
        Control<QAbstractButton>(dialog, Dlg::IDC_REFRESH)->click();
        EXPECT_EQ(Utf8(edit->text()), "Armed");
        Control<QAbstractButton>(dialog, IDOK)->click();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(CPropertyDlgTest, ApplySendsTheBlockEachTimeWhileTheDialogStaysOpen) {
    bool stillOpen = false;
    Edit(16, 1, [&](QWidget* dialog) {
        Control<QComboBox>(dialog, Dlg::IDC_COMBO)->setCurrentIndex(1);
        // Qt does not emit activated when the index is set from code, as it does for a choice made
        // by the user, so the signal is raised by hand.
        Q_EMIT Control<QComboBox>(dialog, Dlg::IDC_COMBO)->activated(1);
        Control<QAbstractButton>(dialog, Dlg::IDC_APPLY)->click();
        EXPECT_EQ(Held("VERT-CH1-20MHZ"), 1);
        // The second Apply changes no value, yet it has to queue the block again, which makes two
        // commands in total.
        Control<QAbstractButton>(dialog, Dlg::IDC_APPLY)->click();
        stillOpen = dialog->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Queued(), 2u); // Cancel afterwards sends nothing more
}

TEST_F(CPropertyDlgTest, VoltsPerDivRowStepsWithTheSpin) {
    const std::vector<std::string>& names = g_UISysTable.GetUISysData("VBASE")->names;
    ASSERT_GE(names.size(), 4u);
    Model().m_Channel[0].SetDisp(1);
    g_wfmParam.nProbeFactor[0] = 1;
    g_wfmParam.nVoltIndex[0] = 1;
    // The text starts at the third name. With at least four names there is an entry on either
    // side, so a step can move in either direction.
    g_wfmParam.strVoltDiv[0] = CString(names[2]);
    std::string before;
    std::string after;
    Edit(19, 1, [&](QWidget* dialog) {
        auto* edit = Control<QLineEdit>(dialog, Dlg::IDC_EDIT);
        EXPECT_TRUE(Control<QWidget>(dialog, Dlg::IDC_SPIN)->isVisible());
        EXPECT_TRUE(Control<QAbstractButton>(dialog, Dlg::IDC_COARSE)->isVisible());
        Control<QAbstractButton>(dialog, Dlg::IDC_COARSE)->click();
        before = Utf8(edit->text());
        // The arrows of the spin are tool buttons with names of their own, so this one is found by
        // name and not by a control id.
        dialog->findChild<QToolButton*>(QString::fromLatin1(Dlg::kSpinDown))->click();
        after = Utf8(edit->text());
        // One press of the down arrow counts as an offset of plus one, not minus one.
        EXPECT_EQ(m_tree->m_PropertyDlg.m_nSpinOffset, 1);
    });
    EXPECT_EQ(before, names[2]);
    EXPECT_NE(after, before);
    // Stepping changes the text and the offset in the dialog but sends nothing, and Edit closes
    // the dialog with Cancel.
    EXPECT_EQ(Queued(), 0u);
}

// The box keeps its height above the buttons; its list opens at the box, ten rows tall
// (all of a shorter list), whichever entry is chosen.
TEST_F(CPropertyDlgTest, ListBoxKeepsItsHeightAndItsListOpensAtTheBoxWithTenRows) {
    const int timeBases = g_UISysTable.GetUISysData("TB")->count;
    ASSERT_GT(timeBases, 20);
    struct Case {
        const char* name;
        int index;
        int sub;
        int count;
    };
    const Case cases[] = {
        {"time/div, a long list chosen far down", 31, 0, timeBases},
        {"coupling, a short list", 17, 2, g_UISysTable.GetUISysData("VCOUP")->count},
    };
    // The chosen entry lies well past the first ten rows: with 21 time bases it would be at
    // position 13. A list placed so that the chosen entry covers the box would then open away from
    // it.
    Model().m_Timebase.SetTb(Glob("TB", timeBases - 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool opened = Edit(c.index, c.sub, [&](QWidget* dialog) {
            auto* combo = Control<QComboBox>(dialog, Dlg::IDC_COMBO);
            ASSERT_EQ(combo->count(), c.count);
            EXPECT_EQ(combo->height(), combo->sizeHint().height());
            // The cast gives all three ids the type int, which the braced list needs in order to
            // have one element type.
            for (const int id : {IDOK, IDCANCEL, static_cast<int>(Dlg::IDC_APPLY)}) {
                SCOPED_TRACE(id);
                EXPECT_FALSE(
                    combo->geometry().intersects(Control<QAbstractButton>(dialog, id)->geometry()));
            }
            combo->showPopup();
            QAbstractItemView* view = combo->view();
            // The view sits inside a popup container, and it is the container that is placed on
            // the screen, so its frame is the one to measure.
            QWidget* list = view->parentWidget();
            ASSERT_TRUE(list->isVisible());
            // The short coupling list has to show all its entries and the long one ten rows.
            const int rows = std::min(10, c.count);
            EXPECT_GE(view->viewport()->height(), rows * view->sizeHintForRow(0));
            // At the box: just below it, or just above it where the screen has no room.
            const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
            const QRect shown(list->mapToGlobal(QPoint(0, 0)), list->size());
            // QRect's bottom is the last row inside the rectangle. A box from 100 with height 20
            // ends at 119 and a list directly below starts at 120, a difference of 1, so two
            // pixels of tolerance allow for touching edges and a thin frame.
            const bool below = std::abs(shown.top() - box.bottom()) <= 2;
            const bool above = std::abs(shown.bottom() - box.top()) <= 2;
            EXPECT_TRUE(below || above) << "box " << box.top() << ".." << box.bottom() << ", list "
                                        << shown.top() << ".." << shown.bottom();
            combo->hidePopup();
        });
        EXPECT_TRUE(opened);
    }
}

// Types letters into the volts/div row and presses OK or Apply. Either button must give one
// message in the present language and leave both the block and the queue as they were.
TEST_F(CPropertyDlgTest, LettersWhereANumberIsExpectedAreRefusedWithAMessage) {
    const std::vector<std::string>& names = g_UISysTable.GetUISysData("VBASE")->names;
    ASSERT_FALSE(names.empty());
    Model().m_Channel[0].SetDisp(1);
    g_wfmParam.nProbeFactor[0] = 1;
    g_wfmParam.strVoltDiv[0] = CString(names[0]);
    // The whole block is kept, so a stray write to any setting would be noticed, not just one to
    // volts/div.
    const std::vector<unsigned char> before = m_block;
    struct Case {
        int language;
        int button;
        const char* message;
    };
    const Case cases[] = {
        {0, IDOK, "The value typed is not a number this setting takes: nothing was written."},
        {1, IDOK, "输入的值不是此参数可取的数值，未写入任何设置。"},
        {0, Dlg::IDC_APPLY,
         "The value typed is not a number this setting takes: nothing was written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        g_nLanguage = c.language;
        // Messages of the previous case are dropped, so that the count of one below belongs to
        // this case alone.
        m_dialogs.Clear();
        Edit(19, 1, [&](QWidget* dialog) {
            Control<QLineEdit>(dialog, Dlg::IDC_EDIT)->setText("abc");
            Control<QAbstractButton>(dialog, c.button)->click();
        });
        ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
        EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, c.message);
        EXPECT_EQ(m_block, before);
        EXPECT_EQ(Queued(), 0u);
    }
}

// With trigger type entry 5 selected, row 3 is refused before a dialog is created. Edit therefore
// returns false, its drive function has nothing to do, and the refusal appears as a message box.
TEST_F(CPropertyDlgTest, RefusalIsShownWithoutTheDialog) {
    Model().m_Trigger.SetType(Glob("TGTYPE", 5));
    EXPECT_FALSE(Edit(3, 0, [](QWidget*) {}));
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, "Control is inactive in this Trig type");
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(CPropertyDlgTest, VirtualPanelItemOpensThePanelOnlyWhenThereIsOne) {
    // Unlike the other tests this one runs with the link flags down. Without an opener the panel
    // item must have no effect on the queue.
    g_bTransfering = 0;
    g_bRunThreadR = 0;
    m_tree->SetVirtualPanelOpener({});
    m_tree->EditParameter(71, "Panel", 0);
    EXPECT_EQ(Queued(), 0u);

    int suspendedWhileOpen = 0;
    std::size_t queuedWhileOpen = 0;
    // The opener runs inside EditParameter, so it can sample the state that holds while the panel
    // is open: polling suspended and one command queued. After the return the suspension must be
    // lifted again.
    m_tree->SetVirtualPanelOpener([&] {
        suspendedWhileOpen = m_link.m_bPollSuspend;
        queuedWhileOpen = Queued();
    });
    m_tree->EditParameter(71, "Panel", 0);
    EXPECT_EQ(suspendedWhileOpen, 1);
    EXPECT_EQ(queuedWhileOpen, 1u); // the unlock
    EXPECT_EQ(m_link.m_bPollSuspend, 0);
}

} // namespace
