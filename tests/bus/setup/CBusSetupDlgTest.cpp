/*
 * Drives the bus setup panel as a user would, by keys, list choices and tabs, and compares what it
 * shows and what it sends. Three capture windows stand for the bus, input and analyse views and
 * write to one log, so the order of messages across them is checked too. User changes must send;
 * loading a record, switching tabs or receiving a dragged cursor's time must not. The record tests
 * pass a CBusFileRecord into the panel with FromRecord and out again with ToRecord. Tests that
 * need preparatory steps clear the log afterwards, so that only the step of interest is compared.
 */
#include "bus/setup/CBusSetupDlg.h"

#include "bus/BusMessages.h"
#include "bus/setup/CAddressTypeDlg.h"
#include "bus/setup/CAreaSetDlg.h"
#include "bus/setup/CBusDecodeTypeDlg.h"
#include "bus/setup/CStartConditionPage.h"
#include "bus/setup/CStopTimePage.h"
#include "framework/resources/CResourceLibrary.h"
#include "platform/CArchive.h"
#include "platform/qt/CWindowRegistry.h"
#include "shared/SharedState.h"
#include "tests/bus/setup/CaptureWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the user does: types into an edit, picks a list item, clicks a button.
void Type(QLineEdit* edit, const char* text) {
    // Each character arrives as a key press of its own, so the panel's handlers run after every
    // one. The text goes in at the cursor and does not replace what is there; callers clear the
    // edit first when they want a new value.
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// The activated signal is emitted by hand, because Qt sends it for a user's choice and not for
// setCurrentIndex. A missing text fails the test but returns only from this helper.
void Choose(QComboBox* list, const char* text) {
    const int index = list->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    list->setCurrentIndex(index);
    emit list->activated(index);
}

std::string Shown(const QLineEdit* edit) {
    return edit->text().toStdString();
}

std::string Shown(const QComboBox* list) {
    return list->currentText().toStdString();
}

std::vector<std::string> Items(const QComboBox* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) {
        items.push_back(list->itemText(i).toStdString());
    }
    return items;
}

// Holds a panel wired to the three capture windows. The order of the members matters: the windows
// keep writing to log, so it is declared first, and resources must exist before the panel that
// takes its texts from it.
class CBusSetupDlgTest : public testing::Test {
protected:
    CBusSetupDlgTest() {
        dlg.SetTargets(busView.GetSafeHwnd(), inputView.GetSafeHwnd(), analyseView.GetSafeHwnd());
    }

    // The message for one changed setting: wParam holds the number of the setting and the text its
    // new value, for example 3 and "4.7us" for the high pulse width.
    CapturedMessage Param(unsigned int code, const char* text) const {
        return {analyseView.GetSafeHwnd(), WM_BUS_SETPARAM, code, text};
    }
    CapturedMessage ToBus(unsigned int message, std::uintptr_t wParam, const char* text) const {
        return {busView.GetSafeHwnd(), message, wParam, text};
    }
    // Messages to the input view carry their time only as text, so wParam is zero here, while the
    // bus view also gets a number.
    CapturedMessage ToInput(unsigned int message, const char* text) const {
        return {inputView.GetSafeHwnd(), message, 0, text};
    }

    std::vector<CapturedMessage> log;
    CCaptureWindow busView{log};
    CCaptureWindow inputView{log};
    CCaptureWindow analyseView{log};
    CResourceLibrary resources; // the program's own table: Chinese texts
    CBusSetupDlg dlg{resources, nullptr};
};

TEST_F(CBusSetupDlgTest, StartsWithTheI2CDefaultsAndTheAreaPageAndSendsNothing) {
    EXPECT_EQ(Shown(dlg.m_cbBusName), "I2C");
    EXPECT_EQ(Shown(dlg.m_cbBits), "8");
    EXPECT_EQ(Shown(dlg.m_cbAddrBits), "7");
    EXPECT_TRUE(dlg.m_cbAddrBits->isEnabled());
    EXPECT_EQ(Shown(dlg.m_edHighPulse), "4.7"); // the widths the I2C decoder starts with
    EXPECT_EQ(Shown(dlg.m_edLowPulse), "4.0");
    EXPECT_EQ(Shown(dlg.m_cbHighUnit), "us");
    EXPECT_EQ(Shown(dlg.m_cbLowUnit), "us");
    EXPECT_EQ(Shown(dlg.m_edStartTime), "0.0");
    EXPECT_EQ(Shown(dlg.m_cbStartUnit), "ns");
    EXPECT_EQ(Shown(dlg.m_edStopTime), "0.0");
    EXPECT_EQ(Shown(dlg.m_cbStopUnit), "ns");
    EXPECT_EQ(Items(dlg.m_cbCH1), (std::vector<std::string>{"SDA", "SCL"}));
    EXPECT_EQ(Shown(dlg.m_cbCH1), "SDA");
    EXPECT_EQ(Shown(dlg.m_cbCH2), "SCL");
    EXPECT_EQ(dlg.m_edHighPulse->maxLength(), 8);
    EXPECT_EQ(dlg.m_edStartTime->maxLength(), 32);
    // The tab texts are English although the resource table is Chinese: they follow g_nLanguage,
    // whereas the labels follow the resources.
    EXPECT_EQ(dlg.m_pTabBar->tabText(0).toStdString(), "area of Valve Setup");
    EXPECT_EQ(dlg.m_pTabBar->tabText(4).toStdString(), "Decode Setup");

    // isHidden reports a widget's own state whatever its parent's, so the panel need not be on
    // screen.
    EXPECT_FALSE(dlg.AreaPage().isHidden());
    // The element type is spelled out because the pages are of different classes and their
    // addresses have no common type to deduce.
    for (QWidget* page : std::initializer_list<QWidget*>{&dlg.StartPage(), &dlg.StopPage(),
                                                         &dlg.DecodePage(), &dlg.AddressPage()}) {
        EXPECT_TRUE(page->isHidden());
    }
    // The start page's build time is the text that a change back to I2C sends as setting 7.
    EXPECT_EQ(Shown(dlg.StartPage().m_edBuildTime), "4.7us");
    EXPECT_EQ(Shown(dlg.StartPage().m_edKeepTime), "4.0us");
    EXPECT_FALSE(dlg.StartPage().m_edKeepTime->isHidden());
    EXPECT_TRUE(dlg.StartPage().m_cbCPOL->isHidden());
    EXPECT_EQ(Shown(dlg.StopPage().m_edStopTime), "4.0us");
    EXPECT_TRUE(dlg.StopPage().m_edStopTime->isEnabled());
    EXPECT_EQ(Shown(dlg.DecodePage().m_cbRadix), "hex");
    EXPECT_EQ(Shown(dlg.AddressPage().m_cbAddrType), "Simple Address");
    EXPECT_TRUE(dlg.AreaPage().m_rbDefault->isChecked());
    EXPECT_FALSE(dlg.AreaPage().m_edPositive->isEnabled());
    EXPECT_EQ(Shown(dlg.AreaPage().m_edNegative), "0v");
    // Neither building the panel nor setting its targets may send: a new window must not change
    // its views just by opening.
    EXPECT_TRUE(log.empty());
}

TEST_F(CBusSetupDlgTest, TabsShowTheirPagesOnly) {
    struct Case {
        int tab;
        QWidget* page;
    };
    // The area tab is tried last because it is current from the start; choosing it first would
    // change nothing and so test nothing.
    for (const Case& c :
         {Case{1, &dlg.AddressPage()}, Case{2, &dlg.StartPage()}, Case{3, &dlg.StopPage()},
          Case{4, &dlg.DecodePage()}, Case{0, &dlg.AreaPage()}}) {
        dlg.m_pTabBar->setCurrentIndex(c.tab);
        const std::vector<QWidget*> pages = {&dlg.AreaPage(), &dlg.AddressPage(), &dlg.StartPage(),
                                             &dlg.StopPage(), &dlg.DecodePage()};
        for (QWidget* page : pages) {
            // Works both ways: the chosen page must be shown and the other four hidden.
            EXPECT_EQ(page->isHidden(), page != c.page) << c.tab;
        }
    }
    EXPECT_TRUE(log.empty());
}

// The user's changes and what each sends, in order, to the three windows.
TEST_F(CBusSetupDlgTest, UserChangesSendTheirSettings) {
    // One row of the table: act works on the panel, sent is the full log expected from it, and
    // check looks at the panel afterwards. The lambdas' parameter has the name of the fixture's
    // dlg and hides it, so each row acts on the panel it is given, while log is still the
    // fixture's.
    struct Case {
        const char* name;
        std::function<void(CBusSetupDlg&)> act;
        std::vector<CapturedMessage> sent;
        std::function<void(CBusSetupDlg&)> check;
    };
    const std::vector<Case> cases = {
        {"a letter typed into the high pulse width is removed",
         [&](CBusSetupDlg& dlg) {
             // Emptying the edit sends nothing, as the expected list begins with the first digit
             // typed.
             dlg.m_edHighPulse->clear();
             Type(dlg.m_edHighPulse, "4.7a");
         },
         // Every keystroke sends; "4.7a" loses its letter and sends 4.7us again.
         {Param(3, "4us"), Param(3, "4.us"), Param(3, "4.7us"), Param(3, "4.7us")},
         [&](CBusSetupDlg& dlg) { EXPECT_EQ(Shown(dlg.m_edHighPulse), "4.7"); }},
        {"a start time beyond ten divisions moves cursor and ruler to the record's end",
         [&](CBusSetupDlg& dlg) {
             // Ten divisions of 200 ns make a record of 2000 ns. The typed 5us is 5000 ns, so the
             // cursor and the ruler get 2000, while the analyse view gets the text as typed.
             dlg.SetTimePerDivision(200);
             Choose(dlg.m_cbStartUnit, "us");
             // Drops what the choice of unit has sent for the old time.
             log.clear();
             dlg.m_edStartTime->clear();
             Type(dlg.m_edStartTime, "5");
         },
         {ToInput(WM_BUS_SETCURSOR1, "2000.000"), Param(12, "5us"),
          ToBus(WM_BUS_SETRULERSTART, 2000, "2000.000")},
         [&](CBusSetupDlg& dlg) { EXPECT_DOUBLE_EQ(dlg.m_dStartValue, 2000); }},
        {"a stop time inside the record goes as typed",
         [&](CBusSetupDlg& dlg) {
             dlg.SetTimePerDivision(200);
             dlg.m_edStopTime->clear();
             // Both keystrokes are valid times, so each sends its own three messages: first 1 ns
             // and then 15 ns, to the input, analyse and bus views in that order. Both lie below
             // the limit of 2000 ns and pass unchanged.
             Type(dlg.m_edStopTime, "15");
         },
         {ToInput(WM_BUS_SETCURSOR2, "1.000"), Param(13, "1ns"),
          ToBus(WM_BUS_SETRULEREND, 1, "1.000"), ToInput(WM_BUS_SETCURSOR2, "15.000"),
          Param(13, "15ns"), ToBus(WM_BUS_SETRULEREND, 15, "15.000")},
         [&](CBusSetupDlg& dlg) { EXPECT_DOUBLE_EQ(dlg.m_dStopValue, 15); }},
        {"a unit chosen for the low pulse width",
         [&](CBusSetupDlg& dlg) { Choose(dlg.m_cbLowUnit, "ms"); },
         {Param(4, "4.0ms")},
         [&](CBusSetupDlg& dlg) { EXPECT_EQ(Shown(dlg.m_cbLowUnit), "ms"); }},
        {"bits and address bits",
         [&](CBusSetupDlg& dlg) {
             // The two lists send as settings 2 and 15, each with the bare number as its text.
             Choose(dlg.m_cbBits, "16");
             Choose(dlg.m_cbAddrBits, "10");
         },
         {Param(2, "16"), Param(15, "10")},
         [](CBusSetupDlg&) {}},
        {"a line role redraws the tags",
         [&](CBusSetupDlg& dlg) { Choose(dlg.m_cbCH1, "SCL"); },
         {ToBus(WM_BUS_REDRAWTAGS, 0, ""), Param(5, "SCL")},
         [&](CBusSetupDlg& dlg) { EXPECT_EQ(dlg.LineName(0), CString("SCL")); }},
        {"a keep time is sent once it ends in its unit",
         [&](CBusSetupDlg& dlg) {
             dlg.StartPage().m_edKeepTime->clear();
             Type(dlg.StartPage().m_edKeepTime, "4.7u");
             // Cleared just before the last letter, so the one message expected is the one that
             // the closing "s" sends.
             log.clear();
             Type(dlg.StartPage().m_edKeepTime, "s");
         },
         {Param(9, "4.7us")},
         [](CBusSetupDlg&) {}},
        {"build time and stop-condition time",
         [&](CBusSetupDlg& dlg) {
             // Nothing is cleared from the log here, so the two expected messages also show that
             // an emptied edit and a digit without a unit send nothing. "1S" counts as complete
             // with its capital letter and is passed on as typed.
             dlg.StartPage().m_edBuildTime->clear();
             dlg.StopPage().m_edStopTime->clear();
             Type(dlg.StartPage().m_edBuildTime, "1S");
             Type(dlg.StopPage().m_edStopTime, "2s");
         },
         {Param(7, "1S"), Param(8, "2s")},
         [](CBusSetupDlg&) {}},
        {"the radix list sends its name",
         [&](CBusSetupDlg& dlg) { Choose(dlg.DecodePage().m_cbRadix, "decimal"); },
         {Param(14, "decimal")},
         [&](CBusSetupDlg& dlg) { EXPECT_EQ(dlg.DecodePage().m_nRadix, 2); }},
        {"the 10-bit address type leaves only 7 address bits",
         [&](CBusSetupDlg& dlg) { Choose(dlg.AddressPage().m_cbAddrType, "10-Bit"); },
         {Param(16, "5"), Param(15, "7")},
         [&](CBusSetupDlg& dlg) {
             // The list itself is shortened, not just set to 7, so a width of 10 cannot be chosen
             // with this type.
             EXPECT_EQ(Items(dlg.m_cbAddrBits), std::vector<std::string>{"7"});
         }},
        {"HS mode keeps both address widths and selects 7",
         [&](CBusSetupDlg& dlg) {
             // Starts from 10, so that the return to 7 is a visible change and not merely the
             // default.
             Choose(dlg.m_cbAddrBits, "10");
             log.clear();
             Choose(dlg.AddressPage().m_cbAddrType, "HS mode");
         },
         {Param(16, "4"), Param(15, "7")},
         [&](CBusSetupDlg& dlg) {
             EXPECT_EQ(Items(dlg.m_cbAddrBits), (std::vector<std::string>{"7", "10"}));
             EXPECT_EQ(Shown(dlg.m_cbAddrBits), "7");
         }},
        {"a custom area sends its thresholds, the default area only its choice",
         [&](CBusSetupDlg& dlg) {
             // Three steps, three messages: the choice of the custom area, the threshold once
             // "-1.5V" has its unit, and the return to the default area. The keystrokes before the
             // unit send nothing.
             dlg.AreaPage().m_rbCustom->click();
             dlg.AreaPage().m_edNegative->clear();
             Type(dlg.AreaPage().m_edNegative, "-1.5V");
             dlg.AreaPage().m_rbDefault->click();
         },
         {Param(19, "1"), Param(18, "-1.5V"), Param(19, "0")},
         [&](CBusSetupDlg& dlg) {
             // Going back to the default area resets both edits to 0v; no message for that reset
             // is in the expected list.
             EXPECT_EQ(Shown(dlg.AreaPage().m_edPositive), "0v");
             EXPECT_EQ(Shown(dlg.AreaPage().m_edNegative), "0v");
             EXPECT_FALSE(dlg.AreaPage().m_edNegative->isEnabled());
         }},
        {"a change to SPI sends the whole SPI setting",
         [&](CBusSetupDlg& dlg) { Choose(dlg.m_cbBusName, "SPI"); },
         {ToBus(WM_BUS_REDRAWTAGS, 0, ""), Param(1, "SPI"), Param(10, "0"), Param(11, "1"),
          Param(5, "DATA"), Param(6, "CLK"), Param(3, "90ns"), Param(4, "90ns"), Param(7, "250ns")},
         [&](CBusSetupDlg& dlg) {
             // The line roles are replaced by those of SPI, and the controls with no use there are
             // switched off: address bits, stop time and address type. The start page swaps its
             // keep time for the CPOL and CPHA lists.
             EXPECT_EQ(Items(dlg.m_cbCH2), (std::vector<std::string>{"DATA", "CLK"}));
             EXPECT_FALSE(dlg.m_cbAddrBits->isEnabled());
             EXPECT_FALSE(dlg.StopPage().m_edStopTime->isEnabled());
             EXPECT_FALSE(dlg.AddressPage().m_cbAddrType->isEnabled());
             EXPECT_TRUE(dlg.StartPage().m_edKeepTime->isHidden());
             EXPECT_FALSE(dlg.StartPage().m_cbCPOL->isHidden());
             EXPECT_EQ(Shown(dlg.StartPage().m_cbCPOL), "0");
             EXPECT_EQ(Shown(dlg.StartPage().m_cbCPHA), "1");
             EXPECT_FALSE(dlg.AreaPage().isHidden());
         }},
        {"back to I2C shows and sends 4.7 and 4.0 us",
         [&](CBusSetupDlg& dlg) {
             // Brings the stop page to the front first, so the checks below can show that a change
             // of bus returns to the area page.
             dlg.m_pTabBar->setCurrentIndex(3);
             Choose(dlg.m_cbBusName, "SPI");
             // Leaves only the messages of the way back. These hold the roles, both widths and the
             // build time, but no CPOL or CPHA, which belong to SPI.
             log.clear();
             Choose(dlg.m_cbBusName, "I2C");
         },
         {ToBus(WM_BUS_REDRAWTAGS, 0, ""), Param(1, "I2C"), Param(5, "SDA"), Param(6, "SCL"),
          Param(3, "4.7us"), Param(4, "4.0us"), Param(7, "4.7us")},
         [&](CBusSetupDlg& dlg) {
             EXPECT_EQ(Shown(dlg.m_edHighPulse), "4.7");
             EXPECT_EQ(Shown(dlg.m_edLowPulse), "4.0");
             EXPECT_TRUE(dlg.m_cbAddrBits->isEnabled());
             EXPECT_FALSE(dlg.StartPage().m_edKeepTime->isHidden());
             EXPECT_TRUE(dlg.StopPage().isHidden());
             EXPECT_FALSE(dlg.AreaPage().isHidden());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each row, so no row depends on what an earlier one left behind. The log
        // is shared and therefore emptied before acting.
        CBusSetupDlg panel(resources, nullptr);
        panel.SetTargets(busView.GetSafeHwnd(), inputView.GetSafeHwnd(), analyseView.GetSafeHwnd());
        log.clear();
        c.act(panel);
        // The whole log is compared: an extra message, a missing one or another order fails the
        // row.
        EXPECT_EQ(log, c.sent);
        c.check(panel);
    }
}

} // namespace

namespace {

CString TimeText(const char* text) {
    return CString(text);
}

TEST_F(CBusSetupDlgTest, DraggedCursorsShowTheirTimesWithAUnitAndSendNothing) {
    const CString time = TimeText("1500.000");
    // The time travels as a pointer to a CString in lParam, so the text must live until Send
    // returns.
    ASSERT_TRUE(CWindowRegistry::Instance().Send(dlg.GetSafeHwnd(), WM_BUS_CURSOR1TIME, 0,
                                                 reinterpret_cast<std::intptr_t>(&time)));
    ASSERT_TRUE(CWindowRegistry::Instance().Send(dlg.GetSafeHwnd(), WM_BUS_CURSOR2TIME, 0,
                                                 reinterpret_cast<std::intptr_t>(&time)));
    // 1500 ns is shown in the largest unit that fits, as 1.5 us, with three decimals for the start
    // and two for the stop. The values behind the edits stay in nanoseconds.
    EXPECT_EQ(Shown(dlg.m_edStartTime), "1.500");
    EXPECT_EQ(Shown(dlg.m_cbStartUnit), "us");
    EXPECT_EQ(Shown(dlg.m_edStopTime), "1.50");
    EXPECT_EQ(Shown(dlg.m_cbStopUnit), "us");
    EXPECT_DOUBLE_EQ(dlg.m_dStartValue, 1500);
    EXPECT_DOUBLE_EQ(dlg.m_dStopValue, 1500);

    // 2.5 seconds in nanoseconds is more than a signed 32-bit integer can hold, so the conversion
    // must not pass through one.
    const CString seconds = TimeText("2500000000");
    CWindowRegistry::Instance().Send(dlg.GetSafeHwnd(), WM_BUS_CURSOR2TIME, 0,
                                     reinterpret_cast<std::intptr_t>(&seconds));
    EXPECT_EQ(Shown(dlg.m_edStopTime), "2.50");
    EXPECT_EQ(Shown(dlg.m_cbStopUnit), "s");
    // A zero lParam means there is no text to read; the panel keeps the time it showed.
    CWindowRegistry::Instance().Send(dlg.GetSafeHwnd(), WM_BUS_CURSOR1TIME, 0, 0); // no text
    EXPECT_EQ(Shown(dlg.m_edStartTime), "1.500");
    EXPECT_TRUE(log.empty());
}

TEST_F(CBusSetupDlgTest, ANewTimeBaseResendsTheTimesLimitedToTheRecord) {
    // The time is typed before the time base is set, so the refresh below is what applies the
    // limit of 10 * 200 = 2000 ns to the 5us.
    Choose(dlg.m_cbStartUnit, "us");
    dlg.m_edStartTime->clear();
    Type(dlg.m_edStartTime, "5");
    dlg.SetTimePerDivision(200);
    log.clear();

    // A refresh repeats only the cursor and ruler messages. The analyse view is not told, as the
    // typed settings have not changed.
    dlg.RefreshStartTime();
    dlg.RefreshStopTime();
    EXPECT_EQ(log, (std::vector<CapturedMessage>{ToInput(WM_BUS_SETCURSOR1, "2000.000"),
                                                 ToBus(WM_BUS_SETRULERSTART, 2000, "2000.000"),
                                                 ToInput(WM_BUS_SETCURSOR2, "0.000"),
                                                 ToBus(WM_BUS_SETRULEREND, 0, "0.000")}));
    EXPECT_EQ(Shown(dlg.m_edStartTime), "5"); // the text keeps what the user typed
}

TEST_F(CBusSetupDlgTest, AddressPageTellsThePanelItsNewType) {
    // A page on its own, with the capture window for the bus view in the panel's place, shows the
    // message that would otherwise stay inside the panel.
    CAddressTypeDlg page(resources, nullptr);
    page.SetAnalyseView(analyseView.GetSafeHwnd());
    page.SetSetupDlg(busView.GetSafeHwnd()); // stands in for the panel
    Choose(page.m_cbAddrType, "HS mode");
    // The analyse view gets the type as the text "4", the panel as the number 4 in wParam. The
    // panel needs it to adjust its address bits.
    EXPECT_EQ(log,
              (std::vector<CapturedMessage>{Param(16, "4"), ToBus(WM_BUS_ADDRTYPECHANGED, 4, "")}));
    EXPECT_EQ(page.m_strAddrType, CString("HS mode"));
}

TEST_F(CBusSetupDlgTest, ReturnIsDiscardedInsideThePanelOnly) {
    int insideReturns = 0;
    // returnPressed fires only if the key reaches the edit, so the counters tell whether Return
    // was taken away before that.
    QObject::connect(dlg.m_edStartTime, &QLineEdit::returnPressed, [&] { ++insideReturns; });
    QObject::connect(dlg.AreaPage().m_edPositive, &QLineEdit::returnPressed,
                     [&] { ++insideReturns; });
    // Has no link to the panel: the filter must leave Return alone in the rest of the program.
    QLineEdit outside;
    int outsideReturns = 0;
    QObject::connect(&outside, &QLineEdit::returnPressed, [&] { ++outsideReturns; });

    QTest::keyClick(dlg.m_edStartTime, Qt::Key_Return);
    QTest::keyClick(dlg.AreaPage().m_edPositive, Qt::Key_Enter);
    QTest::keyClick(&outside, Qt::Key_Return);
    EXPECT_EQ(insideReturns, 0);
    EXPECT_EQ(outsideReturns, 1);
    Type(dlg.m_edStartTime, "7"); // other keys still reach the panel
    // The key lands behind the "0.0" already there.
    EXPECT_EQ(Shown(dlg.m_edStartTime), "0.07");
}

TEST_F(CBusSetupDlgTest, ChineseTextsFollowTheLanguage) {
    const unsigned int language = g_nLanguage;
    g_nLanguage = 1;
    CBusSetupDlg chinese(resources, nullptr);
    // Restored straight after construction, so the other tests keep their language. The checks
    // below still see Chinese, as the texts were taken while the panel was built.
    g_nLanguage = language;
    EXPECT_EQ(chinese.m_pTabBar->tabText(0).toStdString(), "阀值区间设置");
    EXPECT_EQ(Shown(chinese.DecodePage().m_cbRadix), "十六进制");
    EXPECT_EQ(Shown(chinese.AddressPage().m_cbAddrType), "普通地址");
}

// The texts of the panel's and its pages' group boxes, labels and radio buttons, sorted.
std::vector<std::string> Captions(const QWidget& panel) {
    // findChildren searches the whole tree, so the captions of the five pages are included.
    // Sorting makes the result independent of the order in which the widgets were created, and
    // repeated texts stay in the list, so a missing or doubled caption shows up.
    std::vector<std::string> texts;
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        texts.push_back(label->text().toStdString());
    }
    for (const QGroupBox* box : panel.findChildren<QGroupBox*>()) {
        texts.push_back(box->title().toStdString());
    }
    for (const QRadioButton* button : panel.findChildren<QRadioButton*>()) {
        texts.push_back(button->text().toStdString());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Takes its argument by value and sorts that copy, so the constant lists of the test stay as
// written.
std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The panel's own labels and those of its pages come from the run's resources: the
// English texts as they always were, Chinese ones in their place in Chinese; the names
// CH1, CH2, CPOL and CPHA stay.
TEST_F(CBusSetupDlgTest, LabelsComeFromTheResourcesOfTheRunsLanguage) {
    const std::vector<std::string> english = {
        "user setup",  "Bus name:",  "Bits:",        "Address Bits:", "Hpulewidth:",
        "LpuleWidth:", "time setup", "start-time:",  "stop-time:",    "Channels setup",
        "CH1:",        "CH2:",       "Bulid time：", "Keep time：",   "CPOL：",
        "CPHA：",      "Stop time",  "decode type:", "AddressType:",  "default area",
        "custom area", "positive",   "negative"};
    const std::vector<std::string> chinese = {
        "用户设置",   "总线名:",    "位数:",      "地址位数:", "高电平宽度:",  "低电平宽度:",
        "时间设置",   "开始时间:",  "结束时间:",  "通道设置",  "CH1:",         "CH2:",
        "建立时间：", "保持时间：", "CPOL：",     "CPHA：",    "结束条件时间", "解码类型:",
        "地址类型:",  "默认区间",   "自定义区间", "正阈值",    "负阈值"};
    // Both lists name the same captions, so a text added to one language must be added to the
    // other.
    ASSERT_EQ(english.size(), chinese.size());

    EXPECT_EQ(Captions(dlg), Sorted(chinese)); // the program's own table is Chinese
    // Only the panel's own labels: a label on a page has coordinates relative to that page and
    // could not be compared with the bus list's x.
    for (const QLabel* label : dlg.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LT(label->geometry().right(), dlg.m_cbBusName->x()); // clear of its field
    }
    CResourceLibrary chineseLibrary;
    ASSERT_TRUE(chineseLibrary.Load(KALVENN_APP_DIR, 1));
    // g_nLanguage is not touched here, which shows that the labels depend on the library handed to
    // the panel and on nothing else.
    EXPECT_EQ(Captions(CBusSetupDlg(chineseLibrary, nullptr)), Sorted(chinese));
    CResourceLibrary englishLibrary;
    ASSERT_TRUE(englishLibrary.Load(KALVENN_APP_DIR, 0));
    EXPECT_EQ(Captions(CBusSetupDlg(englishLibrary, nullptr)), Sorted(english));
}

// The panel's parts of a record a window holds after the user chose SPI and more.
CBusFileRecord SpiRecord() {
    // Differs from a new I2C panel in nearly every field, so a value that loading leaves out shows
    // up as a default. It also holds combinations the panel must keep although they are switched
    // off, such as 10 address bits under SPI.
    CBusFileRecord r;
    CBusFileRecord::Setup& s = r.m_setup;
    s.strBusName = "SPI";
    s.strBits = "16";
    s.strHighPulseWidth = "90";
    s.strLowPulseWidth = "85";
    s.strStartTime = "1.500";
    s.strStopTime = "12.25";
    // The roles are swapped against the usual order, so the lists must select by the stored text
    // and not by position.
    s.strLine[0] = "CLK";
    s.strLine[1] = "DATA";
    s.fTimePerDiv = 200;
    s.strAddressBits = "10";
    s.strUnit[0] = "ns";
    s.strUnit[1] = "ms";
    s.strUnit[2] = "us";
    s.strUnit[3] = "us";
    // Position in the unit list, to be kept in step with strUnit: 0 is ns, 1 is us and 2 is ms.
    // The four entries belong to the high width, low width, start time and stop time.
    s.nUnitSelection[0] = 0;
    s.nUnitSelection[1] = 2;
    s.nUnitSelection[2] = 1;
    s.nUnitSelection[3] = 1;
    CBusFileRecord::Pages& p = r.m_pages;
    p.strBuildTime = "250ns";
    p.strKeepTime = "4.0us";
    p.strCPOL = "1";
    p.strCPHA = "0";
    // The show fields hold 5 for shown and 0 for hidden; the start page shows either this pair or
    // the keep time.
    p.nShowCPOLCPHA = 5;
    p.nShowKeepTime = 0;
    p.strStopTime = "4.0us";
    p.nStopTimeEnabled = 0;
    // The number and the name are stored side by side. The name is Chinese here, as a file from a
    // Chinese run would have it, while the panel under test is English.
    p.nRadix = 1;
    p.strRadixName = "八进制";
    p.nAddressType = 4;
    p.strAddressType = "HS mode";
    p.nAddressTypeEnabled = 0;
    p.strPosThreshold = "2.5v";
    p.strNegThreshold = "-1.5V";
    p.nThresholdEditsEnabled = 1;
    p.nDefaultAreaChecked = 0;
    p.nCustomAreaChecked = 1;
    return r;
}

// Stores a record into an archive in memory, so two records can be compared exactly as a file
// would hold them.
std::vector<std::uint8_t> Bytes(const CBusFileRecord& record) {
    CArchive ar;
    record.Store(ar);
    return ar.GetData();
}

TEST_F(CBusSetupDlgTest, LoadingShowsTheFileAndSendsNothing) {
    // The views of a window take their settings from elsewhere when a file is opened, so the panel
    // must only show the values and not send them.
    dlg.FromRecord(SpiRecord());
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(Shown(dlg.m_cbBusName), "SPI");
    // The list keeps its order of DATA and CLK while CH1 selects the second entry, as the record
    // says.
    EXPECT_EQ(Items(dlg.m_cbCH1), (std::vector<std::string>{"DATA", "CLK"}));
    EXPECT_EQ(Shown(dlg.m_cbCH1), "CLK");
    EXPECT_EQ(Shown(dlg.m_cbCH2), "DATA");
    EXPECT_EQ(Shown(dlg.m_cbBits), "16");
    EXPECT_FALSE(dlg.m_cbAddrBits->isEnabled());
    EXPECT_EQ(Shown(dlg.m_cbAddrBits), "10");
    EXPECT_EQ(Shown(dlg.m_edLowPulse), "85");
    EXPECT_EQ(Shown(dlg.m_cbLowUnit), "ms");
    EXPECT_EQ(Shown(dlg.m_cbStartUnit), "us");
    EXPECT_FLOAT_EQ(dlg.m_fTimePerDiv, 200);
    // The start page shows the CPOL and CPHA it holds.
    EXPECT_EQ(Shown(dlg.StartPage().m_cbCPOL), "1");
    EXPECT_EQ(Shown(dlg.StartPage().m_cbCPHA), "0");
    EXPECT_EQ(dlg.StartPage().m_strCPOL, CString("1"));
    EXPECT_TRUE(dlg.StartPage().m_edKeepTime->isHidden());
    EXPECT_FALSE(dlg.StartPage().m_cbCPHA->isHidden());
    EXPECT_FALSE(dlg.StopPage().m_edStopTime->isEnabled());
    // Chosen by the stored number 1 and shown in the language of the run, not with the Chinese
    // name from the record.
    EXPECT_EQ(Shown(dlg.DecodePage().m_cbRadix), "octonary");
    EXPECT_EQ(Shown(dlg.AddressPage().m_cbAddrType), "HS mode");
    EXPECT_FALSE(dlg.AddressPage().m_cbAddrType->isEnabled());
    EXPECT_TRUE(dlg.AreaPage().m_rbCustom->isChecked());
    EXPECT_FALSE(dlg.AreaPage().m_rbDefault->isChecked());
    EXPECT_TRUE(dlg.AreaPage().m_edNegative->isEnabled());
    EXPECT_EQ(Shown(dlg.AreaPage().m_edNegative), "-1.5V");

    CBusFileRecord stored;
    dlg.ToRecord(stored);
    EXPECT_EQ(stored.m_pages.strCPOL, CString("1"));
}

// A new SPI window saved by the plain design holds empty CPOL and CPHA texts on its start
// page (its lists had nothing selected when the page read them) and decodes with the pair a
// change to SPI sends: the page shows that pair, keeps its texts for the next save, and
// takes the pair it shows with the next change on the page. A change to SPI sets the pair
// it sends, whatever a file held.
TEST_F(CBusSetupDlgTest, AnSpiPageWithoutClockModeShowsThePairAChangeToSpiSends) {
    CBusFileRecord record = SpiRecord();
    // The empty pair reproduces such a file; the rest of the record stays a complete SPI setting.
    record.m_pages.strCPOL = "";
    record.m_pages.strCPHA = "";
    dlg.FromRecord(record);
    EXPECT_EQ(Shown(dlg.StartPage().m_cbCPOL), "0");
    EXPECT_EQ(Shown(dlg.StartPage().m_cbCPHA), "1");
    CBusFileRecord stored;
    dlg.ToRecord(stored);
    // Showing 0 and 1 must not alter the stored texts, or opening and saving the file would change
    // its bytes.
    EXPECT_EQ(stored.m_pages.strCPOL, CString(""));
    EXPECT_EQ(stored.m_pages.strCPHA, CString(""));

    dlg.StartPage().m_edBuildTime->clear();
    // Only the full "300ns" sends. The same change makes the page read its lists, so the empty
    // texts become the pair that was on show.
    Type(dlg.StartPage().m_edBuildTime, "300ns");
    EXPECT_EQ(log, (std::vector<CapturedMessage>{Param(7, "300ns")}));
    EXPECT_EQ(dlg.StartPage().m_strCPOL, CString("0"));
    EXPECT_EQ(dlg.StartPage().m_strCPHA, CString("1"));

    // Loads the opposite pair, so the 0 and 1 found after the change to SPI cannot be left over
    // from the record.
    dlg.FromRecord(SpiRecord()); // CPOL 1, CPHA 0
    Choose(dlg.m_cbBusName, "I2C");
    log.clear();
    Choose(dlg.m_cbBusName, "SPI");
    EXPECT_EQ(Shown(dlg.StartPage().m_cbCPOL), "0");
    EXPECT_EQ(Shown(dlg.StartPage().m_cbCPHA), "1");
    EXPECT_EQ(dlg.StartPage().m_strCPOL, CString("0"));
    EXPECT_EQ(dlg.StartPage().m_strCPHA, CString("1"));
    // Searched for and not compared as a whole log, since the change to SPI sends its other
    // settings as well.
    EXPECT_NE(std::find(log.begin(), log.end(), Param(10, "0")), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), Param(11, "1")), log.end());
}

TEST_F(CBusSetupDlgTest, AFileOfAnI2CWindowTurnsAnSpiPanelBack) {
    // The panel must start in SPI, so that loading has to undo its role lists, disabled controls
    // and hidden fields.
    Choose(dlg.m_cbBusName, "SPI");
    CBusSetupDlg fresh(resources, nullptr); // stores the parts of an I2C window
    CBusFileRecord i2c;
    fresh.ToRecord(i2c);
    // 10 is the second entry of the list and not the default, so index 1 below proves that the
    // stored width was selected.
    i2c.m_setup.strAddressBits = "10";
    log.clear();

    dlg.FromRecord(i2c);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Shown(dlg.m_cbBusName), "I2C");
    EXPECT_EQ(Items(dlg.m_cbCH2), (std::vector<std::string>{"SDA", "SCL"}));
    EXPECT_EQ(Shown(dlg.m_cbCH2), "SCL");
    EXPECT_TRUE(dlg.m_cbAddrBits->isEnabled());
    EXPECT_EQ(dlg.m_cbAddrBits->currentIndex(), 1);
    EXPECT_FALSE(dlg.StartPage().m_edKeepTime->isHidden());
    EXPECT_TRUE(dlg.StartPage().m_cbCPOL->isHidden());
}

TEST_F(CBusSetupDlgTest, StoreLoadStoreGivesTheSameBytes) {
    // A file's record, and the record of a panel the user worked on.
    CBusSetupDlg worked(resources, nullptr);
    Choose(worked.m_cbBusName, "SPI");
    Choose(worked.DecodePage().m_cbRadix, "binary");
    worked.AreaPage().m_rbCustom->click();
    // Typed without clearing the edit, so the record also has to carry a threshold the user has
    // not tidied up.
    Type(worked.AreaPage().m_edPositive, "3");
    const CString cursor = TimeText("2500.000");
    // A dragged time is stored in its shown form: 2500 ns becomes "2.50" with the unit us.
    CWindowRegistry::Instance().Send(worked.GetSafeHwnd(), WM_BUS_CURSOR2TIME, 0,
                                     reinterpret_cast<std::intptr_t>(&cursor));
    CBusFileRecord fromPanel;
    worked.ToRecord(fromPanel);

    // With type 5 the address list offers only 7, so this record checks that the shortened list
    // still gives back its width.
    CBusFileRecord sevenBitsOnly = SpiRecord();
    sevenBitsOnly.m_setup.strAddressBits = "7";
    sevenBitsOnly.m_pages.nAddressType = 5;
    sevenBitsOnly.m_pages.strAddressType = "10-Bit";

    for (const CBusFileRecord& original : {SpiRecord(), fromPanel, sevenBitsOnly}) {
        const std::vector<std::uint8_t> bytes = Bytes(original);
        CArchive in(bytes);
        CBusFileRecord loaded;
        loaded.Load(in);
        CBusSetupDlg panel(resources, nullptr);
        panel.FromRecord(loaded);
        // The other parts of the record are carried over, but the two parts the panel owns are
        // emptied. If ToRecord left out a field, the bytes would differ from the original's.
        CBusFileRecord again = loaded;
        again.m_setup = {};
        again.m_pages = {};
        panel.ToRecord(again);
        EXPECT_EQ(Bytes(again), bytes);
    }
    // These two confirm that the worked panel really differed from a new one: binary is position
    // 0, and the stop time is the dragged one.
    EXPECT_EQ(fromPanel.m_pages.nRadix, 0);
    EXPECT_EQ(fromPanel.m_setup.strStopTime, CString("2.50"));
}

TEST_F(CBusSetupDlgTest, AFreshPanelStoresWhatItShows) {
    CBusFileRecord record;
    // No user change comes first, so each field must be filled from the panel's initial state and
    // not only when something is edited.
    dlg.ToRecord(record);
    const CBusFileRecord::Setup& s = record.m_setup;
    EXPECT_EQ(s.strBusName, CString("I2C"));
    EXPECT_EQ(s.strHighPulseWidth, CString("4.7"));
    EXPECT_EQ(s.strLowPulseWidth, CString("4.0"));
    EXPECT_EQ(s.strLine[1], CString("SCL"));
    EXPECT_EQ(s.strUnit[2], CString("ns"));
    // The width unit us is position 1, the stop time's unit ns position 0.
    EXPECT_EQ(s.nUnitSelection[0], 1);
    EXPECT_EQ(s.nUnitSelection[3], 0);
    const CBusFileRecord::Pages& p = record.m_pages;
    EXPECT_EQ(p.strBuildTime, CString("4.7us"));
    // An I2C panel shows the keep time and hides CPOL and CPHA, the reverse of SpiRecord.
    EXPECT_EQ(p.nShowKeepTime, 5);
    EXPECT_EQ(p.nShowCPOLCPHA, 0);
    EXPECT_EQ(p.nStopTimeEnabled, 1);
    EXPECT_EQ(p.nRadix, 3); // the radix the list shows
    EXPECT_EQ(p.strRadixName, CString("hex"));
    // The numbers of the address types start at 3 for Simple Address, with 4 for HS mode and 5 for
    // 10-Bit; they are not list positions counted from zero.
    EXPECT_EQ(p.nAddressType, 3);
    EXPECT_EQ(p.strAddressType, CString("Simple Address"));
    EXPECT_EQ(p.strPosThreshold, CString("0v"));
    EXPECT_EQ(p.nDefaultAreaChecked, 1);
    EXPECT_EQ(p.nCustomAreaChecked, 0);
}

} // namespace
