// The setup panel and the printed page inside a bus window: what the user sets in the
// panel reaches the analyse pane and the view, comes back from the window's .bus file
// byte for byte, and the window prints through File Print into a PDF file.
#include "bus/window/CAnalyse_BusView.h"

#include "bus/print/BusPrinting.h"
#include "bus/setup/CAreaSetDlg.h"
#include "bus/setup/CBusDecodeTypeDlg.h"
#include "bus/setup/CBusSetupDlg.h"
#include "bus/setup/CStartConditionPage.h"
#include "bus/window/BusKind.h"
#include "bus/window/CAnalyseView.h"
#include "link/LinkMessages.h"
#include "platform/CWindowService.h"
#include "shared/SharedState.h"
#include "tests/bus/window/BusWindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kLength = 1600;

// Setting the index from code does not emit activated, which Qt keeps for a choice by the user, so
// the helper emits it itself. A text missing from the list fails the test but leaves only this
// helper, not the calling test.
void Choose(QComboBox* list, const char* text) {
    const int index = list->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    list->setCurrentIndex(index);
    emit list->activated(index);
}

class BusWindowPanelTest : public CBusWindowTest {
protected:
    // A new bus window that has taken the shared record.
    std::unique_ptr<QWidget> NewWindow() {
        std::unique_ptr<QWidget> window = CBusWindowTest::NewWindow();
        // The message is only posted, so the view takes the record while PumpEvents runs; a window
        // returned without it would still be waiting for its data.
        CWindowService::Post(Bus(*window).GetSafeHwnd(), WM_BUS_NEWDATA);
        PumpEvents();
        return window;
    }

    BusRecord m_traffic =
        BusTrafficGenerator(IdealLines())
            .I2C({I2CTransaction::Write(0x5A, {0x3C, 0x81})}, I2CTiming{}, kLength);
    // Built from m_traffic, which must stay declared above it. Both exist before a test body opens
    // a window.
    CTestChannels m_channels{Bytes8(m_traffic.data), Bytes8(m_traffic.clock)};
};

TEST_F(BusWindowPanelTest, PanelSettingsReachThePanesAndComeBackFromTheFile) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    CBusSetupDlg& panel = view.SetupDlg();
    // The bus comes first because a change of bus sends a whole set of settings, such as the 90ns
    // widths and the 250ns build time checked below.
    Choose(panel.m_cbBusName, "SPI");
    Choose(panel.m_cbBits, "16");
    Choose(panel.DecodePage().m_cbRadix, "decimal");
    panel.AreaPage().m_rbCustom->click();
    // Typed keys add to what the edit holds, so the old threshold is removed first.
    panel.AreaPage().m_edPositive->clear();
    QTest::keyClicks(panel.AreaPage().m_edPositive, "1.5V");
    PumpEvents();

    CBusAnalysis& analysis = view.AnalyseView().Analysis();
    EXPECT_EQ(analysis.m_strBusType, CString("SPI"));
    EXPECT_EQ(analysis.m_strLine1, CString("DATA"));
    EXPECT_EQ(analysis.m_nBits, 16);
    // The radix is kept as a list position, where decimal is 2.
    EXPECT_EQ(analysis.m_nRadix, 2);
    EXPECT_EQ(analysis.SPI().GetHighPulseWidth(), CString("90ns"));
    EXPECT_EQ(analysis.SPI().GetStartBuildTime(), CString("250ns"));
    EXPECT_EQ(view.m_nThresholdMode, 1);
    // The view holds thresholds in millionths of a volt: 1.5 V becomes 1500000.
    EXPECT_DOUBLE_EQ(view.m_dPositiveThreshold, 1500000.0);
    EXPECT_EQ(view.PrintSource().strLine[1], CString("CLK"));

    const std::vector<unsigned char> saved = SaveAs(*window, "spi.bus");
    ASSERT_FALSE(saved.empty());
    // Opens the saved file in a second window while the first stays open, so what the copy shows
    // has to come from the file.
    const std::unique_ptr<QWidget> reopened = Open(kBusKind, Path("spi.bus").c_str());
    ASSERT_NE(reopened, nullptr);
    PumpEvents();
    CBusSetupDlg& copy = Bus(*reopened).SetupDlg();
    EXPECT_EQ(copy.m_cbBusName->currentText().toStdString(), "SPI");
    EXPECT_EQ(copy.m_cbCH2->currentText().toStdString(), "CLK");
    // The analysis holds "90ns" as one text, while the panel splits it into a number and a unit
    // list.
    EXPECT_EQ(copy.m_edHighPulse->text().toStdString(), "90");
    EXPECT_EQ(copy.m_cbHighUnit->currentText().toStdString(), "ns");
    EXPECT_TRUE(copy.StartPage().m_edKeepTime->isHidden());
    EXPECT_TRUE(copy.AreaPage().m_rbCustom->isChecked());
    EXPECT_EQ(copy.AreaPage().m_edPositive->text().toStdString(), "1.5V");
    EXPECT_EQ(copy.DecodePage().m_cbRadix->currentText().toStdString(), "decimal");
    const std::vector<unsigned char> again = SaveAs(*reopened, "spi-again.bus");
    // Equal sizes are needed before the comparison below, since std::equal with three iterators
    // does not check where the second range ends.
    ASSERT_EQ(again.size(), saved.size());
    // All but the frame's rectangle (screen place of the window) byte for byte.
    EXPECT_TRUE(std::equal(again.begin() + 16, again.end(), saved.begin() + 16));
}

// The pulse widths the panel shows are those the I2C decoder works with and the printed
// settings table gives: in a new window, and again after a change to SPI and back.
TEST_F(BusWindowPanelTest, ANewI2CWindowShowsThePulseWidthsItDecodesAndPrints) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    CBusSetupDlg& panel = view.SetupDlg();
    // Joins the panel's number and unit into one text, the form in which the decoder and the table
    // hold a width.
    const auto shown = [&panel](const QLineEdit* value, const QComboBox* unit) {
        return (value->text() + unit->currentText()).toStdString();
    };
    // The first pass looks at the window as it opened. The second only switches to SPI, which
    // replaces the widths, so the third proves that going back to I2C restores them in all three
    // places.
    for (const char* step : {"new", "SPI", "I2C"}) {
        SCOPED_TRACE(step);
        if (std::string(step) != "new") {
            Choose(panel.m_cbBusName, step);
            PumpEvents();
        }
        if (std::string(step) == "SPI") {
            continue;
        }
        const CI2CDecoder& decoder = view.AnalyseView().Analysis().I2C();
        const tagBusSettingsValues printed = BusSettingsValues(view.PrintSource());
        EXPECT_EQ(shown(panel.m_edHighPulse, panel.m_cbHighUnit), "4.7us");
        EXPECT_EQ(shown(panel.m_edLowPulse, panel.m_cbLowUnit), "4.0us");
        EXPECT_EQ(decoder.GetHighPulseWidth(), CString("4.7us"));
        EXPECT_EQ(decoder.GetLowPulseWidth(), CString("4.0us"));
        EXPECT_EQ(printed.strBusType, CString("I2C"));
        EXPECT_EQ(printed.strHighPulseWidth, CString("4.7us"));
        EXPECT_EQ(printed.strLowPulseWidth, CString("4.0us"));
    }
}

TEST_F(BusWindowPanelTest, FilePrintWritesThePageIntoAPdfFile) {
    const std::unique_ptr<QWidget> window = NewWindow();
    CAnalyse_BusView& view = Bus(*window);
    const std::string pdf = Path("bus.pdf");
    // The callback stands for the user's choices in the print dialog and sends the output to a
    // file. It holds pdf by reference, so the string must live until OnFilePrint has run it.
    m_dialogs.QueuePrint([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    });
    view.Printer().OnFilePrint();
    EXPECT_EQ(m_dialogs.PrintDialogCount(), 1);
    EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    // The shared flag must be back at zero once printing ends.
    EXPECT_EQ(g_bPrintProcess, 0);
    const std::vector<unsigned char> bytes = FileContents(pdf);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
}

} // namespace
