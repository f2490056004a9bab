// The main window's Print and Print Setup, and the virtual front panel of the parameter
// tree against the simulated instrument on 127.0.0.1: the mirrored screen arrives, and a
// key pressed on the panel changes it. With KALVENN_SCREENSHOT set to a file name, the
// live panel is also saved there as a PNG.
#include "app/CMainFrame.h"
#include "app/CWaveApp.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CViewPrintPreview.h"
#include "framework/resources/ResourceIds.h"
#include "panel/CPartTreeView.h"
#include "panel/CVirtualKeyboardDlg.h"
#include "panel/LcdPalette.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CCmdUI.h"
#include "shared/SharedState.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/qt/PdfPages.h"
#include "tests/platform/qt/RecordingDialogService.h"
#include "tools/instrument-sim/CSimulatedInstrument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace ResourceIds;

bool Enabled(CMainFrame& frame, unsigned int id) {
    CCmdUI ui(id);
    return frame.OnUpdateCommand(id, ui) && ui.IsEnabled();
}

// A PDF file's bytes without its creation date.
QByteArray PdfWithoutDates(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll())
        .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
        .toLatin1();
}

bool HasColour(const std::vector<COLORREF>& image, COLORREF colour) {
    return std::find(image.begin(), image.end(), colour) != image.end();
}

class CMainFramePanelTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_app.ExitInstance();
        if (m_instrument) {
            m_instrument->Stop();
        }
    }

    CVirtualKeyboardDlg& Panel() {
        return m_app.MainFrame()->findChild<CPartTreeView*>()->VirtualPanel();
    }

    CSavedAppGlobals m_saved;
    CParamIniFile m_ini;
    CRecordingDialogService m_dialogs;
    CWaveApp m_app{m_dialogs};
    std::unique_ptr<CSimulatedInstrument> m_instrument;
};

TEST_F(CMainFramePanelTest, PrintSetupIsOfferedAndPrintPrintsTheScreenWhileAWindowIsOpen) {
    m_ini.Write("[Startup]\nhardwareCheck=0\n");
    ASSERT_TRUE(m_app.InitInstance());
    CMainFrame& frame = *m_app.MainFrame();
    ASSERT_TRUE(
        PumpUntil([&] { return frame.LinkControl().HasViews(); }, kWaitLimit)); // the start sheet
    EXPECT_TRUE(Enabled(frame, ID_FILE_PRINT_SETUP));
    EXPECT_TRUE(Enabled(frame, ID_FILE_PRINT));

    // Print Setup chooses a PDF file; the next print goes there.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("screen.pdf"));
    m_dialogs.QueuePrint([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    ASSERT_TRUE(frame.OnCommand(ID_FILE_PRINT_SETUP));
    EXPECT_FALSE(QFile::exists(pdf));

    m_dialogs.QueuePrint([](QPrinter&) {});
    ASSERT_TRUE(frame.OnCommand(ID_FILE_PRINT));
    EXPECT_EQ(m_dialogs.PrintDialogCount(), 2);
    // Print Setup offers no page range; the screen's print offers its one page.
    EXPECT_EQ(m_dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // The panel is closed: its image is the cleared, black one.
    const std::vector<COLORREF>& image = Panel().LCD().Image();
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](COLORREF c) { return c == 0; }));

    qDeleteAll(frame.MdiArea().subWindowList());
    EXPECT_FALSE(Enabled(frame, ID_FILE_PRINT));
    EXPECT_TRUE(Enabled(frame, ID_FILE_PRINT_SETUP));
}

// The panel's print preview, opened while a waveform sheet is the active window: its Print
// prints the instrument's screen, the page the panel's own Print gives, and nothing of the
// sheet.
TEST_F(CMainFramePanelTest, ThePanelsPreviewPrintsTheScreenWhileASheetIsActive) {
    m_ini.Write("[Startup]\nhardwareCheck=0\n");
    ASSERT_TRUE(m_app.InitInstance());
    CMainFrame& frame = *m_app.MainFrame();
    ASSERT_TRUE(
        PumpUntil([&] { return frame.LinkControl().HasViews(); }, kWaitLimit)); // the start sheet
    QMdiSubWindow* sheet = frame.MdiArea().currentSubWindow();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->windowTitle().startsWith(QStringLiteral("Wave_")));
    CVirtualKeyboardDlg& panel = Panel();
    panel.show();

    QTemporaryDir folder;
    std::vector<QString> documents; // the document names of the jobs, as their dialogs saw them
    auto queuePrint = [&](const QString& name) {
        const QString pdf = folder.filePath(name);
        m_dialogs.QueuePrint([&documents, pdf](QPrinter& printer) {
            documents.push_back(printer.docName());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        return pdf;
    };
    const QString own = queuePrint(QStringLiteral("own.pdf"));
    ASSERT_TRUE(panel.OnCommand(ID_FILE_PRINT));

    ASSERT_TRUE(panel.OnCommand(ID_FILE_PRINT_PREVIEW));
    CPreviewFrame* preview = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        preview = preview != nullptr ? preview : dynamic_cast<CPreviewFrame*>(widget);
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(GetAppMainWindow(), preview);
    const QString fromPreview = queuePrint(QStringLiteral("preview.pdf"));
    preview->View().OnPreviewPrint();
    QCoreApplication::processEvents();

    EXPECT_EQ(GetAppMainWindow(), &frame);
    EXPECT_EQ(frame.MdiArea().currentSubWindow(), sheet);
    EXPECT_EQ(m_dialogs.PrintDialogPages(), (std::vector<std::pair<int, int>>{{1, 1}, {1, 1}}));
    EXPECT_EQ(documents, (std::vector<QString>{"Sorvalis", "Sorvalis"}));
    EXPECT_EQ(PdfPageCount(fromPreview), 1);
    EXPECT_EQ(PdfWithoutDates(fromPreview), PdfWithoutDates(own));
    EXPECT_TRUE(m_dialogs.Texts().empty());
    panel.hide();
}

TEST_F(CMainFramePanelTest, TheTreesPanelItemOpensThePanelModally) {
    m_ini.Write("[Startup]\nhardwareCheck=0\n");
    ASSERT_TRUE(m_app.InitInstance());
    CMainFrame& frame = *m_app.MainFrame();
    CPartTreeView& tree = *frame.findChild<CPartTreeView*>();
    CVirtualKeyboardDlg& panel = tree.VirtualPanel();
    // No instrument: what the panel queues stays in the queue to be counted.
    tree.m_ParamControl.m_Sender.AttachSender(nullptr);
    bool shown = false;
    int suspended = 0;
    HWND announced = nullptr;
    QTimer::singleShot(0, &panel, [&] {
        shown = panel.isVisible();
        suspended = frame.LinkControl().m_bPollSuspend;
        announced = g_hVtBoardWnd;
        panel.reject();
    });
    tree.EditParameter(71, "Setup.Virtual Panel.Panel", 0); // returns once the panel closed
    EXPECT_TRUE(shown);
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(announced, panel.GetSafeHwnd());
    EXPECT_EQ(frame.LinkControl().m_bPollSuspend, 0);
    EXPECT_EQ(g_hVtBoardWnd, nullptr);
    EXPECT_EQ(tree.m_ParamControl.m_Sender.QueueLength(), 1u);
    EXPECT_EQ(tree.m_ParamControl.m_Sender.CountQueuedLocks(0), 1u); // the unlock
}

TEST_F(CMainFramePanelTest, MirroredScreenFollowsAKeyPressedOnThePanel) {
    SimOptions options;
    options.model = 8;
    m_instrument = std::make_unique<CSimulatedInstrument>(options);
    ASSERT_TRUE(m_instrument->Start()) << m_instrument->Error();
    ConnectAtStartTo(m_ini, m_instrument->Port());
    ASSERT_TRUE(m_app.InitInstance());
    CMainFrame& frame = *m_app.MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return frame.LinkControl().HasParameterBlock(); }, kWaitLimit));
    ASSERT_EQ(g_bVKTable, 1);
    ASSERT_TRUE(PumpUntil([] { return g_wfmParam.nControlType == 8; }, kWaitLimit));

    // What the tree's "Panel" item does around the panel.
    CPartTreeView& tree = *frame.findChild<CPartTreeView*>();
    frame.LinkControl().m_bPollSuspend = 1;
    tree.m_ParamControl.m_Sender.ClearQueue();
    CVirtualKeyboardDlg& panel = Panel();
    panel.OnInitDialog();
    panel.show();
    EXPECT_EQ(panel.BandwidthText().text().toStdString(), panel.m_strBandwidth[8].str());
    const COLORREF running = LcdPalette()[30];
    const COLORREF stopped = LcdPalette()[5];
    const std::vector<COLORREF>& image = panel.LCD().Image();
    ASSERT_TRUE(PumpUntil([&] { return HasColour(image, running); }, kWaitLimit));
    const std::vector<COLORREF> before = image;
    EXPECT_FALSE(HasColour(before, stopped));

    panel.Button(1028)->click(); // RUN/STOP
    ASSERT_TRUE(PumpUntil([&] { return HasColour(image, stopped); }, kWaitLimit));
    EXPECT_NE(image, before);
    EXPECT_EQ(m_instrument->Settings().runState, "STOP");

    panel.Button(1058)->click(); // CH1 volts/div up: its menu shows
    ASSERT_TRUE(PumpUntil([&] { return m_instrument->Menu() == SimMenu::CH1; }, kWaitLimit));
    const std::vector<COLORREF> stoppedImage = image;
    ASSERT_TRUE(PumpUntil([&] { return image != stoppedImage; }, kWaitLimit));

    if (const QByteArray shot = qgetenv("KALVENN_SCREENSHOT"); !shot.isEmpty()) {
        panel.resize(panel.sizeHint());
        PumpFor(300ms);
        EXPECT_TRUE(panel.grab().save(QString::fromLocal8Bit(shot)));
    }
    panel.reject();
    frame.LinkControl().m_bPollSuspend = 0;
    EXPECT_EQ(g_hVtBoardWnd, nullptr);
    EXPECT_EQ(g_WaveTransOver, 1);
}

} // namespace
