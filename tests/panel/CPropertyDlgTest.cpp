// Headless tests of the property dialog, driven through the parameter tree as the user
// does it: the dialog's lists and texts, OK, Apply, Refresh, the volts/div spin, the
// refusals and the virtual panel item.
#include "panel/CPropertyDlg.h"

#include "app/control/ITimerHost.h"
#include "app/resources/CResourceLibrary.h"
#include "libs/carrowel/CCarrowel.h"
#include "libs/carrowel/CVKTable_Carrowel.h"
#include "libs/halvenor/CUI_Sys_table.h"
#include "link/IFrameSender.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeView.h"
#include "platform/CWindowService.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/panel/EditorTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/SimParameterLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Dlg = CPropertyDlg;
constexpr int kModel402 = 8;

class CNullTimerHost : public ITimerHost {
public:
    unsigned int StartTimer(unsigned int id, int) override { return id; }
    void KillTimer(unsigned int) override {}
    void ShowLinkState(LinkLamp) override {}
};

template <typename Widget> Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

class CPropertyDlgTest : public testing::Test {
protected:
    void SetUp() override {
        CWindowService::Install(&m_service);
        g_wfmParam = tagWaveformParam{};
        g_nLanguage = 0;
        g_bSend = 0; // the queue keeps what the tests count
        g_bTransfering = 1;
        g_bRunThreadR = 1;
        ASSERT_TRUE(ConfigureModel(m_layout));
        m_block.assign(static_cast<std::size_t>(m_layout.BlockBytes()), 0);
        g_pSysParamBuffer = reinterpret_cast<char*>(m_block.data());
        g_SysParamLen = static_cast<int>(m_block.size());
        m_tree = std::make_unique<CPartTreeView>(m_link, m_resources);
    }
    void TearDown() override {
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
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dynamic_cast<CPropertyDlg*>(dialog) != nullptr) {
                opened = true;
                drive(dialog);
                if (dialog->isVisible()) {
                    Control<QAbstractButton>(dialog, IDCANCEL)->click();
                }
            }
        });
        m_tree->EditParameter(index, "Tree.Item", sub);
        return opened;
    }
    std::int64_t Held(const char* key) const { return m_layout.Read(m_block, key).value_or(-1); }
    std::size_t Queued() const { return m_tree->m_ParamControl.m_Sender.QueueLength(); }
    CParamControl& Model() { return m_tree->m_ParamControl; }

    CQtWindowService m_service;
    CRecordingDialogService m_dialogs;
    CResourceLibrary m_resources;
    CNullTimerHost m_host;
    CLinkControl m_link{m_host};
    SimParameterLayout m_layout{kModel402};
    std::vector<unsigned char> m_block;
    char* const m_savedBlock = g_pSysParamBuffer;
    const int m_savedLength = g_SysParamLen;
    std::unique_ptr<CPartTreeView> m_tree;
};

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

// Keeps the code byte (the fourth byte) of every frame the command channel sends.
class CCodeRecorder : public IFrameSender {
public:
    BOOL Send(const unsigned char* frame, int length) override {
        std::lock_guard lock(m_mutex);
        if (length > 3) {
            m_codes.push_back(frame[3]);
        }
        return TRUE;
    }
    std::vector<int> Codes() const {
        std::lock_guard lock(m_mutex);
        return m_codes;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_codes;
};

TEST_F(CPropertyDlgTest, TheBlockGoesOutBeforeCommandsQueuedEarlier) {
    CCodeRecorder recorder;
    CDisplaySetup& sender = Model().m_Sender;
    sender.AttachSender(&recorder);
    sender.SendCommand(CMD_READ_SYSPARAM, -1, Null_Menu, -1, -1, -1, 0, 1, nullptr, 0, 0, 0, 0, -1);
    Edit(17, 2, [](QWidget* dialog) {
        Control<QComboBox>(dialog, Dlg::IDC_COMBO)->setCurrentIndex(1);
        Control<QAbstractButton>(dialog, IDOK)->click();
    });
    ASSERT_EQ(Queued(), 2u);
    g_bSend = 1;
    EXPECT_TRUE(WaitFor([&] { return !recorder.Codes().empty(); }, 2s));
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
        EXPECT_EQ(result, c.selected < 0 ? IDCANCEL : IDOK);
    }
}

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
        Q_EMIT Control<QComboBox>(dialog, Dlg::IDC_COMBO)->activated(1);
        Control<QAbstractButton>(dialog, Dlg::IDC_APPLY)->click();
        EXPECT_EQ(Held("VERT-CH1-20MHZ"), 1);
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
    g_wfmParam.strVoltDiv[0] = CString(names[2]);
    std::string before;
    std::string after;
    Edit(19, 1, [&](QWidget* dialog) {
        auto* edit = Control<QLineEdit>(dialog, Dlg::IDC_EDIT);
        EXPECT_TRUE(Control<QWidget>(dialog, Dlg::IDC_SPIN)->isVisible());
        EXPECT_TRUE(Control<QAbstractButton>(dialog, Dlg::IDC_COARSE)->isVisible());
        Control<QAbstractButton>(dialog, Dlg::IDC_COARSE)->click();
        before = Utf8(edit->text());
        dialog->findChild<QToolButton*>(QString::fromLatin1(Dlg::kSpinDown))->click();
        after = Utf8(edit->text());
        EXPECT_EQ(m_tree->m_PropertyDlg.m_nSpinOffset, 1);
    });
    EXPECT_EQ(before, names[2]);
    EXPECT_NE(after, before);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(CPropertyDlgTest, RefusalIsShownWithoutTheDialog) {
    Model().m_Trigger.SetType(Glob("TGTYPE", 5));
    EXPECT_FALSE(Edit(3, 0, [](QWidget*) {}));
    ASSERT_EQ(m_dialogs.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].text, "Control is inactive in this Trig type");
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(CPropertyDlgTest, VirtualPanelItemOpensThePanelOnlyWhenThereIsOne) {
    g_bTransfering = 0;
    g_bRunThreadR = 0;
    m_tree->SetVirtualPanelOpener({});
    m_tree->EditParameter(71, "Panel", 0);
    EXPECT_EQ(Queued(), 0u);

    int suspendedWhileOpen = 0;
    std::size_t queuedWhileOpen = 0;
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
