#include "framework/preview/CViewPrintPreview.h"
#include "framework/preview/CPreviewFrame.h"
#include "framework/preview/CPrintOwner.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/AppMainWindow.h"
#include "platform/qt/CDC.h"
#include "platform/qt/CMessageWindow.h"
#include "platform/qt/CPrintInfo.h"
#include "platform/qt/CQtWindowService.h"
#include "platform/qt/WindowMessageIds.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The screen control's part: counts its printing steps and prints two pages.
class RecordingOwner : public CPrintOwner {
public:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {
        ++m_nBegun;
        m_bSawPrinterContext = pDC != nullptr && pDC->IsPrinting() && pInfo->m_bPreview;
        pInfo->SetMaxPage(2);
    }
    void OnPrint(CDC*, CPrintInfo* pInfo) override { m_pages.push_back(pInfo->m_nCurPage); }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++m_nEnded; }

    int m_nBegun = 0;
    int m_nEnded = 0;
    bool m_bSawPrinterContext = false;
    std::vector<int> m_pages;
};

// The main window with its children; records the window messages posted to it.
class RecordingMainWindow : public QMainWindow, public CMessageWindow {
public:
    RecordingMainWindow() : CMessageWindow(this) { setCentralWidget(new QWidget(this)); }

    std::vector<std::pair<unsigned int, std::uintptr_t>> m_messages;

protected:
    bool event(QEvent* e) override { return DispatchWindowMessage(e) || QMainWindow::event(e); }
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t) override {
        m_messages.emplace_back(message, wParam);
    }
};

// The owner's side of opening a preview: the main window hides and the preview frame takes
// its place as the application's main window.
class CViewPrintPreviewTest : public testing::Test {
protected:
    CViewPrintPreviewTest() {
        CWindowService::Install(&m_windows);
        m_mainWindow.show();
        SetAppMainWindow(&m_mainWindow);
        m_frame = new CPreviewFrame;
        CViewPrintPreview& view = m_frame->View();
        m_owner.m_bPreviewOpen = 1;
        view.m_pOwner = &m_owner;
        view.m_pOldMainWnd = &m_mainWindow;
        SetAppMainWindow(m_frame);
        m_mainWindow.hide();
        view.OnFilePrintPreview();
    }
    ~CViewPrintPreviewTest() override {
        delete m_frame.data();
        SetAppMainWindow(nullptr);
        CWindowService::Install(nullptr);
    }

    static void DeleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    CQtWindowService m_windows;
    RecordingMainWindow m_mainWindow;
    RecordingOwner m_owner;
    QPointer<CPreviewFrame> m_frame;
};

TEST_F(CViewPrintPreviewTest, PreviewDrawsTheOwnersPagesThroughTheView) {
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(GetAppMainWindow(), m_frame.data());
    EXPECT_GE(m_owner.m_nBegun, 1);
    EXPECT_EQ(m_owner.m_nBegun, m_owner.m_nEnded);
    EXPECT_TRUE(m_owner.m_bSawPrinterContext);
    ASSERT_GE(m_owner.m_pages.size(), 2u);
    EXPECT_EQ(m_owner.m_pages[0], 1);
    EXPECT_EQ(m_owner.m_pages[1], 2);
    EXPECT_EQ(m_frame->View().PreviewWidget().pageCount(), 2);
}

TEST_F(CViewPrintPreviewTest, ClosingBringsBackTheMainWindowAndDestroysTheFrame) {
    m_frame->close();
    EXPECT_TRUE(m_mainWindow.isVisible());
    EXPECT_TRUE(m_mainWindow.centralWidget()->isVisible());
    EXPECT_EQ(GetAppMainWindow(), &m_mainWindow);
    EXPECT_EQ(m_owner.m_bPreviewOpen, 0);
    DeleteClosedWindows();
    EXPECT_TRUE(m_frame.isNull());
}

TEST_F(CViewPrintPreviewTest, EndingTwiceEndsOnce) {
    m_frame->View().OnEndPrintPreview();
    m_owner.m_bPreviewOpen = 1; // a new preview of the owner opened in between
    m_frame->close();
    EXPECT_EQ(m_owner.m_bPreviewOpen, 1);
    DeleteClosedWindows();
    EXPECT_TRUE(m_frame.isNull());
}

TEST_F(CViewPrintPreviewTest, CtrlPInThePreviewPrintsNothing) {
    const std::size_t pagesBefore = m_owner.m_pages.size();
    int shortcuts = 0;
    for (QAction* action : m_frame->actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P)) {
            ++shortcuts;
            action->trigger();
        }
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shortcuts, 1);
    EXPECT_TRUE(m_frame->View().OnCommand(ResourceIds::ID_FILE_PRINT));
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_owner.m_pages.size(), pagesBefore);
    EXPECT_TRUE(m_mainWindow.m_messages.empty());
}

TEST_F(CViewPrintPreviewTest, PrintButtonEndsThePreviewAndAsksTheMainWindowToPrint) {
    m_frame->View().OnPreviewPrint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_mainWindow.isVisible());
    EXPECT_EQ(m_owner.m_bPreviewOpen, 0);
    ASSERT_EQ(m_mainWindow.m_messages.size(), 1u);
    EXPECT_EQ(m_mainWindow.m_messages[0].first, WM_COMMAND);
    EXPECT_EQ(m_mainWindow.m_messages[0].second,
              static_cast<std::uintptr_t>(ResourceIds::ID_FILE_PRINT));
}

TEST_F(CViewPrintPreviewTest, AMainWindowGoneMeanwhileIsNotTouched) {
    auto* other = new QMainWindow;
    m_frame->View().m_pOldMainWnd = other;
    delete other;
    m_frame->close();
    EXPECT_EQ(m_owner.m_bPreviewOpen, 0);
    DeleteClosedWindows();
    EXPECT_TRUE(m_frame.isNull());
    EXPECT_EQ(GetAppMainWindow(), nullptr);
}

} // namespace
