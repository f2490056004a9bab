/*
 * Drives the arithmetic dialog without its window: a shared record is filled, TakeSnapshot copies
 * it, ShowSnapshot computes and draws it, and the tests read the labels, the results and the
 * pixels. Choices in the lists are made as a user would make them and act on the snapshot already
 * held. The shared record has to exist before the dialog takes its snapshot, and the language is
 * set before a dialog is built. The last test puts the dialog inside a host with a default button
 * to follow the Return key.
 */
#include "analysis/arithmetic/CArithmeticDlg.h"
#include "analysis/arithmetic/ArithmeticPanes.h"
#include "analysis/arithmetic/CArithmeticSetupDlg.h"

#include "shared/SharedState.h"
#include "tests/analysis/arithmetic/SharedRecordFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the labels into std::string, so that gtest can compare whole lists and print them.
std::vector<std::string> Texts(const auto& labels) {
    std::vector<std::string> texts;
    for (const CString& label : labels) {
        texts.push_back(label.str());
    }
    return texts;
}

// Columns of the pane's bitmap that hold a pixel of colour in row y.
int PixelsInRow(const QImage& image, int y, const QColor& color) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        // Only an exact match counts, a blended pixel does not.
        count += image.pixelColor(x, y) == color ? 1 : 0;
    }
    return count;
}

// Changing the index in code does not emit activated, so the signal a user's choice would send is
// emitted by hand.
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TEST(ArithmeticDlg, LabelsItsAxesFromTheSnapshotAndTheOutputScale) {
    // CH1 500 mV/div, CH2 2 V/div, 500 ns/div; CH1 + CH2 of 50 and 25 counts.
    CSharedRecordFixture shared(100, 100, 500000, 2000000, 500);
    shared.Fill([](int) { return 50; }, [](int) { return 25; });
    CArithmeticDlg dlg(100, nullptr);
    dlg.TakeSnapshot();
    dlg.ShowSnapshot();
    // The axis follows the larger scale, CH2 with 2 V per division: four divisions up are 8 V. On
    // CH1's scale the top would be 2 V.
    EXPECT_EQ(Texts(dlg.InputAxisLabels()),
              (std::vector<std::string>{"8.00v", "4.00v", "0v", "-4.00v", "-8.00v"}));
    EXPECT_EQ(Texts(dlg.TimeLabels()).front(), "500ns");
    EXPECT_EQ(Texts(dlg.TimeLabels())[1], "1us");
    // 50 x 0.25 + 25 = 37.5 counts of 80 mV.
    EXPECT_DOUBLE_EQ(dlg.Snapshot().m_dOutScale, 3000.0);
    // The top label is the output scale, 3000 mV, written in volts.
    EXPECT_EQ(Texts(dlg.OutputAxisLabels()).front(), "3.00v");
    EXPECT_EQ(std::string(dlg.Snapshot().m_strOperation), "Add");
}

TEST(ArithmeticDlg, ASelectionRecomputesTheOutput) {
    // Equal scales make both factors 1, so the results below are plain quotients of the counts.
    CSharedRecordFixture shared(50, 50, 100000, 100000, 1000);
    shared.Fill([](int i) { return i; }, [](int i) { return i % 2; });
    CArithmeticDlg dlg(50, nullptr);
    dlg.TakeSnapshot();
    dlg.ShowSnapshot();
    CArithmeticSetupDlg& setup = dlg.SetupDlg();
    Choose(setup.m_cbOperation, 3); // Divide
    EXPECT_EQ(dlg.Result().Operation(), ArithOperation::Divide);
    // Every even sample divides by 0: spikes above the top edge, drawn through row 0.
    EXPECT_GT(PixelsInRow(dlg.OutputView().Bitmap(), 0, kOutputColor), 10);
    // Sample 49 gives 49 / 1. The even samples have a divisor of 0 and do not enter the maximum.
    EXPECT_EQ(dlg.Result().Max(), 49.0);

    // Every sample but the first now gives 1; sample 0 is still 0 / 0 and gets a marker.
    Choose(setup.m_cbInput2, 0); // CH1 / CH1
    EXPECT_EQ(std::string(dlg.Snapshot().m_strInput2), "CH1");
    EXPECT_EQ(dlg.Result().Max(), 1.0);
    EXPECT_EQ(std::string(dlg.Snapshot().m_strOperation), "Divide");
}

TEST(ArithmeticDlg, AScaleOf0DrawsNoOutputTrace) {
    CSharedRecordFixture shared(40, 40, 0, 0, 0);
    shared.Fill([](int) { return 20; }, [](int) { return 10; });
    CArithmeticDlg dlg(40, nullptr);
    dlg.TakeSnapshot();
    dlg.ShowSnapshot();
    // The output scale is 0 although the samples, 20 and 10, are not.
    EXPECT_EQ(dlg.Snapshot().m_dOutScale, 0.0);
    const QImage& output = dlg.OutputView().Bitmap();
    for (int y = 0; y < output.height(); ++y) {
        ASSERT_EQ(PixelsInRow(output, y, kOutputColor), 0) << y;
    }
}

TEST(ArithmeticDlg, ChineseOperationNamesComputeAndFollowTheLists) {
    CSharedRecordFixture shared(20, 20, 100000, 100000, 1000);
    shared.Fill([](int) { return 30; }, [](int) { return 10; });
    // Set before the dialog is built, so that its lists are in Chinese. The fixture restores the
    // language at the end.
    g_nLanguage = 1;
    CArithmeticDlg dlg(20, nullptr);
    EXPECT_EQ(dlg.SetupDlg().m_cbOperation->itemText(1).toStdString(), "减法");
    // Chosen before there is a snapshot: the choice must survive TakeSnapshot.
    Choose(dlg.SetupDlg().m_cbOperation, 1);
    dlg.TakeSnapshot();
    dlg.ShowSnapshot();
    EXPECT_EQ(dlg.Result().Operation(), ArithOperation::Subtract);
    EXPECT_EQ(dlg.Result().Max(), 20.0);

    g_nLanguage = 0;
    CMthRecord record;
    // The record comes from the Chinese dialog but is applied to an English one, which has to find
    // the same operation under its own name.
    dlg.Snapshot().Fill(record);
    CArithmeticDlg english(20, nullptr);
    english.ApplyRecord(record);
    EXPECT_EQ(english.SetupDlg().m_cbOperation->currentText().toStdString(), "Subtract");
    // 30 - 10, from the record's samples alone: this dialog never takes a snapshot.
    EXPECT_EQ(english.Result().Max(), 20.0);
}

TEST(ArithmeticSetupDlg, ReturnIsDiscardedInsideTheListsOnly) {
    QDialog host;
    auto* layout = new QVBoxLayout(&host);
    auto* dlg = new CArithmeticDlg(16, &host);
    auto* ok = new QPushButton("OK", &host);
    auto* edit = new QLineEdit(&host);
    layout->addWidget(dlg);
    layout->addWidget(ok);
    layout->addWidget(edit);
    // QDialog clicks its default button on a Return that no child has used up. Here that would
    // accept and hide the host, which is how a key that gets through is noticed.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &host, &QDialog::accept);
    host.show();

    // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them separately.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dlg->SetupDlg().m_cbOperation, &press);
        EXPECT_TRUE(host.isVisible());
        EXPECT_EQ(host.result(), 0);
    }
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&returns] { ++returns; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Outside the lists the key must still arrive, so the line edit reports it once.
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(returns, 1);
}

} // namespace
