// The Options dialog run from the main frame: it shows the settings in use, refuses a
// port outside 1-65535, tells at once of an address field above 255, applies the choices
// and writes the three keys of Param.ini; Cancel changes nothing. The dialog is driven
// programmatically while it runs modally.
#include "app/COptionsDlg.h"
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "app/IniProfile.h"
#include "framework/resources/ResourceIds.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/RecordingDialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ResourceIds;

// Controls are found by object name, which is the resource id in decimal digits; the result is
// null when the dialog has no child of that name and of type Widget.
template <typename Widget> Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

std::string IniValue(const char* section, const char* key) {
    CString value;
    ReadIniString(section, key, value, kParamIniName);
    return value.str();
}

class COptionsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before InitInstance, so that the program starts from these values. 3000 is not
        // one of the dialog's periods, so the interval list opens with no entry chosen.
        m_ini.Write("[Time]\nInterval=3000\n[Startup]\nhardwareCheck=0\n[Language]\nLanguage=0\n");
        ASSERT_TRUE(m_app.InitInstance());
        // Set after the start, so the dialog opens on USB and port 9966 whatever the start put
        // into these globals.
        g_nConnectType = 0;
        g_nLANIP = 0; // no address until a test types 127.0.0.1; never used to connect here
        g_nPort = 9966;
    }

    // Runs Options; drive works on the open dialog (it must close it).
    void RunOptions(const std::function<void(QWidget*)>& drive) {
        bool driven = false;
        // The timer is queued first because OnOptions returns only when the dialog has closed; the
        // dialog's own event loop then fires it. The locals captured by reference are still alive
        // for the same reason.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(qobject_cast<COptionsDlg*>(dialog), nullptr);
            drive(dialog);
            driven = true;
        });
        m_app.MainFrame()->OnOptions();
        EXPECT_TRUE(driven);
    }

    // Members are destroyed in reverse order: the application goes first, then the dialog service
    // it was given and the settings file, and the saved globals last.
    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
};

TEST(COptionsDlgIntervals, ListEntriesAndTheirPeriods) {
    const int periods[] = {1000, 2000, 5000, 10000, 20000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(COptionsDlg::IntervalIndex(periods[i]), i);
    }
    // -1 stands for a period the list does not offer; a QComboBox takes it as no selection.
    for (const int other : {0, 3000, -1000}) {
        EXPECT_EQ(COptionsDlg::IntervalIndex(other), -1);
    }
}

TEST_F(COptionsDlgTest, ShowsTheSettingsAndWritesTheChoices) {
    RunOptions([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_INTERVAL)->currentIndex(), -1);
        EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_HARDWARE_CHECK)->isChecked());
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_LANGUAGE)->currentIndex(), 0);
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_CONNECT_USB)->isChecked());
        EXPECT_FALSE(Control<QWidget>(dialog, IDC_LAN_IP)->isEnabled());
        EXPECT_FALSE(Control<QLineEdit>(dialog, IDC_LAN_PORT)->isEnabled());
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_LAN_PORT)->text(), QStringLiteral("9966"));

        Control<QRadioButton>(dialog, IDC_CONNECT_LAN)->click();
        EXPECT_TRUE(Control<QWidget>(dialog, IDC_LAN_IP)->isEnabled());
        EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_LAN_PORT)->isEnabled());
        // The address control holds four line edits named field0 to field3, the highest byte
        // first, so these texts give 0x7F000001.
        const char* fields[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i) {
            dialog->findChild<QLineEdit*>(QStringLiteral("field%1").arg(i))->setText(fields[i]);
        }
        Control<QCheckBox>(dialog, IDC_HARDWARE_CHECK)->setChecked(true);
        Control<QComboBox>(dialog, IDC_LANGUAGE)->setCurrentIndex(1);

        // 0 and 65536 lie just outside the range and the empty text is no number. Each OK must
        // keep the dialog open and add one message, hence the three texts counted below.
        for (const char* port : {"0", "65536", ""}) {
            SCOPED_TRACE(port);
            Control<QLineEdit>(dialog, IDC_LAN_PORT)->setText(port);
            Control<QPushButton>(dialog, ResourceIds::IDOK)->click();
            EXPECT_TRUE(dialog->isVisible());
        }
        EXPECT_EQ(m_dialogs.Texts().size(), 3u);
        // Dropped so that the comparison after the run sees only the text shown for the accepted
        // OK.
        m_dialogs.Clear();
        Control<QLineEdit>(dialog, IDC_LAN_PORT)->setText("9970");
        Control<QPushButton>(dialog, ResourceIds::IDOK)->click();
    });

    EXPECT_EQ(g_nConnectType, 1);
    EXPECT_EQ(g_nLANIP, 0x7F000001u);
    EXPECT_EQ(g_nPort, 9970);
    // The language chosen goes to Param.ini only: the running program keeps 0 and words its
    // message in language 0, while the file already holds 1.
    EXPECT_EQ(g_nLanguage, 0u);
    EXPECT_EQ(m_app.MainFrame()->m_bHardwareCheck, 1);
    // The interval list was left at -1, so the poll and the file keep 3000 instead of taking a
    // listed period.
    EXPECT_EQ(m_app.MainFrame()->LinkControl().GetPollInterval(), 3000);
    EXPECT_EQ(m_dialogs.Texts(), std::vector<CString>{szLanguageActive[0]});
    EXPECT_EQ(IniValue("Time", "Interval"), "3000");
    EXPECT_EQ(IniValue("Startup", "hardwareCheck"), "1");
    EXPECT_EQ(IniValue("Language", "Language"), "1");
}

// Each address field typed as the user does, key by key: a number above 255 gets the
// range message as it is typed, once, and the field shows 255 before OK; a blank field
// counts 0. OK takes the address the fields show.
TEST_F(COptionsDlgTest, AnAddressFieldAbove255IsToldAtOnceAndSetTo255) {
    const char* const english = "Please enter an integer between 0 and 255.";
    const char* const chinese = "请输入 0 到 255 之间的整数。";
    // 999 passes 255 at its third key, as 256 does, so both give one message and 255; value is the
    // byte expected in the address.
    const struct {
        const char* typed;
        const char* message; // null: none
        const char* shown;
        unsigned int value;
    } cases[] = {
        {"999", english, "255", 255}, {"256", english, "255", 255}, {"255", nullptr, "255", 255},
        {"0", nullptr, "0", 0},       {"", nullptr, "", 0},
    };
    constexpr unsigned int kAddress = 0x7F000001; // 127.0.0.1
    for (const unsigned int language : {0u, 1u}) {
        g_nLanguage = language;
        for (const auto& c : cases) {
            for (int field = 0; field < 4; ++field) {
                SCOPED_TRACE(std::string("\"") + c.typed + "\" in field " + std::to_string(field) +
                             " language " + std::to_string(language));
                // Set again for each pass, because OK in the pass before may have stored another
                // address.
                g_nConnectType = 1;
                g_nLANIP = kAddress;
                m_dialogs.Clear();
                RunOptions([&](QWidget* dialog) {
                    auto* edit =
                        dialog->findChild<QLineEdit*>(QStringLiteral("field%1").arg(field));
                    ASSERT_NE(edit, nullptr);
                    edit->setFocus();
                    edit->selectAll();
                    // Backspace clears the selected text and the rest goes in as key events, which
                    // setText would not send; an empty typed leaves the field blank.
                    QTest::keyClick(edit, Qt::Key_Backspace);
                    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
                    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
                    const std::vector<CString> expected =
                        c.message == nullptr
                            ? std::vector<CString>{}
                            : std::vector<CString>{language == 0 ? english : chinese};
                    EXPECT_EQ(m_dialogs.Texts(), expected);
                    Control<QPushButton>(dialog, ResourceIds::IDOK)->click();
                    EXPECT_FALSE(dialog->isVisible());
                });
                // Field 0 is the top byte, shift 24, and field 3 the lowest, shift 0. With 255 in
                // field 1 the expected address is 0x7FFF0001.
                const int shift = 24 - 8 * field;
                EXPECT_EQ(g_nLANIP, (kAddress & ~(0xFFu << shift)) | (c.value << shift));
                // Counted again after OK, which must not repeat the message.
                EXPECT_EQ(m_dialogs.Texts().size(), c.message == nullptr ? 0u : 1u);
            }
        }
    }
}

TEST_F(COptionsDlgTest, NewIntervalRestartsARunningDataPoll) {
    CMainFrame& frame = *m_app.MainFrame();
    // The poll must run before the dialog opens, so that OK has a running timer to restart.
    frame.LinkControl().StartLiveView();
    RunOptions([&](QWidget* dialog) {
        // Index 3 is 10000 ms in the list of periods.
        Control<QComboBox>(dialog, IDC_INTERVAL)->setCurrentIndex(3);
        Control<QPushButton>(dialog, ResourceIds::IDOK)->click();
    });
    const auto* timer = frame.findChild<QTimer*>(QStringLiteral("timer2"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_EQ(IniValue("Time", "Interval"), "10000");
    // The language was not changed, so the message about it does not come up.
    EXPECT_TRUE(m_dialogs.Texts().empty());
    frame.LinkControl().StopLiveView();
}

TEST_F(COptionsDlgTest, CancelAppliesAndWritesNothing) {
    RunOptions([&](QWidget* dialog) {
        Control<QRadioButton>(dialog, IDC_CONNECT_LAN)->click();
        // Index 0 would mean 1000 ms and, in the list below, index 1 language 1; the checks after
        // the run still find 3000 and 0.
        Control<QComboBox>(dialog, IDC_INTERVAL)->setCurrentIndex(0);
        Control<QComboBox>(dialog, IDC_LANGUAGE)->setCurrentIndex(1);
        Control<QPushButton>(dialog, ResourceIds::IDCANCEL)->click();
    });
    EXPECT_EQ(g_nConnectType, 0);
    EXPECT_EQ(m_app.MainFrame()->LinkControl().GetPollInterval(), 3000);
    EXPECT_EQ(IniValue("Time", "Interval"), "3000");
    EXPECT_EQ(IniValue("Language", "Language"), "0");
    EXPECT_TRUE(m_dialogs.Texts().empty());
}

} // namespace
